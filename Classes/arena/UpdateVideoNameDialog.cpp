/*
 * Asks for a new video name and passes it, with its spaces taken out, to the submit callback. init
 * builds the panel, the input and both buttons; the owner sets the callbacks after create, which
 * works because the buttons look them up when clicked. Neither button closes the dialog, so that
 * is left to the callbacks. An empty name shows a toast and leaves the dialog open for another
 * try.
 */
#include "arena/UpdateVideoNameDialog.h"

#include <algorithm>
#include <new>

#include "arena/ArenaParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kWidth = 1149;
constexpr float kHeight = 786;
const cocos2d::Color4B kHintColour(188, 188, 188, 255);

cocos2d::ui::ImageView* plate(cocos2d::Node* parent, const char* picture, const Size& size, const Vec2& at) {
    auto* image = cocos2d::ui::ImageView::create(picture, cocos2d::ui::Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(at);
    parent->addChild(image);
    return image;
}

// The anchor decides which way a translated text grows: from its middle for the first hint, to the
// left for the second.
cocos2d::ui::Text* hint(cocos2d::Node* parent, const char* key, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", 26);
    text->setTextColor(kHintColour);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    parent->addChild(text);
    return text;
}

}  // namespace

UpdateVideoNameDialog* UpdateVideoNameDialog::create(cocos2d::Node* parent, const std::string& name) {
    return createNode<UpdateVideoNameDialog>(parent, name);
}

bool UpdateVideoNameDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});
    panel = cocos2d::ui::Layout::create();
    panel->setContentSize(Size(kWidth, kHeight));
    // The panel is handed over while still empty; what is added below goes into the same node.
    setContent(panel);

    plate(panel, "dialog_content_background.png", Size(kWidth, kHeight), Vec2::ZERO)->setTag(0);
    plate(panel, "dialog_title_background.png", Size(kWidth, 77), Vec2(0, 683));
    auto* title = cocos2d::ui::Text::create(Utils::getString("my_arena_video_update_name_title"), "", 36);
    // A fixed box of the title plate's size lets the two alignments centre the text, however long
    // it is.
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(kWidth, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(0, 683));
    panel->addChild(title);
    hint(panel, "gamevideo_name_long_tips", Vec2(0.5f, 0), Vec2(574.5f, 354));
    // The right edge at 1046 matches the input's: 574.5 plus half of 943.
    hint(panel, "gamevideo_name_long_tips_1", Vec2(1, 0), Vec2(1046, 399));

    input = TextInput::create(true);
    if (!input) return false;
    input->setContentSize(Size(943, 75));
    input->setFocusEnabled(true);
    input->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    input->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    input->setFontSize(36);
    input->setAnchorPoint(Vec2(0.5f, 0));
    input->setPosition(Vec2(574.5f, 425));
    // The current name goes in whole before the limit is set.
    input->setString(name);
    input->setMaxLengthEnabled(true);
    input->setMaxLength(kMaxLength);
    panel->addChild(input);

    cancelButton = arena_parts::makeButton(Utils::getString("common_cancel"), Size(295, 95));
    cancelButton->setAnchorPoint(Vec2::ZERO);
    // Two buttons of 295, starting at 247 and 607, span 247 to 902, which centres the pair on the
    // panel's middle, 574.5.
    cancelButton->setPosition(Vec2(247, 112));
    cancelButton->addClickEventListener([this](cocos2d::Ref* sender) {
        // The callback is tested at the click, so a dialog whose owner set none has a cancel
        // button that does nothing.
        if (cancelCallback) cancelCallback(sender);
    });
    panel->addChild(cancelButton);
    submitButton = arena_parts::makeButton(Utils::getString("common_submit"), Size(295, 95));
    submitButton->setAnchorPoint(Vec2::ZERO);
    submitButton->setPosition(Vec2(607, 112));
    submitButton->addClickEventListener([this](cocos2d::Ref*) { onSubmit(); });
    panel->addChild(submitButton);
    return true;
}

void UpdateVideoNameDialog::onEnter() {
    Dialog::onEnter();
    // Comes after the base call, when the input is on the stage and can take the focus.
    FocusManager::setFocus(input);
}

// Replaces an earlier callback. The new one receives the cleaned, non-empty name and has to close
// the dialog itself.
void UpdateVideoNameDialog::setSubmitCallback(std::function<void(std::string)> callback) {
    submitCallback = std::move(callback);
}

void UpdateVideoNameDialog::setCancelCallback(std::function<void(cocos2d::Ref*)> callback) {
    cancelCallback = std::move(callback);
}

std::string UpdateVideoNameDialog::withoutSpaces(std::string text) {
    // std::remove moves the kept characters forward and erase cuts off the rest: "my cup" becomes
    // "mycup". Tabs and wide spaces stay. Working by bytes can't split a UTF-8 character, as the
    // space byte doesn't occur inside a longer one.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

void UpdateVideoNameDialog::onSubmit() {
    // Overwrites the name the dialog was opened with; the text in the input itself stays as typed.
    name = withoutSpaces(input->getString());
    // Input made up of nothing but spaces ends here too, since they are already gone.
    if (name.empty()) {
        ToastManager::showKey("gamevideo_joinselection_tips");
        return;
    }
    // The callback takes its string by value, so it has its own copy even if it closes this
    // dialog.
    if (submitCallback) submitCallback(name);
}
