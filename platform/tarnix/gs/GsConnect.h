#pragma once
// Connection to one game server for one streamed game, over TLS: control,
// input and media share the one encrypted connection.
//
// Threads inside: the transport's I/O thread, a video thread (decode and
// render), an audio thread (decode and play) and a ticker (pings and
// statistics once a second). Every notify call is made on the I/O thread,
// except 1 and 2, which Start makes before that thread exists, and the
// ticker's report of a silent server, made after the I/O thread ended; so
// notify calls never overlap. A receiver may call input functions from
// inside notify. The program's devices
// (decoders, render, player) are handed over with ResetDevices; the
// connection never owns them, and once ResetDevices returns the device it
// replaced is never touched again.
//
// Input calls never wait for the network: each writes one frame ahead of the
// media frames, stamped with a sequence number and the monotonic time, to
// the socket at once (the transport queues what the socket does not take).
// A mouse or cursor position whose frame still waits for the socket
// replaces the waiting one's values (same number) instead of queueing
// behind it: only the newest position of a busy moment goes out. Input sent
// back to back within an InputMoment leaves in one write.

#include "tarnix/decoder/MediaTypes.h"
#include "tarnix/gs/GsNotifyTypes.h"

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Tarnix {

namespace transport {
class Connection;
}

struct ResultMessage {
    int s_Code = 0;
    std::string s_Desc;
};

// Codes of ResultMessage besides 0 (running) and the server's own refusals
// (1 to 14, and 100086: refused, wait for the stop command).
enum GsStartCode {
    GsStart_Running = 0,
    GsStart_WaitForStop = 100086,
    GsStart_ConnectFailed = 100087,
    GsStart_TimedOut = 100088,
    GsStart_Lost = 100089,       // the connection ended or the reply was malformed
    GsStart_Stopped = 100090,    // Stop was called
    GsStart_BadCall = 100091,    // a second Start, or no notify receiver
};

class I_GsNotify {
public:
    virtual ~I_GsNotify() = default;
    virtual void notify(int code, void* data) = 0;
};

// Windows virtual-key codes.
using KeyCode = int;
// 2 press, 3 release.
using Action = int;
// 512 left, 513 middle, 514 right.
using Mouse = int;

enum { Action_Press = 2, Action_Release = 3 };
enum { Mouse_Left = 512, Mouse_Middle = 513, Mouse_Right = 514 };

struct XINPUT_GAMEPAD {
    std::uint32_t wButtons = 0;
    std::uint8_t bLeftTrigger = 0;
    std::uint8_t bRightTrigger = 0;
    std::int16_t sThumbLX = 0;
    std::int16_t sThumbLY = 0;
    std::int16_t sThumbRX = 0;
    std::int16_t sThumbRY = 0;
    std::uint8_t reserved[2] = {};
};
static_assert(sizeof(XINPUT_GAMEPAD) == 16, "gamepad record is 16 bytes");

struct TouchPointProp {
    int id = 0;
    float force = 0.0f;
    float unused[3] = {-1.0f, -1.0f, -1.0f};
    int x = 0;
    int y = 0;
    float nx = 0.0f;   // x / 1920
    float ny = 0.0f;   // y / 1080
};
static_assert(sizeof(TouchPointProp) == 36, "touch point is 36 bytes");

class GsConnect {
public:
    // Input of one moment, sent back to back (a mouse's motion and the
    // position it leads to): what the calling thread sends on any of the
    // library's connections while one lives waits, and leaves in one write
    // per connection (one TLS record, one packet) when the outermost ends,
    // instead of one write each.
    class InputMoment {
    public:
        InputMoment();
        ~InputMoment();
        InputMoment(const InputMoment&) = delete;
        InputMoment& operator=(const InputMoment&) = delete;
    };

    // What one start asks of the server, sent to it whole. The program's
    // former by-offset record maps onto these fields in order: address 0,
    // tcpPort 24, udpPort 28, width 32, height 36, bitrate 40, fps 44,
    // audioBufferMs 48, audioEnabled 52, capabilityFlags 56, connectOption
    // 64, gameId/saveId/roomId 96-104, gameMode 108, clientKind 112,
    // startFlags 116, accountId 148, deviceId 152, inputDevice 176,
    // loginToken 180, spectating 204, nickname 208, operatorToken 232,
    // reserved 256, versionCode 260, debugLog 264, videoDecodeFormat 268,
    // channel 272.
    struct Description {
        std::string address;         // host of the game server
        int tcpPort = 0;             // the server's first connection value
        int udpPort = 0;             // unused by this transport; sent along
        int width = 1280;
        int height = 720;
        int bitrate = 2000;          // kbit/s
        int fps = 30;
        int audioBufferMs = 125;
        int audioEnabled = 1;
        int capabilityFlags = 1 << 24;
        int connectOption = 1;
        int gameId = 0;
        int saveId = 0;
        int roomId = 0;
        int gameMode = 0;
        int clientKind = 4;
        int startFlags = 0;
        int accountId = 0;
        std::string deviceId;
        int inputDevice = 0;         // 0 keyboard and mouse, 1 gamepad
        std::string loginToken;
        int spectating = 0;          // 1 = watching
        std::string nickname;
        std::string operatorToken;
        int reserved = 0;
        int versionCode = 0;
        bool debugLog = false;
        int videoDecodeFormat = 1;   // 1 H.264, 2 H.265 (1 again after an H.265 failure)
        int channel = 0;
        // What the lobby's assignment (or a joined room) hands the game
        // server through the client, passed on as given.
        int chargepointId = 0;
        std::string lobbyText;
        int lobbyValue2 = 0;
        std::string lobbyText2;
        int lobbyValue5 = -1;
        // Not sent: the certificate authorities that the game server's TLS
        // certificate must chain to (empty for the system's store). The
        // connection is always encrypted; the tokens above leave only once
        // the server has proved its name.
        std::string tlsCaFile;
    };

    GsConnect();
    // Stop(true). May run inside a call on one of the connection's own
    // threads (a notify, render or play that drops the last owner): that
    // thread is let go and leaves on its way back without touching us.
    ~GsConnect();
    GsConnect(const GsConnect&) = delete;
    GsConnect& operator=(const GsConnect&) = delete;

    // Blocks until the stream runs (0), fails, times out, or Stop is called.
    // A server that cannot be reached is tried again, with growing pauses,
    // for kReachWindow (or `timeoutMs` when that is shorter); a server that
    // was reached has the whole `timeoutMs` to accept. Notifications 1, 2, 4
    // (steps), 29 and 3 arrive in this order before a successful return.
    ResultMessage Start(Description desc, I_GsNotify* notify, int timeoutMs);
    // The longest a start tries to reach its server: the short window a
    // reconnection has, so a server that is really gone fails a first start
    // as soon as a reconnection to it would fail (the long start time-out is
    // for a server that is there and slow to start the game).
    static constexpr std::chrono::seconds kReachWindow{20};
    // Ends the stream; a blocked Start returns. true: at once; false: says
    // goodbye to the server first (at most a fraction of a second).
    // Idempotent; no notify call follows once it returns.
    void Stop(bool immediate);
    // Silence from the server for longer than this (in 10 ms units) counts as
    // a lost connection: notification 0 with GsKick_RemoteSilent.
    void SetUDPPacketTimeout(int timeout);
    void SwitchAVC(bool audio, bool video, bool control);
    void SendClientDecodeStatus();

    void ResetDevices(I_AudioDecoder* decoder);
    void ResetDevices(I_AudioPlayer* player);
    void ResetDevices(I_VideoDecoder* decoder);
    void ResetDevices(I_VideoRender* render);

    void SendKeyEvent(KeyCode key, Action action);
    void SendMouseClick(int x, int y, Mouse button, Action action, int extra);
    void SendMousePos(int x, int y, int extra);
    void SendCursorPos(int x, int y, int extra);
    void SendMouseWheel(int delta);
    void SendTouchPoint(int id, Action action, const std::vector<TouchPointProp>& points);
    void SendTouchMove(const std::vector<TouchPointProp>& points);
    void SendTouchCancel(const std::vector<TouchPointProp>& points);
    void SendGamePadEvent(int slot, const XINPUT_GAMEPAD& pad);
    void SendStringInput(const std::string& text);
    void SendNullEvent();

    void ChangePos(int position);
    void Kick(int playerId);
    void InsertCoin(int slot, int count);
    void VolumeChange(int kind, int volume);
    void QueryPlayerStatusList(bool all, const std::vector<int>& ids);
    void SaveVideo(int seconds);
    void QueryGameBusiness();
    void UseGameBusiness(int id, int count);
    void ResetVideoFPS(int fps);
    void ResetVideoBitrate(int kbps);
    void ResetVideoResolution(int width, int height);

    // Asks the server for a key frame (also done by the video thread itself
    // after it had to drop units).
    void RequestKeyFrame();

    // Bound of the video queue; on overflow the queue is emptied and the
    // video thread waits for the next key frame.
    static constexpr std::size_t kVideoQueueBound = 8;
    static constexpr std::size_t kAudioQueueBound = 64;

private:
    struct Unit {
        std::string payload;
        std::uint64_t pts = 0;
        bool key = false;
        int width = 0;
        int height = 0;
    };

    // Fixed ring of units: slots and their buffers are reused, so queueing
    // allocates nothing once the stream runs.
    class UnitRing {
    public:
        explicit UnitRing(std::size_t capacity) : slots_(capacity) {}
        bool empty() const { return count_ == 0; }
        bool full() const { return count_ == slots_.size(); }
        std::size_t size() const { return count_; }
        Unit& pushSlot() { return slots_[(head_ + count_++) % slots_.size()]; }
        // Swaps the oldest unit into `out` and frees its slot.
        void popInto(Unit& out) {
            std::swap(out, slots_[head_]);
            head_ = (head_ + 1) % slots_.size();
            --count_;
        }
        void clear() { head_ = count_ = 0; }

    private:
        std::vector<Unit> slots_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    // The connection and its handshake (GsConnect.cpp). Start's steps:
    // connect within the reach window (false with the failure), start the
    // I/O and worker threads (false when a Stop came first), wait for the
    // accept until the deadline.
    bool connectWithin(const Description& desc, std::chrono::steady_clock::time_point reachBy,
                       ResultMessage& failure);
    struct PendingConnect;
    void launchConnect(const Description& desc, std::chrono::steady_clock::time_point reachBy,
                       const std::shared_ptr<PendingConnect>& pending);
    bool startReceiving();
    ResultMessage awaitAccept(std::chrono::steady_clock::time_point deadline);
    void onFrame(std::uint16_t type, std::string& payload);
    void onClosed(const std::string& reason);
    void onAccept(const Json::Value& message);
    void finishStart(int code, const std::string& desc);
    // Both false when the receiver dropped the connection during the call.
    bool emit(int code, void* data);
    bool endStream(int reason, int value, const std::string& text);
    // The server's notifications (GsConnectNotify.cpp), the media
    // (GsConnectMedia.cpp), the pong (GsConnectTicker.cpp).
    void onNotify(const Json::Value& message);
    void onVideo(std::string& payload);
    void onAudio(std::string& payload);
    void onPong(const Json::Value& message);

    // Sending (GsConnectInput.cpp, GsConnectCommands.cpp).
    bool send(std::uint16_t type, const Json::Value& message, bool priority);
    bool sendText(std::uint16_t type, std::string_view text, bool priority, int coalesceKey = 0,
                  std::uint64_t tag = 0);
    // One input event: its kind, the fields `fields(JsonText&)` writes, the
    // number and time stamp. A coalescing key other than 0 lets it replace
    // a waiting event of its key.
    template <typename Fields>
    void sendInput(const char* kind, int coalesceKey, const Fields& fields);
    void sendCommand(const char* op, Json::Value args = Json::Value(Json::objectValue));

    // What a thread of ours keeps of the connection while it runs: a
    // receiver, render, player or decoder may drop the connection from
    // inside a call on that very thread, which then finds `gone` set on its
    // way back and leaves without touching the connection again. The device
    // locks live here because the video and audio threads hold theirs across
    // the device calls, so they still exist when those threads let go.
    struct Lifeline {
        std::atomic<bool> gone{false};
        std::mutex videoDevices;
        std::mutex audioDevices;
    };

    // The workers: their loops in GsConnectMedia.cpp and GsConnectTicker.cpp,
    // started and stopped in GsConnect.cpp. The video thread decodes a unit
    // with videoDeviceMutex_ held. The loops and the steps that call out
    // return false (or leave) once the connection is gone.
    void videoLoop(Lifeline& life);
    bool decodeVideoUnit(const Unit& unit, int (&sizeGiven)[2], Lifeline& life);
    void askForKeyFrame();
    void audioLoop(Lifeline& life);
    bool playAudioUnit(const Unit& unit, Lifeline& life);
    void tickerLoop();
    void startWorkers();
    void stopWorkers();

    // First, so that every thread can be handed it.
    const std::shared_ptr<Lifeline> lifeline_ = std::make_shared<Lifeline>();
    I_GsNotify* notify_ = nullptr;
    Description desc_;

    std::mutex connectionMutex_;
    std::unique_ptr<transport::Connection> connection_;
    // The same connection for the senders, who need no lock for it: it is
    // set once and lives until our destructor.
    std::atomic<transport::Connection*> link_{nullptr};

    // Start's outcome.
    std::mutex startMutex_;
    std::condition_variable startChanged_;
    bool startDone_ = false;
    bool accepting_ = false;   // the I/O thread is handling the accept
    ResultMessage startResult_;

    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> ended_{false};       // notification 0 was given
    std::atomic<bool> workersStop_{false};
    std::mutex teardownMutex_;
    void teardown();
    // The connect runs on a helper that Stop does not wait for.
    std::shared_ptr<PendingConnect> pendingConnect_;

    // Devices, swapped under these locks (the lifeline's) by ResetDevices;
    // the video and audio threads hold them while they use the devices.
    std::mutex& videoDeviceMutex_ = lifeline_->videoDevices;
    I_VideoDecoder* videoDecoder_ = nullptr;
    I_VideoRender* videoRender_ = nullptr;
    bool decoderChanged_ = false;
    std::mutex& audioDeviceMutex_ = lifeline_->audioDevices;
    I_AudioDecoder* audioDecoder_ = nullptr;
    I_AudioPlayer* audioPlayer_ = nullptr;

    // Video queue.
    std::mutex videoMutex_;
    std::condition_variable videoReady_;
    UnitRing videoQueue_{kVideoQueueBound};
    bool waitForKey_ = false;
    std::chrono::steady_clock::time_point lastKeyRequest_{};
    // Size the render of the moment expects; a resolution change takes
    // effect once the program hands over the render of the new size. A lock
    // of its own, taken after a device lock where both are: the ticker and
    // the I/O thread never wait for a device call, so a device that drops
    // the connection inside its call finds them free to be joined.
    std::mutex sizeMutex_;
    int renderWidth_ = 0;
    int renderHeight_ = 0;
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;

    // Audio queue.
    std::mutex audioMutex_;
    std::condition_variable audioReady_;
    UnitRing audioQueue_{kAudioQueueBound};

    std::thread videoThread_;
    std::thread audioThread_;
    std::thread tickerThread_;
    std::mutex tickerMutex_;
    std::condition_variable tickerWake_;

    // Sending side: input events are numbered in the order they are queued.
    std::mutex inputMutex_;
    std::uint32_t inputSequence_ = 0;
    std::string inputText_;
    std::atomic<bool> controlEnabled_{true};

    // Statistics (atomics: counted on several threads, read by the ticker).
    std::atomic<std::uint64_t> bytesSent_{0};
    std::atomic<std::uint64_t> bytesReceived_{0};
    std::atomic<std::uint32_t> unitsReceived_{0};
    std::atomic<std::uint32_t> audioBlocks_{0};
    std::atomic<std::uint32_t> framesShown_{0};
    std::atomic<std::uint32_t> framesDecoded_{0};
    std::atomic<std::uint32_t> framesDropped_{0};
    std::atomic<std::uint32_t> keyRequests_{0};
    std::atomic<std::uint32_t> roundTripMs_{0};
    std::atomic<std::int64_t> lastReceiveUs_{0};
    std::atomic<int> silenceTimeoutMs_{3000};
    GsStreamStatistics pendingStats_;      // made by the ticker, given out at the pong
    std::mutex statsMutex_;
    bool statsPending_ = false;
};

}  // namespace Tarnix
