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
    sqlite3_commit_hook(db_, &DBUtils::onCommit, nullptr);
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
