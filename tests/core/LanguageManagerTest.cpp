/*
 * Checks how LanguageManager parses a string table, what a lookup yields for held and missing
 * keys, and how long a missing-key listener lives. The cases share one singleton, so the fixture
 * destroys it after each case to keep tables and errors from leaking into the next. Tables come
 * from XML literals passed to loadFromText, except in the last case, which asks for a language by
 * name.
 */
#include "core/LanguageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LanguageTable : public ::testing::Test {
protected:
    void TearDown() override { LanguageManager::destroyInstance(); }
    LanguageManager* table() { return LanguageManager::getInstance(); }
};

TEST_F(LanguageTable, LookupBeforeAnyLoadYieldsTheKey) { EXPECT_EQ(table()->getString("common_sure"), "common_sure"); }

TEST_F(LanguageTable, ReadsStringsArraysAndSkipsComments) {
    // One document packs several parse rules. A repeated name keeps its last value, entities are
    // decoded and outer blanks stay. An array takes its child elements whatever their tag, so item
    // x and other y both land in list.
    ASSERT_TRUE(table()->loadFromText(R"(<resources>
      <!-- a comment -->
      <string name="a">first</string>
      <string name="a">second</string>
      <string name="empty"></string>
      <string name="entity">&lt;b&gt; &amp;</string>
      <string name="spaced">  two  </string>
      <string-array name="list"><!-- c --><item>x</item><other>y</other></string-array>
      <unknown name="u">z</unknown>
    </resources>)"));
    EXPECT_EQ(table()->getString("a"), "second");
    // A held empty string is returned as it is: presence of the key, not emptiness of the value,
    // decides the fallback.
    EXPECT_EQ(table()->getString("empty"), "");
    EXPECT_EQ(table()->getString("entity"), "<b> &");
    EXPECT_EQ(table()->getString("spaced"), "  two  ");
    // Names are case-sensitive, so the held "a" does not answer for "A".
    EXPECT_EQ(table()->getString("A"), "A");
    EXPECT_EQ(table()->getString("u"), "u");
    const auto& arrays = table()->getStringArrays();
    ASSERT_EQ(arrays.count("list"), 1u);
    EXPECT_EQ(arrays.at("list"), (std::vector<std::string>{"x", "y"}));
}

TEST_F(LanguageTable, MalformedFilesAreErrorsAndLeaveTheTableEmpty) {
    const char* bad[] = {
        "<resources><string name=\"a\">x</resources>", // not well-formed
        "<strings><string name=\"a\">x</string></strings>", // no resources
        "<resources><string>x</string></resources>",   // string without name
        "<resources><string-array><item>x</item></string-array></resources>",
        "",
    };
    for (const char* text : bad) {
        // Loads a good table in each round, so that "k" yielding itself instead of "v" proves the
        // failed load dropped the earlier entries.
        ASSERT_TRUE(table()->loadFromText("<resources><string name=\"k\">v</string></resources>"));
        EXPECT_FALSE(table()->loadFromText(text)) << text;
        EXPECT_FALSE(table()->lastError().empty());
        EXPECT_EQ(table()->getString("k"), "k") << text;
    }
}

// A key the table lacks is told to the listener at each lookup, and still
// yields itself; a key it holds and an empty key are not; a new table drops
// the listener, whose keys were the old table's.
TEST_F(LanguageTable, TheListenerHearsOfEachMissingKeyUntilTheNextLoad) {
    ASSERT_TRUE(table()->loadFromText(R"(<resources><string name="common_sure">确定</string></resources>)"));
    std::vector<std::string> heard;
    table()->setMissingKeyListener([&heard](const std::string& key) { heard.push_back(key); });
    EXPECT_EQ(table()->getString("common_sure"), "确定");
    EXPECT_EQ(table()->getString("no_such_key"), "no_such_key");
    EXPECT_EQ(table()->getString(""), "");
    EXPECT_EQ(table()->getString("no_such_key"), "no_such_key");
    EXPECT_EQ(heard, (std::vector<std::string>{"no_such_key", "no_such_key"}));
    ASSERT_TRUE(table()->loadFromText(R"(<resources><string name="a">x</string></resources>)"));
    EXPECT_EQ(table()->getString("no_such_key"), "no_such_key");
    EXPECT_EQ(heard.size(), 2u) << "the listener went with the old table";
}

TEST_F(LanguageTable, MissingFileIsAnError) {
    EXPECT_FALSE(table()->loadLanguage("xx-NONE"));
    // The error must name the path that was tried, built from the language code.
    EXPECT_NE(table()->lastError().find("strings/xx-NONE/strings.xml"), std::string::npos);
}

} // namespace
