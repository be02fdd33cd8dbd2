/*
 * Shows a package as a list row with its name, discount badge and price line, and opens a dialog
 * with the description when the row is clicked. setChargepoint fills the row that init has built,
 * and openPackageDialog later reads the charge point stored there. Both draw their prices with
 * addPackagePriceRow. The purchase starts only from the dialog's buy button, which calls
 * buyWithGold on the row.
 */
#include "purchase/BuyGameRecommendListItem.h"

#include <algorithm>
#include <new>
#include <utility>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/BuyGameRules.h"
#include "ui/BigDialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr const char* kNormalPicture = "image/gamelist_item_normal.png";
constexpr const char* kPressedPicture = "image/gamelist_item_select.png";
const cocos2d::Color3B kGrey(188, 188, 188);
const cocos2d::Color3B kPriceColour(249, 228, 61);
const cocos2d::Color3B kDiscountColour(43, 208, 67);

// Anchored at the left middle, so x is the text's left edge and y its centre line; rightOf depends
// on that.
cocos2d::ui::Text* rowText(cocos2d::Node* row, const std::string& text, const cocos2d::Color3B& colour, float x,
                           float y) {
    auto* label = cocos2d::ui::Text::create(text, "", 32);
    label->setTextColor(cocos2d::Color4B(colour));
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(x, y));
    row->addChild(label);
    return label;
}

// Right only for nodes whose anchor x is 0, and takes no account of scale. A text at 26 that is 60
// wide gives 86.
float rightOf(cocos2d::Node* node) { return node->getPositionX() + node->getContentSize().width; }

}  // namespace

namespace buy_game {

// Places each piece at the right edge of the one before, so the line fits texts of any length. It
// only adds children and removes none: each call on the same node adds another line.
void addPackagePriceRow(cocos2d::Node* row, const ptc::chargepoint_entity& package, float left, float y) {
    cocos2d::ui::Text* now = rowText(row, Utils::getString("savemarket_now_lab"), cocos2d::Color3B::WHITE, left, y);
    cocos2d::ui::Text* price = rowText(row, Utils::format("%d", package.gold()), kPriceColour, rightOf(now), y);
    auto* icon = cocos2d::ui::ImageView::create("image/zerva_gcoin.png");
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(Vec2(rightOf(price), y));
    row->addChild(icon);
    // Without a reduction the line ends at the icon. With origin_gold 1000 and gold 800 it goes on
    // with the struck 1000 and a saving of 200.
    if (package.origin_gold() == package.gold()) return;
    cocos2d::ui::Text* origin = rowText(row, Utils::formatLocalized("buypackage_orgin_lab", package.origin_gold()),
                                        kGrey, rightOf(icon) + 40, y);
    origin->setName("origin");
    auto* strike = cocos2d::ui::Layout::create();
    strike->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strike->setBackGroundColor(kGrey);
    // 8 wider than the text and centred on it, so the line stands out by 4 at each end.
    strike->setContentSize(Size(origin->getContentSize().width + 8, 2));
    strike->setAnchorPoint(Vec2(0.5f, 0.5f));
    strike->setPosition(Vec2(origin->getPositionX() + origin->getContentSize().width / 2, y));
    strike->setName("strike");
    row->addChild(strike);
    cocos2d::ui::Text* saving =
        rowText(row, Utils::formatLocalized("buygame_save_gold_lab1", package.origin_gold() - package.gold()), kGrey,
                rightOf(origin) + 36, y);
    saving->setName("saving");
}

}  // namespace buy_game

BuyGameRecommendListItem* BuyGameRecommendListItem::create() {
    return createNode<BuyGameRecommendListItem>();
}

BuyGameRecommendListItem::~BuyGameRecommendListItem() = default;

bool BuyGameRecommendListItem::init() {
    if (!BuyGameSceneItemBase::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches also go on to the nodes beneath, so a list that holds the row can still be dragged
    // by it.
    setSwallowTouches(false);

    // Added first, so that it is drawn behind the other children.
    background = cocos2d::ui::ImageView::create(kNormalPicture);
    background->setScale9Enabled(true);
    background->setContentSize(Size(kWidth, kHeight));
    background->setAnchorPoint(Vec2::ZERO);
    addChild(background);

    // Limited to 473 wide: from 28 it ends at 501, short of the badge at 516.
    title = cocos2d::Label::createWithSystemFont("", "", 36, Size(473, 36));
    title->setAnchorPoint(Vec2::ZERO);
    title->setPosition(Vec2(28, 87));
    addChild(title);

    // Badge and text stay hidden until setChargepoint finds a discount other than 0.
    discountBadge = cocos2d::ui::ImageView::create("favorable_bk.png", Widget::TextureResType::PLIST);
    discountBadge->setScale9Enabled(true);
    discountBadge->setContentSize(Size(101, 35));
    discountBadge->setAnchorPoint(Vec2::ZERO);
    discountBadge->setVisible(false);
    addChild(discountBadge);

    discountText = cocos2d::ui::Text::create("", "", 29);
    discountText->setTextColor(cocos2d::Color4B(kDiscountColour));
    discountText->setVisible(false);
    addChild(discountText);

    addClickEventListener([this](cocos2d::Ref*) { openPackageDialog(); });
    return true;
}

void BuyGameRecommendListItem::setChargepoint(ptc::chargepoint_entity package) {
    chargepoint = std::move(package);
    title->setString(chargepoint.name());
    const int percent = buy_game::tileDiscount(chargepoint);
    if (percent != 0) {
        discount = percent;
        discountBadge->setPosition(Vec2(516, 89));
        discountBadge->setVisible(true);
        const Size badge = discountBadge->getContentSize();
        // The text has its anchor in the middle, so this centres it on the badge. The cast drops
        // the half pixels: 516 + 50.5 becomes 566 and 89 + 17.5 becomes 106.
        discountText->setPosition(Vec2(static_cast<int>(516 + badge.width / 2), static_cast<int>(89 + badge.height / 2)));
        // The sign is turned for display: a discount of 20 reads -20%.
        discountText->setString(Utils::format("%d%%", -percent));
        discountText->setVisible(true);
    }
    buy_game::addPackagePriceRow(this, chargepoint, 26, 45);
}

BigDialogMessage* BuyGameRecommendListItem::openPackageDialog() {
    // pickCoupon gets a copy, so the row's own charge point stays as it was set. Price line,
    // description and purchase below all use this copy and agree with each other.
    ptc::chargepoint_entity package = chargepoint;
    buy_game::pickCoupon(package);
    BigDialogMessage* dialog = BigDialogMessage::create(cocos2d::Director::getInstance()->getRunningScene(), false);
    if (!dialog) return nullptr;
    dialog->setTitle(package.name());
    cocos2d::ui::Layout* content = dialog->getContentLayout();

    auto* row = cocos2d::ui::Layout::create();
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(Vec2(574.5f, 597));
    buy_game::addPackagePriceRow(row, package, 0, 18);
    // The width is known only once the texts exist, so the line is laid out from 0 and measured
    // afterwards. The formula gives the right edge for any anchor: the strike line, centred at 300
    // and 108 wide, ends at 354. Sizing the row to the result lets its middle anchor centre the
    // whole line.
    float width = 0;
    for (cocos2d::Node* piece : row->getChildren()) {
        width = std::max(width, piece->getPositionX() + piece->getContentSize().width * (1 - piece->getAnchorPoint().x));
    }
    row->setContentSize(Size(width, 36));
    content->addChild(row);

    auto* frame = cocos2d::ui::ImageView::create("tasksscene_taskitem_normal.png", Widget::TextureResType::PLIST);
    frame->setScale9Enabled(true);
    frame->setCapInsets(Rect(4, 4, 12, 12));
    frame->setContentSize(Size(928, 330));
    frame->setPosition(Vec2(573.5f, 387));
    content->addChild(frame);

    auto* description = cocos2d::ui::Text::create(buy_game::cleanDescription(package.desc()), "", 32);
    description->ignoreContentAdaptWithSize(false);
    // Smaller than the frame and sharing its centre, which leaves a margin of 24 on all four
    // sides.
    description->setContentSize(Size(880, 282));
    description->setPosition(Vec2(573.5f, 387));
    description->setName("description");
    content->addChild(description);

    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, false);
    // The dialog belongs to the scene and may outlast the row. The reference keeps the row's
    // memory valid until the button's handler is gone.
    cocos2d::RefPtr<BuyGameRecommendListItem> self(this);
    dialog->addButton(
        Utils::getString("buy_now_lab"),
        [dialog, self, package](cocos2d::Ref*) {
            // A row that has left the scene buys nothing any more, but the dialog still closes.
            if (self->isRunning()) self->buyWithGold(package);
            dismissLater(dialog);
        },
        true);
    dialog->show();
    return dialog;
}

void BuyGameRecommendListItem::onPressStateChangedToNormal() {
    BuyGameSceneItemBase::onPressStateChangedToNormal();
    // The layout's own init asks before the background exists.
    if (background) background->loadTexture(kNormalPicture);
}

void BuyGameRecommendListItem::onPressStateChangedToPressed() {
    BuyGameSceneItemBase::onPressStateChangedToPressed();
    // The same guard as above: the press state can change before init has made the background.
    if (background) background->loadTexture(kPressedPicture);
}

void BuyGameRecommendListItem::onPressStateChangedToDisabled() {
    BuyGameSceneItemBase::onPressStateChangedToDisabled();
    // A disabled row looks like a normal one; there is no third picture.
    if (background) background->loadTexture(kNormalPicture);
}
