// The faith icon sizes the sign-in hands over, by picture address.
#include <gtest/gtest.h>

#include "core/FaithIconTable.h"

namespace {

ptc::faith_icon_entity entry(const std::string& url, int width, int height) {
    ptc::faith_icon_entity icon;
    icon.set_faith_icon(url);
    icon.set_width(width);
    icon.set_height(height);
    return icon;
}

}  // namespace

TEST(FaithIconTable, AnUnknownAddressGetsAnEntryWithoutASizeAndStoringReplacesByAddress) {
    // The table is static and outlives a test, so entries left by an earlier one have to go first.
    FaithIconTable::clear();
    ptc::faith_icon_entity& unknown = FaithIconTable::lookup("http://pic/a.png");
    EXPECT_EQ(unknown.width(), -1);
    EXPECT_EQ(unknown.height(), -1);
    EXPECT_EQ(unknown.faith_icon(), "http://pic/a.png");

    FaithIconTable::store({entry("http://pic/a.png", 40, 20), entry("http://pic/b.png", 30, 30)});
    // Storing merges by address: this list lacks a.png, whose width 40 must survive, while b.png
    // goes from 30x30 to 32x16.
    FaithIconTable::store({entry("http://pic/b.png", 32, 16)});
    EXPECT_EQ(FaithIconTable::lookup("http://pic/a.png").width(), 40);
    EXPECT_EQ(FaithIconTable::lookup("http://pic/b.png").width(), 32);
    EXPECT_EQ(FaithIconTable::lookup("http://pic/b.png").height(), 16);
    FaithIconTable::clear();
    // Getting -1 instead of the stored 40 shows that clear drops stored sizes too.
    EXPECT_EQ(FaithIconTable::lookup("http://pic/a.png").width(), -1);
}
