/*
 * Turns the lobby's running-games record into a tooltip chosen by what the account is doing and
 * which page is on screen. Requests go out on entering, after a game ends, on a status text and by
 * timer; the answers come back as lobby events, not as return values. Each record is kept, so a
 * page change can choose again without asking the lobby. Where a game's name is needed it is
 * fetched first, and the tooltip appears only in that callback.
 */
#include "start/AccountStatusLayer.h"

#include <glog/logging.h>

#include <cstring>
#include <new>
#include <typeinfo>

#include "2d/CCScene.h"
#include "api/CallPipeline.h"
#include "api/records/calls_catalogue.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "game/GameScene.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/TooltipManage.h"
#include "lobby/TooltipWidget.h"
#include "net/HttpResponseCache.h"
#include "start/DialogMoveGame.h"
#include "start/GameQueueScene.h"
#include "start/ResumeRunningGame.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/ZervaScene.h"

namespace {

template <class Page>
bool pageIs() {
    cocos2d::Node* page = cocos2d::Director::getInstance()->getRunningVirtualScene();
    // Exactly that page: a class derived from it does not count.
    return page && typeid(*page) == typeid(Page);
}

double now() { return cocos2d::Director::getInstance()->now(); }

// One of the two lists must have an entry, because front() on an empty one is undefined; both
// callers ask GLS::isQueueing first. An entry in queues goes before one in otherQueues.
const Tarnix::GlsQueueEntry& firstQueue(const Tarnix::GlsRunningGames& games) {
    return games.queue.queues.empty() ? games.queue.otherQueues.front() : games.queue.queues.front();
}

// Needs at least one match. With three matches the text is the first name followed once by the
// "more" text, not a list.
std::string matchText(const Tarnix::GlsRunningGames& games) {
    std::string text = games.queue.matches.front().name;
    if (games.queue.matches.size() > 1) text += Utils::getString("gls_move_game_match_region_more");
    return text;
}

}  // namespace

AccountStatusLayer* AccountStatusLayer::create() {
    return createNode<AccountStatusLayer>();
}

// Starting the clock at the moment of creation keeps the timer from taking the time before the
// layer existed for an overdue request.
AccountStatusLayer::AccountStatusLayer() : tooltips(std::make_unique<TooltipManage>(this)), lastRequest(now()) {}

// Web callbacks still under way hold a share of this token; ending it makes them return before
// they touch the destroyed layer.
AccountStatusLayer::~AccountStatusLayer() { alive.end(); }

bool AccountStatusLayer::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setName(kName);
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(1920, 1080));

    auto* dispatcher = getEventDispatcher();
    // Scene-graph priority ties each listener to this node: it goes when the node goes, so the
    // handlers can capture this without being removed by hand.
    auto listen = [this, dispatcher](const char* name, std::function<void(cocos2d::EventCustom*)> handler) {
        dispatcher->addEventListenerWithSceneGraphPriority(cocos2d::EventListenerCustom::create(name, handler), this);
    };
    listen(GLS::EventCuscomName, [this](cocos2d::EventCustom* custom) {
        auto* event = static_cast<GLSEventData*>(custom->getUserData());
        if (!event) return;
        if (event->code == Tarnix::GlsEvent_RunningGames && event->data) {
            // Copied out of the event, because the record is used again later, on a page change or
            // a click, when the event's data may be gone.
            runningGames = *static_cast<const Tarnix::GlsRunningGames*>(event->data);
            refreshTooltips(runningGames);
        } else if (event->code == Tarnix::GlsEvent_AccountStatusText) {
            requestRunningGames();
        }
    });
    listen(Global::GLOBAL_EVENTCUSCOMNAME, [this](cocos2d::EventCustom* custom) {
        // A game that ends on this client (played or watched) ends at the
        // lobby too: ask at once rather than keep its tooltip until the next
        // periodic question.
        const char* flag = static_cast<const char*>(custom->getUserData());
        if (!flag) return;
        const bool played = std::strcmp(flag, Global::GLOBAL_GAMESTATEFLAG) == 0;
        const bool watched = std::strcmp(flag, Global::GLOBAL_OBSERVESTATEFLAG) == 0;
        // The flag tells only which of the two states the event is about; the state itself decides
        // whether the game has ended, so a game that begins asks for nothing here.
        if ((played && Global::getGameState() == 0) || (watched && Global::getOvserveState() == 0)) {
            requestRunningGames();
            // The lobby hears of the end from the game server, which may be
            // after this question: once more a little later, not only at the
            // next periodic one half a minute on.
            scheduleOnce([this](float) { requestRunningGames(); }, kAskAgainAfterAnEnd, "AccountStatusLayer.askAgain");
        }
    });
    // The same record can call for another tooltip on another page: the game page shows none, and
    // the queue page leaves out the queue.
    listen(ZervaScene::kEnterEvent, [this](cocos2d::EventCustom*) { refreshTooltips(runningGames); });
    listen("GLOBAL_SCENE_ONEXIT", [](cocos2d::EventCustom*) {});
    listen(TooltipWidget::kMoveGameEvent, [this](cocos2d::EventCustom*) { onMoveGameRequested(); });
    listen(kDismissTooltipsEvent, [this](cocos2d::EventCustom*) { tooltips->removeAll(); });

    schedule([this](float dt) { update(dt); }, kUpdateInterval, "AccountStatusLayer.update");
    return true;
}

void AccountStatusLayer::onEnter() {
    cocos2d::ui::Layout::onEnter();
    requestRunningGames();
}

void AccountStatusLayer::update(float) {
    // With looks 5 seconds apart, one that falls exactly 30 seconds after the last request does
    // not ask, and the next, at 35, does. Requests made for other reasons move lastRequest too and
    // so put this one off.
    if (now() - lastRequest <= kRequestAfterSeconds) return;
    LOG(INFO) << "AccountStatusLayer RequestRunningGames With Timeout";
    requestRunningGames();
}

void AccountStatusLayer::requestRunningGames() {
    // Without a lobby connection the call starts a reconnect.
    GLS::getInstance()->requestRunningGame();
    // Marked whether or not an answer ever comes, so a silent lobby is asked again after the usual
    // wait and not at each look.
    lastRequest = now();
}

void AccountStatusLayer::onMoveGameRequested() {
    // There is nothing to resume while a game is still starting or stopping, and the tag test
    // below keeps a second click from opening a second dialog.
    if (runningGames.starting >= 1 || runningGames.stopping >= 1) return;
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (scene && scene->getChildByTag(DialogMoveGame::kTag)) return;
    resumeRunningGame(runningGames);
}

// Returns the tooltip of this kind that is already up, or clears the others and makes a new one.
// The new one is not yet in the manager: refreshTooltips sets its text first and adds it after.
template <class Kind>
Kind* AccountStatusLayer::showTooltip() {
    if (auto* shown = dynamic_cast<Kind*>(tooltips->find(Kind::kName))) return shown;
    tooltips->removeAll();
    return Kind::create();
}

// `then` gets null when the request fails, the body does not parse or the answer's ret is not 0,
// so callers need a general text to fall back on. The name points at a local and must be copied to
// outlive the call. A destroyed layer gets no call.
void AccountStatusLayer::withGameName(int gameId,
                                      std::function<void(AccountStatusLayer*, const std::string* name)> then) {
    ptc::get_gameinfo::request request;
    fillRequestIdentity(request, ptc::get_gameinfo::kModule, "game_info");
    request.set_gameid(std::to_string(gameId));
    const auto living = alive.share();
    HttpResponseCache::getInstance()->get(
        request.url(), HttpResponseCache::newListenerId(), [this, living, then](int code, const std::string& body) {
            if (!*living) return;
            ptc::get_gameinfo::response answer;
            const bool good = code == 0 && ptc::call::parseBody(answer, body) && answer.ret() == 0;
            const std::string name = good ? answer.game().short_game_name() : std::string();
            then(this, good ? &name : nullptr);
        });
}

// The first case that fits wins, in this order: signed out, game page, playing, watching, arena
// match, queue. A running game therefore hides a queue the account is also in.
void AccountStatusLayer::refreshTooltips(const Tarnix::GlsRunningGames& games) {
    // Shows the kind with its text: in place when it is up, else anew.
    auto place = [this](auto* tooltip, auto... text) {
        if (!tooltip) return;
        tooltip->setText(text...);
        // A tooltip that was already up has only its text changed; adding it again is skipped by
        // this look-up.
        if (!tooltips->find(tooltip->getName())) tooltips->add(tooltip);
    };

    // `games` may be the member runningGames itself, as it is for both calls in this class, so the
    // reset below empties the parameter too and nothing after it may read it.
    if (MyUser::getAccountId() <= 0) {
        // Signed out: what the last account had under way is not the next one's.
        runningGames = Tarnix::GlsRunningGames();
        tooltips->removeAll();
        return;
    }
    if (pageIs<GameScene>()) {
        tooltips->removeAll();
        return;
    }
    if (GLS::isPlaying(&games) || GLS::isStopping(&games) || GLS::isPlayingArena(&games)) {
        // Without a valid id there is no name to ask for, and whatever tooltip is up stays as it
        // is.
        if (games.playing.gameId <= 0) return;
        const int starting = games.starting;
        const int stopping = games.stopping;
        // The two counts are captured by value because the record behind `games` may have been
        // replaced by the time the name arrives. Starting goes before stopping when both are set.
        withGameName(games.playing.gameId, [place, starting, stopping](AccountStatusLayer* self, const std::string* name) {
            std::string text;
            if (starting >= 1) {
                text = Utils::getString("gls_game_starting");
            } else if (stopping >= 1) {
                text = Utils::getString("gls_game_stoping");
            } else {
                text = name ? *name : Utils::getString("gls_move_game_gaming");
            }
            place(self->showTooltip<GameTooltip>(), text);
        });
        return;
    }
    if (GLS::isWatching(&games)) {
        if (GLS::isArenaMatching(&games)) {
            place(showTooltip<ObverseGameAndMatchTooltip>(), matchText(games));
        } else if (GLS::isQueueing(&games) && !pageIs<GameQueueScene>()) {
            const Tarnix::GlsQueueEntry& entry = firstQueue(games);
            place(showTooltip<ObverseGameAndQueueTooltip>(), entry.name, entry.position);
        } else {
            if (games.watching.game.gameId <= 0) return;
            withGameName(games.watching.game.gameId, [place](AccountStatusLayer* self, const std::string* name) {
                place(self->showTooltip<GameObverseTooltip>(), name ? *name : Utils::getString("gls_move_game_gaming"));
            });
        }
        return;
    }
    if (GLS::isArenaMatching(&games)) {
        place(showTooltip<BattleMatchTooltip>(), matchText(games));
        return;
    }
    if (GLS::isQueueing(&games)) {
        if (pageIs<GameQueueScene>()) {
            tooltips->removeAll();
            return;
        }
        const Tarnix::GlsQueueEntry& entry = firstQueue(games);
        place(showTooltip<GameQueueTooltip>(), entry.name, entry.position);
        return;
    }
    tooltips->removeAll();
}
