#pragma once
// A game server for tests, on 127.0.0.1 and a system-chosen port, over TLS
// with the test process's authority (clients trust caFile()). It checks
// and records the description a client sends, plays the generated clips
// (H.264 or H.265 by the description, plus the AAC tone) paced on absolute
// monotonic deadlines, answers key-frame requests and resolution, bitrate and
// frame-rate changes, records every input event with its arrival time, and
// on command pushes any notification, kicks, drops the socket, stalls, caps
// its bandwidth or damages the H.265 pictures it sends. Every session ends by
// itself after `maxSessionMs`, so a forgotten test cannot hang.

#include "gameserver/Clip.h"

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tarnix {
namespace transport {
class Acceptor;
class Connection;
}  // namespace transport
}  // namespace Tarnix

namespace zerva_test {

struct GameServerOptions {
    std::string clipDir;                 // empty: clipDir()
    int maxSessionMs = 60000;
    int refuseCode = 0;                  // non-zero: every start is refused with it
    std::string refuseText = "refused";
    int acceptDelayMs = 0;               // before the accept goes out
    bool answerHello = true;             // false: never answers (start time-out tests)
    bool loop = true;                    // play the clip again at its end
    // Clips besides the usual sizes, each played to a start of its codec and
    // size (one of the usual sizes is replaced).
    struct ExtraClip {
        VideoCodec codec = VideoCodec::H264;
        int width = 0;
        int height = 0;
        std::string path;
    };
    std::vector<ExtraClip> extraClips;
    // Called on the session's own thread when a session that was accepted
    // ends (the client left, was kicked or went silent, or the time was
    // up), with the description its client sent: who played or watched.
    std::function<void(const Json::Value& description)> sessionEnded;
    // Who sits where in the session's game, asked on the session's thread
    // with the description its client sent: as the stream starts (the room
    // members' notification, to players and watchers alike), when the
    // client asks for the players, and as another player comes or goes (his
    // player change, and for one who came the members anew, to every other
    // session whose seats name him). With the seats a room's host (the
    // first seat) kicks a player of his room: the player's session is
    // kicked (reason 10), the others hear of it, and once the lobby has his
    // seat back every session of the room hears who sits where. An array of
    // {"position", "accountId", "nickname", "level", "vipLevel",
    // "svipLevel"}. Unset, or null: no room members are told, the players
    // are the client alone at seat 0 (a watching client at none), and a
    // kick is answered as done.
    std::function<Json::Value(const Json::Value& description)> seats;
    // How long the session's match lasts, in milliseconds, asked once its
    // start was accepted (0: it has no end of its own). Unset: none has.
    std::function<int(const Json::Value& description)> matchMs;
    // A match that is over, settled on the session's thread with the
    // description its client sent: answers the notice the session is
    // ended with ({"reason", "value", "text"}; null: the match's usual end,
    // reason 1, to wait for the result).
    std::function<Json::Value(const Json::Value& description)> matchOver;
};

struct RecordedInput {
    Json::Value event;                   // as received, with "seq" and "t"
    std::int64_t receivedUs = 0;         // server's monotonic clock
};

struct SentVideo {
    std::uint64_t pts = 0;
    int width = 0;
    int height = 0;
    bool key = false;
    std::size_t bytes = 0;
    std::int64_t sentUs = 0;
};

class GameServer {
public:
    explicit GameServer(GameServerOptions options = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Loads the clips and listens at `port` (0: one the system picks).
    // False with a reason on failure. After stop() it starts again, as a
    // server back from an outage (at the same port when given it).
    bool start(std::string* error = nullptr, int port = 0);
    // Ends every session and stops listening.
    void stop();
    int port() const { return port_; }
    // Clients trust this authority to reach the server (it speaks TLS only).
    static std::string caFile();

    // Observations (copies; safe from any thread).
    Json::Value description() const;     // last hello, null before one came
    std::string descriptionProblem() const;  // why it was refused, empty when fine
    std::vector<RecordedInput> inputs() const;
    std::vector<Json::Value> commands() const;
    std::vector<SentVideo> sentVideo() const;
    std::size_t audioFramesSent() const;
    int keyFrameRequests() const;
    int sessions() const;
    bool streaming() const;
    // Waits until `done` holds (checked after every change) or the time is up.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) const;

    // Controls, acting on the current session.
    void pushNotification(const Json::Value& notify);   // {"code":N,"ints":[...],"texts":[...]}
    void kick(int reason, int value, const std::string& text);
    void dropConnection();
    void stall(std::chrono::milliseconds duration);
    void capBandwidth(std::size_t bytesPerSecond);      // 0: no cap (slows only the video)
    // Every pong from now on leaves this much later than its ping came (0:
    // at once), so the client measures a slow network while the pictures
    // keep coming.
    void addLatency(int milliseconds);
    void corruptH265(bool on);
    void changeResolution(int width, int height);       // as if the game asked for it
    // Every start from now on is refused with this code (0: accepted again),
    // as a server that has given the seat away answers a reconnect.
    void refuseStarts(int code);
    // The time of every running match is up now (a test's clock for
    // GameServerOptions::matchMs).
    void endMatches();

    // Sizes of the clips the server can play.
    static const std::vector<std::pair<int, int>>& sizes();

private:
    struct Session;
    void onAccept(std::unique_ptr<Tarnix::transport::Connection> connection);
    void onFrame(const std::shared_ptr<Session>& session, std::uint16_t type, std::string& payload);
    void onHello(const std::shared_ptr<Session>& session, const Json::Value& hello);
    void onCommand(const std::shared_ptr<Session>& session, const Json::Value& command);
    Json::Value playerLists(const Json::Value& hello) const;
    Json::Value roomMembers(const Json::Value& hello) const;
    static Json::Value playerChange(int kind, const Json::Value& seat);
    static Json::Value kickedChange(const Json::Value& host, const Json::Value& kicked);
    std::vector<std::pair<std::shared_ptr<Session>, Json::Value>> runningSessions() const;
    int kickFromRoom(const std::shared_ptr<Session>& host, int player);
    void tellRoomOf(const std::shared_ptr<Session>& mover, bool came);
    void tellSeatsAround(int account);
    void mediaLoop(std::shared_ptr<Session> session);
    std::string checkDescription(const Json::Value& hello) const;
    const VideoClip* clipFor(VideoCodec codec, int width, int height) const;
    std::shared_ptr<Session> current() const;
    void changed() const;

    GameServerOptions options_;
    std::unique_ptr<Tarnix::transport::Acceptor> acceptor_;
    int port_ = 0;
    std::map<std::pair<int, std::pair<int, int>>, VideoClip> clips_;
    AudioClip tone_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Json::Value description_;
    std::string problem_;
    // Parsed when asked for; until then the text and its arrival.
    mutable std::vector<RecordedInput> inputs_;
    mutable std::vector<std::pair<std::string, std::int64_t>> unparsedInputs_;
    std::vector<Json::Value> commands_;
    std::vector<SentVideo> sent_;
    std::size_t audioSent_ = 0;
    int keyRequests_ = 0;
    int sessionCount_ = 0;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> latencyMs_{0};
    std::atomic<int> refuseCode_{0};
};

}  // namespace zerva_test
