// The page registry: the floor opens by action number the pages that the
// subsystems registered, and nothing for a number without a page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "testing/FramePump.h"
#include "ui/PageRegistry.h"

namespace {

// The one action number these tests register. TearDown frees it again, so each test starts without
// a page for it.
constexpr int kAction = 9001;

class PageRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        pump = std::make_unique<cocos2d::testing::FramePump>();
        cocos2d::Director::getInstance()->runWithScene(cocos2d::ZervaVirtualScene::create());
        pump->frames(1);
    }
    // The registry outlives the test, and the makers hold references to locals of the test body
    // that are gone by now. Taking the registration back keeps a later call from reaching them.
    void TearDown() override {
        registerPage(kAction, nullptr);
        pump.reset();
    }

    // The tests compare this with a value read beforehand, because SetUp has already put one scene
    // on the stack.
    static ssize_t depth() { return cocos2d::Director::getInstance()->getSceneStackSize(); }

    // Held by pointer so that SetUp creates it before the first scene runs and TearDown decides
    // when it goes.
    std::unique_ptr<cocos2d::testing::FramePump> pump;
};

TEST_F(PageRegistryTest, OpensTheRegisteredPageWithItsParameters) {
    std::vector<int> games;
    registerPage(kAction, [&](const PageParams& p) {
        // The maker receives the parsed record, so 12 in the text has to arrive here as a number.
        games.push_back(p.params.game_id());
        return cocos2d::ZervaVirtualScene::create();
    });
    ASSERT_TRUE(hasPage(kAction));
    const auto before = depth();
    EXPECT_TRUE(openPage(kAction, PageParams::fromJson(R"({"game_id":12,"url":"x"})")));
    pump->frames(1);
    EXPECT_EQ(depth(), before + 1);
    EXPECT_EQ(games, std::vector<int>{12});
}

TEST_F(PageRegistryTest, NothingOpensWithoutAPageOrWhenItsMakerFails) {
    const auto before = depth();
    EXPECT_FALSE(hasPage(kAction));
    // makePage gives the scene without showing it; openPage also pushes it and tells whether that
    // worked.
    EXPECT_EQ(makePage(kAction, PageParams()), nullptr);
    EXPECT_FALSE(openPage(kAction, PageParams()));

    // A registered maker that returns null is a case of its own: the number has a page, yet
    // nothing may be pushed.
    registerPage(kAction, [](const PageParams&) { return static_cast<cocos2d::ZervaVirtualScene*>(nullptr); });
    EXPECT_FALSE(openPage(kAction, PageParams()));

    // An empty maker takes the registration back.
    registerPage(kAction, nullptr);
    EXPECT_FALSE(hasPage(kAction));
    pump->frames(1);
    EXPECT_EQ(depth(), before);
}

TEST_F(PageRegistryTest, ALaterRegistrationReplacesTheEarlierOne) {
    std::string made;
    registerPage(kAction, [&](const PageParams&) {
        made += "first ";
        return cocos2d::ZervaVirtualScene::create();
    });
    registerPage(kAction, [&](const PageParams&) {
        made += "second ";
        return cocos2d::ZervaVirtualScene::create();
    });
    ASSERT_NE(makePage(kAction, PageParams()), nullptr);
    // Just the second maker ran; had both been kept, the text would also contain "first ".
    EXPECT_EQ(made, "second ");
}

TEST(PageParamsTest, TheGeneralRecordIsReadFromTheTextAndWrittenToIt) {
    const PageParams read = PageParams::fromJson(R"({"game_id":4,"video_sub":"hot"})");
    EXPECT_EQ(read.params.game_id(), 4);
    EXPECT_EQ(read.params.video_sub(), "hot");
    EXPECT_FALSE(read.params.has_pack_id());

    // Not a JSON object, or a member the reader cannot convert (a list for
    // a number, as the second parameter record has it): the record keeps
    // its defaults, the text stays.
    for (const char* text : {"", "[1]", "not json", R"({"video_sub":"hot","region_id":[0]})"}) {
        // In the last text video_sub could be read by itself, but region_id is a list. The whole
        // record must then fall back, or a page would open with half of its parameters.
        const PageParams bad = PageParams::fromJson(text);
        EXPECT_EQ(bad.json, text);
        EXPECT_FALSE(bad.params.has_game_id()) << text;
        // An unset game_id reads as -1, so its absence can be told from a real id even without
        // has_game_id.
        EXPECT_EQ(bad.params.game_id(), -1) << text;
        EXPECT_FALSE(bad.params.has_video_sub()) << "nothing half read: " << text;
    }

    ptc::action_params_entity record;
    record.set_pack_id(3);
    const PageParams written = PageParams::fromRecord(record);
    // Reading the written text back shows that fromRecord fills the JSON and not just the record
    // beside it.
    EXPECT_EQ(PageParams::fromJson(written.json).params.pack_id(), 3);
}

} // namespace
