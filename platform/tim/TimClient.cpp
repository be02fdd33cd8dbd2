#include "tim/TimClient.h"

#include "tarnix/transport/Socket.h"
#include "tim/Frame.h"
#include "tls/TlsStream.h"

#include <glog/logging.h>
#include <json/value.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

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
};

// One connection: its socket, its TLS stream, the answers it waits for.
// The reader thread owns a share of it, so whatever a callback does to the
// client (even dropping its last reference), the thread finishes on the
// link alone; the descriptor is closed only when both have let go, so it
// is never another connection's while the thread may still read it.
struct Client::Link {
    explicit Link(std::shared_ptr<Callbacks> handlers) : callbacks(std::move(handlers)) {}
    ~Link() {
        stream.reset();
        if (fd >= 0) ::close(fd);
    }

    void request(Json::Value& frame, Answer answer);
    void failPending(int code, const std::string& desc);
    void onFrame(const Json::Value& frame);
    static void readLoop(const std::shared_ptr<Link>& self);

    const std::shared_ptr<Callbacks> callbacks;
    int fd = -1;
    // Cleared by uninit, or by the reader once the connection has ended:
    // nothing more is written, and the reader hands on no frame it reads
    // afterwards.
    std::atomic<bool> open{true};
    std::mutex writeMutex; // and stream
    std::shared_ptr<tls::Stream> stream;
    std::mutex mutex; // pending and nextId
    std::map<int64_t, Answer> pending;
    int64_t nextId = 1;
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

int Client::init(const std::string& host, int port, const tls::ClientOptions& trust) {
    uninit();
    // Bounded: a server whose address swallows the connection (a dropped
    // route) costs the caller, the sign-in again after a loss among them,
    // the handshake's time at most, not the system's minutes.
    std::string error;
    const int fd = Tarnix::transport::connectSocket(host, port, kHandshakeTimeout, error);
    if (fd < 0) {
        LOG(WARNING) << "IM server not reached: " << error;
        return kErrNotConnected;
    }
    // A server that vanished without a word (power, route) is noticed by
    // the kernel's probes, as the lobby's connection is: the read fails and
    // the loss is reported like any other.
    Tarnix::transport::setKeepAlive(fd, 30, 10, 3);
    // The sign-in carries the user's signature: nothing goes out before the
    // server has proved who it is.
    std::shared_ptr<tls::Stream> stream;
    const auto context = tls::Context::client(trust, &error);
    if (context) {
        stream = tls::Stream::connect(context, fd, host, kHandshakeTimeout, &error);
    }
    if (!stream) {
        LOG(WARNING) << "IM server not trusted, connection closed: " << error;
        ::close(fd);
        return kErrNotConnected;
    }
    auto link = std::make_shared<Link>(callbacks_);
    link->fd = fd;
    link->stream = std::move(stream);
    std::lock_guard<std::mutex> lock(linkMutex_);
    link_ = link;
    reader_ = std::thread([link] { Link::readLoop(link); });
    return 0;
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
    ::shutdown(link->fd, SHUT_RDWR);
    if (reader.joinable()) {
        if (reader.get_id() == std::this_thread::get_id()) {
            // Asked from one of our own callbacks: the thread ends as soon
            // as it is back in its loop, on the link it holds.
            reader.detach();
        } else {
            reader.join();
        }
    }
    link->failPending(kErrConnectionLost, "connection closed");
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
    std::map<int64_t, Answer> waiting;
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.swap(pending);
    }
    const Json::Value none;
    for (auto& p : waiting) {
        p.second(code, desc, none);
    }
}

void Client::request(Json::Value& frame, Answer answer) {
    if (std::shared_ptr<Link> open = link()) {
        open->request(frame, std::move(answer));
    } else {
        answerNotConnected(std::move(answer));
    }
}

void Client::Link::request(Json::Value& frame, Answer answer) {
    int64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        id = nextId++;
        pending[id] = answer;
    }
    frame["id"] = Json::Int64(id);
    bool sent = false;
    {
        std::lock_guard<std::mutex> lock(writeMutex);
        if (stream && open) {
            const std::string bytes = encodeFrame(frame);
            sent = stream->writeAll(bytes.data(), bytes.size());
        }
    }
    if (!sent) {
        Answer mine;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = pending.find(id);
            if (it != pending.end()) {
                mine = std::move(it->second);
                pending.erase(it);
            }
        }
        answerNotConnected(std::move(mine));
    }
}

void Client::Link::readLoop(const std::shared_ptr<Link>& self) {
    FrameReader reader;
    char buffer[16384];
    while (self->open) {
        const long n = self->stream->readSome(buffer, sizeof(buffer));
        if (n <= 0) {
            break;
        }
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
    // Still open here means the peer or the network ended it, not uninit:
    // nothing more is written to it, and the owner hears of the loss.
    const bool lost = self->open.exchange(false);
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
        answer = std::move(it->second);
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
    Json::Value frame;
    frame["op"] = "send";
    frame["to"] = peer;
    Json::Value elem;
    elem["type"] = kElemText;
    elem["text"] = textBody;
    frame["elems"].append(elem);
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

void Client::getConversations(int messagesPerConversation,
                              std::function<void(int, const std::string&, const std::vector<Conversation>&)> done) {
    Json::Value frame;
    frame["op"] = "conversations";
    frame["count"] = messagesPerConversation;
    request(frame, [done](int code, const std::string& desc, const Json::Value& body) {
        const std::vector<Conversation> list = code == 0 ? readConversations(body) : std::vector<Conversation>();
        if (done) done(code, desc, list);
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
