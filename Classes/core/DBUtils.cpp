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
// An open handed to the worker and not made yet (under instanceMutex): a
// close made first makes it, and the worker's then leaves the file closed.
bool openAsked = false;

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
    int64_t seq = 0; // 0: the mark is let go
    std::string identity;
};
std::vector<PendingReadMark> pendingReadMarks; // written after the rows
std::set<std::string> pendingNewFlags;          // the home page's marks seen
// Read once when the file opens, then kept by every save asked for: a file
// that could not be opened keeps nothing, so reads give nothing either.
struct UserRecords {
    bool loaded = false;
    bool fileOpen = false;
    std::unordered_map<int, std::string> json;
};
UserRecords userRecords;
std::function<void()> writeHook;
std::function<void()> commitHook;

int onCommit(void*) {
    if (commitHook) commitHook();
    return 0; // the commit goes on
}

const char kCreateVersion[] = "create table VersionTable (id integer primary key,DbVerSion varchar);";
const char kCreateUserInfo[] = "create table UserInfo (id integer primary key,userinfoJson varchar);";
const char kCreateNewFlag[] =
    "create table HomepageNewFlagSign (id integer primary key autoincrement, sign varchar);";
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
    std::set<std::string> newFlags;
    {
        // A mark is asked for after the rows it stands over: taken out
        // together, it never goes without them.
        std::lock_guard<std::mutex> waiting(waitingMutex);
        saves.swap(pendingSaves);
        chatRows.swap(pendingChatRows);
        readMarks.swap(pendingReadMarks);
        newFlags = pendingNewFlags;
    }
    if (writeHook && (!saves.empty() || !chatRows.empty() || !readMarks.empty())) writeHook();
    for (const auto& save : saves) {
        saveLocked(save.first, save.second);
    }
    for (const std::string& sign : newFlags) {
        addHomepageNewFlag(sign);
        // Read from the file from now on.
        std::lock_guard<std::mutex> waiting(waitingMutex);
        pendingNewFlags.erase(sign);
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
    for (const PendingReadMark& mark : readMarks) {
        if (mark.seq > 0) {
            keepChatReadMark(mark.owner, mark.partner, mark.seq, mark.identity);
        } else {
            forgetChatReadMark(mark.owner, mark.partner);
        }
    }
    sqlite3_exec(db_, "commit;", nullptr, nullptr, nullptr);
}

const char* const DBUtils::FileName = "ZervaClientDb.db";

DBUtils* DBUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instanceLocked();
}

void DBUtils::openAsync() {
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        openAsked = true;
    }
    WorkThread::getInstance()->post([] {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!openAsked) return; // closed since: made then
        openAsked = false;
        instanceLocked();
    });
}

void DBUtils::close() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        if (!instance && !openAsked && pendingSaves.empty() && pendingChatRows.empty() &&
            pendingReadMarks.empty() && pendingNewFlags.empty()) {
            return;
        }
    }
    openAsked = false;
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
    // Under waitingMutex.
    const auto held = [accountId] {
        const auto found = userRecords.json.find(accountId);
        return found == userRecords.json.end() ? std::string() : found->second;
    };
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        if (userRecords.loaded) return held();
    }
    // Not open yet: the open reads the records.
    getInstance();
    std::lock_guard<std::mutex> lock(waitingMutex);
    return held();
}

void DBUtils::setWriteHookForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    writeHook = std::move(hook);
}

void DBUtils::setCommitHookForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    commitHook = std::move(hook);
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

namespace {

void queueReadMark(PendingReadMark mark) {
    std::lock_guard<std::mutex> lock(waitingMutex);
    pendingReadMarks.push_back(std::move(mark));
}

} // namespace

void DBUtils::keepChatReadMarkAsync(int owner, int partner, int64_t seq, const std::string& identity) {
    if (owner <= 0 || seq <= 0) return;
    queueReadMark({owner, partner, seq, identity});
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::forgetChatReadMarkAsync(int owner, int partner) {
    if (owner <= 0) return;
    queueReadMark({owner, partner, 0, std::string()});
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

DBUtils::ChatReadState DBUtils::chatReadState(int owner) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    DBUtils* db = instanceLocked();
    db->writePendingLocked();
    return db->readChatReadState(owner);
}

std::vector<DBUtils::ChatConversation> DBUtils::chatConversations(int owner) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    DBUtils* db = instanceLocked();
    db->writePendingLocked();
    return db->readChatConversations(owner);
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
    sqlite3_commit_hook(db_, &onCommit, nullptr);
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
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        if (pendingNewFlags.count(sign)) return true;
    }
    bool found = false;
    run("select id, sign from HomepageNewFlagSign where sign = ?;", {sign}, {}, nullptr, &found);
    return found;
}

void DBUtils::addHomepageNewFlagAsync(const std::string& sign) {
    if (sign.empty()) return;
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        pendingNewFlags.insert(sign);
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::addHomepageNewFlag(const std::string& sign) {
    if (sign.empty()) {
        return;
    }
    bool found = false;
    run("select id, sign from HomepageNewFlagSign where sign = ?;", {sign}, {}, nullptr, &found);
    if (found) {
        return;
    }
    const int rc = run("insert into HomepageNewFlagSign( sign ) values (?);", {sign}, {}, nullptr);
    if (rc != SQLITE_OK) {
        LOG(INFO) << "插入记录失败，错误码:" << rc << " ，错误原因:" << lastError_;
    }
}
