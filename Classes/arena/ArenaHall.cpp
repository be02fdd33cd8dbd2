/*
 * Drives a hall screen through its whole life on the scene stack. A derived hall calls buildHall
 * once, which makes the tabs before the pages that point at them and tells the lobby glue of the
 * user's presence before it starts listening. Data comes in through requestArenaInfo, whose answer
 * goes to the derived onArenaInfo; takeArenaInfo then replaces the game record that later requests
 * are built from. onEnter and onExit mirror each other: the presence timer, the toast height and
 * the focus are set up by one and undone or saved by the other. While the hall is covered a
 * separate watcher notes whether a game ran, and the next onEnter turns that note into a reload.
 */
#include "arena/ArenaHall.h"

#include "arena/ArenaParts.h"
#include "arena/ArenaUserSelftInfoLayout.h"
#include "arena/AreanRankLayout.h"
#include "arena/AreanVideoLayout.h"
#include "arena/ArenaVideoScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyState.h"
#include "net/localserver/PageActionServices.h"
#include "signin/WebViewOpener.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/PageHeader.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"

#include <algorithm>
#include <cstring>

namespace {

// Names the presence timer, so that onExit can cancel exactly what onEnter scheduled.
constexpr const char* kPresenceKey = "arena_hall_presence";
// The lobby event codes handled here. The code also decides which struct the event's payload is
// cast to in onLobbyEvent, so code and cast must change together.
constexpr int kJoinResultEvent = 3;
constexpr int kPushEvent = 6;
constexpr int kReloadPush = 10;

// Climbs the parent chain from node; root counts as inside itself. A null node, or one whose
// detached branch ends before root, gives false.
bool isInside(cocos2d::Node* node, cocos2d::Node* root) {
    for (cocos2d::Node* up = node; up; up = up->getParent()) {
        if (up == root) return true;
    }
    return false;
}

}  // namespace

// fightGameId is declared before game in the class, so it is initialised first and reads the
// record before the record is moved away. Swapping the two declarations would make it read a
// moved-from record.
ArenaHall::ArenaHall(ptc::game_entity record, int presenceRoom, int recordRoom)
    : fightGameId(record.fight_game_id()),
      game(std::move(record)),
      presenceRoomType(presenceRoom),
      recordRoomType(recordRoom) {}

ArenaHall::~ArenaHall() {
    // The watcher's callback captures this and is not tied to the node, so it has to go before the
    // hall does.
    stopWatchingForGames();
    // The lobby hears that the user left only from the glue it was told by,
    // and not at all once that glue has gone (shutdown, sign-out).
    if (glue && GLS::isInstance(glue)) glue->quitArenaHall(game.game_id(), -1);
}

cocos2d::ui::Button* ArenaHall::addButton(const std::string& titleKey, const cocos2d::Vec2& at) {
    // Sized so the three titles of a row fit side by side in its 300 units.
    auto* button = arena_parts::makeButton(Utils::getString(titleKey), kButtonSize);
    button->setAnchorPoint(cocos2d::Vec2::ZERO);
    button->setPosition(at);
    addChild(button);
    // Keeps the highest top edge whatever order the buttons are added in: one placed at y 100 ends
    // at 190, and a later one at y 0 leaves 190 standing. onEnter places the toasts from this
    // value.
    buttonsTop = std::max(buttonsTop, at.y + kButtonSize.height);
    return button;
}

// Call it once per hall. The order matters: the page view exists before the tabs and pages that
// use it, and the listeners come last, when the widgets made here are in place.
bool ArenaHall::buildHall(const std::string& title, float pictureY) {
    setBackEnabled(true);

    titleText = page_header::add(this, title);

    pictureButton = cocos2d::ui::Button::create("image/gamelist_item_normal.png", "image/gamelist_item_select.png");
    pictureButton->setScale9Enabled(true);
    pictureButton->setContentSize(cocos2d::Size(1034, 586));
    pictureButton->setAnchorPoint(cocos2d::Vec2::ZERO);
    pictureButton->setPosition(cocos2d::Vec2(85, pictureY));
    addChild(pictureButton);
    pictureView = AnyImageView::create();
    // Keeps the fixed 1024 x 576 whatever size the loaded picture has. At (5, 5) inside the 1034 x
    // 586 button this leaves a border of 5 units on all four sides.
    pictureView->ignoreContentAdaptWithSize(false);
    pictureView->setContentSize(cocos2d::Size(1024, 576));
    pictureView->setAnchorPoint(cocos2d::Vec2::ZERO);
    pictureView->setPosition(cocos2d::Vec2(5, 5));
    // The picture takes neither touch nor focus, so that both go to the button framing it.
    pictureView->setTouchEnabled(false);
    pictureView->setFocusEnabled(false);
    pictureButton->addChild(pictureView);

    pageView = cocos2d::ui::PageView::create();
    // The width equals three tabs of 222, and the top edge, 122 + 740 = 862, is where addTabs puts
    // the tabs.
    pageView->setContentSize(cocos2d::Size(666, 740));
    pageView->setAnchorPoint(cocos2d::Vec2::ZERO);
    pageView->setPosition(cocos2d::Vec2(1164, 122));
    pageView->setBackGroundImage("image/gamedetail_detail_normal_bk.png");
    pageView->setBackGroundImageScale9Enabled(true);
    // Pages change only through the tabs, the focus and the video page's keys.
    pageView->setTouchEnabled(false);
    pageView->setFocusEnabled(false);
    pageView->addEventListener([this](cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type) {
        onPageViewEvent(sender, type);
    });
    addChild(pageView);

    addTabs();
    addPages();

    arena_parts::addKeyHints(this);

    // The instance is remembered, not looked up again, because later calls must go to the same
    // glue that was told of the entry.
    glue = GLS::getInstance();
    glue->enterArenaHall(game.game_id(), presenceRoomType);
    addListeners();
    return true;
}

void ArenaHall::addTabs() {
    const char* keys[] = {"arena_myinfo_tab", "arena_rank_tab", "arena_video_tab_lab"};
    cocos2d::ui::Button** tabs[] = {&myInfoTab, &rankTab, &videoTab};
    // The index i is also the page number the tab scrolls to, so this order must match the order
    // of addPage in addPages. The tabs stand at x 1164, 1386 and 1608.
    for (int i = 0; i < 3; ++i) {
        auto* tab = cocos2d::ui::Button::create(kOtherTab, "arena_title_select.png", kCurrentTab,
                                                cocos2d::ui::Widget::TextureResType::PLIST);
        tab->setScale9Enabled(true);
        tab->setContentSize(cocos2d::Size(222, 65));
        tab->setAnchorPoint(cocos2d::Vec2::ZERO);
        tab->setPosition(cocos2d::Vec2(1164 + 222 * i, 862));
        tab->setTitleText(Utils::getString(keys[i]));
        tab->setTitleFontSize(36);
        tab->setTitleColor(cocos2d::Color3B::WHITE);
        tab->addClickEventListener([this, i](cocos2d::Ref*) { pageView->scrollToPage(i); });
        // The callback also runs when the tab loses the focus; only gaining it may turn the page.
        tab->onFocusChanged = [this, i, tab](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
            if (gained == tab) pageView->scrollToPage(i);
        };
        addChild(tab);
        *tabs[i] = tab;
    }
    // Page 0 is shown first without a page event, so its tab is painted as current here;
    // afterwards onPageViewEvent does the painting.
    myInfoTab->loadTextureNormal(kCurrentTab, cocos2d::ui::Widget::TextureResType::PLIST);
}

void ArenaHall::addPages() {
    // The pages take the tab pointers as arguments, so addTabs must have run before.
    myInfoPage = ArenaUserSelftInfoLayout::create(rankTab);
    rankPage = AreanRankLayout::create(rankTab, game, pageView, myInfoTab, videoTab);
    videoPage = AreanVideoLayout::create(videoTab, game, pageView, rankTab);
    pageView->addPage(myInfoPage);
    pageView->addPage(rankPage);
    pageView->addPage(videoPage);
}

void ArenaHall::addListeners() {
    // Bound to the hall's place in the scene graph: paused while another
    // page covers it, so a queue result meant for another page is not its.
    cocos2d::EventDispatcher* events = getEventDispatcher();
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        onLobbyEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    events->addEventListenerWithSceneGraphPriority(lobby, this);
    auto* videos = cocos2d::EventListenerCustom::create(kVideoListEvent, [this](cocos2d::EventCustom*) {
        if (auto* scene = ArenaVideoScene::create(game.game_id())) cocos2d::Director::getInstance()->pushScene(scene);
    });
    events->addEventListenerWithSceneGraphPriority(videos, this);
    auto* focus = cocos2d::EventListenerCustom::create(kLastFocusEvent, [this](cocos2d::EventCustom* event) {
        // The RefPtr keeps the widget alive even after it has been removed from the hall. That is
        // why focusRemembered tests where it stands before using it.
        lastFocusWidget = cocos2d::RefPtr<cocos2d::ui::Widget>(static_cast<cocos2d::ui::Widget*>(event->getUserData()));
    });
    events->addEventListenerWithSceneGraphPriority(focus, this);
}

void ArenaHall::requestArenaInfo() {
    ptc::GetArenaInfo::request request;
    request.set_m("Fight");
    request.set_a("fight_game_record");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    // Read from the current record, which takeArenaInfo overwrites; it puts the arena id back so
    // that the next request still carries it.
    request.set_fight_game_id(game.fight_game_id());
    request.set_game_id(game.game_id());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetArenaInfo::response* response) {
            onArenaInfo(code, body, response);
        },
        kRequestErrorToast, this, this);
}

// Needs ruleButton set by the derived hall and the pages made by buildHall, since it uses them
// unchecked.
bool ArenaHall::takeArenaInfo(int code, ptc::GetArenaInfo::response* response) {
    // The call itself and the server's reply can fail separately: code covers the first, ret() the
    // second. Testing both before any assignment leaves the old contents intact.
    if (code != 0 || !response || response->ret() != 0) return false;
    const ptc::fight_game_record_entity& record = response->fight_game_record();
    pictureView->loadImage(record.action().image(), nullptr, true);
    actionType = record.action().type();
    actionParam = record.action().param();
    ruleUrl = record.myrecord().rule_url();
    // The handlers read the fields when pressed, so a later answer changes
    // what they open.
    ruleButton->addClickEventListener([this](cocos2d::Ref*) {
        // An arena without a rules page says so rather than open an empty one.
        if (ruleUrl.empty()) {
            ToastManager::showKey("arena_rule_unavailable_tips");
            return;
        }
        WebViewOpener::getInstance()->open(ruleUrl);
    });
    pictureButton->addClickEventListener([this](cocos2d::Ref*) {
        // actionType starts at -1, and an answer may bring zero; in both cases a press does
        // nothing.
        if (actionType > 0) PageActionServices::goAnyWhere(actionType, actionParam);
    });
    // This replaces the whole record, so the three setters must come after it or their values
    // would be lost. The my-info page gets the record only once it is complete.
    game = record.myrecord().game_info();
    game.set_chargepoints(record.myrecord().chargepoints());
    game.set_fight_game_id(fightGameId);
    game.set_room_type(recordRoomType);
    myInfoPage->setArenaInfo(record.myrecord(), game);
    return true;
}

void ArenaHall::onPageViewEvent(cocos2d::Ref*, cocos2d::ui::PageView::EventType) {
    const ssize_t current = pageView->getCurrentPageIndex();
    // An index outside the three pages is ignored; otherwise -1, for instance, would paint all
    // three tabs as not current.
    if (current < 0 || current > 2) return;
    cocos2d::ui::Button* tabs[] = {myInfoTab, rankTab, videoTab};
    for (int i = 0; i < 3; ++i) {
        const bool shown = i == current;
        tabs[i]->loadTextureNormal(shown ? kCurrentTab : kOtherTab, cocos2d::ui::Widget::TextureResType::PLIST);
        tabs[i]->setTitleColor(shown ? cocos2d::Color3B::WHITE : cocos2d::Color3B(188, 188, 188));
    }
}

void ArenaHall::onLobbyEvent(GLSEventData* data) {
    // Both branches dereference the payload, so an event without one is dropped here.
    if (!data || !data->data) return;
    if (data->code == kJoinResultEvent) {
        onJoinResult(static_cast<const Tarnix::GlsReply*>(data->data)->code);
    } else if (data->code == kPushEvent) {
        if (static_cast<const Tarnix::GlsPush*>(data->data)->type == kReloadPush) requestArenaInfo();
    }
}

void ArenaHall::keepInArenaHall(float) {
    // isInstance is asked before the pointer is used: once the glue has been replaced, the timer
    // keeps ticking but sends nothing.
    if (GLS::isInstance(glue)) glue->enterArenaHall(game.game_id(), presenceRoomType);
}

void ArenaHall::focusRemembered() {
    // A remembered widget that has left the hall since (a prompt's button,
    // a recycled row) is not focused again.
    if (lastFocusWidget && isInside(lastFocusWidget.get(), this)) FocusManager::setFocus(lastFocusWidget.get());
}

void ArenaHall::askRunningGamesWhileQueued() {
    // Asks only while a queued game is on record. The answer is ignored here, hence the empty
    // callback.
    if (arenaGameRecord.game_id() > 0) GLS::getInstance()->requestRunningGame([](Tarnix::GlsRunningGames*) {});
}

void ArenaHall::watchForGames() {
    // Repeated exits must not register a second listener, as only one pointer is kept for removing
    // it.
    if (gameWatch) return;
    // Not bound to the hall: a bound listener is paused while it is covered.
    gameWatch = cocos2d::EventListenerCustom::create(Global::GLOBAL_EVENTCUSCOMNAME, [this](cocos2d::EventCustom* event) {
        const char* flag = static_cast<const char*>(event->getUserData());
        if (flag && std::strcmp(flag, Global::GLOBAL_GAMESTATEFLAG) == 0) gameWhileCovered = true;
    });
    // A fixed-priority listener is not removed together with a node, so it needs
    // stopWatchingForGames. The priority must not be 0, which cocos2d reserves for scene graph
    // listeners.
    getEventDispatcher()->addEventListenerWithFixedPriority(gameWatch, 1);
}

void ArenaHall::stopWatchingForGames() {
    if (!gameWatch) return;
    getEventDispatcher()->removeEventListener(gameWatch);
    gameWatch = nullptr;
}

void ArenaHall::reloadAfterGame() {
    // The watch ends whether or not a game ran. On the first entry there is no watcher and the
    // flag is false, so nothing is requested from here.
    stopWatchingForGames();
    if (!gameWhileCovered) return;
    gameWhileCovered = false;
    requestArenaInfo();
    rankPage->reload();
}

void ArenaHall::onEnter() {
    ZervaScene::onEnter();
    reloadAfterGame();
    // The timer first fires after 10 s; the presence for the time before that was sent by
    // buildHall.
    schedule([this](float dt) { keepInArenaHall(dt); }, kPresenceSeconds, kPresenceKey);
    // The hall's buttons fill its lower band: a toast there would hide them.
    ToastManager::setToastBottom(buttonsTop + Toast::kButtonGap);
    focusRemembered();
    // Under the pointer the focus the hall gives (and a waiting dialog gives
    // back) is not drawn, though Return and A press it: lit, 开始挑战 shows a
    // mouse user what they will do.
    if (startButton && !startButton->onFocusChanged) {
        // Installed once, and not over a handler that is already there. The lambda captures the
        // button itself, as it needs nothing else of the hall.
        cocos2d::ui::Button* start = startButton;
        start->onFocusChanged = [start](cocos2d::ui::Widget*, cocos2d::ui::Widget* gaining) {
            if (gaining == start) start->setHighlighted(true);
        };
    }
    // The handler hears only changes of focus, so a focus that already rests on the button is lit
    // here.
    if (startButton && FocusManager::getFocusedWidget() == startButton) startButton->setHighlighted(true);
    askRunningGamesWhileQueued();
}

void ArenaHall::onExit() {
    ZervaScene::onExit();
    if (remembersFocusOnExit()) {
        cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
        // A focus outside the hall, such as on a dialog, leaves the earlier remembered widget in
        // place.
        if (focused && isInside(focused, this)) lastFocusWidget = cocos2d::RefPtr<cocos2d::ui::Widget>(focused);
    }
    unschedule(kPresenceKey);
    ToastManager::setToastBottom(ToastManager::kDefaultBottom);
    askRunningGamesWhileQueued();
    // Runs on the final exit too; the destructor then removes the watcher.
    watchForGames();
}
