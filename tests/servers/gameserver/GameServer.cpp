#include "gameserver/GameServer.h"

#include "tarnix/gs/GsProtocol.h"
#include "http/TestCertificates.h"
#include "tarnix/transport/Acceptor.h"
#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Json.h"

#include <algorithm>
#include <deque>

namespace zerva_test {

namespace gs = Tarnix::gs;
namespace transport = Tarnix::transport;
using Clock = std::chrono::steady_clock;

namespace {

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

constexpr int kFirstWatcherPosition = 100;
// The kick reason of a player the room's host sent away.
constexpr int kKickedByHost = 10;

int intField(const Json::Value& v, const char* key, int fallback = 0) {
    return v.isObject() && v[key].isInt() ? v[key].asInt() : fallback;
}

Json::Value notifyMessage(int code, std::initializer_list<int> ints) {
    Json::Value m(Json::objectValue);
    m["code"] = code;
    m["ints"] = Json::Value(Json::arrayValue);
    for (int i : ints) m["ints"].append(i);
    return m;
}

}  // namespace

struct GameServer::Session {
    std::unique_ptr<transport::Connection> connection;
    std::mutex mutex;
    std::condition_variable wake;
    bool helloSeen = false;
    bool refused = false;
    bool ended = false;
    // The client closed its side (or the server dropped it): nothing it
    // might still read is left to wait for.
    bool peerGone = false;
    VideoCodec codec = VideoCodec::H264;
    int width = 0;
    int height = 0;
    int fps = 30;
    bool fpsChanged = false;
    bool videoOn = false;
    bool videoStarted = false;
    bool audioOn = false;
    bool audioStarted = false;
    bool keyRequested = false;
    int pendingWidth = 0;
    int pendingHeight = 0;
    Clock::time_point stallUntil{};
    std::size_t bandwidthCap = 0;
    bool corrupt = false;
    // Its start was accepted: it plays (or watches) and hears of its room.
    bool accepted = false;
    // The room's host sent it away (his account; -1: nobody did).
    int kickedBy = -1;
    // When its match ends by itself (never: it has no end of its own).
    Clock::time_point matchEnd = Clock::time_point::max();
    Clock::time_point began = Clock::now();
    Json::Value hello;  // the description, once it came
    // Pongs held back by the added latency, oldest first.
    std::deque<std::pair<Clock::time_point, Json::Value>> pongs;
    std::thread media;

    bool send(std::uint16_t type, const Json::Value& message, bool priority = false) {
        return connection->send(type, transport::writeJson(message),
                                priority ? transport::Lane::Priority : transport::Lane::Normal);
    }
};

const std::vector<std::pair<int, int>>& GameServer::sizes() {
    static const std::vector<std::pair<int, int>> all = {{1280, 720}, {1024, 576}, {848, 480}, {320, 180}};
    return all;
}

GameServer::GameServer(GameServerOptions options) : options_(std::move(options)) {
    if (options_.clipDir.empty()) options_.clipDir = clipDir();
}

GameServer::~GameServer() { stop(); }

bool GameServer::start(std::string* error, int port) {
    if (clips_.empty()) {
        std::vector<GameServerOptions::ExtraClip> all;
        for (VideoCodec codec : {VideoCodec::H264, VideoCodec::H265}) {
            for (const auto& size : sizes()) {
                all.push_back({codec, size.first, size.second,
                               options_.clipDir + '/' + (codec == VideoCodec::H264 ? "h264_" : "h265_") +
                                   std::to_string(size.first) + 'x' + std::to_string(size.second) + ".es"});
            }
        }
        all.insert(all.end(), options_.extraClips.begin(), options_.extraClips.end());
        for (const auto& wanted : all) {
            VideoClip clip;
            if (!clip.load(wanted.path, wanted.codec, error)) return false;
            clips_[{static_cast<int>(wanted.codec), {wanted.width, wanted.height}}] = std::move(clip);
        }
        if (!tone_.load(options_.clipDir + "/tone_440.aac", error)) return false;
    }
    stopping_ = false;
    acceptor_ = std::make_unique<transport::Acceptor>();
    if (!acceptor_->listen("127.0.0.1", port, error)) return false;
    acceptor_->setTls(testserver::sharedServerTls());
    port_ = acceptor_->port();
    acceptor_->start([this](std::unique_ptr<transport::Connection> c) { onAccept(std::move(c)); });
    return true;
}

void GameServer::stop() {
    stopping_ = true;
    if (acceptor_) acceptor_->stop();
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sessions.swap(sessions_);
    }
    for (auto& s : sessions) {
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->ended = true;
            s->wake.notify_all();
        }
        s->connection->close();
        if (s->media.joinable()) s->media.join();
    }
}

void GameServer::changed() const {
    changed_.notify_all();
}

bool GameServer::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        lock.unlock();
        if (done()) return true;
        lock.lock();
        if (Clock::now() >= deadline) return false;
        // Woken by every change; the short bound covers conditions that
        // depend on things outside the server.
        changed_.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
    }
}

Json::Value GameServer::description() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return description_;
}
std::string GameServer::descriptionProblem() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
}
std::vector<RecordedInput> GameServer::inputs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [text, at] : unparsedInputs_) {
        // One that is not an object was never an input.
        Json::Value event;
        if (transport::parseJson(text, event) && event.isObject()) inputs_.push_back({std::move(event), at});
    }
    unparsedInputs_.clear();
    return inputs_;
}
std::vector<Json::Value> GameServer::commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}
std::vector<SentVideo> GameServer::sentVideo() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}
std::size_t GameServer::audioFramesSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return audioSent_;
}
int GameServer::keyFrameRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keyRequests_;
}
int GameServer::sessions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessionCount_;
}
bool GameServer::streaming() const {
    auto s = current();
    if (!s) return false;
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->videoStarted;
}

std::shared_ptr<GameServer::Session> GameServer::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_.empty() ? nullptr : sessions_.back();
}

const VideoClip* GameServer::clipFor(VideoCodec codec, int width, int height) const {
    auto it = clips_.find({static_cast<int>(codec), {width, height}});
    return it == clips_.end() ? nullptr : &it->second;
}

std::string GameServer::checkDescription(const Json::Value& d) const {
    if (!d.isObject()) return "description is not an object";
    for (const char* key : {"address", "deviceId", "loginToken", "nickname", "operatorToken", "lobbyText",
                            "lobbyText2"}) {
        if (!d[key].isString()) return std::string("missing text ") + key;
    }
    for (const char* key : {"tcpPort", "width", "height", "bitrate", "fps", "gameMode", "inputDevice",
                            "spectating", "videoDecodeFormat", "accountId", "chargepointId", "lobbyValue2",
                            "lobbyValue5"}) {
        if (!d[key].isInt()) return std::string("missing number ") + key;
    }
    if (d["address"].asString().empty()) return "empty address";
    const int format = d["videoDecodeFormat"].asInt();
    if (format != 1 && format != 2) return "unknown decode format";
    const VideoCodec codec = format == 2 ? VideoCodec::H265 : VideoCodec::H264;
    if (!clipFor(codec, d["width"].asInt(), d["height"].asInt())) return "no stream of that size";
    const int fps = d["fps"].asInt();
    if (fps < 5 || fps > 240) return "frame rate out of range";
    if (d["bitrate"].asInt() <= 0) return "bitrate must be positive";
    if (d["spectating"].asInt() == 0 && d["loginToken"].asString().empty()) return "player without login token";
    return {};
}

void GameServer::onAccept(std::unique_ptr<transport::Connection> connection) {
    if (stopping_) return;
    auto session = std::make_shared<Session>();
    session->connection = std::move(connection);
    std::weak_ptr<Session> weak = session;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sessions_.push_back(session);
        ++sessionCount_;
    }
    session->connection->start({[this, weak](std::uint16_t type, std::string& payload) {
                                    if (auto s = weak.lock()) onFrame(s, type, payload);
                                },
                                [weak](const std::string&) {
                                    if (auto s = weak.lock()) {
                                        std::lock_guard<std::mutex> lock(s->mutex);
                                        s->ended = true;
                                        s->peerGone = true;
                                        s->wake.notify_all();
                                    }
                                }});
    session->media = std::thread([this, session] { mediaLoop(session); });
    changed();
}

void GameServer::onFrame(const std::shared_ptr<Session>& s, std::uint16_t type, std::string& payload) {
    if (type == gs::kInput) {
        // Its arrival is the moment it came off the connection: the parse,
        // and that of the input before it in the same record, is this
        // server's own time, not the road's, so it waits for the reader.
        const std::int64_t at = nowUs();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unparsedInputs_.push_back({std::move(payload), at});
        }
        changed();
        return;
    }
    Json::Value message;
    if (!transport::parseJson(payload, message) || !message.isObject()) return;
    switch (type) {
    case gs::kHello: onHello(s, message); break;
    case gs::kCommand: onCommand(s, message); break;
    case gs::kPing: {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (Clock::now() < s->stallUntil) break;
        Json::Value pong(Json::objectValue);
        pong["t"] = message["t"];
        const int latency = latencyMs_;
        if (latency > 0) {
            s->pongs.emplace_back(Clock::now() + std::chrono::milliseconds(latency), pong);
            s->wake.notify_all();
        } else {
            s->send(gs::kPong, pong, true);
        }
        break;
    }
    case gs::kBye: {
        std::lock_guard<std::mutex> lock(mutex_);
        Json::Value bye(Json::objectValue);
        bye["op"] = "bye";
        commands_.push_back(bye);
        break;
    }
    default: break;
    }
    changed();
}

void GameServer::onHello(const std::shared_ptr<Session>& s, const Json::Value& hello) {
    const std::string problem = checkDescription(hello);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        description_ = hello;
        problem_ = problem;
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    if (s->helloSeen) return;
    s->helloSeen = true;
    s->hello = hello;
    s->refused = !problem.empty();
    if (!s->refused) {
        s->codec = hello["videoDecodeFormat"].asInt() == 2 ? VideoCodec::H265 : VideoCodec::H264;
        s->width = hello["width"].asInt();
        s->height = hello["height"].asInt();
        s->fps = hello["fps"].asInt();
    }
    s->wake.notify_all();
}

void GameServer::onCommand(const std::shared_ptr<Session>& s, const Json::Value& command) {
    const std::string op = command["op"].isString() ? command["op"].asString() : std::string();
    const std::int64_t receivedUs = nowUs();
    Json::Value hello;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hello = description_;
    }
    const Json::Value players = op == "query_players" ? playerLists(hello) : Json::Value();
    // A kick reaches the kicked player's session before the host hears how it went.
    const int kickResult = op == "kick" ? kickFromRoom(s, intField(command, "player", -1)) : 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    if (op == "key_frame") {
        s->keyRequested = true;
    } else if (op == "switch_avc") {
        s->videoOn = command["video"].isBool() && command["video"].asBool();
        s->audioOn = command["audio"].isBool() && command["audio"].asBool();
    } else if (op == "resolution") {
        const int w = intField(command, "width"), h = intField(command, "height");
        if (clipFor(s->codec, w, h)) {
            s->pendingWidth = w;
            s->pendingHeight = h;
        }
    } else if (op == "fps") {
        const int fps = intField(command, "fps");
        if (fps >= 5 && fps <= 240) {
            s->fps = fps;
            s->fpsChanged = true;
        }
    }
    // Recorded once it took effect and before its answer leaves: a test
    // that sees the command sees the stream it asked for from the next
    // picture on, and one that has the answer finds the command. Under the
    // session's lock, as the stream records its pictures.
    {
        std::lock_guard<std::mutex> record(mutex_);
        Json::Value recorded = command;
        recorded["receivedUs"] = static_cast<Json::Int64>(receivedUs);
        commands_.push_back(recorded);
        if (op == "key_frame") ++keyRequests_;
    }
    // Plausible answers to the game operations, so a client sees the
    // notification each one leads to (tests push other outcomes themselves).
    if (op == "insert_coin") {
        s->send(gs::kNotify, notifyMessage(5, {0, intField(command, "slot"), intField(command, "count"), 0, 0, 0}), true);
    } else if (op == "kick") {
        s->send(gs::kNotify, notifyMessage(16, {intField(command, "player"), kickResult}), true);
    } else if (op == "change_pos") {
        Json::Value m = notifyMessage(17, {0, intField(command, "position"), 0, 0, 0});
        m["texts"].append("");
        s->send(gs::kNotify, m, true);
    } else if (op == "save_video") {
        Json::Value m = notifyMessage(22, {0, intField(command, "seconds"), 0});
        m["texts"].append("clip");
        m["texts"].append("");
        s->send(gs::kNotify, m, true);
    } else if (op == "query_players") {
        Json::Value m = notifyMessage(6, {});
        m["lists"] = players;
        s->send(gs::kNotify, m, true);
    }
    s->wake.notify_all();
}

// The players' and the watchers' lists of notification 6: each entry
// {seat, online, account, level, VIP, play seconds, idle seconds, SVIP, 0}
// and the nickname.
Json::Value GameServer::playerLists(const Json::Value& hello) const {
    const auto entry = [](int position, int accountId, const std::string& nickname, int level, int vip, int svip) {
        Json::Value player(Json::objectValue);
        player["ints"] = Json::Value(Json::arrayValue);
        for (int v : {position, 1, accountId, level, vip, 0, 0, svip, 0}) player["ints"].append(v);
        player["texts"].append(nickname);
        return player;
    };
    const int self = intField(hello, "accountId");
    const std::string selfName = hello["nickname"].isString() ? hello["nickname"].asString() : "";
    const bool watching = intField(hello, "spectating") == 1;
    Json::Value lists(Json::arrayValue);
    lists.append(Json::Value(Json::arrayValue));
    lists.append(Json::Value(Json::arrayValue));
    const Json::Value seated = options_.seats ? options_.seats(hello) : Json::Value();
    if (seated.isArray()) {
        for (const Json::Value& p : seated) {
            lists[0].append(entry(intField(p, "position", -1), intField(p, "accountId", -1),
                                  p["nickname"].isString() ? p["nickname"].asString() : "", intField(p, "level", -1),
                                  intField(p, "vipLevel", -1), intField(p, "svipLevel", -1)));
        }
    } else if (!watching) {
        lists[0].append(entry(0, self, selfName, -1, -1, -1));
    }
    // A watcher stands past every seat.
    if (watching) lists[1].append(entry(kFirstWatcherPosition, self, selfName, -1, -1, -1));
    return lists;
}

// Notification 27 of the seats the lobby gave, each entry {seat, account,
// VIP, level, SVIP, present, microphone, speaker, 24 zeros} and the
// nickname; null when the server knows no seats of the session's game.
Json::Value GameServer::roomMembers(const Json::Value& hello) const {
    const Json::Value seated = options_.seats ? options_.seats(hello) : Json::Value();
    if (!seated.isArray()) return Json::Value();
    Json::Value m = notifyMessage(27, {});
    m["lists"] = Json::Value(Json::arrayValue);
    m["lists"].append(Json::Value(Json::arrayValue));
    for (const Json::Value& p : seated) {
        Json::Value member(Json::objectValue);
        member["ints"] = Json::Value(Json::arrayValue);
        for (int v : {intField(p, "position", -1), intField(p, "accountId", -1), intField(p, "vipLevel", -1),
                      intField(p, "level", -1), intField(p, "svipLevel", -1), 1, 0, 0}) {
            member["ints"].append(v);
        }
        for (int i = 0; i < 24; ++i) member["ints"].append(0);
        member["texts"].append(p["nickname"].isString() ? p["nickname"].asString() : "");
        m["lists"][0].append(member);
    }
    return m;
}

// A player change of notification 18: {kind, seat, account}, the nickname,
// {spectator, microphone, speaker, level, VIP, SVIP}, {second seat, second
// flag}, the second name and six zeros; kind 0 is a player who came, 1 one
// who went.
Json::Value GameServer::playerChange(int kind, const Json::Value& seat) {
    Json::Value m = notifyMessage(18, {kind, intField(seat, "position", -1), intField(seat, "accountId", -1), 0, 0, 0,
                                       intField(seat, "level", -1), intField(seat, "vipLevel", -1),
                                       intField(seat, "svipLevel", -1), 0, 0, 0, 0, 0, 0, 0, 0});
    m["texts"].append(seat["nickname"].isString() ? seat["nickname"].asString() : "");
    m["texts"].append("");
    return m;
}

// A kicked player's change of notification 18: kind 3, the host's seat,
// account and name, and the kicked player's seat and name as the second.
Json::Value GameServer::kickedChange(const Json::Value& host, const Json::Value& kicked) {
    Json::Value m = playerChange(3, host);
    m["ints"][9] = intField(kicked, "position", -1);
    m["texts"][1] = kicked["nickname"].isString() ? kicked["nickname"].asString() : "";
    return m;
}

namespace {

// The seat of the account among the lobby's seats; null when it has none.
const Json::Value* seatOf(const Json::Value& seated, int account) {
    if (!seated.isArray()) return nullptr;
    for (const Json::Value& seat : seated) {
        if (intField(seat, "accountId", -1) == account) return &seat;
    }
    return nullptr;
}

}  // namespace

// The accepted sessions still running, with their descriptions; none is
// locked on return.
std::vector<std::pair<std::shared_ptr<GameServer::Session>, Json::Value>> GameServer::runningSessions() const {
    std::vector<std::shared_ptr<Session>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all = sessions_;
    }
    std::vector<std::pair<std::shared_ptr<Session>, Json::Value>> running;
    for (const std::shared_ptr<Session>& each : all) {
        std::lock_guard<std::mutex> lock(each->mutex);
        if (each->accepted && !each->ended) running.emplace_back(each, each->hello);
    }
    return running;
}

// The host's kick of a player of his room, as the room's game server rules
// it: 0 the player's session is told (reason 10) and ends, 1 the kicker is
// not the host (the first seat), 2 the player has no seat or no game here,
// 3 he is the kicker. Without the lobby's seats of the kicker's game the
// kick is answered as done and nobody is told.
int GameServer::kickFromRoom(const std::shared_ptr<Session>& host, int player) {
    if (!options_.seats) return 0;
    Json::Value hello;
    {
        std::lock_guard<std::mutex> lock(host->mutex);
        hello = host->hello;
    }
    const Json::Value seated = options_.seats(hello);
    if (!seated.isArray()) return 0;
    const int self = intField(hello, "accountId", -1);
    if (player == self) return 3;
    const Json::Value* mine = seatOf(seated, self);
    if (!mine || intField(*mine, "position", -1) != 0 || intField(hello, "spectating") == 1) return 1;
    if (!seatOf(seated, player)) return 2;
    for (const auto& [other, heard] : runningSessions()) {
        if (intField(heard, "accountId", -1) != player || intField(heard, "spectating") == 1) continue;
        Json::Value kick(Json::objectValue);
        kick["reason"] = kKickedByHost;
        kick["value"] = 0;
        kick["text"] = "";
        std::lock_guard<std::mutex> lock(other->mutex);
        if (other->ended) continue;
        other->send(gs::kKick, kick, true);
        other->kickedBy = self;
        other->ended = true;
        other->wake.notify_all();
        return 0;
    }
    return 2;
}

// As a room's game server tells its players: everyone else of the mover's
// room hears that he came (with who sits where now), went, or was sent away
// by the host (who heard it from his kick's answer). Whose room it is, is
// the lobby's seating as each session's client sees it.
void GameServer::tellRoomOf(const std::shared_ptr<Session>& mover, bool came) {
    if (!options_.seats) return;
    Json::Value hello;
    int kickedBy = -1;
    {
        std::lock_guard<std::mutex> lock(mover->mutex);
        hello = mover->hello;
        kickedBy = mover->kickedBy;
    }
    const int account = intField(hello, "accountId", -1);
    if (account < 0 || intField(hello, "spectating") == 1) return;
    for (const auto& [other, heard] : runningSessions()) {
        if (other == mover) continue;
        if (kickedBy >= 0 && intField(heard, "accountId", -1) == kickedBy) continue;
        const Json::Value seated = options_.seats(heard);
        const Json::Value* seat = seatOf(seated, account);
        if (!seat) continue;
        const Json::Value* host = kickedBy >= 0 ? seatOf(seated, kickedBy) : nullptr;
        const Json::Value change = host ? kickedChange(*host, *seat) : playerChange(came ? 0 : 1, *seat);
        const Json::Value members = came ? roomMembers(heard) : Json::Value();
        std::lock_guard<std::mutex> lock(other->mutex);
        if (other->ended) continue;
        other->send(gs::kNotify, change, true);
        if (!members.isNull()) other->send(gs::kNotify, members, true);
    }
}

// Who sits where now, to every player and watcher of the account's room.
void GameServer::tellSeatsAround(int account) {
    if (!options_.seats) return;
    for (const auto& [other, heard] : runningSessions()) {
        if (!seatOf(options_.seats(heard), account)) continue;
        const Json::Value members = roomMembers(heard);
        if (members.isNull()) continue;
        std::lock_guard<std::mutex> lock(other->mutex);
        if (!other->ended) other->send(gs::kNotify, members, true);
    }
}

void GameServer::mediaLoop(std::shared_ptr<Session> s) {
    std::unique_lock<std::mutex> lock(s->mutex);
    const auto sessionEnd = s->began + std::chrono::milliseconds(options_.maxSessionMs);
    s->wake.wait_until(lock, sessionEnd, [&] { return s->ended || s->helloSeen; });
    if (s->ended || !s->helloSeen || !options_.answerHello) {
        s->wake.wait_until(lock, sessionEnd, [&] { return s->ended; });
        lock.unlock();
        s->connection->close();
        return;
    }
    s->send(gs::kNotify, notifyMessage(4, {1}));
    s->send(gs::kNotify, notifyMessage(4, {7}));
    if (options_.acceptDelayMs > 0) {
        s->wake.wait_for(lock, std::chrono::milliseconds(options_.acceptDelayMs), [&] { return s->ended; });
    }
    Json::Value accept(Json::objectValue);
    const int refuseCode = refuseCode_ != 0 ? refuseCode_.load() : options_.refuseCode;
    if (s->refused || refuseCode != 0) {
        accept["code"] = refuseCode != 0 ? refuseCode : 2;
        accept["desc"] = refuseCode != 0 ? options_.refuseText : descriptionProblem();
        s->send(gs::kAccept, accept);
        lock.unlock();
        s->connection->flush(std::chrono::milliseconds(500));
        s->connection->close();
        return;
    }
    // The match's time is set before the client hears that it runs, so an
    // end of every running match asked for from then on finds it.
    const Json::Value started = s->hello;
    lock.unlock();
    const int matchMs = options_.matchMs ? options_.matchMs(started) : 0;
    lock.lock();
    if (matchMs > 0 && s->matchEnd == Clock::time_point::max()) {
        s->matchEnd = s->began + std::chrono::milliseconds(matchMs);
    }
    accept["code"] = 0;
    accept["desc"] = "running";
    accept["decodeType"] = s->codec == VideoCodec::H265 ? 2 : 1;
    accept["width"] = s->width;
    accept["height"] = s->height;
    s->send(gs::kAccept, accept);
    // A room's game tells who sits where as it starts, watchers too.
    const Json::Value members = roomMembers(s->hello);
    if (!members.isNull()) s->send(gs::kNotify, members, true);
    s->accepted = true;
    // The others of the room hear of the newcomer; their sessions are
    // locked one at a time, never with this one held.
    lock.unlock();
    tellRoomOf(s, true);
    lock.lock();

    const VideoClip* clip = clipFor(s->codec, s->width, s->height);
    std::size_t index = 0;
    std::uint64_t loop = 0;
    std::uint64_t videoCount = 0, audioCount = 0;
    Clock::time_point videoStart{}, audioStart{}, videoBusyUntil{};
    std::size_t audioIndex = 0;
    const auto audioPeriod = std::chrono::duration<double>(double(AudioClip::kSamplesPerFrame) / tone_.sampleRate);
    std::string payload;
    while (!s->ended && !stopping_) {
        const auto now = Clock::now();
        if (now >= sessionEnd) {
            Json::Value kick(Json::objectValue);
            kick["reason"] = 0;
            kick["value"] = 0;
            kick["text"] = "test session over";
            s->send(gs::kKick, kick, true);
            break;
        }
        if (now >= s->matchEnd) {
            // The match is settled with nothing of the session held; its
            // end then follows the result.
            const Json::Value played = s->hello;
            lock.unlock();
            Json::Value notice = options_.matchOver ? options_.matchOver(played) : Json::Value();
            lock.lock();
            if (!notice.isObject()) {
                notice = Json::Value(Json::objectValue);
                notice["reason"] = 1;
                notice["value"] = 0;
                notice["text"] = "";
            }
            s->send(gs::kKick, notice, true);
            break;
        }
        if (now < s->stallUntil) {
            s->wake.wait_until(lock, s->stallUntil, [&] { return s->ended; });
            // Pacing starts again from now: a stalled server does not burst.
            videoStart = audioStart = Clock::now();
            videoCount = audioCount = 0;
            continue;
        }
        if (s->videoOn && !s->videoStarted) {
            s->videoStarted = true;
            index = 0;
            videoStart = now;
            videoCount = 0;
            changed();
        }
        if (!s->videoOn) s->videoStarted = false;
        if (s->audioOn && !s->audioStarted) {
            s->audioStarted = true;
            audioStart = now;
            audioCount = 0;
        }
        if (!s->audioOn) s->audioStarted = false;
        if (s->fpsChanged) {
            s->fpsChanged = false;
            videoStart = now;
            videoCount = 0;
        }
        if (s->pendingWidth > 0) {
            s->width = s->pendingWidth;
            s->height = s->pendingHeight;
            s->pendingWidth = s->pendingHeight = 0;
            clip = clipFor(s->codec, s->width, s->height);
            index = 0;
            ++loop;
            s->send(gs::kNotify, notifyMessage(28, {0, 0, s->width, s->height}), true);
        }
        while (!s->pongs.empty() && s->pongs.front().first <= now) {
            s->send(gs::kPong, s->pongs.front().second, true);
            s->pongs.pop_front();
        }
        const auto period = std::chrono::duration<double>(1.0 / s->fps);
        const auto videoDue = std::max(videoBusyUntil, videoStart + std::chrono::duration_cast<Clock::duration>(
                                                                        period * static_cast<double>(videoCount)));
        const auto audioDue =
            audioStart + std::chrono::duration_cast<Clock::duration>(audioPeriod * static_cast<double>(audioCount));
        Clock::time_point due = std::min(sessionEnd, s->matchEnd);
        if (s->videoStarted) due = std::min(due, videoDue);
        if (s->audioStarted) due = std::min(due, audioDue);
        if (!s->pongs.empty()) due = std::min(due, s->pongs.front().first);
        if (now < due) {
            s->wake.wait_until(lock, due);
            continue;
        }
        if (s->videoStarted && now >= videoDue) {
            if (s->keyRequested) {
                s->keyRequested = false;
                if (!clip->units()[index].key) {
                    // A stored clip cannot make a new key frame: go to the next one.
                    std::size_t next = index;
                    while (next < clip->units().size() && !clip->units()[next].key) ++next;
                    if (next == clip->units().size()) {
                        next = 0;
                        ++loop;
                    }
                    index = next;
                }
            }
            const AccessUnit& unit = clip->units()[index];
            gs::VideoHeader header;
            header.pts = loop * clip->units().size() + index;
            header.key = unit.key;
            header.width = clip->width;
            header.height = clip->height;
            payload = gs::encodeVideoHeader(header);
            payload.append(reinterpret_cast<const char*>(clip->data(unit)), unit.size);
            if (s->corrupt && s->codec == VideoCodec::H265) {
                for (std::size_t b = gs::kVideoHeaderSize + 4; b < payload.size(); ++b) {
                    payload[b] = static_cast<char>(static_cast<unsigned char>(payload[b]) * 31 + 7);
                }
            }
            const std::size_t bytes = payload.size();
            s->connection->send(gs::kVideo, std::move(payload));
            if (s->bandwidthCap > 0) {
                videoBusyUntil = now + std::chrono::microseconds(bytes * 1000000 / s->bandwidthCap);
            }
            {
                std::lock_guard<std::mutex> stats(mutex_);
                sent_.push_back({header.pts, header.width, header.height, header.key, bytes, nowUs()});
            }
            ++videoCount;
            if (++index == clip->units().size()) {
                index = 0;
                ++loop;
                if (!options_.loop) s->videoOn = false;
            }
            changed();
        }
        if (s->audioStarted && now >= audioDue) {
            const AccessUnit& frame = tone_.frames()[audioIndex];
            payload.clear();
            gs::putU64(payload, audioCount);
            payload.append(reinterpret_cast<const char*>(tone_.data(frame)), frame.size);
            s->connection->send(gs::kAudio, std::move(payload));
            audioIndex = (audioIndex + 1) % tone_.frames().size();
            ++audioCount;
            std::lock_guard<std::mutex> stats(mutex_);
            ++audioSent_;
        }
    }
    lock.unlock();
    s->connection->flush(std::chrono::milliseconds(200));
    // A close while the client's input still arrives resets the connection,
    // and a reset can take the kick with it before the client has read it:
    // the client gets a moment to read it and close first.
    lock.lock();
    s->wake.wait_for(lock, std::chrono::seconds(1), [&] { return s->peerGone || stopping_; });
    const Json::Value played = s->hello;
    const bool wasAccepted = s->accepted;
    const int kickedBy = s->kickedBy;
    lock.unlock();
    // Before the end is reported: the lobby still holds the leaver's seat,
    // which the others are told of.
    if (wasAccepted && !stopping_) tellRoomOf(s, false);
    s->connection->close();
    if (options_.sessionEnded && !stopping_) options_.sessionEnded(played);
    // Once the lobby has given the kicked player's seat back, the room hears
    // who sits where now.
    if (kickedBy >= 0 && !stopping_) tellSeatsAround(kickedBy);
}

void GameServer::pushNotification(const Json::Value& notify) {
    if (auto s = current()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->send(gs::kNotify, notify, true);
    }
}

void GameServer::kick(int reason, int value, const std::string& text) {
    if (auto s = current()) {
        Json::Value kick(Json::objectValue);
        kick["reason"] = reason;
        kick["value"] = value;
        kick["text"] = text;
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->send(gs::kKick, kick, true);
            s->ended = true;
            s->wake.notify_all();
        }
    }
}

void GameServer::endMatches() {
    for (const auto& [s, heard] : runningSessions()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->matchEnd == Clock::time_point::max()) continue;
        s->matchEnd = Clock::now();
        s->wake.notify_all();
    }
}

void GameServer::dropConnection() {
    if (auto s = current()) {
        {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->ended = true;
            s->peerGone = true;
            s->wake.notify_all();
        }
        s->connection->close();
    }
}

void GameServer::stall(std::chrono::milliseconds duration) {
    if (auto s = current()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->stallUntil = Clock::now() + duration;
        s->wake.notify_all();
    }
}

void GameServer::capBandwidth(std::size_t bytesPerSecond) {
    if (auto s = current()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->bandwidthCap = bytesPerSecond;
    }
}

void GameServer::addLatency(int milliseconds) { latencyMs_ = std::max(0, milliseconds); }

void GameServer::corruptH265(bool on) {
    if (auto s = current()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->corrupt = on;
    }
}

void GameServer::refuseStarts(int code) { refuseCode_ = code; }

void GameServer::changeResolution(int width, int height) {
    if (auto s = current()) {
        std::lock_guard<std::mutex> lock(s->mutex);
        if (clipFor(s->codec, width, height)) {
            s->pendingWidth = width;
            s->pendingHeight = height;
            s->wake.notify_all();
        }
    }
}

std::string GameServer::caFile() { return testserver::sharedTestTls().caFile; }

}  // namespace zerva_test
