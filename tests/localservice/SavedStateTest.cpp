// The service's state folder over restarts, as a user meets it after a run
// that left a state.json he edited or a crash cut short: each entry of a
// wrong kind is set aside by name and the rest taken; the chat keeps what
// the client keeps; the messages go to a journal, never a new copy of the
// whole state per message; and the folder is the user's alone.
#include "LocalService.h"
#include "ServiceText.h"
#include "handlers/ChatHistory.h"

#include "api_support/WebApiTestSupport.h"
#include "core/DBUtils.h"
#include "testing/Patience.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using localservice::LocalService;
using localservice::compact;

static_assert(localservice::kKeptChatMessages == DBUtils::kKeptChatMessages,
              "the service keeps of a conversation what the client keeps");

// One folder for every service of the process: its test authority is kept
// there (ctest runs each case in a process of its own).
std::string folder() { return webapi_test::scratchRoot() + "/saved-state"; }
std::string stateFile() { return folder() + "/state.json"; }
std::string journalFile() { return folder() + "/state.journal"; }

localservice::ServiceOptions onFolder() {
    localservice::ServiceOptions options;
    options.stateFolder = folder();
    return options;
}

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

Json::Value jsonOf(const std::string& path) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(localservice::readJsonFile(path, &value, &error)) << error;
    return value;
}

std::vector<std::string> entriesOf(const LocalService& service) {
    std::vector<std::string> names;
    for (const auto& entry : service.setAsideEntries()) names.push_back(entry.entry);
    return names;
}

// The members of each subsystem in which two states differ ("chat.history").
std::vector<std::string> differing(const Json::Value& a, const Json::Value& b) {
    std::vector<std::string> names;
    for (const std::string& subsystem : a.getMemberNames()) {
        const Json::Value& one = a[subsystem];
        const Json::Value& other = b[subsystem];
        if (one == other) continue;
        if (!one.isObject() || !other.isObject()) {
            names.push_back(subsystem);
            continue;
        }
        for (const std::string& name : one.getMemberNames()) {
            if (one[name] != other[name]) names.push_back(subsystem + "." + name);
        }
        for (const std::string& name : other.getMemberNames()) {
            if (!one.isMember(name)) names.push_back(subsystem + "." + name);
        }
    }
    for (const std::string& subsystem : b.getMemberNames()) {
        if (!a.isMember(subsystem)) names.push_back(subsystem);
    }
    return names;
}

// The copies of the files as they were, which a start that set anything
// aside keeps beside them.
std::vector<std::string> keptAside() {
    std::vector<std::string> kept;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder(), ec)) {
        if (item.path().filename().string().find(".set-aside-") != std::string::npos) {
            kept.push_back(item.path().string());
        }
    }
    return kept;
}

int modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// A list nested `depth` times around a number.
std::string deepList(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

class SavedState : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
    }

    // A service started on the folder at ports the kernel picks (not the
    // last run's, which another process may have taken meanwhile).
    std::unique_ptr<LocalService> start() {
        std::filesystem::remove(folder() + "/ports.json");
        auto service = std::make_unique<LocalService>(onFolder());
        std::string error;
        EXPECT_TRUE(service->start(&error)) << error;
        return service;
    }

    // The service's state without the ports of the servers (the media
    // server's, in the pictures' addresses of every run's state), so that
    // the states of services on other ports compare.
    static Json::Value stateOf(LocalService& service) {
        const std::string text = compact(service.withState([](const Json::Value& state) { return state; }));
        Json::Value state;
        // Each run's media servers listen where the system put them.
        const std::regex address("http://127\\.0\\.0\\.1:[0-9]+");
        const std::regex secureAddress("https://127\\.0\\.0\\.1:[0-9]+");
        const std::string named = std::regex_replace(std::regex_replace(text, address, "{media}"), secureAddress,
                                                     "{media_tls}");
        EXPECT_TRUE(localservice::parseJson(named, &state, nullptr));
        for (Json::Value& region : state["regions"]["regions"]) region["speed_test_ws_port"] = "{media port}";
        return state;
    }

    // The state.json of a run in which the friend wrote twice, and the state
    // a service started on it holds.
    void saveARun(Json::Value* saved, Json::Value* taken) {
        {
            auto first = start();
            first->im().deliver("10002", "10001", {"第一句", "第二句"});
        }
        *saved = jsonOf(stateFile());
        auto again = start();
        EXPECT_EQ(entriesOf(*again), std::vector<std::string>{});
        *taken = stateOf(*again);
    }
};

// Each case writes the saved state with one entry of a wrong kind; the
// service starts, names that entry alone, takes the rest, keeps the file as
// it was, and starts clean the next time.
TEST_F(SavedState, EachWronglyTypedEntryIsSetAsideAndTheRestTaken) {
    Json::Value saved, taken;
    ASSERT_NO_FATAL_FAILURE(saveARun(&saved, &taken));
    ASSERT_EQ(taken["chat"]["history"].size(), 5u) << "the three seeded lines and the two sent";
    const Json::Value demoHistory =
        jsonOf(std::string(ZERVA_DEMO_DATA_DIR) + "/chat.json")["history"];
    const std::string deep = deepList(100000);
    const auto removed = [](Json::Value& list, Json::ArrayIndex index) {
        Json::Value gone;
        list.removeIndex(index, &gone);
    };
    struct Case {
        const char* what;
        std::function<std::string(Json::Value)> write;  // the file's text from the saved state
        std::vector<std::string> setAside;
        std::function<void(Json::Value&)> expect;       // the state taken, from the one of a good file
    };
    const Case cases[] = {
        {"an object where the history's list stands",
         [](Json::Value s) {
             s["chat"]["history"] = Json::Value(Json::objectValue);
             s["chat"]["history"]["0"] = s["chat"]["history"];
             return compact(s);
         },
         {"chat.history"}, [&](Json::Value& t) { t["chat"]["history"] = demoHistory; }},
        {"a text as a message's sender",
         [](Json::Value s) {
             s["chat"]["history"][3]["from"] = "10002";
             return compact(s);
         },
         {"chat.history[3]"}, [&](Json::Value& t) { removed(t["chat"]["history"], 3); }},
        {"a time of 1e30",
         [](Json::Value s) {
             s["chat"]["history"][4]["time"] = 1e30;
             return compact(s);
         },
         {"chat.history[4]"}, [&](Json::Value& t) { removed(t["chat"]["history"], 4); }},
        {"a list nested deeper than the JSON reader goes, as a message",
         [&](Json::Value s) {
             s["chat"]["history"][0] = "@deep@";
             std::string text = compact(s);
             return text.replace(text.find("\"@deep@\""), 8, deep);
         },
         {"chat.history[0]"}, [&](Json::Value& t) { removed(t["chat"]["history"], 0); }},
        {"a deep list where an account's nickname stands",
         [](Json::Value s) {
             s["accounts"]["accounts"][2]["user"]["nickname"] = "@deep@";
             std::string text = compact(s);
             return text.replace(text.find("\"@deep@\""), 8, deepList(900));
         },
         {"accounts.accounts[2]"}, [&](Json::Value& t) { removed(t["accounts"]["accounts"], 2); }},
        {"a list as a whole subsystem",
         [](Json::Value s) {
             s["catalogue"] = Json::Value(Json::arrayValue);
             s["catalogue"].append(1);
             return compact(s);
         },
         {"catalogue"}, [](Json::Value&) {}},
        {"a file cut short inside a message",
         [](Json::Value s) {
             s["chat"]["history"][4]["cut"] = "@cut@";
             const std::string text = compact(s);
             return text.substr(0, text.find("@cut@"));
         },
         // What follows the cut is the demo's: the run changed nothing there.
         {"chat.history[4]"}, [&](Json::Value& t) { removed(t["chat"]["history"], 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& copy : keptAside()) std::filesystem::remove(copy);
        const std::string written = c.write(saved);
        writeText(stateFile(), written);
        Json::Value expected = taken;
        c.expect(expected);
        {
            auto service = start();
            EXPECT_EQ(entriesOf(*service), c.setAside);
            EXPECT_EQ(differing(stateOf(*service), expected), std::vector<std::string>{});
            const auto copies = keptAside();
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(textOf(copies[0]) == written) << "the file as it was is kept beside it";
        }
        auto again = start();
        EXPECT_EQ(entriesOf(*again), std::vector<std::string>{}) << "the state without the entry was saved";
        EXPECT_EQ(differing(stateOf(*again), expected), std::vector<std::string>{});
    }
}

// A partner who sends without end: the conversation keeps its newest
// messages as the client's database does, over a restart too, and the
// other conversations keep theirs.
TEST_F(SavedState, AConversationKeepsItsNewestMessagesOverARestart) {
    // Past the bound and the thousand the state holds beyond it between
    // walks, so that the oldest go while the service runs too.
    constexpr size_t kMore = 1500;
    std::vector<std::string> flood;
    for (size_t i = 1; i <= localservice::kKeptChatMessages + kMore; ++i) flood.push_back("m" + std::to_string(i));
    {
        auto service = start();
        service->im().deliver("10002", "10001", flood);
        service->im().deliver("10003", "10001", {"x1", "x2"});
        const size_t held = service->withState([](Json::Value& state) { return state["chat"]["history"].size(); });
        EXPECT_LE(held, localservice::kKeptChatMessages + 1000 + 2) << "the state never holds the whole flood";
    }
    auto again = start();
    const std::vector<std::string> newest(flood.end() - localservice::kKeptChatMessages, flood.end());
    EXPECT_EQ(again->im().history("10001", "10002"), newest) << "the three seeded lines and the oldest sent go";
    EXPECT_EQ(again->im().history("10001", "10003"), (std::vector<std::string>{"x1", "x2"}));
    EXPECT_EQ(again->withState([](Json::Value& state) { return state["chat"]["history"].size(); }),
              localservice::kKeptChatMessages + 2);
}

// Messages go to the journal as they come, state.json is written only when
// something else changes or the service ends, and the journal is folded in
// then.
TEST_F(SavedState, MessagesAreJournaledAndFoldedIntoTheStateAtTheEnd) {
    auto service = start();
    std::vector<std::string> texts;
    for (int i = 1; i <= 50; ++i) texts.push_back("j" + std::to_string(i));
    service->im().deliver("10002", "10001", texts);
    const auto lines = [] {
        std::ifstream in(journalFile());
        return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    };
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return lines() == texts.size(); })) << lines();
    EXPECT_FALSE(std::filesystem::exists(stateFile())) << "no copy of the whole state for a message";
    service->stop();
    EXPECT_FALSE(std::filesystem::exists(journalFile()));
    const Json::Value saved = jsonOf(stateFile());
    ASSERT_EQ(saved["chat"]["history"].size(), 3 + texts.size());
    EXPECT_EQ(saved["chat"]["history"][52]["elems"][0]["text"].asString(), "j50");
    service.reset();
    auto again = start();
    EXPECT_EQ(again->im().history("10001", "10002").back(), "j50");
}

// What a crash leaves: a state.json that holds the journal up to its place,
// a journal that was not emptied after it and whose last line was cut
// short. Each message is read back once and the cut line set aside.
TEST_F(SavedState, AJournalACrashLeftIsReadBackOnceAndItsCutLineSetAside) {
    Json::Value state(Json::objectValue);
    state["state_journal_seq"] = 2;
    std::string journal;
    for (int seq = 1; seq <= 4; ++seq) {
        Json::Value line(Json::objectValue);
        line["seq"] = seq;
        line["subsystem"] = "chat";
        line["list"] = "history";
        Json::Value& message = line["entry"];
        message["from"] = 10002;
        message["to"] = 10001;
        message["time"] = 1767300000 + seq;
        message["elems"][0]["type"] = 1;
        message["elems"][0]["text"] = "c" + std::to_string(seq);
        journal += compact(line) + "\n";
    }
    journal += R"({"seq":5,"subsystem":"chat","list":"hist)";
    {
        // The seeded history with the first two lines folded in.
        auto first = start();
        first->withState([&](Json::Value& s) {
            state["chat"] = s["chat"];
            return 0;
        });
    }
    Json::Value folded = state;
    std::istringstream lines(journal);
    std::string text;
    for (int seq = 1; seq <= 2 && std::getline(lines, text); ++seq) {
        Json::Value line;
        ASSERT_TRUE(localservice::parseJson(text, &line, nullptr));
        folded["chat"]["history"].append(line["entry"]);
    }
    writeText(stateFile(), compact(folded));
    writeText(journalFile(), journal);

    auto service = start();
    EXPECT_EQ(entriesOf(*service), std::vector<std::string>{"state.journal line 5"});
    const auto history = service->im().history("10001", "10002");
    ASSERT_GE(history.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(history.end() - 4, history.end()),
              (std::vector<std::string>{"c1", "c2", "c3", "c4"}));
    service->im().deliver("10002", "10001", {"after"});
    service.reset();
    auto again = start();
    const auto kept = again->im().history("10001", "10002");
    EXPECT_EQ(std::vector<std::string>(kept.end() - 5, kept.end()),
              (std::vector<std::string>{"c1", "c2", "c3", "c4", "after"}));
    EXPECT_EQ(entriesOf(*again), std::vector<std::string>{});
}

// The folder holds login tokens and chats: 0700, its files 0600, whatever
// the umask, and those an older run wrote for everyone to read narrowed.
TEST_F(SavedState, TheFolderAndItsFilesAreTheUsersAlone) {
    std::filesystem::permissions(folder(), std::filesystem::perms(0755));
    writeText(stateFile(), "{}");
    std::filesystem::permissions(stateFile(), std::filesystem::perms(0644));
    const mode_t mask = ::umask(022);
    auto service = start();
    service->im().deliver("10002", "10001", {"私信"});
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return std::filesystem::exists(journalFile()); }));
    service->changeState([](Json::Value& state) {
        state["chat"]["marker"] = 1;
        return 0;
    });
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return jsonOf(stateFile())["chat"]["marker"] == 1; }));
    EXPECT_EQ(modeOf(folder()), 0700);
    for (const char* name : {"state.json", "ports.json", "ca.pem", "ca-key.pem"}) {
        EXPECT_EQ(modeOf(folder() + "/" + name), 0600) << name;
    }
    service->im().deliver("10002", "10001", {"再一句"});
    ASSERT_TRUE(cocos2d::testing::waitFor([] { return std::filesystem::exists(journalFile()); }));
    EXPECT_EQ(modeOf(journalFile()), 0600);
    service.reset();
    EXPECT_EQ(modeOf(stateFile()), 0600);
    ::umask(mask);
}

} // namespace
