/*
 * Relays voice frames between the members of a room and keeps a record of what they did. Each
 * accepted connection becomes a Member whose callbacks lead to onFrame and onClosed; a join puts
 * it in a room, and from then on its audio goes to the room's other joined members. One mutex
 * guards the member list, the members' state, the records and the scripted join answers. tellRoom
 * and record expect their caller to hold it, while waitFor calls its condition without it, so that
 * the condition may use the public readers.
 */
#include "voice/VoiceServer.h"

#include "http/TestCertificates.h"
#include "tarnix/transport/Json.h"
#include "voice/VoiceProtocol.h"

#include <algorithm>

namespace zerva_test {

namespace proto = gcloud_voice::protocol;
using Tarnix::transport::Connection;

// One client connection. It is listed from the accept on, but takes no part in a room until joined
// is set. The room name outlives a quit, so later "mic" and "left" events still carry it.
struct VoiceServer::Member {
    std::unique_ptr<Connection> connection;
    int id = 0;
    std::string room;
    std::string openId;
    bool joined = false;
};

VoiceServer::VoiceServer() = default;

VoiceServer::~VoiceServer() { stop(); }

std::string VoiceServer::caFile() { return testserver::sharedTestTls().caFile; }

bool VoiceServer::start(std::string* error, int port) {
    acceptor_ = std::make_unique<Tarnix::transport::Acceptor>();
    // Bounded as any test server, but above the clients' bound: a test may send
    // them a frame they must refuse.
    if (!acceptor_->listen("127.0.0.1", port, error)) return false;
    acceptor_->setTls(testserver::sharedServerTls());
    // Asked of the acceptor, because with port 0 the number is known only once it listens.
    port_ = acceptor_->port();
    acceptor_->start([this](std::unique_ptr<Connection> c) { onAccept(std::move(c)); });
    return true;
}

// May be called again, as the destructor does after an explicit stop: then there is no acceptor
// and the list is empty.
void VoiceServer::stop() {
    if (acceptor_) acceptor_->stop();
    std::vector<std::shared_ptr<Member>> members;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the list out under the lock and closes the connections after it, since their
        // callbacks lock the same mutex.
        members.swap(members_);
    }
    for (auto& member : members) member->connection->close();
    acceptor_.reset();
}

void VoiceServer::onAccept(std::unique_ptr<Connection> connection) {
    auto member = std::make_shared<Member>();
    member->connection = std::move(connection);
    Connection* raw = member->connection.get();
    // The callbacks hold the member weakly: the member owns the connection, so a strong pointer
    // kept in its callbacks would make a cycle and neither would be freed.
    std::weak_ptr<Member> weak = member;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        member->id = nextMemberId_++;
        members_.push_back(member);
    }
    // Started only after the member has its id and is in the list, because the first frame may
    // come at once and onFrame relies on both.
    raw->start({[this, weak](std::uint16_t type, std::string& payload) {
                    if (auto m = weak.lock()) onFrame(m, type, payload);
                },
                [this, weak](const std::string&) {
                    if (auto m = weak.lock()) onClosed(m);
                }});
}

// Holds the lock for the whole frame, so events, state changes and the messages they cause keep
// one order across all connections.
void VoiceServer::onFrame(const std::shared_ptr<Member>& member, std::uint16_t type, std::string& payload) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (type == proto::kAudio) {
        // Audio outside a room is dropped without an answer and does not count towards
        // largestAudioFrame().
        if (!member->joined) return;
        largest_ = std::max(largest_, payload.size());
        std::string relayed;
        relayed.reserve(payload.size() + 4);
        const auto id = static_cast<std::uint32_t>(member->id);
        // The sender's id goes in front as 4 bytes, high byte first: id 258 becomes 0, 0, 1, 2.
        // The largest size above is taken without them.
        relayed.push_back(static_cast<char>(id >> 24));
        relayed.push_back(static_cast<char>(id >> 16));
        relayed.push_back(static_cast<char>(id >> 8));
        relayed.push_back(static_cast<char>(id));
        relayed += payload;
        for (const auto& other : members_) {
            if (other != member && other->joined && other->room == member->room) {
                other->connection->send(proto::kAudio, relayed);
                // Counts deliveries, not frames sent: one frame in a room of three joined members
                // adds 2, and one sent by a member alone in its room adds nothing.
                ++relayed_;
                ++relayedFrom_[member->openId];
            }
        }
        return;
    }
    Json::Value message;
    // A control message that is not a JSON object is passed over: no event, no answer.
    if (!Tarnix::transport::parseJson(payload, message) || !message.isObject()) return;
    if (type == proto::kJoin) {
        const std::string room = message["room"].asString();
        // Kept and recorded before the script is looked at, so refused and ignored joins show up
        // in joinMessages() and events() too.
        joins_.push_back(payload);
        record("join " + room + " " + message["open_id"].asString());
        // Ignoring goes before refusing: with both set the client hears nothing.
        if (ignoreJoins_) return;
        Json::Value reply;
        reply["code"] = refuseCode_;
        reply["member"] = member->id;
        if (refuseCode_ == 0) {
            // The room must be set before tellRoom, which picks the listeners by it. A refused
            // join changes nothing in the member.
            member->room = room;
            member->openId = message["open_id"].asString();
            member->joined = true;
            tellRoom(*member, 1);
        }
        member->connection->send(proto::kJoinReply, Tarnix::transport::writeJson(reply));
    } else if (type == proto::kQuit) {
        // The event takes the room from the message, while the others are told by the room the
        // member is in. The answer is code 0 even when it had not joined.
        record("quit " + message["room"].asString());
        if (member->joined) tellRoom(*member, 2);
        // Cleared so that the end of the connection does not tell the room a second time that this
        // member left.
        member->joined = false;
        Json::Value reply;
        reply["code"] = 0;
        member->connection->send(proto::kQuitReply, Tarnix::transport::writeJson(reply));
    } else if (type == proto::kMic || type == proto::kSpeaker) {
        record(std::string(type == proto::kMic ? "mic " : "speaker ") + member->room + " " +
               (message["on"].asBool() ? "1" : "0"));
    }
}

// The end of a connection counts as leaving: after a quit the "left" event is still recorded, but
// the room is not told again.
void VoiceServer::onClosed(const std::shared_ptr<Member>& member) {
    std::lock_guard<std::mutex> lock(mutex_);
    record("left " + member->room);
    if (member->joined) tellRoom(*member, 2);
    member->joined = false;
    members_.erase(std::remove(members_.begin(), members_.end(), member), members_.end());
}

// Needs mutex_ held. The member itself is skipped, and so are connections that have not joined.
void VoiceServer::tellRoom(const Member& member, int status) {
    Json::Value news;
    news["member"] = member.id;
    news["status"] = status;
    const std::string text = Tarnix::transport::writeJson(news);
    for (const auto& other : members_) {
        if (other.get() != &member && other->joined && other->room == member.room) {
            other->connection->send(proto::kMemberStatus, text);
        }
    }
}

// Needs mutex_ held. The notification wakes waitFor, which then looks at its condition again.
void VoiceServer::record(std::string event) {
    events_.push_back(std::move(event));
    changed_.notify_all();
}

std::vector<std::string> VoiceServer::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::size_t VoiceServer::audioFramesRelayed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return relayed_;
}

std::size_t VoiceServer::audioFramesFrom(const std::string& openId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = relayedFrom_.find(openId);
    return found == relayedFrom_.end() ? 0 : found->second;
}

std::size_t VoiceServer::largestAudioFrame() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return largest_;
}

// Asks done() at least once, even with a timeout of 0, and once more after the last wait before it
// gives up.
bool VoiceServer::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Waits in slices of at most 20 ms, because not every change notifies (relayed audio does
        // not) and one may fall between done() and the wait. A timeout of 50 ms with no events
        // wakes at about 20, 40 and 50.
        changed_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
    }
    return true;
}

// Looks through the whole record for an exact match, so an event from before the call counts. To
// wait for a second equal event, count them in a waitFor condition.
bool VoiceServer::waitForEvent(const std::string& event, std::chrono::milliseconds timeout) const {
    return waitFor(
        [&] {
            const auto all = events();
            return std::find(all.begin(), all.end(), event) != all.end();
        },
        timeout);
}

void VoiceServer::refuseJoins(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuseCode_ = code;
}

void VoiceServer::ignoreJoins(bool ignore) {
    std::lock_guard<std::mutex> lock(mutex_);
    ignoreJoins_ = ignore;
}

void VoiceServer::dropAll() {
    std::vector<std::shared_ptr<Member>> members;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        members = members_;
    }
    // Closed from a copy of the list with the lock released, as in stop().
    for (auto& member : members) member->connection->close();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& member : members) {
        // A member that onClosed has removed in the meantime already has its "left" event, so only
        // those still listed get one here.
        if (std::find(members_.begin(), members_.end(), member) != members_.end()) record("left " + member->room);
    }
    members_.clear();
}

std::vector<std::string> VoiceServer::joinMessages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return joins_;
}

void VoiceServer::sendToAll(std::uint16_t type, const std::string& payload) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Goes to every listed connection, whether it has joined a room or not.
    for (const auto& member : members_) member->connection->send(type, payload);
}

} // namespace zerva_test
