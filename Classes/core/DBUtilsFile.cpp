// The local database's file: its open (the user's alone, checked, a damaged
// one kept aside for a fresh one), the runner of its statements and the
// schema its version asks for. What waits for the worker, what is held in
// memory and the writes are DBUtils.cpp's; the chat history's statements
// DBUtilsChatHistory.cpp's.
#include "core/DBUtils.h"

#include <glog/logging.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kCreateVersion[] = "create table VersionTable (id integer primary key,DbVerSion varchar);";
const char kCreateUserInfo[] = "create table UserInfo (id integer primary key,userinfoJson varchar);";
const char kCreateNewFlag[] =
    "create table HomepageNewFlagSign (id integer primary key autoincrement, sign varchar);";
constexpr int kVersionRowId = 1;

} // namespace

DBUtils::DBUtils(std::string path) : path_(std::move(path)) { openWhole(); }

void DBUtils::openWhole() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    locksMet_ = 0;
    if (open(path_) != Opened::Ready) return;
    prepareSchema();
    scrubStoredSecrets();
    // Both are whole or left as they were: the next try makes them again.
    if (locksMet_ > 0) leaveForLock("its tables not looked at");
}

bool DBUtils::isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

void DBUtils::leaveForLock(const std::string& what) {
    LOG(WARNING) << "Another connection holds the local database " << path_ << " (" << what
                 << "): it is left as it is and opened again once that lets go";
    sqlite3_close_v2(db_);
    db_ = nullptr;
    waitingForLock_ = true;
    chatHistoryReady_ = false;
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

// What SQLite's own check of every page says of the file. Only its own
// verdict, or the file refused as corrupt or as no database at all, is
// damage; a lock another connection holds past the wait, or any other
// failure of the check (an I/O error, no descriptor, no memory), says
// nothing of the file.
enum class Check { Passed, Damaged, Locked, Unanswered };

Check checkIntegrity(sqlite3* db, std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1);", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    Check verdict = Check::Unanswered;
    if (rc == SQLITE_ROW) {
        const unsigned char* first = sqlite3_column_text(statement, 0);
        problem = first ? reinterpret_cast<const char*>(first) : "";
        verdict = problem == "ok" ? Check::Passed : Check::Damaged;
    } else {
        problem = sqlite3_errmsg(db);
        switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: verdict = Check::Damaged; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: verdict = Check::Locked; break;
        default: break;
        }
    }
    sqlite3_finalize(statement);
    return verdict;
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
    sqlite3_commit_hook(db_, &DBUtils::onCommit, nullptr);
    // Another process's transaction (a second client, a backup, a look
    // with the sqlite3 shell) is waited out, not taken for a failure.
    sqlite3_busy_handler(db_, &DBUtils::onBusy, this);
    return true;
}

DBUtils::Opened DBUtils::open(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    LOG(INFO) << "DB PATH===" << path;
    waitingForLock_ = false;
    if (!openFile(path)) {
        return Opened::Refused;
    }
    std::string problem;
    switch (checkIntegrity(db_, problem)) {
    case Check::Passed: return Opened::Ready;
    case Check::Locked: leaveForLock("its check: " + problem); return Opened::Locked;
    case Check::Unanswered:
        // Nothing is known of the file: it may hold everything the user
        // has, so it is neither moved nor written in this run.
        lastResult_ = sqlite3_errcode(db_);
        lastError_ = problem;
        LOG(ERROR) << "The local database " << path << " could not be checked (" << problem
                   << "): it is left as it is and not used in this run";
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return Opened::Refused;
    case Check::Damaged: break;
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
    return moved && openFile(path) ? Opened::Ready : Opened::Refused;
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
    if (isLock(rc)) ++locksMet_;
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
    if (!db_) return;
    // One transaction: once its first look has the file, no later look
    // meets another connection's lock half-way (a table taken for missing,
    // a version row for absent), and a lock met by a write or the commit
    // leaves the file as it was for the open's next try. A file that needs
    // no change takes no write lock, so readers of it do not stand in the
    // way.
    if (run("begin;", {}, {}, nullptr) != SQLITE_OK) return;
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
    if (run("commit;", {}, {}, nullptr) != SQLITE_OK && !transactionEnded()) {
        sqlite3_exec(db_, "rollback;", nullptr, nullptr, nullptr);
    }
}
