#include "core/DBUtils.h"

#include "core/RecordSecrets.h"
#include "core/UrlCodec.h"
#include "core/WorkThread.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>
#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_map>
#include <utility>
#include <optional>

namespace {

// The writer's lock: the instance and every statement of the file, held by
// the worker through a whole write and its commit, so a save never meets a
// half-closed database.
std::mutex instanceMutex;
DBUtils* instance = nullptr;
// An open handed to the worker and not made yet (under instanceMutex): a
// close made first makes it, and the worker's then leaves the file closed.
bool openAsked = false;

// What the UI thread reaches while the worker writes: what waits for the
// worker (DBUtils::waiting_) and the user records as the file holds them
// (or will, once what waits is written). Held only to move a value in or
// out, never across a statement, and taken after the file's locks, never
// before them: a chat row that wants its sender's record, or a burst that
// hands its oldest messages on, never waits for a write of the file.
std::mutex waitingMutex;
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

DBUtils::Waiting DBUtils::waiting_;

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
    for (const auto& [id, encoded] : waiting_.saves) read[id] = UrlCodec::urlDecode(encoded);
    userRecords.json = std::move(read);
    userRecords.fileOpen = db_ != nullptr;
    userRecords.loaded = true;
}

bool DBUtils::transactionEnded() const { return sqlite3_get_autocommit(db_) != 0; }

void DBUtils::writePendingLocked(IfRefused ifRefused) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Taken out at once, then written with the queue free for new ones. A
    // mark is asked for after the rows it stands over: taken out together,
    // it never goes without them.
    Waiting taken;
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        std::swap(taken, waiting_);
    }
    if (taken.empty() || !db_) {
        return; // a file that did not open keeps nothing: they would only pile up
    }
    if ((!taken.chatRows.empty() || !taken.readMarks.empty()) && !prepareChatHistory()) {
        // A file that takes no history: they would only pile up.
        taken.chatRows.clear();
        taken.readMarks.clear();
        if (taken.empty()) return;
    }
    // One transaction for all that waited: a burst of messages is one
    // write of the file, however many conversations it went to.
    Waiting left;
    int rc = sqlite3_exec(db_, "begin;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        if (writeHook) writeHook();
        rc = writeWaiting(taken, left);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "commit;", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // A full disk, a file another process holds, an I/O error: nothing
        // of the transaction stands, so all of it waits again.
        lastResult_ = rc;
        lastError_ = sqlite3_errmsg(db_);
        if (!transactionEnded()) sqlite3_exec(db_, "rollback;", nullptr, nullptr, nullptr);
        LOG(ERROR) << "The local database did not take what waited for it (" << rc << "): " << lastError_
                   << (ifRefused == IfRefused::KeepForNextWrite ? "; it waits for the next write" : "");
        left = std::move(taken);
    }
    if (left.empty()) return;
    if (ifRefused == IfRefused::KeepForNextWrite) {
        putBack(std::move(left));
        return;
    }
    size_t rows = 0;
    for (const PendingChatRows& kept : left.chatRows) rows += kept.rows.size();
    LOG(ERROR) << "The local database closes without " << rows << " chat messages, " << left.readMarks.size()
               << " read-through marks, " << left.saves.size() << " user records and " << left.newFlags.size()
               << " home page marks it did not take; no mark moved over those messages, so the next sign-in "
                  "reads them again";
}

int DBUtils::writeWaiting(const Waiting& taken, Waiting& left) {
    for (const auto& [id, text] : taken.saves) {
        if (saveLocked(id, text) != Saved::Failed) continue;
        if (transactionEnded()) return lastResult_;
        left.saves.emplace(id, text);
    }
    for (const std::string& sign : taken.newFlags) {
        if (storeHomepageNewFlag(sign)) continue;
        if (transactionEnded()) return lastResult_;
        left.newFlags.insert(sign);
    }
    return writeChatHistory(taken, left);
}

void DBUtils::putBack(Waiting left) {
    // A conversation's rows that wait again are one batch, at most the
    // newest the history keeps: older ones would go from the file with
    // their trim anyway, so a file that refuses a partner who sends without
    // end costs no more memory than that.
    std::vector<PendingChatRows> rows;
    for (PendingChatRows& kept : left.chatRows) {
        const auto same = std::find_if(rows.begin(), rows.end(), [&](const PendingChatRows& r) {
            return r.owner == kept.owner && r.partner == kept.partner;
        });
        if (same == rows.end()) {
            rows.push_back(std::move(kept));
            continue;
        }
        std::move(kept.rows.begin(), kept.rows.end(), std::back_inserter(same->rows));
    }
    for (PendingChatRows& kept : rows) {
        if (kept.rows.size() <= static_cast<size_t>(kKeptChatMessages)) continue;
        std::stable_sort(kept.rows.begin(), kept.rows.end(), [](const ChatRow& a, const ChatRow& b) {
            return a.time != b.time ? a.time < b.time : a.sequence < b.sequence;
        });
        kept.rows.erase(kept.rows.begin(), kept.rows.end() - kKeptChatMessages);
    }
    std::lock_guard<std::mutex> waiting(waitingMutex);
    // A save or mark asked for meanwhile is newer: it stands.
    for (auto& [id, text] : left.saves) waiting_.saves.emplace(id, std::move(text));
    waiting_.newFlags.insert(left.newFlags.begin(), left.newFlags.end());
    // In front of what was asked meanwhile: a mark asked since stands over
    // these rows too.
    waiting_.chatRows.insert(waiting_.chatRows.begin(), std::make_move_iterator(rows.begin()),
                             std::make_move_iterator(rows.end()));
    waiting_.readMarks.insert(waiting_.readMarks.begin(), std::make_move_iterator(left.readMarks.begin()),
                              std::make_move_iterator(left.readMarks.end()));
}

int DBUtils::onCommit(void*) {
    if (commitHook) commitHook();
    return 0; // the commit goes on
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
        if (!instance && !openAsked && waiting_.empty()) {
            return;
        }
    }
    openAsked = false;
    DBUtils* db = instanceLocked();
    db->writePendingLocked(IfRefused::Lose);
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
        waiting_.saves[accountId] = UrlCodec::urlEncodeForm(*kept);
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
        waiting_.chatRows.push_back({owner, partner, std::move(rows)});
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::keepChatReadMarkAsync(int owner, int partner, int64_t seq, const std::string& identity) {
    if (owner <= 0 || seq <= 0) return;
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        waiting_.readMarks.push_back({owner, partner, seq, identity});
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::forgetChatReadMarkAsync(int owner, int partner) {
    if (owner <= 0) return;
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        waiting_.readMarks.push_back({owner, partner, 0, std::string()});
    }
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

DBUtils::Saved DBUtils::saveLocked(int accountId, const std::string& givenJson) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::optional<std::string> kept = encodedWithoutSecrets(givenJson);
    if (!kept) {
        LOG(WARNING) << "A user record of " << accountId << " names a credential and does not read: not kept";
        return Saved::NotKept;
    }
    const std::string& encodedJson = *kept;
    const auto inserted = [&] { return insertUserInfo(accountId, encodedJson) ? Saved::Written : Saved::Failed; };
    Row row;
    bool found = false;
    run("select * from UserInfo where id=?;", {}, {accountId}, &row, &found);
    if (!found) {
        LOG(INFO) << "尝试插入一条新数据";
        return inserted();
    }
    const int rc = run("update UserInfo set userinfoJson = ? where id=?;", {encodedJson}, {accountId}, nullptr);
    if (rc != SQLITE_OK || sqlite3_changes(db_) == 0) {
        LOG(INFO) << "更新数据失败，尝试插入一条新数据";
        return inserted();
    }
    return Saved::Written;
}

void DBUtils::setUserInfo(int accountId, const std::string& encodedJson) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (saveLocked(accountId, encodedJson) != Saved::Written) return;
    const std::optional<std::string> kept = RecordSecrets::withoutSecrets(UrlCodec::urlDecode(encodedJson));
    std::lock_guard<std::mutex> waiting(waitingMutex);
    // Written now, after any save still waiting: that one would undo it.
    waiting_.saves.erase(accountId);
    if (kept && userRecords.loaded) userRecords.json[accountId] = *kept;
}

std::string DBUtils::getUserInfo(int accountId) { return readUserInfo(accountId); }

bool DBUtils::hasHomepageNewFlag(const std::string& sign) {
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        if (waiting_.newFlags.count(sign)) return true;
    }
    bool found = false;
    run("select id, sign from HomepageNewFlagSign where sign = ?;", {sign}, {}, nullptr, &found);
    return found;
}

void DBUtils::addHomepageNewFlagAsync(const std::string& sign) {
    if (sign.empty()) return;
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        waiting_.newFlags.insert(sign);
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::addHomepageNewFlag(const std::string& sign) {
    if (!sign.empty()) storeHomepageNewFlag(sign);
}

bool DBUtils::storeHomepageNewFlag(const std::string& sign) {
    bool found = false;
    int rc = run("select id, sign from HomepageNewFlagSign where sign = ?;", {sign}, {}, nullptr, &found);
    if (rc == SQLITE_OK && found) {
        return true;
    }
    rc = run("insert into HomepageNewFlagSign( sign ) values (?);", {sign}, {}, nullptr);
    if (rc != SQLITE_OK) {
        LOG(INFO) << "插入记录失败，错误码:" << rc << " ，错误原因:" << lastError_;
    }
    return rc == SQLITE_OK;
}
