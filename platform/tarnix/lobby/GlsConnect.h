#pragma once
// Client of the lobby and queue server.
//
// `Start` connects over TLS (the server's certificate checked before the
// sign-in, which carries the login token, is sent), signs in and blocks until
// that is done or its deadline
// has passed; it may be called again after `Stop` on the same object (and a
// `Start` while running first ends the old session quietly). A `Stop` from
// another thread while `Start` connects, shakes hands or waits for the
// sign-in makes it return at once with GlsResult_Stopped: the connect and
// the handshake are cut short, not waited for (only the lookup of a host
// name cannot be). Requests only
// queue a frame and never wait for the server: their replies come later as
// events through I_GlsNotify (codes and payloads in GlsEvents.h).
//
// Liveness: a stopped server process keeps its connections up in its
// kernel, so neither TCP nor its keep-alive probes ever tell it from a quiet
// one. The owner ticks the session with its clock; a lobby quiet for
// kQuietBeforePingSeconds, or sent a request, is pinged, and one whose ping
// is unanswered for kAnswerSeconds is lost: event 0, as for any loss.
//
// Events: `notify` is called from the connection's own thread, in the order
// the server sent them; the payload is valid only during the call. A session
// that ends without `Stop` (server gone, network failure, malformed data)
// reports event 0 exactly once. `Stop` withdraws the notify object from every
// session, the one still signing in included, waiting for a call under way
// on another thread: after it returns no notify runs or follows, and the
// owner may destroy the notify object. `Stop` may be called from inside
// `notify`. The object must not be destroyed from inside its own `notify`.

#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnix {

namespace transport {
class ConnectCancel;
}

class I_GlsNotify {
public:
    virtual ~I_GlsNotify() = default;
    virtual void notify(int code, void* data) = 0;
};

// Results of Start and of the requests. Never -1 or -2: the program keeps
// those for its own "not connected" and "no connection object".
enum GlsResult : int {
    GlsResult_Ok = 0,
    GlsResult_NotConnected = 20001,   // request without a running session
    GlsResult_SendFailed = 20002,     // the send queue refused the frame
    GlsResult_BadDescription = 20003, // no host, or a port out of range
    GlsResult_ConnectFailed = 20004,  // refused, unreachable, or closed during sign-in
    GlsResult_Timeout = 20005,        // no sign-in answer before the deadline
    GlsResult_Refused = 20006,        // the server refused the sign-in without its own code
    GlsResult_ProtocolError = 20007,  // the server answered something we cannot read
    GlsResult_Stopped = 20008,        // Stop was called while Start was under way
};

class GlsConnect {
public:
    // Plain fields on purpose (no field list): it holds the login token, and
    // nothing should be able to print it wholesale.
    struct Description {
        std::string lobbyHost;
        int lobbyPort = 0;
        std::string proxyHost;
        int proxyPort = 0;
        int accountId = 0;
        std::string nickname;
        std::string deviceId;
        std::string deviceId2;
        std::string loginToken;
        int versionCode = 0;
        int channelKind = 0;  // 2 for partner and English channels, else 0
        // The certificate authorities that the lobby's (or the proxy's) TLS
        // certificate must chain to; empty for the system's store. Not sent.
        std::string tlsCaFile;
    };

    GlsConnect();
    ~GlsConnect();
    GlsConnect(const GlsConnect&) = delete;
    GlsConnect& operator=(const GlsConnect&) = delete;

    // What the owner's ticks allow a lobby: the silence after which it is
    // pinged, and the time its ping has to be answered in.
    static constexpr double kQuietBeforePingSeconds = 15;
    static constexpr double kAnswerSeconds = 10;

    // Counts the Stop calls. A caller that decides to start under a lock of
    // its own, and calls Start after letting go of it, reads the mark under
    // that lock: a Stop that comes after the reading, however early, still
    // ends that Start (one that came before it is the caller's past).
    using StopMark = unsigned;
    StopMark CurrentStopMark() const;

    // 0 when signed in; otherwise a GlsResult or the server's refusal code.
    // A proxy, when given, is connected instead of the lobby; the lobby's
    // address then travels in the sign-in for the relay.
    int Start(Description description, I_GlsNotify* notify, unsigned int timeoutMs);
    // The same, ended by any Stop after `since` was read.
    int Start(Description description, I_GlsNotify* notify, unsigned int timeoutMs, StopMark since);
    void Stop();

    // The owner's clock in seconds (any steady origin), every second or so
    // while signed in: the pings and their deadline run on it alone. Never
    // waits for the server; any thread.
    void Tick(double nowSeconds);

    int JoinQueue(std::vector<int> serverIds, int gameId, int singlePackId, Game_Mode gameMode,
                  Game_Payment gamePayment, Input_Device inputDevice, int saveId, int serialId,
                  bool extraFlag, std::string text1, std::string text2, int fightGameId,
                  std::string text3, int number, int modId);
    int LeaveQueue(std::vector<int> regionIds);
    int TellResult(int regionId, int roomId, ConnectGSResult result, int code);
    int RequestRunningGame();
    int NotifyRunningGame();
    int AbandonGames(bool abandonGames, bool abandonWatches);
    int QueryAccountStatus(std::vector<int> accountIds);
    int QueryRoomInfo(int roomId);
    int RequestRoomList(int regionId, int gameId, bool flag);
    int JoinRoom(int roomId, int position, std::string password);
    int ChangeRoomName(int roomId, std::string name);
    int ChangeRoomPasswd(int roomId, std::string password);
    int Chat(int roomId, bool flag, const std::string& text);
    int QueryObservableGameList(int regionId, int gameId, int value);
    int RequestObserveGame(int watchId, int gameId);
    int EnterArenaHall(int gameId, int roomType);
    int QuitArenaHall(int gameId, int roomType);
    int ReportSpeedAndCPUScore(int ping, int kbps, int cpuScore, int screenWidth, int screenHeight,
                               int gameId, int roomId);
    int RequestAllRegionStatus();
    int RequestRegionDetail(int regionId);

    bool IsConnected() const;

private:
    struct Session;
    template <class Args>
    int sendRequest(const char* op, const Args& args);

    void reapRetired();
    // Ends the running session without counting as a Stop.
    void endSession();

    mutable std::mutex mutex_;
    std::shared_ptr<Session> session_;
    // The session a Start is signing in with, so that Stop can end the wait.
    std::shared_ptr<Session> signingIn_;
    // The connects under way (one a Start), so that Stop can cut them short.
    std::vector<std::shared_ptr<transport::ConnectCancel>> connecting_;
    // Counts the Stop calls; a Start that sees it change gives up.
    unsigned stops_ = 0;
    // Sessions stopped but perhaps still inside a notify (Stop called from
    // that very notify); Start and the destructor wait for them to finish.
    std::vector<std::shared_ptr<Session>> retired_;
    unsigned seq_ = 0;
};

}  // namespace Tarnix
