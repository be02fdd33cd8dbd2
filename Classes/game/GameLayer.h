#pragma once

#include "2d/CCLayer.h"
#include "base/CCEventKeyboard.h"
#include "base/CCRefPtr.h"
#include "core/GTimer.h"
#include "core/LivenessToken.h"
#include "game/GameAutoBitrate.h"
#include "tarnix/gs/GsConnect.h"
#include "ui/Toast.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct GameStartInfo;
class ZervaEventData;
namespace cocos2d {
class Controller;
class EventCustom;
class EventListenerCustom;
class EventListenerMouse;
class EventMouse;
class Touch;
} // namespace cocos2d

// The invisible layer of the game scene that owns one streamed game. It runs
// the game-server connection on a thread of its own, cycle after cycle
// (connect, stream, stop; a reconnect is a new cycle), driven by a queue of
// tokens; turns the connection's notifications into the custom event
// "GAMELAYER_NOTIFYCUSCOMNAME" on the UI thread; hands the user's input and
// the interface's commands ("GAMELAYER_EVENTCUSCOMNAME") to the server; and
// shows the picture full-screen under everything else. It tells the lobby
// how every connection ended, and keeps Global's game state (or, when
// spectating, its watching state) current: 0 none, 1 connecting, 2
// running, 3 stopping.
//
// Threads: the UI thread (listeners, commands, the video output), the
// connection thread (Start and the token loop), the connection's callback
// thread (notify), the decoder's thread (pictures, decode failures) and the
// delayed-task worker, which makes the blocking Stop calls of an exit or a
// reconnect so that the UI thread never waits for the library. What these
// share lives in one Session, which the worker's tasks hold on their own:
// a task may outlive the layer. The start block belongs to the UI thread,
// which makes every write to it and publishes a copy for the connection
// thread at init and before each reconnect.
class GameLayer : public cocos2d::Layer, public Tarnix::I_GsNotify {
public:
    // The name of the picture's node among the layer's children.
    static constexpr const char* kVideoRenderName = "VideoRender";

    // The game scene keeps the start information alive until the layer is
    // destroyed. Null when init fails.
    static GameLayer* create(GameStartInfo* startInfo);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The connection's callback thread.
    void notify(int code, void* data) override;

    // Whether a key's press went to the game server and its release did not
    // yet (UI thread).
    bool isKeyHeld(cocos2d::EventKeyboard::KeyCode code) const { return pressedKeys.count(code) != 0; }
    // Keys the client itself answers (the game menu, the window switch).
    bool isClientKey(cocos2d::EventKeyboard::KeyCode code) const;

    // Localized texts of a kick reason, a start step and a start error;
    // empty where the code has none.
    static std::string kickReasonText(int reason);
    static std::string startStepText(int step);
    static std::string startErrorText(int code);

    // One more failed H.265 stream of this device (UI thread): counts the
    // failures in the preferences and, past four of them, marks the device
    // as one that cannot decode H.265.
    static void recordHevcFailure();

    // The decoder the next video output gets: 300 for H.265, else the
    // user's choice of H.264 decoder.
    static int decoderChoice(int decodeType);

    // Level of a picture width (1280: 3, 1024: 2, else 1) and the bitrate a
    // stream of `bitrate` at `fromWidth` has at `toWidth`.
    static int widthLevel(int width);
    static int scaleBitrate(int bitrate, int fromWidth, int toWidth);

    // For tests and the statistics: the bitrate the layer believes in, and
    // its automatic bitrate.
    int getBitrate() const { return bitrate; }
    GameAutoBitrate& getAutoBitrate() { return autoBitrate; }

protected:
    friend struct CreateNodeAccess;
    explicit GameLayer(GameStartInfo* startInfo);
    ~GameLayer() override;

private:
    struct Session;

    // ---- Connection thread (GameLayer.cpp) ----------------------------------
    static void connectionThread(std::shared_ptr<Session> session, GameLayer* layer, LivenessToken::Share alive);
    // A cycle whose start ran: its commands until a stop or a restart token.
    // A start that did not run: what its code asks for. Each says whether
    // the thread ends.
    static bool runStartedGame(Session& s, const std::shared_ptr<Tarnix::GsConnect>& connection,
                               const GameStartInfo& info, GameLayer* layer, const LivenessToken::Share& alive);
    static bool endFailedStart(Session& s, int code, const std::string& description, const GameStartInfo& info,
                               GameLayer* layer, const LivenessToken::Share& alive);
    // Posts to the UI thread a task that runs while the layer lives.
    void postToLayer(std::function<void(GameLayer*)> task) const;
    void setPlayState(int state) const;
    void publishStartInfo();

    // ---- Video output (GameLayerVideo.cpp) ----------------------------------
    // Makes the video pair for the block's size, hands it to the connection
    // and only then puts it in place of the old pair and picture.
    void installVideo(const std::shared_ptr<Tarnix::GsConnect>& connection, bool firstOfCycle);
    void onResolutionNotified(int width, int height);
    void onHevcFailure();

    // ---- Commands and input (GameLayerInput.cpp) ----------------------------
    void installListeners();
    void onCommand(ZervaEventData* command);
    // The command groups: each handles its own keys and says whether it knew this one.
    using Connection = std::shared_ptr<Tarnix::GsConnect>;
    bool onSeatCommand(ZervaEventData& command, const Connection& c);
    bool onVideoCommand(ZervaEventData& command, const Connection& c);
    bool onInputCommand(ZervaEventData& command, const Connection& c);
    bool onServiceCommand(ZervaEventData& command, const Connection& c);
    void onMouseListenerEnable(cocos2d::EventCustom* event);
    void onKeyPressed(cocos2d::EventKeyboard::KeyCode code);
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode code);
    void onMouseButton(cocos2d::EventMouse* event, bool down);
    void onMouseScroll(cocos2d::EventMouse* event);
    void onPadButton(cocos2d::Controller* controller, int key, bool down);
    void onPadAxis(cocos2d::Controller* controller, int key);
    void onTouches(const std::vector<cocos2d::Touch*>& touches, int phase);
    void releaseHeldKeys();
    void releasePads(bool onlySeated);
    void keyboardTip();
    void gamepadTip();
    void refusalTip();
    bool isInputRefused() const;
    void exitGame(int value);
    void restartGame();
    std::shared_ptr<Tarnix::GsConnect> connection() const;

    GameStartInfo* startInfo;       // not owned
    const bool spectating;
    std::shared_ptr<Session> session;
    std::thread connectionWorker;
    std::array<Tarnix::XINPUT_GAMEPAD, 4> pads{};
    int cursorExtra = 0;
    float lastCursor[3] = {0.0f, 0.0f, 0.0f};
    GameAutoBitrate autoBitrate;
    int bitrate = 0;
    int inputDevice = 0;
    GTimer tipTimer;
    bool firstTip = true;
    std::set<cocos2d::EventKeyboard::KeyCode> pressedKeys;
    // Alt held, whether the game hears it or not: Alt+Enter is the client's
    // key in a game that takes no keys as well.
    std::set<cocos2d::EventKeyboard::KeyCode> heldAlts;
    // The refusal's words while they are up or waiting to come up.
    cocos2d::RefPtr<Toast> refusalToast;
    cocos2d::EventListenerMouse* mouseListener = nullptr;
    cocos2d::EventListenerCustom* commandListener = nullptr;
    // Posted tasks run only while this lives: `alive` ends first thing in
    // the destructor (UI thread). The other threads only copy shares and
    // never read them: the flag is read in the posted task, on the UI thread.
    LivenessToken alive;
};
