#include "core/DBUtils.h"

#include "core/RecordSecrets.h"
#include "core/UrlCodec.h"
#include "core/WorkThread.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <utility>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The writer's lock: the instance and every statement of the file, held by
// the worker through a whole write and its commit, so a save never meets a
// half-closed database.
std::mutex instanceMutex;
DBUtils* instance = nullptr;

// What the UI thread reaches while the worker writes: the saves waiting for
// it and the user records as the file holds them (or will, once the waiting
// saves are written). Held only to move a value in or out, never across a
// statement, and taken after the file's locks, never before them: a chat
// row that wants its sender's record, or a burst that hands its oldest
// messages on, never waits for a write of the file.
std::mutex waitingMutex;
std::map<int, std::string> pendingSaves; // latest text per account
struct PendingChatRows {
    int owner = 0;
    int partner = 0;
    std::vector<DBUtils::ChatRow> rows;
};
std::vector<PendingChatRows> pendingChatRows; // in the order asked
struct PendingReadMark {
    int owner = 0;
    int partner = 0;
    int64_t seq = 0;
};
std::vector<PendingReadMark> pendingReadMarks; // written after the rows
// Read once when the file opens, then kept by every save asked for: a file
// that could not be opened keeps nothing, so reads give nothing either.
struct UserRecords {
    bool loaded = false;
    bool fileOpen = false;
    std::unordered_map<int, std::string> json;
};
UserRecords userRecords;
std::function<void()> writeHook;

const char kCreateVersion[] = "create table VersionTable (id integer primary key,DbVerSion varchar);";
const char kCreateUserInfo[] = "create table UserInfo (id integer primary key,userinfoJson varchar);";
const char kCreateNewFlag[] =
    "create table HomepageNewFlagSign (id integer primary key autoincrement, sign varchar);";
const char kCreateChatMessage[] =
    "create table ChatMessage (seq integer primary key autoincrement, owner integer, partner integer, "
    "time integer, identity varchar, json varchar, service_seq integer not null default 0, "
    "unique (owner, partner, identity));";
const char kCreateChatMessageOrder[] =
    "create index if not exists ChatMessageServiceOrder on ChatMessage (owner, partner, time, service_seq, seq);";
const char kCreateChatReadMark[] =
    "create table ChatReadMark (owner integer, partner integer, seq integer not null, primary key (owner, partner));";
// What older builds ordered by; the order above takes its place.
const char kDropOldChatMessageOrder[] = "drop index if exists ChatMessageOrder;";
constexpr int kVersionRowId = 1;

// The form-encoded text of a row as it may be kept, judged by what a reader
// of the record sees (RecordSecrets); none when nothing of it may be.
std::optional<std::string> encodedWithoutSecrets(const std::string& encoded) {
    const std::string json = UrlCodec::urlDecode(encoded);
    const std::optional<std::string> kept = RecordSecrets::withoutSecrets(json);
    if (!kept) return std::nullopt;
    if (*kept == json) return encoded;
    return UrlCodec::urlEncodeForm(*kept);
}

} // namespace

DBUtils* DBUtils::instanceLocked() {
    if (!instance) {
        instance = new DBUtils(cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName);
        // Saves the worker met while the file was closed land now, before
        // anyone reads.
        instance->writePendingLocked();
        instance->loadUserRecords();
    }
    return instance;
}

void DBUtils::loadUserRecords() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::unordered_map<int, std::string> read;
    Row row;
    std::vector<Row> rows;
    if (db_) run("select id, userinfoJson from UserInfo;", {}, {}, &row, nullptr, &rows);
    for (const Row& stored : rows) read[stored.id] = UrlCodec::urlDecode(stored.text);
    std::lock_guard<std::mutex> waiting(waitingMutex);
    // Saves asked for since the file was written are newer than its rows.
    for (const auto& [id, encoded] : pendingSaves) read[id] = UrlCodec::urlDecode(encoded);
    userRecords.json = std::move(read);
    userRecords.fileOpen = db_ != nullptr;
    userRecords.loaded = true;
}

void DBUtils::writePendingLocked() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Taken out at once, then written with the queue free for new ones.
    std::map<int, std::string> saves;
    std::vector<PendingChatRows> chatRows;
    std::vector<PendingReadMark> readMarks;
    {
        // A mark is asked for after the rows it stands over: taken out
        // together, it never goes without them.
        std::lock_guard<std::mutex> waiting(waitingMutex);
        saves.swap(pendingSaves);
        chatRows.swap(pendingChatRows);
        readMarks.swap(pendingReadMarks);
    }
    if (writeHook && (!saves.empty() || !chatRows.empty() || !readMarks.empty())) writeHook();
    for (const auto& save : saves) {
        saveLocked(save.first, save.second);
    }
    if (chatRows.empty() && readMarks.empty()) {
        return;
    }
    if (!prepareChatHistory()) {
        return; // a file that takes nothing: they would only pile up
    }
    // One transaction for all that waited: a burst of messages is one
    // write of the file, however many conversations it went to.
    sqlite3_exec(db_, "begin;", nullptr, nullptr, nullptr);
    std::set<std::pair<int, int>> conversations;
    for (const PendingChatRows& kept : chatRows) {
        keepChatMessages(kept.owner, kept.partner, kept.rows);
        conversations.emplace(kept.owner, kept.partner);
    }
    for (const auto& [owner, partner] : conversations) keepNewestChatMessages(owner, partner);
    // After the rows they stand over.
    for (const PendingReadMark& mark : readMarks) keepChatReadMark(mark.owner, mark.partner, mark.seq);
    sqlite3_exec(db_, "commit;", nullptr, nullptr, nullptr);
}

const char* const DBUtils::FileName = "ZervaClientDb.db";

DBUtils* DBUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instanceLocked();
}

void DBUtils::close() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        if (!instance && pendingSaves.empty() && pendingChatRows.empty() && pendingReadMarks.empty()) {
            return;
        }
    }
    DBUtils* db = instanceLocked();
    db->writePendingLocked();
    delete instance;
    instance = nullptr;
    // The next open reads the file again: it may be another by then.
    std::lock_guard<std::mutex> waiting(waitingMutex);
    userRecords = UserRecords();
}

void DBUtils::saveUserInfoAsync(int accountId, const std::string& json) {
    if (accountId <= 0) {
        return;
    }
    // Judged here, as the file would keep it: what a load gives at once is
    // what the worker writes.
    const std::optional<std::string> kept = RecordSecrets::withoutSecrets(json);
    if (!kept) {
        LOG(WARNING) << "A user record of " << accountId << " names a credential and does not read: not kept";
        return;
    }
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        pendingSaves[accountId] = UrlCodec::urlEncodeForm(*kept);
        if (userRecords.loaded && userRecords.fileOpen) userRecords.json[accountId] = *kept;
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

std::string DBUtils::readUserInfo(int accountId) {
    if (accountId <= 0) {
        return {};
    }
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        if (userRecords.loaded) {
            const auto found = userRecords.json.find(accountId);
            return found == userRecords.json.end() ? std::string() : found->second;
        }
    }
    // Not open yet: the open reads the records.
    getInstance();
    std::lock_guard<std::mutex> lock(waitingMutex);
    const auto found = userRecords.json.find(accountId);
    return found == userRecords.json.end() ? std::string() : found->second;
}

void DBUtils::setWriteHookForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    writeHook = std::move(hook);
}

void DBUtils::flushPendingSaves() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) {
        return; // closed: the saves wait for the next open
    }
    instance->writePendingLocked();
}

void DBUtils::keepChatMessagesAsync(int owner, int partner, std::vector<ChatRow> rows) {
    if (owner <= 0 || rows.empty()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        pendingChatRows.push_back({owner, partner, std::move(rows)});
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::keepChatReadMarkAsync(int owner, int partner, int64_t seq) {
    if (owner <= 0 || seq <= 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        pendingReadMarks.push_back({owner, partner, seq});
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

DBUtils::ChatReadState DBUtils::chatReadState(int owner) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    DBUtils* db = instanceLocked();
    db->writePendingLocked();
    return db->readChatReadState(owner);
}

std::vector<std::string> DBUtils::chatMessagesBefore(int owner, int partner, int64_t time, const std::string& identity,
                                                     int count) {
    return chatMessagesBeside(owner, partner, time, identity, count, false).texts;
}

DBUtils::ChatPage DBUtils::chatMessagesBeside(int owner, int partner, int64_t time, const std::string& identity,
                                              int count, bool after) {
    return chatMessagesBeside(owner, partner, ChatAnchor{time, 0, identity}, count, after);
}

DBUtils::ChatPage DBUtils::chatMessagesBeside(int owner, int partner, const ChatAnchor& anchor, int count, bool after) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    DBUtils* db = instanceLocked();
    db->writePendingLocked();
    return db->readChatMessagesBeside(owner, partner, anchor, count, after);
}

std::map<int, int64_t> DBUtils::newestChatSequences(int owner) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    DBUtils* db = instanceLocked();
    db->writePendingLocked();
    return db->readNewestChatSequences(owner);
}

DBUtils::DBUtils(std::string path) : path_(std::move(path)) {
    open(path_);
    prepareSchema();
    scrubStoredSecrets();
}

DBUtils::~DBUtils() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

namespace {

// The file holds other users' records: it is the user's alone. Made 0600
// before SQLite opens it (its journals take the database's mode), and an
// older file of ours is narrowed to that.
void makePrivateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return; // SQLite reports what is wrong with it
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
        ::fchmod(fd, 0600);
    }
    ::close(fd);
}

// "ok" from SQLite's own check of every page; false for a file that is not
// a database at all, too.
bool passesIntegrityCheck(sqlite3* db, std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1);", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    const unsigned char* first = rc == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
    const bool ok = first && std::string(reinterpret_cast<const char*>(first)) == "ok";
    problem = ok ? std::string() : first ? reinterpret_cast<const char*>(first) : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return ok;
}

} // namespace

bool DBUtils::openFile(const std::string& path) {
    makePrivateFile(path);
    lastResult_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    LOG(INFO) << "OPEN DB==" << lastResult_;
    if (lastResult_ != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(lastResult_);
        LOG(ERROR) << "打开数据库失败，错误码:" << lastResult_ << " ，错误原因:" << lastError_;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    // What a statement replaces or deletes is overwritten in the file, not
    // left in its free space.
    sqlite3_exec(db_, "PRAGMA secure_delete = ON;", nullptr, nullptr, nullptr);
    return true;
}

void DBUtils::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    LOG(INFO) << "DB PATH===" << path;
    if (!openFile(path)) {
        return;
    }
    std::string problem;
    if (passesIntegrityCheck(db_, problem)) {
        return;
    }
    // A damaged file would fail every statement from now on. It is kept
    // beside the new one (for the user or support to look at), never deleted.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    const std::string aside = path + ".damaged-" + std::to_string(std::time(nullptr));
    const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (::access(companion.c_str(), F_OK) == 0) {
            std::rename(companion.c_str(), (aside + suffix).c_str());
        }
    }
    LOG(ERROR) << "The local database failed its integrity check (" << problem << "); "
               << (moved ? "moved aside to " + aside + ", a fresh one created" : "it could not be moved aside");
    if (moved) {
        openFile(path);
    }
}

int DBUtils::run(const char* sql, const std::vector<std::string>& texts, const std::vector<int>& ints, Row* row,
                 bool* gotRow, std::vector<Row>* rows) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (gotRow) {
        *gotRow = false;
    }
    if (!db_) {
        lastResult_ = SQLITE_MISUSE;
        lastError_ = "database not open";
        return lastResult_;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    int index = 1;
    for (const std::string& text : texts) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_text(statement, index++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
    }
    for (int value : ints) {
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_int(statement, index++, value);
        }
    }
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) {
            break;
        }
        const int columns = sqlite3_column_count(statement);
        LOG(INFO) << "n_column:" << columns;
        if (row) {
            const unsigned char* first = columns > 0 ? sqlite3_column_text(statement, 0) : nullptr;
            const unsigned char* second = columns > 1 ? sqlite3_column_text(statement, 1) : nullptr;
            row->id = first ? std::atoi(reinterpret_cast<const char*>(first)) : 0;
            row->text = second ? std::string(reinterpret_cast<const char*>(second),
                                             static_cast<size_t>(sqlite3_column_bytes(statement, 1)))
                               : std::string();
            if (columns == 1 && first) {
                row->text = reinterpret_cast<const char*>(first);
            }
            if (rows) rows->push_back(*row);
        }
        if (gotRow) {
            *gotRow = true;
        }
    }
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    lastResult_ = rc;
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        LOG(ERROR) << "DB statement failed (" << rc << "): " << lastError_;
    }
    sqlite3_finalize(statement);
    return rc;
}

bool DBUtils::tableExists(const std::string& name) {
    Row row;
    row.text = "0";
    run("select count(type) from sqlite_master where type='table' and name = ?;", {name}, {}, &row);
    return row.text.rfind('0', 0) != 0;
}

bool DBUtils::createTable(const char* sql, const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (tableExists(name)) {
        return false;
    }
    const int rc = run(sql, {}, {}, nullptr);
    if (rc != SQLITE_OK) {
        LOG(INFO) << "创建表失败，错误码:" << rc << " ，错误原因:" << lastError_;
        return false;
    }
    return true;
}

void DBUtils::dropTable(const std::string& name, const char* sql) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!tableExists(name)) {
        return;
    }
    const int rc = run(sql, {}, {}, nullptr);
    if (rc != SQLITE_OK) {
        LOG(INFO) << "创建表失败，错误码:" << rc << " ，错误原因:" << lastError_;
    }
}

void DBUtils::prepareSchema() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto insertVersion = [this] {
        const int rc = run("insert into VersionTable( DbVerSion, id ) values (?, ?);",
                           {std::to_string(kDatabaseVersion)}, {kVersionRowId}, nullptr);
        if (rc != SQLITE_OK) {
            LOG(INFO) << "插入记录失败，错误码:" << rc << " ，错误原因:" << lastError_;
        }
    };
    if (createTable(kCreateVersion, "VersionTable")) {
        insertVersion();
    } else if (db_) {
        Row row;
        row.id = kVersionRowId;
        run("select * from VersionTable where id=?;", {}, {kVersionRowId}, &row);
        if (row.text.empty()) {
            LOG(INFO) << "尝试插入一条新数据";
            insertVersion();
        } else if (std::atoi(row.text.c_str()) < kDatabaseVersion) {
            dropTable("UserInfo", "drop table UserInfo");
            dropTable("HomepageNewFlagSign", "drop table HomepageNewFlagSign");
            bool changed = false;
            const int rc = run("update VersionTable set DbVerSion = ? where id=?;",
                               {std::to_string(kDatabaseVersion)}, {kVersionRowId}, nullptr);
            changed = rc == SQLITE_OK && sqlite3_changes(db_) > 0;
            if (!changed) {
                LOG(INFO) << "更新数据失败，尝试插入一条新数据";
                insertVersion();
            }
        }
    }
    createTable(kCreateUserInfo, "UserInfo");
    createTable(kCreateNewFlag, "HomepageNewFlagSign");
}

bool DBUtils::prepareChatHistory() {
    // Made with the first message kept: a client whose user never chats
    // keeps the file as it was.
    if (!chatHistoryReady_ && db_) {
        createTable(kCreateChatMessage, "ChatMessage");
        createTable(kCreateChatReadMark, "ChatReadMark");
        chatHistoryReady_ = tableExists("ChatMessage") && tableExists("ChatReadMark") && addSequenceColumn() &&
                            run(kCreateChatMessageOrder, {}, {}, nullptr) == SQLITE_OK &&
                            run(kDropOldChatMessageOrder, {}, {}, nullptr) == SQLITE_OK;
    }
    return chatHistoryReady_;
}

bool DBUtils::addSequenceColumn() {
    Row row;
    bool present = false;
    run("select 1, '' from pragma_table_info('ChatMessage') where name = 'service_seq';", {}, {}, &row, &present);
    if (present) return true;
    // Rows kept before stand first in their second, as they have no
    // sequence; each keeps its json and identity, so it still reads.
    const int rc = run("alter table ChatMessage add column service_seq integer not null default 0;", {}, {}, nullptr);
    if (rc != SQLITE_OK) LOG(ERROR) << "Chat history not upgraded (" << rc << "): " << lastError_;
    return rc == SQLITE_OK;
}

bool DBUtils::insertUserInfo(int accountId, const std::string& encodedJson) {
    const int rc =
        run("insert into UserInfo( userinfoJson, id ) values (?, ?);", {encodedJson}, {accountId}, nullptr);
    if (rc != SQLITE_OK) {
        LOG(INFO) << "插入记录失败，错误码:" << rc << " ，错误原因:" << lastError_;
    }
    return rc == SQLITE_OK;
}

void DBUtils::scrubStoredSecrets() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!db_) return;
    // Rows that older builds wrote kept the whole record, the account's login
    // token among it. Every row is read as the chat pages would read it, since
    // a credential's name need not stand in its text as such (an escape, a
    // document inside a text): they are written again without it, a row that
    // cannot be is deleted, and the file is rebuilt once, so that nothing of
    // them stays in its free space either.
    Row row;
    std::vector<Row> rows;
    run("select id, userinfoJson from UserInfo;", {}, {}, &row, nullptr, &rows);
    int scrubbed = 0;
    int deleted = 0;
    for (const Row& stored : rows) {
        const std::optional<std::string> kept = encodedWithoutSecrets(stored.text);
        if (!kept) {
            if (run("delete from UserInfo where id=?;", {}, {stored.id}, nullptr) == SQLITE_OK) ++deleted;
            continue;
        }
        if (*kept == stored.text) continue;
        if (run("update UserInfo set userinfoJson = ? where id=?;", {*kept}, {stored.id}, nullptr) == SQLITE_OK) {
            ++scrubbed;
        }
    }
    if (scrubbed > 0 || deleted > 0) {
        LOG(INFO) << "The local database kept secrets of " << scrubbed + deleted << " user records; they are gone now"
                  << (deleted > 0 ? " (" + std::to_string(deleted) + " unreadable ones deleted)" : std::string());
        run("vacuum;", {}, {}, nullptr);
    }
}

bool DBUtils::saveLocked(int accountId, const std::string& givenJson) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::optional<std::string> kept = encodedWithoutSecrets(givenJson);
    if (!kept) {
        LOG(WARNING) << "A user record of " << accountId << " names a credential and does not read: not kept";
        return false;
    }
    const std::string& encodedJson = *kept;
    Row row;
    bool found = false;
    run("select * from UserInfo where id=?;", {}, {accountId}, &row, &found);
    if (!found) {
        LOG(INFO) << "尝试插入一条新数据";
        return insertUserInfo(accountId, encodedJson);
    }
    const int rc = run("update UserInfo set userinfoJson = ? where id=?;", {encodedJson}, {accountId}, nullptr);
    if (rc != SQLITE_OK || sqlite3_changes(db_) == 0) {
        LOG(INFO) << "更新数据失败，尝试插入一条新数据";
        return insertUserInfo(accountId, encodedJson);
    }
    return true;
}

void DBUtils::setUserInfo(int accountId, const std::string& encodedJson) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!saveLocked(accountId, encodedJson)) return;
    const std::optional<std::string> kept = RecordSecrets::withoutSecrets(UrlCodec::urlDecode(encodedJson));
    std::lock_guard<std::mutex> waiting(waitingMutex);
    // Written now, after any save still waiting: that one would undo it.
    pendingSaves.erase(accountId);
    if (kept && userRecords.loaded) userRecords.json[accountId] = *kept;
}

std::string DBUtils::getUserInfo(int accountId) { return readUserInfo(accountId); }

bool DBUtils::hasHomepageNewFlag(const std::string& sign) {
    bool found = false;
    run("select id, sign from HomepageNewFlagSign where sign = ?;", {sign}, {}, nullptr, &found);
    return found;
}

void DBUtils::addHomepageNewFlag(const std::string& sign) {
    if (sign.empty() || hasHomepageNewFlag(sign)) {
        return;
    }
    const int rc = run("insert into HomepageNewFlagSign( sign ) values (?);", {sign}, {}, nullptr);
    if (rc != SQLITE_OK) {
        LOG(INFO) << "插入记录失败，错误码:" << rc << " ，错误原因:" << lastError_;
    }
}

namespace {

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

void DBUtils::keepChatMessages(int owner, int partner, const std::vector<ChatRow>& rows) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (rows.empty() || !prepareChatHistory()) return;
    Statement insert(db_, "insert or ignore into ChatMessage (owner, partner, time, identity, json, service_seq) "
                          "values (?1, ?2, ?3, ?4, ?5, ?6);");
    Statement former(db_, "delete from ChatMessage where owner = ?1 and partner = ?2 and identity = ?3;");
    int failed = SQLITE_OK;
    for (const ChatRow& row : rows) {
        for (const std::string* gone : {&row.formerIdentity, &row.failedIdentity}) {
            if (gone->empty()) continue;
            former.bind(1, owner);
            former.bind(2, partner);
            former.bind(3, *gone);
            const int rc = former.step();
            if (rc != SQLITE_DONE && failed == SQLITE_OK) failed = rc;
            former.reset();
        }
        insert.bind(1, owner);
        insert.bind(2, partner);
        insert.bind(3, row.time);
        insert.bind(4, row.identity);
        insert.bind(5, row.json);
        insert.bind(6, row.sequence);
        const int rc = insert.step();
        if (rc != SQLITE_DONE && failed == SQLITE_OK) failed = rc;
        insert.reset();
        if (rc == SQLITE_DONE && sqlite3_changes(db_) == 1 && row.replaces) {
            forgetReplacedChatMessage(owner, partner, row);
        }
    }
    if (failed != SQLITE_OK) {
        lastResult_ = failed;
        lastError_ = sqlite3_errmsg(db_);
        LOG(ERROR) << "Chat messages not kept (" << failed << "): " << lastError_;
    }
}

void DBUtils::forgetReplacedChatMessage(int owner, int partner, const ChatRow& row) {
    // Only a row without the service's sequence can be a copy kept as it
    // was sent.
    Statement near(db_, "select seq, json from ChatMessage where owner = ?1 and partner = ?2 and time between ?3 and "
                        "?4 and identity <> ?5 and service_seq = 0 order by abs(time - ?6), seq;");
    near.bind(1, owner);
    near.bind(2, partner);
    near.bind(3, row.time - kReplacedWithinSeconds);
    near.bind(4, row.time + kReplacedWithinSeconds);
    near.bind(5, row.identity);
    near.bind(6, row.time);
    int64_t replaced = 0;
    while (near.step() == SQLITE_ROW) {
        if (row.replaces(near.text(1))) {
            replaced = near.integer(0);
            break;
        }
    }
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

void DBUtils::keepChatReadMark(int owner, int partner, int64_t seq) {
    Statement upsert(db_, "insert into ChatReadMark (owner, partner, seq) values (?1, ?2, ?3) on conflict (owner, "
                          "partner) do update set seq = max(seq, excluded.seq);");
    upsert.bind(1, owner);
    upsert.bind(2, partner);
    upsert.bind(3, seq);
    const int rc = upsert.step();
    if (rc != SQLITE_DONE) LOG(ERROR) << "Chat read mark not kept (" << rc << "): " << sqlite3_errmsg(db_);
}

DBUtils::ChatReadState DBUtils::readChatReadState(int owner) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ChatReadState state;
    if (owner <= 0 || !prepareChatHistory()) return state;
    Statement marks(db_, "select partner, seq from ChatReadMark where owner = ?1;");
    marks.bind(1, owner);
    while (marks.step() == SQLITE_ROW) state.marks[static_cast<int>(marks.integer(0))] = marks.integer(1);
    Statement partners(db_, "select distinct partner from ChatMessage where owner = ?1;");
    partners.bind(1, owner);
    while (partners.step() == SQLITE_ROW) state.partners.insert(static_cast<int>(partners.integer(0)));
    return state;
}
