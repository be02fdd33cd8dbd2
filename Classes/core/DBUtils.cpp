#include "core/DBUtils.h"

#include "core/RecordSecrets.h"
#include "core/ScopeGuard.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/WorkThread.h"

#include "platform/CCFileUtils.h"

#include <glog/logging.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <optional>

namespace {

// The writer's lock: the instance and every statement of the file, held by
// the worker through a whole write and its commit, so a save never meets a
// half-closed database. The UI thread never takes it.
std::mutex instanceMutex;
DBUtils* instance = nullptr;
// An open handed to the worker and not made yet: a close made first makes
// it, and the worker's then leaves the file closed (so does every open
// asked after the first was made). Atomic, so that a read on the UI thread
// asks for the open without the writer's lock.
std::atomic<bool> openAsked{false};
// The exit has begun: the worker's turns leave what waits to the close.
std::atomic<bool> heldForClose{false};

// What the UI thread reaches while the worker writes: what waits for the
// worker (DBUtils::waiting_) and the records and marks as the file holds
// them (or will, once what waits is written). Held only to move a value in
// or out, never across a statement, and taken after the file's locks,
// never before them: a chat row that wants its sender's record, a burst
// that hands its oldest messages on or a tile that shows its new mark
// never waits for a write of the file.
std::mutex waitingMutex;
// Read once when the file opens, then kept by every save and mark asked
// for: a file that could not be opened keeps nothing, so reads give
// nothing either.
struct HeldRecords {
    bool loaded = false;
    bool fileOpen = false;
    std::unordered_map<int, std::string> json;
    std::set<std::string> seenFlags;
    // Asked for on the UI thread before the open had read the file: run
    // there once it has.
    std::vector<std::function<void()>> whenRead;
};
HeldRecords held;
// The turn of the last save asked for each account, and the next to hand
// out (both under waitingMutex).
std::unordered_map<int, DBUtils::SaveTurn> lastSaveTurn;
DBUtils::SaveTurn nextSaveTurn = 1;
std::function<void()> writeHook;
std::function<void()> commitHook;
std::function<bool(int)> busyHook;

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
    return instance ? instance : instanceLocked(cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName);
}

DBUtils* DBUtils::instanceLocked(const std::string& path) {
    if (!instance) {
        instance = new DBUtils(path);
        instance->finishOpen();
    }
    return instance;
}

void DBUtils::finishOpen() {
    // What the file holds is read first, with what waits for it taken over
    // it, so a read never misses what the write below takes out of the
    // queue; then the saves the worker met while the file was closed land.
    if (!waitingForLock_) loadHeldRecords();
    if (!waitingForLock_) {
        // At the exit the close writes what waits, in its one commit.
        if (!heldForClose) writePendingLocked();
        return;
    }
    // Nothing of the file is read meanwhile, nor taken for absent: the
    // records and marks come with the open, and what waits stays queued.
    // One retry at a time: each posts the next.
    WorkThread::getInstance()->postDelayed(&DBUtils::retryOpen, kOpenRetryMs);
}

void DBUtils::retryOpen() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance || !instance->waitingForLock_) return; // closed, or opened since
    instance->openWhole();
    instance->finishOpen();
}

int DBUtils::onBusy(void* self, int attempts) {
    if (static_cast<const DBUtils*>(self)->writingPastLocks_) return 0;
    if (busyHook && !busyHook(attempts)) return 0;
    // Short waits first (most transactions of another process are over in
    // a moment), then steps of 100 ms up to kBusyWaitMs in all.
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kLast = static_cast<int>(std::size(kSteps)) - 1;
    int waited = 0;
    for (int i = 0; i < attempts && waited < kBusyWaitMs; ++i) waited += kSteps[std::min(i, kLast)];
    if (waited >= kBusyWaitMs) return 0;
    const int step = kSteps[std::min(attempts, kLast)];
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(step, kBusyWaitMs - waited)));
    return 1;
}

void DBUtils::loadHeldRecords() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::unordered_map<int, std::string> read;
    std::set<std::string> seen;
    if (db_) {
        Row row;
        std::vector<Row> rows;
        int rc = run("select id, userinfoJson from UserInfo;", {}, {}, &row, nullptr, &rows);
        for (const Row& stored : rows) read[stored.id] = UrlCodec::urlDecode(stored.text);
        rows.clear();
        if (rc == SQLITE_OK) rc = run("select id, sign from HomepageNewFlagSign;", {}, {}, &row, nullptr, &rows);
        for (const Row& stored : rows) seen.insert(stored.text);
        if (isLock(rc)) {
            // Not "no records": they are read when the open is tried again.
            leaveForLock("its records not read");
            return;
        }
        if (rc != SQLITE_OK) {
            // What the file holds is not known: it is not written over it.
            LOG(ERROR) << "The local database's records could not be read (" << rc << "): " << lastError_
                       << "; the file is left as it is and not used in this run";
            sqlite3_close_v2(db_);
            db_ = nullptr;
            read.clear();
            seen.clear();
        }
    }
    std::vector<std::function<void()>> whenRead;
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        // What was asked for since the file was written is newer than it.
        for (const auto& [id, encoded] : waiting_.saves) read[id] = UrlCodec::urlDecode(encoded);
        seen.insert(waiting_.newFlags.begin(), waiting_.newFlags.end());
        held.json = std::move(read);
        held.seenFlags = std::move(seen);
        held.fileOpen = db_ != nullptr;
        held.loaded = true;
        whenRead.swap(held.whenRead);
    }
    for (std::function<void()>& done : whenRead) ui_thread::post(std::move(done));
}

bool DBUtils::transactionEnded() const { return sqlite3_get_autocommit(db_) != 0; }

int DBUtils::endedTransactionResult() const { return lastResult_ != SQLITE_OK ? lastResult_ : SQLITE_ABORT; }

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
    // The worker's writes pass another connection's lock by at once: what
    // they could not write waits for the next write, and a commit that
    // waited would hold back every new reader of the file meanwhile. The
    // close's write has no next one: it waits.
    const bool wasWriting = std::exchange(writingPastLocks_, ifRefused == IfRefused::KeepForNextWrite);
    const ScopeGuard writtenPastLocks([&] { writingPastLocks_ = wasWriting; });
    if (waitingForLock_ && !taken.empty()) {
        // Another connection holds the file: all of it waits for the open
        // (folded as a refused write's is, so a flood meanwhile stays bounded).
        if (ifRefused == IfRefused::Lose) {
            LOG(ERROR) << "The local database closes while another connection holds it, without what waited for it";
        }
        putBack(std::move(taken));
        return;
    }
    if (taken.empty() || !db_) {
        return; // a file that did not open keeps nothing: they would only pile up
    }
    if ((!taken.chatRows.empty() || !taken.readMarks.empty()) && !prepareChatHistory()) {
        if (chatHistoryUnanswered_) {
            // Another connection's lock kept the history's tables from
            // being looked at: nothing of them is taken for missing.
            LOG(WARNING) << "The chat history is held by another connection; what waited for it "
                         << (ifRefused == IfRefused::KeepForNextWrite ? "waits for the next write" : "is not kept");
            putBack(std::move(taken));
            return;
        }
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
        if (transactionEnded()) return endedTransactionResult();
        left.saves.emplace(id, text);
    }
    for (const std::string& sign : taken.newFlags) {
        if (storeHomepageNewFlag(sign)) continue;
        if (transactionEnded()) return endedTransactionResult();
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
    openAsked = true;
    // The folder as the asker sees it, read on its thread: the thread that
    // sets it reads it there too.
    std::string path = cocos2d::FileUtils::getInstance()->getWritablePath() + DBUtils::FileName;
    WorkThread::getInstance()->post([path = std::move(path)] {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!openAsked.exchange(false)) return; // made already, or closed since
        instanceLocked(path);
    });
}

void DBUtils::holdWritesForClose() { heldForClose = true; }

void DBUtils::close() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        if (!instance && !openAsked && waiting_.empty()) {
            heldForClose = false;
            return;
        }
    }
    openAsked = false;
    const bool opened = instance != nullptr;
    DBUtils* db = instanceLocked();
    // A file another connection held at the open gets its last try here.
    if (opened && db->waitingForLock_) {
        db->openWhole();
        if (!db->waitingForLock_) db->loadHeldRecords();
    }
    db->writePendingLocked(IfRefused::Lose);
    delete instance;
    instance = nullptr;
    // Saves asked after the close wait for the next open, whose worker
    // writes them again.
    heldForClose = false;
    // The next open reads the file again: it may be another by then. What
    // waits for that read still does.
    std::lock_guard<std::mutex> waiting(waitingMutex);
    HeldRecords next;
    next.whenRead = std::move(held.whenRead);
    held = std::move(next);
}

DBUtils::SaveTurn DBUtils::takeSaveTurn() {
    std::lock_guard<std::mutex> lock(waitingMutex);
    return nextSaveTurn++;
}

void DBUtils::saveUserInfoAsync(int accountId, const std::string& json) {
    saveUserInfoAsync(accountId, json, takeSaveTurn());
}

void DBUtils::saveUserInfoAsync(int accountId, const std::string& json, SaveTurn turn) {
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
        DBUtils::SaveTurn& last = lastSaveTurn[accountId];
        if (turn < last) return; // a save asked for since stands
        last = turn;
        waiting_.saves[accountId] = UrlCodec::urlEncodeForm(*kept);
        if (held.loaded && held.fileOpen) held.json[accountId] = *kept;
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

std::string DBUtils::readUserInfo(int accountId) {
    if (accountId <= 0) {
        return {};
    }
    std::string text;
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        if (held.loaded) {
            const auto found = held.json.find(accountId);
            return found == held.json.end() ? std::string() : found->second;
        }
        // Not read yet, and never read here: the UI thread would wait for
        // the open, a first one making the file. A save asked in this run
        // reads as asked; the rest come with the open's read (a row that
        // finds no record asks the service, as for one never kept).
        const auto asked = waiting_.saves.find(accountId);
        if (asked != waiting_.saves.end()) text = UrlCodec::urlDecode(asked->second);
    }
    openAsync();
    return text;
}

void DBUtils::setWriteHookForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    writeHook = std::move(hook);
}

void DBUtils::setCommitHookForTesting(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    commitHook = std::move(hook);
}

void DBUtils::setBusyHookForTesting(std::function<bool(int attempts)> hook) {
    std::lock_guard<std::mutex> lock(instanceMutex);
    busyHook = std::move(hook);
}

void DBUtils::flushPendingSaves() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance || heldForClose) {
        return; // closed, or closing: the saves wait for the open or the close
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

void DBUtils::queueReadMark(PendingReadMark mark) {
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        waiting_.readMarks.push_back(std::move(mark));
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::keepChatReadMarkAsync(int owner, int partner, int64_t seq, const std::string& identity) {
    if (owner <= 0 || seq <= 0) return;
    queueReadMark({owner, partner, seq, identity});
}

void DBUtils::forgetChatReadMarkAsync(int owner, int partner) {
    if (owner <= 0) return;
    queueReadMark({owner, partner, 0, std::string()});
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
    if (kept && held.loaded) held.json[accountId] = *kept;
}

std::string DBUtils::getUserInfo(int accountId) { return readUserInfo(accountId); }

bool DBUtils::hasHomepageNewFlag(const std::string& sign) {
    std::lock_guard<std::mutex> waiting(waitingMutex);
    return waiting_.newFlags.count(sign) > 0 || held.seenFlags.count(sign) > 0;
}

bool DBUtils::fileRead(std::function<void()> whenRead) {
    {
        std::lock_guard<std::mutex> waiting(waitingMutex);
        if (held.loaded) return true;
        if (whenRead) held.whenRead.push_back(std::move(whenRead));
    }
    openAsync();
    return false;
}

void DBUtils::addHomepageNewFlagAsync(const std::string& sign) {
    if (sign.empty()) return;
    {
        std::lock_guard<std::mutex> lock(waitingMutex);
        waiting_.newFlags.insert(sign);
        if (held.loaded && held.fileOpen) held.seenFlags.insert(sign);
    }
    WorkThread::getInstance()->post(&DBUtils::flushPendingSaves);
}

void DBUtils::addHomepageNewFlag(const std::string& sign) {
    if (sign.empty() || !storeHomepageNewFlag(sign)) {
        return;
    }
    std::lock_guard<std::mutex> waiting(waitingMutex);
    if (held.loaded) held.seenFlags.insert(sign);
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
