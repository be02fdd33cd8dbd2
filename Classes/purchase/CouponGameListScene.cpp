/*
 * Lets the player pick what one coupon is spent on and carries out the choice. init builds the
 * header and the grid; extras were handed over at creation and show at once, while games arrive
 * with the answer to requestGameList, which reloads the grid. The grid draws its cells from this
 * object, which is both its data source and its delegate. A picked game leads through
 * onGameClicked to its page, or through a confirmation to exchangeCoupon, which closes the scene
 * on success.
 */
#include "purchase/CouponGameListScene.h"

#include <new>
#include <string>
#include <utility>

#include "api/records/calls_shop.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "catalogue/GameListItemLayout.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "purchase/BuyGameRules.h"
#include "purchase/CardTickManagerScene.h"
#include "purchase/CouponDlcListItem.h"
#include "purchase/CouponUseFlow.h"
#include "purchase/VipPageParts.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/GridView.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

const Size kCellSize(443, 323);
// The width is exactly four cells, 4 x 443 = 1772. The height is a little less than two rows
// (646), so rows can be partly cut off, which onGameFocused corrects.
const Size kGridSize(1772, 629.5f);
const Rect kBadgeInsets(3, 3, 88, 37);
const cocos2d::Color4B kTextGrey(188, 188, 188, 255);

// The anchor is the lower left corner, so y is the text's bottom edge.
cocos2d::ui::Text* headerText(const std::string& shown, float size, const cocos2d::Color4B& colour, float y) {
    auto* label = cocos2d::ui::Text::create(shown, "", size);
    label->setTextColor(colour);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2(90, y));
    return label;
}

// The child centred in a cell of 443 x 323 under its tag.
cocos2d::Node* centreIn(cocos2d::Node* parent, cocos2d::Node* child, int tag) {
    // The tag is the only handle kept on the child; tableCellAtIndex finds it again by that
    // number.
    child->setTag(tag);
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(Vec2(221.5f, 161.5f));
    parent->addChild(child);
    return child;
}

template <class Node>
Node* part(cocos2d::Node* parent, int tag) {
    // The cast is unchecked, so the type asked for must be the one makeCell stored under the tag.
    // Only direct children are searched, which lets the holder in the cell and the game tile in
    // the holder both use tag 1.
    return static_cast<Node*>(parent->getChildByTag(tag));
}

}  // namespace

CouponGameListScene* CouponGameListScene::create(ptc::coupon_entity coupon) { return create(std::move(coupon), {}); }

CouponGameListScene* CouponGameListScene::create(ptc::coupon_entity coupon, std::vector<ptc::mod_entity> mods) {
    return createNode<CouponGameListScene>(std::move(coupon), std::move(mods));
}

// Members are initialised in the order of their declaration, so couponId reads the coupon member
// already filled, not the moved-from parameter. Declaring couponId before coupon would break this.
CouponGameListScene::CouponGameListScene(ptc::coupon_entity given, std::vector<ptc::mod_entity> extras)
    : coupon(std::move(given)), couponId(coupon.id()), mods(std::move(extras)) {}

// The grid is a child and is released by the base class, after this class's part is gone, so its
// pointers back to this object are cleared first. The grid is null if init stopped early.
CouponGameListScene::~CouponGameListScene() {
    if (grid) {
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
    }
}

bool CouponGameListScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    addChild(page_header::backIcon());
    addChild(page_header::title(coupon.title()));
    addChild(headerText(coupon.desc(), 30, kTextGrey, 906));
    addChild(headerText(Utils::format(Utils::getString("use_coupon_time_str").c_str(), coupon.time_str().c_str()), 30,
                        kTextGrey, 845));
    addChild(headerText(Utils::getString(showsExtras() ? "use_coupon_can_select_mod" : "use_coupon_can_select_game"),
                        36, cocos2d::Color4B::WHITE, 769));

    grid = GridView::create(this, kGridSize);
    grid->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    grid->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    // Set before the first reload, so that the cells are laid out in four columns from the start.
    grid->columns = 4;
    grid->setDelegate(this);
    grid->setAnchorPoint(Vec2::ZERO);
    grid->setPosition(Vec2(74, 120));
    addChild(grid);
    page_header::addKeyHints(this, {vip_page::kKeyA, vip_page::kKeyB, vip_page::kKeyRB});
    // Extras are already in memory. For games the count stays 0 until the answer comes, so the
    // grid is empty meanwhile.
    if (showsExtras()) {
        grid->reloadData();
    } else {
        requestGameList();
    }
    return true;
}

void CouponGameListScene::requestGameList() {
    ptc::getGameListByCoupon::request request;
    fillRequestIdentity(request, "Coupon", "get_gamelist_by_coupon");
    request.set_coupon_id(couponId);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::getGameListByCoupon::response* answer) {
            // Both the request's own code and the service's ret must be 0; otherwise the list and
            // the grid stay as they were.
            if (code != 0 || !answer || answer->ret() != 0) return;
            games = answer->result();
            grid->reloadData();
        },
        kRequestErrorToast, nullptr, this);
}

// Sends the user coupon id, whereas requestGameList sends the coupon's id; the two are separate
// fields and must not be swapped.
void CouponGameListScene::exchangeCoupon(int gameId, int userCouponId) {
    ptc::UseCouponExchangetGame::request request;
    fillRequestIdentity(request, "Coupon", "exchange_coupon");
    request.set_user_coupon_id(userCouponId);
    request.set_game_id(gameId);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::UseCouponExchangetGame::response* answer) {
            if (code != 0 || !answer || answer->ret() != 0) return;
            ToastManager::showKey("exchanget_success_tips");
            // Raised before the scene is popped, so the flag is already set when the scene below
            // comes back.
            CardTickManagerScene::needReload = true;
            cocos2d::Director* director = cocos2d::Director::getInstance();
            // popScene closes whatever is on top. The answer may come after another scene has
            // covered this one, and then nothing is popped.
            if (director->getRunningVirtualScene() == this) director->popScene();
        },
        kRequestErrorToast, nullptr, this);
}

Size CouponGameListScene::tableCellSizeForIndex(TableView*, ssize_t) { return kCellSize; }

Size CouponGameListScene::cellSizeForTable(TableView*) { return kCellSize; }

ssize_t CouponGameListScene::numberOfCellsInTableView(TableView*) {
    // Picks the list by the same test as tableCellAtIndex, so its bounds check always measures the
    // list it then reads.
    return static_cast<ssize_t>(showsExtras() ? mods.size() : games.size());
}

// Builds a cell that can serve either kind of record, with both tiles on the same spot and one of
// them hidden. The saving badge, icon and text are added to the cell after the holder, so they are
// drawn over the tile.
TableViewCell* CouponGameListScene::makeCell() {
    auto* cell = CustomTableViewCell::create();
    auto* holder = cocos2d::ui::Layout::create();
    holder->setContentSize(kCellSize);
    holder->setTouchEnabled(true);
    holder->setSwallowTouches(false);
    centreIn(cell, holder, kHolderTag);
    centreIn(holder, GameListItemLayout::create(), kGameTileTag);
    centreIn(holder, CouponDlcListItem::create(), kExtraTileTag)->setVisible(false);

    auto* badge = cocos2d::ui::ImageView::create("gameitem_superscript_bk.png", Widget::TextureResType::PLIST);
    badge->setScale9Enabled(true);
    badge->setCapInsets(kBadgeInsets);
    badge->ignoreContentAdaptWithSize(false);
    badge->setContentSize(Size(91, 40));
    badge->setAnchorPoint(Vec2(1, 1));
    badge->setPosition(Vec2(421.5f, 301.5f));
    badge->setTag(kSavingBadgeTag);
    badge->setVisible(false);
    cell->addChild(badge);
    auto* gold = cocos2d::ui::ImageView::create("image/zerva_small_gcoin.png");
    gold->setAnchorPoint(Vec2(1, 0.5f));
    gold->setPosition(Vec2(414.5f, 281.5f));
    gold->setTag(kGoldIconTag);
    gold->setVisible(false);
    cell->addChild(gold);
    auto* saving = cocos2d::ui::Text::create("", "", 26);
    saving->setTextColor(cocos2d::Color4B(247, 225, 55, 255));
    saving->setAnchorPoint(Vec2(1, 0.5f));
    saving->setPosition(Vec2(384.5f, 281.5f));
    saving->setTag(kSavingTextTag);
    saving->setVisible(false);
    cell->addChild(saving);
    return cell;
}

TableViewCell* CouponGameListScene::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    // A recycled cell still holds its former record, so the code below sets the visibility of each
    // part again, also of those it hides.
    if (!cell) cell = makeCell();
    auto* holder = part<cocos2d::ui::Layout>(cell, kHolderTag);
    auto* gameTile = part<GameListItemLayout>(holder, kGameTileTag);
    auto* extraTile = part<CouponDlcListItem>(holder, kExtraTileTag);
    auto* badge = part<cocos2d::ui::ImageView>(cell, kSavingBadgeTag);
    auto* gold = part<cocos2d::ui::ImageView>(cell, kGoldIconTag);
    auto* saving = part<cocos2d::ui::Text>(cell, kSavingTextTag);
    // An index outside the list still yields a cell, but no record is read for it.
    if (index < 0 || index >= numberOfCellsInTableView(table)) return cell;
    const auto at = static_cast<size_t>(index);

    if (showsExtras()) {
        gameTile->setVisible(false);
        extraTile->setVisible(true);
        badge->setVisible(false);
        gold->setVisible(false);
        saving->setVisible(false);
        const ptc::mod_entity mod = mods[at];
        extraTile->setData(mod);
        // The listener owns a copy of the record, so it does not depend on the vector. Setting it
        // replaces the listener of the record the tile showed before.
        extraTile->addClickEventListener([mod](cocos2d::Ref*) { CouponUseFlow::openSaveMarket(mod); });
        return cell;
    }

    extraTile->setVisible(false);
    gameTile->setVisible(true);
    ptc::game_entity game = games[at];
    const bool saves = game.save_gold() > 0;
    badge->setVisible(saves);
    gold->setVisible(saves);
    saving->setVisible(saves);
    saving->setString(Utils::format(Utils::getString("save_gold_short_lab").c_str(), game.save_gold()));
    if (game.save_gold() != 0) {
        // The text ends 37 left of the badge's right edge (421.5 - 384.5), and 5 more is left free
        // before it. A text 60 wide gives a badge of 102, from 319.5 to 421.5, with the text
        // starting at 324.5. The text must be set first, as its width is measured here.
        badge->setContentSize(Size(saving->getContentSize().width + 42, 40));
        badge->setCapInsets(kBadgeInsets);
    }
    // Only the tile's copy gets the short name; the click listener below keeps the record as the
    // service sent it.
    ptc::game_entity shown = game;
    shown.set_game_name(game.short_game_name());
    gameTile->setGameEntity(shown);
    // A game the player owns already says so before he spends the coupon on it.
    if (buy_game::playerOwnsGame(game)) gameTile->setSuperscriptText(Utils::getString("gameshop_haved"));
    gameTile->addClickEventListener([this, game](cocos2d::Ref*) { onGameClicked(game); });
    gameTile->setPressCallback([this](bool gained, GameListItemLayout* tile) {
        if (gained) onGameFocused(tile);
    });
    return cell;
}

void CouponGameListScene::tableCellWillRecycle(TableView*, TableViewCell* cell) {
    // Clears the highlight before the cell is reused, or the next record would appear already
    // highlighted.
    if (auto* holder = dynamic_cast<Widget*>(cell->getChildByTag(kHolderTag))) holder->setHighlighted(false);
}

// Sub-type 4 opens the game's page and sub-type 2 goes on to the exchange; a click does nothing
// for other sub-types.
void CouponGameListScene::onGameClicked(const ptc::game_entity& game) {
    if (coupon.sub_type() == kSubTypeDetail) {
        if (GameDetailScene* detail = GameDetailScene::create(game.game_id())) {
            cocos2d::Director::getInstance()->pushScene(detail);
        }
        return;
    }
    if (coupon.sub_type() != kSubTypeGame) return;
    // The coupon would buy nothing: the player picks another game.
    if (buy_game::playerOwnsGame(game)) return ToastManager::showKey("coupon_game_owned_toast");
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setMessage(game.buy_info());
    dialog->addButton(Utils::getString("common_cancel"), false);
    // Copied because the button is pressed after this call has returned, when the reference to the
    // game may no longer hold.
    const int gameId = game.game_id();
    dialog->addButton(
        Utils::getString("common_sure"),
        [this, dialog, gameId](cocos2d::Ref*) {
            exchangeCoupon(gameId, coupon.user_coupon_id());
            dismissLater(dialog);
            Utils::dispatchAdShow("use_coupon");
        },
        true);
    dialog->show();
}

// Compares the tile's frame on the screen with the grid's view, which spans y 120 to 749.5, and
// scrolls only if the tile is too near an edge or beyond it. A larger offset moves the content up.
void CouponGameListScene::onGameFocused(GameListItemLayout* tile) {
    const WorldFrame frame = NodeUtils::getWorldFrame(tile);
    const float offsetY = grid->getContentOffset().y;
    float newY = 0;
    if (frame.bottom <= 123) {
        // Brings the tile's bottom to y 136, 16 above the grid's lower edge. With an offset of
        // -400 and a bottom at 20 the new offset is -284: the content rises by 116, and 20 becomes
        // 136.
        newY = static_cast<int>(offsetY - frame.bottom + 120 + 16);
        const float highest = static_cast<int>(grid->maxContainerOffset().y);
        if (newY > highest) newY = highest;
    } else if (frame.top > grid->getViewSize().height + 90) {
        // Scrolls down by one row, 290 + 33 = 323, the height of a cell: -100 becomes -423. The
        // limit tested above, 719.5, lies 30 below the view's upper edge.
        newY = static_cast<int>(offsetY - 290 - 33);
        const float lowest = static_cast<int>(grid->minContainerOffset().y);
        // The smallest offset shows the first row at the top; going below it would leave a gap
        // above the list.
        if (lowest > newY) newY = lowest;
    } else {
        return;
    }
    grid->setContentOffset(Vec2(0, newY), true);
}
