/*
 * Lays out the shared naming panel at fixed coordinates and checks the name typed into it. build()
 * makes the frame, the texts and the input, and hands back the content and the input; addButton()
 * then puts buttons on that content. prepare() sets up the dialog around it, and acceptName()
 * tests the finished text against the same limit that the input was given.
 */
#include "video/VideoNamePanel.h"

#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/Dialog.h"
#include "ui/DialogPanel.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace video_name_panel {

namespace {

const Size kPanelSize(1149, 786);
const cocos2d::Color4B kGrey(188, 188, 188, 255);
constexpr int kBackKeyB = 1005;

cocos2d::ui::Text* addText(cocos2d::ui::Layout* content, const std::string& key, int size, const Vec2& anchor,
                           const Vec2& position, const cocos2d::Color4B& colour) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", static_cast<float>(size));
    text->setTextColor(colour);
    text->setAnchorPoint(anchor);
    text->setPosition(position);
    content->addChild(text);
    return text;
}

}  // namespace

Panel build(const std::string& titleKey, const std::string& headingKey, const std::string& name) {
    Panel panel;
    panel.content = DialogPanel::makePanel(kPanelSize);
    cocos2d::ui::ImageView* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(1149, 77));
    bar->setPosition(Vec2(0, 683));
    panel.content->addChild(bar);
    auto* title = cocos2d::ui::Text::create(Utils::getString(titleKey), "", 36);
    // The title gets the bar's full size, because the centring below needs a box to centre the
    // text in.
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(1149, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(0, 683));
    panel.content->addChild(title);
    addText(panel.content, headingKey, 36, Vec2(0.5f, 0), Vec2(574.5f, 574), cocos2d::Color4B::WHITE);

    panel.input = TextInput::create(true);
    // Without an input the whole result is empty: content is null too, so callers must check
    // before they add buttons.
    if (!panel.input) return Panel{};
    panel.input->setContentSize(Size(943, 75));
    panel.input->setFocusEnabled(true);
    panel.input->setMaxLengthEnabled(true);
    panel.input->setMaxLength(static_cast<int>(kMaxNameUnits));
    panel.input->setFontSize(36);
    panel.input->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    panel.input->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    panel.input->setString(name);
    panel.input->setAnchorPoint(Vec2(0.5f, 0));
    // The x of 574.5 is half the panel's width of 1149. The input is 943 wide and so runs from 103
    // to 1046.
    panel.input->setPosition(Vec2(574.5f, 425));
    panel.content->addChild(panel.input);

    // Anchored by its right edge at 1046, the length hint ends flush with the input above it.
    addText(panel.content, "gamevideo_name_long_tips_1", 26, Vec2(1, 0), Vec2(1046, 399), kGrey);
    addText(panel.content, "gamevideo_addto_selection_tips", 26, Vec2(0.5f, 0), Vec2(574.5f, 354), kGrey);
    return panel;
}

cocos2d::ui::Button* addButton(cocos2d::ui::Layout* content, const std::string& titleKey, const Vec2& anchor,
                               const Vec2& position, std::function<void(cocos2d::Ref*)> onClick) {
    cocos2d::ui::Button* button = video_widgets::makeButton(Utils::getString(titleKey));
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->addClickEventListener(std::move(onClick));
    content->addChild(button);
    return button;
}

void prepare(Dialog* dialog) {
    dialog->setShadeType(Dialog::kShadePicture);
    dialog->setBackKeys({kBackKeyB});
}

bool acceptName(const std::string& name) {
    // The length counts UTF-16 units, not bytes: 18 Chinese characters are 54 bytes in UTF-8 but
    // 18 units, and pass. An emoji outside the basic plane takes two units, so ten of them make 20
    // and fail. An empty name passes, so a caller that needs a name must test for that itself.
    if (Utf16::fromUtf8(name).size() <= kMaxNameUnits) return true;
    ToastManager::showKey("gamevideo_name_long_tips");
    return false;
}

}  // namespace video_name_panel
