// The chat history's statements of the local database (core/ChatHistory.h):
// its tables, the rows kept and read a page at a time, and the read-through
// marks. The file's open is DBUtilsFile.cpp's; its user records and the
// queue of what waits for the worker are DBUtils.cpp's.
#include "core/DBUtils.h"

#include "core/ChatHistory.h"

#include <glog/logging.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kCreateChatMessage[] =
    "create table ChatMessage (seq integer primary key autoincrement, owner integer, partner integer, "
    "time integer, identity varchar, json varchar, service_seq integer not null default 0, "
    "unique (owner, partner, identity));";
const char kCreateChatMessageOrder[] =
    "create index if not exists ChatMessageServiceOrder on ChatMessage (owner, partner, time, service_seq, seq);";
const char kCreateChatReadMark[] =
    "create table ChatReadMark (owner integer, partner integer, seq integer not null, identity varchar, "
    "primary key (owner, partner));";
// What older builds ordered by; the order above takes its place.
const char kDropOldChatMessageOrder[] = "drop index if exists ChatMessageOrder;";
const char kCreateChatSetAside[] =
    "create table if not exists ChatSetAside (name varchar, type varchar, sql varchar, time integer);";

// What the history's statements need of each table: prepared, never run.
const std::vector<const char*> kChatMessageFits = {
    "select seq, owner, partner, time, identity, json, service_seq from ChatMessage where owner = 0;",
    "insert into ChatMessage (owner, partner, time, identity, json, service_seq) values (0, 0, 0, '', '', 0) "
    "on conflict (owner, partner, identity) do nothing;",
};
const std::vector<const char*> kChatReadMarkFits = {
    "insert into ChatReadMark (owner, partner, seq, identity) values (0, 0, 1, '') on conflict (owner, partner) "
    "do update set seq = excluded.seq;",
};

// Rows renamed at a time: an older build's history of any length costs a
// batch's memory.
constexpr int kRenamedAtOnce = 1000;

// A name as SQL reads it, whatever it holds.
std::string quoted(const std::string& name) {
    std::string text = "\"";
    for (const char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

// One statement of the chat history, its values bound in order; finalised
// with the object.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { ok_ = db && sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    void bind(int index, int64_t value) { ok_ = ok_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK; }
    void bind(int index, const std::string& text) {
        ok_ = ok_ && sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // SQLITE_ROW, SQLITE_DONE or the failure.
    int step() { return ok_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }
    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        const unsigned char* value = sqlite3_column_text(statement_, column);
        return value ? std::string(reinterpret_cast<const char*>(value),
                                   static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool ok_ = false;
};

} // namespace

bool DBUtils::prepareChatHistory() {
    // Made with the first message kept, or the first read of the history
    // at a sign-in: a client whose user never chats keeps the file as it
    // was. A file that cannot take it says so once, not at every write.
    chatHistoryUnanswered_ = false;
    if (chatHistoryReady_ || !db_) return chatHistoryReady_;
    Shape shape = setAsideUnless("ChatMessage", kChatMessageFits);
    if (shape == Shape::Fits) shape = setAsideUnless("ChatReadMark", kChatReadMarkFits);
    if (shape == Shape::Fits) {
        const int locksBefore = locksMet_;
        createTable(kCreateChatMessage, "ChatMessage");
        createTable(kCreateChatReadMark, "ChatReadMark");
        shape = locksMet_ != locksBefore ? Shape::Unanswered : prepares(kChatMessageFits);
    }
    if (shape == Shape::Fits) shape = prepares(kChatReadMarkFits);
    if (shape == Shape::Unanswered) {
        // Another connection's lock, not the file's shape: looked at again
        // by the next write or read, nothing set aside meanwhile.
        chatHistoryUnanswered_ = true;
        return false;
    }
    chatHistoryReady_ = shape == Shape::Fits;
    if (!chatHistoryReady_) {
        if (!std::exchange(chatHistoryRefused_, true)) {
            LOG(ERROR) << "The chat history cannot be kept in this file (" << lastError_
                       << "): no chat message or read-through mark is kept while it cannot";
        }
        return false;
    }
    // Without its order the history still reads, only slower.
    if (run(kCreateChatMessageOrder, {}, {}, nullptr) != SQLITE_OK ||
        run(kDropOldChatMessageOrder, {}, {}, nullptr) != SQLITE_OK) {
        LOG(WARNING) << "The chat history's order not made: " << lastError_;
    }
    renameOlderChatRows();
    return true;
}

bool DBUtils::addColumn(const char* table, const char* column, const char* definition) {
    Statement present(db_, (std::string("select 1 from pragma_table_info('") + table + "') where name = ?1;").c_str());
    present.bind(1, std::string(column));
    const int looked = present.step();
    if (looked == SQLITE_ROW) return true;
    // Added only where the file said it is missing.
    if (looked != SQLITE_DONE) {
        if (isLock(looked)) ++locksMet_;
        return false;
    }
    // Rows kept before keep what they hold: a message without a sequence
    // stands first in its second, a mark without its message's identity is
    // taken as it is.
    const std::string sql = std::string("alter table ") + table + " add column " + column + " " + definition + ";";
    const int rc = run(sql.c_str(), {}, {}, nullptr);
    if (rc != SQLITE_OK) LOG(ERROR) << "Chat history not upgraded (" << rc << "): " << lastError_;
    return rc == SQLITE_OK;
}

DBUtils::Shape DBUtils::prepares(const std::vector<const char*>& statements) {
    for (const char* sql : statements) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        if (rc != SQLITE_OK) lastError_ = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        if (rc == SQLITE_ERROR) return Shape::Stays;
        if (rc != SQLITE_OK) return Shape::Unanswered;
    }
    return Shape::Fits;
}

DBUtils::Shape DBUtils::setAsideUnless(const char* table, const std::vector<const char*>& statements) {
    std::string type;
    std::string name;
    std::string sql;
    {
        // Names are one whatever their case: "chatreadmark" takes ours too.
        Statement found(db_, "select type, name, sql from sqlite_master where name = ?1 collate nocase and type in "
                             "('table', 'view', 'index');");
        found.bind(1, std::string(table));
        const int rc = found.ok() ? found.step() : sqlite3_errcode(db_);
        // Only the file's own "none" is an absent table.
        if (rc == SQLITE_DONE) return Shape::Fits;
        if (rc != SQLITE_ROW) {
            lastError_ = sqlite3_errmsg(db_);
            return Shape::Unanswered;
        }
        type = found.text(0);
        name = found.text(1);
        sql = found.text(2);
    }
    if (type == "table") {
        // A column not added for a lock is no misfit of the table.
        const int locksBefore = locksMet_;
        if (std::string(table) == "ChatMessage") addColumn(table, "service_seq", "integer not null default 0");
        if (std::string(table) == "ChatReadMark") addColumn(table, "identity", "varchar");
        if (locksMet_ != locksBefore) return Shape::Unanswered;
        const Shape shape = prepares(statements);
        if (shape != Shape::Stays) return shape;
    }
    // Kept, never dropped unseen: a table under a name of its own, any
    // other object's definition in a table of those set aside.
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    int rc = SQLITE_OK;
    std::string aside;
    if (type == "table") {
        aside = name + "_aside_" + stamp;
        rc = run(("alter table " + quoted(name) + " rename to " + quoted(aside) + ";").c_str(), {}, {}, nullptr);
    } else {
        aside = "ChatSetAside";
        rc = run(kCreateChatSetAside, {}, {}, nullptr);
        if (rc == SQLITE_OK) {
            Statement keep(db_, "insert into ChatSetAside (name, type, sql, time) values (?1, ?2, ?3, ?4);");
            keep.bind(1, name);
            keep.bind(2, type);
            keep.bind(3, sql);
            keep.bind(4, static_cast<int64_t>(std::time(nullptr)));
            const int kept = keep.step();
            rc = kept == SQLITE_DONE ? SQLITE_OK : kept;
        }
        if (rc == SQLITE_OK) rc = run(("drop " + type + " " + quoted(name) + ";").c_str(), {}, {}, nullptr);
    }
    if (rc != SQLITE_OK) {
        LOG(ERROR) << "The " << type << " " << name << " stands where the chat history's " << table
                   << " goes and could not be set aside (" << rc << "): " << lastError_;
        return isLock(rc) ? Shape::Unanswered : Shape::Stays;
    }
    LOG(WARNING) << "The " << type << " " << name << " stood where the chat history's " << table
                 << " goes: set aside in " << aside;
    return Shape::Fits;
}

void DBUtils::renameOlderChatRows() {
    int renamed = 0;
    int64_t last = 0;
    for (;;) {
        std::vector<std::pair<int64_t, std::string>> rows;
        {
            Statement older(db_, "select seq, json from ChatMessage where seq > ?1 and identity glob 'seq:[0-9]*' and "
                                 "identity not glob 'seq:*:*' order by seq limit ?2;");
            older.bind(1, last);
            older.bind(2, kRenamedAtOnce);
            while (older.step() == SQLITE_ROW) rows.emplace_back(older.integer(0), older.text(1));
        }
        if (rows.empty()) break;
        last = rows.back().first;
        // One write of the file a batch, not one a row.
        sqlite3_exec(db_, "savepoint chat_rename;", nullptr, nullptr, nullptr);
        Statement rename(db_, "update ChatMessage set identity = ?1 where seq = ?2;");
        Statement twice(db_, "delete from ChatMessage where seq = ?1;");
        for (const auto& [seq, json] : rows) {
            const std::string identity = ChatHistory::identityOfKept(json);
            if (identity.empty()) continue; // it keeps the name it has
            rename.bind(1, identity);
            rename.bind(2, seq);
            const int rc = rename.step();
            rename.reset();
            // The same message is kept under its name already.
            if (rc == SQLITE_CONSTRAINT) {
                twice.bind(1, seq);
                twice.step();
                twice.reset();
            }
            ++renamed;
        }
        sqlite3_exec(db_, "release chat_rename;", nullptr, nullptr, nullptr);
    }
    // A mark an older build kept names the sequence alone: its message is
    // the row kept at it.
    const int rc = run("update ChatReadMark set identity = (select m.identity from ChatMessage m where m.owner = "
                       "ChatReadMark.owner and m.partner = ChatReadMark.partner and m.service_seq = ChatReadMark.seq "
                       "order by m.time desc, m.seq desc limit 1) where identity is null;",
                       {}, {}, nullptr);
    if (rc != SQLITE_OK) LOG(WARNING) << "Chat read-through marks not named: " << lastError_;
    if (renamed > 0) LOG(INFO) << "Chat history: " << renamed << " rows an older build named by the sequence alone renamed";
}

std::vector<DBUtils::ChatRow> DBUtils::keepChatMessages(int owner, int partner, const std::vector<ChatRow>& rows) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<ChatRow> refused;
    if (rows.empty()) return refused;
    Statement insert(db_, "insert or ignore into ChatMessage (owner, partner, time, identity, json, service_seq) "
                          "values (?1, ?2, ?3, ?4, ?5, ?6);");
    // A statement that is done has not always kept its row: a trigger of
    // the file may ignore it or delete it again. What the mark stands over
    // is what the file holds.
    Statement present(db_, "select 1 from ChatMessage where owner = ?1 and partner = ?2 and identity = ?3;");
    Statement former(db_, "delete from ChatMessage where owner = ?1 and partner = ?2 and identity = ?3;");
    int failed = SQLITE_OK;
    for (const ChatRow& row : rows) {
        if (row.sentAs && nearChatMessage(owner, partner, row, row.sentAs, true) != 0) continue;
        insert.bind(1, owner);
        insert.bind(2, partner);
        insert.bind(3, row.time);
        insert.bind(4, row.identity);
        insert.bind(5, row.json);
        insert.bind(6, row.sequence);
        int rc = insert.step();
        const bool inserted = rc == SQLITE_DONE && sqlite3_changes(db_) == 1;
        insert.reset();
        if (rc == SQLITE_DONE) {
            present.bind(1, owner);
            present.bind(2, partner);
            present.bind(3, row.identity);
            rc = present.step();
            present.reset();
        }
        if (rc != SQLITE_ROW) {
            if (failed == SQLITE_OK) failed = rc;
            refused.push_back(row);
            if (transactionEnded()) break; // nothing of this write stands
            continue;
        }
        // Only once this one is kept: the copy it stands for is the only
        // one until then.
        for (const std::string* gone : {&row.formerIdentity, &row.failedIdentity}) {
            if (gone->empty()) continue;
            former.bind(1, owner);
            former.bind(2, partner);
            former.bind(3, *gone);
            if (former.step() != SQLITE_DONE) LOG(ERROR) << "A chat message's former copy not let go: " << sqlite3_errmsg(db_);
            former.reset();
        }
        if (inserted && row.replaces) forgetReplacedChatMessage(owner, partner, row);
    }
    if (!refused.empty()) {
        lastResult_ = failed == SQLITE_DONE ? SQLITE_OK : failed;
        lastError_ = failed == SQLITE_DONE ? "gone from the file again after their insert" : sqlite3_errmsg(db_);
    }
    return refused;
}

int DBUtils::writeChatHistory(const Waiting& taken, Waiting& left) {
    // Conversations some of whose rows are not in the file: their marks
    // wait with the rows, in their order.
    std::set<std::pair<int, int>> behind;
    // Of each conversation written, its rows not in the file and the first
    // reason.
    std::map<std::pair<int, int>, std::pair<size_t, std::string>> conversations;
    for (const PendingChatRows& kept : taken.chatRows) {
        std::vector<ChatRow> refused = keepChatMessages(kept.owner, kept.partner, kept.rows);
        if (transactionEnded()) return endedTransactionResult();
        auto& [count, reason] = conversations[{kept.owner, kept.partner}];
        if (refused.empty()) continue;
        if (count == 0) reason = "(" + std::to_string(lastResult_) + "): " + lastError_;
        count += refused.size();
        behind.emplace(kept.owner, kept.partner);
        left.chatRows.push_back({kept.owner, kept.partner, std::move(refused)});
    }
    for (const auto& [conversation, refused] : conversations) {
        const auto& [owner, partner] = conversation;
        keepNewestChatMessages(owner, partner);
        // Said when the conversation's rows stop going in, and when they go
        // in again: a file that refuses them all says it once, not at every
        // write.
        if (refused.first > 0 && refusedConversations_.insert(conversation).second) {
            LOG(ERROR) << "Chat messages not kept " << refused.second << ": " << refused.first
                       << " of the conversation of " << owner << " with " << partner
                       << "; its read-through mark stays where it was while they wait for the next write";
        } else if (refused.first == 0 && refusedConversations_.erase(conversation) > 0) {
            LOG(INFO) << "Chat messages of the conversation of " << owner << " with " << partner << " kept again";
        }
    }
    // After the rows they stand over, and only inside the transaction that
    // holds them: a mark on its own would be written at once.
    for (const PendingReadMark& mark : taken.readMarks) {
        if (transactionEnded()) return endedTransactionResult();
        const std::pair<int, int> conversation{mark.owner, mark.partner};
        bool written = false;
        if (!behind.count(conversation)) {
            written = mark.seq > 0 ? keepChatReadMark(mark.owner, mark.partner, mark.seq, mark.identity)
                                   : forgetChatReadMark(mark.owner, mark.partner);
        }
        if (written) continue;
        behind.insert(conversation);
        left.readMarks.push_back(mark);
    }
    // A transaction that ended under the last statements does not commit:
    // all of it waits again.
    return transactionEnded() ? SQLITE_ABORT : SQLITE_OK;
}

int64_t DBUtils::nearChatMessage(int owner, int partner, const ChatRow& row,
                                 const std::function<bool(const std::string& json)>& matches, bool sequenced) {
    Statement near(db_, "select seq, json from ChatMessage where owner = ?1 and partner = ?2 and time between ?3 and "
                        "?4 and identity <> ?5 and (service_seq > 0) = ?7 order by abs(time - ?6), seq;");
    near.bind(1, owner);
    near.bind(2, partner);
    near.bind(3, row.time - kReplacedWithinSeconds);
    near.bind(4, row.time + kReplacedWithinSeconds);
    near.bind(5, row.identity);
    near.bind(6, row.time);
    near.bind(7, sequenced ? 1 : 0);
    while (near.step() == SQLITE_ROW) {
        if (matches(near.text(1))) return near.integer(0);
    }
    return 0;
}

void DBUtils::forgetReplacedChatMessage(int owner, int partner, const ChatRow& row) {
    // Only a row without the service's sequence can be a copy kept as it
    // was sent.
    const int64_t replaced = nearChatMessage(owner, partner, row, row.replaces, false);
    if (replaced == 0) return;
    Statement forget(db_, "delete from ChatMessage where seq = ?1;");
    forget.bind(1, replaced);
    if (forget.step() != SQLITE_DONE) LOG(ERROR) << "Replaced chat message not let go: " << sqlite3_errmsg(db_);
}

void DBUtils::keepNewestChatMessages(int owner, int partner) {
    // Past the newest kKeptChatMessages of a conversation the oldest go: a
    // partner who sends without end fills no more of the disk than one who
    // has sent that many.
    Statement trim(db_, "delete from ChatMessage where owner = ?1 and partner = ?2 and seq in (select seq from "
                        "ChatMessage where owner = ?1 and partner = ?2 order by time desc, service_seq desc, seq desc "
                        "limit -1 offset ?3);");
    trim.bind(1, owner);
    trim.bind(2, partner);
    trim.bind(3, kKeptChatMessages);
    const int rc = trim.step();
    if (rc != SQLITE_DONE) LOG(ERROR) << "Old chat messages not let go (" << rc << "): " << sqlite3_errmsg(db_);
}

DBUtils::ChatPage DBUtils::readChatMessagesBeside(int owner, int partner, const ChatAnchor& anchor, int count,
                                                  bool after) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ChatPage page;
    if (owner <= 0 || !prepareChatHistory()) return page;
    page.read = true;
    // Where the anchor stands: a kept one where it was kept; one never kept
    // at its sequence after all kept of it, or, without one, after all of
    // its second.
    constexpr int64_t kAfterAll = INT64_MAX;
    int64_t sequence = anchor.sequence > 0 ? anchor.sequence : kAfterAll;
    int64_t keptAt = kAfterAll;
    {
        Statement kept(db_, "select seq, service_seq from ChatMessage where owner = ?1 and partner = ?2 and "
                            "identity = ?3;");
        kept.bind(1, owner);
        kept.bind(2, partner);
        kept.bind(3, anchor.identity);
        if (kept.step() == SQLITE_ROW) {
            page.anchorKept = true;
            keptAt = kept.integer(0);
            sequence = kept.integer(1);
        }
    }
    if (count <= 0) return page;
    const char* beyond = after ? ">" : "<";
    const std::string sql = std::string("select json from ChatMessage where owner = ?1 and partner = ?2 and "
                                        "(time, service_seq, seq) ") +
                            beyond + " (?3, ?4, ?5) order by " +
                            (after ? "time asc, service_seq asc, seq asc" : "time desc, service_seq desc, seq desc") +
                            " limit ?6;";
    Statement query(db_, sql.c_str());
    query.bind(1, owner);
    query.bind(2, partner);
    query.bind(3, anchor.time);
    query.bind(4, sequence);
    query.bind(5, keptAt);
    query.bind(6, count);
    int rc = SQLITE_OK;
    while ((rc = query.step()) == SQLITE_ROW) page.texts.push_back(query.text(0));
    if (rc != SQLITE_DONE) {
        LOG(ERROR) << "Chat messages not read (" << rc << "): " << sqlite3_errmsg(db_);
        page.read = false;
    }
    if (!after) std::reverse(page.texts.begin(), page.texts.end());
    return page;
}

std::map<int, int64_t> DBUtils::readNewestChatSequences(int owner) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::map<int, int64_t> newest;
    if (owner <= 0 || !prepareChatHistory()) return newest;
    Statement query(db_, "select partner, max(service_seq) from ChatMessage where owner = ?1 group by partner "
                         "having max(service_seq) > 0;");
    query.bind(1, owner);
    while (query.step() == SQLITE_ROW) newest[static_cast<int>(query.integer(0))] = query.integer(1);
    return newest;
}

bool DBUtils::keepChatReadMark(int owner, int partner, int64_t seq, const std::string& identity) {
    // The identity goes with the sequence it names; a value that is no
    // number (a damaged row) gives way.
    Statement upsert(db_, "insert into ChatReadMark (owner, partner, seq, identity) values (?1, ?2, ?3, ?4) on "
                          "conflict (owner, partner) do update set identity = case when typeof(seq) <> 'integer' or "
                          "excluded.seq > seq or (excluded.seq = seq and identity is null) then excluded.identity else "
                          "identity end, seq = case when typeof(seq) <> 'integer' or excluded.seq > seq then "
                          "excluded.seq else seq end;");
    upsert.bind(1, owner);
    upsert.bind(2, partner);
    upsert.bind(3, seq);
    upsert.bind(4, identity);
    return markStatementDone(upsert.step(), "kept");
}

bool DBUtils::forgetChatReadMark(int owner, int partner) {
    Statement forget(db_, "delete from ChatReadMark where owner = ?1 and partner = ?2;");
    forget.bind(1, owner);
    forget.bind(2, partner);
    return markStatementDone(forget.step(), "let go");
}

bool DBUtils::markStatementDone(int rc, const char* what) {
    if (rc == SQLITE_DONE) return true;
    lastResult_ = rc;
    lastError_ = sqlite3_errmsg(db_);
    LOG(ERROR) << "Chat read mark not " << what << " (" << rc << "): " << lastError_;
    return false;
}

DBUtils::ChatReadState DBUtils::readChatReadState(int owner) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ChatReadState state;
    if (owner <= 0 || !prepareChatHistory()) return state;
    // A value of the file that is no whole number above 0 (a text, a real,
    // a damaged row) names no sequence: -1, for the caller to let go.
    Statement marks(db_, "select partner, case when typeof(seq) = 'integer' and seq > 0 then seq else -1 end, "
                         "identity from ChatReadMark where owner = ?1;");
    marks.bind(1, owner);
    while (marks.step() == SQLITE_ROW) {
        const int partner = static_cast<int>(marks.integer(0));
        state.marks[partner] = marks.integer(1);
        state.markIdentities[partner] = marks.text(2);
    }
    Statement partners(db_, "select distinct partner from ChatMessage where owner = ?1;");
    partners.bind(1, owner);
    while (partners.step() == SQLITE_ROW) state.partners.insert(static_cast<int>(partners.integer(0)));
    return state;
}

std::vector<DBUtils::ChatConversation> DBUtils::readChatConversations(int owner) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<ChatConversation> conversations;
    // A read makes nothing: a file without a history has no conversations.
    if (owner <= 0 || !db_ || !tableExists("ChatMessage")) return conversations;
    Statement query(db_, "select partner, max(time) as newest from ChatMessage where owner = ?1 and partner > 0 and "
                         "partner <> ?1 group by partner order by newest desc, partner;");
    query.bind(1, owner);
    while (query.step() == SQLITE_ROW) {
        conversations.push_back({static_cast<int>(query.integer(0)), query.integer(1)});
    }
    return conversations;
}
