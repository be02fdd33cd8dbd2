#include "tim/TimClient.h"

#include "tarnix/transport/Socket.h"
#include "tim/Frame.h"
#include "tls/TlsStream.h"

#include <glog/logging.h>
#include <json/value.h>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <iterator>

namespace tim {

namespace {

std::string text(const Json::Value& v, const char* key) {
    const Json::Value& x = v[key];
    return x.isString() ? x.asString() : std::string();
}

// The server's frames are read as untrusted input: a member of the wrong kind
// (or a number outside its type's range) reads as absent, never throws.
Message readMessage(const Json::Value& m) {
    Message message;
    message.sender = text(m, "sender");
    message.time = m["time"].isInt64() ? m["time"].asInt64() : 0;
    message.seq = m["seq"].isInt64() && m["seq"].asInt64() > 0 ? m["seq"].asInt64() : 0;
    message.msgid = text(m, "msgid");
    message.fromSelf = m["from_self"].isBool() && m["from_self"].asBool();
    const Json::Value& elems = m["elems"];
    if (elems.isArray()) {
        for (const Json::Value& e : elems) {
            if (!e.isObject()) continue;
            Elem elem;
            elem.type = e["type"].isInt() ? e["type"].asInt() : 0;
            elem.text = text(e, "text");
            message.elems.push_back(std::move(elem));
        }
    }
    return message;
}

} // namespace

std::vector<Message> Client::readMessages(const Json::Value& list) {
    std::vector<Message> messages;
    if (list.isArray()) {
        for (const Json::Value& m : list) {
            if (m.isObject()) messages.push_back(readMessage(m));
        }
    }
    return messages;
}

Stamp Client::readStamp(const Json::Value& body) {
    Stamp stamp;
    if (!body.isObject()) return stamp;
    // Both or neither: a sequence without its time orders nothing.
    const Json::Value& time = body["time"];
    const Json::Value& seq = body["seq"];
    if (time.isInt64() && seq.isInt64() && seq.asInt64() > 0) {
        stamp.time = time.asInt64();
        stamp.seq = seq.asInt64();
    }
    return stamp;
}

std::vector<Conversation> Client::readConversations(const Json::Value& body) {
    std::vector<Conversation> list;
    if (!body.isObject() || !body["list"].isArray()) return list;
    for (const Json::Value& c : body["list"]) {
        if (!c.isObject()) continue;
        Conversation conversation;
        conversation.type = c["type"].isInt() ? c["type"].asInt() : kConvNone;
        conversation.peer = text(c, "peer");
        conversation.unread = c["unread"].isInt() ? c["unread"].asInt() : 0;
        conversation.messages = readMessages(c["msgs"]);
        list.push_back(std::move(conversation));
    }
    return list;
}

std::vector<Profile> Client::readProfiles(const Json::Value& body) {
    std::vector<Profile> profiles;
    if (!body.isObject() || !body["profiles"].isArray()) return profiles;
    for (const Json::Value& p : body["profiles"]) {
        if (p.isObject()) profiles.push_back({text(p, "user"), text(p, "nickname"), text(p, "face_url")});
    }
    return profiles;
}

struct Client::Callbacks {
    std::mutex mutex;
    std::function<void(const std::vector<Message>&)> onMessages;
    std::function<void()> onKicked;
    std::function<void()> onLost;
    Timing timing;
};

// One connection: its socket, its TLS stream, the answers it waits for.
// The client's thread owns a share of it, so whatever a callback does to
// the client (even dropping its last reference), the thread finishes on the
// link alone; the descriptor is closed only when both have let go, so it
// is never another connection's while the thread may still read it.
struct Client::Link {
    enum class Phase { Resolving, Connecting, Open, Ended };

    explicit Link(std::shared_ptr<Callbacks> handlers) : callbacks(std::move(handlers)) {
        wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    ~Link() {
        stream.reset();
        if (fd >= 0) ::close(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    // `since`: the owner's clock when it is sent, where the sender knows it.
    void request(Json::Value& frame, Answer answer, double since = std::nan(""));
    void failPending(int code, const std::string& desc);
    void onFrame(const Json::Value& frame);
    // Ends the connection as the network would: the thread reads its end
    // and takes the loss path.
    void cut(const char* why);
    // Whether the connection has been quiet long enough for a ping.
    bool tick(double now);
    static void run(const std::shared_ptr<Link>& self, const std::string& host, int port,
                    const tls::ClientOptions& trust, const std::function<void(int)>& done);
    static void readLoop(const std::shared_ptr<Link>& self);
    static void writeLoop(const std::shared_ptr<Link>& self);

    const std::shared_ptr<Callbacks> callbacks;
    std::atomic<int> fd{-1};
    int wakeFd = -1; // wakes a connect under way
    std::atomic<Phase> phase{Phase::Resolving};
    // Set by a cut before it looks at the descriptor, read by the connect
    // once it has stored its socket: a cut that comes as the TCP connect
    // ends, before the handshake, still ends the handshake at once.
    std::atomic<bool> cutAsked{false};
    // Cleared by uninit, or by the thread once the connection has ended:
    // nothing more is written, and the thread hands on no frame it reads
    // afterwards.
    std::atomic<bool> open{true};
    // A frame came since the last tick.
    std::atomic<bool> heard{false};
    std::mutex writeMutex; // and stream
    std::shared_ptr<tls::Stream> stream;
    // Frames on their way out. The connection's writer sends them, never
    // the caller: a server that stops reading fills the socket's buffer,
    // and a write into it waits until the request's time-out cuts the
    // connection, which a waiting caller (the UI thread, its tick) could
    // not do.
    std::mutex outMutex; // everything below
    std::condition_variable outReady;
    std::deque<std::string> outbox;
    bool writing = false; // the writer takes frames
    struct Pending {
        Answer answer;
        double since = std::nan(""); // the owner's clock at the first tick that saw it
    };
    std::mutex mutex; // everything below
    std::map<int64_t, Pending> pending;
    int64_t nextId = 1;
    double connectingSince = std::nan("");
    double lastHeard = std::nan("");
    bool pinging = false;
};

namespace {
constexpr std::chrono::seconds kHandshakeTimeout{10};

// An answer that never reached the server, delivered from a thread of the
// layer as every other answer.
void answerNotConnected(std::function<void(int, const std::string&, const Json::Value&)> answer) {
    if (answer) std::thread([answer] { answer(kErrNotConnected, "not connected", Json::Value()); }).detach();
}
} // namespace

Client::Client() : callbacks_(std::make_shared<Callbacks>()) {}

Client::~Client() { uninit(); }

std::shared_ptr<Client::Link> Client::link() const {
    std::lock_guard<std::mutex> lock(linkMutex_);
    return link_;
}

bool Client::isInitialised() const {
    const std::shared_ptr<Link> open = link();
    return open && open->phase == Link::Phase::Open && open->open;
}

void Client::setTiming(const Timing& timing) {
    std::lock_guard<std::mutex> lock(callbacks_->mutex);
    callbacks_->timing = timing;
}

void Client::connect(const std::string& host, int port, const tls::ClientOptions& trust,
                     std::function<void(int)> done) {
    uninit();
    auto link = std::make_shared<Link>(callbacks_);
    std::lock_guard<std::mutex> lock(linkMutex_);
    link_ = link;
    reader_ = std::thread([link, host, port, trust, done = std::move(done)] { Link::run(link, host, port, trust, done); });
}

int Client::init(const std::string& host, int port, const tls::ClientOptions& trust) {
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> connected = result->get_future();
    connect(host, port, trust, [result](int code) { result->set_value(code); });
    // A connect that uninit ends from another thread never answers: the
    // link's end is waited for then.
    std::shared_ptr<Link> mine = link();
    while (connected.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (!mine || !mine->open) return kErrNotConnected;
    }
    return connected.get();
}

void Client::Link::run(const std::shared_ptr<Link>& self, const std::string& host, int port,
                       const tls::ClientOptions& trust, const std::function<void(int)>& done) {
    // Bounded: a server whose address swallows the connection (a dropped
    // route) costs the handshake's time at most, and the owner's tick or
    // uninit ends it sooner.
    std::string error;
    const int socket = Tarnix::transport::connectSocket(host, port, kHandshakeTimeout, error, self->wakeFd);
    self->phase = Phase::Connecting;
    if (socket >= 0) self->fd = socket;
    // uninit clears `open` before it looks at the descriptor: one of the
    // two sees the other.
    if (!self->open) {
        self->phase = Phase::Ended;
        return;
    }
    // The same with a cut (the owner's deadline for the connect): its
    // shutdown may have found no socket yet, so the handshake gets it here.
    if (socket >= 0 && self->cutAsked) ::shutdown(socket, SHUT_RDWR);
    std::shared_ptr<tls::Stream> stream;
    if (socket < 0) {
        LOG(WARNING) << "IM server not reached: " << error;
    } else {
        // A server that vanished without a word (power, route) is noticed
        // by the kernel's probes as well as by the client's own pings.
        Tarnix::transport::setKeepAlive(socket, 30, 10, 3);
        // The sign-in carries the user's signature: nothing goes out before
        // the server has proved who it is.
        const auto context = tls::Context::client(trust, &error);
        if (context) stream = tls::Stream::connect(context, socket, host, kHandshakeTimeout, &error);
        if (!stream) LOG(WARNING) << "IM server not trusted or not answering, connection closed: " << error;
    }
    if (!stream || !self->open) {
        self->phase = Phase::Ended;
        // Ended by uninit: nobody waits for a word.
        const bool told = self->open.exchange(false);
        if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
        if (told && done) done(kErrNotConnected);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(self->writeMutex);
        self->stream = std::move(stream);
    }
    {
        std::lock_guard<std::mutex> lock(self->outMutex);
        self->writing = true;
    }
    std::thread writer([self] { writeLoop(self); });
    self->phase = Phase::Open;
    if (done) done(0);
    readLoop(self);
    // The connection has been shut down: a write under way ends with it.
    {
        std::lock_guard<std::mutex> lock(self->outMutex);
        self->writing = false;
        self->outbox.clear();
    }
    self->outReady.notify_all();
    writer.join();
}

void Client::Link::writeLoop(const std::shared_ptr<Link>& self) {
    for (;;) {
        std::string bytes;
        {
            std::unique_lock<std::mutex> lock(self->outMutex);
            self->outReady.wait(lock, [&] { return !self->writing || !self->outbox.empty(); });
            if (!self->writing) return;
            bytes = std::move(self->outbox.front());
            self->outbox.pop_front();
        }
        bool sent = false;
        {
            std::lock_guard<std::mutex> lock(self->writeMutex);
            sent = self->stream && self->open && self->stream->writeAll(bytes.data(), bytes.size());
        }
        // A frame that did not go out leaves the connection in no state to
        // carry another: it ends, and every request waiting with it.
        if (!sent) {
            self->cut("a frame could not be written");
            return;
        }
    }
}

void Client::uninit() {
    std::shared_ptr<Link> link;
    std::thread reader;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        link = std::move(link_);
        reader = std::move(reader_);
    }
    if (!link) return;
    link->open = false;
    const uint64_t wake = 1;
    if (link->wakeFd >= 0 && ::write(link->wakeFd, &wake, sizeof wake) < 0) {
        LOG(WARNING) << "IM connect not woken";
    }
    const int socket = link->fd;
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
    if (reader.joinable()) {
        if (reader.get_id() == std::this_thread::get_id() || link->phase == Link::Phase::Resolving) {
            // Asked from one of our own callbacks, or while the server's
            // name is looked up (which nothing can cut short): the thread
            // ends by itself on the link it holds, and nobody waits for it.
            reader.detach();
        } else {
            reader.join();
        }
    }
    link->failPending(kErrConnectionLost, "connection closed");
}

void Client::tick(double now) {
    std::shared_ptr<Link> open = link();
    if (!open || !open->tick(now)) return;
    // A silent server, proxy or route is found out by asking: the answer
    // counts as heard, and none in time cuts the connection at a later tick.
    Json::Value frame;
    frame["op"] = "ping";
    std::weak_ptr<Link> weak = open;
    open->request(
        frame,
        [weak](int, const std::string&, const Json::Value&) {
            if (auto asked = weak.lock()) {
                std::lock_guard<std::mutex> lock(asked->mutex);
                asked->pinging = false;
            }
        },
        now);
}

void Client::Link::cut(const char* why) {
    if (!open) return;
    LOG(WARNING) << "IM connection cut: " << why;
    cutAsked = true;
    const uint64_t wake = 1;
    if (wakeFd >= 0 && ::write(wakeFd, &wake, sizeof wake) < 0) {
        LOG(WARNING) << "IM connect not woken";
    }
    const int socket = fd;
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

bool Client::Link::tick(double now) {
    Timing timing;
    {
        std::lock_guard<std::mutex> lock(callbacks->mutex);
        timing = callbacks->timing;
    }
    const char* cutting = nullptr;
    bool ping = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const Phase at = phase;
        if (at == Phase::Resolving || at == Phase::Connecting) {
            if (std::isnan(connectingSince)) connectingSince = now;
            if (now - connectingSince >= timing.connectTimeout) cutting = "no connection in time";
        } else if (at == Phase::Open) {
            if (heard.exchange(false) || std::isnan(lastHeard)) lastHeard = now;
            for (auto& entry : pending) {
                Pending& waiting = entry.second;
                if (std::isnan(waiting.since)) waiting.since = now;
                if (now - waiting.since >= timing.requestTimeout) cutting = "no answer in time";
            }
            if (!cutting && !pinging && pending.empty() && now - lastHeard >= timing.quietBeforePing) {
                pinging = true;
                ping = true;
            }
        }
    }
    if (cutting) cut(cutting);
    return ping;
}

void Client::setMessageCallback(std::function<void(const std::vector<Message>&)> onMessages) {
    std::lock_guard<std::mutex> lock(callbacks_->mutex);
    callbacks_->onMessages = std::move(onMessages);
}

void Client::setKickOfflineCallback(std::function<void()> onKicked) {
    std::lock_guard<std::mutex> lock(callbacks_->mutex);
    callbacks_->onKicked = std::move(onKicked);
}

void Client::setConnectionLostCallback(std::function<void()> onLost) {
    std::lock_guard<std::mutex> lock(callbacks_->mutex);
    callbacks_->onLost = std::move(onLost);
}

void Client::Link::failPending(int code, const std::string& desc) {
    std::map<int64_t, Pending> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.swap(pending);
        pinging = false;
    }
    const Json::Value none;
    for (auto& p : waiting) {
        p.second.answer(code, desc, none);
    }
}

void Client::request(Json::Value& frame, Answer answer) {
    if (std::shared_ptr<Link> open = link()) {
        open->request(frame, std::move(answer));
    } else {
        answerNotConnected(std::move(answer));
    }
}

void Client::Link::request(Json::Value& frame, Answer answer, double since) {
    int64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        id = nextId++;
        pending[id] = Pending{answer, since};
    }
    frame["id"] = Json::Int64(id);
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(outMutex);
        if (writing && open) {
            outbox.push_back(encodeFrame(frame));
            queued = true;
        }
    }
    if (queued) {
        outReady.notify_one();
        return;
    }
    Answer mine;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pending.find(id);
        if (it != pending.end()) {
            mine = std::move(it->second.answer);
            pending.erase(it);
        }
    }
    answerNotConnected(std::move(mine));
}

void Client::Link::readLoop(const std::shared_ptr<Link>& self) {
    FrameReader reader;
    char buffer[16384];
    while (self->open) {
        const long n = self->stream->readSome(buffer, sizeof(buffer));
        if (n <= 0) {
            break;
        }
        self->heard = true;
        reader.feed(buffer, static_cast<size_t>(n));
        Json::Value frame;
        FrameReader::Result result = FrameReader::Result::NeedMore;
        while (self->open && (result = reader.next(frame)) == FrameReader::Result::Frame) {
            // Nothing a frame or a callback does may end this thread (and
            // with it the process): the frame is logged and dropped.
            try {
                self->onFrame(frame);
            } catch (const std::exception& e) {
                LOG(ERROR) << "IM frame dropped (" << e.what() << ")";
            } catch (...) {
                LOG(ERROR) << "IM frame dropped";
            }
        }
        if (self->open && result == FrameReader::Result::Bad) {
            LOG(WARNING) << "IM server sent a malformed frame; connection closed";
            break;
        }
    }
    // Still open here means the peer, the network or a time-out ended it,
    // not uninit: nothing more is written to it, and the owner hears of the
    // loss.
    const bool lost = self->open.exchange(false);
    self->phase = Phase::Ended;
    ::shutdown(self->fd, SHUT_RDWR);
    self->failPending(kErrConnectionLost, "connection lost");
    if (!lost) return;
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> lock(self->callbacks->mutex);
        callback = self->callbacks->onLost;
    }
    if (callback) callback();
}

void Client::Link::onFrame(const Json::Value& frame) {
    const std::string op = text(frame, "op");
    if (op == "message") {
        const std::vector<Message> messages = readMessages(frame["msgs"]);
        std::function<void(const std::vector<Message>&)> callback;
        {
            std::lock_guard<std::mutex> lock(callbacks->mutex);
            callback = callbacks->onMessages;
        }
        if (callback) {
            callback(messages);
        }
        return;
    }
    if (op == "kick") {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(callbacks->mutex);
            callback = callbacks->onKicked;
        }
        if (callback) {
            callback();
        }
        return;
    }
    if (!frame["id"].isInt64()) {
        return;
    }
    Answer answer;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pending.find(frame["id"].asInt64());
        if (it == pending.end()) {
            return;
        }
        answer = std::move(it->second.answer);
        pending.erase(it);
    }
    const int code = frame["code"].isInt() ? frame["code"].asInt() : -1;
    answer(code, text(frame, "desc"), frame);
}

namespace {
Done orNothing(Done done) {
    return done ? done : [](int, const std::string&) {};
}
} // namespace

void Client::login(const std::string& identifier, const std::string& userSig, Done done) {
    Json::Value frame;
    frame["op"] = "login";
    frame["user"] = identifier;
    frame["sig"] = userSig;
    done = orNothing(std::move(done));
    request(frame, [done](int code, const std::string& desc, const Json::Value&) { done(code, desc); });
}

void Client::logout(Done done) {
    Json::Value frame;
    frame["op"] = "logout";
    done = orNothing(std::move(done));
    request(frame, [done](int code, const std::string& desc, const Json::Value&) { done(code, desc); });
}

void Client::setNickName(const std::string& nickname, Done done) {
    Json::Value frame;
    frame["op"] = "set_profile";
    frame["nickname"] = nickname;
    done = orNothing(std::move(done));
    request(frame, [done](int code, const std::string& desc, const Json::Value&) { done(code, desc); });
}

void Client::setFaceURL(const std::string& url, Done done) {
    Json::Value frame;
    frame["op"] = "set_profile";
    frame["face_url"] = url;
    done = orNothing(std::move(done));
    request(frame, [done](int code, const std::string& desc, const Json::Value&) { done(code, desc); });
}

void Client::sendText(const std::string& peer, const std::string& textBody, Done done) {
    done = orNothing(std::move(done));
    sendText(peer, textBody, std::string(), [done](int code, const std::string& desc, const Stamp&) { done(code, desc); });
}

void Client::sendText(const std::string& peer, const std::string& textBody, const std::string& msgid, SendDone done) {
    Json::Value frame;
    frame["op"] = "send";
    frame["to"] = peer;
    if (!msgid.empty()) frame["msgid"] = msgid;
    Json::Value elem;
    elem["type"] = kElemText;
    elem["text"] = textBody;
    frame["elems"].append(elem);
    request(frame, [done](int code, const std::string& desc, const Json::Value& body) {
        if (done) done(code, desc, code == 0 ? readStamp(body) : Stamp());
    });
}

namespace {

// One page of a conversation's history, after a sequence or before one.
Json::Value historyFrame(const std::string& peer, const char* bound, int64_t seq, int count) {
    Json::Value frame;
    frame["op"] = "history";
    frame["peer"] = peer;
    frame[bound] = Json::Int64(seq);
    frame["count"] = count;
    return frame;
}

std::function<void(int, const std::string&, const Json::Value&)> messagesAnswer(MessagesDone done) {
    return [done = std::move(done)](int code, const std::string& desc, const Json::Value& body) {
        const std::vector<Message> messages =
            code == 0 && body.isObject() ? Client::readMessages(body["msgs"]) : std::vector<Message>();
        if (done) done(code, desc, messages);
    };
}

} // namespace

void Client::getHistory(const std::string& peer, int64_t afterSeq, int count, MessagesDone done) {
    Json::Value frame = historyFrame(peer, "after", afterSeq, count);
    request(frame, messagesAnswer(std::move(done)));
}

void Client::getHistoryBefore(const std::string& peer, int64_t beforeSeq, int count, MessagesDone done) {
    Json::Value frame = historyFrame(peer, "before", beforeSeq, count);
    request(frame, messagesAnswer(std::move(done)));
}

void Client::ping(Done done) {
    Json::Value frame;
    frame["op"] = "ping";
    done = orNothing(std::move(done));
    request(frame, [done](int code, const std::string& desc, const Json::Value&) { done(code, desc); });
}

void Client::setRead(const std::string& peer, Done done) {
    Json::Value frame;
    frame["op"] = "read";
    frame["peer"] = peer;
    done = orNothing(std::move(done));
    request(frame, [done](int code, const std::string& desc, const Json::Value&) { done(code, desc); });
}

struct Client::ConversationRead {
    int messagesPerConversation = 0;
    ConversationsDone done;
    std::string after; // the page asked for begins after this peer ("": the first)
    std::vector<Conversation> list;
};

void Client::getConversations(int messagesPerConversation, ConversationsDone done) {
    auto read = std::make_shared<ConversationRead>();
    read->messagesPerConversation = messagesPerConversation;
    read->done = std::move(done);
    askConversationPage(link(), read);
}

void Client::askConversationPage(const std::shared_ptr<Link>& open, const std::shared_ptr<ConversationRead>& read) {
    if (!open) {
        answerNotConnected([read](int code, const std::string& desc, const Json::Value&) {
            if (read->done) read->done(code, desc, {});
        });
        return;
    }
    Json::Value frame;
    frame["op"] = "conversations";
    frame["count"] = read->messagesPerConversation;
    frame["limit"] = kConversationsPage;
    if (!read->after.empty()) frame["after"] = read->after;
    const std::weak_ptr<Link> weak = open;
    open->request(frame, [weak, read](int code, const std::string& desc, const Json::Value& body) {
        if (code != 0) {
            if (read->done) read->done(code, desc, {});
            return;
        }
        std::vector<Conversation> page = readConversations(body);
        // The next page begins after the last peer of this one; a server
        // that names no later one has answered them all.
        const std::string next = text(body, "next");
        const bool more = !page.empty() && next > read->after;
        std::move(page.begin(), page.end(), std::back_inserter(read->list));
        if (more && read->list.size() < kMostConversations) {
            read->after = next;
            askConversationPage(weak.lock(), read);
            return;
        }
        if (more) LOG(WARNING) << "IM conversations read stopped at " << read->list.size();
        if (read->done) read->done(0, "", read->list);
    });
}

void Client::getProfiles(const std::vector<std::string>& identifiers,
                         std::function<void(int, const std::string&, const std::vector<Profile>&)> done) {
    Json::Value frame;
    frame["op"] = "profiles";
    frame["users"] = Json::Value(Json::arrayValue);
    for (const std::string& id : identifiers) {
        frame["users"].append(id);
    }
    request(frame, [done](int code, const std::string& desc, const Json::Value& body) {
        const std::vector<Profile> profiles = code == 0 ? readProfiles(body) : std::vector<Profile>();
        if (done) done(code, desc, profiles);
    });
}

} // namespace tim
