// The engine's room: the TLS connection to the voice server made on a
// connector thread, the join and the frames that come back, each remote
// member's sound decoded into a ring of its own.
#include "voice/VoiceEngineImpl.h"

#include "tarnix/transport/Json.h"

#include <glog/logging.h>

namespace gcloud_voice {

namespace {

// The longest Opus frame is 120 ms.
constexpr int kMaxDecodedSamples = GCloudVoiceEngine::kSampleRate / 1000 * 120;

} // namespace

std::string engine_detail::control(const Json::Value& value) { return Tarnix::transport::writeJson(value); }

using engine_detail::control;
using engine_detail::MemberSlot;

// Going idle and bumping the generation before the close makes onClosed for this connection return
// early, so a deliberate drop queues no notification. The close itself runs with `lock` free,
// which the callbacks also take.
void GCloudVoiceEngine::Impl::dropConnection() {
    std::shared_ptr<Tarnix::transport::Connection> old;
    {
        std::lock_guard<std::mutex> guard(lock);
        old = std::move(connection);
        state = State::Idle;
        ++generation;
    }
    if (old) old->close();
}

void GCloudVoiceEngine::Impl::startJoin(const std::string& name, int msTimeout) {
    // Assigning to a std::thread that is still joinable ends the process, so the earlier connector
    // is waited for first. `lock` must be free here, as that thread needs it to finish.
    if (connector.joinable()) connector.join();
    std::uint64_t mine;
    {
        std::lock_guard<std::mutex> guard(lock);
        state = State::Joining;
        room = name;
        member = -1;
        joinDeadline = Clock::now() + std::chrono::milliseconds(msTimeout);
        mine = ++generation;
    }
    // host, port and caFile belong to the UI thread, so the connector works on copies of them.
    const std::string toHost = host;
    const int toPort = port;
    const std::string trust = caFile;
    Json::Value join;
    join["room"] = name;
    join["open_id"] = openId;
    join["app_id"] = appId;
    const std::string hello = control(join);
    connector = std::thread([this, mine, toHost, toPort, trust, hello, msTimeout] {
        std::string error;
        std::shared_ptr<Tarnix::transport::Connection> made = Tarnix::transport::Connection::connectTls(
            toHost, toPort, std::chrono::milliseconds(msTimeout), tls::ClientOptions{trust}, &error,
            protocol::kMaxPayload);
        std::lock_guard<std::mutex> guard(lock);
        // The join was given up or replaced while connecting. Started as generation 4 and followed
        // by a quit, it finds 5 here, closes its own connection and leaves the newer state
        // untouched.
        if (generation != mine) {
            if (made) made->close();
            return;
        }
        if (!made) {
            LOG(WARNING) << "Voice server " << toHost << ":" << toPort << " not reached: " << error;
            state = State::Idle;
            queue({Notification::Join, GV_ON_JOINROOM_SVR_ERR, room, -1});
            return;
        }
        // Stored before the callbacks start. onClosed needs `lock`, so even a connection that ends
        // at once is cleared only after this thread has stored it and sent the join.
        connection = made;
        made->start({[this, mine](std::uint16_t type, std::string& payload) { onFrame(mine, type, payload); },
                     [this, mine](const std::string& reason) { onClosed(mine, reason); }});
        made->send(protocol::kJoin, hello);
    });
}

void GCloudVoiceEngine::Impl::onFrame(std::uint64_t mine, std::uint16_t type, std::string& payload) {
    protocol::ServerFrame frame;
    if (!protocol::parseServerFrame(type, payload, frame)) return;
    // Audio is handled without `lock`: the decoder is used on this thread only, and the samples
    // cross to the playback side through the slot's ring.
    if (frame.kind == protocol::ServerFrame::Audio) {
        onAudio(frame);
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    if (generation != mine) return;
    // A reply counts only while joining, so a repeated one cannot queue a second outcome.
    if (frame.kind == protocol::ServerFrame::JoinReply && state == State::Joining) {
        if (frame.code == 0) {
            state = State::InRoom;
            member = frame.member;
            queue({Notification::Join, GV_ON_JOINROOM_SUCC, room, member});
        } else {
            // Idle is set before the close, so if onClosed follows with the same generation it
            // finds no join pending and the refusal is reported once.
            state = State::Idle;
            queue({Notification::Join, GV_ON_JOINROOM_SVR_ERR, room, -1});
            if (connection) connection->close();
            connection.reset();
        }
    } else if (frame.kind == protocol::ServerFrame::MemberStatus && state == State::InRoom) {
        // Only what this protocol knows goes on as a code.
        if (frame.status != kMemberJoined && frame.status != kMemberLeft) return;
        queue({Notification::Status, static_cast<GCloudVoiceCompleteCode>(frame.status), room, frame.member});
    }
}

void GCloudVoiceEngine::Impl::onClosed(std::uint64_t mine, const std::string& reason) {
    std::lock_guard<std::mutex> guard(lock);
    if (generation != mine) return;
    LOG(WARNING) << "Voice connection ended: " << reason;
    // Losing the connection during a join is a failed join; in the room it is a status update
    // carrying the own member id. When idle, nothing is queued.
    if (state == State::Joining) {
        queue({Notification::Join, GV_ON_JOINROOM_SVR_ERR, room, -1});
    } else if (state == State::InRoom) {
        queue({Notification::Status, GV_ON_ROOM_OFFLINE, room, member});
    }
    state = State::Idle;
    connection.reset();
}

// The connection's thread: one member's packet into its ring.
void GCloudVoiceEngine::Impl::onAudio(const protocol::ServerFrame& frame) {
    // With the speaker off nothing reads the rings, so packets are dropped before they are
    // decoded.
    if (!speakerOn.load()) return;
    MemberSlot* slot = slotFor(frame.member);
    if (!slot) return;
    // Made on the slot's first packet and kept, because Opus carries state from one packet to the
    // next.
    if (!slot->decoder) {
        int error = 0;
        slot->decoder = opus_decoder_create(kSampleRate, 1, &error);
        if (error != OPUS_OK) {
            slot->decoder = nullptr;
            return;
        }
    }
    std::int16_t pcm[kMaxDecodedSamples];
    // The buffer holds 5760 samples, so the longest frame fits. A damaged packet gives a negative
    // result and adds nothing to the ring.
    const int samples = opus_decode(slot->decoder, frame.packet, static_cast<opus_int32>(frame.packetSize), pcm,
                                    kMaxDecodedSamples, 0);
    if (samples > 0) slot->ring.write(pcm, static_cast<std::size_t>(samples));
}

// The scan goes on past a free slot because the member may sit further along: with ids -1 and 7, a
// packet from 7 must find the second slot, not claim the first. With all eight slots taken by
// others the result is null and onAudio drops the packet.
MemberSlot* GCloudVoiceEngine::Impl::slotFor(int who) {
    MemberSlot* freeSlot = nullptr;
    for (MemberSlot& slot : members) {
        const int id = slot.member.load();
        if (id == who) return &slot;
        if (id < 0 && !freeSlot) freeSlot = &slot;
    }
    if (freeSlot) freeSlot->member.store(who);
    return freeSlot;
}

void GCloudVoiceEngine::Impl::forgetMembers() {
    // Only while nothing decodes (no connection) and nothing plays
    // stale sound: a ring's old samples are dropped by its next reader.
    for (MemberSlot& slot : members) slot.member.store(-1);
}

// Without a connection the message is silently dropped. The caller must not hold `lock`.
void GCloudVoiceEngine::Impl::sendControl(protocol::FrameType type, const Json::Value& value) {
    std::lock_guard<std::mutex> guard(lock);
    if (connection) connection->send(type, control(value));
}

} // namespace gcloud_voice
