// Every text key the program looks up must be in the shipped "zh-CN" table,
// and every localized pattern must take as many arguments as its callers pass.
#include "core/LanguageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string here, with no error raised.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Lookup {
    std::string file;
    std::string key;
    // argumentsAfterKey also gives -1 when it finds no end of the call, and the pattern test skips
    // both cases alike.
    int arguments = -1; // -1: a plain lookup, not a pattern
};

// Number of arguments after the key literal up to the closing parenthesis of
// the call that starts at `open`; string and character literals are skipped.
int argumentsAfterKey(const std::string& text, size_t afterKey) {
    // The scan starts right behind the key, so each further argument is announced by one comma
    // outside nested brackets. For `, f(1, 2), "s,t")` the commas before f and before the string
    // count, the one inside f( ) is at depth 1 and the one in the literal is skipped, which gives
    // 2.
    int depth = 0;
    int commas = 0;
    for (size_t i = afterKey; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i) {
                // Steps over the escaped character too, so that \" inside a literal does not end
                // it.
                if (text[i] == '\\') ++i;
            }
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            // A closing bracket at depth 0 belongs to the call itself, so the arguments end here.
            if (depth == 0) return commas;
            --depth;
        } else if (c == ',' && depth == 0) {
            ++commas;
        }
    }
    return -1;
}

// Conversions of a printf pattern ("%%" is none).
int conversions(const std::string& pattern) {
    int count = 0;
    // The bound leaves a character after each '%' looked at; a lone '%' at the very end counts as
    // nothing.
    for (size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] == '%') {
            if (pattern[i + 1] == '%') {
                // Skips the second '%' of the pair, which would otherwise start a conversion of
                // its own: "%%d" has none, "%d%%" has one.
                ++i;
            } else {
                ++count;
            }
        }
    }
    return count;
}

// Only keys written as literals are found; a key held in a variable or built at run time matches
// none of the patterns.
std::vector<Lookup> lookupsInSources(const fs::path& root) {
    // Utils::getString("k"), LanguageManager's getString("k"),
    // Utils::formatLocalized("k", ...) and Utils::format(Utils::getString("k").c_str(), ...).
    const std::regex plain(R"re(getString\(\s*"([^"\\]+)"\s*\))re");
    const std::regex localized(R"re(formatLocalized\(\s*"([^"\\]+)")re");
    // The match runs through .c_str() and its parentheses, so the argument scan starts inside the
    // outer format call and ends at that call's parenthesis.
    const std::regex formatted(R"re(\bformat\(\s*(?:Utils::)?getString\(\s*"([^"\\]+)"\s*\)\.c_str\(\))re");
    std::vector<Lookup> lookups;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // Must stay a named object for the whole loop body: the regex iterators and their matches
        // point into it.
        const std::string text = readFile(entry.path());
        const std::string file = fs::relative(entry.path(), root).string();
        for (std::sregex_iterator it(text.begin(), text.end(), plain), end; it != end; ++it) {
            lookups.push_back({file, (*it)[1], -1});
        }
        for (std::sregex_iterator it(text.begin(), text.end(), localized), end; it != end; ++it) {
            // Index of the first character behind the match, here just after the closing quote of
            // the key.
            const size_t afterKey = static_cast<size_t>(it->position(0) + it->length(0));
            lookups.push_back({file, (*it)[1], argumentsAfterKey(text, afterKey)});
        }
        for (std::sregex_iterator it(text.begin(), text.end(), formatted), end; it != end; ++it) {
            const size_t afterKey = static_cast<size_t>(it->position(0) + it->length(0));
            lookups.push_back({file, (*it)[1], argumentsAfterKey(text, afterKey)});
        }
    }
    return lookups;
}

class StringTableCoverage : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test reports every key as
    // missing because the table did not load.
    void SetUp() override {
        const std::string table = readFile(fs::path(ZERVA_RESOURCE_DIR) / "strings/zh-CN/strings.xml");
        ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(table)) << LanguageManager::getInstance()->lastError();
    }
    void TearDown() override { LanguageManager::destroyInstance(); }
};

TEST_F(StringTableCoverage, EveryLookedUpKeyExists) {
    const auto lookups = lookupsInSources(ZERVA_CLASSES_DIR);
    // Without this check a folder that holds no lookups would pass, as the loop below would have
    // nothing to test.
    ASSERT_FALSE(lookups.empty()) << "no lookups found below " << ZERVA_CLASSES_DIR;
    auto* table = LanguageManager::getInstance();
    for (const auto& lookup : lookups) {
        EXPECT_TRUE(table->hasString(lookup.key)) << lookup.file << ": \"" << lookup.key << "\" is not in strings.xml";
    }
}

TEST_F(StringTableCoverage, PatternsTakeTheArgumentsTheirCallersPass) {
    auto* table = LanguageManager::getInstance();
    for (const auto& lookup : lookupsInSources(ZERVA_CLASSES_DIR)) {
        // Keys absent from the table are reported by EveryLookedUpKeyExists; here they would only
        // add a second, misleading failure.
        if (lookup.arguments < 0 || !table->hasString(lookup.key)) continue;
        // Compares the number of conversions only, not their types.
        EXPECT_EQ(conversions(table->getString(lookup.key)), lookup.arguments)
            << lookup.file << ": \"" << lookup.key << "\" = \"" << table->getString(lookup.key) << "\"";
    }
}

TEST_F(StringTableCoverage, TheScannerFindsCallsOfEveryForm) {
    const std::string sample = R"src(x = Utils::formatLocalized("a_lab", f(1, 2), "s,t"); y = Utils::getString("b_lab");
        z = Utils::format(Utils::getString("c_lab").c_str(), n, m);)src";
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zerva-scan-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "Sample.cpp") << sample;
    const auto lookups = lookupsInSources(folder);
    // Removed before the expectation, so a mismatch leaves no folder behind.
    fs::remove_all(folder);
    // A set makes the comparison independent of the order in which the three patterns are applied.
    std::set<std::string> seen;
    for (const auto& lookup : lookups) {
        seen.insert(lookup.key + "/" + std::to_string(lookup.arguments));
    }
    // The pattern of a format call is also a plain lookup of its key.
    EXPECT_EQ(seen, (std::set<std::string>{"a_lab/2", "b_lab/-1", "c_lab/-1", "c_lab/2"}));
}

} // namespace
