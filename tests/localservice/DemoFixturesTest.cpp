// The demo data against the client: every fixture's records fit the client's
// web API records, every fixed answer fits its call, every answered pair is a
// call the client sends, and every picture or video a fixture names is made.
#include "AnswerShapes.h"
#include "DemoData.h"
#include "LocalService.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using localservice::AnswerShapes;
using localservice::DemoData;

constexpr char kMedia[] = "http://media.test";

const DemoData& demo() {
    static DemoData data;
    static const bool loaded = [] {
        std::string error;
        const bool ok = data.load(ZERVA_DEMO_DATA_DIR, kMedia, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }();
    EXPECT_TRUE(loaded);
    return data;
}

std::string joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "  " + p + "\n";
    return out;
}

void collectMedia(const Json::Value& value, std::vector<std::string>& out) {
    if (value.isString()) {
        const std::string text = value.asString();
        for (std::size_t at = text.find(kMedia); at != std::string::npos; at = text.find(kMedia, at + 1)) {
            const std::size_t begin = at + sizeof kMedia - 1;
            const std::size_t end = text.find_first_of("\"' ", begin);
            out.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        }
    } else if (value.isArray() || value.isObject()) {
        for (const auto& item : value) collectMedia(item, out);
    }
}

TEST(DemoFixtures, DataAtEveryDeclaredPathFitsItsRecord) {
    int checked = 0;
    for (const auto& file : demo().files()) {
        const Json::Value& shapes = file.data["shapes"];
        for (const std::string& path : shapes.getMemberNames()) {
            const std::string record = shapes[path].asString();
            ASSERT_TRUE(AnswerShapes::instance().hasRecord(record)) << file.subsystem << ": " << record;
            const auto values = DemoData::select(file.data, path);
            EXPECT_FALSE(values.empty()) << file.subsystem << ": nothing at " << path;
            for (const auto& [where, value] : values) {
                const auto problems = AnswerShapes::instance().checkRecord(record, *value);
                EXPECT_TRUE(problems.empty()) << file.subsystem << ".json " << where << ":\n" << joined(problems);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(DemoFixtures, FixedAnswersFitTheirCalls) {
    for (const auto& file : demo().files()) {
        const Json::Value& answers = file.data["answers"];
        for (const std::string& call : answers.getMemberNames()) {
            const auto slash = call.find('/');
            const auto problems =
                AnswerShapes::instance().checkAnswer(call.substr(0, slash), call.substr(slash + 1), answers[call]);
            EXPECT_TRUE(problems.empty()) << file.subsystem << ".json " << call << ":\n" << joined(problems);
        }
    }
}

TEST(DemoFixtures, EveryAnsweredPairIsACallOfTheClient) {
    localservice::LocalService service;
    std::string error;
    ASSERT_TRUE(service.start(&error)) << error;
    const auto answered = service.answeredCalls();
    EXPECT_GE(answered.size(), 40u);
    for (const auto& [call, subsystem] : answered) {
        EXPECT_FALSE(AnswerShapes::instance().answersOf(call.first, call.second).empty())
            << subsystem << " answers " << call.first << "/" << call.second << ", which no call of the client sends";
    }
}

TEST(DemoFixtures, EveryPictureAndVideoNamedIsMade) {
    int named = 0;
    for (const auto& file : demo().files()) {
        std::vector<std::string> paths;
        Json::Value data = file.data;
        data.removeMember("media");
        collectMedia(data, paths);
        std::vector<std::string> downloads;
        for (const auto& download : file.data["media"]["downloads"]) downloads.push_back("/" + download["file"].asString());
        for (const std::string& path : paths) {
            ++named;
            if (std::find(downloads.begin(), downloads.end(), path) != downloads.end()) continue;
            // The service's own web pages lie in the data folder's "web/",
            // and take their keys in the query.
            const std::string page = path.substr(0, path.find_first_of("?#"));
            if (std::filesystem::is_regular_file(std::string(ZERVA_DEMO_DATA_DIR) + "/web" + page)) continue;
            EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZERVA_DEMO_MEDIA_DIR) + path))
                << file.subsystem << ".json names " << path << ", which neither the build made nor web/ holds";
        }
    }
    EXPECT_GT(named, 90);
}

TEST(DemoFixtures, TheDemoHasWhatThePagesNeed) {
    const auto find = [](const std::string& subsystem) -> const Json::Value& {
        for (const auto& file : demo().files()) {
            if (file.subsystem == subsystem) return file.data;
        }
        static const Json::Value none;
        ADD_FAILURE() << "no " << subsystem << ".json";
        return none;
    };
    const Json::Value& catalogue = find("catalogue");
    EXPECT_EQ(30u, catalogue["games"].size());
    // Five of six games each, and the user's own games (8), filled per account.
    EXPECT_EQ(6u, catalogue["categories"].size());
    for (const auto& category : catalogue["categories"]) {
        if (category["cat_id"] == 8) continue;
        int games = 0;
        for (const auto& game : catalogue["games"]) games += game["gamecategory_id"] == category["cat_id"];
        EXPECT_EQ(6, games) << category["cat_name"].asString();
    }
    int people = 0, guests = 0;
    for (const auto& account : find("accounts")["accounts"]) {
        people += !account["password"].asString().empty();
        guests += account.get("guest", false).asBool();
    }
    EXPECT_EQ(2, people);
    EXPECT_EQ(0, guests);  // made per device at its first guest sign-in
    EXPECT_TRUE(find("accounts")["guest"].isObject());
    for (const char* subsystem : {"regions", "purchase", "chat", "tasks", "saves", "video", "arena", "ninja"}) {
        EXPECT_FALSE(find(subsystem).empty()) << subsystem;
    }
}

TEST(DemoFixtures, BrokenFixturesAreRefusedWithTheirFile) {
    namespace fs = std::filesystem;
    const struct {
        const char* files[2][2];
        const char* reason;
    } cases[] = {
        {{{"a.json", "{not json"}, {nullptr, nullptr}}, "a.json: not JSON"},
        {{{"a.json", "[1]"}, {nullptr, nullptr}}, "a.json: not a JSON object"},
        {{{"a.json", R"({"answers": {"User/login": {}}})"}, {"b.json", R"({"answers": {"User/login": {}}})"}},
         "User/login is answered by a.json too"},
        {{{"a.json", R"({"answers": {"login": {}}})"}, {nullptr, nullptr}}, "is not \"Module/action\""},
        {{{"a.json", R"({"media": [1]})"}, {nullptr, nullptr}}, "\"media\" is not an object"},
        {{{nullptr, nullptr}, {nullptr, nullptr}}, "no fixture"},
    };
    for (const auto& c : cases) {
        const fs::path folder = fs::temp_directory_path() / ("zerva-fixtures-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& file : c.files) {
            if (!file[0]) continue;
            std::ofstream(folder / file[0]) << file[1];
        }
        DemoData data;
        std::string error;
        EXPECT_FALSE(data.load(folder.string(), kMedia, &error)) << c.reason;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        fs::remove_all(folder);
    }
}

} // namespace
