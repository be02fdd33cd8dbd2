/*
 * Builds one scrolling panel for one payment kind: price rows on a shared background, an optional
 * footer and, later, recommended packages. The constructor has stored the points, kind and gift
 * flag before init reads them, and init alone decides how many rows there are and whether a footer
 * follows. refill then hands new data to those rows, while setRecommendList appends below them, so
 * both rely on the list that init made.
 */
#include "purchase/BuyGameSceneInfoLayout.h"

#include <new>
#include <utility>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "chat/FriendListDialog.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/BuyGameRecommendListItem.h"
#include "purchase/BuyGameRules.h"
#include "purchase/BuyGameSceneChargepointItem.h"
#include "purchase/PurchaseLines.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kRowHeight = BuyGameSceneChargepointItem::kHeight;
constexpr float kTileRowHeight = 194;
const cocos2d::Color3B kGrey(188, 188, 188);

// A container as wide as the panel; the ListView stacks it as one item, so callers place their
// children relative to this row and not to the list.
cocos2d::ui::Layout* listRow(float height) {
    auto* row = cocos2d::ui::Layout::create();
    row->setContentSize(Size(BuyGameSceneInfoLayout::kWidth, height));
    row->setPosition(Vec2(33, 0));
    return row;
}

}  // namespace

BuyGameSceneInfoLayout* BuyGameSceneInfoLayout::create(std::vector<ptc::chargepoint_entity> chargepoints, int type,
                                                       bool canGift) {
    return createNode<BuyGameSceneInfoLayout>(std::move(chargepoints), type, canGift);
}

BuyGameSceneInfoLayout::~BuyGameSceneInfoLayout() = default;

bool BuyGameSceneInfoLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setContentSize(Size(kWidth, kHeight));
    list->setPosition(Vec2::ZERO);
    addChild(list);

    auto* box = cocos2d::ui::Layout::create();
    auto* background = cocos2d::ui::ImageView::create("tasksscene_taskitem_normal.png", Widget::TextureResType::PLIST);
    background->setScale9Enabled(true);
    background->setCapInsets(Rect(4, 4, 12, 12));
    background->setAnchorPoint(Vec2::ZERO);
    box->addChild(background);

    // The total is needed before a row is placed, because positions count up from the bottom edge
    // and the background's height follows from it. The test here has to stay the exact counterpart
    // of the skip in the second loop.
    int count = 0;
    for (const ptc::chargepoint_entity& point : chargepoints) {
        if (buy_game::panelPrice(point, type) > 0) ++count;
    }
    int k = 0;
    for (size_t i = 0; i < chargepoints.size(); ++i) {
        const ptc::chargepoint_entity& point = chargepoints[i];
        if (buy_game::panelPrice(point, type) <= 0) continue;
        BuyGameSceneChargepointItem* row = BuyGameSceneChargepointItem::create();
        if (!row) continue;
        row->setAnchorPoint(Vec2::ZERO);
        // The y axis points up, so the first shown point gets the highest position. With three
        // rows of 118 they stand at 236, 118 and 0. k counts shown rows while i counts points, so
        // a skipped point leaves no gap.
        row->setPosition(Vec2(0, static_cast<float>(count - 1 - k) * kRowHeight));
        row->setChargepoint(point, type);
        row->getSeparator()->setVisible(i + 1 != chargepoints.size());
        background->addChild(row);
        // rows keeps plain pointers. The node tree owns the rows, through the background and box
        // in the list, so taking one out of its parent would also require taking it out of this
        // vector.
        rows.push_back(row);
        ++k;
    }
    if (!rows.empty()) defaultFocus = rows.front()->getBuyButton();
    box->setContentSize(Size(kWidth, static_cast<float>(count) * kRowHeight));
    background->setContentSize(Size(BuyGameSceneChargepointItem::kWidth, static_cast<float>(count) * kRowHeight));
    // The background is 1324 wide in a box of 1391, so the offset of 33 leaves nearly equal
    // margins, 33 on the left and 34 on the right.
    background->setPosition(Vec2(33, 0));
    list->pushBackCustomItem(box);
    addFooter();
    return true;
}

// Runs at the end of init so that the footer lands directly under the price rows. A gold panel
// whose game cannot be gifted gets none, and neither does a coin panel.
void BuyGameSceneInfoLayout::addFooter() {
    const bool giftFooter = type == buy_game::kGoldTime && canGift;
    if (!giftFooter && type != buy_game::kPointCard) return;
    auto* footer = cocos2d::ui::Layout::create();
    footer->setContentSize(Size(kWidth, 140));
    if (giftFooter) {
        giftButton = PurchaseLines::giftButton();
        giftButton->setAnchorPoint(Vec2(0, 0.5f));
        giftButton->setPosition(Vec2(984, 70));
        giftButton->addClickEventListener([this](cocos2d::Ref*) {
            // The member is read at the click and not when the button is made, so after a refill
            // the friend list receives the new points.
            if (auto* friends = FriendListDialog::create(cocos2d::Director::getInstance()->getRunningScene(),
                                                         chargepoints, false)) {
                friends->show();
            }
        });
        footer->addChild(giftButton);
    } else {
        auto* tip = cocos2d::ui::Text::create(Utils::getString("buygame_gift_card_tips"), "", 26);
        tip->setTextColor(cocos2d::Color4B(kGrey));
        tip->setAnchorPoint(Vec2(0, 0.5f));
        tip->setPosition(Vec2(33, 70));
        footer->addChild(tip);
    }
    list->pushBackCustomItem(footer);
}

void BuyGameSceneInfoLayout::refill(std::vector<ptc::chargepoint_entity> points, int kind, bool gift) {
    chargepoints = std::move(points);
    type = kind;
    canGift = gift;
    // The new points, kind and gift flag are stored even for a coin panel; only its rows stay
    // untouched. For the other kinds the loop stops at the shorter of the two lists, and rows are
    // neither added nor removed.
    if (type == buy_game::kCoinTime) return;
    for (size_t j = 0; j < chargepoints.size() && j < rows.size(); ++j) rows[j]->setChargepoint(chargepoints[j], type);
}

void BuyGameSceneInfoLayout::setRecommendList(std::string label, std::vector<ptc::chargepoint_entity> packages) {
    recommendList = std::move(packages);
    if (!recommendList.empty()) {
        cocos2d::ui::Layout* title = listRow(60);
        auto* text = cocos2d::ui::Text::create(label, "", 32);
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(Vec2(33, 30));
        title->addChild(text);
        list->pushBackCustomItem(title);
    }
    // Each pass fills one row with up to two tiles, at x 33 and 715. Five packages give three
    // rows, the last with only a left tile; the second bound on j keeps the odd one from reading
    // past the end.
    for (size_t i = 0; i < recommendList.size(); i += 2) {
        cocos2d::ui::Layout* row = listRow(kTileRowHeight);
        for (size_t j = i; j < i + 2 && j < recommendList.size(); ++j) {
            BuyGameRecommendListItem* tile = BuyGameRecommendListItem::create();
            if (!tile) continue;
            tile->setPosition(Vec2(j == i ? 33 : 715, 20));
            tile->setChargepoint(recommendList[j]);
            row->addChild(tile);
        }
        list->pushBackCustomItem(row);
    }
    // The transparent spacer goes in even when there are no packages and leaves 50 units free
    // below the last item.
    auto* spacer = cocos2d::ui::ImageView::create("transparency_img.png", Widget::TextureResType::PLIST);
    spacer->setScale9Enabled(true);
    spacer->setContentSize(Size(50, 50));
    spacer->setFocusEnabled(false);
    list->pushBackCustomItem(spacer);
    list->jumpToTop();
}

void BuyGameSceneInfoLayout::focusDefault() { FocusManager::setFocus(defaultFocus); }
