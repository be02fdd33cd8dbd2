#include "TempHome.h"
#include "api_support/ChildCase.h"
#include "api_support/DatabaseWriterHold.h"

#include "launch/AppDelegate.h"
#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/DBUtils.h"
#include "core/Global.h"
#include "core/ProfileSecret.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "http/HttpTestServer.h"
#include "net/HttpClient.h"
#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "testing/FramePump.h"
#include "testing/Patience.h"

#include "base/CCDirector.h"
#include "base/CCUserDefault.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kVersion[] = R"(<?xml version="1.0" encoding="utf-8"?>
<resources><channelname>zerva</channelname><versionname>1.0.0</versionname><versioncode>100</versioncode>
<buildtime>2024-01-01 00:00:00</buildtime><ClientRenderFPS>30</ClientRenderFPS></resources>)";

const std::vector<std::string> kLaunchSteps = {
    "search paths",      "string table",   "folders",         "subsystems",           "NetImageCache",
    "HttpResponseCache",
    "UserProfile",       "RegionManager",  "HttpWorker",      "WorkThread",           "GLS",
    "controller discovery", "FocusManager", "ToastManager",  "JoystickManager",      "ReddotManager",
    "RemoteConfig",      "connectivity check", "version file", "start count",        "window",
    "local HTTP server", "sprite sheet",   "analytics question", "VR mode",           "voice engine",
    "welcome scene",     "database",       "input method",
};

const std::vector<std::string> kShutdownSteps = {
    "close database", "stop local HTTP server", "SpriteFrameCache", "ReddotManager", "JoystickManager",
    "ToastManager",   "FocusManager",           "controller discovery", "stop lobby connection", "WorkThread", "GLS",
    "HttpWorker",     "RegionManager",          "UserProfile",      "HttpResponseCache", "NetImageCache",
    "LanguageManager", "RemoteConfig",          "remove Temp",      "LogManager",    "IM logout",
    "Tarnix",
};

// One run of the process: the application launched headless for a few
// frames against `resources` (relative resource folders resolve from the
// empty `root`, so only those are found), then its shutdown; the stores are
// dropped afterwards as at a process end. The loop's exit code.
int launchAndEnd(const fs::path& resources, const fs::path& root, std::string* error) {
    cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(root.string() + "/");
    cocos2d::Application::setHeadlessFrameLimit(3);
    cocos2d::Application::setRunWithoutSleep(true);
    auto app = std::make_unique<AppDelegate>(std::vector<std::string>{resources.string()});
    const int code = app->run();
    *error = app->startupError();
    app.reset();
    cocos2d::Director::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    Global::applyVersionInfo(Global::VersionInfo{});
    return code;
}

void writeLaunchResources(const fs::path& resources) {
    TempHome::writeFile(resources / "strings/zh-CN/strings.xml",
                        TempHome::readFile(fs::path(ZERVA_RESOURCE_DIR) / "strings/zh-CN/strings.xml"));
    TempHome::writeFile(resources / "version/version.xml", kVersion);
}

// Starts the application headless for a few frames against a resource folder
// of the test's own, as the program would, and records every step.
class ApplicationLife : public ::testing::Test {
protected:
    void SetUp() override {
        // Every case starts with empty preferences.
        cocos2d::UserDefault::destroyInstance();
        std::error_code ignored;
        fs::remove(cocos2d::UserDefault::getXMLFilePath(), ignored);
        resources_ = TempHome::makeFolder("app-res");
        writeLaunchResources(resources_);
        AppDelegate::setStepObserver([this](const char* step) {
            steps_.emplace_back(step);
            if (std::string(step) == "version file") logLevelDuringLaunch_ = FLAGS_minloglevel;
            if (std::string(step) == "local HTTP server") logLevelAfterSwitch_ = FLAGS_minloglevel;
        });
    }

    void TearDown() override {
        AppDelegate::setStepObserver(nullptr);
        cocos2d::Application::setHeadlessFrameLimit(0);
        cocos2d::Director::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        Global::applyVersionInfo(Global::VersionInfo{});
    }

    // One run of the process: launch, a few frames, shutdown. The stores are
    // dropped afterwards as at a process end.
    int runOnce() {
        steps_.clear();
        return launchAndEnd(resources_, TempHome::makeFolder("root"), &error_);
    }

    std::vector<std::string> stepsBetween(const std::string& first, const std::string& last) const {
        auto begin = std::find(steps_.begin(), steps_.end(), first);
        auto end = std::find(begin, steps_.end(), last);
        return end == steps_.end() ? std::vector<std::string>{} : std::vector<std::string>(begin, end + 1);
    }

    fs::path writable() const { return cocos2d::FileUtils::getInstance()->getWritablePath(); }

    fs::path resources_;
    std::vector<std::string> steps_;
    std::string error_;
    int logLevelDuringLaunch_ = -1;
    int logLevelAfterSwitch_ = -1;
};

TEST_F(ApplicationLife, LaunchAndShutdownRunInTheirOrder) {
    ASSERT_EQ(runOnce(), 0) << error_;
    EXPECT_EQ(error_, "");
    EXPECT_EQ(stepsBetween("search paths", "input method"), kLaunchSteps);
    EXPECT_EQ(stepsBetween("close database", "Tarnix"), kShutdownSteps);
}

// settings.json names the service's own authority, as the local service
// writes it for its TLS servers: the launch hands it to the HTTP side too, so
// a download from an https address that authority signed comes in, where the
// system's store alone refuses it (60).
TEST_F(ApplicationLife, TheLaunchHandsTheAuthorityOfSettingsJsonToTheHttpSide) {
    testserver::HttpTestServer files(testserver::HttpTestServer::Transport::Tls);
    ASSERT_TRUE(files.start());
    files.setReply("/setup.exe", testserver::HttpTestReply::text(200, "the installer"));
    const std::string settings = cocos2d::UserDefault::getConfigFolder() + "settings.json";
    TempHome::writeFile(settings, "{\"tls_ca_file\":\"" + files.caFile() + "\"}");
    CoreSettings::reload();
    HttpSettings::setCaFile("");
    ASSERT_EQ(runOnce(), 0) << error_;
    EXPECT_EQ(HttpSettings::getCaFile(), files.caFile());
    {
        cocos2d::testing::FramePump pump;
        const std::string path = (writable() / "setup.exe").string();
        int code = -100;
        HttpClient::start(HttpFileDown::create(files.url("/setup.exe"), path, [&](int result, const std::string&) {
            code = result;
        }));
        EXPECT_TRUE(pump.runUntil([&] { return code != -100; }));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(TempHome::readFile(path), "the installer");
        HttpWorker::destroyInstance();
    }
    fs::remove(settings);
    CoreSettings::reload();
    HttpSettings::setCaFile("");
}

TEST_F(ApplicationLife, ShutdownRemovesTempAndKeepsVoiceAndTheDatabase) {
    ASSERT_EQ(runOnce(), 0) << error_;
    EXPECT_FALSE(fs::exists(writable() / "Temp"));
    EXPECT_TRUE(fs::is_directory(writable() / "Voice"));
    EXPECT_TRUE(fs::exists(writable() / "ZervaClientDb.db"));
}

// Closed while its conversations hold messages the database has not had
// yet (they came a moment ago): the exit writes them, an own message as it
// was sent among them, so the next start has the whole history.
TEST_F(ApplicationLife, ShutdownKeepsWhatTheConversationsHeld) {
    ChatStore& store = ChatStore::get();
    store.historyOwner = 1001;
    for (int i = 0; i < 3; ++i) {
        ptc::chat_message_entity message;
        message.set_from(i == 2 ? 1001 : 8);
        message.set_to(i == 2 ? 8 : 1001);
        message.set_isSelf(i == 2 ? 1 : 0);
        message.set_text("held " + std::to_string(i));
        message.set_timestamp(100 + i);
        store.partnerMessages[8].push_back(message);
    }
    ASSERT_EQ(runOnce(), 0) << error_;
    std::vector<std::string> texts;
    for (const std::string& json : DBUtils::chatMessagesBefore(1001, 8, std::numeric_limits<int64_t>::max(), "", 10)) {
        ptc::chat_message_entity message;
        ASSERT_TRUE(message.parse(json));
        texts.push_back(message.text());
    }
    DBUtils::close();
    store.partnerMessages.clear();
    store.historyOwner = 0;
    EXPECT_EQ(texts, (std::vector<std::string>{"held 0", "held 1", "held 2"}));
}

// The exit on a slow disk (every write held for a while), a write under
// way as it begins, what waited behind that write and 400 conversations
// not kept yet: the worker's turns during the exit write none of it, and
// the close writes all of it in one commit, so the exit waits for two
// commits' flushes (the one under way and its own), not for one each time
// the worker took what had come meanwhile. Nothing is lost by it.
TEST_F(ApplicationLife, TheExitWritesWhatWaitsInOneCommitOnASlowDisk) {
    constexpr int kOwner = 1001;
    constexpr int kFirstSender = 5000;
    constexpr int kSenders = 400;
    ChatStore& store = ChatStore::get();
    store.historyOwner = kOwner;
    for (int i = 0; i < kSenders; ++i) {
        ptc::chat_message_entity message;
        message.set_from(kFirstSender + i);
        message.set_to(kOwner);
        message.set_text("新朋友 " + std::to_string(i));
        message.set_timestamp(1000 + i);
        store.partnerMessages[kFirstSender + i].push_back(message);
    }
    const auto record = [](int id) { return "{\"id\":" + std::to_string(id) + ",\"nickname\":\"存" + std::to_string(id) + "\"}"; };
    DatabaseWriterHold slowDisk;
    std::atomic<bool> exiting{false};
    std::atomic<int> commits{0};
    DBUtils::setCommitHookForTesting([&] {
        if (exiting) ++commits;
    });
    AppDelegate::setStepObserver([&](const char* step) {
        steps_.emplace_back(step);
        const std::string name = step;
        const auto keepLine = [&](const std::string& words, int64_t time) {
            ptc::chat_message_entity line;
            line.set_from(9);
            line.set_to(kOwner);
            line.set_text(words);
            line.set_timestamp(time);
            ChatHistory::keep(kOwner, 9, {line});
        };
        // The worker's first write, the file just opened and its history
        // made: under way, on the slow disk, when the exit begins.
        if (name == "input method") {
            DBUtils::saveUserInfoAsync(77, record(77));
            keepLine("早先的", 800);
            EXPECT_TRUE(slowDisk.waitEntered());
        }
        if (name != "messaging") return;
        // What waits behind it.
        DBUtils::saveUserInfoAsync(78, record(78));
        keepLine("等在后面", 900);
        exiting = true;
        // The disk ends the write under way while the exit's steps go on,
        // and the worker has its turns.
        slowDisk.release();
        EXPECT_TRUE(DatabaseWriterHold::workerTurnPassed());
    });
    ASSERT_EQ(runOnce(), 0) << error_;
    DBUtils::setCommitHookForTesting(nullptr);
    EXPECT_FALSE(slowDisk.outwaited());
    EXPECT_EQ(commits, 2) << "the write under way when the exit began, then the close's";

    // Read from the file as the next start reads it.
    DBUtils* database = DBUtils::getInstance();
    ASSERT_NE(database, nullptr);
    EXPECT_NE(database->getUserInfo(77).find("存77"), std::string::npos);
    EXPECT_NE(database->getUserInfo(78).find("存78"), std::string::npos);
    EXPECT_EQ(DBUtils::chatMessagesBefore(kOwner, 9, std::numeric_limits<int64_t>::max(), "", 10).size(), 2u);
    int kept = 0;
    for (int i = 0; i < kSenders; ++i) {
        kept += static_cast<int>(
            DBUtils::chatMessagesBefore(kOwner, kFirstSender + i, std::numeric_limits<int64_t>::max(), "", 10).size());
    }
    EXPECT_EQ(kept, kSenders);
    DBUtils::close();
    store.partnerMessages.clear();
    store.keptHeld.clear();
    store.historyOwner = 0;
}

TEST_F(ApplicationLife, StartsAreCountedPerDay) {
    auto* store = cocos2d::UserDefault::getInstance();
    store->setStringForKey("UserPreFile_ClientStartTime", "2000-01-01");
    store->setIntegerForKey("UserPreFile_ClientStartCount", 7);
    store->flush();
    cocos2d::UserDefault::destroyInstance();

    ASSERT_EQ(runOnce(), 0) << error_;
    const std::string today = Utils::formatDate(Utils::getTime());
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("UserPreFile_ClientStartTime", ""), today);
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("UserPreFile_ClientStartCount", 0), 1);
    cocos2d::UserDefault::destroyInstance();

    ASSERT_EQ(runOnce(), 0) << error_;
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("UserPreFile_ClientStartCount", 0), 2);
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("UserPreFile_CustomHackTestSpeed", -1), 0);
}

TEST_F(ApplicationLife, VrModeLeftOnComesBackOff) {
    cocos2d::UserDefault::getInstance()->setIntegerForKey("UserPreFile_CustomVRMode", 2);
    cocos2d::UserDefault::getInstance()->flush();
    cocos2d::UserDefault::destroyInstance();
    ASSERT_EQ(runOnce(), 0) << error_;
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("UserPreFile_CustomVRMode", 0), 1);
    EXPECT_FALSE(System::isQuitVRButtonShown());
}

TEST_F(ApplicationLife, LogIsClosedAfterLaunchUnlessDebugLogIsOn) {
    ASSERT_EQ(runOnce(), 0) << error_;
    EXPECT_EQ(logLevelDuringLaunch_, 0);
    EXPECT_EQ(logLevelAfterSwitch_, 1);

    cocos2d::UserDefault::getInstance()->setBoolForKey("UserProfile_OptionDebugLogPrint", true);
    cocos2d::UserDefault::getInstance()->flush();
    cocos2d::UserDefault::destroyInstance();
    ASSERT_EQ(runOnce(), 0) << error_;
    EXPECT_EQ(logLevelAfterSwitch_, 0);
}

TEST_F(ApplicationLife, MissingStringTableStopsTheLaunch) {
    fs::remove(resources_ / "strings/zh-CN/strings.xml");
    EXPECT_NE(runOnce(), 0);
    EXPECT_NE(error_.find("strings/zh-CN/strings.xml"), std::string::npos) << error_;
    EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "NetImageCache"), 1); // the shutdown's only
    EXPECT_EQ(steps_.back(), "Tarnix");
}

TEST_F(ApplicationLife, MalformedStringTableStopsTheLaunch) {
    TempHome::writeFile(resources_ / "strings/zh-CN/strings.xml", "<resources><string>no name</string></resources>");
    EXPECT_NE(runOnce(), 0);
    EXPECT_NE(error_.find("strings.xml"), std::string::npos) << error_;
}

TEST_F(ApplicationLife, BadVersionFileStopsTheLaunch) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "version/version.xml"},
        {"<resources><channelname>a</channelname></resources>", "missing element"},
        {"<resources><channelname>a</channelname><versionname>b</versionname><versioncode>1</versioncode>"
         "<buildtime>t</buildtime><ClientRenderFPS>0</ClientRenderFPS></resources>",
         "ClientRenderFPS"},
    };
    for (const auto& [text, reason] : cases) {
        if (*text) {
            TempHome::writeFile(resources_ / "version/version.xml", text);
        } else {
            fs::remove(resources_ / "version/version.xml");
        }
        EXPECT_NE(runOnce(), 0) << reason;
        EXPECT_NE(error_.find(reason), std::string::npos) << error_;
        EXPECT_EQ(std::find(steps_.begin(), steps_.end(), "start count"), steps_.end());
    }
}

// The child of the case below, in a process of its own: one launch of the
// client on the home of ZERVA_CHILD_HOME (its folders and the resources in
// "res"), as the user ZERVA_CHILD_UID when it is given, with no descriptor
// to spare while the preferences load when ZERVA_CHILD_NO_DESCRIPTORS is
// set, and, when ZERVA_CHILD_INTERRUPTIBLE is set, SIGUSR2 cutting whatever
// call it meets (no restart), as a signal of a desktop's does.
TEST(UnreadPreferencesChild, LaunchesOnceOnTheHomeItIsGiven) {
    if (!webapi_test::ChildCase::inChild()) GTEST_SKIP() << "runs as the child of an ApplicationLife case only";
    const fs::path home = std::getenv("ZERVA_CHILD_HOME");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    ::setenv("TMPDIR", (home / "tmp").c_str(), 1);
    cocos2d::FileUtils::getInstance()->setWritablePath("");
    if (const char* uid = std::getenv("ZERVA_CHILD_UID")) {
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setgid(static_cast<gid_t>(std::atoi(uid))), 0);
        ASSERT_EQ(::setuid(static_cast<uid_t>(std::atoi(uid))), 0);
    }
    if (std::getenv("ZERVA_CHILD_INTERRUPTIBLE")) {
        struct sigaction cut {};
        cut.sa_handler = [](int) {};
        ASSERT_EQ(::sigaction(SIGUSR2, &cut, nullptr), 0);
    }
    // Every descriptor taken while the launch's step loads the preferences
    // (the store's first use, made here at that step), as when the process
    // has run out of them for a moment; given back at once, since nothing
    // else (a sanitizer's own checks among it) is to meet the shortage.
    if (std::getenv("ZERVA_CHILD_NO_DESCRIPTORS")) {
        AppDelegate::setStepObserver([](const char* step) {
            if (std::string(step) != "UserProfile") return;
            rlimit limit {};
            ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
            const rlimit before = limit;
            int highest = 0;
            for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
                highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
            }
            limit.rlim_cur = static_cast<rlim_t>(highest + 1);
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
            std::vector<int> taken;
            for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
            cocos2d::UserDefault::getInstance();
            for (int fd : taken) ::close(fd);
            ::setrlimit(RLIMIT_NOFILE, &before);
        });
    }
    webapi_test::ChildCase::tellParent("launching");
    std::string error;
    const int code = launchAndEnd(home / "res", home / "root", &error);
    AppDelegate::setStepObserver(nullptr);
    webapi_test::ChildCase::tellParent("ended " + std::to_string(code) + " " + error);
}

// The preferences file as the client finds it at a start where it cannot be
// read at once: another user's (left by a run as root), no descriptor left,
// or another process's lease on it (a file server's) with a signal cutting
// the wait. A file that cannot be read is left byte for byte, for all the
// launch's writes, and once it can be read its login token and start count
// are there; one whose open was only held or cut is read at this start and
// counts it.
TEST_F(ApplicationLife, APreferencesFileThatCannotBeReadIsLeftWholeAndReadOnceItCanBe) {
    constexpr uid_t kNobody = 65534;
    enum class Hindrance { AnotherUsersFile, NoDescriptors, HeldAndCut };
    const struct {
        const char* what;
        Hindrance hindrance;
        bool readAtThisStart;
    } cases[] = {
        {"another user's file (EACCES)", Hindrance::AnotherUsersFile, false},
        {"no descriptor left (EMFILE)", Hindrance::NoDescriptors, false},
        {"a lease held and its wait cut by a signal (EAGAIN, EINTR)", Hindrance::HeldAndCut, true},
    };
    const std::string today = Utils::formatDate(Utils::getTime());
    const std::string token = "tok-kept-5c8e";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A home of its own outside the suite's (which only root may enter).
        std::string pattern = "/tmp/zerva-unread-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path home = pattern;
        const struct Cleanup {
            fs::path home;
            ~Cleanup() {
                std::error_code ignored;
                fs::remove_all(home, ignored);
            }
        } cleanup{home};
        for (const char* sub : {"config/ZervaClient", "data", "run", "tmp", "root"}) fs::create_directories(home / sub);
        writeLaunchResources(home / "res");
        const fs::path file = home / "config/ZervaClient/UserDefault.txt";
        // The last start's preferences, written as the client writes them.
        const auto withPreferencesOf = [&](const std::function<void()>& use) {
            const std::string suite = std::getenv("XDG_CONFIG_HOME");
            UserProfile::destroyInstance();
            cocos2d::UserDefault::destroyInstance();
            ProfileSecret::forgetKey();
            ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
            use();
            UserProfile::destroyInstance();
            cocos2d::UserDefault::destroyInstance();
            ProfileSecret::forgetKey();
            ::setenv("XDG_CONFIG_HOME", suite.c_str(), 1);
        };
        withPreferencesOf([&] {
            UserProfile::getInstance()->setAccountLoginToken(token);
            UserProfile::getInstance()->setClientStartTime(today);
            UserProfile::getInstance()->setClientStartCount(4);
            ASSERT_TRUE(cocos2d::UserDefault::getInstance()->flush());
        });
        const std::string before = TempHome::readFile(file);
        struct stat original {};
        ASSERT_EQ(::stat(file.c_str(), &original), 0);
        ASSERT_NE(before.find("UserPreFile_ClientStartCount=4\n"), std::string::npos) << before;

        std::map<std::string, std::string> environment = {{"ZERVA_CHILD_HOME", home.string()}};
        int lease = -1;
        switch (c.hindrance) {
        case Hindrance::AnotherUsersFile:
            if (::geteuid() != 0) {
                // Not root: a file of the user's that he may not read does the same.
                ASSERT_EQ(::chmod(file.c_str(), 0), 0);
                break;
            }
            // The folders are the user's; the file (and the key) stay root's, mode 0600.
            for (const auto& entry : fs::recursive_directory_iterator(home)) {
                if (entry.is_directory()) {
                    ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
                }
            }
            ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
            for (const char* name : {"res/strings/zh-CN/strings.xml", "res/version/version.xml"}) {
                ASSERT_EQ(::chown((home / name).c_str(), kNobody, kNobody), 0);
            }
            environment["ZERVA_CHILD_UID"] = std::to_string(kNobody);
            break;
        case Hindrance::NoDescriptors: environment["ZERVA_CHILD_NO_DESCRIPTORS"] = "1"; break;
        case Hindrance::HeldAndCut:
            // SIGURG, whose default is to pass unseen, tells of the break.
            lease = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(lease, 0);
            ASSERT_EQ(::fcntl(lease, F_SETSIG, SIGURG), 0);
            ASSERT_EQ(::fcntl(lease, F_SETLEASE, F_WRLCK), 0) << std::strerror(errno);
            environment["ZERVA_CHILD_INTERRUPTIBLE"] = "1";
            break;
        }
        webapi_test::ChildCase child("UnreadPreferencesChild.LaunchesOnceOnTheHomeItIsGiven", environment);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.waitForLine("launching"));
        if (lease >= 0) {
            const std::string proc = "/proc/" + std::to_string(child.pid());
            const auto waitsForTheLease = [&] {
                std::string wchan = TempHome::readFile(proc + "/wchan");
                return wchan == "__break_lease";
            };
            // The signal waits for a thread under ShdPnd (sent to the
            // process) and, once one has taken it, under that thread's
            // SigPnd until it is handled.
            const auto usr2Pending = [&] {
                const std::string status = TempHome::readFile(proc + "/status");
                for (const char* set : {"ShdPnd:", "SigPnd:"}) {
                    const size_t at = status.find(set);
                    if (at != std::string::npos &&
                        (std::stoull(status.substr(at + 7), nullptr, 16) & (1ull << (SIGUSR2 - 1))) != 0) {
                        return true;
                    }
                }
                return false;
            };
            // Once the load waits in its open, a signal cuts the wait; the
            // load opens again and waits on. The kernel ends a lease's
            // break by itself after its lease-break time (45 s unless set
            // otherwise): the wait is looked for well within it.
            ASSERT_TRUE(cocos2d::testing::waitFor([&] { return ::fcntl(lease, F_GETLEASE) != F_WRLCK; }));
            const bool waited = cocos2d::testing::waitFor(waitsForTheLease, std::chrono::seconds(30));
            if (waited) {
                ASSERT_EQ(::kill(child.pid(), SIGUSR2), 0);
                EXPECT_TRUE(cocos2d::testing::waitFor([&] { return !usr2Pending() && waitsForTheLease(); }))
                    << "the load did not wait again after the signal";
            }
            ASSERT_EQ(::fcntl(lease, F_SETLEASE, F_UNLCK), 0);
            ::close(lease);
            EXPECT_TRUE(waited) << "the load did not wait for the lease";
        }
        const std::optional<std::string> ended = child.waitForLine("ended ");
        ASSERT_TRUE(ended) << "the child's launch did not end";
        EXPECT_EQ(ended->substr(0, 2), "0 ") << *ended;
        ASSERT_TRUE(child.waitForEnd());

        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        if (!c.readAtThisStart) {
            EXPECT_EQ(after.st_ino, original.st_ino) << "another file put in its place";
            EXPECT_EQ(after.st_uid, original.st_uid);
            ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
            EXPECT_EQ(TempHome::readFile(file), before) << "written over";
        }
        withPreferencesOf([&] {
            EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), token);
            EXPECT_EQ(UserProfile::getInstance()->getClientStartCount(), c.readAtThisStart ? 5 : 4);
            EXPECT_EQ(UserProfile::getInstance()->getClientStartTime(), today);
        });
    }
}

TEST(StartCount, CountsRestartOnANewDay) {
    auto* profile = UserProfile::getInstance();
    AppDelegate::countTodaysStart("2024-03-01");
    EXPECT_EQ(profile->getClientStartCount(), 1);
    AppDelegate::countTodaysStart("2024-03-01");
    AppDelegate::countTodaysStart("2024-03-01");
    EXPECT_EQ(profile->getClientStartCount(), 3);
    AppDelegate::countTodaysStart("2024-03-02");
    EXPECT_EQ(profile->getClientStartCount(), 1);
    EXPECT_EQ(profile->getClientStartTime(), "2024-03-02");
    UserProfile::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
}

} // namespace
