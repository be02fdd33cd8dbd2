/*
 * Builds the shared pieces of the user-information dialogs: framed panels, labels, buttons, step
 * marks, picker wheels and avatar pictures. Helpers that take a parent attach their node at once,
 * so the pointer they return is borrowed from that parent. The panel and picker makers return an
 * autoreleased node without a parent, which the caller must add or retain before the frame ends. A
 * picker's value travels in its items' tags, written when an item is made and read back from the
 * selected one.
 */
#include "userinfo/EditDialogFrame.h"

#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"
#include "ui/VerticalGallery.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace edit_dialog {

namespace {
// Used by addButton. With centres 183 either side of the middle, two buttons of width 300 leave a
// gap of 366 - 300 = 66.
const Size kButtonSize(300, 100);
// Picture names are looked up among the loaded sprite frames, not as files, so their sheet must be
// loaded before these helpers run.
constexpr auto kSheet = Widget::TextureResType::PLIST;
}  // namespace

// The children share one z-order, so the order of adding is the drawing order: frame, bar, then
// title on top. A missing background or bar frame is skipped and the title still appears. The
// frame carries tag 0 and the title tag 1, so a caller can find them again.
cocos2d::ui::Layout* makeFrame(const Size& size, const std::string& titleKey, const Vec2& barCorner,
                               const Size& barSize) {
    auto* panel = cocos2d::ui::Layout::create();
    panel->setContentSize(size);
    if (auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_content_background.png")) {
        frame->setContentSize(size);
        frame->setAnchorPoint(Vec2::ZERO);
        frame->setTag(0);
        panel->addChild(frame);
    }
    if (auto* bar = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_title_background.png")) {
        bar->setContentSize(barSize);
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(barCorner);
        panel->addChild(bar);
    }
    auto* title = cocos2d::ui::Text::create(Utils::getString(titleKey), "", 36);
    title->setTag(1);
    // The text must keep the bar's size; if it adapted to its string, there would be no box for
    // the two alignments to centre it in.
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(barSize);
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(barCorner);
    panel->addChild(title);
    return panel;
}

cocos2d::ui::Layout* makePanel(const std::string& titleKey) {
    const Size bar(1100, 77);
    // Turns the bar's centre into the lower-left corner makeFrame wants: x = 572 - 550 = 22, y =
    // 722 - 38.5 = 683.5.
    return makeFrame(Size(kWidth, kHeight), titleKey, Vec2(kMiddleX - bar.width / 2, kTitleY - bar.height / 2), bar);
}

cocos2d::ui::Button* addButton(cocos2d::Node* panel, const std::string& titleKey, const Vec2& centre,
                               std::function<void(cocos2d::Ref*)> onClick) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", kSheet);
    // Slicing lets the shared picture stretch to kButtonSize without distorting its borders;
    // addPictureButton leaves this out and keeps the picture's own size.
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonSize);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setPosition(centre);
    // The button keeps the callback for as long as it lives, so whatever the callback captures
    // must live as long.
    button->addClickEventListener(std::move(onClick));
    panel->addChild(button);
    return button;
}

void addText(cocos2d::Node* panel, const std::string& key, int fontSize, const Vec2& centre) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", fontSize);
    text->setPosition(centre);
    panel->addChild(text);
}

// Shows the text exactly as given, unlike addText, which looks up a key. User data can go in
// directly; a key must first pass through Utils::getString.
cocos2d::ui::Text* addLabel(cocos2d::Node* parent, const std::string& text, int fontSize, const Vec2& anchor,
                            const Vec2& position, const cocos2d::Color4B& colour) {
    auto* label = cocos2d::ui::Text::create(text, "", static_cast<float>(fontSize));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setTextColor(colour);
    parent->addChild(label);
    return label;
}

cocos2d::ui::Button* addPictureButton(cocos2d::Node* parent, const std::string& titleKey, int fontSize,
                                      const Vec2& anchor, const Vec2& position,
                                      std::function<void(cocos2d::Ref*)> onClick) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", kSheet);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(static_cast<float>(fontSize));
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->addClickEventListener(std::move(onClick));
    parent->addChild(button);
    return button;
}

void closeSoon(Dialog* dialog) {
    if (!dialog) return;
    // The extra reference has to be taken before dismiss(), which may drop the last other one. The
    // autorelease pool gives it back later, so the count ends up balanced.
    dialog->retain();
    dialog->autorelease();
    dialog->dismiss();
}

// Call once per row: a second call would add new nodes and leave the earlier ones on the panel,
// out of reach of mark(). The pointers are borrowed from the panel, so the row must not be used
// after it.
void StepRow::build(cocos2d::Node* panel, const std::array<const char*, 3>& labelKeys, float y) {
    const float xs[3] = {120, 440, 760};
    for (size_t i = 0; i < 3; ++i) {
        const std::string picture = "userinfochangegenderbirthdaydialog_" + std::to_string(i + 1) + "_normal.png";
        pictures[i] = cocos2d::ui::ImageView::create(picture, kSheet);
        pictures[i]->setAnchorPoint(Vec2::ZERO);
        pictures[i]->setPosition(Vec2(xs[i], y));
        panel->addChild(pictures[i]);
        // Level with the middle of its mark.
        const Size mark = pictures[i]->getContentSize();
        // The label starts where the picture ends: for a picture 40 x 40 at x 120 it begins at x
        // 160, centred on y + 20.
        labels[i] = addLabel(panel, Utils::getString(labelKeys[i]), 36, Vec2(0, 0.5f),
                             Vec2(xs[i] + mark.width, y + mark.height / 2), kGrey);
        labels[i]->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    }
}

// Repaints all three steps, so no earlier state has to be undone. A step outside 1 to 3 leaves
// each one grey, and before build() the null checks make it do nothing.
void StepRow::mark(int step) {
    for (size_t i = 0; i < 3; ++i) {
        // Steps count from 1 and the arrays from 0: step 2 lights index 1, whose picture name
        // contains "_2".
        const bool on = static_cast<int>(i) + 1 == step;
        if (pictures[i]) {
            pictures[i]->loadTexture("userinfochangegenderbirthdaydialog_" + std::to_string(i + 1) +
                                         (on ? "_press.png" : "_normal.png"),
                                     kSheet);
        }
        if (labels[i]) labels[i]->setTextColor(on ? kGreen : kGrey);
    }
}

cocos2d::ui::VerticalGallery* makePicker(const Size& size) {
    auto* picker = cocos2d::ui::VerticalGallery::create();
    picker->ignoreContentAdaptWithSize(false);
    picker->setContentSize(size);
    picker->setNormalScale(1, 1);
    picker->setSelectedScale(1.1f, 1.1f);
    picker->setClippingEnabled(true);
    picker->setSwallowTouches(false);
    // The focus belongs to the frame from makePickerFrame laid over the wheel, so the wheel must
    // not compete for it.
    picker->setFocusEnabled(false);
    return picker;
}

Widget* makePickerItem(const std::string& label, float width, int value) {
    auto* item = cocos2d::ui::Text::create(label, "", 36);
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(Size(width, 60));
    item->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    item->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    // selectedValue() reads this tag back. Avoid -1 as a value, since it could not be told from
    // "nothing selected".
    item->setTag(value);
    return item;
}

// A null picker and a missing item both give -1, so callers should test for it before using the
// result as an index.
int selectedValue(cocos2d::ui::VerticalGallery* picker) {
    Widget* item = picker ? picker->getItem(picker->getSelectedIndex()) : nullptr;
    return item ? item->getTag() : -1;
}

cocos2d::ui::Button* makePickerFrame(const Size& size, bool scale9) {
    auto* frame =
        cocos2d::ui::Button::create("", "userinfochangegenderbirthdaydialog_birthday_press.png", "", kSheet);
    // With slicing the band's borders keep their thickness; without it the whole picture is scaled
    // to the size.
    frame->setScale9Enabled(scale9);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(size);
    frame->setSwallowTouches(false);
    frame->setFocusEnabled(true);
    return frame;
}

AnyImageView* addRoundAvatar(cocos2d::Node* parent, float side, const Vec2& centre) {
    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    // Scales the mask to the wanted width: a mask 200 wide with side 100 gets 0.5. The width test
    // prevents a division by zero. Height uses the same factor, so only a square mask fills the
    // square avatar.
    if (stencil && stencil->getContentSize().width > 0) stencil->setScale(side / stencil->getContentSize().width);
    auto* clip = cocos2d::ClippingNode::create(stencil);
    // Only mask pixels with alpha above 0.5 let the avatar through. At the default of 1 the mask's
    // whole rectangle would count and the corners would show.
    clip->setAlphaThreshold(0.5f);
    clip->setTag(1);
    clip->setPosition(centre);
    parent->addChild(clip);
    AnyImageView* avatar = AnyImageView::create();
    avatar->setTag(1);
    // The default picture is in place first and shows until the user's own is loaded below. The
    // fixed size makes a picture of any dimensions fill the same square. No position is set, so
    // the avatar stays centred on the clip node's origin, as the mask is.
    avatar->loadTexture("user_default_avatar.png", kSheet);
    avatar->ignoreContentAdaptWithSize(false);
    avatar->setContentSize(Size(side, side));
    avatar->setTouchEnabled(false);
    avatar->setFocusEnabled(false);
    avatar->setSwallowTouches(false);
    clip->addChild(avatar);
    avatar->loadImage(MyUser::getAvatar(), nullptr, true);
    return avatar;
}

// The picture starts empty and the caller loads it. Call this after addRoundAvatar with the same
// parent and centre, since the later sibling is drawn on top.
AnyImageView* addTitlePicture(cocos2d::Node* parent, float side, const Vec2& centre) {
    AnyImageView* picture = AnyImageView::create(false);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(side, side));
    picture->setPosition(centre);
    picture->setTouchEnabled(false);
    picture->setFocusEnabled(false);
    picture->setSwallowTouches(false);
    parent->addChild(picture);
    return picture;
}

}  // namespace edit_dialog
