// The player's share, download, comment and more-options buttons as a user
// meets them, against the test web API and the HTTP test server's videos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "api_support/DrawOrder.h"
#include "api_support/OptionRowChecks.h"
#include "base/CCEventDispatcher.h"
#include "base/ccRandom.h"
#include "core/CoreSettings.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "detail/GameVieoMoreOptionDilaogItem.h"
#include "platform/UmSocialSdk.h"
#include "profile/UserProfileScene.h"
#include "ui/DanmakuView.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "video/GameVideoMoreOptionDialog.h"
#include "video/PlayGameShortVideoScene.h"
#include "video/ReportVideoDialog.h"
#include "video/SendDanmuDialog.h"

namespace {

using video_test::PlayerFixture;
using video_test::shortVideo;
using video_test::takeToasts;

// By its name a minute long, so tests that wait for playback or let seconds pass should not run
// into its end. The one test that needs a short clip builds its own video.
constexpr const char* kClip = "video_160x90_60s.mp4";

// Holds the video list for as long as a test runs, because the player is created from a pointer to
// it.
class PlayerShare : public PlayerFixture {
protected:
    // A fatal assertion in the base SetUp only leaves that function, so its result is checked here
    // before the web API is touched.
    void SetUp() override {
        PlayerFixture::SetUp();
        if (HasFatalFailure()) return;
        api.answer("video", "share_video", webapitest::WebApiTestServer::success());
        // The sign-in answer switches sharing on.
        Utils::setShareDisabled(false);
    }
    // The site address and the sharing switch are static settings that outlive a test. They are
    // put back here, also after a failed assertion, so that the next test does not inherit them.
    void TearDown() override {
        CoreSettings::setSiteAddress("");
        Utils::setShareDisabled(true);
        PlayerFixture::TearDown();
    }
    // Pushes a player over a list of one video with id 5, the number the tests look for in the
    // video_id of each request. The result can be null, so callers assert on it before using it.
    PlayGameShortVideoScene* open(const std::string& shareUrl, int kind = PlayGameShortVideoScene::kShort) {
        ptc::short_video_entity video = shortVideo(5, videoUrl(kClip));
        video.set_share_url(shareUrl);
        // Assigned to the member and not to a local, since the address passed to create has to
        // stay valid after this function returns. A second call replaces the list, so loops pop
        // the earlier player first.
        videos = {video};
        return push(PlayGameShortVideoScene::create(&videos, 0, kind));
    }
    // Finds dialogs of one type whether they hang on the player or on the window, so tests need
    // not know which parent a dialog picks.
    template <class D>
    std::vector<D*> dialogsOver(PlayGameShortVideoScene* player) const {
        std::vector<D*> found = glue_test::childrenOf<D>(player);
        for (D* dialog : glue_test::childrenOf<D>(window())) {
            // A dialog whose parent is the player is left to the first search. Counted twice, a
            // single dialog would break the checks for exactly one.
            if (dialog->getParent() != player) found.push_back(dialog);
        }
        return found;
    }
    // Touches a widget and lets waiting work finish before returning. Rows that open another scene
    // or close the menu are touched directly instead, and the test then waits for that result
    // itself.
    void tap(cocos2d::ui::Widget* widget) {
        webapi_test::touchCentre(pump, widget);
        pumpUntilNoWaiting();
    }
    std::vector<ptc::short_video_entity> videos;
};

// A video with a share address gives that address plus a suffix, so "abc" becomes
// "abc/type/qrcode". One without falls back to the site address set below.
TEST_F(PlayerShare, ShareCountsTheShareAndShowsTheLinksQrCode) {
    struct Case {
        const char* shareUrl;
        const char* link;
    };
    const Case cases[] = {{"abc", "abc/type/qrcode"}, {"", "https://www.zerva.test"}};
    CoreSettings::setSiteAddress("https://www.zerva.test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shareUrl);
        PlayGameShortVideoScene* player = open(c.shareUrl);
        ASSERT_NE(player, nullptr);
        // The count is taken before the tap because requests of the earlier pass stay in the
        // record. The wait below is for one more than this, not for a fixed number.
        const size_t reports = callsOf("share_video").size();
        tap(player->getShareButton());
        ASSERT_TRUE(pumpUntil([&] { return callsOf("share_video").size() == reports + 1; }))
            << ::testing::PrintToString(actions());
        EXPECT_EQ(callsOf("share_video").back().queryValue("video_id"), "5");
        std::vector<TvShareVideoQrDialog*> shown = dialogsOver<TvShareVideoQrDialog>(player);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->getLink(), c.link);
        pressFocused(shown[0]->getOkButton());
        ASSERT_TRUE(pumpUntil([&] { return dialogsOver<TvShareVideoQrDialog>(player).empty(); }));
        // The director swaps scenes on a following frame, so a few frames run before the next pass
        // replaces the list this player was created from.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(3);
    }
}

TEST_F(PlayerShare, DownloadOnlyToastsThatItIsThePhonesAndTheVideoKeepsPlaying) {
    PlayGameShortVideoScene* player = open("abc");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(pumpUntilPlaying(player));
    // Drops toasts raised while the player was opening, so the exact comparison below sees just
    // the one from the tap.
    takeToasts();
    tap(player->getDownloadButton());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{Utils::getString("this_func_only_use_mobilephone_tips")});
    EXPECT_TRUE(player->getVideoPlayer()->isPlaying());
}

TEST_F(PlayerShare, ASentCommentJoinsTheOverlayAndTheVideoPlaysOn) {
    api.answer("video", "up_danmaku", webapitest::WebApiTestServer::success());
    PlayGameShortVideoScene* player = open("abc");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(pumpUntilPlaying(player));
    tap(player->getSendCommentButton());
    std::vector<SendDanmuDialog*> shown = dialogsOver<SendDanmuDialog>(player);
    ASSERT_EQ(shown.size(), 1u);
    // The clip pauses while the dialog is open. The last check of this test waits for it to start
    // again once the dialog has closed.
    EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
    // One of the video's default texts is put in at opening.
    const std::string text = shown[0]->getInput()->getString();
    EXPECT_TRUE(text == "666" || text == "好玩") << text;
    // Replaces the default text, which may be either of two, so the overlay can be compared with
    // one exact string.
    shown[0]->getInput()->setString("nice move");
    pressFocused(shown[0]->getSubmitButton());
    ASSERT_TRUE(pumpUntil([&] { return dialogsOver<SendDanmuDialog>(player).empty(); }));
    ASSERT_EQ(callsOf("up_danmaku").size(), 1u);
    EXPECT_EQ(callsOf("up_danmaku")[0].queryValue("video_id"), "5");
    ASSERT_NE(player->getDanmakuView(), nullptr);
    EXPECT_EQ(player->getDanmakuView()->getAddedDanmakus(), std::vector<std::string>{"nice move"});
    EXPECT_TRUE(pumpUntil([player] { return player->getVideoPlayer()->isPlaying(); }));
}

// The send dialog takes the clip's length as the player has it, in
// milliseconds: on a clip of 5.000 s a comment is given a second from 1 to
// 4, the last one the clip plays into, never second 5 at its very end.
TEST_F(PlayerShare, ACommentOnAShortClipComesAtASecondTheClipPlays) {
    api.answer("video", "up_danmaku", webapitest::WebApiTestServer::success());
    // Built by hand because open() always uses the longer clip.
    ptc::short_video_entity video = shortVideo(5, videoUrl("video_640x360.mp4"));
    videos = {video};
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(&videos, 0, PlayGameShortVideoScene::kShort));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(pumpUntilPlaying(player));
    const int durationMs = player->getVideoPlayer()->getDurationMs();
    // Makes sure the last playable second is at least 4, so the range under test holds several
    // values.
    ASSERT_GT(durationMs, 4000);
    // Taking off one millisecond keeps an exact length from naming the second at its end: 5000
    // gives 4999 / 1000 = 4, while 5001 gives 5.
    const int last = (durationMs - 1) / 1000;
    // Seeded after the player is up, so random draws made during opening do not shift the
    // sequence. If the four seconds were drawn evenly, 16 unseeded sends would miss the last one
    // about once in a hundred runs.
    cocos2d::RandomHelper::getEngine().seed(2027);
    int highest = 0;
    for (int send = 0; send < 16; ++send) {
        SCOPED_TRACE(send);
        tap(player->getSendCommentButton());
        std::vector<SendDanmuDialog*> shown = dialogsOver<SendDanmuDialog>(player);
        ASSERT_EQ(shown.size(), 1u);
        shown[0]->getInput()->setString("nice");
        pressFocused(shown[0]->getSubmitButton());
        ASSERT_TRUE(pumpUntil([&] { return dialogsOver<SendDanmuDialog>(player).empty(); }));
        // Exactly one request for each send, which also makes back() below the request of this
        // pass.
        ASSERT_EQ(callsOf("up_danmaku").size(), static_cast<size_t>(send + 1));
        const int second = std::stoi(callsOf("up_danmaku").back().queryValue("show_time"));
        EXPECT_GE(second, 1);
        EXPECT_LE(second, last) << "a second past the clip's last picture, of " << durationMs << " ms";
        highest = std::max(highest, second);
        takeToasts();
    }
    // The bounds alone would also pass if the choice stopped a second early, so the last second
    // has to turn up at least once.
    EXPECT_EQ(highest, last);
}

TEST_F(PlayerShare, ACommentSentOnAClipWithoutCommentsStaysInView) {
    api.answer("video", "up_danmaku", webapitest::WebApiTestServer::success());
    // An empty comment list for this clip. The assertion on the player's own data below confirms
    // that it arrived that way.
    api.answer("video", "danmaku", video_test::timelineAnswer("\"[]\""));
    PlayGameShortVideoScene* player = open("abc");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(pumpUntilPlaying(player));
    ASSERT_TRUE(player->getDanmuJson().empty());
    tap(player->getSendCommentButton());
    std::vector<SendDanmuDialog*> shown = dialogsOver<SendDanmuDialog>(player);
    ASSERT_EQ(shown.size(), 1u);
    shown[0]->getInput()->setString("first one here");
    pressFocused(shown[0]->getSubmitButton());
    ASSERT_TRUE(pumpUntil([&] { return dialogsOver<SendDanmuDialog>(player).empty(); }));
    // The ticks of the playing video leave it on screen.
    ASSERT_TRUE(pumpUntil([&] { return player->getVideoPlayer()->isPlaying(); }));
    // Read once playback has resumed. Waiting for two more, say from 7 to 9, guarantees at least
    // one full second of play even if 7 was nearly over.
    const int second = player->getCurrentSecond();
    ASSERT_TRUE(pumpUntil([&] { return player->getCurrentSecond() >= second + 2; }));
    EXPECT_TRUE(player->getDanmakuView()->isVisible());
    // Fatal on any other count, because front() on an empty list would be undefined.
    ASSERT_EQ(player->getDanmakuView()->getFlying().size(), 1u);
    EXPECT_TRUE(player->getDanmakuView()->getFlying().front().own);
}

TEST_F(PlayerShare, TheGameEntryOpensTheDetailPageWithoutResumingTheVideo) {
    PlayGameShortVideoScene* player = open("abc");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(pumpUntilPlaying(player));
    tap(player->getMoreButton());
    std::vector<GameVideoMoreOptionDialog*> menus = dialogsOver<GameVideoMoreOptionDialog>(player);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(player->isMoreOptionsOpen());
    webapi_test::touchCentre(pump, menus[0]->getRow(1));
    ASSERT_TRUE(pumpUntil([] {
        return dynamic_cast<GameDetailScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }));
    EXPECT_FALSE(player->isMoreOptionsOpen());
    // Closing the send dialog starts the clip again, but leaving the menu for another page must
    // not, or it would play on underneath.
    EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
}

// 更多 opened by the keys: the row they light still reads its title, from
// the first row down to the bullet-comment switch.
TEST_F(PlayerShare, TheMoreMenusLitRowReadsItsTitleOverItsFrame) {
    PlayGameShortVideoScene* player = open("abc");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(pumpUntilPlaying(player));
    webapi_test::DrawOrder drawing;
    // The key press goes to whatever has focus, so the button is focused first.
    FocusManager::setFocus(player->getMoreButton());
    pressFocused(player->getMoreButton());
    pumpUntilNoWaiting();
    std::vector<GameVideoMoreOptionDialog*> menus = dialogsOver<GameVideoMoreOptionDialog>(player);
    ASSERT_EQ(menus.size(), 1u);
    for (int i = 0; i < 5; ++i) {
        GameVieoMoreOptionDilaogItem* row = menus[0]->getRow(i);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->getTitle());
        // The first row is expected to be lit on opening, so five rows take four presses.
        if (i > 0) stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        pump.frames(1);
        EXPECT_TRUE(webapi_test::litRowReadsItsTitle(drawing, row));
    }
}

TEST_F(PlayerShare, TheReportEntryNeedsReasonsAndTheRightToReport) {
    struct Case {
        const char* name;
        int complained;
        bool dialog;
    };
    const Case cases[] = {{"may report", 0, true}, {"reported already", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the player opens, so that this pass's right to report is in place when the
        // player asks for it.
        api.answer("video", "look_a_video", video_test::lookAnswer(0, c.complained));
        PlayGameShortVideoScene* player = open("abc");
        ASSERT_NE(player, nullptr);
        // Reasons are present in both cases, so a missing report dialog in the second can be put
        // down to the earlier report and not to an empty list.
        ASSERT_FALSE(player->getComplainReasons().empty());
        takeToasts();
        tap(player->getMoreButton());
        std::vector<GameVideoMoreOptionDialog*> menus = dialogsOver<GameVideoMoreOptionDialog>(player);
        ASSERT_EQ(menus.size(), 1u);
        webapi_test::touchCentre(pump, menus[0]->getRow(3));
        // The menu closes in both cases, whether a dialog or a toast follows.
        ASSERT_TRUE(pumpUntil([&] { return dialogsOver<GameVideoMoreOptionDialog>(player).empty(); }));
        EXPECT_EQ(dialogsOver<ReportVideoDialog>(player).size(), c.dialog ? 1u : 0u);
        if (!c.dialog) {
            EXPECT_EQ(takeToasts(), std::vector<std::string>{Utils::getString("gamevideo_notreport_tips")});
        }
        cocos2d::Director::getInstance()->popScene();
        pump.frames(3);
    }
}

TEST_F(PlayerShare, ADeletionConfirmedInTheListSendsTheCommentsId) {
    api.answer("video", "del_danmaku", webapitest::WebApiTestServer::success());
    PlayGameShortVideoScene* player = open("abc");
    ASSERT_NE(player, nullptr);
    // The id travels as the pointer value itself and not as an address, so a listener must cast it
    // back and never dereference it. Going through intptr_t gives the number pointer width first.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "del_danmaku", reinterpret_cast<void*>(static_cast<intptr_t>(9001)));
    ASSERT_TRUE(pumpUntil([this] { return callsOf("del_danmaku").size() == 1; }));
    EXPECT_EQ(callsOf("del_danmaku")[0].queryValue("danmu_id"), "9001");
    EXPECT_EQ(callsOf("del_danmaku")[0].queryValue("video_id"), "5");
    // Matches the default kind that open() passes.
    EXPECT_EQ(callsOf("del_danmaku")[0].queryValue("type"), "short");
}

TEST_F(PlayerShare, AFightVideosEntriesDeliverTheFightersCodes) {
    // Fight videos use another create overload, which takes the list itself and a kind given as
    // text. The list lives until the test ends.
    std::vector<ptc::arena_video_entity> fights = {video_test::fightVideo(12, videoUrl(kClip))};
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(fights, 0, "fight"));
    ASSERT_NE(player, nullptr);
    tap(player->getMoreButton());
    std::vector<GameVideoMoreOptionDialog*> menus = dialogsOver<GameVideoMoreOptionDialog>(player);
    ASSERT_EQ(menus.size(), 1u);
    // Checked before a row is picked by index, so a changed menu fails here and not at a wrong
    // entry.
    ASSERT_EQ(menus[0]->getList()->getItems().size(), 5u);
    // 2P: the second fighter's profile page.
    webapi_test::touchCentre(pump, menus[0]->getRow(1));
    // The cast gives null for any other scene, so the wait ends only when a profile page is the
    // running one.
    ASSERT_TRUE(pumpUntil([] {
        return dynamic_cast<UserProfileScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }));
}

}  // namespace
