/*
 * Fetches the arenas once and lays them out as a horizontal table with an empty edge cell at each
 * end. The cell at index i therefore shows arenas[i - 1], and the count, size and cell methods
 * must agree on that shift. A click goes through select, which opens a hall or shows a tip; a
 * focus change goes through keepVisible, which scrolls the card in. focusMemory holds the widget
 * to focus again when the page is re-entered after another scene.
 */
#include "arena/ArenaListScene.h"

#include <algorithm>
#include <new>

#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaListItemLayout.h"
#include "arena/ArenaParts.h"
#include "arena/GameArenaScene.h"
#include "arena/GameCardArenaScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/LoopDisplayLayout.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "video/VideoCellParts.h"

namespace {

constexpr float kDesignWidth = 1920;
constexpr float kTableY = 119;
// Where a card's left edge, or below its right edge, comes to rest after a scroll, so that it
// stands clear of the screen's border.
constexpr float kLeftLanding = 85;
constexpr float kRightLanding = 1830;
constexpr int kOpen = 1;
constexpr int kClosed = 2;
constexpr int kWaitingToOpen = 3;

// Ignores null, so a hall that could not be created leaves the current page in place.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace

ArenaListScene* ArenaListScene::create() {
    return createNode<ArenaListScene>();
}

bool ArenaListScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    visibleSize = cocos2d::Director::getInstance()->getVisibleSize();

    page_header::add(this, Utils::getString("arena_scene_titls"));

    table = cocos2d::extension::TableView::create(this, cocos2d::Size(kDesignWidth, kRowHeight));
    table->setDelegate(this);
    table->setDirection(cocos2d::extension::ScrollView::Direction::HORIZONTAL);
    table->setAnchorPoint(cocos2d::Vec2::ZERO);
    table->setPosition(cocos2d::Vec2(0, kTableY));
    table->setContentOffset(cocos2d::Vec2::ZERO, false);
    addChild(table);

    arena_parts::addKeyHints(this);

    requestList();
    return true;
}

void ArenaListScene::requestList() {
    ptc::GetArenaList::request request;
    request.set_m("Fight");
    request.set_a("fight_hall");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    // The version code travels as decimal text.
    request.set_version(Utils::format("%d", Global::getVersionCode()));
    requestWithWaiting(
        request, [this](int code, const std::string&, ptc::GetArenaList::response* response) {
            onArenaList(code, response);
        },
        kRequestErrorToast, this, this);
}

// A failed answer changes nothing: the row and the carousel stay as they were.
void ArenaListScene::onArenaList(int code, ptc::GetArenaList::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    activities = response->fight_hall().activity();
    // Created once; a later call would keep the existing carousel.
    if (!carousel) {
        carousel = LoopDisplayLayout::create(activities);
        carousel->setAnchorPoint(cocos2d::Vec2::ZERO);
        carousel->setPosition(cocos2d::Vec2(0, 460));
        addChild(carousel);
    }
    arenas = response->fight_hall().game_list();
    const size_t n = arenas.size();
    // Four cards and the edges take 4 * 443 + 147 = 1919, just inside the design width of 1920;
    // five would not fit and keep the full-width scrolling view. Two cards give 1033, placed at x
    // 443.5 on a screen 1920 wide.
    if (n <= 4) {
        // A short row is narrowed to its cards and the two edge cells, centred.
        const float width = kCardWidth * static_cast<float>(n) + 2 * kEdgeWidth;
        table->setViewSize(cocos2d::Size(width, kRowHeight));
        table->setContentSize(cocos2d::Size(width, kRowHeight));
        table->setPosition(cocos2d::Vec2((visibleSize.width - width) / 2, kTableY));
    }
    // Comes after the view has its new size and arenas its new content, since the reload lays out
    // cells from both.
    table->reloadData();
}

cocos2d::Size ArenaListScene::tableCellSizeForIndex(cocos2d::extension::TableView*, ssize_t idx) {
    // Index 0 and index n + 1 are the edge cells. For 3 arenas those are 0 and 4.
    const bool edge = idx == 0 || idx == static_cast<ssize_t>(arenas.size()) + 1;
    return cocos2d::Size(edge ? kEdgeWidth : kCardWidth, kRowHeight);
}

cocos2d::Size ArenaListScene::cellSizeForTable(cocos2d::extension::TableView*) {
    return cocos2d::Size(kCardWidth, kRowHeight);
}

ssize_t ArenaListScene::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    // The two edge cells are counted even when there are no arenas.
    return static_cast<ssize_t>(arenas.size()) + 2;
}

cocos2d::extension::TableViewCell* ArenaListScene::tableCellAtIndex(cocos2d::extension::TableView* view,
                                                                     ssize_t idx) {
    cocos2d::extension::TableViewCell* cell = view->dequeueCell();
    // A new cell gets both a card and a spacer, because recycling may turn an edge cell into a
    // card cell or the reverse.
    if (!cell) {
        cell = video_cells::newCell();
        auto* card = ArenaListItemLayout::create();
        card->setAnchorPoint(cocos2d::Vec2::ZERO);
        card->setPosition(cocos2d::Vec2(16.5f, 0));
        card->setTag(kCardTag);
        cell->addChild(card);
        auto* spacer = cocos2d::ui::ImageView::create("transparency_img.png", cocos2d::ui::Widget::TextureResType::PLIST);
        spacer->setScale9Enabled(true);
        spacer->ignoreContentAdaptWithSize(false);
        spacer->setContentSize(cocos2d::Size(kEdgeWidth, kRowHeight));
        spacer->setAnchorPoint(cocos2d::Vec2::ZERO);
        spacer->setFocusEnabled(false);
        spacer->setTag(kSpacerTag);
        cell->addChild(spacer);
    }
    auto* card = static_cast<ArenaListItemLayout*>(cell->getChildByTag(kCardTag));
    auto* spacer = cell->getChildByTag(kSpacerTag);
    const ssize_t n = static_cast<ssize_t>(arenas.size());
    const bool isCard = idx >= 1 && idx <= n;
    card->setVisible(isCard);
    spacer->setVisible(!isCard);
    // Edge cells leave here, before idx - 1 could reach outside arenas.
    if (!isCard) return cell;

    // A copy, which the click listener captures in turn, so a click does not depend on arenas
    // staying unchanged.
    const ptc::game_entity arena = arenas[static_cast<size_t>(idx - 1)];
    card->setData(arena);
    // Cleared first: a recycled card may still carry the neighbour set when it stood at an end of
    // the row.
    card->setLeftFocusWidget(nullptr);
    card->setRightFocusWidget(nullptr);
    // The first card is its own left neighbour, so moving left from it keeps the focus there.
    if (idx == 1) {
        card->setLeftFocusWidget(card);
    } else if (idx == n) {
        card->setRightFocusWidget(card);
    }
    card->addClickEventListener([this, arena, card](cocos2d::Ref*) { select(arena, card); });
    card->onFocusChanged = [this, card](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        if (gained == card) keepVisible(card);
    };
    // Gives the first card the focus once. After that focusMemory is set, and rebuilding the cell
    // while scrolling does not pull the focus back to the start.
    if (!focusMemory && idx == 1) {
        focusMemory = cocos2d::RefPtr<cocos2d::ui::Widget>(card);
        FocusManager::setFocus(card);
    }
    return cell;
}

ArenaListItemLayout* ArenaListScene::cardAt(ssize_t idx) const {
    cocos2d::extension::TableViewCell* cell = table->cellAtIndex(idx);
    // An edge cell also holds a card, hidden and without current data, so the range check is
    // needed besides the null check.
    if (!cell || idx < 1 || idx > static_cast<ssize_t>(arenas.size())) return nullptr;
    return static_cast<ArenaListItemLayout*>(cell->getChildByTag(kCardTag));
}

// Scrolls by as much as the card must move. At offset -500, a card whose left edge is at -40 gives
// -500 + 40 + 85 = -375: it moves 125 right and lands at 85. At offset -300, a right edge at 1950
// gives -300 - 120 = -420 and lands at 1830. A card fully in view leaves the offset alone.
void ArenaListScene::keepVisible(ArenaListItemLayout* card) {
    const WorldFrame frame = NodeUtils::getWorldFrame(card);
    const cocos2d::Vec2 offset = table->getContentOffset();
    float x = 0;
    if (frame.left < 0) {
        x = static_cast<float>(static_cast<int>(offset.x - frame.left + kLeftLanding));
    } else if (frame.right >= kDesignWidth) {
        x = static_cast<float>(static_cast<int>(offset.x - (frame.right - kRightLanding)));
    } else {
        return;
    }
    // Keeps the end cards from being pulled past the ends of the row, where the landing position
    // cannot be reached.
    x = std::min(std::max(x, table->minContainerOffset().x), table->maxContainerOffset().x);
    table->setContentOffset(cocos2d::Vec2(x, 0), true);
}

void ArenaListScene::select(const ptc::game_entity& arena, ArenaListItemLayout* card) {
    switch (arena.fight_status()) {
        case kOpen:
            // Remembered before the push, so that coming back finds the card that opened the hall.
            focusMemory = cocos2d::RefPtr<cocos2d::ui::Widget>(card);
            if (arena.room_type() == 0) {
                push(GameArenaScene::create(arena));
            } else if (arena.room_type() == 1) {
                push(GameCardArenaScene::create(arena.game_id(), arena.fight_game_id()));
            }
            break;
        case kClosed:
            ToastManager::showKey("arena_status_close_tips");
            break;
        case kWaitingToOpen:
            ToastManager::showKey("arena_status_wait_tips");
            break;
        // Any other status is ignored without a tip, as is an open arena with a room type other
        // than 0 or 1.
        default:
            break;
    }
}

void ArenaListScene::onEnter() {
    ZervaScene::onEnter();
    // The memory is empty until the first card has been built, so the first entry normally has
    // nothing to restore.
    if (focusMemory) FocusManager::setFocus(focusMemory.get());
}

void ArenaListScene::onExit() {
    ZervaScene::onExit();
    // The widget focused on leaving replaces the remembered one; with no focus, the earlier memory
    // stays. The RefPtr keeps the widget alive even if the table drops its cell.
    if (cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget()) {
        focusMemory = cocos2d::RefPtr<cocos2d::ui::Widget>(focused);
    }
}
