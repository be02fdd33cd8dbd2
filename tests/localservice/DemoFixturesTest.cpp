// The demo data against the client: every fixture's records fit the client's
// web API records, every fixed answer fits its call, every answered pair is a
// call the client sends, and every picture or video a fixture names is made.
#include "AnswerShapes.h"
#include "DemoData.h"
#include "LocalService.h"

#include "renderer/CCImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using localservice::AnswerShapes;
using localservice::DemoData;

// Stands in for the media server's address when the fixtures are loaded, so that collectMedia can
// find each address by this prefix.
constexpr char kMedia[] = "http://media.test";

// Loads the fixtures once, at the first call, and shares them with the tests that follow. The
// reason for a failed load is printed only then, but `loaded` stays false, so each later call
// fails its own test too. The reference stays good until the process ends.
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
        // A file without "shapes" gives a null value here, which has no member names, so the file
        // is passed over.
        const Json::Value& shapes = file.data["shapes"];
        for (const std::string& path : shapes.getMemberNames()) {
            const std::string record = shapes[path].asString();
            ASSERT_TRUE(AnswerShapes::instance().hasRecord(record)) << file.subsystem << ": " << record;
            const auto values = DemoData::select(file.data, path);
            // A path that selects nothing would otherwise pass unnoticed, as the loop below would
            // have no value to check.
            EXPECT_FALSE(values.empty()) << file.subsystem << ": nothing at " << path;
            for (const auto& [where, value] : values) {
                const auto problems = AnswerShapes::instance().checkRecord(record, *value);
                EXPECT_TRUE(problems.empty()) << file.subsystem << ".json " << where << ":\n" << joined(problems);
                ++checked;
            }
        }
    }
    // Guards against a pass with hardly any data: the loops above are content with fixtures that
    // declare nothing.
    EXPECT_GT(checked, 50);
}

TEST(DemoFixtures, FixedAnswersFitTheirCalls) {
    for (const auto& file : demo().files()) {
        const Json::Value& answers = file.data["answers"];
        for (const std::string& call : answers.getMemberNames()) {
            // "User/login" is split into module "User" and action "login". The loader refuses a
            // key without a slash, so one is there to be found.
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
        // A copy, because the media section is taken out of it: that section lists the files to be
        // made, and only the places that use them are to be searched. `file.data` keeps it for the
        // downloads below.
        Json::Value data = file.data;
        data.removeMember("media");
        collectMedia(data, paths);
        std::vector<std::string> downloads;
        // The slash matches the form collectMedia gives its paths.
        for (const auto& download : file.data["media"]["downloads"]) downloads.push_back("/" + download["file"].asString());
        for (const std::string& path : paths) {
            ++named;
            // A download counts as made by being listed; its file is not looked for.
            if (std::find(downloads.begin(), downloads.end(), path) != downloads.end()) continue;
            // The service's own web pages lie in the data folder's "web/",
            // and take their keys in the query.
            const std::string page = path.substr(0, path.find_first_of("?#"));
            if (std::filesystem::is_regular_file(std::string(ZERVA_DEMO_DATA_DIR) + "/web" + page)) continue;
            // Looked up with the whole path, query included, unlike the web pages above, so a
            // picture has to be named without one.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::string(ZERVA_DEMO_MEDIA_DIR) + path))
                << file.subsystem << ".json names " << path << ", which neither the build made nor web/ holds";
        }
    }
    EXPECT_GT(named, 90);
}

// The painted letters are the one light grey (250) at full cover; the
// gradient under them never reaches it unless its colour is near white.
std::vector<bool> lettersOf(const cocos2d::Image& image) {
    // One flag for each pixel, row by row, so the ink of two pictures of the same size can be
    // compared index by index.
    std::vector<bool> ink(static_cast<size_t>(image.getWidth()) * image.getHeight());
    const unsigned char* p = image.getData();
    const int channels = image.hasAlpha() ? 4 : 3;
    for (size_t i = 0; i < ink.size(); ++i, p += channels) {
        // The limit of 238 lets in letter pixels slightly blended with the ground. Alpha is read
        // only where there is a fourth channel; with three, p[3] would belong to the next pixel.
        ink[i] = p[0] >= 238 && p[1] >= 238 && p[2] >= 238 && (channels == 3 || p[3] > 200);
    }
    return ink;
}

bool holdsCjk(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast a signed char would make 0xE4 negative and nothing would match.
        // Continuation bytes lie between 0x80 and 0xBF, so testing every byte finds lead bytes
        // only.
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE4 && b <= 0xE9;  // lead bytes of U+4E00 to U+9FFF
    });
}

// Each picture's words are drawn in the interface's font, Chinese as well as
// Latin, and different words leave different ink (a font's box for a glyph
// it lacks would leave the same); a player's default picture is a face, not
// an empty disc.
TEST(DemoFixtures, PicturesCarryTheirWordsAndShapes) {
    // Grouped by width and height, since only pictures of one size have ink that can be compared
    // pixel by pixel.
    std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::vector<bool>>>> chinese;
    int checked = 0;
    int faces = 0;
    for (const auto& file : demo().files()) {
        for (const auto& picture : file.data["media"]["pictures"]) {
            const std::string name = picture["file"].asString();
            const std::string shape = picture.get("shape", "").asString();
            unsigned colour = 0;
            // A missing or unreadable colour leaves 0, which counts as a dark ground. "#F0F0F0"
            // gives 240 in each channel and so a light one.
            std::sscanf(picture.get("colour", "").asCString(), "#%6x", &colour);
            const bool lightGround = ((colour >> 16) & 255) > 190 && ((colour >> 8) & 255) > 190 && (colour & 255) > 190;
            SCOPED_TRACE(file.subsystem + ".json " + name);
            cocos2d::Image image;
            ASSERT_TRUE(image.initWithImageFile(std::string(ZERVA_DEMO_MEDIA_DIR) + "/pictures/" + name));
            const std::vector<bool> ink = lettersOf(image);
            const long count = std::count(ink.begin(), ink.end(), true);
            // The letters here are dark, which lettersOf does not see, so dark pixels are counted
            // instead.
            if (shape == "save") {
                // the card's name in dark letters on its light panel
                long dark = 0;
                const unsigned char* px = image.getData();
                const int channels = image.hasAlpha() ? 4 : 3;
                for (long i = 0; i < static_cast<long>(ink.size()); ++i, px += channels) {
                    dark += px[0] < 0x40 && px[1] < 0x40 && px[2] < 0x48;
                }
                EXPECT_GT(dark, 40) << "the save card's name";
                continue;
            }
            if (shape == "face") {
                // skin in the middle of the head, the shirt across the bottom
                // another colour than the ground beside it
                ++faces;
                const int channels = image.hasAlpha() ? 4 : 3;
                // Takes fractions of the width and height, which must stay below 1 to remain
                // inside the picture. In a 100 by 100 picture with four channels, (0.5, 0.5) is
                // row 50, column 50, at byte 20200.
                const auto pixel = [&](float fx, float fy) {
                    return image.getData() + (static_cast<size_t>(image.getHeight() * fy) * image.getWidth() +
                                              static_cast<size_t>(image.getWidth() * fx)) * channels;
                };
                const unsigned char* skin = pixel(0.5f, 0.45f);
                EXPECT_TRUE(skin[0] > 150 && skin[0] > skin[2] + 30) << "skin at the head's middle";
                const unsigned char* shirt = pixel(0.5f, 0.96f);
                const unsigned char* ground = pixel(0.03f, 0.96f);
                // The differences of the three channels are added up, so a change of hue at equal
                // brightness counts as well.
                EXPECT_GT(std::abs(shirt[0] - ground[0]) + std::abs(shirt[1] - ground[1]) + std::abs(shirt[2] - ground[2]), 60)
                    << "the shoulders stand out from the ground";
                continue;
            }
            std::string text = picture["text"].isString() ? picture["text"].asString() : std::string();
            if (picture["text"].isArray()) {
                for (const auto& one : picture["text"]) text += one.asString();
            }
            // On a light ground the ground itself could pass for ink, so such pictures prove
            // nothing about their letters.
            if (text.find_first_not_of(' ') == std::string::npos || lightGround || shape == "ring") continue;
            ++checked;
            // The share of the area rules for large pictures, the 6 for small ones: 400 by 200
            // needs more than 40 pixels, while 64 by 64 would need only 2 and is held to 6.
            EXPECT_GT(count, std::max<long>(6, static_cast<long>(ink.size()) / 2000)) << "\"" << text << "\" is drawn";
            if (holdsCjk(text) && picture["text"].isString()) {
                chinese[{image.getWidth(), image.getHeight()}].emplace_back(text, ink);
            }
        }
    }
    EXPECT_GT(checked, 200);
    EXPECT_GE(faces, 9);
    int compared = 0;
    for (const auto& [size, seen] : chinese) {
        // Compares neighbours in the order they were read, not every pair. Written as i + 1 <
        // size() because size() - 1 would wrap round on an empty list.
        for (size_t i = 0; i + 1 < seen.size(); ++i) {
            if (seen[i].first == seen[i + 1].first) continue;
            ++compared;
            long differ = 0;
            for (size_t k = 0; k < seen[i].second.size(); ++k) differ += seen[i].second[k] != seen[i + 1].second[k];
            EXPECT_GT(differ, 50) << "\"" << seen[i].first << "\" and \"" << seen[i + 1].first << "\" leave the same ink";
        }
    }
    EXPECT_GT(compared, 10) << "the Chinese words of the VIP pages, ninja mode and the shop are among those checked";
}

TEST(DemoFixtures, TheDemoHasWhatThePagesNeed) {
    // The reference in the return type is needed: with a copy, the loop over
    // find("accounts")["accounts"] would run on a value already destroyed. An unknown name fails
    // the test but still gives a null value, so the checks after it can go on.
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
        // Json values are equal only if their types are too, so an id written as a number in one
        // place and as a string in the other would not be counted.
        for (const auto& game : catalogue["games"]) games += game["gamecategory_id"] == category["cat_id"];
        EXPECT_EQ(6, games) << category["cat_name"].asString();
    }
    int people = 0, guests = 0;
    for (const auto& account : find("accounts")["accounts"]) {
        // Whoever has a password counts as a person; an account without one adds nothing here.
        people += !account["password"].asString().empty();
        guests += account.get("guest", false).asBool();
    }
    EXPECT_EQ(3, people);  // the player, his friend and a fan he follows back
    EXPECT_EQ(0, guests);  // made per device at its first guest sign-in
    EXPECT_TRUE(find("accounts")["guest"].isObject());
    for (const char* subsystem : {"regions", "purchase", "chat", "tasks", "saves", "video", "arena", "ninja"}) {
        EXPECT_FALSE(find(subsystem).empty()) << subsystem;
    }
}

TEST(DemoFixtures, BrokenFixturesAreRefusedWithTheirFile) {
    namespace fs = std::filesystem;
    // Each case has up to two files as name and content, nullptr marking an unused place, and a
    // part of the error expected. The last case writes none, to load an empty folder.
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
        // The process id keeps test runs at the same time out of each other's folder. Clearing it
        // first removes what an earlier run may have left, which would change the case.
        const fs::path folder = fs::temp_directory_path() / ("zerva-fixtures-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& file : c.files) {
            if (!file[0]) continue;
            // The temporary stream closes at the end of the statement, so the content is written
            // out before the load reads it.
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
