#include "game/GameScene.h"

#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GSEventData.h"
#include "game/GameBusinessTip.h"
#include "game/GameCommands.h"
#include "game/GameControlImage.h"
#include "game/GameDanmu.h"
#include "game/GameDebugInfoTips.h"
#include "game/GameHooks.h"
#include "game/GameLayer.h"
#include "game/GameTrialTip.h"
#include "game/GameUserStatus.h"
#include "game/NoOperatorTips.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "net/HttpResponseCache.h"
#include "platform/System.h"
#include "ui/ControllerKeyButtonsWidget.h"

#include "api/account/RoomChatContent.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/UILayout.h"

#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>

namespace {

constexpr const char* kVolumeKeyEvent = "VOLUME_KEY_CAPTURE";
constexpr const char* kShowMenuEvent = "gamescene_show_game_menu_action";
constexpr const char* kStatusClickEvent = "GAME_USER_STATUS_CLICK";
constexpr const char* kEnterBackgroundEvent = "GLOBAL_APPLICATION_ENTER_BACKGROUND";
constexpr const char* kInviteCheckEvent = "CHECK_CURRENT_ROOM_AND_INVITE_ROOM";
constexpr const char* kMenuTipFrame = "firest_show_game_menu_tips_img.png";

std::mutex clockMutex;
GameScene::Clock testClock;

} // namespace

void GameScene::setClock(Clock clock) {
    std::lock_guard<std::mutex> lock(clockMutex);
    testClock = std::move(clock);
}

double GameScene::now() {
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        if (testClock) return testClock();
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

GameScene* GameScene::create(const GameSceneParam& param) {
    return createNode<GameScene>(param);
}

GameScene::GameScene(const GameSceneParam& start) : param(start), onStack(this) {}

GameScene::~GameScene() {
    // A scene taken off the stack while a page covered it had its last exit
    // before its game ended: its room is left now (a no-op for a scene
    // that left it already).
    if (voicePrepared) quitVoiceRoom();
    // The board draws on a child: it goes before the children do.
    danmu.reset();
    if (!roomPhrasesUrl.empty()) HttpResponseCache::getInstance()->removeListener(roomPhrasesUrl, roomPhrasesListener);
}

bool GameScene::init() {
    if (!ZervaScene::init()) return false;
    setBackgroundVisible(false);
    addChildren();
    addListeners();
    return true;
}

void GameScene::addChildren() {
    GameStartInfo& start = param.buildStartInfo();
    const cocos2d::Size design(1920, 1080);

    gameLayer = GameLayer::create(&start);
    if (gameLayer) addChild(gameLayer);

    if (auto* debug = GameDebugInfoTips::create(&param)) {
        debug->setAnchorPoint({1, 0});
        debug->setPosition({1820, 50});
        debug->setVisible(UserProfile::getInstance()->getOptionDebugLogPrint());
        addChild(debug);
    }

    if (auto* keys = ControllerKeyButtonsWidget::create()) {
        keys->setContentSize(design);
        keys->setKeyCallback([this](ControllerKeyButtons* held, bool pressed) { onKeys(held, pressed); });
        addChild(keys);
    }

    if (param.isBattleGame()) {
        if (auto* battle = madeBy(gameHooks().makeBattleLayer, &param)) addChild(battle);
    }

    businessTip = GameBusinessTip::create();
    if (businessTip) {
        businessTip->setAnchorPoint({0, 1});
        businessTip->setPosition({35, 1045});
        addChild(businessTip);
    }

    if (param.isRoomGame()) addDanmuBoard();

    addMenuTip();

    controlImage = GameControlImage::create(&param);
    if (controlImage) {
        controlImage->setPosition({960, 540});
        controlImage->setTouchEnabled(true);
        controlImage->loadPicture(param.getLoadingPic());
        controlImage->setHeldKeyQuery([this](cocos2d::EventKeyboard::KeyCode key) {
            return gameLayer && gameLayer->isKeyHeld(key);
        });
        addChild(controlImage);
    }
    if (auto* menu = madeBy(gameHooks().makeGlobalMenu, &param)) addChild(menu);

    if (param.isObserving()) {
        if (auto* observe = madeBy(gameHooks().makeObserveMenu, &param)) {
            observe->setAnchorPoint({0.5f, 0.5f});
            observe->setPosition({128, 970});
            observe->setTag(kObserveMenuTag);
            addChild(observe);
        }
        Utils::reportAction(31, "");
    } else {
        Utils::reportAction(30, std::to_string(param.getGameInfo().game().game_id()));
    }

    if (auto* idle = NoOperatorTips::create()) addChild(idle);
    userStatus = GameUserStatus::create(&param);
    if (userStatus) addChild(userStatus);

    if (param.isInTrial() || param.isChargepointPlay()) {
        if (auto* trial = GameTrialTip::create(&param)) {
            trial->setTag(kTrialTipTag);
            trial->setContentSize(design);
            trial->setAnchorPoint({0.5f, 0.5f});
            trial->setPosition({960, 540});
            addChild(trial);
        }
    }
}

// The board the room's comments fly over, and the room's chat phrases.
void GameScene::addDanmuBoard() {
    const cocos2d::Size design(1920, 1080);
    auto* board = cocos2d::ui::Layout::create();
    board->setContentSize(design);
    board->setPosition({0, 0});
    addChild(board);
    danmu = std::make_unique<GameDanmu>(board);
    // Only fills the response cache: the room chat dialog reads the
    // phrases from there without waiting.
    const int gameId = param.getGameInfo().game().game_id();
    roomPhrasesUrl = ptc::RoomChatContent::url(gameId);
    roomPhrasesListener = HttpResponseCache::newListenerId();
    HttpResponseCache::getInstance()->get(roomPhrasesUrl, roomPhrasesListener, [](int, const std::string&) {});
}

// The hint of the keys that open the in-game menu.
void GameScene::addMenuTip() {
    menuTip = cocos2d::ui::ImageView::create(kMenuTipFrame, cocos2d::ui::Widget::TextureResType::PLIST);
    if (menuTip) {
        menuTip->setName(kMenuTipName);
        menuTip->setAnchorPoint({0, 1});
        menuTip->setPosition({35, cocos2d::Director::getInstance()->getVisibleSize().height - 75});
        menuTip->setVisible(UserProfile::getInstance()->getCustom_Is_Not_Show_GameMenu_Dialog() &&
                            !param.isObserving() && !param.isBattleGame());
        // The painted plate carries no words of its own: the keys that open
        // the menu stand on it, the plate stretched to hold them.
        auto* keys = cocos2d::ui::Text::create(Utils::getString("game_menu_open_tips"), "", 26);
        keys->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        keys->setTextColor(cocos2d::Color4B::WHITE);
        const cocos2d::Size plate = menuTip->getContentSize();
        menuTip->setScale9Enabled(true);
        menuTip->ignoreContentAdaptWithSize(false);
        menuTip->setContentSize(cocos2d::Size(std::max(plate.width, keys->getContentSize().width + 48),
                                              std::max(plate.height, keys->getContentSize().height + 28)));
        keys->setPosition(cocos2d::Vec2(menuTip->getContentSize().width, menuTip->getContentSize().height) * 0.5f);
        menuTip->addChild(keys);
        addChild(menuTip);
    }
}

void GameScene::addListeners() {
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // What the menus and overlays over the game ask of it: while a page
    // covers the game nobody over it asks, and these wait with the scene.
    auto listen = [&](const char* name, std::function<void(cocos2d::EventCustom*)> handler) {
        dispatcher->addEventListenerWithSceneGraphPriority(cocos2d::EventListenerCustom::create(name, handler), this);
    };
    if (param.isRoomGame()) listen(kVolumeKeyEvent, [this](cocos2d::EventCustom* e) { onVolumeKey(e); });
    listen(kShowMenuEvent, [this](cocos2d::EventCustom*) {
        if (menuTip) menuTip->setVisible(false);
    });
    listen(kStatusClickEvent, [this](cocos2d::EventCustom*) { onStatusClick(); });
    listen(GameSceneParam::EventCuscomName, [this](cocos2d::EventCustom* e) { onParamEvent(e); });
    listen(GameEvents::kSceneEvent, [this](cocos2d::EventCustom* e) {
        if (auto* command = static_cast<ZervaEventData*>(e->getUserData())) onCommand(*command);
    });
    // The game's end comes whether or not the scene is on the screen (a
    // kick, the server's end, the stream lost), and so do the room's news
    // and the commands that leave the game (a rematch, a new game's start,
    // the end notice's own button over the page).
    onStack.listen(GameEvents::kSceneEvent, [this](cocos2d::EventCustom* e) {
        auto* command = static_cast<ZervaEventData*>(e->getUserData());
        // Shown, the scene's own listener above takes every command.
        if (command && !isRunning() && leavesTheGame(command->key)) onCommand(*command);
    });
    onStack.listen(GameEvents::kStartFailure, [this](cocos2d::EventCustom* e) { onStartFailure(e); });
    onStack.listen(GameEvents::kNotifyEvent, [this](cocos2d::EventCustom* e) {
        if (const auto* event = static_cast<GSEventData*>(e->getUserData())) onNotify(*event);
    });
    onStack.listen(GLS::EventCuscomName, [this](cocos2d::EventCustom* e) { onLobbyEvent(e); });
    listen(kEnterBackgroundEvent, [this](cocos2d::EventCustom*) {
        sendGame(GameEvents::kExitGame, 1);
        sendScene("GAMESCENE_STANDARD_EXITSCENE", 0);
    });
    onStack.listen(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) {
        if (MyUser::getAccountId() > 0) param.refreshMyLevels();
    });
    listen(kInviteCheckEvent, [this](cocos2d::EventCustom* e) { onInviteCheck(e); });
}

void GameScene::onEnter() {
    ZervaScene::onEnter();
    int& dpadRef = cocos2d::Controller::s_joystickMapDpadFlagRef;
    dpadRef = std::max(0, dpadRef - 1);
    schedule(CC_SCHEDULE_SELECTOR(GameScene::refresh), kRefreshSeconds);
    const GameStartInfo& start = param.getStartInfo();
    System::onGameSceneEnter(this, {param.getGameName(), start.desc.width, start.desc.height});
    Global::setSceneName(sceneName());
    prepareVoice();
}

void GameScene::onExit() {
    Global::setSceneName("others");
    int& dpadRef = cocos2d::Controller::s_joystickMapDpadFlagRef;
    dpadRef = std::max(0, dpadRef + 1);
    System::onGameSceneExit();
    unschedule(CC_SCHEDULE_SELECTOR(GameScene::refresh));
    // A page pushed over the game covers the scene while the game goes on
    // under it, and so does its voice: the room stays, with the microphone
    // and the speaker as the player left them. Only a scene that left the
    // stack has ended its game.
    if (!onStack.isOnStack()) quitVoiceRoom();
    ZervaScene::onExit();
}

void GameScene::update(float delta) {
    ZervaScene::update(delta);
    // The engine delivers its notifications from inside the poll.
    if (pollingVoice) gcloud_voice::GetVoiceEngine()->Poll();
}

std::string GameScene::sceneName() const {
    if (param.isObserving()) return "observe_game";
    if (param.isRoomGame()) return "room_game";
    if (param.isChargepointPlay()) return "smd_trial_game";
    if (param.isInTrial()) return "trial_game";
    return "normal_game";
}

void GameScene::refresh(float) {
    if (param.isRoomGame()) {
        GLS::getInstance()->queryRoomInfo(param.getRoomInfoId());
    } else if (param.isObserving()) {
        const GameStartInfo& start = param.getStartInfo();
        GLS::getInstance()->queryObservableGameList(start.serverId, param.getGameInfo().game().game_id(), -1);
    }
}

void GameScene::onLobbyEvent(cocos2d::EventCustom* event) {
    const auto* data = static_cast<GLSEventData*>(event->getUserData());
    if (!data || !data->data) return;
    switch (data->code) {
    case Tarnix::GlsEvent_RoomInfo: {
        const auto& info = *static_cast<const Tarnix::GlsRoomInfo*>(data->data);
        if (info.result == 0 && info.roomId == param.getRoomInfoId()) param.setRoomInfo(info.room);
        break;
    }
    case Tarnix::GlsEvent_RoomChat: {
        const auto& chat = *static_cast<const Tarnix::GlsRoomChat*>(data->data);
        // A line flies over the picture as it is said: those said while a
        // page covered the game would all set off together as it comes back.
        if (danmu && isRunning()) danmu->show(param.getPlayerByAccount(chat.accountId), chat.text);
        break;
    }
    case Tarnix::GlsEvent_ObservableGames: {
        const auto& list = *static_cast<const Tarnix::GlsObservableGameList*>(data->data);
        const int running = param.getRunningGameId();
        const auto found = std::find_if(list.games.begin(), list.games.end(),
                                        [running](const auto& game) { return game.id == running; });
        if (found != list.games.end()) param.setObservableGame(*found);
        break;
    }
    default:
        break;
    }
}

void GameScene::onParamEvent(cocos2d::EventCustom* event) {
    const auto* flag = static_cast<const char*>(event->getUserData());
    if (!flag || std::string(flag) != GameSceneParam::kGlobalMenuVisible || !userStatus) return;
    if (param.isGlobalMenuVisible()) {
        // The panel stays for as long as the menu is open.
        userStatus->setStayMode(GameUserStatus::kStayUntilHidden);
        userStatus->show("");
    } else {
        userStatus->hide();
    }
}

void GameScene::onVolumeKey(cocos2d::EventCustom* event) {
    const auto* data = static_cast<ZervaEventData*>(event->getUserData());
    if (!data) return;
    const bool up = data->key == "VOLUME_KEY_UP";
    if (!up && data->key != "VOLUME_KEY_DOWN") return;
    const bool* pressed = data->payload<bool>();
    if (!pressed) return;
    const std::string key = up ? "GAMESCENE_VOLUME_KEY_UP" : "GAMESCENE_VOLUME_KEY_DOWN";
    if (!*pressed) {
        unschedule(key);
        return;
    }
    volumeStep(up);
    schedule([this, up](float) { volumeStep(up); }, 0.3f, key);
}

void GameScene::volumeStep(bool up) {
    const int game = System::getGameVolume();
    const int voice = System::getVoiceVolume();
    if (up) {
        if (game >= 99 && voice >= 99) System::volumeKeyHook(300);
        System::setGameVolume(std::min(100, game + 25));
        System::setVoiceVolume(std::min(100, voice + 10));
    } else {
        if (game <= 0 && voice <= 0) System::volumeKeyHook(300);
        System::setGameVolume(std::max(0, game - 10));
        System::setVoiceVolume(std::max(0, voice - 10));
    }
}

void GameScene::postWhileAlive(std::function<void(GameScene*)> task) { makePoster()(std::move(task)); }

GameScene::Poster GameScene::makePoster() {
    return [alive = param.liveness(), self = this](std::function<void(GameScene*)> task) {
        // The flag is read on the UI thread only.
        ui_thread::post([alive, self, task = std::move(task)] {
            if (*alive) task(self);
        });
    };
}

void GameScene::removeSelf() { cocos2d::Director::getInstance()->removeScene(this); }
