/*
 * Builds a dialog around one action record and routes its clicks. init() lays out the panel at
 * fixed coordinates and takes the title and picture address from the record. The picture and the
 * see button both end in openAdvert(), the leave button in leave(), and each of these finishes
 * through closeAfterHandler(). onEnter() depends on the panel and on the focus tag that init() put
 * on the buttons.
 */
#include "purchase/ShowZervaAdDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kWidth = 1149;
constexpr float kHeight = 786;
constexpr float kTitleBottom = 683;
constexpr float kTitleHeight = 77;
constexpr int kFontSize = 36;
constexpr int kTagTitle = 1;

// Both buttons get the same focus tag, so the order in which they join the panel decides which is
// focused first. The anchor makes x the centre: 321 with a width of 300 covers 171 to 471.
cocos2d::ui::Button* sizedButton(cocos2d::ui::Button* button, const std::string& title, float x) {
    button->setScale9Enabled(true);
    // A plate for the words; the picture's own size barely holds three.
    button->setContentSize(Size(300, 100));
    button->setTitleText(title);
    button->setTitleFontSize(kFontSize);
    button->setAnchorPoint(Vec2(0.5f, 0));
    button->setPosition(Vec2(x, 45));
    button->setTag(ShowZervaAdDialog::kTagFocusFirst);
    return button;
}

}  // namespace

ShowZervaAdDialog* ShowZervaAdDialog::create(ptc::balance_action_entity action) {
    return createNode<ShowZervaAdDialog>(std::move(action));
}

ShowZervaAdDialog::~ShowZervaAdDialog() = default;

bool ShowZervaAdDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});

    panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(Size(kWidth, kHeight));
    auto* background = DialogPanel::ninePatch("dialog_content_background.png", Size(kWidth, kHeight));
    background->setTag(0);
    panel->addChild(background);
    auto* strip = DialogPanel::ninePatch("dialog_title_background.png", Size(kWidth, kTitleHeight));
    strip->setPosition(Vec2(0, kTitleBottom));
    panel->addChild(strip);
    // The panel must exist by now, because setTitle() adds its label to it.
    setTitle(action.has_title() ? action.title() : Utils::getString("zervaad_dialog_title"));

    picture = AnyImageView::create(false);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(848, 477));
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centred in the 1149 wide panel. With a height of 477 the picture covers y 175 to 652,
    // between the buttons, which end at 145, and the title strip, which starts at 683.
    picture->setPosition(Vec2(574.5f, 413.5f));
    picture->setTouchEnabled(true);
    // Presence decides, not content: an image_url that is set but empty still wins over
    // advert_img.
    picture->loadImage(action.has_image_url() ? action.image_url() : action.advert_img(), nullptr, true);
    picture->addClickEventListener([this](cocos2d::Ref*) { openAdvert(); });
    panel->addChild(picture);

    leaveButton = sizedButton(
        cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST),
        Utils::getString("leave_lab"), 321);
    leaveButton->setTitleColor(cocos2d::Color3B::WHITE);
    leaveButton->addClickEventListener([this](cocos2d::Ref*) { leave(); });
    // Added before the see button, so onEnter() meets this one first.
    panel->addChild(leaveButton);

    auto* see = ZervaButton::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST,
                                    cocos2d::Color3B::GREEN, cocos2d::Color3B::WHITE);
    see->setNormalTitleColor(cocos2d::Color3B::WHITE);
    seeButton = sizedButton(see, Utils::getString("zervaad_see_lab"), 778.5f);
    seeButton->addClickEventListener([this](cocos2d::Ref*) { openAdvert(); });
    panel->addChild(seeButton);

    setContent(panel);
    return true;
}

// The label is made on the first call; later calls only change its text.
void ShowZervaAdDialog::setTitle(const std::string& title) {
    if (!titleText) {
        titleText = DialogPanel::makeText(kTagTitle, Size(kWidth, kTitleHeight), Vec2(0, kTitleBottom));
        panel->addChild(titleText);
    }
    titleText->setString(title);
}

void ShowZervaAdDialog::onEnter() {
    Dialog::onEnter();
    // Leaving is the safe choice: a stray confirm does not buy anything.
    if (panel) {
        for (cocos2d::Node* child : panel->getChildren()) {
            if (child->getTag() != kTagFocusFirst) continue;
            if (auto* widget = dynamic_cast<Widget*>(child)) FocusManager::setFocus(widget);
            // The see button carries the same tag, so without this break it would take the focus
            // last.
            break;
        }
    }
}

void ShowZervaAdDialog::openAdvert() {
    PageActionServices::goAnyWhere(action.action(), action.action_params());
    closeAfterHandler();
}

// popScene() only schedules the change for the director's next loop, so the running scene is still
// there while the dialog is closed below.
void ShowZervaAdDialog::leave() {
    // With a title the advert stood for the page it was shown on leaving.
    if (action.has_title()) cocos2d::Director::getInstance()->popScene();
    closeAfterHandler();
}

// The extra reference outlives dismiss(), which could otherwise free the button whose click
// function is still running. autorelease() gives that reference back later, when the pool is
// cleared.
void ShowZervaAdDialog::closeAfterHandler() {
    retain();
    dismiss();
    autorelease();
}
