/*
 * Draws one goods cell whose sizes, places and name come from Kind, while the layout and the
 * choice of status are the same for both kinds. init builds the fixed widgets once, and setData
 * then fills them and can be called again at any time after it. The status bar lies inside the
 * picture, and statusBox within it is resized to its content, which keeps that content centred.
 * Only the pieces of a struck price are made and removed per record; struckPrice remembers them
 * for that.
 */
#include "ninja/NinjaPlaygroudDialogItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The centre of the 300 x 50 bar, in the coordinates of the picture that carries it. Both kinds
// have pictures 300 wide, so one value serves.
const Vec2 kBarMiddle(150, 25);
const Color4B kSaleYellow(249, 228, 61, 255);
const Color4B kStruckGrey(188, 188, 188, 255);

// The anchor is at the left edge, so `x` is where the text starts and x plus its width is where
// the next piece can start.
cocos2d::ui::Text* greyText(const std::string& text, float x) {
    auto* line = cocos2d::ui::Text::create(text, "", 26);
    line->setTextColor(kStruckGrey);
    line->setAnchorPoint(Vec2(0, 0.5f));
    line->setPosition(Vec2(x, 25));
    return line;
}

float widthOf(const cocos2d::Node* node) { return node->getContentSize().width; }

}  // namespace

template <class Kind>
NinjaGoodsItem<Kind>* NinjaGoodsItem<Kind>::create() {
    return createNode<NinjaGoodsItem<Kind>>();
}

template <class Kind>
bool NinjaGoodsItem<Kind>::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Kind::cellSize());
    setFocusEnabled(true);
    setTouchEnabled(true);
    // A drag that starts on a cell still scrolls the list.
    setSwallowTouches(false);

    // Added before the picture and so drawn behind it. Being 10 points larger each way (310 x 160
    // around 300 x 150), it shows as a rim of 5 points.
    selectFrame = cocos2d::ui::ImageView::create("image/gamelist_item_select.png");
    selectFrame->ignoreContentAdaptWithSize(false);
    selectFrame->setContentSize(Kind::frameSize());
    selectFrame->setAnchorPoint(Vec2(0.5f, 0.5f));
    selectFrame->setPosition(Kind::pictureCentre());
    selectFrame->setVisible(false);
    addChild(selectFrame);

    picture = AnyImageView::create(false);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Kind::pictureSize());
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(Kind::pictureCentre());
    addChild(picture);

    nameLabel = cocos2d::ui::Text::create("", "", 30);
    nameLabel->setTextColor(Color4B::WHITE);
    nameLabel->setAnchorPoint(Vec2(0.5f, 0));
    nameLabel->setPosition(Kind::namePlace());
    addChild(nameLabel);

    picture->addChild(ninja_looks::frame("ninja_star_layout_bk.png", Size(300, 50), Vec2::ZERO));

    statusBox = cocos2d::ui::Layout::create();
    statusBox->setContentSize(Size(300, 50));
    // Anchored in the middle: when fitBoxToLabel or showPrice changes the width, the box grows
    // evenly to both sides.
    statusBox->setAnchorPoint(Vec2(0.5f, 0.5f));
    statusBox->setPosition(kBarMiddle);
    picture->addChild(statusBox);

    statusLabel = cocos2d::ui::Text::create("", "", 32);
    statusLabel->setTextColor(Color4B::WHITE);
    statusLabel->setAnchorPoint(Vec2(0, 0.5f));
    statusLabel->setPosition(Vec2(0, 25));
    statusBox->addChild(statusLabel);

    coinIcon = cocos2d::ui::ImageView::create("image/zerva_small_gcoin.png");
    coinIcon->setAnchorPoint(Vec2(0, 0.5f));
    coinIcon->setPosition(Vec2(0, 25));
    coinIcon->setVisible(false);
    statusBox->addChild(coinIcon);
    return true;
}

template <class Kind>
void NinjaGoodsItem<Kind>::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    // The press handlers can be reached before init has made the frame, hence the null test.
    if (selectFrame) selectFrame->setVisible(false);
}

template <class Kind>
void NinjaGoodsItem<Kind>::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    if (selectFrame) selectFrame->setVisible(true);
}

template <class Kind>
void NinjaGoodsItem<Kind>::setData(Record record) {
    data = std::move(record);
    picture->loadImage(data.pic(), nullptr, true);
    nameLabel->setString(Kind::name(data));

    // A cell drawn again (bought, now permanent) keeps nothing of the price
    // it showed before.
    for (cocos2d::Node* piece : struckPrice) piece->removeFromParent();
    // The pointers are not owning, and removal from the parent may have freed the nodes, so the
    // list must be emptied before anyone reads it again.
    struckPrice.clear();
    // showPrice leaves the label yellow, and the status texts are white.
    statusLabel->setTextColor(Color4B::WHITE);
    statusLabel->setString("");
    coinIcon->setVisible(false);
    statusLabel->setPosition(kBarMiddle);

    // The first match wins: permanent, then the server's text, then remaining time, then the
    // default mark of gold -1, and last the price. A permanent entry that still carries a price of
    // 500 thus shows no price.
    if (data.permanent() == 1) {
        statusLabel->setString(Utils::getString("ninja_playgroud_perpetual_lab"));
        fitBoxToLabel();
    } else if (!data.str().empty()) {
        statusLabel->setString(data.str());
        fitBoxToLabel();
    } else if (data.valid_time() > 0) {
        // A timed possession without the server's text shows no status.
    } else if (data.chargepoint().gold() == -1) {
        statusLabel->setString(Utils::getString("ninja_playgroud_default_lab"));
        fitBoxToLabel();
    } else {
        showPrice(data.chargepoint().gold(), data.chargepoint().origin_gold());
    }
}

// Must run after the text is set, since it measures it. A text 120 wide makes the box 120 wide,
// which then covers 90 to 210 of the 300-point bar.
template <class Kind>
void NinjaGoodsItem<Kind>::fitBoxToLabel() {
    statusBox->setContentSize(Size(widthOf(statusLabel), 50));
    statusLabel->setPosition(Vec2(0, 25));
}

template <class Kind>
void NinjaGoodsItem<Kind>::showPrice(int gold, int originGold) {
    statusLabel->setTextColor(kSaleYellow);
    statusLabel->setString(Utils::format("%d", gold));
    statusLabel->setPosition(Vec2(0, 25));
    coinIcon->setVisible(true);
    coinIcon->setPosition(Vec2(widthOf(statusLabel) + 2, 25));
    // Equal prices, or an undiscounted price of 0, count as no discount. With a label 40 and an
    // icon 30 wide the box is 40 + 2 + 30 = 72.
    if (gold >= originGold) {
        statusBox->setContentSize(Size(widthOf(statusLabel) + 2 + widthOf(coinIcon), 50));
        return;
    }
    cocos2d::ui::Text* before = greyText(Utils::getString("orgin_lab"), 0);
    cocos2d::ui::Text* full = greyText(Utils::format("%d", originGold), widthOf(before));
    auto* strike = cocos2d::ui::Layout::create();
    strike->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strike->setBackGroundColor(cocos2d::Color3B(kStruckGrey.r, kStruckGrey.g, kStruckGrey.b));
    // The line is 8 points longer than the number and centred on it, so it sticks out 4 points at
    // each end.
    strike->setContentSize(Size(widthOf(full) + 8, 2));
    strike->setAnchorPoint(Vec2(0.5f, 0.5f));
    strike->setPosition(Vec2(widthOf(before) + widthOf(full) * 0.5f, 25));
    for (cocos2d::Node* piece : {static_cast<cocos2d::Node*>(before), static_cast<cocos2d::Node*>(full),
                                 static_cast<cocos2d::Node*>(strike)}) {
        statusBox->addChild(piece);
        struckPrice.push_back(piece);
    }
    // The sale price moves behind the struck one. With widths of 60 for the caption, 45 for the
    // full price, 40 for the label and 30 for the icon, the label starts at 107 and the icon at
    // 149, and the box becomes 60 + 40 + 2 + 30 + 53 = 185.
    statusLabel->setPosition(Vec2(widthOf(before) + widthOf(full) + 2, 25));
    coinIcon->setPosition(Vec2(statusLabel->getPositionX() + widthOf(statusLabel) + 2, 25));
    statusBox->setContentSize(
        Size(widthOf(before) + widthOf(statusLabel) + 2 + widthOf(coinIcon) + widthOf(strike), 50));
}

template class NinjaGoodsItem<PlaygroudGoods>;
template class NinjaGoodsItem<SubstituteGoods>;
