/*
 * Runs the queue page: it asks the lobby for the account's running games on entry, builds the
 * three panels on the first answer and slides them as a strip between a left and a right page.
 * Lobby events keep the shared running-games record current, and the panels read from it. A
 * successful leave either closes the page or, when a region change was announced beforehand, joins
 * the queue again there from a saved copy of the old join. Drags, forwarded touches and focus
 * changes all end in scrollTo(), which also publishes the strip's progress.
 */
#include "start/GameQueueLayer.h"

#include <cmath>
#include <new>

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerFocus.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/StartGameParam.h"
#include "start/GameQueueGameObserve.h"
#include "start/GameQueueInfo.h"
#include "start/GameQueueList.h"
#include "start/GameQueueScene.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"

namespace {

constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyY = 1008;
constexpr float kSnapSeconds = 0.2f;
constexpr float kTitleFontSize = 36;

// The search begins with the node itself and climbs through its parents, so a focused button
// counts as inside the panel that holds it. A null node gives false.
template <class Panel>
bool inside(cocos2d::Node* node) {
    for (; node; node = node->getParent()) {
        if (dynamic_cast<Panel*>(node)) return true;
    }
    return false;
}

}  // namespace

GameQueueLayer* GameQueueLayer::create() {
    return createNode<GameQueueLayer>();
}

bool GameQueueLayer::init() {
    if (!Layer::init()) return false;

    if (auto* hints = JoystickTipsWidget::create()) {
        hints->addTip(kKeyA);
        hints->addTip(kKeyB);
        hints->addTip(kKeyY, "game_queue_mini.png");
        hints->setAnchorPoint({0.5f, 1});
        hints->setPosition({960, 90});
        addChild(hints);
    }
    if (auto* back = cocos2d::Sprite::createWithSpriteFrameName("scene_back_icon.png")) {
        back->setAnchorPoint({0, 0.5f});
        back->setPosition({90, 995});
        addChild(back);
    }
    auto* title = cocos2d::Label::create();
    title->setSystemFontSize(kTitleFontSize);
    title->setAnchorPoint({0, 0.5f});
    title->setString(Utils::getString("game_queue_name"));
    title->setPosition({135, 995});
    addChild(title);

    // Clears what an earlier visit left, so the page starts without an old queue's game or
    // regions. The panels are not built until the lobby has answered.
    s_latestRunningGames = Tarnix::GlsRunningGames{};

    auto* dispatcher = getEventDispatcher();
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        if (data && data->data) onLobbyEvent(data->code, data->data);
    });
    dispatcher->addEventListenerWithSceneGraphPriority(lobby, this);
    auto* change = cocos2d::EventListenerCustom::create(GameQueueScene::kChangeServerEvent,
                                                        [this](cocos2d::EventCustom* event) {
        const auto* regionId = static_cast<const int*>(event->getUserData());
        if (!regionId) return;
        pendingRegionId = *regionId;
        // The copy is needed because the lobby's next running-games answer overwrites the shared
        // record, and after the leave that answer may no longer hold the join details.
        s_changeServerSnapshot = s_latestRunningGames;
    });
    dispatcher->addEventListenerWithSceneGraphPriority(change, this);
    auto* scroll = cocos2d::EventListenerCustom::create(GameQueueScene::kUpdateScrollEvent,
                                                        [this](cocos2d::EventCustom* event) {
        // Undoes the cast made by the panels' buttons: the user data is the touch type itself, not
        // a pointer to one.
        onStripTouch(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
    });
    dispatcher->addEventListenerWithSceneGraphPriority(scroll, this);
    return true;
}

void GameQueueLayer::onEnter() {
    Node::onEnter();
    // Runs on each entry, so coming back from a scene pushed on top asks again. The answer then
    // refreshes the record, while buildPanels() keeps the existing strip.
    if (GLS* lobby = GLS::getInstance()) lobby->requestRunningGame();
}

void GameQueueLayer::onLobbyEvent(int code, void* data) {
    if (code == Tarnix::GlsEvent_LeaveQueue) {
        onLeaveResult(*static_cast<const Tarnix::GlsReply*>(data));
    } else if (code == Tarnix::GlsEvent_RunningGames) {
        // The record is stored first because both steps below depend on it: the panels read it
        // while they are created, and a refused leave is judged by it.
        s_latestRunningGames = *static_cast<const Tarnix::GlsRunningGames*>(data);
        buildPanels();
        if (refusedLeave) settleRefusedLeave();
    }
}

void GameQueueLayer::onLeaveResult(const Tarnix::GlsReply& reply) {
    if (reply.code != 0) {
        // The glue has shown the refusal with the lobby's reason; a second
        // failure of the page's own would tell the player nothing more. A
        // lobby refuses the leave of a queue it no longer holds, and then
        // the page shows nothing that is: which of the two it is, its next
        // word on the account's games says.
        refusedLeave = true;
        GLS* lobby = GLS::getInstance();
        // If the question cannot be sent, no answer will come to settle the matter, so it is
        // decided at once from the last record received.
        if (!lobby || lobby->requestRunningGame() != 0) settleRefusedLeave();
        return;
    }
    Global::setGameState(0);
    leftQueue();
}

// A negative id means no region change is waiting, and the page is told to exit. Otherwise the
// page stays open, and the id is reset after the new join so that the next leave counts as a plain
// exit.
void GameQueueLayer::leftQueue() {
    if (pendingRegionId < 0) {
        getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kExitEvent);
        return;
    }
    rejoinOnPendingRegion();
    pendingRegionId = -1;
}

void GameQueueLayer::settleRefusedLeave() {
    // Cleared before deciding, so later running-games answers, which also come on each entry, are
    // not taken as the outcome of this refusal.
    refusedLeave = false;
    // Out of every queue already: what the leave was for is done. Still
    // queued, the page stays with the queue it shows.
    if (s_latestRunningGames.result == 0 && !GLS::isQueueing(&s_latestRunningGames)) leftQueue();
}

// Repeats the saved join with the region replaced. Fields are copied one by one, so a new field in
// the join record that a start needs must be added here too, or it is lost when the region
// changes.
void GameQueueLayer::rejoinOnPendingRegion() {
    const Tarnix::GlsQueueJoinInfo& join = s_changeServerSnapshot.queue.request;
    GLS::StartGameParam param;
    param.serverId = pendingRegionId;
    param.gameId = join.gameId;
    param.singlePackId = join.singlePackId;
    param.gameMode = join.gameMode;
    param.gamePayment = join.gamePayment;
    param.inputDevice = join.inputDevice;
    param.saveId = join.saveId;
    param.serialId = join.serialId;
    param.extraFlag = join.extraFlag;
    // Only an SVIP member's join keeps the first text on another region.
    param.text1 = MyUser::isSvip() ? join.text1 : std::string();
    param.text2 = join.text2;
    param.fightGameId = join.fightGameId;
    param.text3 = join.text3;
    param.number = join.number;
    param.modId = join.modId;
    if (GLS* lobby = GLS::getInstance()) lobby->startGame(param);
}

void GameQueueLayer::buildPanels() {
    // The tagged strip doubles as the mark that the panels exist; every running-games event calls
    // this, and only the first one builds.
    if (getChildByTag(kStripTag)) return;
    auto* strip = cocos2d::ui::ScrollView::create();
    strip->setTag(kStripTag);
    strip->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    strip->setContentSize({1920, 815});
    // The content is wider than the window by kScrollRange, so the inner container's x runs from 0
    // on the left page to -kScrollRange on the right one.
    strip->setInnerContainerSize({1920 + kScrollRange, 815});
    strip->setClippingEnabled(false);
    strip->setScrollBarEnabled(false);
    // With inertia the strip would glide on after release and work against the snap that
    // onStripTouch() starts at that moment.
    strip->setInertiaScrollEnabled(false);
    strip->setAnchorPoint({0, 0});
    strip->setPosition({0, 120});
    strip->addTouchEventListener([this](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) {
        onStripTouch(static_cast<int>(type));
    });
    addChild(strip);

    // Two pages, each whole in the window: the member list and the
    // information on the left, the information and the spectating panel on
    // the right. The spectating panel waits past the window's edge until the
    // strip turns to it, rather than stand there cut in two.
    auto* info = GameQueueInfo::create();
    auto* observe = GameQueueGameObserve::create();
    struct Placed {
        cocos2d::ui::Widget* panel;
        float x;
    } panels[] = {
        {GameQueueList::create(), 90},
        {info, 757.5f},
        {observe, kObservePanelX},
    };
    for (const Placed& placed : panels) {
        // A panel that could not be created is left out and the others keep their places, as each
        // x is fixed. The information panel, 900 wide, spans 757.5 to 1657.5.
        if (!placed.panel) continue;
        placed.panel->setAnchorPoint({0, 0});
        placed.panel->setPosition({placed.x, 0});
        strip->addChild(placed.panel);
    }
    // Off screen, the right page's buttons are no neighbours the keys find:
    // the room list leads on to the one level with it.
    if (info && observe && info->getRoomListButton() && observe->getVideoCentreButton()) {
        info->getRoomListButton()->setRightFocusWidget(observe->getVideoCentreButton());
    }

    auto* focus = cocos2d::EventListenerFocus::create();
    // Moving the focus by keys turns the strip to the page that holds the focused widget. Losing
    // the focus, or moving it outside the three panels, leaves the strip where it is.
    focus->onFocusChanged = [this](cocos2d::ui::Widget*, cocos2d::ui::Widget* now) {
        if (!now) return;
        if (inside<GameQueueInfo>(now) || inside<GameQueueList>(now)) {
            scrollTo(false);
        } else if (inside<GameQueueGameObserve>(now)) {
            scrollTo(true);
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(focus, this);
}

// Serves the strip's own touches as well as those forwarded by the buttons in the panels. Before
// the panels are built there is no strip, and the touch is ignored.
void GameQueueLayer::onStripTouch(int touchType) {
    auto* strip = dynamic_cast<cocos2d::ui::ScrollView*>(getChildByTag(kStripTag));
    if (!strip) return;
    // The container moves to negative x, hence the absolute value: an x of minus a quarter of
    // kScrollRange gives 0.25, and the right page gives 1.
    const float ratio = std::fabs(strip->getInnerContainerPosition().x) / kScrollRange;
    switch (static_cast<cocos2d::ui::Widget::TouchEventType>(touchType)) {
        case cocos2d::ui::Widget::TouchEventType::MOVED:
            sendProgress(ratio);
            break;
        case cocos2d::ui::Widget::TouchEventType::ENDED:
        // A cancelled touch snaps like a finished one, otherwise the strip could be left standing
        // between the two pages.
        case cocos2d::ui::Widget::TouchEventType::CANCELED:
            scrollTo(snapsRight(ratio));
            break;
        default:
            break;
    }
}

void GameQueueLayer::scrollTo(bool right) {
    auto* strip = dynamic_cast<cocos2d::ui::ScrollView*>(getChildByTag(kStripTag));
    if (!strip) return;
    if (right) {
        strip->scrollToRight(kSnapSeconds, true);
    } else {
        strip->scrollToLeft(kSnapSeconds, true);
    }
    // The end value is sent as the animation starts, so listeners are told the target page without
    // waiting out the 0.2 seconds.
    sendProgress(right ? 1.0f : 0.0f);
}

// Progress is 0 on the left page and 1 on the right, with values between them during a drag.
// Unlike the touch type, it is passed by address, so listeners read a float through the pointer.
void GameQueueLayer::sendProgress(float progress) {
    ui_thread::dispatch(GameQueueScene::kPositionChangeEvent, &progress);
}
