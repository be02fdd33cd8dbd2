#pragma once

#include <atomic>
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

// Instant-messaging test server on 127.0.0.1 (port 0), over TLS with the
// test process's shared identity (clients trust caFile()): accounts sign in with
// any non-empty signature, keep a nickname and face URL, and exchange
// one-to-one text messages that are stored per conversation and pushed to
// the receiver when online. A second sign-in of an account kicks the first.
// Every message stored is stamped with the server's clock (never before the
// last stamp) and the next of one sequence over all of them, which orders
// the messages of a second; a client that was away reads what it missed by
// that sequence ("history": the page after a sequence, or the newest page
// before one).
class ImTestServer {
public:
    // Listens on 127.0.0.1 at `port` (0: one the system picks).
    explicit ImTestServer(int port = 0);
    ~ImTestServer(); // stops accepting, closes every connection, joins
    ImTestServer(const ImTestServer&) = delete;
    ImTestServer& operator=(const ImTestServer&) = delete;

    int port() const { return port_; }
    // The authority clients trust to reach this server.
    static std::string caFile();
    // Adds a system conversation (type 3) to every account's list.
    void addSystemConversation(const std::string& peer);
    // The next request of this op fails with the code (`times` requests in
    // a row); with `passing`, that many requests of it are served first.
    void failNext(const std::string& op, int code, int passing = 0, int times = 1);
    // Every failure asked for and not met yet is forgotten.
    void clearFailures();
    // A text in the user's conversation with `peer` only, under the sender
    // and sequence given (0: the next one), whatever they are: what a broken
    // or hostile service hands out as that conversation's.
    void plantInHistory(const std::string& user, const std::string& peer, const std::string& sender,
                        const std::string& text, int64_t seq);
    // Answers of this op are kept back (the request itself is served) until
    // releaseAnswers, which sends them in order; for a sender that has moved
    // on before its answer.
    void holdAnswers(const std::string& op);
    void releaseAnswers(const std::string& op);
    // How many answers of the op are kept back now.
    size_t heldAnswers(const std::string& op) const;
    // While set, a page before a sequence (the newest page of all aside)
    // holds the one message just below it and fills the rest with those at
    // and above it, the same ones again where there are too few: a hostile
    // service's pages back, each overlapping the last one by all but one.
    void setOverlappingPagesBefore(bool overlapping) { overlappingBefore_ = overlapping; }
    // Pages before a sequence of conversations with `peer` served since
    // the start (the newest pages of all included).
    int pagesBefore(const std::string& peer) const;
    // What an account shows to others before it signs in and sets its own.
    void setProfile(const std::string& user, const std::string& nickname, const std::string& faceUrl);
    // A text message from `from` to `to` that is already in both histories
    // (read), as if sent at `time`; a seeded chat history.
    void addHistory(const std::string& from, const std::string& to, const std::string& text, int64_t time);
    // Each element's type and text of one message.
    using Elements = std::vector<std::pair<int, std::string>>;
    // The same with the elements of a message as it was sent, under the
    // sequence it had (a history kept over a restart; 0: the next one) and
    // the identity its sender gave it.
    void addHistory(const std::string& from, const std::string& to, const Elements& elems, int64_t time,
                    int64_t seq = 0, const std::string& msgid = std::string());
    // Called with every message stored from now on (sent by a client or
    // delivered), once it is in both histories, on the thread that stored
    // it and with nothing of the server locked: who keeps the histories
    // over a restart.
    using StoredHook = std::function<void(const std::string& from, const std::string& to, const Elements& elems,
                                          int64_t time, int64_t seq, const std::string& msgid)>;
    void onStored(StoredHook hook);
    // The server's clock runs this many seconds from the machine's: a
    // server whose stamps are minutes ahead of (or behind) its clients'.
    void setClockOffset(int64_t seconds) { clockOffset_ = seconds; }
    // The sequence of the last message stored (0: none yet).
    int64_t lastSequence() const;
    // The server starts anew, as one restored without its messages or
    // moved to another that counts from the start: every message stored,
    // identity and unread count is forgotten, the sequence starts again
    // from 0 (the clock goes on), and every connection ends as a restart
    // ends it. Profiles and system conversations stay.
    void startAnew();
    // Sends of a message already stored (the same sender and identity) that
    // were answered with its stamp instead of storing it again.
    int repeatedSends() const { return repeatedSends_.load(); }
    // Text elements from `from` to `to`, stored and pushed one frame each as
    // if `from` had sent them one after another: a partner's burst without
    // a client of his own. Pushed only while `to` is online.
    void deliver(const std::string& from, const std::string& to, const std::vector<std::string>& texts);
    // The same with a sender of its own for each text (sender, text): many
    // partners writing at once, each without a client of his own.
    void deliverEach(const std::vector<std::pair<std::string, std::string>>& sentTexts, const std::string& to);
    // Texts of user's conversation with peer, oldest first.
    std::vector<std::string> history(const std::string& user, const std::string& peer) const;
    // The same with each message's sequence (sequence, text).
    std::vector<std::pair<int64_t, std::string>> sequencedHistory(const std::string& user,
                                                                  const std::string& peer) const;
    // Messages of peer that user has not marked read.
    int unread(const std::string& user, const std::string& peer) const;
    int connectionCount() const { return connections_.load(); }
    // Connections accepted since the start, refused ones included.
    int acceptedCount() const { return accepted_.load(); }
    // Ends the account's connection as a dropped network does, without a
    // word; false when it has none.
    bool dropConnection(const std::string& user);
    // The same for every account signed in now; how many there were.
    int dropEveryConnection();
    // While set, every new connection is closed as soon as it is accepted,
    // before its handshake: a server that is down for its clients.
    void setRefusing(bool refusing) { refusing_ = refusing; }
    // How the server fails the connections it accepts from now on, step by
    // step of a sign-in: what a relay, a proxy or a hung server does.
    enum class Fault {
        None,
        ResetAtHandshake,  // closed right after the connect, before the handshake
        SilentAtHandshake, // the connect taken, the handshake never answered
        ResetAtSignIn,     // closed when the sign-in comes, without its answer
        SilentAtSignIn,    // the sign-in never answered, the connection kept
        ResetAfterSignIn,  // the sign-in answered, then closed at once
        SilentAfterSignIn, // the sign-in answered, then nothing more read or sent
    };
    // For the next `connections` connections accepted (all from now on for
    // -1), until set again.
    void setFault(Fault fault, int connections = -1);
    // The account's connection stays open but the server hears and says
    // nothing on it from now on; false when it has none.
    bool silence(const std::string& user);
    // Sign-ins answered since the start, refused ones included.
    int signIns() const { return signIns_.load(); }
    // Frames of the op that reached the server since the start, whatever
    // it did with them (a fault may have swallowed them).
    int received(const std::string& op) const;
    // Whether the account is signed in on a connection now.
    bool isOnline(const std::string& user) const;
    // The server reads nothing more of the account's connection (what it
    // read already is served): a peer whose receive buffer stays full, so
    // the client's writes fill its send buffer; false when it has none.
    bool stopReading(const std::string& user);
    // Sends `body` as one frame, exactly as given (a hostile server's frame),
    // to the account when it is online; false when it is not.
    bool pushRaw(const std::string& user, const std::string& body);

private:
    struct Stored {
        std::string sender;
        std::string text;   // the first element's text
        Elements elems;
        int64_t time = 0;
        int64_t seq = 0;
        std::string msgid;
    };
    struct Conversation {
        std::vector<Stored> messages; // by sequence
        int unread = 0;
    };
    struct Session;

    // The session the account is signed in on now, or none.
    std::shared_ptr<Session> onlineSession(const std::string& user) const;
    void acceptLoop();
    void serve(std::shared_ptr<Session> session);
    void handle(const std::shared_ptr<Session>& session, const Json::Value& frame);
    // Stores a sent message in both histories and gives the push for the
    // receiver (null when he is offline) and the message as stored. Under
    // mutex_.
    std::shared_ptr<Session> storeSent(Stored stored, const std::string& to, Json::Value& push, Stored& kept);
    // Tells the hook of a message stored; not under mutex_.
    void tellStored(const Stored& kept, const std::string& to);
    // One message as a frame carries it to `viewer`.
    static Json::Value messageFrame(const Stored& stored, const std::string& viewer);
    // Puts a stored message into both histories at its sequence. Under mutex_.
    void file(const Stored& stored, const std::string& to);
    // At most `count` messages of user's conversation with peer after the
    // sequence `after`, oldest first. Under mutex_.
    std::vector<Stored> storedAfter(const std::string& user, const std::string& peer, int64_t after, int count) const;
    // The newest `count` at most of them before the sequence `before` (0:
    // the newest of all), oldest first. Under mutex_.
    std::vector<Stored> storedBefore(const std::string& user, const std::string& peer, int64_t before,
                                     int count) const;
    // The page setOverlappingPagesBefore hands out instead. Under mutex_.
    std::vector<Stored> overlappingBefore(const std::string& user, const std::string& peer, int64_t before,
                                          int count) const;
    // The messages of user's conversation with peer, by sequence; null for
    // none. Under mutex_.
    const std::vector<Stored>* storedOf(const std::string& user, const std::string& peer) const;
    static void reply(const std::shared_ptr<Session>& session, const Json::Value& frame);
    static void send(const std::shared_ptr<Session>& session, const std::string& bytes);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> accepted_{0};
    std::atomic<bool> refusing_{false};
    std::atomic<int> signIns_{0};
    Fault fault_ = Fault::None; // under mutex_
    int faultLeft_ = -1;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::vector<std::shared_ptr<Session>> sessions_;
    std::map<std::string, std::weak_ptr<Session>> online_;
    std::map<std::string, std::pair<std::string, std::string>> profiles_; // nickname, face URL
    std::map<std::string, std::map<std::string, Conversation>> conversations_; // user -> peer -> conversation
    std::vector<std::string> systemPeers_;
    std::map<std::string, int> failures_;
    std::map<std::string, int> failurePasses_;
    std::map<std::string, int> failureTimes_;
    std::map<std::string, int> received_; // by op
    std::map<std::string, std::vector<std::pair<std::shared_ptr<Session>, Json::Value>>> held_; // by op
    int64_t clock_ = 1700000000; // the last stamp given
    std::atomic<int64_t> clockOffset_{0};
    int64_t sequence_ = 0; // the last sequence given
    // The stamp (time, sequence) of each message stored under an identity,
    // by its sender and that identity.
    std::map<std::pair<std::string, std::string>, std::pair<int64_t, int64_t>> identities_;
    std::atomic<int> repeatedSends_{0};
    std::atomic<bool> overlappingBefore_{false};
    std::map<std::string, int> pagesBefore_; // by peer, under mutex_
    StoredHook storedHook_;
};
