#pragma once

#include "tls/TlsContext.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Json {
class Value;
}

namespace tls {
class Stream;
}

// The client's instant-messaging layer: one TLS connection to the messaging
// server (its certificate verified before the sign-in's signature is sent),
// speaking length-prefixed JSON frames (tim/Frame.h). Every answer
// and every push is delivered on the layer's own thread, never on the
// caller's; callers hand results to their UI thread themselves. A request
// never waits for the network either: its frame is written by the
// connection's own writer. Every request has a time-out on the owner's
// clock (Timing, tick), whether it waits for its answer or for room to be
// written.
namespace tim {

enum ElemType { kElemText = 1 };
enum ConversationType { kConvNone = 0, kConvC2C = 1, kConvGroup = 2, kConvSystem = 3 };

// Error codes of the layer itself (the server adds its own).
constexpr int kErrNotConnected = 6014;
constexpr int kErrConnectionLost = 6012;
constexpr int kErrNotLoggedIn = 6013;
constexpr int kErrInvalidReceiver = 6011;

struct Elem {
    int type = kElemText;
    std::string text;
};

struct Message {
    std::string sender;
    bool fromSelf = false;
    int64_t time = 0; // seconds
    // The server's one counter over every message it stores: it orders the
    // messages of one second, and names a message whichever copy of it
    // comes (0: the server gave none).
    int64_t seq = 0;
    // The identity the sender's client gave the message (empty: none).
    std::string msgid;
    std::vector<Elem> elems;
};

// The stamp the server gave a text it stored: its time and sequence (0 when
// the answer named none).
struct Stamp {
    int64_t time = 0;
    int64_t seq = 0;
};

struct Conversation {
    int type = kConvNone;
    std::string peer;
    int unread = 0;
    std::vector<Message> messages; // newest first, at most the number asked for
};

struct Profile {
    std::string identifier;
    std::string nickname;
    std::string faceUrl;
};

using Done = std::function<void(int code, const std::string& desc)>;
using SendDone = std::function<void(int code, const std::string& desc, const Stamp& stored)>;
using MessagesDone = std::function<void(int code, const std::string& desc, const std::vector<Message>& messages)>;

// How long the client waits, in seconds of the clock its owner ticks it
// with (tick). Nothing of the connection is left to the kernel's minutes:
// a server that stops answering, a proxy that stops passing and a
// half-open route all end the connection as lost.
struct Timing {
    // A request without its answer this long: the connection is lost.
    double requestTimeout = 15;
    // Nothing heard this long: the client asks the server ("ping"), and
    // that request too has its time-out.
    double quietBeforePing = 30;
    // The connection and its handshake.
    double connectTimeout = 15;
};

class Client {
public:
    Client();
    // Closes the connection and joins the client's thread; from one of the
    // client's own callbacks the thread ends by itself once it returns.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Connects to the server and verifies it (the system's certificate
    // store, or the authorities in `trust.caFile`) on the client's own
    // thread, which then reads the connection: `done` runs there once, with
    // 0 or kErrNotConnected, unless uninit came first. Nothing waits for the
    // connect: uninit ends it at once (a name still being looked up is left
    // to end by itself).
    void connect(const std::string& host, int port, const tls::ClientOptions& trust, std::function<void(int)> done);
    // The same, waiting for the result; 0 or kErrNotConnected.
    int init(const std::string& host, int port, const tls::ClientOptions& trust = {});
    // Closes the connection; requests still waiting end with kErrConnectionLost.
    void uninit();
    bool isInitialised() const;

    void setTiming(const Timing& timing);
    // The owner's clock, in seconds, from any one thread, at least every
    // second or so while the client is in use: requests that waited past
    // their time-out, a connect past its own, and a connection silent past
    // its ping's end the connection as the network would (the loss path:
    // waiting requests end with kErrConnectionLost, then the lost callback).
    void tick(double now);

    void setMessageCallback(std::function<void(const std::vector<Message>&)> onMessages);
    void setKickOfflineCallback(std::function<void()> onKicked);
    // Runs once on the layer's thread when the server or the network ends
    // the connection, or a time-out does (never after uninit), once the
    // requests still waiting have ended with kErrConnectionLost; requests
    // made afterwards end with kErrNotConnected. Nothing connects again by
    // itself: the caller decides.
    void setConnectionLostCallback(std::function<void()> onLost);

    void login(const std::string& identifier, const std::string& userSig, Done done);
    void logout(Done done);
    void setNickName(const std::string& nickname, Done done);
    void setFaceURL(const std::string& url, Done done);
    void sendText(const std::string& peer, const std::string& text, Done done);
    // The same under the message's identity, made once by the caller and
    // given again by every resend of it: the server stores it once, and
    // answers a resend of a message it has with that message's stamp.
    void sendText(const std::string& peer, const std::string& text, const std::string& msgid, SendDone done);
    // The messages of the conversation with `peer` the server stored after
    // the one of sequence `afterSeq`, oldest first, at most `count`: what a
    // client that was away missed, read a page at a time.
    void getHistory(const std::string& peer, int64_t afterSeq, int count, MessagesDone done);
    // The newest messages of the conversation the server stored before the
    // one of sequence `beforeSeq` (0: the newest of all), oldest first, at
    // most `count`: a conversation read from its newest end back.
    void getHistoryBefore(const std::string& peer, int64_t beforeSeq, int count, MessagesDone done);
    // Marks the whole one-to-one conversation with `peer` read.
    void setRead(const std::string& peer, Done done);
    // Whether the server is there: its answer, or the connection's end.
    void ping(Done done);
    // Every conversation with its newest messages, read kConversationsPage
    // conversations a frame (a server that pages nothing answers them all
    // at once), handed over whole: however many an account has, no answer
    // outgrows a frame. At most kMostConversations are read.
    static constexpr int kConversationsPage = 20;
    static constexpr size_t kMostConversations = 200000;
    using ConversationsDone = std::function<void(int, const std::string&, const std::vector<Conversation>&)>;
    void getConversations(int messagesPerConversation, ConversationsDone done);
    void getProfiles(const std::vector<std::string>& identifiers,
                     std::function<void(int, const std::string&, const std::vector<Profile>&)> done);

    // How the server's frames are read, for any bytes at all: members of the
    // wrong kind read as absent and nothing throws. `list` is a frame's
    // "msgs"; `body` an answer to "conversations" or "profiles", or to
    // "send" for its stamp.
    static std::vector<Message> readMessages(const Json::Value& list);
    static Stamp readStamp(const Json::Value& body);
    static std::vector<Conversation> readConversations(const Json::Value& body);
    static std::vector<Profile> readProfiles(const Json::Value& body);

private:
    using Answer = std::function<void(int code, const std::string& desc, const Json::Value& body)>;
    struct Callbacks;
    struct Link;

    std::shared_ptr<Link> link() const;
    void request(Json::Value& frame, Answer answer);
    // One page of a read of the conversations, and the next once it came.
    struct ConversationRead;
    static void askConversationPage(const std::shared_ptr<Link>& open, const std::shared_ptr<ConversationRead>& read);

    // Kept for every connection the client opens, set before or after it.
    const std::shared_ptr<Callbacks> callbacks_;
    // The connection, shared with the client's thread: the thread holds it
    // to its end and touches nothing else of the client, which may be gone
    // by then (dropped from one of its own callbacks).
    mutable std::mutex linkMutex_; // and reader_
    std::shared_ptr<Link> link_;
    std::thread reader_;
};

} // namespace tim
