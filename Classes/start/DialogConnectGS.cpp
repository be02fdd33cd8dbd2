/*
 * Offers the player an assigned game server for a limited time and carries out the answer. One
 * dialog is rebuilt in place as three pages: the offer, the question before giving up, and the
 * question once the time has run out, which a one-second timer brings up. Clicks that change the
 * page or close the dialog post that step to the UI thread instead of doing it inside the handler.
 * Starting waits for a watched game to close, then runs a chain of steps that fill one record,
 * with which the game scene is opened.
 */
#include "start/DialogConnectGS.h"

#include <glog/logging.h>

#include <chrono>
#include <cmath>
#include <new>

#include "2d/CCSprite.h"
#include "api/social/HevcCheck.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "gamepad/JoystickManager.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "lobby/GameSceneParam.h"
#include "start/GameStartResults.h"
#include "start/GamePrecedeBattlePlayerPositionItem.h"
#include "start/GamePrecedeCPUScoreTestItem.h"
#include "start/GamePrecedeGameControlImageItem.h"
#include "start/GamePrecedeGameInfoItem.h"
#include "start/GamePrecedeGameSaveItem.h"
#include "start/GamePrecedeStartupGameItem.h"
#include "start/PrecedeList.h"
#include "lobby/PrecedeParam.h"
#include "start/RefusedJoin.h"
#include "speedtest/RegionManager.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Vec2;

// Shared by the dialog and its tick row. The constructor sets it back to true, so unticking lasts
// for one offer, though it survives a visit to the give-up page.
bool DialogConnectGS::openVrOnStart = true;

namespace {

// Modes from 5 up take the arena wording and lose the member icon, but only mode 5 itself adds the
// battle position step to the chain.
constexpr int kArenaMode = 5;
constexpr float kMembershipButtonWidth = 385;
constexpr const char* kStartGameEvent = "DIALOG_CONNECTGS_START_GAME";
constexpr const char* kGameSceneEvent = "GAMESCENE_EVENTCUSCOMNAME";
constexpr const char* kGameSceneExit = "GAMESCENE_STANDARD_EXITSCENE";
constexpr const char* kDismissTooltips = "DISMISS_GAME_TOOLTIPS_ACTION";
constexpr const char* kCountdownKey = "DialogConnectGS::countdown";
constexpr const char* kRumbleStopKey = "DialogConnectGS::rumbleStop";
constexpr const char* kRumblePulseKey = "DialogConnectGS::rumblePulse";

const char* const kVrSelected = "game_hackmagic_noconfim_select.png";
const char* const kVrFocused = "game_hackmagic_noconfim_focus.png";
const char* const kVrNormal = "game_hackmagic_noconfim_normal.png";

bool isMember() { return MyUser::isSvip() || MyUser::isVip(); }

// What the log may show of an assignment: no room password.
std::string describe(const Tarnix::GlsConnectGSInfo& info) {
    return Utils::format("region %d assignment %d server %s tcp %d udp %d game %d mode %d", info.regionId, info.roomId,
                         info.gsAddress.c_str(), info.tcpPort, info.udpPort, info.gameId,
                         static_cast<int>(info.gameMode));
}

// The pre-start chain for the assigned server, ending in the game scene.
void startChain(const Tarnix::GlsConnectGSInfo& info) {
    // Supplies each step's input by its key. The control picture is read from the record when the
    // step asks, not from the assignment, so it sees what has been stored by then. A key without a
    // case gets an empty value.
    auto getter = [info](GameSceneParam* record, const std::string& key) {
        if (key == precede::kGameInfo || key == precede::kGameSave || key == precede::kBattlePlayerPosition) {
            return cocos2d::Value(info.gameId);
        }
        if (key == precede::kGameControlImage) return cocos2d::Value(record->getControlPic());
        if (key == precede::kCPUScoreTest) {
            return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(info.regionId), cocos2d::Value(info.gameId),
                                                       cocos2d::Value(info.roomId)});
        }
        return cocos2d::Value();
    };
    // Takes each step's result. The start key puts the server into the record, the startup key
    // leads on to the game scene, and other keys go to storeGameStartResult.
    auto setter = [info](GameSceneParam* record, const std::string& key, void* data) {
        if (key == precede::kStart) {
            record->setGsInfo(info);
        } else if (key == precede::kStartupGame) {
            ptc::HevcCheck::Start start;
            start.gameId = info.gameId;
            start.regionId = info.regionId;
            start.gameMode = static_cast<int>(info.gameMode);
            start.gsId = info.roomId;
            // The callback gets its own copy of the record, as it may run after the chain has let
            // go of the original.
            ptc::HevcCheck::run(start, [copy = GameSceneParam(*record)] { openGameScene(copy); });
        } else {
            storeGameStartResult(record, key, data);
        }
    };
    PrecedeList* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
    // The startup item goes last because its result opens the game scene with the record as it
    // then stands; a step added after it could not add to that copy.
    list->add(GamePrecedeGameInfoItem::create());
    if (info.gameId >= 0 && info.gameMode == kArenaMode) list->add(GamePrecedeBattlePlayerPositionItem::create());
    list->add(GamePrecedeGameSaveItem::create());
    list->add(GamePrecedeGameControlImageItem::create());
    list->add(GamePrecedeCPUScoreTestItem::create());
    list->add(GamePrecedeStartupGameItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
}

} // namespace

DialogConnectGS* DialogConnectGS::create(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& info) {
    return createNode<DialogConnectGS>(parent, info);
}

DialogConnectGS::DialogConnectGS(cocos2d::Node* parent, const Tarnix::GlsConnectGSInfo& assigned)
    : DialogMessage(parent), info(assigned) {
    // Raised here, before the dialog is on screen, and lowered in the dismiss callback. Whoever
    // replaces that callback must lower the flag too, or isShowing stays true after the dialog has
    // gone.
    ZervaScene::connectPromptOpen = true;
    openVrOnStart = true;
    setDismissCallback([](Dialog*) {
        ZervaScene::connectPromptOpen = false;
        return true;
    });
    // The svip time is tested first, so an account that is both svip and vip gets the svip one.
    // total stays fixed for the message while remaining counts down.
    if (MyUser::isSvip()) {
        total = info.svipConfirmSeconds;
    } else if (MyUser::isVip()) {
        total = info.vipConfirmSeconds;
    } else {
        total = info.confirmSeconds;
    }
    remaining = total;
    LOG(INFO) << "game server assigned: " << describe(info);
}

bool DialogConnectGS::isShowing() { return ZervaScene::connectPromptOpen; }

bool DialogConnectGS::init() {
    if (!DialogMessage::init()) return false;
    // Only the buttons answer the offer.
    setDismissOnBack(false);
    setDismissOnTouchOutside(false);
    setBackKeys(std::set<int>{});
    // The offer comes when the lobby gives it, and its run-out question
    // comes where it stood (重新排队 at 放弃's place): neither takes a click
    // or key meant for what stood there before.
    guardButtons();
    schedule([this](float dt) { update(dt); }, 1.0f, kCountdownKey);
    buildStartPage();
    rumblePulse();

    auto* listener = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* e) {
        auto* event = static_cast<GLSEventData*>(e->getUserData());
        if (!event || !event->data) return;
        if (event->code == Tarnix::GlsEvent_RunningGames) {
            const auto& games = *static_cast<const Tarnix::GlsRunningGames*>(event->data);
            const Tarnix::GlsConnectGSInfo& held = games.playing;
            // The lobby no longer holds the offer open.
            const bool expired = held.svipConfirmSeconds < 1 && held.vipConfirmSeconds < 1 && held.confirmSeconds < 1;
            // The run-out question stays up, since an expired offer is just what it asks about. On
            // the other pages one confirm time of 1 or more is enough to keep the dialog.
            if (page != kRejoinPage && expired) afterThisHandler([](DialogConnectGS* self) { self->dismiss(); });
        } else if (event->code == Tarnix::GlsEvent_TwoTexts) {
            afterThisHandler([](DialogConnectGS* self) { self->dismiss(); });
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    Utils::reportAction(78, "");
    return true;
}

void DialogConnectGS::onEnter() {
    DialogMessage::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void DialogConnectGS::onExit() {
    // The timer that ends a pulse belongs to this node and no longer runs once it has left the
    // stage, so a dialog closed in mid-pulse would leave the pads shaking.
    setMotors(0);
    DialogMessage::onExit();
}

// The reference held by the posted step keeps the dialog alive until the step has run, and the
// parent test drops the step if the dialog was removed in the meantime. Steps that call dismiss
// can thus be posted from several places without closing it twice once it is gone.
void DialogConnectGS::afterThisHandler(std::function<void(DialogConnectGS*)> step) {
    ui_thread::post([this, step, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
        if (getParent()) step(this);
    });
}

// ---- Countdown and pages -------------------------------------------------------

void DialogConnectGS::update(float) {
    // With 2 seconds left, two ticks write 1 and 0 and the third builds the run-out page, so the 0
    // stays readable for a second. On the give-up page the time runs on without being written.
    if (remaining > 0) {
        --remaining;
        if (page == kStartPage) writeStartTitle();
    } else if (remaining == 0 && page != kRejoinPage) {
        buildRejoinPage();
    }
}

void DialogConnectGS::writeStartTitle() {
    // Relies on buildStartPage adding the start button before the other one.
    cocos2d::ui::Button* start = getButton(0);
    const std::string title = Utils::getString("gls_start_game");
    // One title at a time: the plain one under the member's line would show
    // its seconds under the badge, should the membership change while the
    // time runs.
    start->removeChildByTag(kTagMembershipTitle);
    if (!isMember()) {
        start->setTitleText(Utils::format("%s(%d)", title.c_str(), remaining));
        return;
    }
    start->setTitleText("");
    auto* line = cocos2d::ui::RichText::create();
    line->setTag(kTagMembershipTitle);
    const cocos2d::Color3B white = cocos2d::Color3B::WHITE;
    // The bracket is closed by an element of its own so that the icon can stand inside it: with 29
    // seconds left the line is the title, "(29", the icon, then ")". From arena mode up the icon
    // is left out and the brackets simply close.
    line->pushBackElement(
        cocos2d::ui::RichElementText::create(0, white, 255, Utils::format("%s(%d", title.c_str(), remaining), "", 36));
    if (info.gameMode < kArenaMode) {
        const char* icon = MyUser::isSvip() ? "image/svip_icon.png" : "image/vip_icon.png";
        line->pushBackElement(cocos2d::ui::RichElementImage::create(0, white, 255, icon));
    }
    line->pushBackElement(cocos2d::ui::RichElementText::create(0, white, 255, ")", "", 36));
    // 192.5 is half of the member button's width of 385, which centres the line; a change to one
    // needs the other.
    line->setPosition(Vec2(192.5f, 64));
    start->addChild(line);
}

void DialogConnectGS::buildStartPage() {
    clear();
    // Must be set before update(0) below, which writes the title only for the start page.
    page = kStartPage;
    // The row hangs in the content layout, not among the buttons, so each page takes it out by
    // name; without this, coming back from the give-up page could stack a second one.
    getContentLayout()->removeChildByName("GameVRConfim");
    if (info.gameMode < kArenaMode) {
        setMessage(Utils::formatLocalized("gls_start_game_tips", total));
    } else {
        const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(info.regionId);
        // A region missing from the list leaves its name blank in the message rather than holding
        // up the offer.
        setMessage(Utils::formatLocalized("gls_start_arenagame_tips", total, region ? region->name() : std::string()));
    }
    cocos2d::ui::Button* start = addButton("", [this](cocos2d::Ref*) { onStart(); }, true);
    if (isMember()) {
        start->setScale9Enabled(true);
        start->ignoreContentAdaptWithSize(false);
        start->setContentSize(cocos2d::Size(kMembershipButtonWidth, start->getContentSize().height));
    }
    addButton(
        Utils::getString("gls_giveup_game"),
        [this](cocos2d::Ref*) { afterThisHandler([](DialogConnectGS* self) { self->buildGiveUpPage(); }); }, false);
    // The row is offered only while the stored mode is 1; onStart turns that into 2 when the row
    // is ticked.
    if (UserProfile::getInstance()->getCustomVRMode() == 1) {
        if (GameVRConfim* row = GameVRConfim::create()) {
            row->setAnchorPoint(Vec2(0, 0.5f));
            row->setPosition(Vec2(50, 50));
            getContentLayout()->addChild(row);
        }
    }
    FocusManager::setFocus(start);
    // Writes the title at once, as the button was added with an empty one, and takes a second off
    // in doing so: with a total of 30 the message says 30 and the button starts at 29.
    update(0);
    layoutButtons();
}

// The lobby hears nothing until the player confirms. The countdown runs on meanwhile and can
// replace this page with the run-out question.
void DialogConnectGS::buildGiveUpPage() {
    clear();
    page = kGiveUpPage;
    getContentLayout()->removeChildByName("GameVRConfim");
    setMessage(Utils::getString("gls_giveup_game_tips"));
    addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { giveUp(); }, false);
    addButton(
        Utils::getString("common_cancel"),
        [this](cocos2d::Ref*) { afterThisHandler([](DialogConnectGS* self) { self->buildStartPage(); }); }, true);
    layoutButtons();
}

// The last page: update no longer acts once it is up, so only an answer or the lobby's two-texts
// event closes it from here.
void DialogConnectGS::buildRejoinPage() {
    clear();
    page = kRejoinPage;
    getContentLayout()->removeChildByName("GameVRConfim");
    const bool arena = info.gameMode >= kArenaMode;
    setMessage(Utils::getString(arena ? "gls_rejoin_arena_tips" : "gls_rejoin_queue_tips"));
    addButton(Utils::getString("common_cancel"), [this](cocos2d::Ref*) { rejoin(false); }, false);
    addButton(Utils::getString(arena ? "gls_rejoin_arena" : "gls_rejoin_queue"), [this](cocos2d::Ref*) { rejoin(true); },
              true);
    layoutButtons();
}

// ---- Answers ---------------------------------------------------------------------

void DialogConnectGS::giveUp() {
    GLS* gls = GLS::getInstance();
    // The refusal names the one assignment by region and room, while leaving the queue takes the
    // region alone.
    gls->tellResult(info.regionId, info.roomId, Tarnix::ConnectGS_GaveUp, 0);
    gls->leaveQueue(info.regionId);
    afterThisHandler([](DialogConnectGS* self) { self->dismiss(); });
}

void DialogConnectGS::rejoin(bool again) {
    // Either answer closes the dialog and sends the queue page its exit event; only `again` asks
    // for a new place, and does so before that event.
    afterThisHandler([again](DialogConnectGS* self) {
        self->dismiss();
        if (again) GLS::getInstance()->rejoinQueue();
        ui_thread::dispatch(kGameQueueSceneExitEvent);
    });
}

void DialogConnectGS::onStart() {
    UserProfile* profile = UserProfile::getInstance();
    if (profile->getCustomVRMode() == 1 && openVrOnStart) profile->setCustomVRMode(2);
    ui_thread::dispatch(kGameQueueSceneExitEvent);
    ui_thread::dispatch(kStartGameEvent);

    // Copied because the wait below can outlast the dialog, which is dismissed at the end of this
    // method.
    const Tarnix::GlsConnectGSInfo assigned = info;
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kObserveCloseSeconds);
    // Returning false asks to be called again and true ends the wait. With no watched game the
    // state is already 0, and the first call starts the chain.
    Utils::runUntilTrue([assigned, deadline] {
        // A watched game closes on the exit event below; its state goes to 0
        // once the connection has ended.
        if (Global::getOvserveState() != 0) {
            if (std::chrono::steady_clock::now() < deadline) return false;
            LOG(WARNING) << "the watched game has not closed; starting anyway";
        }
        LOG(INFO) << "starting on " << describe(assigned);
        startChain(assigned);
        ui_thread::dispatch(kDismissTooltips);
        return true;
    });

    // Sent whether or not a game is being watched. It is what makes a watched game close and so
    // lets the wait above finish before its limit.
    if (ZervaEventData* exit = ZervaEventData::create(kGameSceneExit, 0)) ui_thread::dispatch(kGameSceneEvent, exit);
    afterThisHandler([](DialogConnectGS* self) { self->dismiss(); });
}

// ---- Rumble ------------------------------------------------------------------------

void DialogConnectGS::setMotors(int strength) {
    // Goes over every seat and skips the empty or invalid ones, so pads may come and go between
    // two pulses. A strength of 0 stops both motors.
    JoystickManager* pads = JoystickManager::getInstance();
    for (int seat = 0; seat < pads->getMaxControllerCount(); ++seat) {
        JoystickInfo* slot = pads->getJoystickInfo(seat);
        if (slot && slot->isValid()) slot->controller->shock(strength, strength);
    }
}

void DialogConnectGS::rumblePulse() {
    // A setting of 2 or more turns the rumble off altogether: no timer is started, so rumbleStop
    // does not run either.
    if (UserProfile::getInstance()->getConnectGsTipsSwitch() >= 2) return;
    setMotors(kRumbleOn);
    // The stop timer repeats each second and is not restarted by later pulses. The first pulse
    // thus runs from 0 to 1 s, the next starts at 1.8 and ends at 2, and the one after runs from
    // 2.8 to 3, as long as kRumblePulses allows.
    if (!isScheduled(kRumbleStopKey)) schedule([this](float) { rumbleStop(); }, 1.0f, kRumbleStopKey);
    ++rumblePulses;
}

void DialogConnectGS::rumbleStop() {
    setMotors(0);
    // Tested after the motors are off, so the last pulse is ended as well before the timer is
    // removed.
    if (rumblePulses >= kRumblePulses) {
        unschedule(kRumbleStopKey);
        return;
    }
    scheduleOnce([this](float) { rumblePulse(); }, 0.8f, kRumblePulseKey);
}

// ---- The VR row ----------------------------------------------------------------------

GameVRConfim* GameVRConfim::create() {
    return createNode<GameVRConfim>();
}

bool GameVRConfim::init() {
    if (!Layout::init()) return false;
    setName("GameVRConfim");
    setTouchEnabled(true);
    setFocusEnabled(true);
    auto* check =
        cocos2d::Sprite::createWithSpriteFrameName(DialogConnectGS::openVrOnStart ? kVrSelected : kVrNormal);
    // Without the tick picture the row cannot be made, which is why buildStartPage tests it for
    // null and can show the offer without it.
    if (!check) return false;
    check->setTag(kTagCheck);
    check->setAnchorPoint(Vec2(0, 0.5f));
    check->setPosition(Vec2(0, 18));
    addChild(check);
    auto* label = cocos2d::ui::Text::create(Utils::getString("gls_vr_open_tips"), "", 36);
    label->setTag(kTagLabel);
    label->setAnchorPoint(Vec2(0, 0.5f));
    // Rounded down so that the label starts on a whole unit: a picture 33.5 wide puts it at 43.
    const float x = std::floor(check->getContentSize().width + 10);
    label->setPosition(Vec2(x, 18));
    addChild(label);
    // The size spans picture and label, so a click on the text ticks the row too.
    setContentSize(cocos2d::Size(x + label->getContentSize().width, 36));
    addClickEventListener([this](cocos2d::Ref*) { toggle(); });
    // Gives the label its unfocused colour, which is not set anywhere above.
    onFocusStateChanged(false);
    return true;
}

void GameVRConfim::toggle() {
    DialogConnectGS::openVrOnStart = !DialogConnectGS::openVrOnStart;
    Utils::reportAction(183, DialogConnectGS::openVrOnStart ? "Open" : "Close");
    // Drawn as focused after any click, so a row just unticked shows the focus picture, not the
    // plain one.
    onFocusStateChanged(true);
}

void GameVRConfim::onFocusStateChanged(bool focused) {
    auto* check = dynamic_cast<cocos2d::Sprite*>(getChildByTag(kTagCheck));
    auto* label = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTagLabel));
    if (!check || !label) return;
    // The ticked picture wins over the focus picture, so on a ticked row only the label's colour
    // tells whether it has the focus.
    const char* frame = DialogConnectGS::openVrOnStart ? kVrSelected : (focused ? kVrFocused : kVrNormal);
    check->setSpriteFrame(frame);
    label->setTextColor(focused ? cocos2d::Color4B(49, 237, 77, 255) : cocos2d::Color4B(188, 188, 188, 255));
}
