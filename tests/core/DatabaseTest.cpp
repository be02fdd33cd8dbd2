#include "TempHome.h"
#include "api_support/ChildCase.h"
#include "api_support/DatabaseWriterHold.h"
#include "api_support/WorkerTurnHold.h"

#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/JsonDocument.h"
#include "core/UrlCodec.h"
#include "core/WorkThread.h"

#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"
#include "testing/Patience.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Each case works in a fresh writable folder, as on a first start.
class Database : public ::testing::Test {
protected:
    void SetUp() override {
        DBUtils::close();
        folder_ = TempHome::makeFolder("db");
        previous_ = cocos2d::FileUtils::getInstance()->getWritablePath();
        cocos2d::FileUtils::getInstance()->setWritablePath(folder_.string() + "/");
    }
    void TearDown() override {
        DBUtils::close();
        WorkThread::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath(previous_);
    }
    std::string file() const { return (folder_ / DBUtils::FileName).string(); }

    // Reads one text with a separate connection, as another process would.
    std::string peek(const std::string& sql) const {
        sqlite3* db = nullptr;
        std::string out;
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const unsigned char* text = sqlite3_column_text(st, 0);
                    out += out.empty() ? "" : "|";
                    out += text ? reinterpret_cast<const char*>(text) : "NULL";
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }
    void exec(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    // The credentials that must not be found in the file's bytes, in the
    // clear or form-encoded.
    void expectNoneInTheFile(const std::vector<std::string>& secrets) const {
        const std::string bytes = TempHome::readFile(file());
        ASSERT_FALSE(bytes.empty());
        for (const std::string& secret : secrets) {
            EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
            EXPECT_EQ(bytes.find(UrlCodec::urlEncodeForm(secret)), std::string::npos) << secret;
        }
        EXPECT_FALSE(std::filesystem::exists(file() + "-journal"));
    }
    static Json::Value stored(int id) {
        Json::Value root;
        EXPECT_TRUE(readJsonDocument(DBUtils::getInstance()->getUserInfo(id), root)) << id;
        return root;
    }

    std::filesystem::path folder_;
    std::string previous_;
};

// The own record as a sign-in answers it, and other players' as a careless
// service might send them.
const std::string kOwnRecord =
    R"({"id":10001,"nickname":"演示玩家 one","device_info":{"device_uuid":"dev-own-7f3a","login_token":)"
    R"("tok-own-5e1d","last_login_time":1234,"bind_account":"13800000001"},"wechat_unionid":"wx-union-9c2b",)"
    R"("advert_pa_information":{"app_id":"ad-app","app_key":"ad-key-4d8e"},"tim_information":{"app_id":7}})";
const std::string kOtherRecord =
    R"({"id":10002,"nickname":"小伙伴","device_info":{"login_token":"tok-other-2b7c"},)"
    R"("history_games":[{"game_id":3,"device_info":{"login_token":"tok-nested-0a9f"}}]})";
const std::vector<std::string> kSecrets = {"dev-own-7f3a", "tok-own-5e1d", "wx-union-9c2b",
                                           "ad-key-4d8e",  "tok-other-2b7c", "tok-nested-0a9f"};

TEST_F(Database, FirstStartCreatesTheThreeTablesAndTheVersionRow) {
    DBUtils::getInstance();
    DBUtils::close();
    EXPECT_EQ(peek("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name"),
              "HomepageNewFlagSign|UserInfo|VersionTable");
    EXPECT_EQ(peek("select id || ',' || DbVerSion from VersionTable"), "1,1");
}

TEST_F(Database, OlderVersionDropsTheCachesAndRecordsTheNewVersion) {
    DBUtils::getInstance()->setUserInfo(5, "x");
    DBUtils::getInstance()->addHomepageNewFlag("seen");
    DBUtils::close();
    exec("update VersionTable set DbVerSion='0' where id=1");
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(5), "");
    EXPECT_FALSE(DBUtils::getInstance()->hasHomepageNewFlag("seen"));
    DBUtils::close();
    EXPECT_EQ(peek("select DbVerSion from VersionTable"), "1");
    EXPECT_EQ(peek("select count(*) from UserInfo"), "0");
}

TEST_F(Database, MissingVersionRowIsInsertedAgain) {
    DBUtils::getInstance();
    DBUtils::close();
    exec("delete from VersionTable");
    DBUtils::getInstance();
    DBUtils::close();
    EXPECT_EQ(peek("select id || ',' || DbVerSion from VersionTable"), "1,1");
}

TEST_F(Database, UserRecordsWithQuotesAndNonAsciiReloadExactly) {
    const std::vector<std::string> records = {
        R"({"id":7,"nickname":"O'Brien \"the\" 玩家","motto":"a b+c%20;--"})",
        "'); drop table UserInfo; --",
        "plain",
    };
    int id = 100;
    for (const std::string& json : records) {
        DBUtils::saveUserInfoAsync(++id, json);
    }
    DBUtils::saveUserInfoAsync(101, records[0] + " second");
    DBUtils::saveUserInfoAsync(0, "ignored");
    DBUtils::saveUserInfoAsync(-3, "ignored");
    // Closing writes what the worker has not yet written.
    DBUtils::close();
    EXPECT_EQ(peek("select count(*) from UserInfo"), "3");
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(101), records[0] + " second");
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(102), records[1]);
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(103), records[2]);
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(104), "");
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(0), "");
}

TEST_F(Database, SavesOnTheWorkerReachTheFile) {
    DBUtils::getInstance();
    DBUtils::saveUserInfoAsync(9, "{\"id\":9}");
    ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(9), "{\"id\":9}");
}

TEST_F(Database, SavesMadeWhileTheFileIsClosedLandWhenItOpens) {
    // Nothing has opened the file yet: the worker finds it closed. A task
    // posted after the save runs after the worker's try.
    DBUtils::saveUserInfoAsync(21, "{\"id\":21}");
    ASSERT_TRUE(DatabaseWriterHold::workerTurnPassed());
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(21), "{\"id\":21}");
}

// A record asked to be saved is what a load gives from then on, before the
// worker has written it, and what the file holds once it has: the last one
// asked of an account wins, and one that may not be kept leaves the one
// before it.
TEST_F(Database, ARecordIsReadAsSavedAtOnceAndTheFileKeepsTheSame) {
    DBUtils::getInstance();
    const std::string withSecret = R"({"id":7,"nickname":"bad","device_info":{"login_token":"tok-cut-1f2e")";
    // The worker busy with something else: every save below waits for it.
    WorkerTurnHold busy;
    busy.hold();
    DBUtils::saveUserInfoAsync(5, R"({"id":5,"nickname":"A"})");
    DBUtils::saveUserInfoAsync(6, R"({"id":6,"nickname":"A"})");
    DBUtils::getInstance()->setUserInfo(6, UrlCodec::urlEncodeForm(R"({"id":6,"nickname":"B"})"));
    DBUtils::saveUserInfoAsync(7, R"({"id":7,"nickname":"good"})");
    DBUtils::saveUserInfoAsync(7, withSecret);
    const std::map<int, std::string> expected = {
        {5, R"({"id":5,"nickname":"A"})"}, {6, R"({"id":6,"nickname":"B"})"}, {7, R"({"id":7,"nickname":"good"})"}};
    for (const auto& [id, json] : expected) EXPECT_EQ(DBUtils::getInstance()->getUserInfo(id), json) << "before the write";
    busy.release();
    DBUtils::close();
    for (const auto& [id, json] : expected) {
        EXPECT_EQ(UrlCodec::urlDecode(peek("select userinfoJson from UserInfo where id=" + std::to_string(id))), json);
        EXPECT_EQ(DBUtils::getInstance()->getUserInfo(id), json) << "after the open";
    }
}

// A record saved while the file was closed, loaded (as the chat's rows load
// it on the UI thread) while the worker's open writes it, its first write
// held: the load gives it at once, without waiting for the writer, and the
// file keeps it.
TEST_F(Database, ARecordSavedBeforeTheOpenReadsAsSavedWhileTheOpenWritesIt) {
    const std::string record = R"({"id":21,"nickname":"早"})";
    DBUtils::saveUserInfoAsync(21, record);
    DatabaseWriterHold hold;
    DBUtils::openAsync();
    ASSERT_TRUE(hold.waitEntered());
    EXPECT_EQ(DBUtils::readUserInfo(21), record);
    EXPECT_EQ(DBUtils::readUserInfo(22), "");
    EXPECT_FALSE(hold.outwaited()) << "the load waited for the database's writer";
    hold.release();
    DBUtils::close();
    EXPECT_EQ(UrlCodec::urlDecode(peek("select userinfoJson from UserInfo where id=21")), record);
}

TEST_F(Database, ShutdownOrderKeepsEverySave) {
    // The application closes the database before it destroys the worker.
    DBUtils::getInstance();
    for (int id = 1; id <= 50; ++id) {
        DBUtils::saveUserInfoAsync(id, "record " + std::to_string(id));
    }
    DBUtils::close();
    WorkThread::destroyInstance();
    EXPECT_EQ(peek("select count(*) from UserInfo"), "50");
}

// Whoever saves a record, its credentials never reach the file: the login
// token and the device id, the WeChat identity, the partner's app key,
// wherever in the record they stand. The rest reads back as it was.
TEST_F(Database, RecordsAreKeptWithoutTheirCredentials) {
    DBUtils::saveUserInfoAsync(10001, kOwnRecord);
    DBUtils::saveUserInfoAsync(10002, kOtherRecord);
    DBUtils::getInstance()->setUserInfo(10003, UrlCodec::urlEncodeForm(R"({"id":10003,"app_key":"ad-key-4d8e"})"));
    DBUtils::close();
    expectNoneInTheFile(kSecrets);

    const Json::Value own = stored(10001);
    EXPECT_EQ(own["nickname"].asString(), "演示玩家 one");
    EXPECT_EQ(own["device_info"]["last_login_time"].asInt(), 1234);
    EXPECT_EQ(own["device_info"]["bind_account"].asString(), "13800000001");
    EXPECT_FALSE(own["device_info"].isMember("login_token"));
    EXPECT_FALSE(own["device_info"].isMember("device_uuid"));
    EXPECT_FALSE(own.isMember("wechat_unionid"));
    EXPECT_EQ(own["advert_pa_information"]["app_id"].asString(), "ad-app");
    EXPECT_EQ(own["tim_information"]["app_id"].asInt(), 7);
    const Json::Value other = stored(10002);
    EXPECT_EQ(other["nickname"].asString(), "小伙伴");
    EXPECT_EQ(other["history_games"][0]["game_id"].asInt(), 3);
    EXPECT_EQ(stored(10003)["id"].asInt(), 10003);
}

// A file an older build wrote holds whole records, the account's token among
// them, also in the space its updates freed. The rows still read, and once
// the file has been opened nothing of the credentials is left in it.
TEST_F(Database, OldRowsLoseTheirCredentialsAtTheOpenAndStillRead) {
    DBUtils::getInstance();
    DBUtils::close();
    const std::string plain = R"({"id":5,"nickname":"O'Brien","motto":"a b"})";
    exec("insert into UserInfo values (10002, '" + UrlCodec::urlEncodeForm(kOtherRecord) + "');"
         "insert into UserInfo values (5, '" + UrlCodec::urlEncodeForm(plain) + "');"
         "insert into UserInfo values (10001, '" + UrlCodec::urlEncodeForm(kOwnRecord) + "');"
         "update UserInfo set userinfoJson = '" + UrlCodec::urlEncodeForm(kOwnRecord + " ") + "' where id=10001;");
    ASSERT_NE(TempHome::readFile(file()).find("tok-own-5e1d"), std::string::npos) << "as an older build left it";

    EXPECT_EQ(stored(10001)["nickname"].asString(), "演示玩家 one");
    EXPECT_FALSE(stored(10001)["device_info"].isMember("login_token"));
    EXPECT_EQ(stored(10002)["history_games"][0]["game_id"].asInt(), 3);
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(5), plain) << "a row without credentials is left as it was";
    DBUtils::close();
    expectNoneInTheFile(kSecrets);
    EXPECT_EQ(peek("select count(*) from UserInfo"), "3");
}

// Old rows that hold a credential where no search for its name in the stored
// text finds it, or where a record reader passes over it: each is judged by
// what a reader sees, for every credential alike. A row that reads keeps the
// rest of its record; one that does not read is deleted.
TEST_F(Database, OldRowsLoseCredentialsHiddenFromASearchOfTheirText) {
    const char* const names[] = {"login_token", "device_uuid", "wechat_unionid", "app_key"};
    // JSON's escape of a name's first letter and of its first "_".
    const auto escaped = [](std::string name) {
        char first[8];
        std::snprintf(first, sizeof(first), "\\u%04x", static_cast<unsigned char>(name[0]));
        name.replace(0, 1, first);
        return name.replace(name.find('_'), 1, "\\u005f");
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string& name, const std::string& secret)> json;
        bool reads; // the row is kept without the credential; otherwise deleted
        // The stored text from the form-encoded JSON (an older encoder's).
        std::function<std::string(std::string)> stored = [](std::string encoded) { return encoded; };
    };
    const Case cases[] = {
        {"cut short", [](auto& n, auto& s) { return R"({"nickname":"n","info":{")" + n + R"(":")" + s; }, false},
        {"not JSON at all", [](auto& n, auto& s) { return n + "=" + s + "; nickname=n"; }, false},
        {"text after the record", [](auto& n, auto& s) { return R"({"nickname":"n"} ")" + n + R"(":")" + s + "\""; },
         true},
        {"an escaped name", [&](auto& n, auto& s) { return R"({"nickname":"n",")" + escaped(n) + R"(":")" + s + "\"}"; },
         true},
        {"an escaped name, nested",
         [&](auto& n, auto& s) {
             return R"({"nickname":"n","history_games":[{"game_id":3,"device_info":{")" + escaped(n) + R"(":")" + s +
                    R"("}}]})";
         },
         true},
        {"a record inside a text",
         [&](auto& n, auto& s) { return R"({"nickname":"n","info":"{\")" + escaped(n) + R"(\":\")" + s + R"(\"}"})"; },
         true},
        {"an escaped name cut short",
         [&](auto& n, auto& s) { return R"({"nickname":"n",")" + escaped(n) + R"(":")" + s; }, false},
        {"the \"_\" percent-encoded",
         [](auto& n, auto& s) { return R"({"nickname":"n",")" + n + R"(":")" + s + "\"}"; }, true,
         [](std::string encoded) {
             for (size_t at = encoded.find('_'); at != std::string::npos; at = encoded.find('_', at)) {
                 encoded.replace(at, 1, "%5F");
             }
             return encoded;
         }},
    };
    DBUtils::getInstance();
    DBUtils::close();
    std::vector<std::string> secrets;
    std::string rows = "begin;";
    int id = 100;
    for (const char* name : names) {
        for (const Case& c : cases) {
            secrets.push_back("sec" + std::to_string(++id) + "-4b1e");
            rows += "insert into UserInfo values (" + std::to_string(id) + ", '" +
                    c.stored(UrlCodec::urlEncodeForm(c.json(name, secrets.back()))) + "');";
        }
    }
    const std::string plain = R"({"id":5,"nickname":"login_token"})";
    exec(rows + "insert into UserInfo values (5, '" + UrlCodec::urlEncodeForm(plain) + "');" +
         "insert into UserInfo values (6, 'plain+text');commit;");

    id = 100;
    for (const char* name : names) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.name);
            const std::string text = DBUtils::getInstance()->getUserInfo(++id);
            if (!c.reads) {
                EXPECT_EQ(text, "");
                continue;
            }
            Json::Value record;
            ASSERT_TRUE(readJsonDocument(text, record)) << text;
            EXPECT_EQ(record["nickname"].asString(), "n");
            EXPECT_EQ(text.find(secrets[static_cast<size_t>(id - 101)]), std::string::npos) << text;
        }
    }
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(5), plain) << "a credential's name as a value is no credential";
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(6), "plain text");
    DBUtils::close();
    expectNoneInTheFile(secrets);
}

// A save never stores what the open would scrub: a text that names a
// credential and does not read is not kept, an escaped name is dropped.
TEST_F(Database, SavesOfRecordsThatHideACredentialKeepNoneOfIt) {
    DBUtils::saveUserInfoAsync(31, R"({"id":31,"nickname":"n"})");
    DBUtils::close();
    DBUtils::saveUserInfoAsync(31, R"({"id":31,"nickname":"m","device_info":{"login_token":"tok-cut-5a1c")");
    DBUtils::saveUserInfoAsync(32, R"({"id":32,"login\u005ftoken":"tok-esc-6d2f","nickname":"k"})");
    DBUtils::saveUserInfoAsync(33, R"({"id":33} "app_key":"key-after-7e3a")");
    DBUtils::close();
    expectNoneInTheFile({"tok-cut-5a1c", "tok-esc-6d2f", "key-after-7e3a"});
    EXPECT_EQ(stored(31)["nickname"].asString(), "n") << "the record saved before stays";
    EXPECT_EQ(stored(32)["nickname"].asString(), "k");
    EXPECT_EQ(stored(33)["id"].asInt(), 33);
}

TEST_F(Database, HomepageMarksWithQuotesAreStoredOnce) {
    auto* db = DBUtils::getInstance();
    const std::vector<std::string> signs = {"banner_1", "it's \"new\"", "新游戏", "x' or '1'='1"};
    for (const std::string& sign : signs) {
        EXPECT_FALSE(db->hasHomepageNewFlag(sign)) << sign;
        db->addHomepageNewFlag(sign);
        db->addHomepageNewFlag(sign);
        EXPECT_TRUE(db->hasHomepageNewFlag(sign)) << sign;
    }
    db->addHomepageNewFlag("");
    DBUtils::close();
    EXPECT_EQ(peek("select count(*) from HomepageNewFlagSign"), std::to_string(signs.size()));
}

TEST_F(Database, TheFileIsTheUsersAloneNewOrOld) {
    DBUtils::getInstance()->setUserInfo(7, "x");
    DBUtils::close();
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::filesystem::permissions(file(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(7), "x");
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A file that is not a database, and a database whose pages were damaged:
// both are kept aside byte for byte and a fresh database serves the client.
TEST_F(Database, ADamagedFileIsMovedAsideAndAFreshOneCreated) {
    auto damageSecondPage = [this] {
        DBUtils::getInstance();
        DBUtils::close();
        std::string rows = "begin;";
        for (int id = 1; id <= 200; ++id) {
            rows += "insert into UserInfo values (" + std::to_string(id) + ", '" + std::string(200, 'u') + "');";
        }
        exec(rows + "commit;");
        std::string bytes = TempHome::readFile(file());
        ASSERT_GT(bytes.size(), 8192u);
        for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xA5';
        TempHome::writeFile(file(), bytes);
    };
    const std::function<void()> damages[] = {
        [this] { TempHome::writeFile(file(), std::string(5000, 'j') + "unk, not SQLite"); },
        damageSecondPage,
    };
    for (const auto& damage : damages) {
        DBUtils::close();
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove(entry);
        damage();
        const std::string damaged = TempHome::readFile(file());

        auto* db = DBUtils::getInstance();
        db->setUserInfo(3, "fresh");
        EXPECT_EQ(db->getUserInfo(3), "fresh");
        EXPECT_EQ(db->lastResult(), 0);
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.path().filename().string().rfind(std::string(DBUtils::FileName) + ".damaged-", 0) == 0) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(TempHome::readFile(aside[0]), damaged);
    }
}

// The chat history's table comes with the first message kept; a
// conversation keeps its newest messages only, so a partner who sends
// without end fills no more of the disk, and other conversations keep theirs.
TEST_F(Database, AConversationsHistoryKeepsItsNewestMessagesOnly) {
    constexpr int kKept = DBUtils::kKeptChatMessages;
    std::vector<DBUtils::ChatRow> rows;
    for (int i = 0; i < kKept + 50; ++i) {
        rows.push_back({1000 + i, "id" + std::to_string(i), R"({"text":"m)" + std::to_string(i) + R"("})"});
    }
    DBUtils::keepChatMessagesAsync(7, 8, rows);
    DBUtils::keepChatMessagesAsync(7, 8, {rows.back()});
    DBUtils::keepChatMessagesAsync(7, 9, {{5, "other", R"({"text":"o"})"}});
    DBUtils::keepChatMessagesAsync(0, 9, {{6, "nobody's", R"({"text":"x"})"}});
    DBUtils::close();
    EXPECT_EQ(peek("select count(*) from ChatMessage where owner = 7 and partner = 8"), std::to_string(kKept));
    EXPECT_EQ(peek("select min(time) from ChatMessage where partner = 8"), "1050");
    EXPECT_EQ(peek("select group_concat(json) from ChatMessage where partner = 9"), R"({"text":"o"})");

    const std::vector<std::string> page = DBUtils::chatMessagesBefore(7, 8, 1000 + kKept + 49, "id" + std::to_string(kKept + 49), 2);
    EXPECT_EQ(page, (std::vector<std::string>{R"({"text":"m)" + std::to_string(kKept + 47) + R"("})",
                                              R"({"text":"m)" + std::to_string(kKept + 48) + R"("})"}));
    EXPECT_TRUE(DBUtils::chatMessagesBefore(7, 8, 1050, "id50", 5).empty()) << "the oldest kept has none before it";
}

// A page beside a message of the history: by time, and within a second in
// the order kept; one never kept stands after all of its second.
TEST_F(Database, AHistoryPageBesideAMessageFollowsTheOrderKept) {
    // a at 10; b, c, d at 20 (kept in that order); e at 30.
    DBUtils::keepChatMessagesAsync(7, 8,
                                   {{10, "a", "a"}, {20, "b", "b"}, {20, "c", "c"}, {20, "d", "d"}, {30, "e", "e"}});
    using Texts = std::vector<std::string>;
    const struct {
        int64_t time;
        const char* identity;
        bool after;
        int count;
        bool kept;
        Texts texts;
    } cases[] = {
        {20, "c", false, 5, true, {"a", "b"}},
        {20, "c", true, 5, true, {"d", "e"}},
        {20, "c", true, 1, true, {"d"}},
        {20, "b", false, 1, true, {"a"}},
        {20, "never", false, 5, false, {"a", "b", "c", "d"}},
        {20, "never", true, 5, false, {"e"}},
        {INT64_MAX, "", false, 2, false, {"d", "e"}},
        {30, "e", true, 5, true, {}},
    };
    for (const auto& c : cases) {
        const DBUtils::ChatPage page = DBUtils::chatMessagesBeside(7, 8, c.time, c.identity, c.count, c.after);
        EXPECT_TRUE(page.read);
        EXPECT_EQ(page.anchorKept, c.kept) << c.identity;
        EXPECT_EQ(page.texts, c.texts) << c.identity << (c.after ? " after" : " before") << " " << c.count;
    }
    EXPECT_FALSE(DBUtils::chatMessagesBeside(0, 8, 20, "c", 5, true).read) << "no owner, no history";
    EXPECT_TRUE(DBUtils::chatMessagesBeside(7, 9, 20, "c", 5, true).texts.empty()) << "another conversation";
}

// A history an older build kept, without the service's sequence: its rows
// still read, in their order; the service's copy of one of them, kept now
// with its sequence, takes its place; and the messages of one second stand
// by the service's sequence, whatever order they were kept in.
TEST_F(Database, AnOlderBuildsHistoryTakesTheServicesSequenceAndItsRowsStillRead) {
    DBUtils::getInstance()->setUserInfo(1, "{}");
    DBUtils::close();
    const auto old = [](const std::string& text, int64_t time) {
        ptc::chat_message_entity m;
        m.set_from(8);
        m.set_to(7);
        m.set_type("Text");
        m.set_text(text);
        m.set_timestamp(time);
        return m;
    };
    exec("create table ChatMessage (seq integer primary key autoincrement, owner integer, partner integer, "
         "time integer, identity varchar, json varchar, unique (owner, partner, identity));"
         "create index ChatMessageOrder on ChatMessage (owner, partner, time, seq);");
    for (const auto& m : {old("一", 10), old("二", 20), old("三", 20)}) {
        exec("insert into ChatMessage (owner, partner, time, identity, json) values (7, 8, " +
             std::to_string(m.timestamp()) + ", '" + ChatHistory::identity(m) + "', '" + m.toJsonString() + "');");
    }
    const auto texts = [] {
        std::vector<std::string> read;
        for (const std::string& json : DBUtils::chatMessagesBefore(7, 8, INT64_MAX, "", 100)) {
            ptc::chat_message_entity m;
            EXPECT_TRUE(m.parse(json)) << json;
            read.push_back(m.text());
        }
        return read;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"一", "二", "三"}));

    ptc::chat_message_entity copy = old("二", 20);
    copy.set_seq(41);
    copy.set_conversation("8");
    ptc::chat_message_entity later = old("四", 30);
    later.set_seq(43);
    ptc::chat_message_entity before = old("五", 30);
    before.set_seq(42);
    ChatHistory::keep(7, 8, {copy, later, before});
    EXPECT_EQ(texts(), (std::vector<std::string>{"一", "三", "二", "五", "四"}))
        << "the older build's rows first in their second, the rest by the service's sequence";
    EXPECT_EQ(peek("select count(*) from ChatMessage"), "5") << "the copy took its place";
    EXPECT_EQ(peek("select service_seq from ChatMessage order by seq"), "0|0|41|43|42");
    EXPECT_EQ(DBUtils::newestChatSequences(7), (std::map<int, int64_t>{{8, 43}}));
}

// A conversation's read-through mark is written after the rows asked to be
// kept before it, in the same write, moves only forward, outlives the
// file's closing, and comes to an older build's history with its rows:
// its conversations, kept without one, are named too.
TEST_F(Database, AReadThroughMarkTrailsItsRowsAndOnlyMovesForward) {
    exec("create table ChatMessage (seq integer primary key autoincrement, owner integer, partner integer, "
         "time integer, identity varchar, json varchar, unique (owner, partner, identity));"
         "insert into ChatMessage (owner, partner, time, identity, json) values (7, 9, 5, 'old', '{}');");
    const auto message = [](int64_t seq) {
        ptc::chat_message_entity m;
        m.set_from(8);
        m.set_to(7);
        m.set_type("Text");
        m.set_text("第" + std::to_string(seq));
        m.set_timestamp(100 + seq);
        m.set_seq(seq);
        return m;
    };
    // Held back by the worker: the rows and the mark reach the file in one write.
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    WorkThread::getInstance()->post([&gate] { std::lock_guard<std::mutex> wait(gate); });
    ChatHistory::keep(7, 8, {message(41), message(42)});
    ChatHistory::keepReadMark(7, 8, 42);
    ChatHistory::keepReadMark(7, 8, 30); // never back
    ChatHistory::keepReadMark(8, 8, 5);  // another owner's
    EXPECT_EQ(peek("select count(*) from sqlite_master where name = 'ChatReadMark'"), "0");
    held.unlock();
    DBUtils::ChatReadState state = DBUtils::chatReadState(7);
    EXPECT_EQ(state.marks, (std::map<int, int64_t>{{8, 42}}));
    EXPECT_EQ(state.partners, (std::set<int>{8, 9})) << "the older build's conversation is named too";
    EXPECT_EQ(peek("select count(*) from ChatMessage where owner = 7 and partner = 8"), "2");
    DBUtils::close();
    EXPECT_EQ(peek("select owner, partner, seq from ChatReadMark order by owner"), "7|8");
    EXPECT_EQ(DBUtils::chatReadState(7).marks, (std::map<int, int64_t>{{8, 42}}));
    EXPECT_EQ(DBUtils::chatReadState(8).marks, (std::map<int, int64_t>{{8, 5}}));
    EXPECT_TRUE(DBUtils::chatReadState(0).marks.empty());
}

// Rows the build before named by the service's sequence alone are named by
// what they are as well when the file opens, so the service's copy of one
// is kept once, while a new message the service gave the same sequence (a
// service that numbers anew) is kept beside it; the mark that build kept
// takes the identity of its row, reads back as no mark where the file holds
// no whole number, and goes when it is let go.
TEST_F(Database, RowsNamedByTheSequenceAloneTakeTheirIdentityAndAReusedSequenceKeepsBoth) {
    const auto message = [](const std::string& text, int64_t time) {
        ptc::chat_message_entity m;
        m.parse(R"({"from":8,"to":7,"type":"Text","seq":41,"text":")" + text + R"(","timestamp":)" +
                std::to_string(time) + "}");
        return m;
    };
    const ptc::chat_message_entity first = message("甲", 100);
    exec("create table ChatMessage (seq integer primary key autoincrement, owner integer, partner integer, "
         "time integer, identity varchar, json varchar, service_seq integer not null default 0, "
         "unique (owner, partner, identity));"
         "create table ChatReadMark (owner integer, partner integer, seq integer not null, primary key (owner, partner));"
         "insert into ChatMessage (owner, partner, time, identity, json, service_seq) values (7, 8, 100, 'seq:41', '" +
         first.toJsonString() + "', 41);"
         "insert into ChatReadMark values (7, 8, 41), (7, 9, 'damaged');");
    ChatHistory::keep(7, 8, {first, message("乙", 200)});
    const DBUtils::ChatReadState state = DBUtils::chatReadState(7);
    EXPECT_EQ(state.marks, (std::map<int, int64_t>{{8, 41}, {9, -1}}));
    EXPECT_EQ(state.markIdentities.at(8), ChatHistory::identity(first));
    DBUtils::close();
    EXPECT_EQ(peek("select identity from ChatMessage order by seq"),
              ChatHistory::identity(first) + "|" + ChatHistory::identity(message("乙", 200)));
    EXPECT_NE(ChatHistory::identity(first), ChatHistory::identity(message("乙", 200)));

    ChatHistory::forgetReadMark(7, 8);
    ChatHistory::keepReadMark(7, 9, 5, "x");
    EXPECT_EQ(DBUtils::chatReadState(7).marks, (std::map<int, int64_t>{{9, 5}})) << "a damaged mark gives way";
}

// An object of the file that stands where one of the history's tables goes
// (a view, an index, a table of another shape, whatever the case of its
// name) is set aside, the history's tables made, and the rows and the mark
// waiting for the worker are kept; what was set aside is kept too.
TEST_F(Database, AnObjectWhereTheHistorysTableGoesIsSetAsideAndWhatWaitsIsKept) {
    const struct {
        const char* damage;
        const char* aside; // a statement that finds what was set aside
    } cases[] = {
        {"create view ChatReadMark as select 1 as owner, 2 as partner, 3 as seq;",
         "select type from ChatSetAside where name = 'ChatReadMark'"},
        {"create index ChatReadMark on UserInfo (id);", "select type from ChatSetAside where name = 'ChatReadMark'"},
        {"create view chatmessage as select 1;", "select type from ChatSetAside where name = 'chatmessage'"},
        {"create table ChatReadMark (owner integer, partner integer); insert into ChatReadMark values (7, 8);",
         "select 'table' from sqlite_master where name like 'ChatReadMark_aside_%' and (select count(*) from "
         "ChatReadMark) = 1"},
    };
    const char* const types[] = {"view", "index", "view", "table"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].damage);
        DBUtils::close();
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove(entry);
        DBUtils::getInstance();
        DBUtils::close();
        exec(cases[i].damage);
        DBUtils::keepChatMessagesAsync(7, 8, {{10, "a", R"({"text":"a"})"}, {20, "b", R"({"text":"b"})"}});
        ChatHistory::keepReadMark(7, 8, 2);
        EXPECT_EQ(DBUtils::chatReadState(7).marks, (std::map<int, int64_t>{{8, 2}}));
        EXPECT_EQ(DBUtils::chatMessagesBefore(7, 8, INT64_MAX, "", 10),
                  (std::vector<std::string>{R"({"text":"a"})", R"({"text":"b"})"}));
        DBUtils::close();
        EXPECT_EQ(peek(cases[i].aside), types[i]);
    }
}

// The child of the cases below, in a process of its own as a second client
// or the sqlite3 shell would be: it runs ZERVA_CHILD_SQL (an exclusive
// transaction when none is given) on the file of ZERVA_CHILD_DATABASE, says
// so, and holds what it began until it is killed.
TEST(DatabaseLockHolder, HoldsTheFileUntilItIsKilled) {
    if (!webapi_test::ChildCase::inChild()) GTEST_SKIP() << "runs as the child of a Database case only";
    const char* path = std::getenv("ZERVA_CHILD_DATABASE");
    ASSERT_NE(path, nullptr);
    const char* sql = std::getenv("ZERVA_CHILD_SQL");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql ? sql : "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    webapi_test::ChildCase::tellParent("holding");
    for (;;) ::pause();
}

// The file taken by another process (DatabaseLockHolder) until it lets go,
// which it does by ending.
class OtherProcessLock {
public:
    explicit OtherProcessLock(const std::string& file, const std::string& sql = "begin exclusive;")
        : child_("DatabaseLockHolder.HoldsTheFileUntilItIsKilled",
                 {{"ZERVA_CHILD_DATABASE", file}, {"ZERVA_CHILD_SQL", sql}}) {}
    bool holding() { return child_.started() && child_.waitForLine("holding"); }
    bool letGo() {
        child_.signal(SIGKILL);
        return child_.waitForEnd().has_value();
    }

private:
    webapi_test::ChildCase child_;
};

// The connection's waits for another's lock, as the case drives them: the
// first wait ends at once, as if its time-out had passed; every later one
// waits for the lock to go.
class LockMeetings {
public:
    LockMeetings() {
        DBUtils::setBusyHookForTesting([met = met_](int attempts) {
            if (attempts == 0) ++*met;
            return *met > 1;
        });
    }
    ~LockMeetings() { DBUtils::setBusyHookForTesting({}); }
    int met() const { return *met_; }
    void startAgain() { *met_ = 0; }

private:
    std::shared_ptr<std::atomic<int>> met_ = std::make_shared<std::atomic<int>>(0);
};

// Another process holds the file in its transaction across the client's
// open, and again across the chat history's first look (the read of its
// marks at a sign-in): the client waits for it and tries again on the
// worker, takes nothing for damaged or missing meanwhile (no file moved
// aside, no table set aside, no mark read as unseen for the run), keeps
// what is asked while it waits, and once the lock goes reads every record,
// mark, message and failed line the file holds.
TEST_F(Database, AFileAnotherProcessHoldsIsWaitedForAndReadWholeOnceItLetsGo) {
    cocos2d::testing::FramePump pump;
    const auto message = [](int64_t seq, const std::string& text, bool own) {
        ptc::chat_message_entity m;
        m.set_from(own ? 7 : 8);
        m.set_to(own ? 8 : 7);
        m.set_isSelf(own ? 1 : 0);
        m.set_type("Text");
        m.set_text(text);
        m.set_timestamp(100 + seq);
        m.set_seq(seq);
        if (seq > 0) m.set_conversation("8");
        return m;
    };
    ptc::chat_message_entity failed = message(0, "没发出去的", true);
    failed.set_msgid("m-failed-1");
    failed.set_send_status(80001);
    const std::string kept5 = R"({"id":5,"nickname":"甲"})";
    const std::string asked6 = R"({"id":6,"nickname":"乙"})";
    DBUtils::saveUserInfoAsync(5, kept5);
    DBUtils::addHomepageNewFlagAsync("seen-41");
    ChatHistory::keep(7, 8, {message(41, "你好", false), message(42, "在吗", true), failed});
    ChatHistory::keepReadMark(7, 8, 42);
    DBUtils::close();
    const auto setAside = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) names.push_back(name);
        }
        const std::string tables = peek("select name from sqlite_master where name like '%aside%'");
        if (!tables.empty()) names.push_back(tables);
        return names;
    };
    LockMeetings meetings;

    {
        SCOPED_TRACE("across the open");
        OtherProcessLock lock(file());
        ASSERT_TRUE(lock.holding());
        EXPECT_FALSE(DBUtils::fileRead());
        ASSERT_TRUE(cocos2d::testing::waitFor([&] { return meetings.met() >= 1 || DBUtils::fileRead(); }));
        EXPECT_EQ(setAside(), std::vector<std::string>{});
        ASSERT_FALSE(DBUtils::fileRead()) << "read as another process held the file";
        DBUtils::saveUserInfoAsync(6, asked6);
        DBUtils::addHomepageNewFlagAsync("seen-42");
        // Tried again on the worker, which waits for the lock this time.
        ASSERT_TRUE(cocos2d::testing::waitFor([&] { return meetings.met() >= 2; }));
        EXPECT_FALSE(DBUtils::fileRead());
        EXPECT_FALSE(DBUtils::hasHomepageNewFlag("seen-41")) << "not read yet";
        EXPECT_TRUE(DBUtils::hasHomepageNewFlag("seen-42")) << "asked for meanwhile";
        EXPECT_EQ(DBUtils::readUserInfo(6), asked6);
        EXPECT_EQ(DBUtils::readUserInfo(5), "");
        EXPECT_EQ(setAside(), std::vector<std::string>{});
        ASSERT_TRUE(lock.letGo());
        ASSERT_TRUE(cocos2d::testing::waitFor([] { return DBUtils::fileRead(); }));
        EXPECT_TRUE(DBUtils::hasHomepageNewFlag("seen-41"));
        EXPECT_TRUE(DBUtils::hasHomepageNewFlag("seen-42"));
        EXPECT_EQ(DBUtils::readUserInfo(5), kept5);
        EXPECT_EQ(DBUtils::readUserInfo(6), asked6);
    }
    {
        SCOPED_TRACE("across the chat history's first look");
        meetings.startAgain();
        OtherProcessLock lock(file());
        ASSERT_TRUE(lock.holding());
        // The worker's writes pass the lock by: what they hold waits.
        ChatHistory::keep(7, 8, {message(43, "回来了", false)});
        ChatHistory::keepReadMark(7, 8, 43);
        // A first look whose wait ran out, then one that waits.
        std::vector<DBUtils::ChatReadState> answers;
        for (int look = 0; look < 2; ++look) {
            ChatHistory::readState(7, [&](DBUtils::ChatReadState state) { answers.push_back(std::move(state)); });
        }
        ASSERT_TRUE(cocos2d::testing::waitFor([&] { return meetings.met() >= 2; }));
        EXPECT_EQ(setAside(), std::vector<std::string>{});
        ASSERT_TRUE(lock.letGo());
        ASSERT_TRUE(pump.runUntil([&] { return answers.size() == 2; }));
        EXPECT_EQ(answers[1].marks, (std::map<int, int64_t>{{8, 42}})) << "the file's, read once the lock went";
        EXPECT_EQ(answers[1].partners, (std::set<int>{8}));
    }
    std::vector<std::string> texts;
    for (const std::string& json : DBUtils::chatMessagesBefore(7, 8, INT64_MAX, "", 10)) {
        ptc::chat_message_entity m;
        ASSERT_TRUE(m.parse(json)) << json;
        texts.push_back(m.text() + (ChatStore::isFailedLine(m) ? " (failed)" : ""));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"没发出去的 (failed)", "你好", "在吗", "回来了"}));
    EXPECT_EQ(DBUtils::chatReadState(7).marks, (std::map<int, int64_t>{{8, 43}}));
    DBUtils::close();
    EXPECT_EQ(setAside(), std::vector<std::string>{});
    EXPECT_EQ(peek("select id from UserInfo order by id"), "5|6");
    EXPECT_EQ(peek("select sign from HomepageNewFlagSign order by sign"), "seen-41|seen-42");
}

// The child of the case below: the client's open of the database in the
// writable folder ZERVA_CHILD_WRITABLE, as the user ZERVA_CHILD_UID, a
// record asked to be kept, and the close; it says the record of 5 the open
// read.
TEST(DatabaseOpenChild, OpensTheFileAsTheUserItIsGiven) {
    if (!webapi_test::ChildCase::inChild()) GTEST_SKIP() << "runs as the child of a Database case only";
    const uid_t uid = static_cast<uid_t>(std::atoi(std::getenv("ZERVA_CHILD_UID")));
    if (uid != ::geteuid()) {
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setgid(uid), 0);
        ASSERT_EQ(::setuid(uid), 0);
    }
    cocos2d::FileUtils::getInstance()->setWritablePath(std::getenv("ZERVA_CHILD_WRITABLE"));
    DBUtils::saveUserInfoAsync(9, R"({"id":9})");
    const std::string read = DBUtils::getInstance()->getUserInfo(5);
    DBUtils::close();
    webapi_test::ChildCase::tellParent("read " + read);
}

// A file that another user's run left with a transaction cut short (a run
// as root killed mid-write, its journal root's alone): the client's check
// cannot read it, which proves no damage, so the file and its journal stay
// where they are, byte for byte, and nothing is written over them in that
// run; the next run that can read the journal rolls it back and has every
// record.
TEST_F(Database, AFileItsCheckCannotReadIsLeftWhereItIsForTheRun) {
    constexpr uid_t kNobody = 65534;
    // A folder of its own outside the suite's (which only root may enter).
    std::string pattern = "/tmp/zerva-db-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{folder};
    cocos2d::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
    const std::string record = R"({"id":5,"nickname":"甲"})";
    DBUtils::saveUserInfoAsync(5, record);
    for (int id = 100; id < 400; ++id) DBUtils::saveUserInfoAsync(id, std::string(200, 'r'));
    DBUtils::close();
    const std::string database = (folder / DBUtils::FileName).string();
    {
        // A cache of one page spills the change into the file before its
        // commit: the journal is what undoes it.
        OtherProcessLock cut(database, "pragma cache_size = 1; begin; update UserInfo set userinfoJson = 'cut';");
        ASSERT_TRUE(cut.holding());
        ASSERT_TRUE(cut.letGo());
    }
    const std::string journal = database + "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal));
    const std::string fileBefore = TempHome::readFile(database);
    const std::string journalBefore = TempHome::readFile(journal);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(database.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(journal.c_str(), 0600), 0);
    } else {
        // Not root: a journal of the user's that he may not read does the same.
        ASSERT_EQ(::chmod(journal.c_str(), 0), 0);
    }

    webapi_test::ChildCase child("DatabaseOpenChild.OpensTheFileAsTheUserItIsGiven",
                                 {{"ZERVA_CHILD_WRITABLE", folder.string() + "/"},
                                  {"ZERVA_CHILD_UID", std::to_string(root ? kNobody : ::geteuid())}});
    const std::optional<std::string> read = child.waitForLine("read ");
    ASSERT_TRUE(read) << "the child's open did not end";
    EXPECT_EQ(*read, "") << "read of a file whose check failed";
    ASSERT_TRUE(child.waitForEnd());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{DBUtils::FileName, std::string(DBUtils::FileName) + "-journal"}));
    ASSERT_EQ(::chmod(journal.c_str(), 0600), 0);
    EXPECT_EQ(TempHome::readFile(database), fileBefore) << "written over";
    EXPECT_EQ(TempHome::readFile(journal), journalBefore);

    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(5), record);
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(399), std::string(200, 'r'));
    EXPECT_EQ(DBUtils::getInstance()->getUserInfo(9), "") << "asked in the run that could not read the file";
}

TEST_F(Database, UnopenableFileFailsQuietly) {
    std::filesystem::create_directories(file()); // a folder where the file should be
    auto* db = DBUtils::getInstance();
    db->setUserInfo(1, "x");
    db->addHomepageNewFlag("s");
    EXPECT_EQ(db->getUserInfo(1), "");
    EXPECT_FALSE(db->hasHomepageNewFlag("s"));
    EXPECT_NE(db->lastResult(), 0);
}

} // namespace
