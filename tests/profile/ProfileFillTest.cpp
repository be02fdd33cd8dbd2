// What the profile page makes of the player's record: the card, the name
// row, the achievements, the recent games and videos, which blocks stay, and
// the status block's item with its tips, against the local service.
#include "api_support/LayoutChecks.h"
#include "ProfileTestSupport.h"
#include "base/CCScheduler.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <json/json.h>

#include "2d/CCLabelAtlas.h"
#include "2d/CCScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ChatStore.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "profile/AchievementItem.h"
#include "profile/CountInfoItem.h"
#include "profile/CountInfoLayout.h"
#include "profile/PicAndName.h"
#include "profile/ProfileHooks.h"
#include "profile/ProfileRelations.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FaithIconTable.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using namespace profile_test;

// Checks how the profile page turns a player's record into a laid-out page. Most tests edit the
// friend's record on the local service, open the page on it, and compare texts, sizes and
// positions, or touch a tile and look at the scene that opens. The edit has to come before the
// page is opened, because the page builds its blocks from the record it is served. Online states,
// VR mode, the video hooks and the faith icon table live outside the page, so tests that change
// them must mind what the next page finds there. The small builders below make the JSON lists
// those records need.
const cocos2d::Color3B kGold(255, 244, 66);

// Keeps the entries in the order given, which matters where a test expects the first matching
// contact or a status item at a certain index.
Json::Value list(std::initializer_list<Json::Value> entries) {
    Json::Value array(Json::arrayValue);
    for (const Json::Value& entry : entries) array.append(entry);
    return array;
}

// A key given twice keeps its last value, since each field is assigned in turn.
Json::Value object(std::initializer_list<std::pair<const char*, Json::Value>> fields) {
    Json::Value value(Json::objectValue);
    for (const auto& field : fields) value[field.first] = field.second;
    return value;
}

// Names count up from zero, so videos("arena", 2) holds arena0 and arena1, and a count of zero
// gives an empty array rather than null. The picture is left empty because these tests look at
// names and types.
Json::Value videos(const char* prefix, int count) {
    Json::Value array(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        array.append(object({{"video_name", std::string(prefix) + std::to_string(i)}, {"short_pic", ""}}));
    }
    return array;
}

// Ids start at 500, so the second tile of a page with two games must open game 501.
Json::Value games(int count) {
    Json::Value array(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        array.append(object({{"game_id", 500 + i}, {"game_name", "游戏" + std::to_string(i)}, {"screenshot", ""}}));
    }
    return array;
}

Json::Value achievements(int count) {
    Json::Value array(Json::arrayValue);
    for (int i = 0; i < count; ++i) array.append(object({{"back_image", ""}, {"fore_image", ""}, {"name", "a"}}));
    return array;
}

// Adds to the shared profile fixture what these tests repeat: a history that keeps the blocks on
// the page, leaving a page, and telling whether a page is still the running one.
class ProfileFill : public ProfileFixture {
protected:
    // The two settings and the friend's online state are held by process-wide objects and would
    // outlive the page. They are put back before the base fixture takes its own state down.
    void TearDown() override {
        UserProfile::getInstance()->setCustomUserprofileGaming(false);
        UserProfile::getInstance()->setCustomUserprofileFighting(false);
        ChatStore::get().onlineStates.erase(kFriend);
        ProfileFixture::TearDown();
    }

    // A page whose player has played, so that every block stays.
    void withHistory() {
        editFriend([](Json::Value& user) { user["history_games"] = games(1); });
    }

    // Frames are run after the pop so that the scene below is running again before the next case
    // pushes its page.
    void leave() {
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }

    static float x(cocos2d::Node* node) { return node->getPositionX(); }
    // False as soon as another scene has been pushed over the page, which is how the tile tests
    // notice that something opened.
    static bool onPage(UserProfileScene* page) {
        return cocos2d::Director::getInstance()->getRunningVirtualScene() == page;
    }
};

TEST_F(ProfileFill, TheCardAndTheNameRowFollowTheRecord) {
    const std::string faithPicture = service.mediaUrl() + "/pictures/avatars/a10001.png";
    // The table is given a size for exactly this picture address. The page can then lay out the
    // name row with 40 by 30 at once, without the picture's own size.
    ptc::faith_icon_entity sized;
    sized.set_faith_icon(faithPicture);
    sized.set_width(40);
    sized.set_height(30);
    FaithIconTable::store({sized});

    // The expected positions are functions because the widths of the icon and the text are known
    // only once the page has laid them out.
    struct Case {
        const char* what;
        std::string remark;
        int vip, svip, faith;
        std::string title, vipFile, frame;
        cocos2d::Color3B nameColour;
        // The name's x given the widths of the VIP icon, the faith icon and
        // the name; the row's width likewise.
        std::function<float(float vip, float faith, float name)> nameX, rowWidth;
    };
    // With the faith icon 40 wide, the first case puts the name at the VIP width plus 50. The
    // faith-only case puts it at 42, yet its row is 48 plus the name wide, as the row counts a gap
    // of 8 where the name's x counts 2. An svip level without a vip level earns neither icon nor
    // frame, and levels of -1 count as none.
    const std::vector<Case> cases = {
        {"remark, vip and faith", "Bob", 3, 0, 2, "Bob(小伙伴)", "image/vip_icon.png", "vip_headimage_background.png",
         kGold, [](float v, float f, float) { return v + 8 + f + 2; }, [](float v, float f, float n) { return v + 8 + f + 2 + n; }},
        {"svip only", "", 2, 1, 0, "小伙伴", "image/svip_icon.png", "svip_headimage_background.png", kGold,
         [](float v, float, float) { return v + 2; }, [](float v, float, float n) { return v + 2 + n; }},
        {"faith only, svip without vip", "", 0, 2, 1, "小伙伴", "", "user_general_headimage_background.png",
         cocos2d::Color3B::WHITE, [](float, float f, float) { return f + 2; },
         [](float, float f, float n) { return f + 8 + n; }},
        {"neither", "", -1, -1, 0, "小伙伴", "", "user_general_headimage_background.png", cocos2d::Color3B::WHITE,
         [](float, float, float) { return 0.0f; }, [](float, float, float n) { return n; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editFriend([&](Json::Value& user) {
            user["remark_name"] = c.remark;
            user["vip_level"] = c.vip;
            user["svip_level"] = c.svip;
            user["faith_level"] = c.faith;
            user["faith_icon"] = faithPicture;
        });
        UserProfileScene* page = openPage(kFriend);
        ASSERT_NE(page, nullptr);
        // The remark belongs to the page title, as in "Bob(小伙伴)". The name row below keeps the
        // nickname, padded with a space on each side, whether or not a remark is set.
        EXPECT_EQ(page->getPageTitle()->getString(), c.title);
        EXPECT_EQ(page->getVipIcon()->isVisible(), !c.vipFile.empty());
        if (!c.vipFile.empty()) {
            EXPECT_EQ(page->getVipIcon()->getFileName(), c.vipFile);
        }
        EXPECT_EQ(page->getHeadBackground()->getFileName(), c.frame);
        EXPECT_EQ(page->getNameText()->getString(), " 小伙伴 ");
        EXPECT_EQ(page->getNameText()->getTextColor(), cocos2d::Color4B(c.nameColour));
        EXPECT_EQ(page->getFaithIcon()->isVisible(), c.faith > 0);
        if (c.faith > 0) {
            EXPECT_EQ(page->getFaithIcon()->getContentSize(), cocos2d::Size(40, 30)) << "the faith table's size";
            EXPECT_TRUE(page->getFaithDigits()->isVisible());
            EXPECT_EQ(page->getFaithDigits()->getString(), std::to_string(c.faith));
        }
        // Measured on the finished page. A hidden icon may still report a width, but the functions
        // of a case ignore the widths of icons it does not show.
        const float vipWidth = page->getVipIcon()->getContentSize().width;
        const float faithWidth = page->getFaithIcon()->getContentSize().width;
        const float nameWidth = page->getNameText()->getContentSize().width;
        EXPECT_FLOAT_EQ(x(page->getNameText()), c.nameX(vipWidth, faithWidth, nameWidth));
        EXPECT_FLOAT_EQ(page->getNameRow()->getContentSize().width, c.rowWidth(vipWidth, faithWidth, nameWidth));
        if (c.vip > 0 && c.faith > 0) {
            EXPECT_FLOAT_EQ(x(page->getFaithIcon()), vipWidth + 8);
        }
        leave();
    }
}

// The pages players open from the demo: the player's own, one the
// find-friends page recommends (no account, a player the service knows), and
// one the service knows nothing of.
TEST_F(ProfileFill, APageShowsThePlayerTheServiceKnowsAndSaysSoOfOneItDoesNot) {
    // An empty avatar means that the record must have none, and an empty title marks the player
    // nobody knows.
    struct Case {
        const char* what;
        int accountId;
        std::string title, avatar;
        std::vector<std::string> blocks;
        std::vector<std::string> games;
    };
    // Blocks are listed from left to right. The recommended player has no achievements and no
    // videos block, and the unknown one keeps nothing but the basic card.
    const std::vector<Case> cases = {
        {"his own", kDemoPlayer, "演示玩家", "/pictures/avatars/a10001.png",
         {"basicInfoLayout", "achievementInfoLayout", "recentPlayLayout", "videosInfoLayout", "CountInfoLayout"},
         {"极速狂飙", "拳皇对决", "星际突击"}},
        {"a recommended player", 20101, "疾风剑客", "/pictures/avatars/p20101.png",
         {"basicInfoLayout", "recentPlayLayout", "CountInfoLayout"}, {"星际突击"}},
        {"nobody the service knows", 99999, "", "", {"basicInfoLayout"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto asked = [&] {
            size_t count = 0;
            for (const auto& request : service.webApi().requests()) count += request.action() == "get_users_info";
            return count;
        };
        // Counting requests before the page is made gives a sure point to wait for, even for the
        // unknown account, where no record will ever fill the page.
        const size_t before = asked();
        UserProfileScene* page = UserProfileScene::create(c.accountId);
        ASSERT_NE(page, nullptr);
        cocos2d::Director::getInstance()->pushScene(page);
        ASSERT_TRUE(pumpUntil([&] { return asked() > before; }));
        ASSERT_TRUE(settle());
        pump.frames(2);
        EXPECT_EQ(page->getPageTitle()->getString(), c.title);
        const std::string& avatar = page->getUser().avatar();
        // The avatar is compared by its ending, so the address in front of the path does not
        // matter. The length is checked first because subtracting a longer path from a shorter
        // address would wrap around.
        EXPECT_TRUE(c.avatar.empty() ? avatar.empty()
                                     : avatar.size() >= c.avatar.size() &&
                                           avatar.compare(avatar.size() - c.avatar.size(), c.avatar.size(), c.avatar) == 0)
            << avatar;
        std::vector<std::string> blocks;
        for (cocos2d::Node* child : page->getScrollView()->getChildren()) blocks.push_back(child->getName());
        EXPECT_EQ(blocks, c.blocks) << "the right of the card";
        std::vector<std::string> games;
        // The row also holds placeholder tiles when there are fewer games than slots, so tiles of
        // any other type are skipped.
        for (PicAndName* tile : page->getRecentGameItems()) {
            if (tile->getType() == PicAndName::kGame) games.push_back(tile->getNameText());
        }
        EXPECT_EQ(games, c.games);
        if (c.title.empty()) {
            EXPECT_EQ(page->getLevelText()->getString(), Utils::getString("userprofile_player_not_found"));
            EXPECT_FALSE(page->getPrimaryButton()->isVisible()) << "nobody to follow";
            EXPECT_FALSE(page->getMoreButton()->isVisible());
        }
        leave();
    }
}

// The frames are taken in world coordinates so that the two can be compared whatever node each is
// placed in. The right edge of the badge may touch the left edge of the name but not pass it.
TEST_F(ProfileFill, TheBadgeOfTheOwnPageStandsBeforeTheNameNotOverIt) {
    UserProfileScene* page = openPage(kDemoPlayer);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->getVipIcon()->isVisible()) << "the demo player is a VIP";
    const WorldFrame badge = NodeUtils::getWorldFrame(page->getVipIcon());
    const WorldFrame name = NodeUtils::getWorldFrame(page->getNameText());
    EXPECT_LE(badge.right, name.left) << "the badge covers the name's first character";
    EXPECT_NEAR(badge.centerY, name.centerY, 2);
}

TEST_F(ProfileFill, AFaithIconOutsideTheTableWaitsForItsPicture) {
    // A different picture from the one the name row test stores in the table, so no ready size can
    // stand in for the picture's own.
    const std::string faithPicture = service.mediaUrl() + "/pictures/avatars/a10002.png";
    editFriend([&](Json::Value& user) {
        // Without a VIP badge the faith icon opens the row, and the expected name position is
        // simply the picture's width plus 2, here 162.
        user["vip_level"] = 0;
        user["faith_level"] = 3;
        user["faith_icon"] = faithPicture;
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    // The demo picture is 160 pixels wide: once it is there the name moves
    // right of it and the digits sit at its centre.
    ASSERT_TRUE(pumpUntil([&] { return page->getFaithDigits()->isVisible(); }));
    const cocos2d::Size icon = page->getFaithIcon()->getContentSize();
    EXPECT_EQ(icon, cocos2d::Size(160, 160));
    EXPECT_FLOAT_EQ(x(page->getNameText()), icon.width + 2);
    EXPECT_EQ(page->getFaithDigits()->getPosition(), cocos2d::Vec2(80, 80));
}

// Once its name row is laid out the page leaves the loop free until its
// next ask for the online state.
TEST_F(ProfileFill, WithItsPictureInPlaceThePageRestsUntilItsNextPoll) {
    editFriend([&](Json::Value& user) {
        user["vip_level"] = 0;
        user["faith_level"] = 3;
        user["faith_icon"] = service.mediaUrl() + "/pictures/avatars/a10002.png";
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page->getFaithDigits()->isVisible(); }));
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // A positive time means that nothing is due right now. A page that kept a callback running on
    // each frame would hold this at zero and the wait would fail.
    ASSERT_TRUE(pumpUntil([&] { return scheduler->secondsUntilDue() > 0; }));
    // The next thing due may lie at most 15 seconds ahead, with a hundredth as tolerance, so the
    // online poll must still be scheduled.
    EXPECT_LE(scheduler->secondsUntilDue(), 15.01);
    EXPECT_FLOAT_EQ(x(page->getNameText()), 160 + 2) << "the name stands right of the picture";
}

TEST_F(ProfileFill, TheTextLinesReadTheRecord) {
    // The params value is the contact's kind, matched against the record's show_contact_way, which
    // is "1" in all the cases.
    const auto way = [](const char* params, const char* title, const char* value) {
        return object({{"params", params}, {"title", title}, {"value", value}});
    };
    struct Case {
        const char* what;
        int swich;
        Json::Value ways;
        std::string motto, birthday;
        int gender;
        std::string contact, mottoText, sexFile;
        bool constellation;
    };
    const std::string emptyContact = Utils::getString("userprofile_contact_empty");
    // In the first case QQ is of kind 2 and 微信 has the value "0", so both are passed over and T
    // wins before U is reached. In the second, swich 0 hides a contact that would otherwise match,
    // and in the third an empty value counts as no contact. Gender 2 expects the boy icon, 1 the
    // girl icon and 0 none.
    const std::vector<Case> cases = {
        {"the first shown contact of the chosen kind", 1,
         list({way("2", "QQ", "1"), way("1", "微信", "0"), way("1", "T", "123"), way("1", "U", "9")}), "冲", "1995-06-01",
         2, "T:123", "冲", "image/boy_icon.png", true},
        {"contacts kept private", 0, list({way("1", "T", "123")}), "", "", 1, emptyContact,
         Utils::getString("userprofile_motto_empty_tips"), "image/girl_icon.png", false},
        {"no contact of the chosen kind", 1, list({way("1", "T", "")}), "hi", "", 0, emptyContact, "hi", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editFriend([&](Json::Value& user) {
            user["swich"] = c.swich;
            user["show_contact_way"] = "1";
            user["contact_way"] = c.ways;
            user["motto"] = c.motto;
            user["birthday"] = c.birthday;
            user["gender"] = c.gender;
            user["level"] = 7;
        });
        UserProfileScene* page = openPage(kFriend);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getContactText()->getString(), c.contact);
        EXPECT_EQ(page->getMottoText()->getString(), c.mottoText);
        // The sign is worked out with the program's own helper, so this checks that the birthday
        // reaches the line and that an empty one gives the fallback text, not the sign's dates.
        const std::string zodiac =
            c.constellation ? Utils::getConstellation(c.birthday) : Utils::getString("userprofile_no_xingzuo");
        EXPECT_EQ(page->getLevelText()->getString(), "LV:7            " + zodiac);
        // For gender 0 the icon must not exist at all, rather than be hidden.
        ASSERT_EQ(page->getSexIcon() != nullptr, !c.sexFile.empty());
        if (page->getSexIcon()) {
            EXPECT_EQ(page->getSexIcon()->getFileName(), c.sexFile);
        }
        leave();
    }
}

// One table drives the achievements, the games and the videos together, because the blocks that
// stay depend on all three and decide where each following block stands.
TEST_F(ProfileFill, AchievementsVideosAndTheBlocksThatStay) {
    const std::vector<std::string> allBlocks = {"basicInfoLayout", "achievementInfoLayout", "recentPlayLayout",
                                                "videosInfoLayout", "CountInfoLayout"};
    // The empty strings in videoNames mark slots whose name is not checked. An empty videoTypes
    // means that the videos block must be absent, so its tiles are not touched.
    struct Case {
        const char* what;
        int achievements, games, arena, shorts;
        int shownCells;
        bool checkAll;
        std::vector<std::string> blocks;
        std::vector<int> videoTypes;
        std::vector<std::string> videoNames;
    };
    using T = PicAndName;
    // Seven achievements show six cells and the button for the rest. One arena and two short
    // videos fill the three slots, while two and two leave the last slot to the tile for more.
    // With a single video the free slots are filled with empty tiles. Without games the recent,
    // videos and status blocks all go, even though the record has videos and a status.
    const std::vector<Case> cases = {
        {"seven achievements, one arena and two short videos", 7, 2, 1, 2, 6, true, allBlocks,
         {T::kArenaVideo, T::kShortVideo, T::kShortVideo}, {"arena0", "short0", "short1"}},
        {"one achievement, two and two videos", 1, 3, 2, 2, 1, false, allBlocks,
         {T::kArenaVideo, T::kArenaVideo, T::kMoreVideos}, {"arena0", "arena1", ""}},
        {"no achievement, one short video", 0, 1, 0, 1, 0, false,
         {"basicInfoLayout", "recentPlayLayout", "videosInfoLayout", "CountInfoLayout"},
         {T::kShortVideo, T::kNoVideo, T::kNoVideo}, {"short0", "", ""}},
        {"no video", 2, 1, 0, 0, 2, false, {"basicInfoLayout", "achievementInfoLayout", "recentPlayLayout", "CountInfoLayout"},
         {}, {}},
        {"never played, though with videos", 2, 0, 1, 1, 2, false, {"basicInfoLayout", "achievementInfoLayout"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editFriend([&](Json::Value& user) {
            user["achievement_info"] = achievements(c.achievements);
            user["history_games"] = games(c.games);
            user["arena_video"] = videos("arena", c.arena);
            user["selected_video"] = videos("short", c.shorts);
            user["info"] = list({object({{"title", "在线"}, {"content", ""}, {"flag", "current status"}})});
        });
        // The status request is spaced per account list: a new page asks at once.
        ChatStore::get().onlineRequestStamps.clear();
        // Marks the end of the request log before the page opens, so that the search below cannot
        // find a status request made for an earlier case.
        const size_t statusAsks = service.webApi().requests().size();
        UserProfileScene* page = openPage(kFriend);
        ASSERT_NE(page, nullptr);

        std::vector<std::string> blocks;
        for (cocos2d::Node* child : page->getScrollView()->getChildren()) blocks.push_back(child->getName());
        EXPECT_EQ(blocks, c.blocks);
        int shown = 0;
        for (AchievementItem* item : page->getAchievementItems()) shown += item->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.shownCells);
        // The button may be missing or merely hidden when there is nothing more to see; both count
        // as not shown.
        EXPECT_EQ(page->getCheckAllButton() && page->getCheckAllButton()->isVisible(), c.checkAll);
        if (c.achievements == 1) {
            EXPECT_FLOAT_EQ(page->getBlock("achievementInfoLayout")->getContentSize().width, 200) << "one cell wide";
        }
        if (!c.videoTypes.empty()) {
            for (size_t i = 0; i < c.videoTypes.size(); ++i) {
                PicAndName* tile = page->getVideoItems()[i];
                EXPECT_EQ(tile->getType(), c.videoTypes[i]) << "slot " << i;
                if (!c.videoNames[i].empty()) {
                    EXPECT_EQ(tile->getNameText(), c.videoNames[i]) << "slot " << i;
                }
            }
        }
        // The recent games: as many tiles as games, the others empty.
        if (c.games > 0) {
            for (size_t i = 0; i < page->getRecentGameItems().size(); ++i) {
                PicAndName* tile = page->getRecentGameItems()[i];
                // Tiles past the last game must also refuse the focus, or the arrow keys would
                // stop on empty places.
                EXPECT_EQ(tile->getType(), static_cast<int>(i) < c.games ? T::kGame : T::kNoRecentGame);
                EXPECT_EQ(tile->isFocusEnabled(), static_cast<int>(i) < c.games);
            }
            EXPECT_EQ(page->getRecentGameItems()[0]->getGameId(), 500);
        }
        // Only a player who played is asked for his online state.
        auto asked = [&] {
            // The log is fetched anew on each try, since the request may arrive while the frames
            // are being pumped.
            const auto requests = service.webApi().requests();
            for (size_t i = statusAsks; i < requests.size(); ++i) {
                if (requests[i].param("m") == "Friend" && requests[i].param("a") == "online_status") return true;
            }
            return false;
        };
        if (c.games > 0) {
            EXPECT_TRUE(pumpUntil(asked));
        } else {
            // There is no event to wait for when nothing should be sent, so a few frames are given
            // in which a wrong request could still appear.
            pump.frames(3);
            EXPECT_FALSE(asked());
        }
        // The flag belongs to the shared store and not to the page. Waiting for it keeps a running
        // request of this case from holding back the one the next case expects.
        ASSERT_TRUE(pumpUntil([] { return !ChatStore::get().onlineRequestInFlight; }));

        // The blocks stand 27 apart from x 88, and the row ends 176 after the last.
        float left = 88;
        // The sum leaves out the starting 88 and has one gap too many, which the check below takes
        // off. For the player who never played, the blocks are 680 and 420 wide: the second stands
        // at 795, the sum is 1154, and 1154 - 27 + 176 = 1303 is raised to the view's 1920.
        float width = 0;
        for (cocos2d::Node* child : page->getScrollView()->getChildren()) {
            EXPECT_FLOAT_EQ(child->getPositionX(), left) << child->getName();
            left += child->getContentSize().width + 27;
            width += child->getContentSize().width + 27;
        }
        // (never narrower than the view itself)
        EXPECT_FLOAT_EQ(page->getScrollView()->getInnerContainerSize().width, std::max(width - 27 + 176, 1920.0f));
        leave();
    }
}

// The tile is pressed twice because the arena entry is put in front of a list that the tile keeps.
// An entry added on each press would make the list four long the second time.
TEST_F(ProfileFill, TheMoreVideosTileOpensThePlayersVideosWithTheArenaEntryOnce) {
    editFriend([](Json::Value& user) {
        user["history_games"] = games(1);
        user["arena_video"] = videos("arena", 2);
        user["selected_video"] = videos("short", 2);
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    // Two arena and two short videos are more than the three slots hold, so the last tile is the
    // one that leads to all of them.
    PicAndName* more = page->getVideoItems().back();
    ASSERT_EQ(more->getType(), PicAndName::kMoreVideos);
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        webapi_test::touchCentre(pump, more);
        ASSERT_TRUE(pumpUntil([&] { return !onPage(page); }));
        std::vector<ptc::short_video_entity>* list = more->getVideoList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 3u) << "one arena entry in front of the two short videos";
        // The time of -2 marks the arena entry, and the account id tells the opened list whose
        // arena videos are meant.
        EXPECT_EQ(list->front().convert_time(), -2);
        EXPECT_EQ(list->front().account_id(), kFriend);
        cocos2d::Director::getInstance()->popScene();
        ASSERT_TRUE(pumpUntil([&] { return onPage(page); }));
        pump.frames(2);
    }
}

TEST_F(ProfileFill, AGameOrVideoTileOpensItsPageAndAVideoAsksToLeaveVrFirst) {
    editFriend([](Json::Value& user) {
        user["history_games"] = games(2);
        user["arena_video"] = videos("arena", 2);
        user["selected_video"] = videos("short", 1);
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    // The slots: arena0, arena1, then the tile of all his videos.
    ASSERT_EQ(page->getVideoItems().size(), 3u);
    // The check receives the scene that opened, so one loop can cover tiles that lead to different
    // kinds of page.
    struct Case {
        const char* what;
        PicAndName* tile;
        int vrMode;
        bool asksFirst;
        std::function<void(cocos2d::Node*)> check;
    };
    // Returns a check for one game id. The id is captured by value because the check runs long
    // after this call has ended.
    auto detailOf = [](int gameId) {
        return [gameId](cocos2d::Node* opened) {
            auto* detail = dynamic_cast<GameDetailScene*>(opened);
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->getGameId(), gameId);
        };
    };
    // The title is searched for the video's name rather than compared whole, so other words around
    // the name are allowed.
    auto arenaPlayerAt = [](int index, const std::string& title) {
        return [index, title](cocos2d::Node* opened) {
            auto* player = dynamic_cast<PlayGameShortVideoScene*>(opened);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->getIndex(), index);
            EXPECT_NE(player->getTitle()->getString().find(title), std::string::npos) << player->getTitle()->getString();
        };
    };
    // VR mode 2 is set for one game and one video: the game must open without a question and the
    // video must ask first. Mode 0 is the plain case, in which both open at once.
    const std::vector<Case> cases = {
        {"the second recent game", page->getRecentGameItems()[1], 0, false, detailOf(501)},
        {"a recent game in VR: no question", page->getRecentGameItems()[0], 2, false, detailOf(500)},
        {"the second arena video", page->getVideoItems()[1], 0, false, arenaPlayerAt(1, "arena1")},
        {"an arena video in VR", page->getVideoItems()[0], 2, true, arenaPlayerAt(0, "arena0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page has to be at rest before the next touch, or a dialog still waiting for an
        // answer could take it.
        ASSERT_TRUE(settle());
        UserProfile::getInstance()->setCustomVRMode(c.vrMode);
        webapi_test::touchCentre(pump, c.tile);
        if (c.asksFirst) {
            ASSERT_TRUE(pumpUntil([&] { return shown<DialogMessage>() != nullptr; }));
            DialogMessage* question = shown<DialogMessage>();
            EXPECT_EQ(webapi_test::messageOf(question), Utils::getString("advset_vrmodetips_quit_msg"));
            // Gives a video that wrongly opened behind the question time to become the running
            // scene before the page is checked.
            pump.frames(2);
            EXPECT_TRUE(onPage(page)) << "nothing opens before the user leaves VR";
            // Confirming moves the mode from 2 to 1, and the video must then open by itself, since
            // the tile is not touched again.
            webapi_test::touchCentre(pump, question->getButton(1));
            EXPECT_EQ(UserProfile::getInstance()->getCustomVRMode(), 1);
        }
        ASSERT_TRUE(pumpUntil([&] { return !onPage(page); }));
        c.check(cocos2d::Director::getInstance()->getRunningVirtualScene());
        cocos2d::Director::getInstance()->popScene();
        ASSERT_TRUE(pumpUntil([&] { return onPage(page); }));
        pump.frames(2);
    }
    // The mode is kept in the shared settings, so it is set back to 0 for the tests that follow.
    UserProfile::getInstance()->setCustomVRMode(0);
}

// Before the video centre has registered its players and lists (a trimmed
// launch), the video tiles open nothing and the page stands.
TEST_F(ProfileFill, WithoutTheVideoCentreTheVideoTilesOpenNothing) {
    editFriend([](Json::Value& user) {
        user["history_games"] = games(1);
        user["arena_video"] = videos("arena", 2);
        user["selected_video"] = videos("short", 1);
    });
    // The hooks are one shared object that other tests need filled, so a copy is kept and put back
    // at the end.
    const ProfileHooks kept = profileHooks();
    // Emptied before the page is created, so neither the page nor its tiles can have picked up a
    // registered hook earlier.
    profileHooks() = ProfileHooks{};
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getVideoItems().size(), 3u);
    for (PicAndName* tile : page->getVideoItems()) {
        ASSERT_TRUE(settle());
        webapi_test::touchCentre(pump, tile);
        // Nothing is expected to happen, so a few frames are allowed for a scene to appear before
        // the page is found still running.
        pump.frames(3);
        EXPECT_TRUE(onPage(page));
    }
    profileHooks() = kept;
}

TEST_F(ProfileFill, AShortVideoTileOpensThePlayerAtItsPlaceInThePlayersList) {
    editFriend([](Json::Value& user) {
        user["history_games"] = games(1);
        // Without arena videos no tile stands before the short ones, so the second tile is short1
        // and its place in the player's list is also 1.
        user["arena_video"] = Json::Value(Json::arrayValue);
        user["selected_video"] = videos("short", 2);
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    // The same tile is opened in both modes, and the place, kind and title must come out alike
    // whether or not the question about VR stood in between.
    for (int vrMode : {0, 2}) {
        SCOPED_TRACE(vrMode);
        ASSERT_TRUE(settle());
        UserProfile::getInstance()->setCustomVRMode(vrMode);
        PicAndName* tile = page->getVideoItems()[1];
        ASSERT_EQ(tile->getType(), PicAndName::kShortVideo);
        webapi_test::touchCentre(pump, tile);
        if (vrMode == 2) {
            ASSERT_TRUE(pumpUntil([&] { return shown<DialogMessage>() != nullptr; }));
            pump.frames(2);
            EXPECT_TRUE(onPage(page)) << "nothing opens before the user leaves VR";
            // The press is kept while the question stands: after the answer the player opens at
            // the same video without another touch.
            webapi_test::touchCentre(pump, shown<DialogMessage>()->getButton(1));
        }
        ASSERT_TRUE(pumpUntil([&] { return !onPage(page); }));
        auto* player = dynamic_cast<PlayGameShortVideoScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getIndex(), 1);
        EXPECT_EQ(player->getKind(), 0);
        EXPECT_EQ(player->getTitle()->getString(), "short1");
        cocos2d::Director::getInstance()->popScene();
        ASSERT_TRUE(pumpUntil([&] { return onPage(page); }));
        pump.frames(2);
    }
    UserProfile::getInstance()->setCustomVRMode(0);
}

// Works on a layout of its own without opening a page, since the sizes follow from the number of
// records alone.
TEST_F(ProfileFill, TheStatusBlockLaysOutItsItemsInColumnsOfFive) {
    struct Case {
        int records;
        float width;
    };
    // The width is 301 plus 327.75 for each full five records. Five and six records both give
    // 628.75, and ten give 956.5.
    for (const Case& c : std::vector<Case>{{0, 301}, {5, 628.75f}, {6, 628.75f}, {10, 956.5f}}) {
        SCOPED_TRACE(c.records);
        CountInfoLayout* layout = CountInfoLayout::create();
        // Empty records are enough, because only their number affects the layout.
        std::vector<ptc::info_entity> records(static_cast<size_t>(c.records));
        layout->setItems(records);
        EXPECT_FLOAT_EQ(layout->getContentSize().width, c.width);
        if (c.records >= 6) {
            // The sixth item opens the second column, back at the top height of 607.
            EXPECT_EQ(layout->getItems()[5]->getPosition(), cocos2d::Vec2(327.75f, 607));
        }
        if (c.records >= 5) {
            // The fifth item closes the first column: four steps of 151.75 make 607, so it lands
            // at height 0.
            EXPECT_EQ(layout->getItems()[4]->getPosition(), cocos2d::Vec2(0, 607 - 4 * 151.75f));
        }
    }
}

TEST_F(ProfileFill, TheStatusItemShowsTheGameTipUntilItIsClicked) {
    withHistory();
    editFriend([](Json::Value& user) {
        // The status entry comes second on purpose, so that it has to be found by its flag and not
        // by its place.
        user["info"] = list({object({{"title", "粉丝"}, {"content", "3"}, {"flag", ""}}),
                             object({{"title", "状态"}, {"content", ""}, {"flag", "current status"}})});
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    auto* count = dynamic_cast<CountInfoLayout*>(page->getBlock("CountInfoLayout"));
    ASSERT_NE(count, nullptr);
    CountInfoItem* status = count->getStatusItem();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status, count->getItems()[1]);

    std::vector<int> clicks;
    // The listener stores its values in a local list by reference, so it must be removed before
    // the test returns. The event carries a pointer to the number, which is copied while the event
    // is being delivered.
    auto* listener = cocos2d::EventListenerCustom::create(profile_relation::kClickCountInfoEvent,
                                                          [&](cocos2d::EventCustom* event) {
                                                              clicks.push_back(*static_cast<int*>(event->getUserData()));
                                                          });
    // A listener with a fixed priority is tied to no node and stays until it is removed by hand.
    // The priority must not be 0, which cocos2d keeps for listeners ordered by the scene.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // A null tip means that the item is not expected to offer one, and a click of 0 that touching
    // it must announce nothing.
    struct Case {
        const char* what;
        std::string status;
        const char* tip;
        int click;
    };
    // A game played alone announces 1 and a room game 2. An arena fight and a plain online state
    // are shown as text but lead nowhere.
    const std::vector<Case> cases = {
        {"playing alone", Utils::formatLocalized("friend_gameing_lab", std::string("魂斗罗")), CountInfoItem::kGamingTip, 1},
        {"in a room game", Utils::formatLocalized("friend_mulitgame_lab", std::string("拳皇")), CountInfoItem::kFightingTip,
         2},
        {"in an arena fight", Utils::formatLocalized("friend_fighting_lab", std::string("拳皇")), nullptr, 0},
        {"online", Utils::getString("friend_is_online"), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        // The lobby's answer lands in the status table and is announced.
        ChatStore::get().onlineStates[kFriend].gameStatus = c.status;
        // The event is delivered during this call, so the item's text can be checked on the next
        // line without running a frame.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(profile_relation::kOnlineStatusEvent);
        EXPECT_EQ(status->getContent(), c.status);
        if (c.tip) {
            EXPECT_NE(status->getChildByName(c.tip), nullptr);
        }
        webapi_test::touchCentre(pump, status);
        pump.frames(1);
        // The whole list is compared, so a touch that announced its number twice would fail as
        // well.
        EXPECT_EQ(clicks, c.click ? std::vector<int>{c.click} : std::vector<int>{});
        if (c.tip) {
            EXPECT_EQ(status->getChildByName(c.tip), nullptr) << "the click took the tip away";
            // Set again by the next poll, the clicked tip stays away.
            status->setContent(c.status);
            EXPECT_EQ(status->getChildByName(c.tip), nullptr);
        }
    }
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// Forces the order in which the page learns the online state before it has a status item to write
// it to. The state must then appear once the record has built the item.
TEST_F(ProfileFill, TheOnlineStateThatComesFirstWaitsForTheStatusItem) {
    withHistory();
    editFriend([](Json::Value& user) {
        user["info"] = list({object({{"title", "状态"}, {"content", ""}, {"flag", "current status"}})});
    });
    // The record is held back until the online state has been announced.
    const std::string record = serviceUser(kFriend).toJsonString();
    auto release = std::make_shared<std::promise<void>>();
    // A shared future can be copied into the handler and waited on more than once, should the page
    // ask for the record again.
    std::shared_future<void> released = release->get_future().share();
    service.webApi().handle("User", "get_users_info", [record, released](const webapitest::WebApiRequest&) {
        // The wait is limited, so a test that stops before the release does not hold the service's
        // reply forever.
        released.wait_for(std::chrono::seconds(10));
        return webapitest::WebApiReply::ok("\"users_info\":[" + record + "]");
    });
    // Stored before the page exists, so the announcement below finds it in place while the record
    // is still held back.
    ChatStore::get().onlineStates[kFriend].online = 1;
    UserProfileScene* page = UserProfileScene::create(kFriend);
    ASSERT_NE(page, nullptr);
    cocos2d::Director::getInstance()->pushScene(page);
    // The page must be running before the event is sent, because at this point it has no record
    // that could be waited for instead.
    ASSERT_TRUE(pumpUntil([&] { return page->isRunning(); }));
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(profile_relation::kOnlineStatusEvent);
    release->set_value();

    // The id is above zero once the held record has arrived, which shows that the release took
    // effect.
    ASSERT_TRUE(pumpUntil([&] { return page->getUser().id() > 0; }));
    ASSERT_TRUE(settle());
    auto* count = dynamic_cast<CountInfoLayout*>(page->getBlock("CountInfoLayout"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(count->getStatusItem(), nullptr);
    EXPECT_EQ(count->getStatusItem()->getContent(), Utils::getString("friend_is_online"));
}

// The last block, the player's 状态 column, stands at the screen's right
// edge once the keys reach it: a long status (the game he plays) stays
// inside its item and on the screen.
TEST_F(ProfileFill, TheStatusColumnStaysOnScreenWithALongStatus) {
    editFriend([](Json::Value& user) {
        user["history_games"] = games(1);
        user["info"] = list({object({{"title", "粉丝"}, {"content", "3"}, {"flag", ""}}),
                             object({{"title", "关注"}, {"content", "5"}, {"flag", ""}}),
                             object({{"title", "状态"}, {"content", ""}, {"flag", "current status"}})});
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settle());
    auto* count = dynamic_cast<CountInfoLayout*>(page->getBlock("CountInfoLayout"));
    ASSERT_NE(count, nullptr);
    CountInfoItem* status = count->getStatusItem();
    ASSERT_NE(status, nullptr);
    // Written straight into the item, since the question here is how a long text fits and not how
    // it gets there.
    status->setContent(Utils::formatLocalized("friend_gameing_lab", std::string("星际突击：银河远征")));
    using cocos2d::ui::Widget;
    // Gives null while the focus is on any other kind of widget, which is what lets the loops
    // below tell when the status block is reached.
    auto focusedItem = [] { return dynamic_cast<CountInfoItem*>(Widget::getCurrentFocusedWidget()); };
    // The number of strokes is limited, so keys that fail to reach the block end in the assertion
    // below instead of an endless loop.
    for (int step = 0; step < 8 && !focusedItem(); ++step) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
        pump.frames(1);
    }
    // The focus may enter the column at any of its three items, so the down key is pressed until
    // the status, the last of them, is reached.
    for (int step = 0; step < 3 && focusedItem() && focusedItem() != status; ++step) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        pump.frames(1);
    }
    ASSERT_EQ(Widget::getCurrentFocusedWidget(), status) << "the keys reach the status";
    cocos2d::ui::Layout* inner = page->getScrollView()->getInnerContainer();
    // The row slides while it scrolls, and a rectangle measured on the way would say nothing about
    // where the text comes to rest.
    ASSERT_TRUE(pumpUntil([&] { return inner->getNumberOfRunningActions() == 0; }));
    auto* words = status->getChildByName("content");
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(webapi_test::standsInside(words, status));
    EXPECT_LE(webapi_test::screenRect(words).getMaxX(), 1920) << "the status runs past the screen's edge";
}

TEST_F(ProfileFill, TheFocusedBlockScrollsIntoView) {
    // These counts fix the widths used below: two achievements make that block 420 wide, and three
    // games fill the recent block to 850.
    editFriend([](Json::Value& user) {
        user["history_games"] = games(3);
        user["achievement_info"] = achievements(2);
    });
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    using cocos2d::ui::Widget;
    cocos2d::ui::Layout* inner = page->getScrollView()->getInnerContainer();
    // Noted before any key is pressed, so both later checks measure the movement from the row's
    // resting place.
    const float start = inner->getPositionX();
    // Right from the relation buttons, over the hidden achievement cells, to
    // a recent game.
    auto focusedTile = [] { return dynamic_cast<PicAndName*>(Widget::getCurrentFocusedWidget()); };
    for (int step = 0; step < 4 && !focusedTile(); ++step) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
        pump.frames(1);
    }
    ASSERT_NE(focusedTile(), nullptr);
    // Video tiles are of the same class as game tiles, so the parent is checked to be sure that
    // the focus stopped in the recent block.
    ASSERT_EQ(focusedTile()->getParent(), page->getBlock("recentPlayLayout"));
    // The recent block starts at 88 + 680 + 27 + 420 + 27 = 1242 and is 850
    // wide: the row moves left until it ends 40 inside the screen.
    ASSERT_TRUE(pumpUntil([&] { return inner->getNumberOfRunningActions() == 0 && inner->getPositionX() != start; }));
    // The block ends at 1242 + 850 = 2092, which is 172 past the screen's 1920. With the margin of
    // 40 the row has to move 212 to the left.
    EXPECT_NEAR(inner->getPositionX(), start - (1242 + 850 - 1920 + 40), 0.5f);

    // Back on the more button, now off the screen's left edge: the row goes
    // back to its left end.
    for (int step = 0; step < 4 && Widget::getCurrentFocusedWidget() != page->getMoreButton(); ++step) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
        pump.frames(1);
    }
    ASSERT_EQ(Widget::getCurrentFocusedWidget(), page->getMoreButton());
    // Compared with the starting place and a small tolerance, as the row arrives there through an
    // animation.
    ASSERT_TRUE(pumpUntil([&] { return std::abs(inner->getPositionX() - start) < 0.5f; }));
}

}  // namespace
