/*
 * Shows a gain record as a dialog with one clickable row per coupon. create() copies the record,
 * init() builds the widgets from it, and each row's click hands its coupon to the CouponUseFlow
 * member. That flow works with the settings from flowSettings(), through which it asks the dialog
 * to close once a message is shown. The two buttons close the dialog as well, and the view button
 * first pushes the card page.
 */
#include "purchase/SignWardDialog.h"

#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/CardTickManagerScene.h"
#include "ui/AnyImageView.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Size kContentSize(1149, 786);
const Size kRowSize(951, 154);
const Rect kRowInsets(36, 36, 25, 25);

// Both row backgrounds share this size and centre, (475.5, 77), so swapping their visibility
// changes the look without moving anything. Turning off the content adaptation comes before
// setContentSize(), since a widget that adapts takes its texture's size instead.
cocos2d::ui::ImageView* rowBackground(const char* file) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->setScale9Enabled(true);
    image->setCapInsets(kRowInsets);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(kRowSize);
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(Vec2(kRowSize / 2));
    return image;
}

// Anchored at the bottom left, so y is the lower edge of the picture in the content layout.
cocos2d::ui::ImageView* panel(const char* frame, const Size& size, float y) {
    auto* image = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(Vec2(0, y));
    return image;
}

// x is the button's centre and 42 its lower edge. The normal picture also serves as the disabled
// one.
cocos2d::ui::Button* button(const char* key, float x) {
    auto* made = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                             Widget::TextureResType::PLIST);
    made->setTitleText(Utils::getString(key));
    made->setTitleColor(cocos2d::Color3B::WHITE);
    made->setTitleFontSize(32);
    made->setAnchorPoint(Vec2(0.5f, 0));
    made->setPosition(Vec2(x, 42));
    return made;
}

}  // namespace

SignWardDialogItemLayout* SignWardDialogItemLayout::create() {
    return createNode<SignWardDialogItemLayout>();
}

SignWardDialogItemLayout::~SignWardDialogItemLayout() = default;

bool SignWardDialogItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(kRowSize);
    // The row itself takes the touch and the focus; its pictures and texts are only decoration.
    setTouchEnabled(true);
    setFocusEnabled(true);
    setSwallowTouches(true);
    // Children of equal order are drawn as they were added, so both backgrounds come before the
    // picture and the texts that lie on them.
    normalBackground = rowBackground("image/gamelist_item_normal.png");
    addChild(normalBackground);
    selectedBackground = rowBackground("image/gamelist_item_select.png");
    selectedBackground->setVisible(false);
    addChild(selectedBackground);
    picture = AnyImageView::create(true);
    picture->setScale9Enabled(true);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(221, 154));
    picture->setAnchorPoint(Vec2::ZERO);
    addChild(picture);
    title = cocos2d::ui::Text::create("", "", 34);
    title->setAnchorPoint(Vec2(0, 0.5f));
    // The picture covers x 0 to 221, which leaves a gap of 25 before both texts.
    title->setPosition(Vec2(246, 95));
    addChild(title);
    description = cocos2d::ui::Text::create("", "", 30);
    description->setAnchorPoint(Vec2(0, 0.5f));
    description->setPosition(Vec2(246, 33));
    addChild(description);
    return true;
}

// Writes straight into the widgets made by init(), so it may only be called on a row that create()
// returned.
void SignWardDialogItemLayout::setData(ptc::coupon_entity coupon) {
    picture->loadImage(coupon.pic(), nullptr, true);
    title->setString(coupon.title());
    description->setString(coupon.desc());
}

void SignWardDialogItemLayout::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // Also called while the layout initialises, before the backgrounds exist.
    if (!normalBackground) return;
    normalBackground->setVisible(true);
    selectedBackground->setVisible(false);
}

void SignWardDialogItemLayout::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    // One test covers both backgrounds, as init() creates them together.
    if (!normalBackground) return;
    normalBackground->setVisible(false);
    selectedBackground->setVisible(true);
}

SignWardDialog* SignWardDialog::create(const ptc::gain_coupon_entity& gain) {
    return createNode<SignWardDialog>(gain);
}

// Runs from the constructor's initialiser list, while the dialog is still being built. It may
// therefore only store the pointer in a callback for later and must not use the dialog itself.
CouponUseFlow::Settings SignWardDialog::flowSettings(SignWardDialog* dialog) {
    CouponUseFlow::Settings settings;
    settings.statesOnlyWhenPresent = true;
    // The toast alone: the rows stay as the dialog was given them.
    settings.onExchanged = [] {};
    // The message stands on the running scene; this dialog goes from under it.
    settings.onMessageShown = [dialog] { dismissLater(dialog); };
    return settings;
}

// The members are set up in the order of their declaration, so the gain is in place before the
// flow. The flow receives a pointer to a dialog that init() has not filled yet.
SignWardDialog::SignWardDialog(ptc::gain_coupon_entity gained)
    : Dialog(nullptr), gain(std::move(gained)), flow(this, flowSettings(this)) {}

SignWardDialog::~SignWardDialog() = default;

bool SignWardDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});

    contentLayout = cocos2d::ui::Layout::create();
    contentLayout->setContentSize(kContentSize);
    contentLayout->addChild(panel("dialog_content_background.png", kContentSize, 0));
    setContent(contentLayout);

    // The strip covers y 683 to 760 of the 786 high content; the title text below gets the same
    // box and is centred in it.
    contentLayout->addChild(panel("dialog_title_background.png", Size(1149, 77), 683));
    auto* title = cocos2d::ui::Text::create(gain.title(), "", 36);
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(Size(1149, 77));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(0, 683));
    contentLayout->addChild(title);
    auto* description = cocos2d::ui::Text::create(gain.desc(), "", 36);
    description->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    description->setAnchorPoint(Vec2(0.5f, 0));
    // The anchor is the bottom centre, so longer text of several lines grows upwards, away from
    // the list that starts at 600.
    description->setPosition(Vec2(574.5f, 626));
    contentLayout->addChild(description);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setScrollBarEnabled(false);
    list->setItemsMargin(15);
    list->ignoreContentAdaptWithSize(false);
    // Two rows with their margins take 154 + 15 + 154 + 15 = 338, which leaves 91 of the 429 for a
    // third row. From three coupons on the list has to scroll.
    list->setContentSize(Size(951, 429));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(Vec2(574.5f, 600));
    contentLayout->addChild(list);
    for (const ptc::coupon_entity& coupon : gain.coupon()) {
        SignWardDialogItemLayout* row = SignWardDialogItemLayout::create();
        if (!row) continue;
        row->setData(coupon);
        // The coupon is captured by value, because the loop's reference ends long before the
        // click.
        row->addClickEventListener([this, coupon](cocos2d::Ref*) { useCardTick(coupon); });
        list->pushBackCustomItem(row);
    }

    confirmButton = button("common_sure", 345);
    // The handler belongs to a button inside the dialog, so the closing goes through
    // dismissLater() and not through a direct dismiss().
    confirmButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    contentLayout->addChild(confirmButton);
    viewButton = button("see_option_lab", 779);
    viewButton->addClickEventListener([this](cocos2d::Ref*) {
        // If the page cannot be created nothing is pushed, but the dialog still closes.
        if (CardTickManagerScene* page = CardTickManagerScene::create()) {
            cocos2d::Director::getInstance()->pushScene(page);
        }
        dismissLater(this);
    });
    contentLayout->addChild(viewButton);
    return true;
}

void SignWardDialog::onEnter() {
    Dialog::onEnter();
    // A widget focused before the dialog entered the scene gets its highlight.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

// Null before init() has made the list. For an index past the last row getItem() gives null, and
// the cast passes that on.
SignWardDialogItemLayout* SignWardDialog::rowAt(size_t index) const {
    return list ? dynamic_cast<SignWardDialogItemLayout*>(list->getItem(static_cast<ssize_t>(index))) : nullptr;
}
