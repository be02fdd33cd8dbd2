/*
 * Builds the bundle page empty, fills it when the service answers, and then reacts to clicks,
 * focus moves and drags. init creates the widgets before it sends the request; a good answer
 * passes through onPackInfo into updateView, which copies the games and reloads the table that
 * suits their number. The tiles built for that table call back into the highlight and pull
 * methods, which trade the summary for a taller grid. No flag stores that state: the grid's view
 * height, from 466 to 629, is read back each time, and buttonHomeHeight remembers where the buy
 * button returns to.
 */
#include "purchase/PackageLayer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include <glog/logging.h>

#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/GameListItemLayout.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "purchase/BuyGameRules.h"
#include "purchase/BuyPackageDialog.h"
#include "purchase/VipPageParts.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/PageHeader.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

constexpr int kArcadeCategory = 2;
// Four columns of 443 fill the width exactly: 4 * 443 = 1772. A change to the tile width or to the
// column count in addGameLists has to keep these in step.
constexpr float kGridWidth = 1772;
constexpr float kTileWidth = 443;
constexpr float kTileHeight = 323;
constexpr float kFillerWidth = 85;
constexpr float kFillerHeight = 433;
constexpr float kFade = 0.1f;
// Stored as a container's widget name while a downward pull is under way; onGridPull takes an
// empty name for no pull and clears the name on release.
constexpr const char* kPulling = "ismove";
const cocos2d::Color3B kDiscountColour(43, 208, 67);

// The tables ask before their member is set (creating one reloads it), so
// a table is told by its kind.
bool isGrid(TableView* table) { return dynamic_cast<GridView*>(table) != nullptr; }

// The record a bundle's arcade game starts with.
GLS::StartGameParam arcadeStart(int gameId) {
    return GLS::StartGameParam{5, gameId, 0, Tarnix::Game_Mode(4), Tarnix::Game_Payment(1), Tarnix::Input_Device(0),
                               -1, -1, false, "", "", -1, "", -1, -1};
}

// A mask whose picture fades out towards one end, stretched over a part of
// the page. The whole picture stretches: caps kept at their size would draw
// the fade's ends steeper than its middle, a seam where the mask ends.
cocos2d::ui::ImageView* fadingMask(const char* file, const Size& size) {
    auto* mask = cocos2d::ui::ImageView::create(file);
    mask->setScale9Enabled(true);
    const Size picture = mask->getVirtualRendererSize();
    mask->setCapInsets(cocos2d::Rect(0, 0, picture.width, picture.height));
    mask->setContentSize(size);
    mask->setAnchorPoint(Vec2::ZERO);
    return mask;
}

}  // namespace

PackageLayer* PackageLayer::create(int packId) {
    return createNode<PackageLayer>(packId);
}

PackageLayer::~PackageLayer() = default;

// Siblings of equal z order draw in the order they are added, so the backdrop has to come first.
// The request follows the builders because its answer ends in updateView, which uses their widgets
// without null checks.
bool PackageLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();

    addBackdrop(visible);
    title = page_header::addCompact(this, "", 36);
    summary = cocos2d::Label::createWithSystemFont("", "", 30);
    summary->setMaxLineWidth(899);
    summary->enableWrap(true);
    // With the anchor at its top left, the text grows downwards from 935 as it wraps; updateView
    // relies on this when it puts the button under it.
    summary->setAnchorPoint(Vec2(0, 1));
    summary->setPosition(Vec2(92, 935));
    addChild(summary);

    addGameLists();
    addPurchase();
    page_header::addKeyHints(this, {vip_page::kKeyA, vip_page::kKeyB, vip_page::kKeyRB});

    requestPackInfo();
    FocusManager::setFocus(buyButton);
    return true;
}

// The package's picture over the page background, darkened below and at the left for the texts.
void PackageLayer::addBackdrop(const Size& visible) {
    auto* background = cocos2d::ui::ImageView::create("image/homepage_background.jpg");
    background->setAnchorPoint(Vec2::ZERO);
    addChild(background);
    picture = AnyImageView::create();
    // Keeps the widget at the size of the screen; otherwise it would take the size of whatever
    // picture is loaded.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(visible);
    picture->setPosition(Vec2(visible.width / 2, visible.height / 2));
    addChild(picture);
    addChild(fadingMask("image/package_mask_bk1.png", Size(visible.width, 720)));
    addChild(fadingMask("image/package_mask_bk2.png", Size(1280, visible.height)));
}

// The package's games: one row for up to 8, a grid of four columns for more.
void PackageLayer::addGameLists() {
    // Both tables are made now and stay hidden, since the number of games is not known yet. While
    // games is empty the grid reports 0 cells and the row its 2 fillers, so neither looks up a
    // game.
    grid = GridView::create(this, Size(kGridWidth, kCollapsedHeight));
    grid->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    grid->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    grid->columns = 4;
    grid->setDelegate(this);
    grid->setPosition(Vec2(74, 120));
    grid->setVisible(false);
    addChild(grid);
    row = TableView::create(this, Size(1920, kFillerHeight + 10));
    row->setDirection(cocos2d::extension::ScrollView::Direction::HORIZONTAL);
    row->setDelegate(this);
    row->setPosition(Vec2(0, 120));
    row->setVisible(false);
    addChild(row);
}

// The buy button and the discount badge that stands by it; hidden until the package is known.
void PackageLayer::addPurchase() {
    // The badge goes in before the button: it starts at 383 while the button reaches 59 + 335 =
    // 394, so the button draws over the 11 units they share.
    discountBadge = cocos2d::ui::ImageView::create("favorable_bk.png", Widget::TextureResType::PLIST);
    discountBadge->setScale9Enabled(true);
    discountBadge->setContentSize(Size(123, 47));
    discountBadge->setAnchorPoint(Vec2::ZERO);
    discountBadge->setVisible(false);
    addChild(discountBadge);
    discountText = cocos2d::ui::Text::create("", "", 29);
    discountText->setTextColor(cocos2d::Color4B(kDiscountColour));
    discountText->setAnchorPoint(Vec2(0.5f, 0));
    discountText->setVisible(false);
    addChild(discountText);
    buyButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                            Widget::TextureResType::PLIST);
    buyButton->setScale9Enabled(true);
    buyButton->setContentSize(Size(335, 128));
    buyButton->setTitleText(Utils::getString("pack_buypackage_btn_title"));
    buyButton->setTitleFontSize(32);
    buyButton->setTitleColor(cocos2d::Color3B::WHITE);
    buyButton->setAnchorPoint(Vec2(0, 1));
    buyButton->setPosition(Vec2(59, buttonHomeHeight));
    buyButton->setVisible(false);
    buyButton->addClickEventListener([this](cocos2d::Ref*) { openBuyDialog(); });
    addChild(buyButton);
}

void PackageLayer::requestPackInfo() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::getPackInfo::request request;
    request.set_m("GameList");
    request.set_a("game_pack");
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_packid(packId);
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::getPackInfo::response* answer) {
            onPackInfo(code, body, answer);
        },
        kRequestErrorToastFailedTransfer, this, this);
}

// A non-zero code or a missing answer leaves the page as it was, and a non-zero ret shows the
// service's own message. Otherwise the pack is stored first, because updateView reads the member
// and takes no argument.
void PackageLayer::onPackInfo(int code, const std::string&, ptc::getPackInfo::response* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg());
        return;
    }
    LOG(INFO) << "PackageScene: " << answer->toJsonString();
    pack = answer->pack();
    updateView();
}

void PackageLayer::updateView() {
    if (pack.pack_id() <= 0) return;
    title->setString(pack.pack_name());
    summary->setString(pack.summary());
    // Measured after setString, because the wrapping decides the height. The button's top goes 21
    // below the text: a summary 100 high gives 935 - 100 - 21 = 814.
    const float summaryHeight = summary->getContentSize().height;
    buttonHomeHeight = 935 - summaryHeight - 21;
    buyButton->setVisible(true);
    placeBuyGroup(buttonHomeHeight);
    picture->loadImage(pack.bg_pic(), nullptr, true);

    // gridShown counts games, so this copy must come before the visibility and the reload. 8 games
    // show the row, 9 the grid, and only the table shown is reloaded.
    games = pack.games();
    grid->setVisible(gridShown());
    row->setVisible(!gridShown());
    (gridShown() ? static_cast<TableView*>(grid) : row)->reloadData();

    const int best = buy_game::bestPackDiscount(pack.chargepoints());
    if (best != 0) {
        discount = best;
        discountBadge->setVisible(true);
        discountText->setVisible(true);
        discountText->setString(buy_game::discountLabel(discount));
        placeBuyGroup(buttonHomeHeight);
    }
}

// y is the top edge of the button, which hangs 128 down from it. 61.5 is half of the badge's width
// of 123 and the text is anchored at its middle, so the label stays centred on the badge at any
// length.
void PackageLayer::placeBuyGroup(float y) {
    buyButton->setPosition(Vec2(59, y));
    discountBadge->setPosition(Vec2(383, y - 90));
    discountText->setPosition(Vec2(383 + 61.5f, y - 82));
}

// True only at full height: a grid that a drag holds somewhere between the two heights does not
// count as expanded.
bool PackageLayer::isExpanded() const { return grid->getViewSize().height >= kExpandedHeight; }

void PackageLayer::collapse() {
    grid->setViewSize(Size(kGridWidth, kCollapsedHeight));
    summary->setOpacity(255);
    summary->setVisible(true);
    summary->runAction(cocos2d::FadeIn::create(kFade));
    placeBuyGroup(buttonHomeHeight);
}

// The button rises by the summary's height into the place the text leaves. As updateView sets the
// home height to 914 minus that height, the button's top lands at 914 and its bottom at 786, clear
// of the grid's new top edge at 120 + 629 = 749.
void PackageLayer::expand() {
    grid->setViewSize(Size(kGridWidth, kExpandedHeight));
    placeBuyGroup(buttonHomeHeight + summary->getContentSize().height);
    summary->setOpacity(255);
    summary->runAction(cocos2d::FadeOut::create(kFade));
}

Size PackageLayer::cellSizeForTable(TableView*) { return Size(kTileWidth, kTileHeight); }

// The row's narrow fillers keep its first and last tile off the screen edges. With 5 games, cells
// 0 and 6 are 85 wide and cells 1 to 5 are tiles; the grid has tiles only.
Size PackageLayer::tableCellSizeForIndex(TableView* table, ssize_t index) {
    if (isGrid(table)) return Size(kTileWidth, kTileHeight);
    const auto count = static_cast<ssize_t>(games.size());
    if (index == 0 || index == count + 1) return Size(kFillerWidth, kFillerHeight);
    return Size(kTileWidth, kTileHeight);
}

// The table not in use reports 0 cells once the games are known. 5 games give the row 7 cells and
// the grid none; 9 games give the row none and the grid 9.
ssize_t PackageLayer::numberOfCellsInTableView(TableView* table) {
    const auto count = static_cast<ssize_t>(games.size());
    if (isGrid(table)) return gridShown() ? count : 0;
    return gridShown() ? 0 : count + 2;
}

// Each cell carries both a tile and a filler, so a reused one can serve as either by switching
// visibility. kContainerTag and kTileTag are both 1 without a clash, because the tile is looked up
// in the container and not in the cell.
TableViewCell* PackageLayer::makeCell() {
    auto* cell = TableViewCell::create();
    auto* container = cocos2d::ui::Layout::create();
    container->setContentSize(Size(kTileWidth, kTileHeight));
    container->setAnchorPoint(Vec2(0.5f, 0.5f));
    container->setPosition(Vec2(221.5f, 161.5f));
    container->setTouchEnabled(true);
    // The table beneath needs the same touches in order to scroll.
    container->setSwallowTouches(false);
    container->setTag(kContainerTag);
    GameListItemLayout* tile = GameListItemLayout::create();
    tile->setTag(kTileTag);
    tile->setAnchorPoint(Vec2(0.5f, 0.5f));
    tile->setPosition(Vec2(221.5f, 161.5f));
    container->addChild(tile);
    cell->addChild(container);
    auto* filler = cocos2d::ui::ImageView::create("transparency_img.png", Widget::TextureResType::PLIST);
    filler->setScale9Enabled(true);
    filler->setContentSize(Size(kFillerWidth, kFillerHeight));
    filler->setAnchorPoint(Vec2::ZERO);
    filler->setFocusEnabled(false);
    filler->setTag(kFillerTag);
    cell->addChild(filler);
    return cell;
}

// A game of the bundle that the player owns already says so before he pays
// for the bundle.
void PackageLayer::showGame(GameListItemLayout* tile, const ptc::game_entity& game) {
    tile->setGameEntity(game);
    if (buy_game::playerOwnsGame(game)) tile->setSuperscriptText(Utils::getString("gameshop_haved"));
}

TableViewCell* PackageLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = makeCell();
    auto* container = static_cast<cocos2d::ui::Layout*>(cell->getChildByTag(kContainerTag));
    auto* tile = static_cast<GameListItemLayout*>(container->getChildByTag(kTileTag));
    cocos2d::Node* filler = cell->getChildByTag(kFillerTag);
    const auto count = static_cast<ssize_t>(games.size());
    if (!isGrid(table)) {
        // Fillers return before any game is looked up. Past them the index is one ahead of the
        // vector: cell 3 shows games[2].
        if (index == 0 || index >= count + 1 || games.empty()) {
            container->setVisible(false);
            filler->setVisible(true);
            return cell;
        }
        container->setVisible(true);
        filler->setVisible(false);
        const ptc::game_entity game = games.at(static_cast<size_t>(index - 1));
        showGame(tile, game);
        // The listener holds its own copy of the game, so it does not depend on the vector that
        // updateView overwrites. Setting it on each pass replaces the one that a reused cell still
        // has from its former game.
        tile->addClickEventListener([game](cocos2d::Ref*) { openGame(game); });
        tile->setPressCallback([this](bool highlighted, GameListItemLayout* which) {
            if (highlighted) onRowHighlight(which);
        });
        return cell;
    }
    container->setVisible(true);
    filler->setVisible(false);
    const ptc::game_entity game = games.at(static_cast<size_t>(index));
    showGame(tile, game);
    tile->addClickEventListener([game](cocos2d::Ref*) { openGame(game); });
    // Only the grid changes its height, so only its containers report drags. The container goes
    // along because it holds the touch positions and the pull mark.
    container->addTouchEventListener([this, container](cocos2d::Ref*, Widget::TouchEventType type) {
        onGridPull(container, static_cast<int>(type));
    });
    const int gameIndex = static_cast<int>(index);
    tile->setPressCallback([this, gameIndex](bool highlighted, GameListItemLayout* which) {
        if (highlighted) onGridHighlight(gameIndex, which);
    });
    return cell;
}

// A highlighted tile would otherwise keep its highlight in the reused cell and show it on another
// game. A cell without a container or a tile is passed over.
void PackageLayer::tableCellWillRecycle(TableView*, TableViewCell* cell) {
    auto* container = dynamic_cast<Widget*>(cell->getChildByTag(kContainerTag));
    if (auto* tile = container ? dynamic_cast<Widget*>(container->getChildByTag(kTileTag)) : nullptr) {
        tile->setHighlighted(false);
    }
}

void PackageLayer::openGame(const ptc::game_entity& game) {
    if (game.category() == kArcadeCategory) {
        ArcadeStart::start(arcadeStart(game.game_id()));
        return;
    }
    // pushScene keeps this page on the stack under the detail page, so going back returns to it.
    if (GameDetailScene* detail = GameDetailScene::create(game.game_id())) {
        cocos2d::Director::getInstance()->pushScene(detail);
    }
}

// Works on the pack and discount that updateView left; the last argument is true only when
// forbid_gift is 0.
void PackageLayer::openBuyDialog() {
    if (BuyPackageDialog* dialog = BuyPackageDialog::create(this, pack.chargepoints(), discount, pack.forbid_gift() == 0)) {
        dialog->show();
    }
}

void PackageLayer::onGridHighlight(int gameIndex, cocos2d::Node* tile) {
    const float height = grid->getViewSize().height;
    // With four columns, indexes 0 to 3 are the first row, the one shown together with the
    // summary. The height is settled before the scrolling below, whose test for the upper edge
    // reads it again.
    if (gameIndex <= 3) {
        if (height > kCollapsedHeight) collapse();
    } else if (height < kExpandedHeight) {
        expand();
    }
    // The tile's cell, not the tile: with the cell's bottom at 136 the next
    // row's cell reaches into the view and is built, so the keys find it.
    // The tile stands inside its cell's margin, which would leave that row
    // unbuilt and the last rows out of the keys' reach.
    const WorldFrame frame = NodeUtils::getWorldFrame(tile->getParent() ? tile->getParent() : tile);
    Vec2 offset = grid->getContentOffset();
    // The grid stands at 120, so at 123 or less the cell reaches its lower edge. A bottom at 50
    // moves the content up by 136 - 50 = 86, but not past the largest offset.
    if (frame.bottom <= 123) {
        offset.y = std::min(offset.y + 136 - frame.bottom, grid->maxContainerOffset().y);
    } else if (frame.top > grid->getViewSize().height + 120) {
        // Goes back by one row of 323, stopping at the offset that shows the top of the list.
        offset.y = std::max(offset.y - kTileHeight, grid->minContainerOffset().y);
    } else {
        return;
    }
    grid->setContentOffset(offset, true);
}

void PackageLayer::onRowHighlight(cocos2d::Node* tile) {
    const WorldFrame frame = NodeUtils::getWorldFrame(tile);
    Vec2 offset = row->getContentOffset();
    // A tile cut off at the left is brought to 85, the width of the filler, and one that reaches
    // the right edge is made to end at 1830. A left of -100 shifts the content by 185, a right of
    // 2000 by -170.
    if (frame.left < 0) {
        offset.x += 85 - frame.left;
    } else if (frame.right >= 1920) {
        offset.x -= frame.right - 1830;
    } else {
        return;
    }
    offset.x = std::trunc(offset.x);
    row->setContentOffset(offset, true);
}

// A drag resizes the grid as it goes, and the release settles it at one of the two heights. y
// grows upwards, so began minus moved is positive when the finger goes down. An offset under
// minContainerOffset means that the list is dragged past its top; during a move, only then does a
// downward pull shrink the grid.
void PackageLayer::onGridPull(Widget* container, int event) {
    const auto type = static_cast<Widget::TouchEventType>(event);
    const float began = container->getTouchBeganPosition().y;
    const float offset = grid->getContentOffset().y;
    const float lowest = grid->minContainerOffset().y;
    const float summaryHeight = summary->getContentSize().height;
    if (type == Widget::TouchEventType::MOVED) {
        const float moved = container->getTouchMovePosition().y;
        if (lowest > offset) {
            const float pulled = began - moved;
            // The first 30 units are slack for an unsteady finger. After that the name keeps the
            // pull alive, so moving back to less than 30 still resizes the grid.
            if (pulled > 30 || !container->getName().empty()) {
                container->setName(kPulling);
                if (grid->getViewSize().height > kCollapsedHeight) {
                    // A pull of 100 gives 629 - 100 = 529. From 163 on it stays at 466, and a
                    // finger back above its start gives 629.
                    const float view =
                        std::min(kExpandedHeight, std::max(kCollapsedHeight, kExpandedHeight - std::trunc(pulled)));
                    // Runs from 0 at full height to 1 at the short one and becomes the summary's
                    // opacity: at 529 it is 100 / 163, about 0.61, so the text returns as the grid
                    // shrinks.
                    float t = (kExpandedHeight - view) / (kExpandedHeight - kCollapsedHeight);
                    const float k = std::trunc(1 - t);
                    float y = std::trunc(buttonHomeHeight + summaryHeight * k);
                    if (y < buttonHomeHeight) {
                        y = std::trunc(buttonHomeHeight);
                        t = 1;
                    }
                    summary->setOpacity(static_cast<uint8_t>(t * 255));
                    placeBuyGroup(y);
                    grid->setViewSize(Size(kGridWidth, view));
                }
            }
        } else if (moved - began > 30 && grid->getViewSize().height < kExpandedHeight) {
            // Grows from the short height: a drag of 100 gives 566, r is then about 0.9 and the
            // summary's opacity falls to 25.
            const float view = std::min(kExpandedHeight, std::trunc(moved - began) + kCollapsedHeight);
            const float r = view / kExpandedHeight;
            placeBuyGroup(buttonHomeHeight + summaryHeight * r);
            summary->setOpacity(static_cast<uint8_t>((1 - r) * 255));
            grid->setViewSize(Size(kGridWidth, view));
        }
        return;
    }
    if (type != Widget::TouchEventType::ENDED && type != Widget::TouchEventType::CANCELED) return;
    container->setName("");
    const float ended = container->getTouchEndPosition().y;
    // A release lower than the start, with the list at or past its top, settles on the short grid.
    // Any other release, even one without movement, goes on to the full height below.
    if (lowest >= offset && began - ended > 0) {
        if (grid->getViewSize().height > kCollapsedHeight) {
            summary->setOpacity(255);
            placeBuyGroup(buttonHomeHeight);
            grid->setViewSize(Size(kGridWidth, kCollapsedHeight));
        }
        return;
    }
    summary->setOpacity(0);
    if (grid->getViewSize().height < kExpandedHeight) {
        placeBuyGroup(std::trunc(buttonHomeHeight + summaryHeight));
        grid->setViewSize(Size(kGridWidth, kExpandedHeight));
    }
}
