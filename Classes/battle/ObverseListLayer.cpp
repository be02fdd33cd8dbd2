/*
 * Gathers other players' running games from the lobby, region by region, and shows those that pass
 * the series chosen in the left column. A choice arrives as a kUpdate event that sets the filter
 * and the regions; update() then sends one query per region, onLobbyEvent() counts the answers
 * down in pendingQueries, and fillLists() shows the games at zero. The last answer, a lost
 * connection, the answer timeout or onExit() ends a cycle, and update() starts no new one before
 * that. A timer raises refreshDue, which stays up over a busy cycle or a covered page until
 * refreshIfDue() can act on it.
 */
#include "battle/ObverseListLayer.h"

#include "base/CCRefPtr.h"
#include "core/UiThread.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include <glog/logging.h>

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "battle/ObverseSeries.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "api/social/RequestWithWaiting.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "ui/DismissLater.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedTestEvents.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/TipsLayout.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kKeyY = 1008;
const Vec2 kListTopLeft(495, 980);
constexpr char kClockKey[] = "ObverseListLayer.clock";
constexpr char kAnswersLateKey[] = "ObverseListLayer.answersLate";

// A series with no title set matches nothing, so currentSeries answers false here until the first
// choice.
bool isTitled(const ptc::peeksetting_entity& series, const std::string& title) {
    return series.has_title() && series.title() == title;
}

// `include` is read by passesSeries(): above 0 shows only the games in `ids`, 0 shows all but
// them.
ptc::peeksetting_entity ownSeries(const char* titleKey, int include, std::vector<int> ids) {
    ptc::peeksetting_entity series;
    series.set_title(Utils::getString(titleKey));
    series.set_is_include(include);
    series.mutable_id_list() = std::move(ids);
    return series;
}

// The first tile of a visible list's first row, or null.
cocos2d::ui::Widget* firstTileOf(cocos2d::ui::ListView* list) {
    // The checks stand before at(0), which needs a row. A hidden list gives null too, so
    // focusRight() goes on to the other one.
    if (!list || !list->isVisible() || list->getItems().empty()) return nullptr;
    return dynamic_cast<cocos2d::ui::Widget*>(list->getItems().at(0)->getChildByTag(1));
}

} // namespace

// The two arguments count only together: with a region and a game id above 0 the column holds a
// single series for that game, otherwise the served series and the exact search.
ObverseListLayer* ObverseListLayer::create(std::vector<int> regionIds, int gameId) {
    return createNode<ObverseListLayer>(std::move(regionIds), gameId);
}

ObverseListLayer::~ObverseListLayer() {
    // The timer is registered under the address of refreshDue, not under the layer, so the node's
    // own cleanup does not remove it. Left in place, it would call into a destroyed layer.
    getScheduler()->unschedule(kClockKey, &refreshDue);
    // The waiting task holds the same counter and may still be polling it; zero lets it end.
    pendingQueries->store(0);
}

bool ObverseListLayer::init() {
    if (!Layer::init()) return false;
    JoystickTipsWidget* hints = JoystickTipsWidget::create();
    if (!hints) return false;
    for (int key : {1004, 1005, 1008, 1016}) hints->addTip(key);
    hints->setAnchorPoint(Vec2(0.5f, 1));
    hints->setPosition(Vec2(960, 90));
    addChild(hints);
    auto* column = cocos2d::ui::ImageView::create("image/gamelist_cat_tableview_bk.png");
    column->setScale9Enabled(true);
    column->ignoreContentAdaptWithSize(false);
    column->setContentSize(Size(460, 1080));
    column->setAnchorPoint(Vec2::ZERO);
    addChild(column);
    addChild(page_header::backIcon());
    cocos2d::ui::Text* title = page_header::title(Utils::getString("obverselist_name"));
    addChild(title);

    // Empty until the series answer comes; getSeriesEntries() later reads the entries back from
    // its children.
    seriesColumn = cocos2d::ui::Layout::create();
    seriesColumn->setContentSize(Size(1920, 1080));
    seriesColumn->setTag(kTagSeriesColumn);
    addChild(seriesColumn);
    gameList = ObverseGameList::create();
    cateList = ObverseGameCateList::create();
    if (!gameList || !cateList) return false;
    // Both lists take the same place and start hidden; fillLists() shows one of them at a time.
    for (cocos2d::ui::ListView* list : {static_cast<cocos2d::ui::ListView*>(gameList),
                                        static_cast<cocos2d::ui::ListView*>(cateList)}) {
        list->setAnchorPoint(Vec2(0, 1));
        list->setPosition(kListTopLeft);
        list->setVisible(false);
        addChild(list);
    }
    emptyPicture = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyPicture->setPosition(Vec2(1162, 650));
    emptyPicture->setTag(kTagEmptyPicture);
    emptyPicture->setVisible(false);
    addChild(emptyPicture);
    emptyText = cocos2d::ui::Text::create(Utils::getString("obverselist_region_no_games"), "", 36);
    emptyText->setPosition(Vec2(1162, 350));
    emptyText->setTag(kTagEmptyText);
    emptyText->setFocusEnabled(false);
    emptyText->setTouchEnabled(false);
    emptyText->setVisible(false);
    addChild(emptyText);
    // The help button and its bubble are placed from the title's width, so they follow the length
    // of the translated text.
    buildTips(title->getPositionX() + title->getContentSize().width);

    cocos2d::EventDispatcher* events = getEventDispatcher();
    const auto listen = [&](const std::string& name, std::function<void(cocos2d::EventCustom*)> handler) {
        // Listeners bound to the layer are paused while it is off stage and removed with it, which
        // keeps the captured `this` valid in the handlers.
        events->addEventListenerWithSceneGraphPriority(cocos2d::EventListenerCustom::create(name, handler), this);
    };
    listen(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) { onLobbyEvent(event); });
    listen(obverse_events::kUpdate, [this](cocos2d::EventCustom* event) { onSeriesChanged(event); });
    // New speed results can move a region over or under kMinQueryKbps, so the regions are chosen
    // again before asking. If a cycle is still out, update() returns and the next cycle uses the
    // new choice.
    listen(kSpeedUpdateListEvent, [this](cocos2d::EventCustom*) {
        chooseQueryRegions();
        update(-1);
    });
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        // Pressing Y again while answers are outstanding does nothing, so cycles do not pile up.
        if (key == kKeyY) update(-1);
    };
    events->addEventListenerWithSceneGraphPriority(pad, this);
    listen(obverse_events::kFocusToRight, [this](cocos2d::EventCustom*) { focusRight(); });
    // The refresh's clock runs from the construction on, also while another
    // page covers the list (the layer's own timers stop then).
    restartRefreshClock();
    return true;
}

void ObverseListLayer::buildTips(float titleRight) {
    // Added after the lists, so the bubble is drawn over them.
    auto* tipsLayer = cocos2d::Layer::create();
    tipsLayer->setContentSize(cocos2d::Director::getInstance()->getVisibleSize());
    addChild(tipsLayer);
    tipsBubble = TipsLayout::create(Utils::getString("obersver_question_tips"), true);
    tipsBubble->setAnchorPoint(Vec2(0, 1));
    tipsBubble->setPosition(Vec2(titleRight - 2, 963));
    tipsBubble->setVisible(false);
    tipsLayer->addChild(tipsBubble);
    questionButton = cocos2d::ui::Button::create("question_tips_normal.png", "question_tips_select.png",
                                                 "question_tips_normal.png",
                                                 cocos2d::ui::Widget::TextureResType::PLIST);
    questionButton->setAnchorPoint(Vec2(0, 0.5f));
    questionButton->setPosition(Vec2(titleRight + 10, 995));
    questionButton->setFocusEnabled(true);
    tipsLayer->addChild(questionButton);

    // A click toggles the bubble. The touch mark is taken down afterwards, so that a later focus
    // change by controller shows or hides it again.
    questionButton->addClickEventListener([this](cocos2d::Ref*) {
        setTipsShown(!tipsBubble->isVisible());
        tipsTouching = false;
    });
    questionButton->addTouchEventListener(
        [this](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType) { tipsTouching = true; });
    // With a controller the bubble follows the focus. During a touch the focus change is passed
    // over, because the click toggles as well: a hidden bubble would be shown by the focus and
    // hidden at once by the click.
    questionButton->onFocusChanged = [this](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        if (!tipsTouching) setTipsShown(gained == questionButton);
    };
    auto* outside = cocos2d::EventListenerTouchOneByOne::create();
    const auto hideWhenOutside = [this](cocos2d::Touch* touch) {
        // The bubble's bounding box is in its parent's coordinates, so the touch is converted to
        // the parent's space and not to the bubble's own.
        const cocos2d::Vec2 at = tipsBubble->getParent()->convertToNodeSpace(touch->getLocation());
        if (!tipsBubble->getBoundingBox().containsPoint(at)) {
            tipsBubble->setVisible(false);
            FocusManager::clearFocus(questionButton);
            questionButton->setHighlighted(false);
        }
    };
    outside->onTouchBegan = [hideWhenOutside](cocos2d::Touch* touch, cocos2d::Event*) {
        hideWhenOutside(touch);
        // Only a claimed touch gets its onTouchEnded. The listener does not swallow it, so the
        // widgets underneath still receive it.
        return true;
    };
    outside->onTouchEnded = [hideWhenOutside](cocos2d::Touch* touch, cocos2d::Event*) { hideWhenOutside(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(outside, tipsLayer);
}

void ObverseListLayer::setTipsShown(bool shown) {
    tipsBubble->setVisible(shown);
    questionButton->setHighlighted(shown);
}

void ObverseListLayer::onEnter() {
    // Must come first: refreshIfDue() asks isRunning(), which turns true here. A refresh that fell
    // due while the page was covered is taken up now.
    Layer::onEnter();
    refreshIfDue();
    // onEnter() runs again on each return to the page, but the series are requested once. The flag
    // goes up before the request, so coming back does not repeat it even after a failure.
    if (firstEnterDone) return;
    firstEnterDone = true;
    ptc::get_observe_series::request request;
    fillRequestIdentity(request, "setting", "peek_setting");
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::get_observe_series::response* answer) {
            onSeriesResponse(code, body, answer);
        },
        kRequestErrorMessage, this, this);
}

void ObverseListLayer::onExit() {
    // Answers are not heard while another page stands over the list: the
    // cycle's outstanding queries are given up, and the waiting task ends.
    releaseQueries();
    Layer::onExit();
}

void ObverseListLayer::onSeriesResponse(int code, const std::string&, ptc::get_observe_series::response* answer) {
    // On a failed answer no entry is made and the column stays empty.
    if (code != 0 || !answer || answer->ret() != 0) return;
    std::vector<ptc::peeksetting_entity> series = answer->peeksetting();
    if (!regionIds.empty() && gameId > 0) {
        // Replaces the served series. For game 42 the record is include 1 with ids {42}, so 42
        // alone passes.
        series = {ownSeries("obverselist_custom_search", 1, {gameId})};
    } else {
        // Include 0 with an empty list excludes nothing: each game that has run long enough
        // passes, and fillLists() groups them by category.
        series.push_back(ownSeries("obverselist_exact_search", 0, {}));
    }
    for (size_t i = 0; i < series.size(); ++i) {
        ObverseSeries* entry = ObverseSeries::create(series[i]);
        if (!entry) continue;
        entry->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Entries go down in steps of 85: the first at 890, then 805, then 720.
        entry->setPosition(Vec2(230, 890 - 85 * static_cast<float>(i)));
        seriesColumn->addChild(entry);
        if (i == 0) {
            entry->choose();
            FocusManager::setFocus(entry);
        }
    }
    // Without a measured region chooseQueryRegions() finds none to ask, except for the custom
    // search, so a speed test is offered.
    if (!hasMeasuredRegion()) {
        DialogMessage* offer = DialogMessage::create(nullptr);
        if (!offer) return;
        offer->setMessage(Utils::getString("speed_test_all_tips"));
        offer->addButton(Utils::getString("common_cancel"), false);
        offer->addButton(
            Utils::getString("common_sure"),
            [offer](cocos2d::Ref*) {
                if (SpeedAllTestDialog* test = SpeedAllTestDialog::create(RegionManager::getInstance()->regions(),
                                                                          SpeedAllTestDialog::kModeWatchList, nullptr)) {
                    test->show();
                }
                dismissLater(offer);
            },
            true);
        offer->show();
    }
}

bool ObverseListLayer::hasMeasuredRegion() {
    const std::vector<ptc::Region> regions = RegionManager::getInstance()->regions();
    // A speed of 0 counts as not measured. Any speed above it stops the offer, even one too low
    // for queries: 1000 kbps is measured, yet below the 3072 needed.
    return std::any_of(regions.begin(), regions.end(),
                       [](const ptc::Region& region) { return region.last_speed_test().kbps() > 0; });
}

void ObverseListLayer::onSeriesChanged(cocos2d::EventCustom* event) {
    const auto* series = static_cast<const ptc::peeksetting_entity*>(event->getUserData());
    if (!series) return;
    // Copied, because the event's record need not outlive the dispatch; onBack() sends a local
    // one.
    currentSeries = *series;
    if (isTitled(currentSeries, obverse_events::kCustomFindName) && !currentSeries.id_list().empty()) {
        chosenCategoryGame = currentSeries.id_list().front();
    }
    // Raised before the refresh, so the next fill treats the list as a new one; a plain timed
    // refresh leaves it down.
    listDirty = true;
    chooseQueryRegions();
    update(-1);
}

void ObverseListLayer::chooseQueryRegions() {
    queryRegions.clear();
    if (isTitled(currentSeries, Utils::getString("obverselist_custom_search"))) {
        // The custom search asks the page's own regions, whatever their measured speed.
        queryRegions = regionIds;
        return;
    }
    for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
        // The limit itself is enough: 3072 kbps is asked, 3071 is not, and neither is a region
        // without a test.
        if (region.has_last_speed_test() && region.last_speed_test().kbps() >= kMinQueryKbps) {
            queryRegions.push_back(region.id());
        }
    }
}

void ObverseListLayer::restartRefreshClock() {
    refreshDue = false;
    getScheduler()->schedule(
        [this](float) {
            refreshDue = true;
            refreshIfDue();
        },
        &refreshDue, kRefreshSeconds, false, kClockKey);
}

// The posted call holds a reference, so the layer lives until it has run. update(0) checks the
// conditions again then, as a cycle may have started or the page been covered in between;
// refreshDue stays up in that case.
void ObverseListLayer::refreshIfDue() {
    // On the loop's next pass, as a frame's check found it before: the turn
    // may come from inside the lobby's dispatch or a page's entry.
    if (refreshDue && isRunning()) ui_thread::post([self = cocos2d::RefPtr<ObverseListLayer>(this)] { self->update(0); });
}

void ObverseListLayer::onAnswersLate() {
    if (*pendingQueries <= 0) return;
    LOG(WARNING) << "ObverseList: " << *pendingQueries << " answers missing after " << kAnswerTimeoutSeconds << " s";
    // The count must be zero before refreshIfDue(), or the refresh would be turned away. The games
    // that did arrive are shown.
    releaseQueries();
    fillLists();
    refreshIfDue();
}

// A negative dt skips the check of the clock, but not the check for outstanding answers. With dt 0
// both refreshDue and a running layer are needed.
void ObverseListLayer::update(float dt) {
    if (dt >= 0 && (!refreshDue || !isRunning())) return;
    // A timed refresh turned away here is not lost: refreshDue stays up and the end of the cycle
    // tries again. A forced one is not remembered.
    if (*pendingQueries > 0) return;
    observableGames.clear();
    pendingQueries->store(0);
    for (int region : queryRegions) {
        // Counts only the queries that were accepted. A refused one brings no answer, and counting
        // it would hold the cycle open until the timeout.
        if (GLS::getInstance()->queryObservableGameList(region, -1, -1) == 0) ++*pendingQueries;
    }
    if (*pendingQueries > 0) {
        // Counted on the layer's own clock: covered, it hears no answer and
        // gives the cycle up anyway.
        scheduleOnce([this](float) { onAnswersLate(); }, kAnswerTimeoutSeconds, kAnswersLateKey);
    }
    // Only a forced cycle shows the dialog; timed refreshes run without it.
    if (dt < 0 && *pendingQueries > 0) {
        if (DialogWaiting* waiting = DialogWaiting::create(this)) {
            // The task looks at the shared counter every 50 ms and never touches the layer. Each
            // way of ending a cycle must therefore bring the counter to zero, or the task would go
            // on waiting.
            waiting->setTask([pending = pendingQueries] {
                while (*pending > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            });
            waiting->show();
        }
    }
    // Takes refreshDue down even if no query went out, so the next attempt waits for the timer
    // instead of following at once.
    restartRefreshClock();
}

// Zero ends the waiting task and makes onLobbyEvent() ignore stragglers until a new cycle starts.
// The timeout has to go as well, or one left from this cycle could cut the next one short.
void ObverseListLayer::releaseQueries() {
    pendingQueries->store(0);
    unschedule(kAnswersLateKey);
}

void ObverseListLayer::onLobbyEvent(cocos2d::EventCustom* event) {
    const auto* data = static_cast<GLSEventData*>(event->getUserData());
    if (!data) return;
    if (data->code == Tarnix::GlsEvent_Disconnected) {
        // The connection went: no answer will come for the cycle's queries.
        if (*pendingQueries > 0) {
            releaseQueries();
            fillLists();
            refreshIfDue();
        }
        return;
    }
    if (data->code != Tarnix::GlsEvent_ObservableGames || !data->data) return;
    // Only answers of this list's cycle count; another page's query while
    // the list is idle changes nothing here.
    if (*pendingQueries <= 0) return;
    // Counted before the result is looked at, so a failed answer also moves the cycle on: of three
    // regions with one failing, the games of the other two are shown.
    --*pendingQueries;
    const auto& answer = *static_cast<const Tarnix::GlsObservableGameList*>(data->data);
    if (answer.result == 0) {
        for (const ObservableGame& game : answer.games) {
            // Filtered on arrival, so observableGames holds only what the current series lets
            // through.
            if (passesSeries(game)) observableGames.push_back(game);
        }
    }
    if (*pendingQueries > 0) return;
    unschedule(kAnswersLateKey);
    fillLists();
    refreshIfDue();
}

// Where the focus is must be found out before the lists change, since afterwards its list may be
// hidden or its tile gone.
void ObverseListLayer::fillLists() {
    // Searched under the lists, not asked of the focus manager: a forced
    // cycle's waiting dialog still stands over them.
    const bool focusInLists = FocusManager::findFocusedIn(gameList) || FocusManager::findFocusedIn(cateList);
    emptyPicture->setVisible(observableGames.empty());
    emptyText->setVisible(observableGames.empty());
    LOG(INFO) << "ObverseList Update With " << observableGames.size() << " Games.";
    // The title alone decides the view: the exact search shows categories, any other series shows
    // games.
    const bool categories = isTitled(currentSeries, Utils::getString("obverselist_exact_search"));
    gameList->setVisible(!categories);
    cateList->setVisible(categories);
    if (categories) {
        cateList->setGames(observableGames, listDirty);
    } else {
        // The list cuts and orders the vector it is given, so observableGames itself holds at most
        // 200 games afterwards.
        gameList->setGames(observableGames, listDirty);
    }
    listDirty = false;
    if (focusInLists) keepFocusInSight();
}

void ObverseListLayer::keepFocusInSight() {
    // A category chosen shows the game list and the back step the
    // categories: the list that held the focus is hidden, and so is a tile
    // left without a game; a row without one is gone.
    cocos2d::ui::Widget* held = FocusManager::findFocusedIn(gameList);
    if (!held) held = FocusManager::findFocusedIn(cateList);
    // A focus still in sight is left alone. If none is found, its row went away in the fill and a
    // new place is looked for.
    if (held && FocusManager::isVisibleInTree(held)) return;
    ObverseGameCateItem* chosen = nullptr;
    if (cateList->isVisible()) {
        NodeUtils::forEachChild(
            cateList,
            [this, &chosen](cocos2d::Node* node) {
                auto* tile = dynamic_cast<ObverseGameCateItem*>(node);
                // The first visible tile of the remembered game wins. Before any category was
                // chosen the id is -1.
                if (!chosen && tile && tile->isVisible() && tile->getCategory().gameId == chosenCategoryGame) chosen = tile;
            },
            true);
    }
    if (chosen) {
        FocusManager::setFocus(chosen);
    } else if (!focusRight()) {
        // Last resort when no tile can take the focus, such as after an empty answer: it goes back
        // to the series column.
        getEventDispatcher()->dispatchCustomEvent(obverse_events::kFindFocused);
    }
}

bool ObverseListLayer::passesSeries(const ObservableGame& game) const {
    // A game 299 seconds old is left out, one of 300 is kept.
    if (game.playSeconds < kMinPlaySeconds) return false;
    const std::vector<int>& ids = currentSeries.id_list();
    const bool found = std::find(ids.begin(), ids.end(), game.game.gameId) != ids.end();
    // An unset flag becomes -1, which neither test below catches, so the ids are ignored. With ids
    // {7}: include 1 passes only game 7, include 0 passes all but 7, and unset passes both.
    const int include = currentSeries.has_is_include() ? currentSeries.is_include() : -1;
    if (include > 0 && !found) return false;
    if (include == 0 && found) return false;
    return true;
}

std::vector<ObverseSeries*> ObverseListLayer::getSeriesEntries() const {
    std::vector<ObverseSeries*> entries;
    for (cocos2d::Node* child : seriesColumn->getChildren()) {
        if (auto* entry = dynamic_cast<ObverseSeries*>(child)) entries.push_back(entry);
    }
    return entries;
}

bool ObverseListLayer::focusRight() {
    cocos2d::ui::Widget* first = firstTileOf(gameList);
    if (!first) first = firstTileOf(cateList);
    // A tile without a game is hidden and cannot take the focus; the caller then falls back.
    if (!first || !first->isVisible()) return false;
    FocusManager::setFocus(first);
    return true;
}

void ObverseListLayer::onBack() {
    if (isTitled(currentSeries, obverse_events::kCustomFindName)) {
        ptc::peeksetting_entity exact;
        exact.set_title(Utils::getString("obverselist_exact_search"));
        exact.set_is_include(0);
        // Goes through the same event as a choice in the column, so the filter, the regions and
        // the refresh all follow. The dispatch is finished before `exact` goes out of scope.
        getEventDispatcher()->dispatchCustomEvent(obverse_events::kUpdate, &exact);
        return;
    }
    cocos2d::Director::getInstance()->popScene();
}

bool ObverseListLayer::returnToColumn() {
    // One game's sessions go back to the categories before anything else.
    if (isTitled(currentSeries, obverse_events::kCustomFindName)) return false;
    const std::vector<ObverseSeries*> entries = getSeriesEntries();
    const bool onSeries = std::any_of(entries.begin(), entries.end(), [](ObverseSeries* entry) {
        return entry == FocusManager::getFocusedWidget();
    });
    // False leaves the key to onBack(): the focus is already on an entry, or there is none to go
    // to.
    if (onSeries || entries.empty()) return false;
    getEventDispatcher()->dispatchCustomEvent(obverse_events::kFindFocused);
    return true;
}
