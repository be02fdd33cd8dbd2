#include "purchase/DialogInfoBk.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "ui/CocosGUI.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

// The dialog's content is 1147 wide in the card's reckoning, and the frame
// stands 89 into it; the card's own half-width margin is 65 + 24.
constexpr float kContentWidth = 1147;
constexpr float kCardOffset = 65 + 24;

ImageView* frameImage(const char* frame, const Vec2& anchor, const Vec2& position, const Rect* insets,
                      const Size* size) {
    auto* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    if (insets) {
        image->setScale9Enabled(true);
        image->setCapInsets(*insets);
    }
    if (size) {
        image->ignoreContentAdaptWithSize(false);
        image->setContentSize(*size);
    }
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    image->setVisible(false);
    return image;
}

// A top edge stretched to its width. Its caps stay those of its picture:
// caps as wide as the stretched edge would reach past the picture.
void stretchEdge(ImageView* edge, float width) {
    edge->ignoreContentAdaptWithSize(false);
    edge->setContentSize(Size(width, DialogInfoBk::kEdgeHeight));
}

}  // namespace

DialogInfoBk* DialogInfoBk::create() {
    return createNode<DialogInfoBk>();
}

DialogInfoBk::~DialogInfoBk() = default;

bool DialogInfoBk::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    const Rect leftInsets(21, 15, 9, 9);
    const Rect rightInsets(19, 15, 9, 9);
    const Rect boxInsets(100, 170, 800, 7);
    const Size boxSize(kWidth, 177);
    const Vec2 topLeft(0, kHeight);
    const Vec2 topMiddle(kWidth / 2, kHeight);
    const Vec2 topRight(kWidth, kHeight);
    selectLeft = frameImage("buy_vip_dialog_info_top_left_select.png", Vec2(0, 1), topLeft, &leftInsets, nullptr);
    selectNotch = frameImage("buy_vip_dialog_info_top_center_selectl.png", Vec2(0.5f, 1), topMiddle, nullptr, nullptr);
    selectRight = frameImage("buy_vip_dialog_info_top_right_select.png", Vec2(1, 1), topRight, &rightInsets, nullptr);
    selectBox = frameImage("buy_vip_dialog_info_bk_select.png", Vec2::ZERO, Vec2::ZERO, &boxInsets, &boxSize);
    normalLeft = frameImage("buy_vip_dialog_info_top_left_normal.png", Vec2(0, 1), topLeft, &leftInsets, nullptr);
    normalNotch = frameImage("buy_vip_dialog_info_top_center_normal.png", Vec2(0.5f, 1), topMiddle, nullptr, nullptr);
    normalRight = frameImage("buy_vip_dialog_info_top_right_normal.png", Vec2(1, 1), topRight, &rightInsets, nullptr);
    normalBox = frameImage("buy_vip_dialog_info_bk_normal.png", Vec2::ZERO, Vec2::ZERO, &boxInsets, &boxSize);
    for (ImageView* image : {selectLeft, selectNotch, selectRight, selectBox, normalLeft, normalNotch, normalRight,
                             normalBox}) {
        addChild(image);
    }
    setTouchEnabled(true);
    setFocusEnabled(true);
    setSwallowTouches(false);
    setLeftFocusWidget(Widget::INVALIDP);
    setRightFocusWidget(Widget::INVALIDP);
    return true;
}

void DialogInfoBk::setArrowTarget(Widget* card, float x) {
    target = card;
    setUpFocusWidget(card);
    if (!card) return;
    float notchX = x;
    if (notchX == 0) {
        const float visibleWidth = cocos2d::Director::getInstance()->getVisibleSize().width;
        notchX = NodeUtils::getWorldFrame(card).centerX - (visibleWidth - kContentWidth) * 0.5f - kCardOffset;
    }
    if (notchX <= 0) return;
    showLook(isFocused());
    normalNotch->setPosition(Vec2(notchX, kHeight));
    selectNotch->setPosition(Vec2(notchX, kHeight));
    const float notchWidth = normalNotch->getContentSize().width;
    const float leftWidth = notchX - notchWidth * 0.5f;
    const float rightWidth = kWidth - (notchWidth * 0.5f + notchX);
    stretchEdge(normalLeft, leftWidth);
    stretchEdge(selectLeft, leftWidth);
    stretchEdge(normalRight, rightWidth);
    stretchEdge(selectRight, rightWidth);
}

bool DialogInfoBk::showsFocusedLook() const { return normalBox && selectBox->isVisible() && !normalBox->isVisible(); }

void DialogInfoBk::showLook(bool focused) {
    // The widget's own init sets the press state before the images exist.
    if (!normalBox) return;
    for (ImageView* image : {selectLeft, selectNotch, selectRight, selectBox}) image->setVisible(focused);
    for (ImageView* image : {normalLeft, normalNotch, normalRight, normalBox}) image->setVisible(!focused);
}

void DialogInfoBk::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    showLook(false);
}

void DialogInfoBk::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    showLook(true);
}

void DialogInfoBk::onPressStateChangedToDisabled() {
    Layout::onPressStateChangedToDisabled();
    showLook(false);
}
