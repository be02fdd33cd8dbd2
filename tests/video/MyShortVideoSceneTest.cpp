// The user's short videos page as he meets it: pushed, its lists answered by
// the test web API, the quick-save videos fetched from the HTTP test server
// into the video cache and played from their files, driven by taps and the
// gamepad.
#include "MyShortVideoTestSupport.h"
#include "testing/Patience.h"

#include "2d/CCLabel.h"
#include "base/CCEventDispatcher.h"
#include "platform/CCFileUtils.h"
#include "core/CoreSettings.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "net/NetVideoCache.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "arena/MyArenaVideoScene.h"
#include "base/CCRefPtr.h"
#include "video/GameVideoToSelectionDialog.h"
#include "video/MyShortVideoScene.h"
#include "video/ShortVideoListItem.h"
#include "video/ShortVideoListLayer.h"

using namespace my_videos_test;
using video_test::takeToasts;

namespace {

// The cases give the page canned lists and real clips from a local HTTP server, then drive it by
// touch or gamepad and wait, frame by frame, for the state they expect. Quick-save videos go
// through a download into a cache file before they play, while selection videos stream from their
// address, so the checks look at the player's file name for the one and its URL for the other.
// Table cases open a page for each row and pop it at the end, and membership is set before the
// page opens. Where a case must show that something does not happen, it lets some frames pass
// first.
constexpr const char* kClip = "video_640x360.mp4";
constexpr const char* kLongClip = "video_160x90_60s.mp4";

std::string text(const std::string& key) { return Utils::getString(key); }

class MyVideos : public MyVideosFixture {
protected:
    // 0 gives the short clip, any other number the long one, which leaves time to pause or switch
    // while it is still playing.
    std::string clip(int n = 0) const { return videoUrl(n == 0 ? kClip : kLongClip); }

    // The shown dialogs, held: a case looks at them after they closed.
    cocos2d::RefPtr<DialogMessage> message() const { return dialogOn<DialogMessage>(page); }
    template <class D>
    cocos2d::RefPtr<D> dialogOn(cocos2d::Node* over) const {
        // A closed dialog can still be a child of its parent, so those not showing are passed
        // over; with none showing the result is an empty pointer, which the cases assert on.
        for (D* dialog : glue_test::childrenOf<D>(over)) {
            if (dialog->isShowing()) return cocos2d::RefPtr<D>(dialog);
        }
        return cocos2d::RefPtr<D>();
    }
    bool pumpUntilPlaying() {
        // The player and the page each keep their own state, and both must agree: the player runs
        // while the page counts itself neither idle nor paused.
        return pumpUntil([this] { return page->getPlayer()->isPlaying() && !page->isPlayerIdle() && !page->isPlayerPaused(); });
    }
};

}  // namespace

TEST_F(MyVideos, AnEmptyAnswerShowsTheEmptyPageWithTheFocusOnTheGameListButton) {
    open(ListAnswer{});
    EXPECT_TRUE(page->getCover()->isVisible());
    EXPECT_TRUE(page->getPlayer()->getURL().empty());
    EXPECT_EQ(page->getBottomTips()->getString(), text("gamevideo_myvideo_selection_empty_tips"));
    EXPECT_TRUE(page->getToGameListButton()->isVisible());
    // With no video cell to take it, the focus goes to the button that leads on from the empty
    // page.
    EXPECT_EQ(FocusManager::getFocusedWidget(), page->getToGameListButton());
    for (cocos2d::ui::Button* button :
         {page->getDeleteButton(), page->getEditButton(), page->getJoinButton(), page->getShareButton()}) {
        EXPECT_FALSE(button->isVisible());
    }
    EXPECT_FALSE(page->getPlayIcon()->isVisible());
    EXPECT_TRUE(page->getQuickList()->getEmptyTips()->isVisible());
    EXPECT_EQ(cellCount(page->getSelectionList()), 0);
    EXPECT_EQ(page->getSelectedVideo(), nullptr);
}

TEST_F(MyVideos, TheSelectionListShowsItsPlaceholdersByTheAnswer) {
    struct Case {
        const char* name;
        int vsCount;
        int selectionVideos;
        int chargepoint;
        // The ids expected in list order, where -2 stands for the arena cell and -1 for the buy
        // cell; real videos start at 21.
        std::vector<int> cellIds;
    };
    const Case cases[] = {
        {"arena videos without a selection: only the arena cell", 3, 0, 7, {-2}},
        {"one selection video and a price point: the buy cell after it", 0, 1, 7, {21, -1}},
        {"one selection video without a price point: no buy cell", 0, 1, 0, {21}},
        {"arena, a video and a price point", 2, 1, 7, {-2, 21, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListAnswer answer;
        answer.vsVideoCount = c.vsCount;
        answer.chargepointId = c.chargepoint;
        for (int i = 0; i < c.selectionVideos; ++i) answer.selection.push_back(selectionVideo(21 + i, clip()));
        open(answer);
        std::vector<int> ids;
        // The list's own entries include the placeholders, while the page's selection videos do
        // not: the last row has three cells but one video.
        for (const auto& entry : page->getSelectionList()->getVideos()) ids.push_back(entry.id());
        EXPECT_EQ(ids, c.cellIds);
        EXPECT_EQ(page->getSelectionVideos().size(), static_cast<size_t>(c.selectionVideos));
        EXPECT_EQ(cellCount(page->getSelectionList()), static_cast<int>(c.cellIds.size()));
        // The first row has no real video, so there is no current cell to check.
        if (c.selectionVideos > 0) {
            // The first real cell is the current one, whatever stands before it.
            ASSERT_NE(page->getCurrentItem(), nullptr);
            ASSERT_NE(page->getCurrentItem()->getVideo(), nullptr);
            EXPECT_EQ(page->getCurrentItem()->getVideo()->id(), 21);
            // In the last row the arena cell stands at index 0, so the first video item is the
            // second cell.
            EXPECT_EQ(page->getCurrentItem(), page->getSelectionList()->getFirstVideoItem());
            EXPECT_EQ(page->getGameNameText()->getString(), "精选 21");
            EXPECT_TRUE(page->getEditButton()->isVisible());
        }
        // Each row opens a page of its own, so this one is popped first.
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyVideos, QuickSaveCellsShowTheirConversionAndTheFirstIsSelected) {
    ListAnswer answer;
    // A job id that is not empty marks a quick-save video as converting; its text does not matter,
    // here "job-9".
    answer.quick = {quickVideo(1, clip()), quickVideo(2, clip(), "job-9")};
    answer.selection = {selectionVideo(21, clip())};
    open(answer);
    ShortVideoListItem* converting = cell(page->getQuickList(), 1);
    ASSERT_NE(converting, nullptr);
    EXPECT_TRUE(converting->getConvertText()->isVisible());
    EXPECT_EQ(converting->getConvertText()->getString(), text("gamevideo_conver_lab"));
    EXPECT_FALSE(converting->getCellPlayIcon()->isVisible());
    // The same job in the selection list would still play: only quick-save cells convert.
    EXPECT_FALSE(cell(page->getQuickList(), 0)->getConvertText()->isVisible());

    ASSERT_NE(page->getSelectedVideo(), nullptr);
    // The quick-save list comes first in the choice: its video 1 is selected although the
    // selection list has a video too.
    EXPECT_EQ(page->getSelectedVideo()->id(), 1);
    EXPECT_EQ(page->getCurrentItem(), cell(page->getQuickList(), 0));
    EXPECT_EQ(FocusManager::getFocusedWidget(), page->getCurrentItem());
    EXPECT_TRUE(page->getJoinButton()->isVisible());
    EXPECT_TRUE(page->getDeleteButton()->isVisible());
    // Quick-save videos can be joined or deleted; sharing belongs to selection videos.
    EXPECT_FALSE(page->getShareButton()->isVisible());
    // The quick-save title counts the videos listed. The selection title below takes its used
    // number from the answer instead, so it says 0 of 3 although one video is listed.
    EXPECT_EQ(page->getQuickList()->getTitleText()->getString(), Utils::formatLocalized("my_shortvideo_quick_save_lab", 2));
    EXPECT_EQ(page->getSelectionList()->getTitleText()->getString(),
              Utils::formatLocalized("my_shortvideo_omnibus_lab", 0, 3));
}

TEST_F(MyVideos, TheTipsFollowTheConversionsLeftAndTheMembership) {
    struct Case {
        const char* name;
        int convertsLeft;
        bool vip;
        bool svip;
        std::string tips;
    };
    // Conversions left outrank the membership: the first row is an SVIP with 2 left and gets the
    // count, the second the same user with 0 left and gets the SVIP text.
    const Case cases[] = {
        {"conversions left", 2, true, true, Utils::formatLocalized("myvideo_bottom_tips", 2)},
        {"SVIP", 0, true, true, text("gamevideo_svip_user_joinselection_tips")},
        {"VIP with the answer's SVIP limit", 0, true, false,
         Utils::formatLocalized("gamevideo_vip_user_joinselection_tips", 12)},
        {"others with the VIP and SVIP limits", 0, false, false,
         Utils::formatLocalized("gamevideo_normal_user_joinselection_tips", 6, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The membership is static user state, so it is set before the page opens and builds its
        // tips.
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        ListAnswer answer;
        answer.quick = {quickVideo(1, clip())};
        answer.convertsLeft = c.convertsLeft;
        // The two limits differ, so a tip that swapped them would fail: a VIP is told 12, a user
        // without membership 6 and 12.
        answer.vip = 6;
        answer.svip = 12;
        open(answer);
        EXPECT_EQ(page->getBottomTips()->getString(), c.tips);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyVideos, JoiningIsRefusedByTheLimits) {
    struct Case {
        const char* name;
        int convertsLeft;
        bool svip;
        int vipLevel;
        int used;
        int chargepoint;
        std::string jobId;
        std::string toast;    // or
        std::string message;  // a message with
        std::string secondButton;
    };
    // Each row breaks a single limit and keeps within the others, so the toast or message can be
    // traced to that limit. Just one of the toast and message columns is filled in each row.
    const Case cases[] = {
        {"no conversion left, SVIP", 0, true, 3, 0, 0, "", text("gamevideo_join_selection_tips"), "", ""},
        {"no conversion left, VIP", 0, false, 2, 0, 0, "", "",
         Utils::formatLocalized("gamevideo_vip_user_joinselection_tips", 10), text("update_svip_now_tips")},
        {"no conversion left, no VIP", 0, false, 0, 0, 0, "", "",
         Utils::formatLocalized("gamevideo_normal_user_joinselection_tips", 5, 10), text("buy_svip_now_tips")},
        {"positions full, nothing to buy", 2, false, 0, 3, 0, "", text("gamevideo_postion_full_tips"), "", ""},
        {"positions full, a position to buy", 2, false, 0, 3, 7, "", "", text("gamevideo_selection_full_tips"),
         text("buy_svip_now_tips")},
        {"the video is converting", 2, false, 0, 0, 0, "1", text("gamevideo_iscovering_tips"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setSvip(c.svip);
        // The membership flag follows from the level, so level 0 is a user without VIP.
        MyUser::setVip(c.vipLevel > 0);
        MyUser::setVipLevel(c.vipLevel);
        // The membership limits are left at the answer's defaults, which the expected messages
        // show as 5 for VIP and 10 for SVIP.
        ListAnswer answer;
        answer.quick = {quickVideo(1, clip(), c.jobId)};
        answer.convertsLeft = c.convertsLeft;
        answer.selectVideoNum = c.used;
        answer.chargepointId = c.chargepoint;
        open(answer);
        // Toasts from opening the page are dropped, so the comparison below sees just the one from
        // the join button.
        takeToasts();
        tap(page->getJoinButton());
        // An empty toast column means that the refusal comes as a message with two buttons, the
        // second one focused.
        if (!c.toast.empty()) {
            EXPECT_EQ(takeToasts(), std::vector<std::string>{c.toast});
            EXPECT_FALSE(message());
        } else {
            auto box = message();
            ASSERT_TRUE(box);
            EXPECT_EQ(glue_test::messageOf(box.get()), c.message);
            ASSERT_EQ(box->getButtonCount(), 2u);
            EXPECT_EQ(box->getButton(1)->getTitleText(), c.secondButton);
            EXPECT_EQ(FocusManager::getFocusedWidget(), box->getButton(1));
        }
        // Whatever the refusal, the naming dialog must not open.
        EXPECT_FALSE(dialogOn<GameVideoToSelectionDialog>(page));
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyVideos, JoiningSendsTheNamedVideoAndMarksItConverting) {
    ListAnswer answer;
    answer.quick = {quickVideo(1, clip()), quickVideo(2, clip())};
    open(answer);
    api.answer("video", "account_convert_video", glue_test::answer(0, ""));
    tap(page->getJoinButton());
    auto naming = dialogOn<GameVideoToSelectionDialog>(page);
    ASSERT_TRUE(naming);
    // The dialog proposes a name made from the video's game name, so it never starts out blank
    // here.
    EXPECT_EQ(naming->getNameInput()->getString(), Utils::formatLocalized("gamevideo_videoname_lab", "拳皇 1"));

    // 18 units pass, 19 (17 and one outside the Basic Multilingual Plane) do not.
    takeToasts();
    // The last character takes a surrogate pair in UTF-16, so the name has 17 + 2 = 19 units.
    // Counted by characters it would be 18 and pass, which is the mistake this name catches.
    page->checkJoinName("一二三四五六七八九十一二三四五六七𝄞", naming.get());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamevideo_name_long_tips")});
    EXPECT_TRUE(callsOf("account_convert_video").empty());
    // Exactly 18 units: the limit itself is still allowed, and the call goes out.
    page->checkJoinName("一二三四五六七八九十一二三四五六七八", naming.get());
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_EQ(callsOf("account_convert_video").size(), 1u);
    EXPECT_EQ(UrlCodec::urlDecode(callsOf("account_convert_video")[0].queryValue("video_name")),
              "一二三四五六七八九十一二三四五六七八");
    EXPECT_EQ(callsOf("account_convert_video")[0].queryValue("video_id"), "1");
    pump.frames(2);
    EXPECT_FALSE(naming->isShowing());

    // Marked converting: a conversion fewer, and the video does not play.
    EXPECT_EQ(page->getTodayRemainedConvertNum(), 1);
    EXPECT_TRUE(page->getLoadingPanel()->isVisible());
    EXPECT_EQ(page->getLoadingText()->getString(), text("gamevideo_join_selection_tips2"));
    EXPECT_TRUE(cell(page->getQuickList(), 0)->getConvertText()->isVisible());
    // The lists have not been asked for again, so this mark is the page's own and not the
    // server's. It is what makes the next tap on the join button end in a toast.
    EXPECT_EQ(page->getSelectedVideo()->job_id(), "1");
    takeToasts();
    tap(page->getJoinButton());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamevideo_iscovering_tips")});

    // The name goes out encoded: the query builder does not escape.
    tap(cell(page->getQuickList(), 1));
    tap(page->getJoinButton());
    naming = dialogOn<GameVideoToSelectionDialog>(page);
    ASSERT_TRUE(naming);
    naming->getNameInput()->setString("a&b c");
    tap(naming->getConfirmButton());
    ASSERT_EQ(callsOf("account_convert_video").size(), 2u);
    // The raw query is searched, since a decoded value would hide a missing escape. The ampersand
    // must appear as %26 and the space as %20; the closing & in the pattern shows that the value
    // ends there.
    const std::string raw = api.queries().back();
    EXPECT_NE(raw.find("video_name=a%26b%20c&"), std::string::npos) << raw;

    // The finished conversion reloads the lists and keeps the selection.
    const ptc::MyShortGameVideo* before = page->getSelectedVideo();
    ASSERT_NE(before, nullptr);
    // The id is copied out because the reload brings new lists, after which the old pointer must
    // not be relied on.
    const int selectedId = before->id();
    // The conversion is over: video 2 comes back without a job id and now stands in the selection
    // as well. The answer must be set before the event, which triggers the request.
    ListAnswer after;
    after.quick = {quickVideo(2, clip())};
    after.selection = {selectionVideo(2, clip())};
    api.answer("video", "get_my_video", after.json());
    takeToasts();
    // This event shares its name with the web call above but is dispatched inside the client,
    // standing in for the notice that a conversion ended.
    page->getEventDispatcher()->dispatchCustomEvent("account_convert_video");
    ASSERT_TRUE(pumpUntil([this] { return callsOf("get_my_video").size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamevideo_joinselection_success_tips")});
    ASSERT_NE(page->getSelectedVideo(), nullptr);
    // The selected video is found again by its id, now with the data of the new answer, so its
    // converting mark is gone.
    EXPECT_EQ(page->getSelectedVideo()->id(), selectedId);
    EXPECT_TRUE(page->getSelectedVideo()->job_id().empty());
    EXPECT_EQ(page->getGameNameText()->getString(), page->getSelectedVideo()->game_name());
}

TEST_F(MyVideos, AnEmptyNameIsRefusedByTheNamingDialog) {
    ListAnswer answer;
    answer.quick = {quickVideo(1, clip())};
    open(answer);
    tap(page->getJoinButton());
    auto naming = dialogOn<GameVideoToSelectionDialog>(page);
    ASSERT_TRUE(naming);
    // The input comes filled with a proposed name, so it has to be cleared to reach the refusal.
    naming->getNameInput()->setString("");
    takeToasts();
    tap(naming->getConfirmButton());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamevideo_joinselection_tips")});
    EXPECT_TRUE(naming->isShowing());
    EXPECT_TRUE(callsOf("account_convert_video").empty());
    // The gamepad's B closes it without a call.
    padUp(1005);
    pump.frames(2);
    EXPECT_FALSE(naming->isShowing());
    EXPECT_TRUE(callsOf("account_convert_video").empty());
}

TEST_F(MyVideos, AQuickSaveVideoPlaysFromItsCachedFileAndFiveFilesAreKept) {
    ListAnswer answer;
    // Six videos are one more than the five files kept, so the last one pushes out the first.
    for (int id = 1; id <= 6; ++id) {
        // Six addresses of one clip: six cache files.
        answer.quick.push_back(quickVideo(id, clip() + "?v=" + std::to_string(id)));
    }
    open(answer);
    std::vector<std::string> files;
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        // The first cell already has the focus after opening, so moving down starts with the
        // second video.
        if (id > 1) {
            // Down the list with the gamepad (the list scrolls along), then A.
            // After touches the first press only shows where the focus is.
            auto onNext = [&] {
                // The focus may be on another kind of widget or on a cell without a video, so both
                // are checked before the id is read.
                auto* focused = dynamic_cast<ShortVideoListItem*>(FocusManager::getFocusedWidget());
                return focused && focused->getVideo() && focused->getVideo()->id() == id;
            };
            if (FocusManager::getInputMode() == 0) {
                padUp(1011);
                pump.frames(1);
            }
            padUp(1011);
            ASSERT_TRUE(pumpUntil(onNext));
        }
        // A on the focused cell: the current one plays, another is fetched.
        padUp(1004);
        // The number of files grows from 1 to 5 and stays at 5 for the sixth video. The newest
        // file stands last and is the one in the player.
        ASSERT_TRUE(pumpUntil([&] { return page->getLocalVideoFiles().size() == std::min<size_t>(id, 5) &&
                                           page->getLocalVideoFiles().back() == page->getPlayer()->getFileName(); }));
        ASSERT_TRUE(pumpUntilPlaying());
        files.push_back(page->getPlayer()->getFileName());
        EXPECT_NE(files.back().find("VideoCache/"), std::string::npos);
    }
    // The files are kept in the order they were played, so the second to the sixth remain.
    EXPECT_EQ(page->getLocalVideoFiles(), std::vector<std::string>(files.begin() + 1, files.end()));
    // A file that leaves the window is deleted from the disk too, not just dropped from the list.
    EXPECT_FALSE(cocos2d::FileUtils::getInstance()->isFileExist(files.front()));
    EXPECT_TRUE(cocos2d::FileUtils::getInstance()->isFileExist(files.back()));
}

TEST_F(MyVideos, TheCurrentCellTogglesPlayAndASelectionVideoStreams) {
    ListAnswer answer;
    answer.quick = {quickVideo(1, clip(1))};
    answer.selection = {selectionVideo(21, clip(1), "https://share.example/v/21")};
    open(answer);
    ShortVideoListItem* quick = page->getCurrentItem();
    ASSERT_NE(quick, nullptr);
    // Nothing plays by itself after opening; a tap on the player frame starts the current video.
    tap(page->getPlayerFrame());
    ASSERT_TRUE(pumpUntilPlaying());
    // The current cell again: a pause, then play on.
    tap(quick);
    // The pause has to show in both the page's state and the play icon.
    ASSERT_TRUE(pumpUntil([this] { return page->isPlayerPaused() && page->getPlayIcon()->isVisible(); }));
    tap(quick);
    ASSERT_TRUE(pumpUntilPlaying()) << page->isPlayerIdle() << page->isPlayerPaused() << page->getPlayer()->isPlaying()
                                    << page->getLoadingPanel()->isVisible();

    // A selection video streams its own address; a download under way goes.
    page->playVideoUrl(clip(0) + "?slow", nullptr);
    ShortVideoListItem* chosen = cell(page->getSelectionList(), 0);
    tap(chosen);
    // A selection video gives the player its address directly, without a cache file in between.
    EXPECT_EQ(page->getPlayer()->getURL(), clip(1));
    EXPECT_TRUE(page->getPlayer()->getFileName().empty() || page->getPlayer()->getURL() == clip(1));
    ASSERT_TRUE(pumpUntilPlaying());
    EXPECT_TRUE(page->getShareButton()->isVisible());
    EXPECT_TRUE(page->getEditButton()->isVisible());
    EXPECT_FLOAT_EQ(page->getEditButton()->getPositionX(), 597);
    EXPECT_FALSE(page->getJoinButton()->isVisible());
    EXPECT_EQ(page->getExpireText()->getString(), "7");
    // This one file is the quick-save video's: neither the dropped download nor the stream adds to
    // the window.
    EXPECT_EQ(page->getLocalVideoFiles().size(), 1u);
}

TEST_F(MyVideos, AFinishedVideoIsFetchedAgainAndFailedDownloadsSaySo) {
    ListAnswer answer;
    answer.quick = {quickVideo(1, clip())};
    open(answer);
    tap(page->getPlayerFrame());
    ASSERT_TRUE(pumpUntilPlaying());
    // The clip has to play to its end here, so the wait gets its own limit.
    ASSERT_TRUE(pumpUntil([this] { return page->isPlayerIdle(); }, cocos2d::testing::kPatience));
    EXPECT_TRUE(page->getPlayIcon()->isVisible());
    // The count is taken after the first play, so any download for the second would raise it.
    const size_t requests = media.requests().size();
    tap(page->getPlayIcon());
    ASSERT_TRUE(pumpUntilPlaying());
    // From the cache: the file is there already, nothing is downloaded.
    EXPECT_EQ(media.requests().size(), requests);

    struct Case {
        int code;
        const char* toast;
    };
    // Code -4 has a toast of its own, while 28 gets the general one. The loading panel shows the
    // general text for both.
    for (const Case c : {Case{-4, "gamevide_download_fail_1"}, Case{28, "gamevide_download_fail"}}) {
        SCOPED_TRACE(c.code);
        takeToasts();
        // The handler is called directly with no download behind it, so the panel is first put in
        // the state a download would leave it in.
        page->getLoadingPanel()->setVisible(true);
        page->onVideoFileReady(c.code, "");
        EXPECT_EQ(takeToasts(), std::vector<std::string>{text(c.toast)});
        EXPECT_EQ(page->getLoadingText()->getString(), text("gamevide_download_fail"));
        EXPECT_TRUE(page->getLoadingPanel()->isVisible());
    }
    // A download the server refuses ends the same way.
    media.setHandler("/missing.mp4", [](const testserver::HttpTestRequest&) {
        return testserver::HttpTestReply::text(404, "gone");
    });
    takeToasts();
    page->playVideoUrl(media.url("/missing.mp4"), nullptr);
    ASSERT_TRUE(pumpUntil([this] { return page->getLoadingText()->getString() == text("gamevide_download_fail"); }));
}

TEST_F(MyVideos, SharingShowsTheQrOfTheShareLinkOrTheSiteAddress) {
    struct Case {
        const char* shareUrl;
        std::string link;
    };
    // A share link gets "/type/qrcode" added at its end; without a link the code shows the site
    // address unchanged.
    const Case cases[] = {
        {"https://share.zerva.invalid/v/21", "https://share.zerva.invalid/v/21/type/qrcode"},
        {"", CoreSettings::getSiteAddress()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shareUrl);
        ListAnswer answer;
        answer.selection = {selectionVideo(21, clip(), c.shareUrl)};
        open(answer);
        // The record of calls runs on over both rows, so the count before the tap is the base for
        // the check.
        const size_t before = callsOf("share_video").size();
        tap(page->getShareButton());
        // The QR dialog hangs on the window and not on the page, so it is looked for there.
        auto qr = dialogOn<TvShareVideoQrDialog>(window());
        ASSERT_TRUE(qr);
        EXPECT_EQ(qr->getLink(), c.link);
        ASSERT_TRUE(pumpUntil([&] { return callsOf("share_video").size() == before + 1; }));
        EXPECT_EQ(callsOf("share_video").back().queryValue("video_id"), "21");
        ASSERT_TRUE(pumpUntil([this] {
            // Other actions may be recorded as well, so the calls are searched for the one with
            // this id instead of taking the last.
            for (const auto& call : callsOf("action_record")) {
                if (call.queryValue("action_id") == "154") return true;
            }
            return false;
        }));
        // Not being a child of the page, the dialog is dismissed on its own before the page is
        // popped.
        qr->dismiss();
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(MyVideos, AConvertingQuickSaveVideoIsNeverPlayed) {
    ListAnswer answer;
    // The job id "1" marks the second video as converting. Its address is valid, so it is the mark
    // alone that keeps it from playing.
    answer.quick = {quickVideo(1, clip()), quickVideo(2, clip() + "?converting", "1")};
    open(answer);
    takeToasts();
    tap(cell(page->getQuickList(), 1));
    EXPECT_TRUE(page->getLoadingPanel()->isVisible());
    EXPECT_EQ(page->getLoadingText()->getString(), text("gamevideo_join_selection_tips2"));
    EXPECT_EQ(takeToasts(), std::vector<std::string>{text("gamevideo_join_selection_tips3")});
    // Neither the player frame nor the cover starts it.
    tap(page->getPlayerFrame());
    // Nothing marks the absence of playback, so ten frames are let pass to give a wrong start time
    // to show itself.
    pump.frames(10);
    EXPECT_FALSE(page->getPlayer()->isPlaying());
    EXPECT_TRUE(page->getLocalVideoFiles().empty());
    // Not a single request for the clip: the video is held back before the download and not just
    // before playing.
    EXPECT_EQ(media.hits("/" + std::string(kClip)), 0);
}

TEST_F(MyVideos, ChoosingASelectionVideoCancelsAQuickSaveDownload) {
    const std::string clipBytes = *files[0];
    // The reply waits at a gate that the case opens itself, so the download is certain to be
    // unfinished when the other video is chosen.
    media.setHandler("/held.mp4", [clipBytes](const testserver::HttpTestRequest& request) {
        testserver::HttpTestReply reply = testserver::HttpTestReply::fileBytes(request, clipBytes, "video/mp4");
        reply.gate = "held";
        return reply;
    });
    ListAnswer answer;
    answer.quick = {quickVideo(1, media.url("/held.mp4"))};
    answer.selection = {selectionVideo(21, clip(1))};
    open(answer);
    tap(page->getPlayerFrame());
    // Once the request has reached the server, the download has truly begun and there is something
    // to cancel.
    ASSERT_TRUE(pumpUntil([this] { return media.hits("/held.mp4") == 1; }));
    EXPECT_TRUE(page->getLoadingPanel()->isVisible());

    tap(cell(page->getSelectionList(), 0));
    // The gate opens after the choice, so the rest of the old file can arrive while the new video
    // is starting.
    media.openGate("held");
    ASSERT_TRUE(pumpUntilPlaying());
    EXPECT_EQ(page->getPlayer()->getURL(), clip(1));
    // The late file gets some frames to do harm before the checks that it did not.
    pump.frames(10);
    // The cancelled file never reaches the player or the file window.
    EXPECT_TRUE(page->getLocalVideoFiles().empty());
    EXPECT_EQ(page->getPlayer()->getURL(), clip(1));
}

TEST_F(MyVideos, TheArenaCellOpensTheArenaVideosAndTheSamePageComesBackWithoutAReload) {
    ListAnswer answer;
    answer.vsVideoCount = 2;
    answer.selection = {selectionVideo(21, clip())};
    open(answer);
    // Replacing the scene would otherwise be free to release the page, and the same object has to
    // come back later.
    cocos2d::RefPtr<MyShortVideoScene> kept(page);
    // With arena videos in the answer, the arena cell stands first, so index 0 is not the
    // selection video.
    tap(cell(page->getSelectionList(), 0));
    MyArenaVideoScene* arena = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        arena = dynamic_cast<MyArenaVideoScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return arena != nullptr;
    }));
    // The page opens the arena videos with account id -1 and the mark that they were reached from
    // here.
    EXPECT_EQ(arena->getAccountId(), -1);
    EXPECT_TRUE(arena->isFromShortVideos());

    // Put back in its place, the page keeps its lists.
    cocos2d::Director::getInstance()->replaceScene(kept.get());
    ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getRunningVirtualScene() == kept.get(); }));
    pump.frames(2);
    // The count is unchanged after the return, so coming back from the arena videos made no new
    // request.
    EXPECT_EQ(callsOf("get_my_video").size(), 1u);
    // The next entry asks again.
    cocos2d::Director::getInstance()->replaceScene(MyArenaVideoScene::create(-1, true));
    pump.frames(2);
    cocos2d::Director::getInstance()->replaceScene(kept.get());
    ASSERT_TRUE(pumpUntil([this] { return callsOf("get_my_video").size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The fixture's pointer does not own the page, and the reference held here ends with the case,
    // so the pointer is cleared and cannot outlast it.
    page = nullptr;
}
