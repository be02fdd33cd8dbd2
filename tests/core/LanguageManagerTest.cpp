#include "core/LanguageManager.h"

#include <gtest/gtest.h>

namespace {

class LanguageTable : public ::testing::Test {
protected:
    void TearDown() override { LanguageManager::destroyInstance(); }
    LanguageManager* table() { return LanguageManager::getInstance(); }
};

TEST_F(LanguageTable, LookupBeforeAnyLoadYieldsTheKey) { EXPECT_EQ(table()->getString("common_sure"), "common_sure"); }

TEST_F(LanguageTable, ReadsStringsArraysAndSkipsComments) {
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
    EXPECT_EQ(table()->getString("empty"), "");
    EXPECT_EQ(table()->getString("entity"), "<b> &");
    EXPECT_EQ(table()->getString("spaced"), "  two  ");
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
        ASSERT_TRUE(table()->loadFromText("<resources><string name=\"k\">v</string></resources>"));
        EXPECT_FALSE(table()->loadFromText(text)) << text;
        EXPECT_FALSE(table()->lastError().empty());
        EXPECT_EQ(table()->getString("k"), "k") << text;
    }
}

TEST_F(LanguageTable, MissingFileIsAnError) {
    EXPECT_FALSE(table()->loadLanguage("xx-NONE"));
    EXPECT_NE(table()->lastError().find("strings/xx-NONE/strings.xml"), std::string::npos);
}

} // namespace
