/*
 * Runs an instant-messaging server inside the test process: one thread accepts connections, and
 * each connection taken gets a thread that does the TLS handshake, cuts the input into frames and
 * hands them to handle(). handle() works out an answer under mutex_, which guards the accounts,
 * conversations, planned failures and kept-back answers, and sends it after letting go of the
 * lock. Writing to a connection goes through send() under that session's writeMutex, so pushes and
 * answers from different threads don't mix. The two mutexes are not held together anywhere, so a
 * client that is slow to read blocks its writers but not the server's state. The calls made by
 * tests change or read the same state from their own threads.
 */
#include "ImTestServer.h"

#include "http/TestCertificates.h"
#include "tim/Frame.h"
#include "tls/TlsStream.h"

#include <json/value.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <ctime>

// sessions_ keeps a session until the server is destroyed, also after its connection has ended.
// The weak pointers in online_ therefore don't expire with the connection: an account goes offline
// by being erased from online_.
struct ImTestServer::Session {
    // Shut down when the connection ends but closed in the server's destructor, so another thread
    // that still holds the session can't hit a descriptor number that was given out again.
    int fd = -1;
    std::mutex writeMutex;
    // Put in place and written to under writeMutex, but read by the session's own thread without
    // it.
    std::unique_ptr<tls::Stream> stream; // set by the session's thread before any frame
    // Guarded by mutex_, not by writeMutex: a sign-in elsewhere or dropConnection clears it from
    // another thread.
    std::string user; // signed-in account, empty when none
    // Set before the session's thread starts and not changed after, so it is read without a lock.
    Fault fault = Fault::None;
    // Nothing more is answered or pushed (set once, under writeMutex).
    bool silent = false;
    // Nothing more is read: what the client writes fills the connection.
    std::atomic<bool> deaf{false};
};

// acceptLoop counts `connections` down. With 2, the first connection takes the fault and leaves 1,
// the second takes it, leaves 0 and resets fault_ to None, and the third is served normally. A
// negative count is not counted down, and 0 applies the fault to no connection.
void ImTestServer::setFault(Fault fault, int connections) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = fault;
    faultLeft_ = connections;
}

// The shared pointer returned keeps the session usable after mutex_ is released, so callers can
// take writeMutex or write without holding up the server. The account may have gone offline by
// then.
std::shared_ptr<ImTestServer::Session> ImTestServer::onlineSession(const std::string& user) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto online = online_.find(user);
    return online != online_.end() ? online->second.lock() : nullptr;
}

// Taking writeMutex lets a frame that is being written go out whole; what comes to send() after
// that is dropped.
bool ImTestServer::silence(const std::string& user) {
    std::shared_ptr<Session> session = onlineSession(user);
    if (!session) return false;
    std::lock_guard<std::mutex> lock(session->writeMutex);
    session->silent = true;
    return true;
}

// serve() looks at the flag between reads, so a read it is already waiting in still finishes and
// its frames are handled first.
bool ImTestServer::stopReading(const std::string& user) {
    std::shared_ptr<Session> session = onlineSession(user);
    if (!session) return false;
    session->deaf = true;
    return true;
}

std::string ImTestServer::caFile() { return testserver::sharedTestTls().caFile; }

// The socket listens before the constructor returns, so a client can connect at once. The accept
// thread starts last, when the members and port_ that other code relies on are set.
ImTestServer::ImTestServer(int port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // A port of its own again right after a restart, while the old
    // connections still linger.
    const int reuse = 1;
    if (listenFd_ >= 0) ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    // On failure port_ stays 0 and no thread is started; that is how a caller can tell. The
    // destructor still closes the descriptor if there is one.
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        return;
    }
    // With port 0 the system picks the port at bind, so the real one has to be read back.
    socklen_t size = sizeof(address);
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The order matters. Shutting the listening socket down wakes accept4, and joining that thread
// first means no session is added afterwards. Then the sessions are shut down, which wakes their
// threads, and the descriptors are closed once no thread uses them.
ImTestServer::~ImTestServer() {
    stop_ = true;
    if (listenFd_ >= 0) {
        ::shutdown(listenFd_, SHUT_RDWR);
    }
    if (acceptThread_.joinable()) {
        acceptThread_.join();
    }
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& session : sessions_) {
            ::shutdown(session->fd, SHUT_RDWR);
        }
        threads.swap(threads_);
    }
    // Joined without mutex_, because serve() takes it on its way out and the join would wait
    // forever. That is why the threads were swapped into a local vector.
    for (auto& t : threads) {
        t.join();
    }
    for (auto& session : sessions_) {
        ::close(session->fd);
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
}

void ImTestServer::addSystemConversation(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    systemPeers_.push_back(peer);
}

void ImTestServer::holdAnswers(const std::string& op) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The entry itself is the switch: handle() keeps an answer back when the op has one, even an
    // empty one. Holding an op twice leaves the answers kept so far in place.
    held_[op];
}

void ImTestServer::releaseAnswers(const std::string& op) {
    std::vector<std::pair<std::shared_ptr<Session>, Json::Value>> kept;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto holding = held_.find(op);
        if (holding == held_.end()) return;
        // Taken out and the entry erased under the lock, so later answers go straight out; the
        // sending itself is done unlocked.
        kept = std::move(holding->second);
        held_.erase(holding);
    }
    for (const auto& [session, answer] : kept) reply(session, answer);
}

size_t ImTestServer::heldAnswers(const std::string& op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto holding = held_.find(op);
    return holding == held_.end() ? 0 : holding->second.size();
}

// The three maps are filled together and erased together, and a second call for the same op
// replaces what was left of the first.
void ImTestServer::failNext(const std::string& op, int code, int passing, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_[op] = code;
    failurePasses_[op] = passing;
    failureTimes_[op] = times;
}

void ImTestServer::clearFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.clear();
    failurePasses_.clear();
    failureTimes_.clear();
}

// Touches one side of the conversation and neither the unread count nor identities_. A sequence
// given by the caller doesn't move sequence_ either, so the next real message is numbered as if
// nothing had been planted.
void ImTestServer::plantInHistory(const std::string& user, const std::string& peer, const std::string& sender,
                                  const std::string& text, int64_t seq) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stored stored;
    stored.sender = sender;
    stored.elems.emplace_back(1, text);
    stored.text = text;
    clock_ = std::max<int64_t>(clock_, static_cast<int64_t>(std::time(nullptr)) + clockOffset_);
    stored.time = clock_;
    stored.seq = seq > 0 ? seq : ++sequence_;
    auto& messages = conversations_[user][peer].messages;
    messages.insert(std::upper_bound(messages.begin(), messages.end(), stored,
                                     [](const Stored& a, const Stored& b) { return a.seq < b.seq; }),
                    stored);
}

void ImTestServer::setProfile(const std::string& user, const std::string& nickname, const std::string& faceUrl) {
    std::lock_guard<std::mutex> lock(mutex_);
    profiles_[user] = {nickname, faceUrl};
}

void ImTestServer::addHistory(const std::string& from, const std::string& to, const std::string& text,
                              int64_t time) {
    addHistory(from, to, Elements{{1, text}}, time);
}

// Unread counts stay as they are and the hook is not told, so a history can be loaded again
// without being reported as new.
void ImTestServer::addHistory(const std::string& from, const std::string& to, const Elements& elems, int64_t time,
                              int64_t seq, const std::string& msgid) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stored stored;
    stored.sender = from;
    stored.elems = elems;
    if (!elems.empty()) stored.text = elems.front().second;
    stored.time = time;
    stored.seq = seq > 0 ? seq : sequence_ + 1;
    stored.msgid = msgid;
    // A given sequence can raise the counter but not lower it. With sequence_ at 5, a message
    // filed under 9 makes the next one 10, while one filed under 3 goes to its place and the next
    // is still 6.
    sequence_ = std::max(sequence_, stored.seq);
    // Lets a client's resend of a message from before a restart be recognised and answered with
    // its old stamp.
    if (!msgid.empty()) identities_[{from, msgid}] = {stored.time, stored.seq};
    file(stored, to);
    // Live messages are stamped after the history, so they sort after it.
    if (time >= clock_) clock_ = time + 1;
}

// Inserting with upper_bound keeps both vectors sorted by sequence, which the binary searches of
// the paging methods need; a message with an equal sequence goes after those already there. The
// address of the first vector stays valid while the second lookup may add an entry, because
// std::map doesn't move its values.
void ImTestServer::file(const Stored& stored, const std::string& to) {
    const auto bySequence = [](const Stored& a, const Stored& b) { return a.seq < b.seq; };
    for (auto* messages : {&conversations_[stored.sender][to].messages, &conversations_[to][stored.sender].messages}) {
        messages->insert(std::upper_bound(messages->begin(), messages->end(), stored, bySequence), stored);
    }
}

// The pointer is good only while mutex_ is held, since the next message stored may reallocate the
// vector.
const std::vector<ImTestServer::Stored>* ImTestServer::storedOf(const std::string& user, const std::string& peer) const {
    const auto mine = conversations_.find(user);
    if (mine == conversations_.end()) return nullptr;
    const auto conversation = mine->second.find(peer);
    return conversation == mine->second.end() ? nullptr : &conversation->second.messages;
}

// Strictly after: with sequences 3, 5 and 8, after 5 gives 8 alone, and after 0 starts with the
// oldest.
std::vector<ImTestServer::Stored> ImTestServer::storedAfter(const std::string& user, const std::string& peer,
                                                            int64_t after, int count) const {
    std::vector<Stored> found;
    const std::vector<Stored>* messages = storedOf(user, peer);
    if (!messages) return found;
    auto it = std::upper_bound(messages->begin(), messages->end(), after,
                               [](int64_t seq, const Stored& m) { return seq < m.seq; });
    for (; it != messages->end() && static_cast<int>(found.size()) < count; ++it) found.push_back(*it);
    return found;
}

// Takes the end of the range first and steps back from it by at most `count`. With sequences 3, 5,
// 8 and 9 and a count of 2, before 9 gives 5 and 8, before 0 gives 8 and 9, and before 3 gives
// nothing.
std::vector<ImTestServer::Stored> ImTestServer::storedBefore(const std::string& user, const std::string& peer,
                                                             int64_t before, int count) const {
    const std::vector<Stored>* messages = storedOf(user, peer);
    if (!messages || count <= 0) return {};
    const auto end = before > 0 ? std::lower_bound(messages->begin(), messages->end(), before,
                                                   [](const Stored& m, int64_t seq) { return m.seq < seq; })
                                : messages->end();
    const auto first = end - std::min<std::ptrdiff_t>(count, end - messages->begin());
    return std::vector<Stored>(first, end);
}

std::vector<ImTestServer::Stored> ImTestServer::overlappingBefore(const std::string& user, const std::string& peer,
                                                                  int64_t before, int count) const {
    const std::vector<Stored>* messages = storedOf(user, peer);
    if (!messages || count <= 0) return {};
    const auto at = std::lower_bound(messages->begin(), messages->end(), before,
                                     [](const Stored& m, int64_t seq) { return m.seq < seq; });
    std::vector<Stored> page;
    if (at != messages->begin()) page.push_back(*(at - 1));
    // Goes round from the end back to `at` until the page is full. With sequences 1 to 5, before 4
    // and a count of 5, the page is 3, 4, 5, 4, 5. When nothing lies at or above `before`, the
    // loop doesn't run and the page holds at most the one message below it.
    for (auto it = at; it != messages->end() && static_cast<int>(page.size()) < count;) {
        page.push_back(*it);
        if (++it == messages->end()) it = at;
    }
    return page;
}

int64_t ImTestServer::lastSequence() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sequence_;
}

// Clearing online_ takes every account offline at once, without waiting for the session threads.
// Their sessions still carry a user name, which the clean-up in serve() allows for. The list is
// copied so that the shutdowns run outside the lock.
void ImTestServer::startAnew() {
    std::vector<std::shared_ptr<Session>> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        conversations_.clear();
        identities_.clear();
        sequence_ = 0;
        online_.clear();
        ended = sessions_;
    }
    // As its restart would: no close_notify, every client finds its
    // connection gone.
    for (const auto& session : ended) ::shutdown(session->fd, SHUT_RDWR);
}

// The same message differs by viewer in from_self. The msgid key is left out when the sender gave
// none.
Json::Value ImTestServer::messageFrame(const Stored& stored, const std::string& viewer) {
    Json::Value message;
    message["sender"] = stored.sender;
    message["time"] = Json::Int64(stored.time);
    message["seq"] = Json::Int64(stored.seq);
    if (!stored.msgid.empty()) message["msgid"] = stored.msgid;
    message["from_self"] = stored.sender == viewer;
    // Made an array up front, so that a message without elements carries an empty list and not
    // null.
    message["elems"] = Json::Value(Json::arrayValue);
    for (const auto& e : stored.elems) {
        Json::Value elem;
        elem["type"] = e.first;
        elem["text"] = e.second;
        message["elems"].append(elem);
    }
    return message;
}

bool ImTestServer::isOnline(const std::string& user) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = online_.find(user);
    return found != online_.end() && !found->second.expired();
}

// Takes no lock of its own: sequencedHistory locks mutex_, which can't be locked twice by one
// thread. The texts are moved out of the temporary list it returns.
std::vector<std::string> ImTestServer::history(const std::string& user, const std::string& peer) const {
    std::vector<std::string> texts;
    for (auto& [seq, text] : sequencedHistory(user, peer)) texts.push_back(std::move(text));
    return texts;
}

std::vector<std::pair<int64_t, std::string>> ImTestServer::sequencedHistory(const std::string& user,
                                                                            const std::string& peer) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<int64_t, std::string>> stamped;
    auto mine = conversations_.find(user);
    if (mine == conversations_.end()) return stamped;
    auto conversation = mine->second.find(peer);
    if (conversation == mine->second.end()) return stamped;
    for (const auto& message : conversation->second.messages) {
        stamped.emplace_back(message.seq, message.elems.empty() ? message.text : message.elems.front().second);
    }
    return stamped;
}

int ImTestServer::unread(const std::string& user, const std::string& peer) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto mine = conversations_.find(user);
    if (mine == conversations_.end()) return 0;
    auto conversation = mine->second.find(peer);
    return conversation == mine->second.end() ? 0 : conversation->second.unread;
}

void ImTestServer::acceptLoop() {
    while (!stop_) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        // The destructor's shutdown of the listening socket makes accept4 fail, which ends the
        // thread.
        if (fd < 0) {
            return;
        }
        ++accepted_;
        if (refusing_) {
            ::close(fd);
            continue;
        }
        auto session = std::make_shared<Session>();
        session->fd = fd;
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) {
            ::close(fd);
            return;
        }
        // The fault is fixed to the session here, so a later setFault doesn't change connections
        // already accepted.
        if (faultLeft_ != 0) {
            session->fault = fault_;
            if (faultLeft_ > 0 && --faultLeft_ == 0) fault_ = Fault::None;
        }
        sessions_.push_back(session);
        // Counted before the thread starts, so its decrement in serve() can't come first. The
        // session and its thread are both added under this one lock, so the destructor finds both
        // or neither.
        ++connections_;
        threads_.emplace_back([this, session] { serve(session); });
    }
}

void ImTestServer::reply(const std::shared_ptr<Session>& session, const Json::Value& frame) {
    send(session, tim::encodeFrame(frame));
}

// The stream is null until the handshake is over. The outcome of the write is not looked at: a
// broken connection is noticed and cleaned up by the reading side in serve().
void ImTestServer::send(const std::shared_ptr<Session>& session, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(session->writeMutex);
    if (session->stream && !session->silent) session->stream->writeAll(bytes.data(), bytes.size());
}

// Finding, erasing and clearing the name happen under one lock, so isOnline is false as soon as
// this returns. A frame the session's thread had already read and not yet handled is then treated
// as coming from someone not signed in.
bool ImTestServer::dropConnection(const std::string& user) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto online = online_.find(user);
        if (online != online_.end()) session = online->second.lock();
        if (!session) return false;
        online_.erase(online);
        session->user.clear();
    }
    // No close_notify: the client's next read finds the connection gone.
    ::shutdown(session->fd, SHUT_RDWR);
    return true;
}

// The names are copied first because dropConnection locks mutex_ itself and erases from online_.
// An account that leaves in between is not counted.
int ImTestServer::dropEveryConnection() {
    std::vector<std::string> users;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [user, session] : online_) users.push_back(user);
    }
    int dropped = 0;
    for (const std::string& user : users) dropped += dropConnection(user) ? 1 : 0;
    return dropped;
}

// The body goes out behind its length as four bytes, highest first: 258 bytes give 0, 0, 1, 2.
// True means that the account was online, not that the frame arrived, as a silenced session drops
// it.
bool ImTestServer::pushRaw(const std::string& user, const std::string& body) {
    std::shared_ptr<Session> session = onlineSession(user);
    if (!session) return false;
    const uint32_t size = static_cast<uint32_t>(body.size());
    std::string frame;
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((size >> shift) & 0xff));
    send(session, frame + body);
    return true;
}

// The whole life of a connection, on its own thread: a fault before the handshake, the handshake,
// the frames until the connection ends, then the clean-up.
void ImTestServer::serve(std::shared_ptr<Session> session) {
    tim::FrameReader reader;
    char buffer[16384];
    ::fcntl(session->fd, F_SETFL, ::fcntl(session->fd, F_GETFL) | O_NONBLOCK);
    // Small frames go out at once instead of waiting to be joined with later ones.
    const int noDelay = 1;
    ::setsockopt(session->fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    if (session->fault == Fault::ResetAtHandshake || session->fault == Fault::SilentAtHandshake) {
        // Held until the client gives up (or the server stops): what it
        // sends is read and goes nowhere.
        while (session->fault == Fault::SilentAtHandshake) {
            pollfd p{session->fd, POLLIN, 0};
            // The socket is non-blocking, so the thread sleeps in poll until there is input. The
            // drop, the destructor's shutdown and the client's close all make recv return 0 or an
            // error, which ends the loop.
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) break;
            const ssize_t n = ::recv(session->fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
        }
        ::shutdown(session->fd, SHUT_RDWR);
        // This way out needs no clean-up of online_, as nobody can have signed in before the
        // handshake.
        --connections_;
        return;
    }
    auto stream = tls::Stream::accept(testserver::sharedServerTls(), session->fd, std::chrono::seconds(5));
    // Reading goes through a plain pointer without writeMutex; holding it during a read would keep
    // pushes back until the client sent something. The session owns the stream and outlives the
    // loop. When accept gives no stream, n is 0 below and the connection takes the usual way out.
    tls::Stream* reading = stream.get();
    {
        std::lock_guard<std::mutex> lock(session->writeMutex);
        session->stream = std::move(stream);
    }
    for (;;) {
        if (session->deaf) {
            // Until the client or the server's end shuts the connection:
            // nothing of it is read meanwhile.
            pollfd p{session->fd, POLLRDHUP, 0};
            // Input is not among the events waited for: bytes the client has sent would otherwise
            // end the wait, and with it the connection, at once.
            while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
            }
            break;
        }
        const long n = reading ? reading->readSome(buffer, sizeof(buffer)) : 0;
        if (n <= 0) {
            break;
        }
        reader.feed(buffer, static_cast<size_t>(n));
        Json::Value frame;
        tim::FrameReader::Result result;
        // One read may complete several frames or none, so the reader is emptied before reading
        // again. Bytes it can't take as a frame end the connection, after the frames before them
        // were handled.
        while ((result = reader.next(frame)) == tim::FrameReader::Result::Frame) {
            handle(session, frame);
        }
        if (result == tim::FrameReader::Result::Bad) {
            break;
        }
    }
    ::shutdown(session->fd, SHUT_RDWR);
    {
        // Gone with its connection: no longer online, pushes wait in the
        // history for the next sign-in.
        std::lock_guard<std::mutex> lock(mutex_);
        // The entry is erased only if it is still this session's. After startAnew, for instance,
        // the account may have signed in on a new connection before this thread gets here, and
        // that sign-in has to stay.
        auto online = online_.find(session->user);
        if (!session->user.empty() && online != online_.end() && online->second.lock() == session) {
            online_.erase(online);
        }
    }
    --connections_;
}

namespace {

// One to 18 digits and not "0". The cast is needed because isdigit is undefined for negative char
// values.
bool isAccount(const std::string& id) {
    if (id.empty() || id.size() > 18) return false;
    for (char c : id) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return id != "0";
}

// A missing key or a value of another type reads as empty, so the requests need no checks of their
// own for that.
std::string textOf(const Json::Value& v, const char* key) {
    return v[key].isString() ? v[key].asString() : std::string();
}

} // namespace

void ImTestServer::onStored(StoredHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    storedHook_ = std::move(hook);
}

// The hook is copied under the lock and called without it, so it may call back into the server. An
// empty sender marks a message that was never filled in.
void ImTestServer::tellStored(const Stored& kept, const std::string& to) {
    StoredHook hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = storedHook_;
    }
    if (hook && !kept.sender.empty()) hook(kept.sender, to, kept.elems, kept.time, kept.seq, kept.msgid);
}

// Needs mutex_ held so that stamp, sequence, both histories and the unread count change as one.
// The push is built even when the receiver is offline; the caller sends it only if a session is
// returned.
std::shared_ptr<ImTestServer::Session> ImTestServer::storeSent(Stored stored, const std::string& to, Json::Value& push,
                                                               Stored& kept) {
    // Stamped with the server's clock, never before the last stamp: the
    // messages of one second are told apart by their sequence.
    clock_ = std::max<int64_t>(clock_, static_cast<int64_t>(std::time(nullptr)) + clockOffset_);
    stored.time = clock_;
    stored.seq = ++sequence_;
    if (!stored.elems.empty()) stored.text = stored.elems.front().second;
    // Without a msgid nothing is remembered, so such a message sent again is stored again.
    if (!stored.msgid.empty()) identities_[{stored.sender, stored.msgid}] = {stored.time, stored.seq};
    kept = stored;
    file(stored, to);
    ++conversations_[to][stored.sender].unread;
    push = Json::Value();
    push["op"] = "message";
    push["msgs"].append(messageFrame(stored, to));
    auto online = online_.find(to);
    return online != online_.end() ? online->second.lock() : nullptr;
}

void ImTestServer::deliver(const std::string& from, const std::string& to, const std::vector<std::string>& texts) {
    std::vector<std::pair<std::string, std::string>> sentTexts;
    sentTexts.reserve(texts.size());
    for (const std::string& text : texts) sentTexts.emplace_back(from, text);
    deliverEach(sentTexts, to);
}

// Locks anew for each text, which lets the hook and the push run unlocked and other senders come
// in between. The receiver is looked up each time too: if he leaves midway, the rest waits in his
// history.
void ImTestServer::deliverEach(const std::vector<std::pair<std::string, std::string>>& sentTexts,
                               const std::string& to) {
    for (const auto& [from, text] : sentTexts) {
        Stored stored;
        stored.sender = from;
        stored.elems.emplace_back(1, text);
        Json::Value push;
        std::shared_ptr<Session> receiver;
        Stored kept;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            receiver = storeSent(std::move(stored), to, push, kept);
        }
        tellStored(kept, to);
        if (receiver) reply(receiver, push);
    }
}

int ImTestServer::received(const std::string& op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto count = received_.find(op);
    return count == received_.end() ? 0 : count->second;
}

int ImTestServer::pagesBefore(const std::string& peer) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto count = pagesBefore_.find(peer);
    return count == pagesBefore_.end() ? 0 : count->second;
}

// Runs on the session's thread, one frame at a time. State is changed and the answer built under
// mutex_; what has to go out is collected in kicked, receiver and push and sent afterwards, in
// this order: hook, kick, answer, push.
void ImTestServer::handle(const std::shared_ptr<Session>& session, const Json::Value& frame) {
    const std::string op = textOf(frame, "op");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted ahead of the silence and fault checks, so frames that get no answer are in the
        // number too.
        ++received_[op];
    }
    {
        std::lock_guard<std::mutex> lock(session->writeMutex);
        if (session->silent) return;
    }
    if (op == "login" && session->fault == Fault::ResetAtSignIn) {
        ::shutdown(session->fd, SHUT_RDWR);
        return;
    }
    if (op == "login" && session->fault == Fault::SilentAtSignIn) return;
    Json::Value answer;
    answer["op"] = "result";
    answer["id"] = frame["id"];
    answer["code"] = 0;
    answer["desc"] = "";
    std::shared_ptr<Session> kicked;
    std::shared_ptr<Session> receiver;
    Json::Value push;
    // A message stored, told of before the sender hears it went.
    Stored kept;
    std::string keptFor;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto failure = failures_.find(op);
        // Asked before the op is looked at, so a request made to fail changes nothing else. With
        // passing 2 and times 1, the count reads 2, then 1, and those requests are served; the
        // third reads 0 and fails, and failureTimes_ drops to 0, which erases the plan.
        if (failure != failures_.end() && failurePasses_[op]-- <= 0) {
            answer["code"] = failure->second;
            answer["desc"] = "failure asked for by the test";
            if (--failureTimes_[op] <= 0) {
                failures_.erase(failure);
                failurePasses_.erase(op);
                failureTimes_.erase(op);
            }
        } else if (op == "ping") {
            // Answered as it is: the client only wants to hear the server.
        } else if (op == "login") {
            ++signIns_;
            const std::string user = textOf(frame, "user");
            if (!isAccount(user) || textOf(frame, "sig").empty()) {
                answer["code"] = 70001;
                answer["desc"] = "bad signature";
            } else {
                auto old = online_.find(user);
                if (old != online_.end()) {
                    // A new sign-in on the same connection doesn't kick itself. Clearing the old
                    // session's name makes its later requests fail as not signed in; its
                    // connection is told but not closed here.
                    kicked = old->second.lock();
                    if (kicked == session) kicked.reset();
                    if (kicked) kicked->user.clear();
                }
                session->user = user;
                online_[user] = session;
            }
        } else if (session->user.empty()) {
            // The branches below rely on a signed-in user, so a new op that needs one belongs
            // after this check; ping and login come before it.
            answer["code"] = 6013;
            answer["desc"] = "not signed in";
        } else if (op == "logout") {
            // The connection stays open and can sign in again.
            online_.erase(session->user);
            session->user.clear();
        } else if (op == "set_profile") {
            auto& profile = profiles_[session->user];
            if (frame.isMember("nickname")) profile.first = textOf(frame, "nickname");
            if (frame.isMember("face_url")) profile.second = textOf(frame, "face_url");
        } else if (op == "send") {
            // A msgid is looked up per sender, whatever the receiver: the same one sent to someone
            // else also counts as a resend and gets the first stamp.
            const std::string to = textOf(frame, "to");
            if (!isAccount(to)) {
                answer["code"] = 6011;
                answer["desc"] = "receiver is not a valid account";
            } else if (const auto known = identities_.find({session->user, textOf(frame, "msgid")});
                       known != identities_.end() && !known->first.second.empty()) {
                // A resend of a message stored already (its first answer was
                // lost): its stamp again, and nothing stored or pushed twice.
                answer["time"] = Json::Int64(known->second.first);
                answer["seq"] = Json::Int64(known->second.second);
                ++repeatedSends_;
            } else {
                Stored stored;
                stored.sender = session->user;
                stored.msgid = textOf(frame, "msgid");
                if (frame["elems"].isArray()) {
                    for (const Json::Value& e : frame["elems"]) {
                        stored.elems.emplace_back(e["type"].isInt() ? e["type"].asInt() : 0, textOf(e, "text"));
                    }
                }
                receiver = storeSent(std::move(stored), to, push, kept);
                // Doubles as the mark that something was stored, as an accepted receiver is never
                // empty.
                keptFor = to;
                answer["time"] = Json::Int64(kept.time);
                answer["seq"] = Json::Int64(kept.seq);
            }
        } else if (op == "read") {
            conversations_[session->user][textOf(frame, "peer")].unread = 0;
        } else if (op == "conversations") {
            const int count = frame["count"].isInt() ? frame["count"].asInt() : 50;
            // A page of `limit` conversations after the peer `after`, and
            // the peer the next one begins after while more remain; without
            // a limit, all of them at once.
            const int limit = frame["limit"].isInt() ? std::max(1, frame["limit"].asInt()) : -1;
            const std::string after = textOf(frame, "after");
            answer["list"] = Json::Value(Json::arrayValue);
            for (const std::string& peer : systemPeers_) {
                // System conversations come on top of the limit and are not counted in it.
                if (!after.empty()) break; // on the first page
                Json::Value c;
                c["type"] = 3;
                c["peer"] = peer;
                c["unread"] = 0;
                c["msgs"] = Json::Value(Json::arrayValue);
                answer["list"].append(c);
            }
            const auto& mine = conversations_[session->user];
            int paged = 0;
            // Peers come in string order, so "10" stands before "9", and not by their latest
            // message. With peers 11, 12 and 13 and a limit of 2, the first page holds 11 and 12
            // and gives "12" as next; asking after "12" gives 13 and no next.
            for (auto next = mine.upper_bound(after); next != mine.end(); ++next) {
                const auto& entry = *next;
                if (limit > 0 && paged++ == limit) {
                    answer["next"] = std::prev(next)->first;
                    break;
                }
                Json::Value c;
                c["type"] = 1;
                c["peer"] = entry.first;
                c["unread"] = entry.second.unread;
                c["msgs"] = Json::Value(Json::arrayValue);
                const auto& messages = entry.second.messages;
                // Newest first here, while the pages of "history" are oldest first.
                for (auto it = messages.rbegin(); it != messages.rend() && int(c["msgs"].size()) < count; ++it) {
                    c["msgs"].append(messageFrame(*it, session->user));
                }
                answer["list"].append(c);
            }
        } else if (op == "history") {
            // After a sequence (what a client that was away missed), or,
            // with "before", the newest before one (0: the newest of all).
            const int count = frame["count"].isInt() ? std::clamp(frame["count"].asInt(), 0, 1000) : 50;
            const std::string peer = textOf(frame, "peer");
            // The presence of the key chooses the direction, not its value, so "before" with 0
            // asks for the newest page.
            const bool fromNewest = frame.isMember("before");
            const int64_t from = fromNewest ? (frame["before"].isInt64() ? frame["before"].asInt64() : 0)
                                            : (frame["after"].isInt64() ? frame["after"].asInt64() : 0);
            answer["msgs"] = Json::Value(Json::arrayValue);
            std::vector<Stored> page;
            if (!fromNewest) {
                page = storedAfter(session->user, peer, from, count);
            } else if (overlappingBefore_ && from > 0) {
                page = overlappingBefore(session->user, peer, from, count);
            } else {
                page = storedBefore(session->user, peer, from, count);
            }
            if (fromNewest) ++pagesBefore_[peer];
            for (const Stored& message : page) answer["msgs"].append(messageFrame(message, session->user));
        } else if (op == "profiles") {
            answer["profiles"] = Json::Value(Json::arrayValue);
            if (frame["users"].isArray()) {
                for (const Json::Value& u : frame["users"]) {
                    // Entries that are not strings are passed over. An account without a profile
                    // is answered with empty texts, not left out.
                    if (!u.isString()) continue;
                    Json::Value p;
                    p["user"] = u.asString();
                    p["nickname"] = profiles_[u.asString()].first;
                    p["face_url"] = profiles_[u.asString()].second;
                    answer["profiles"].append(p);
                }
            }
        } else {
            answer["code"] = 60002;
            answer["desc"] = "unknown request";
        }
    }
    if (!keptFor.empty()) tellStored(kept, keptFor);
    if (kicked) {
        Json::Value kick;
        kick["op"] = "kick";
        reply(kicked, kick);
    }
    bool keptBack = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto holding = held_.find(op);
        if (holding != held_.end()) {
            // The request has taken effect by now: keeping the answer back doesn't delay the hook,
            // a kick or the push to the receiver.
            holding->second.emplace_back(session, answer);
            keptBack = true;
        }
    }
    if (!keptBack) reply(session, answer);
    if (receiver) {
        reply(receiver, push);
    }
    if (op == "login" && session->fault == Fault::ResetAfterSignIn) {
        ::shutdown(session->fd, SHUT_RDWR);
    } else if (op == "login" && session->fault == Fault::SilentAfterSignIn) {
        std::lock_guard<std::mutex> lock(session->writeMutex);
        // Set after the reply, because send() would otherwise drop the sign-in's own answer.
        session->silent = true;
    }
}
