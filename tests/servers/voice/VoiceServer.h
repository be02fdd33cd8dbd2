#pragma once
// Test voice server: team rooms by name on 127.0.0.1 (TLS with the test
// process's authority; clients trust caFile()). A member's audio frames are
// relayed to the room's other members with its member id in front, and
// they hear of each member that joins and leaves; joins, quits, microphone
// and speaker switches are recorded. It can refuse joins, stay silent on
// them (join time-outs) or drop every connection.

#include "tarnix/transport/Acceptor.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zerva_test {

class VoiceServer {
public:
    VoiceServer();
    ~VoiceServer();
    VoiceServer(const VoiceServer&) = delete;
    VoiceServer& operator=(const VoiceServer&) = delete;

    // Listens at `port` (0: one the system picks).
    bool start(std::string* error = nullptr, int port = 0);
    void stop();
    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    static std::string caFile();

    // What happened, in order: "join ROOM OPENID", "quit ROOM", "mic ROOM 1",
    // "speaker ROOM 0", "left ROOM" (a member's connection ended).
    std::vector<std::string> events() const;
    std::size_t audioFramesRelayed() const;
    // Frames of the member that joined with this open id that reached
    // another member (over all its joins).
    std::size_t audioFramesFrom(const std::string& openId) const;
    // Largest audio payload a member sent.
    std::size_t largestAudioFrame() const;
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) const;
    bool waitForEvent(const std::string& event, std::chrono::milliseconds timeout) const;

    // Joins answered with this code (0: accepted again).
    void refuseJoins(int code);
    // Joins never answered.
    void ignoreJoins(bool ignore);
    // Ends every member's connection.
    void dropAll();
    // The join requests as they arrived (compact JSON).
    std::vector<std::string> joinMessages() const;
    // Sends a raw frame to every member (a peer breaking the protocol).
    void sendToAll(std::uint16_t type, const std::string& payload);

private:
    struct Member;
    void onAccept(std::unique_ptr<Tarnix::transport::Connection> connection);
    void onFrame(const std::shared_ptr<Member>& member, std::uint16_t type, std::string& payload);
    void onClosed(const std::shared_ptr<Member>& member);
    void record(std::string event);
    // The room's other members hear that this one joined (1) or left (2).
    void tellRoom(const Member& member, int status);

    std::unique_ptr<Tarnix::transport::Acceptor> acceptor_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Member>> members_;
    std::vector<std::string> events_;
    std::vector<std::string> joins_;
    std::size_t relayed_ = 0;
    std::map<std::string, std::size_t> relayedFrom_;
    std::size_t largest_ = 0;
    int nextMemberId_ = 1;
    int refuseCode_ = 0;
    bool ignoreJoins_ = false;
};

} // namespace zerva_test
