/*
 * Downloads the searchable catalogue, filters it by the latest search text and shows the matches
 * in a grid. A search stores its text and starts a worker thread, which filters a snapshot of the
 * catalogue and posts the matches back to the UI thread, where they fill the grid. The text is
 * shared with the worker and guarded by a lock; the other state is changed on the UI thread. The
 * worker counts as busy until it is joined, so a finished search has to be joined before the next
 * can start.
 */
#include "catalogue/SearchResultList.h"

#include <algorithm>
#include <new>

#include "api/records/messages.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/KeepInView.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "platform/System.h"
#include "ui/GridView.h"
#include "ui/ScrollBar.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

constexpr float kGridWidth = 1270;
constexpr float kGridHeight = 896;
constexpr int kTimeoutMs = 10000;
constexpr int kArcadeCategory = 2;
constexpr int kLowIdLimit = 1000;
const char* const kDownloadKey = "SearchResultList::requestCatalogue";
// The search page shows the results between y 120 and 1016.
constexpr KeepInView::Band kResultBand{120, 152, 1016, 713};

// The bytes of multi-byte UTF-8 characters lie outside A to Z, so they pass unchanged and the text
// stays valid UTF-8.
std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Only text is lowered here, so part has to come in lower case already. An empty part would be
// found in every text, so matches checks the keyword first.
bool contains(const std::string& text, const std::string& part) {
    return lowerAscii(text).find(part) != std::string::npos;
}

}  // namespace

// The pointer is never null, and the vector behind it is replaced as a whole, not edited. A worker
// holding a copy of the pointer can therefore go on reading while the UI thread swaps in a new
// catalogue.
SearchResultList::Catalogue& SearchResultList::sharedCatalogue() {
    static Catalogue games = std::make_shared<const std::vector<ptc::game_entity>>();
    return games;
}

const std::vector<ptc::game_entity>& SearchResultList::catalogue() { return *sharedCatalogue(); }

// The new vector has its own address even if the old one was empty too, so a search still running
// finds its snapshot outdated and starts over.
void SearchResultList::forgetCatalogue() { sharedCatalogue() = std::make_shared<const std::vector<ptc::game_entity>>(); }

bool SearchResultList::matches(const ptc::game_entity& game, const std::string& keyword, int startLevel,
                               int endLevel) {
    // A keyword that is not found does not end the check: the level range below can still accept
    // the game.
    if (!keyword.empty()) {
        if (contains(game.game_name(), keyword) || contains(game.game_name_en(), keyword)) return true;
        for (const std::string& tag : game.tags()) {
            if (contains(tag, keyword)) return true;
        }
    }
    // The range leaves out its start and takes in its end: from 10 to 20, level 10 fails while 11
    // and 20 pass. If either bound is 0, no game matches by level.
    return startLevel > 0 && endLevel > 0 && startLevel < game.level() && game.level() <= endLevel;
}

// The whole text is lowered before it is parsed, which gives matches the lower-case keyword it
// needs; the field names are lowered along with it.
std::vector<ptc::game_entity> SearchResultList::filter(const std::vector<ptc::game_entity>& games,
                                                       const std::string& json) {
    ptc::action_params_entity params;
    // Text that is no JSON searches nothing: every field stays absent.
    params.parse(lowerAscii(json));
    std::vector<ptc::game_entity> found;
    for (const ptc::game_entity& game : games) {
        if (matches(game, params.keyword(), params.startlevel(), params.endlevel())) found.push_back(game);
    }
    // Ids 1500, 20, 1000 and 999 come out as 999, 20, 1500, 1000. Games with equal ids keep their
    // catalogue order.
    std::stable_sort(found.begin(), found.end(), [](const ptc::game_entity& a, const ptc::game_entity& b) {
        const bool lowA = a.game_id() < kLowIdLimit;
        const bool lowB = b.game_id() < kLowIdLimit;
        if (lowA != lowB) return lowA;
        return a.game_id() > b.game_id();
    });
    return found;
}

SearchResultList::SearchResultList() {}

// The worker reads pending and its lock, so it has to end before the members are destroyed;
// destroying a joinable std::thread would also terminate the program. Ending alive first turns
// results already posted into no-ops.
SearchResultList::~SearchResultList() {
    alive.end();
    if (worker.joinable()) worker.join();
}

SearchResultList* SearchResultList::create() {
    return createNode<SearchResultList>();
}

bool SearchResultList::init() {
    if (!cocos2d::Layer::init()) return false;

    grid = GridView::create(this, Size(kGridWidth, kGridHeight));
    grid->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    grid->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    grid->columns = 3;
    grid->setDelegate(this);
    grid->setPosition(Vec2::ZERO);
    addChild(grid);
    grid->reloadData();

    if (ScrollBar* bar = ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", grid, 1)) {
        bar->setContentSize(Size(5, kGridHeight));
        bar->setPosition(Vec2(1275, 435));
        addChild(bar);
    }

    emptyImage = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyImage->setPosition(Vec2(635, 550));
    emptyImage->setTag(kEmptyImageTag);
    emptyImage->setVisible(false);
    addChild(emptyImage);

    emptyTips = cocos2d::ui::Text::create(Utils::getString("search_null_tips"), "", 36);
    emptyTips->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyTips->setPosition(Vec2(635, 250));
    emptyTips->setTag(kEmptyTipsTag);
    emptyTips->setFocusEnabled(false);
    emptyTips->setTouchEnabled(false);
    emptyTips->setVisible(false);
    addChild(emptyTips);
    return true;
}

void SearchResultList::onEnter() {
    cocos2d::Layer::onEnter();
    // Every entry may try the download again.
    downloadTries = 0;
    // If another list has filled the shared catalogue meanwhile, the scheduled call finds it and
    // returns without a download.
    if (!catalogueAnswered) scheduleOnce([this](float) { requestCatalogue(); }, kFirstDownloadDelay, kDownloadKey);
}

void SearchResultList::onExit() {
    // This blocks until the filter is done. The result it posted can still arrive afterwards, so
    // the handler in startSearch checks whether the worker is still joinable.
    if (worker.joinable()) worker.join();
    unschedule(kDownloadKey);
    // An answer of the first try that comes after the page has gone is
    // dropped; the next entry may try again.
    downloading = false;
    cocos2d::Layer::onExit();
}

void SearchResultList::requestCatalogue() {
    // One request at a time: catalogueRequest is a member that the next try fills again.
    if (!catalogue().empty() || downloading || downloadTries >= kDownloadTries) return;
    ++downloadTries;
    downloading = true;
    fillRequestIdentity(catalogueRequest, "GameSearch", "data");
    if (downloadTries == 1) {
        // The first try waits behind the dialog; a retry leaves the page
        // free, so the user may go back meanwhile.
        requestWithWaiting(
            catalogueRequest,
            [this](int code, const std::string&, ptc::searchgames::response* response) {
                onCatalogueAnswer(code, response);
            },
            kRequestErrorSilent, nullptr, this);
        return;
    }
    const auto living = alive.share();
    catalogueRequest.send(
        [this, living](int code, const std::string&, ptc::searchgames::response* response) {
            if (*living) onCatalogueAnswer(code, response);
        },
        kTimeoutMs);
}

void SearchResultList::onCatalogueAnswer(int code, ptc::searchgames::response* response) {
    downloading = false;
    if (code != 0 || !response) {
        retryCatalogue();
        return;
    }
    // An empty list in the answer counts as answered too, so a later entry schedules no download,
    // although the retries of this round go on.
    catalogueAnswered = response->has_data();
    sharedCatalogue() = std::make_shared<const std::vector<ptc::game_entity>>(response->data());
    if (response->ret() == 0 && !catalogue().empty()) {
        startSearch();
    } else {
        retryCatalogue();
    }
}

void SearchResultList::retryCatalogue() {
    if (downloadTries >= kDownloadTries) return;
    // After the first try the shift is 0 and the wait 1 s, after the second it is 1 and the wait 2
    // s; the third try has returned above.
    const float delay = static_cast<float>(1 << (downloadTries - 1));
    scheduleOnce([this](float) { requestCatalogue(); }, delay, kDownloadKey);
}

// Returns a copy, so the caller can compare and parse it after the lock is released.
std::string SearchResultList::pendingText() {
    std::lock_guard<std::mutex> hold(pendingLock);
    return pending;
}

void SearchResultList::search(const std::string& json) {
    {
        // The inner block frees the lock before the calls below. The worker can then read the
        // text, and code on this thread can lock again, which std::mutex does not allow while it
        // is held.
        std::lock_guard<std::mutex> hold(pendingLock);
        pending = json;
    }
    // A search after the tries ran out tries the download again.
    if (catalogue().empty() && !downloading && downloadTries >= kDownloadTries) {
        downloadTries = 0;
        requestCatalogue();
    }
    startSearch();
}

void SearchResultList::startSearch() {
    // A worker stays joinable after its function has ended, until the posted handler or onExit
    // joins it. A hidden list only keeps the text, so callers have to make it visible before they
    // call search.
    if (worker.joinable() || !isVisible()) return;
    const Catalogue snapshot = sharedCatalogue();
    const auto living = alive.share();
    worker = std::thread([this, snapshot, living]() mutable {
        // Searches asked for meanwhile coalesce into the latest text.
        std::string text = pendingText();
        std::vector<ptc::game_entity> found = filter(*snapshot, text);
        // If two more texts arrive during one pass, the next pass filters only for the later one.
        // The loop ends once the text is the same before and after a pass.
        for (std::string latest = pendingText(); latest != text; latest = pendingText()) {
            text = latest;
            found = filter(*snapshot, text);
        }
        // Results and widgets are touched on the UI thread only. The handler looks at living
        // before it uses any member, because the list may be gone by then.
        ui_thread::post([this, living, snapshot, found = std::move(found), text]() mutable {
            if (!*living) return;
            if (worker.joinable()) worker.join();
            // Comparing the pointers is enough, as every new catalogue is a new vector and the
            // snapshot keeps the old one alive.
            if (snapshot != sharedCatalogue()) {
                // The catalogue came while the worker searched the old one.
                startSearch();
                return;
            }
            showResults(std::move(found), text);
        });
    });
}

void SearchResultList::showResults(std::vector<ptc::game_entity> found, const std::string& searched) {
    // Before the catalogue is in, the screen shows neither results nor the
    // tip of a search that found nothing.
    if (!catalogue().empty()) {
        // The grid reads its count and its games from results while it reloads, so they have to be
        // in place first.
        results = std::move(found);
        grid->reloadData();
        emptyImage->setVisible(results.empty());
        emptyTips->setVisible(results.empty());
    }
    // Catches a text stored after the worker's last look but before the join. The startSearch of
    // that search returned because the worker was still joinable, so without this check the last
    // typed letter could go unsearched.
    if (pendingText() != searched) startSearch();
}

// Three tiles of 423 take 1269 of the grid's width of 1270.
Size SearchResultList::tableCellSizeForIndex(TableView*, ssize_t) { return Size(423, 303); }

ssize_t SearchResultList::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(results.size()); }

TableViewCell* SearchResultList::tableCellAtIndex(TableView* table, ssize_t index) {
    auto [cell, tile] = TileParts::gameCell(table, 13);
    if (index < 0 || static_cast<size_t>(index) >= results.size()) return cell;
    // The click listener keeps its own copy of the game, so a later search that replaces results
    // cannot change which game the tile opens.
    const ptc::game_entity game = results[static_cast<size_t>(index)];
    TileParts::showPriced(tile, game);
    tile->addClickEventListener([this, game](cocos2d::Ref*) { onTileClicked(game); });
    tile->setPressCallback([this](bool pressed, GameListItemLayout* pressedTile) {
        if (pressed) KeepInView::keepInColumn(pressedTile, grid, kResultBand);
    });
    return cell;
}

void SearchResultList::tableCellUnhighlight(TableView*, TableViewCell* cell) { TileParts::releaseTile(cell); }

// Without this, a cell that scrolls away while pressed would come back highlighted for another
// game.
void SearchResultList::tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    tableCellUnhighlight(table, cell);
}

void SearchResultList::onTileClicked(const ptc::game_entity& game) {
    if (game.category() == kArcadeCategory) {
        ArcadeStart::showChoice(game.game_id(), nullptr);
        return;
    }
    System::sendAnalyticsEvent("SearchToGamedetailScene");
    if (!fromHotSearch) reportSearch(game.game_id());
    if (GameDetailScene* detail = GameDetailScene::create(game.game_id())) {
        cocos2d::Director::getInstance()->pushScene(detail);
    }
}

// Takes the keyword from the pending text as it was given, not from the lowered copy that filter
// searches with. The answer is ignored and its callback captures nothing, so it may arrive after
// the list has gone.
void SearchResultList::reportSearch(int gameId) {
    ptc::action_params_entity params;
    params.parse(pendingText());
    ptc::hotsearchreport::request report;
    fillRequestIdentity(report, "GameSearch", "report_search");
    report.set_gameid(Utils::format("%d", gameId));
    report.set_keyword(params.keyword());
    report.send([](int, const std::string&, ptc::hotsearchreport::response*) {}, kTimeoutMs);
}
