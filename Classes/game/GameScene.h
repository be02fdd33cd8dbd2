#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/ZervaEventData.h"
#include "game/WhileOnStack.h"
#include "lobby/GameFindObserveGame.h"
#include "lobby/GameSceneParam.h"
#include "net/HttpResponseCache.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"
#include "voice/GCloudVoice.h"

class ControllerKeyButtons;
class DialogMessage;
class GameBusinessTip;
class GameControlImage;
class GameDanmu;
class GameLayer;
class GameUserStatus;
class GSEventData;
struct GameBitrateChange;
namespace Tarnix {
struct GsRoomMember;
}
namespace cocos2d {
class EventCustom;
} // namespace cocos2d

// The full-screen scene of one running streamed game. It keeps its own copy
// of the start record, hosts the game layer under the in-game overlays and
// menus, keeps the window in game mode while it is shown, turns the game
// server's notifications into what the user sees (steps, players, results,
// the automatic reconnection after a drop, the dialogs that end a game),
// carries out the commands the menus and dialogs send it on
// "GAMESCENE_EVENTCUSCOMNAME", and leaves the game in one orderly way: the
// game stops, an optional continuation runs, and the scene is taken off the
// director's stack. The game goes on under a page pushed over it, so the
// scene hears its game server, the lobby and the commands that leave the
// game while it is covered too; only the menus' commands wait for it.
//
// UI thread, except the reconnection and exit tasks, which run on a waiting
// dialog's worker: they read the two game states and a flag of their own,
// and post everything else, guarded by the record's liveness, back here.
class GameScene : public ZervaScene, public gcloud_voice::IGCloudVoiceNotify {
public:
    // Node tags of the children others look up.
    static constexpr int kTrialTipTag = 123;
    static constexpr int kKeyboardTag = 1005;
    static constexpr int kObserveMenuTag = 1010;
    static constexpr const char* kMenuTipName = "GAMESCENE_MENU_TIP";
    // How long a dropped connection may take to come back, and how long
    // leaving waits for the game to stop before the scene goes anyway.
    static constexpr double kReconnectSeconds = 20.0;
    static constexpr double kExitWaitSeconds = 10.0;
    static constexpr int kReconnectStartTimeout = 20;
    static constexpr int kStartTimeout = 120;
    static constexpr float kRefreshSeconds = 20.0f;

    // Seconds of a steady clock, read by the reconnection and exit tasks;
    // tests replace it (empty: the real clock).
    using Clock = std::function<double()>;
    static void setClock(Clock clock);

    // Keeps its own copy of the record for the whole game; null when init
    // fails (nothing is pushed then).
    static GameScene* create(const GameSceneParam& param);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    // In a game RB belongs to the game, not to the chat.
    bool isChatShortcutEnabled() override { return false; }
    // Every 20 s: the room's or the watched games' latest from the lobby.
    virtual void refresh(float interval);

    // ---- Team voice room (GameSceneVoice.cpp) -------------------------------
    static constexpr int kVoiceTimeoutMs = 5000;
    // The process's voice engine, each posting its return code as a status.
    static void openMic();
    static void closeMic();
    static void openSpeaker();
    static void closeSpeaker();
    // Dispatches the custom event with the text as its user data on a later
    // pass of the UI thread's queue.
    static void postStatusEvent(const std::string& eventName, const std::string& text);
    void OnJoinRoom(gcloud_voice::GCloudVoiceCompleteCode code, const char* roomName, int memberID) override;
    void OnStatusUpdate(gcloud_voice::GCloudVoiceCompleteCode status, const char* roomName, int memberID) override;
    void OnQuitRoom(gcloud_voice::GCloudVoiceCompleteCode code, const char* roomName) override;
    // Whether the scene polls the voice engine every frame (a join started).
    bool isPollingVoice() const { return pollingVoice; }

    const GameSceneParam& getParam() const { return param; }
    GameSceneParam& getParam() { return param; }
    GameLayer* getGameLayer() const { return gameLayer; }
    GameDanmu* getDanmu() const { return danmu.get(); }
    // The finder of the watched-game switches (while the hook that makes it is filled).
    GameFindObserveGame& getObserveFinder() { return observeFinder; }
    bool isReconnecting() const { return reconnecting.load(); }
    bool isLeaving() const { return leaving; }

protected:
    friend struct ::CreateNodeAccess;
    explicit GameScene(const GameSceneParam& start);
    ~GameScene() override;

private:
    // ---- Children and small listeners (GameScene.cpp) ---------------------
    void addChildren();
    void addDanmuBoard();
    void addMenuTip();
    void addListeners();
    void onLobbyEvent(cocos2d::EventCustom* event);
    void onParamEvent(cocos2d::EventCustom* event);
    void onVolumeKey(cocos2d::EventCustom* event);
    void volumeStep(bool up);
    std::string sceneName() const;

    // ---- Game-server notifications (GameSceneNotify.cpp) ------------------
    void onNotify(const GSEventData& event);
    void onRoomNotify(const GSEventData& event);
    void onInterrupted(int result, int detail, const std::string& text);
    void onStartFailure(cocos2d::EventCustom* event);
    void onKickResult(int accountId, int result);
    void onSwitchResult(int result, int seat, bool moved, int fromSeat, const std::string& message);
    void onPlayerChange(const Tarnix::GsRoomMember& change);
    void onItemResult(int itemId, int result, int error, const std::string& message);
    void onVideoResult(int result, int error, const std::string& message, bool started);
    void startReconnect();
    // A dialog that ends the game: exit (and in a battle rematch). `leaveAtOnce`
    // takes the scene off the stack without waiting for the game to stop.
    void showEndDialog(const std::string& message, bool leaveAtOnce);
    void becomePlayer();

    // ---- Team voice room (GameSceneVoice.cpp) -------------------------------
    void prepareVoice();
    void joinVoiceRoom();
    // The game ended and the scene goes (off the stack, or freed after it
    // left the stack under a page): the room is left (once), nothing joins
    // again, and the engine forgets the scene.
    void quitVoiceRoom();
    // The game ended under an end dialog: the microphone and the speaker
    // close and the room is left now, not when the player leaves the
    // dialog, and no later notice joins again.
    void endVoice();
    void leaveVoiceRoom();
    std::string voiceRoomName() const;

    // ---- Scene commands and leaving (GameSceneCommands.cpp) ---------------
    void onCommand(ZervaEventData& command);
    // The commands that end the game ("GAMESCENE_STANDARD_EXITSCENE",
    // "GAMESCENE_TO_RECHARGE"): heard under a page as well.
    static bool leavesTheGame(const std::string& key);
    // The command groups: each handles its own keys and says whether it knew this one.
    bool onNavigationCommand(ZervaEventData& command);
    bool onStreamCommand(ZervaEventData& command);
    bool onPurchaseCommand(ZervaEventData& command);
    bool onOverlayCommand(ZervaEventData& command);
    void showKeyboard(bool show);
    // The microphone or the speaker, on or off; the room hears of it.
    void switchVoice(bool microphone, bool on);
    void onKeys(ControllerKeyButtons* keys, bool pressed);
    void onStatusClick();
    void onInviteCheck(cocos2d::EventCustom* event);
    void leave(int exitValue, std::function<void()> continuation);
    void changeBitrate(const GameBitrateChange& change);
    void sendBitrate();
    void saveShortVideo();
    void useCheatItem(int itemId);
    void sendCheatItem(int itemId);
    void switchObservedGame();
    void showControlPicture(const std::string& address);
    void showChatDialog();
    int ownSeat() const;
    void sendScene(const char* key, intptr_t value = 0);
    void sendGame(const char* key, intptr_t value = 0);
    template <class T>
    void sendGamePayload(const char* key, T payload);
    // Runs `task` on the UI thread while this scene's record lives.
    void postWhileAlive(std::function<void(GameScene*)> task);
    // The same for a worker: made on the UI thread, it holds the record's
    // liveness, so the worker never touches the scene.
    using Poster = std::function<void(std::function<void(GameScene*)>)>;
    Poster makePoster();
    void removeSelf();
    static double now();

    GameSceneParam param;
    std::unique_ptr<GameDanmu> danmu;
    // The room's chat phrases, asked at start only to fill the response
    // cache; the wait is withdrawn when the scene goes.
    std::string roomPhrasesUrl;
    HttpResponseCache::ListenerId roomPhrasesListener = 0;
    GameFindObserveGame observeFinder;
    std::atomic<bool> reconnecting{false};
    int shortcutCounter = 0;
    bool leaving = false;
    // A dialog that ends the game has been shown: the game's end is told
    // once, whatever else its server or the reconnection say after it.
    bool endShown = false;
    // What the scene hears while a page covers it.
    WhileOnStack onStack;
    bool pollingVoice = false;
    // The room was left and not joined since; the game ended, so it is
    // never joined again.
    bool voiceLeft = false;
    bool voiceEnded = false;
    // The scene was on the screen and took the engine: only then has it a
    // room to leave when it goes.
    bool voicePrepared = false;

    // Children that live as long as the scene.
    GameLayer* gameLayer = nullptr;
    GameBusinessTip* businessTip = nullptr;
    GameUserStatus* userStatus = nullptr;
    GameControlImage* controlImage = nullptr;
    cocos2d::ui::ImageView* menuTip = nullptr;
};

template <class T>
void GameScene::sendGamePayload(const char* key, T payload) {
    ui_thread::dispatch("GAMELAYER_EVENTCUSCOMNAME", ZervaEventData::createWithPayload(key, payload));
}
