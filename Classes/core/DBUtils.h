#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <mutex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

// The local database "ZervaClientDb.db" in the writable folder: other users'
// records by account id (for the chat pages) and the home page's marks
// already seen, with a version table that rebuilds the schema when the
// build's version is newer. Every value reaches SQLite as a bound parameter.
// A user record is kept without its credentials (the login token, the device
// id, the WeChat identity, the partner's app key; RecordSecrets): the chat
// pages need none, and rows of older builds lose them at the open. A record
// that names one but does not read as JSON is not kept at all.
// The file is the user's alone (0600). Only proven damage (SQLite's
// integrity check answering other than "ok", or the file refused as
// corrupt or as no database) keeps it under a ".damaged-<time>" name and
// replaces it by a fresh database. A file another connection holds is
// waited for, and its open tried again on the worker until that lets go;
// one that fails otherwise is left as it is and unused for the run.
class DBUtils {
public:
    static const char* const FileName;
    static constexpr int kDatabaseVersion = 1;

    // Opens (creating when missing) and prepares the schema on first use.
    // It waits for the worker's write: never on the UI thread.
    static DBUtils* getInstance();
    // The open (a first one makes the file and its tables, each a wait for
    // the disk) made on the worker, for a thread that must not wait, of the
    // file in the writable folder as the caller's thread sees it.
    static void openAsync();
    // Writes the saves still waiting for the worker, then closes the file;
    // an open asked and not made yet is made first. Saves posted afterwards
    // wait for the next open. What the file does not take even then is lost
    // with a line of the log: no mark stands over rows it lacks, so the next
    // sign-in reads them again.
    static void close();
    // The exit has begun: what waits for the worker, and all that is asked
    // from now on, is close()'s to write, in its one transaction. A commit
    // costs the disk's flushes, on a slow disk seconds: the worker would
    // otherwise go on committing what the exit's last steps hand it in
    // pieces (a slice of arrivals, the conversations not kept yet), each
    // write a commit of its own, before the close makes the last one. A
    // write under way goes on to its end; a read still writes what waits
    // first.
    static void holdWritesForClose();

    // Id above 0: the record's JSON is saved on the delayed-task worker;
    // loads give it from now on.
    static void saveUserInfoAsync(int accountId, const std::string& json);
    // The place of a save among those asked for. A record written out
    // elsewhere (on the worker, off the UI thread) keeps the place taken
    // when it came: a save asked for after that stands over it, however
    // late the worker comes to it, and it stands over those before.
    using SaveTurn = uint64_t;
    static SaveTurn takeSaveTurn();
    static void saveUserInfoAsync(int accountId, const std::string& json, SaveTurn turn);

    // Upsert of one account's form-encoded record, without its credentials.
    void setUserInfo(int accountId, const std::string& encodedJson);
    // The saved JSON as it was given (less its credentials); empty for ids
    // not above 0 or no row. Both read the records the open read and the
    // saves asked for since, never the file: a load on the UI thread does
    // not wait while the worker writes. Before the open has read the file
    // a load gives only what was saved in this run, and asks for the open.
    std::string getUserInfo(int accountId);
    static std::string readUserInfo(int accountId);
    // Tests: runs inside every write of what waited for the worker, in its
    // transaction, with the file's lock held (empty: none).
    static void setWriteHookForTesting(std::function<void()> hook);
    // Tests: runs at every commit to the file (a statement of its own, or a
    // transaction), on the thread that commits, from the next open on.
    static void setCommitHookForTesting(std::function<void()> hook);
    // Tests: runs each time a statement waits for another connection's
    // lock, with the number of times it waited for it before, on the
    // thread that waits; false ends the wait at once, as if its time-out
    // had passed.
    static void setBusyHookForTesting(std::function<bool(int attempts)> hook);
    // How long a statement waits for another connection's lock before it
    // gives up (an open then tries again after kOpenRetryMs). The worker's
    // writes do not wait: what they could not write waits for the next.
    static constexpr int kBusyWaitMs = 3000;
    static constexpr int kOpenRetryMs = 1000;

    // The home page's marks already seen, read from memory (what the open
    // read of the file, and every mark asked to be kept since), so the UI
    // thread never waits for the worker's write: a mark asked to be kept
    // reads as kept at once and is written on the worker.
    static bool hasHomepageNewFlag(const std::string& sign);
    // Whether the open has read what the file holds (the user records, the
    // home page's marks) into memory. Until it has, none of the file's marks
    // reads as seen, nor any record: `whenRead` (if any) runs on the UI
    // thread once it has, and the open is asked for.
    static bool fileRead(std::function<void()> whenRead = {});
    // Writes the mark at once (the worker's way, and tests').
    void addHomepageNewFlag(const std::string& sign);
    static void addHomepageNewFlagAsync(const std::string& sign);

    // The chat history (core/ChatHistory.h): messages of a conversation of
    // an account, each once by its identity, by time, then the service's
    // sequence, then the order kept. Rows to keep
    // wait for the worker as the user records do (and are written by close()
    // when it comes first); a read, on the worker, writes them first.
    // A conversation's history keeps its newest this many messages.
    static constexpr int kKeptChatMessages = 10000;
    struct ChatRow {
        ChatRow() = default;
        ChatRow(int64_t at, std::string key, std::string text)
            : time(at), identity(std::move(key)), json(std::move(text)) {}
        int64_t time = 0;
        std::string identity;
        std::string json;
        // The service's sequence (0: none), which orders a second's
        // messages before the order kept does.
        int64_t sequence = 0;
        // The identity an older build kept the same message under: that row
        // goes when this one is kept.
        std::string formerIdentity;
        // The identity the same message was kept under while its send had
        // failed: that row goes when this one is kept.
        std::string failedIdentity;
        // For a row that takes the place of an earlier one of another
        // identity (the service's copy of a message kept as it was sent):
        // whether a kept row's JSON is that one. The closest such row
        // within kReplacedWithinSeconds goes when this row is first kept.
        std::function<bool(const std::string& json)> replaces;
        // For a failed own row: whether a kept row's JSON (one with the
        // service's sequence) is the service's copy of it, sent after all.
        // The row is not kept when such a row stands within
        // kReplacedWithinSeconds: a failure that comes after the copy does
        // not make a message sent twice.
        std::function<bool(const std::string& json)> sentAs;
    };
    static constexpr int64_t kReplacedWithinSeconds = 3600;
    static void keepChatMessagesAsync(int owner, int partner, std::vector<ChatRow> rows);
    // The JSON of at most `count` messages before the one of `identity` at
    // `time` (all of that second when it was never kept), oldest first.
    static std::vector<std::string> chatMessagesBefore(int owner, int partner, int64_t time,
                                                       const std::string& identity, int count);
    // At most `count` messages on one side of the one of `identity` at
    // `time`, oldest first. One never kept stands after all of its second:
    // before it come all of them, after it none.
    struct ChatPage {
        bool read = false;       // the history could be read (an owner above 0, a file that takes it)
        bool anchorKept = false; // the message of `identity` is kept
        std::vector<std::string> texts;
    };
    static ChatPage chatMessagesBeside(int owner, int partner, int64_t time, const std::string& identity, int count,
                                       bool after);
    // The message a page is read beside: where it stands (its time and the
    // service's sequence, 0 for none) when it was never kept. A kept one
    // stands where it was kept; one without a sequence never kept stands
    // after all of its second.
    struct ChatAnchor {
        int64_t time = 0;
        int64_t sequence = 0;
        std::string identity;
    };
    static ChatPage chatMessagesBeside(int owner, int partner, const ChatAnchor& anchor, int count, bool after);
    // Of each conversation of the owner, the newest sequence of the service
    // kept (conversations kept without one are left out).
    static std::map<int, int64_t> newestChatSequences(int owner);
    // The read-through mark of a conversation: the service's sequence up to
    // which everything it holds of the conversation has reached the client,
    // and the identity of the message there (empty: not known). Written
    // after every row asked to be kept before it, in the same transaction,
    // so a mark never stands over rows the file lacks: while a row of its
    // conversation is not in the file (refused, or gone again at once), the
    // mark stays where it was, and both wait for the next write. A mark
    // only moves forward, unless it was let go.
    static void keepChatReadMarkAsync(int owner, int partner, int64_t seq, const std::string& identity = std::string());
    // The mark is let go, in its turn with the rows and marks asked before.
    static void forgetChatReadMarkAsync(int owner, int partner);
    // What the history knows of the owner's conversations: their marks as
    // the file holds them (one that is no whole number above 0 reads as
    // -1) with the identities kept of them, and the partners of every
    // conversation it keeps messages of (with a mark or not: rows of an
    // older build have none).
    struct ChatReadState {
        std::map<int, int64_t> marks;
        std::map<int, std::string> markIdentities;
        std::set<int> partners;
    };
    static ChatReadState chatReadState(int owner);
    // Of each conversation the history keeps for the owner, its partner and
    // the time of its newest message, newest first.
    struct ChatConversation {
        int partner = 0;
        int64_t newest = 0;
    };
    static std::vector<ChatConversation> chatConversations(int owner);

    const std::string& path() const { return path_; }
    int lastResult() const { return lastResult_; }
    const std::string& lastError() const { return lastError_; }

private:
    // One row of a query: the first column as int, the second as text.
    struct Row {
        int id = 0;
        std::string text;
    };

    // What waits for the worker's next write, under the queue's lock.
    struct PendingChatRows {
        int owner = 0;
        int partner = 0;
        std::vector<ChatRow> rows;
    };
    struct PendingReadMark {
        int owner = 0;
        int partner = 0;
        int64_t seq = 0; // 0: the mark is let go
        std::string identity;
    };
    struct Waiting {
        std::map<int, std::string> saves;       // latest text per account
        std::vector<PendingChatRows> chatRows;  // in the order asked
        std::vector<PendingReadMark> readMarks; // written after the rows
        std::set<std::string> newFlags;         // the home page's marks seen
        bool empty() const { return saves.empty() && chatRows.empty() && readMarks.empty() && newFlags.empty(); }
    };
    static Waiting waiting_;
    // What a write does with what the file did not take: the next write
    // tries it again, or, at the close, it is lost.
    enum class IfRefused { KeepForNextWrite, Lose };
    enum class Saved { Written, NotKept, Failed };

    explicit DBUtils(std::string path);
    ~DBUtils();

    // What the open made of the file: one to use; one another connection
    // held past the wait (waitingForLock_, tried again on the worker); one
    // that failed otherwise (left as it is, unused for the run).
    enum class Opened { Ready, Locked, Refused };
    // Opens the file, and moves a proven damaged one aside for a fresh one.
    Opened open(const std::string& path);
    // The open and the schema, and, once they stand, the records read and
    // what waited written; an open that meets another's lock is tried
    // again on the worker.
    void openWhole();
    void finishOpen();
    static void retryOpen();
    // Lets the connection go until another's lock is gone.
    void leaveForLock(const std::string& what);
    static bool isLock(int rc);
    static int onBusy(void*, int attempts);
    bool openFile(const std::string& path);
    void prepareSchema();
    bool tableExists(const std::string& name);
    bool createTable(const char* sql, const std::string& name);
    void dropTable(const std::string& name, const char* sql);
    // Runs `sql` with the texts and ints bound in order (texts first); the
    // last row read goes to `row`. Returns the SQLite result code.
    int run(const char* sql, const std::vector<std::string>& texts, const std::vector<int>& ints, Row* row,
            bool* gotRow = nullptr, std::vector<Row>* rows = nullptr);
    bool insertUserInfo(int accountId, const std::string& encodedJson);
    // Written, not kept (it names a credential and does not read), or a
    // statement failed.
    Saved saveLocked(int accountId, const std::string& encodedJson);
    bool storeHomepageNewFlag(const std::string& sign);
    // The records and marks as the open file holds them, and those waiting.
    void loadHeldRecords();
    // Rewrites the rows that still hold credentials (written by older builds).
    void scrubStoredSecrets();

    static DBUtils* instanceLocked();
    static DBUtils* instanceLocked(const std::string& path);
    // SQLite's commit hook of the connection: the test's hook, if any.
    static int onCommit(void*);
    static void flushPendingSaves();
    // One transaction for all that waited; what the file did not take, all
    // of it when the transaction did not commit, goes back in front of what
    // was asked meanwhile, or is lost at the close.
    void writePendingLocked(IfRefused ifRefused = IfRefused::KeepForNextWrite);
    // The statements of one write; `left` takes what the file did not take.
    // The result code that ended the transaction, SQLITE_OK while it stands.
    int writeWaiting(const Waiting& taken, Waiting& left);
    int writeChatHistory(const Waiting& taken, Waiting& left);
    static void putBack(Waiting left);
    // A mark (seq 0: let go) after what was asked before it, for the worker.
    static void queueReadMark(PendingReadMark mark);
    // Whether the transaction of the write has ended under it (an error
    // that rolls it back: a full disk, an I/O error).
    bool transactionEnded() const;
    // What a write returns once its transaction ended under it: the code of
    // the statement that ended it, else SQLITE_ABORT.
    int endedTransactionResult() const;
    // The rows that are not in the file after their insert (refused, or
    // gone again at once); a row the file has already counts as kept.
    std::vector<ChatRow> keepChatMessages(int owner, int partner, const std::vector<ChatRow>& rows);
    void keepNewestChatMessages(int owner, int partner);
    void forgetReplacedChatMessage(int owner, int partner, const ChatRow& row);
    // The closest row to `row` within kReplacedWithinSeconds, of another
    // identity, with the service's sequence or without, that `matches`
    // (its order number; 0: none).
    int64_t nearChatMessage(int owner, int partner, const ChatRow& row,
                            const std::function<bool(const std::string& json)>& matches, bool sequenced);
    // Makes the history's table when it is missing; false when it cannot,
    // or when another connection's lock kept the file from answering the
    // look (chatHistoryUnanswered_: nothing set aside, looked at again).
    bool prepareChatHistory();
    ChatPage readChatMessagesBeside(int owner, int partner, const ChatAnchor& anchor, int count, bool after);
    std::map<int, int64_t> readNewestChatSequences(int owner);
    // Whether the statement was taken.
    bool keepChatReadMark(int owner, int partner, int64_t seq, const std::string& identity);
    bool forgetChatReadMark(int owner, int partner);
    // Whether a mark's statement ended as done (SQLITE_DONE); a failure is
    // kept as the last result and said, the mark "kept" or "let go".
    bool markStatementDone(int rc, const char* what);
    ChatReadState readChatReadState(int owner);
    std::vector<ChatConversation> readChatConversations(int owner);
    // What the file answered to a look at the history's tables: they fit
    // (or were made room for); something stands in the way that stays; or
    // it did not answer (another connection's lock) and nothing was done.
    enum class Shape { Fits, Stays, Unanswered };
    // Gives a table of the history the column an older build's lacks (the
    // service's sequence of a message, the identity at a mark), its rows
    // kept as they are.
    bool addColumn(const char* table, const char* column, const char* definition);
    // An object of the file that takes the name of one of the history's
    // tables and is not one of them (a view, an index, a table our
    // statements do not fit) is set aside: a table under another name, the
    // definition of any other kept in ChatSetAside. Stays when it could not
    // be; Unanswered, with nothing done, when the file did not answer.
    Shape setAsideUnless(const char* table, const std::vector<const char*>& statements);
    // Whether every statement prepares against the file as it is: only a
    // statement the file rejects (SQLITE_ERROR) is proof that one does not.
    Shape prepares(const std::vector<const char*>& statements);
    // Rows an older build named by the sequence alone take the identity
    // they have now, and marks without the identity of their message take
    // that of the row at their sequence.
    void renameOlderChatRows();

    sqlite3* db_ = nullptr;
    std::string lastError_;
    std::string path_;
    int lastResult_ = 0;
    bool chatHistoryReady_ = false;
    // The history could not be made in this file: said once, not per write.
    bool chatHistoryRefused_ = false;
    // The last look at the history's tables met another connection's lock.
    bool chatHistoryUnanswered_ = false;
    // Another connection held the file past the wait at the open: no
    // connection until its retry opens it.
    bool waitingForLock_ = false;
    // Statements that met another connection's lock past the wait since
    // the open began.
    int locksMet_ = 0;
    // A write of the worker's runs: another's lock is not waited for.
    bool writingPastLocks_ = false;
    // Conversations (owner, partner) whose rows the file did not take at
    // their last write: said once, and again once it takes them.
    std::set<std::pair<int, int>> refusedConversations_;
    std::recursive_mutex mutex_;
};
