// The full-screen short-video player as a user meets it: pushed over a page,
// answered by the test web API, playing the test videos from the HTTP test
// server, driven by clicks, taps, swipes and gamepad keys.
#include "PlayerTestSupport.h"

#include <functional>

#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "core/UserProfile.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/DanmakuView.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "renderer/CCTexture2D.h"
#include "ui/UIImageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"
#include "video/ArenaVideoEndLayout.h"
#include "video/DanmuListDialog.h"
#include "video/FirestEnterPlayVideoSceneDialog.h"
#include "video/GameShortVideoMasterInfoLayout.h"
#include "video/PlayGameShortVideoScene.h"
#include "video/VideoPages.h"

using namespace video_test;
using glue_test::childrenOf;

namespace {

constexpr const char* kShortClip = "video_640x360.mp4";
// Long enough to seek in and to leave and come back to; the seek test checks its length of 60000
// ms. Tests that wait for the end use the short clip.
constexpr const char* kMinuteClip = "video_160x90_60s.mp4";

class Player : public PlayerFixture {
protected:
    // A player over `list` at `index`, pushed, its start chain answered.
    PlayGameShortVideoScene* open(std::vector<ptc::short_video_entity>& list, int index,
                                  int kind = PlayGameShortVideoScene::kShort) {
        // The player gets the address of the list, not a copy, and writes play and thumb counts
        // back into its entries. The list must therefore outlive the page.
        return push(PlayGameShortVideoScene::create(&list, index, kind));
    }

    // Calls the widget's listener directly, without a touch, so it works wherever the widget lies
    // but proves nothing about what covers it. A failed ASSERT ends only this helper, not the
    // test.
    void click(cocos2d::ui::Widget* widget) {
        ASSERT_TRUE(widget->isVisible());
        auto callback = widget->getClickEventListener();
        ASSERT_TRUE(static_cast<bool>(callback));
        callback(widget);
        pump.frames(1);
    }

    // A whole swipe with finger 0 at one height. The frame after each step lets the page handle
    // began, moved and ended one at a time, as it would with a real finger.
    void drag(float fromX, float toX, float y = 500) {
        auto* input = cocos2d::InputInjector::getInstance();
        input->touchBegan(0, cocos2d::Vec2(fromX, y));
        pump.frames(1);
        input->touchMoved(0, cocos2d::Vec2(toX, y));
        pump.frames(1);
        input->touchEnded(0, cocos2d::Vec2(toX, y));
        pump.frames(1);
    }

    // A member, not a local of the test body: a player left on the scene stack when the body
    // returns still points at it.
    std::vector<ptc::short_video_entity> videos;
};

}  // namespace

TEST_F(Player, TheStartChainLooksFetchesTheTimelineAndPlaysOnAdShow) {
    videos = {shortVideo(5, videoUrl(kShortClip), "a match")};
    PlayGameShortVideoScene* player = open(videos, 0);
    // The timeline is asked for once the look is answered; the complaint
    // reasons and the statistics record go out beside them.
    std::vector<std::string> chain;
    // Only the two chained calls are kept, in their order. The others may fall anywhere between
    // them without upsetting the comparison.
    for (const std::string& action : actions()) {
        if (action == "look_a_video" || action == "danmaku") chain.push_back(action);
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"look_a_video", "danmaku"}));
    EXPECT_EQ(callsOf("get_all_complain_reason").size(), 1u);
    // The statistics record is not waited for: it arrives when it does.
    ASSERT_TRUE(pumpUntil([&] { return callsOf("action_record").size() == 1; }));
    EXPECT_EQ(callsOf("action_record")[0].queryValue("action_id"), "19");
    const auto look = callsOf("look_a_video");
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ(look[0].queryValue("video_id"), "5");
    // A short video is named by video_id alone. The key depends on the kind: a fight video's look
    // carries fight_video_id instead.
    EXPECT_FALSE(look[0].hasQueryKey("compete_video_id"));
    const auto timeline = callsOf("danmaku");
    ASSERT_EQ(timeline.size(), 1u);
    EXPECT_EQ(timeline[0].queryValue("video_id"), "5");
    EXPECT_EQ(timeline[0].queryValue("type"), "short");
    EXPECT_FALSE(timeline[0].hasQueryKey("pid"));

    ASSERT_TRUE(pumpUntilPlaying(player));
    EXPECT_EQ(player->getVideoPlayer()->getURL(), videoUrl(kShortClip));
    EXPECT_EQ(player->getTitle()->getString(), "a match");
    EXPECT_EQ(player->getPlayButton()->getTitleText(), Utils::getString("short_video_pause_lab"));
    // Read from the fixture's own vector, so this also shows that the player updates the caller's
    // entry and not a private copy.
    EXPECT_EQ(videos[0].inner_played_time(), 11) << "the look counts one more play";
    EXPECT_EQ(player->getDefaultDanmus(), (std::vector<std::string>{"666", "好玩"}));
    EXPECT_EQ(player->getComplainReasons().size(), 1u);
    EXPECT_TRUE(player->mayReport());
    EXPECT_TRUE(player->getThumbButton()->isVisible());
    EXPECT_TRUE(player->getThumbButton()->isEnabled());
    EXPECT_FALSE(player->getCancelThumbButton()->isVisible());
    // The first tick with a position hands the timeline to the overlay.
    ASSERT_TRUE(pumpUntil([&] { return !player->isDanmuJsonPending(); }));
    EXPECT_EQ(player->getDanmakuView()->getDanmakuJson(), player->getDanmuJson());
    EXPECT_TRUE(player->getDanmakuView()->isVisible());
    // Each tick keeps the whole seconds of the position it saw.
    ASSERT_TRUE(pumpUntil([&] { return player->getCurrentSecond() >= 1; }));
    // Not an equality: the second was kept at the last tick and the video has run on since. A kept
    // 1 beside a live 2100 ms is right, as 1 <= 2.
    EXPECT_LE(player->getCurrentSecond(), player->getVideoPlayer()->getCurrentPositionMs() / 1000);
}

// Each row gives the raw danma_json value, so [] is a JSON array while "[]" is a string holding
// two characters. Pending means that the player still holds the timeline for the overlay. In every
// row the video has to start.
TEST_F(Player, TheTimelineAnswerDecidesTheOverlayAndAlwaysLetsTheVideoStart) {
    const struct {
        const char* name;
        std::string answer;   // danma_json as it comes
        std::string stored;   // what the player keeps
        bool pending;
        bool overlayShown;
    } cases[] = {
        {"an empty array", "[]", "", false, false},
        {"the text []", R"("[]")", "", false, false},
        {"a blank between the brackets", R"("[ ]")", "[ ]", true, true},
        {"an empty text", R"("")", "", true, false},
        {"comments", R"("[{\"t\":3}]")", R"([{"t":3}])", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the player opens, because the timeline is requested during its start chain.
        api.answer("video", "danmaku", timelineAnswer(c.answer));
        videos = {shortVideo(5, videoUrl(kShortClip))};
        PlayGameShortVideoScene* player = open(videos, 0);
        ASSERT_TRUE(pumpUntilPlaying(player));
        EXPECT_EQ(player->getDanmuJson(), c.stored);
        // A few ticks: the overlay follows the switch and the timeline.
        ASSERT_TRUE(pumpUntil([&] { return player->getVideoPlayer()->getCurrentPositionMs() >= 2500; }));
        EXPECT_EQ(player->getDanmakuView()->isVisible(), c.overlayShown);
        // A pending timeline with text is handed over at a tick, so its flag has dropped by now.
        // The empty text is never handed over: its flag still stands after 2500 ms and the overlay
        // stays hidden. The two array-like empties were never pending.
        if (c.pending && !c.stored.empty()) {
            EXPECT_FALSE(player->isDanmuJsonPending()) << "handed over at the first tick";
            EXPECT_EQ(player->getDanmakuView()->getDanmakuJson(), c.stored);
        } else {
            EXPECT_EQ(player->isDanmuJsonPending(), c.pending);
        }
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// A switch of 0 shows the overlay and 1 hides it.
TEST_F(Player, WithTheSwitchAtOneTheOverlayStaysHidden) {
    UserProfile::getInstance()->setDanmuSwitch(1);
    videos = {shortVideo(5, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    ASSERT_TRUE(pumpUntilPlaying(player));
    ASSERT_TRUE(pumpUntil([&] { return player->getVideoPlayer()->getCurrentPositionMs() >= 2500; }));
    EXPECT_FALSE(player->getDanmakuView()->isVisible());
    UserProfile::getInstance()->setDanmuSwitch(0);
    // The custom event is dispatched synchronously and no frame is pumped before the next check,
    // so it is the event's listener that shows the overlay, not a later tick.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("show_hide_danmuview_action");
    EXPECT_TRUE(player->getDanmakuView()->isVisible());
}

// Refuses each link of the start chain in turn. The chain stops there with the server's text on
// the loading panel, and the video waits for the user.
TEST_F(Player, ARefusedAnswerShowsItsTextAndThePlayButtonStillStartsTheVideo) {
    for (const char* refused : {"look_a_video", "danmaku"}) {
        SCOPED_TRACE(refused);
        api.answerOnce("video", refused, R"({"ret":3,"msg":"busy"})");
        videos = {shortVideo(5, videoUrl(kShortClip))};
        PlayGameShortVideoScene* player = open(videos, 0);
        // A fixed number of frames, since there is no event to wait for: the point is that the
        // video does not start by itself.
        pump.frames(10);
        EXPECT_TRUE(player->getLoadingPanel()->isVisible());
        EXPECT_EQ(player->getLoadingText()->getString(), "busy");
        EXPECT_EQ(takeToasts(), std::vector<std::string>{"busy"});
        EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
        click(player->getPlayButton());
        EXPECT_TRUE(pumpUntilPlaying(player));
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// The look's answer says that the user has already thumbed this video, so the page starts with the
// cancel button. The count then goes to 4 with the cancel, back to 5 with the thumb, and stays at
// 5 when the last cancel is refused.
TEST_F(Player, ThumbsFlipTheButtonsAndTheCount) {
    api.answer("video", "look_a_video", lookAnswer(1, 1));
    videos = {shortVideo(5, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    EXPECT_FALSE(player->getThumbButton()->isVisible());
    EXPECT_TRUE(player->getCancelThumbButton()->isVisible());
    // The opposite of the start chain's test, where another look answer allows the report.
    EXPECT_FALSE(player->mayReport());

    api.answer("video", "cancel_thumb_up_video", webapitest::WebApiTestServer::success());
    click(player->getCancelThumbButton());
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(videos[0].inner_thumb_up(), 4);
    EXPECT_TRUE(player->getThumbButton()->isVisible());
    EXPECT_TRUE(player->getThumbButton()->isEnabled());
    EXPECT_FALSE(player->getCancelThumbButton()->isVisible());
    // Taking the toasts also empties the list, so each later comparison sees only the toasts
    // raised since.
    EXPECT_EQ(takeToasts(), std::vector<std::string>{Utils::getString("gamevideo_cancel_thum_success")});

    api.answer("video", "thumb_up_video", webapitest::WebApiTestServer::success());
    click(player->getThumbButton());
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(videos[0].inner_thumb_up(), 5);
    EXPECT_TRUE(player->getCancelThumbButton()->isVisible());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{Utils::getString("gamevideo_thum_success")});
    EXPECT_EQ(callsOf("thumb_up_video").at(0).queryValue("video_id"), "5");

    // A refusal changes nothing; the runner shows it.
    api.answer("video", "cancel_thumb_up_video", R"({"ret":7,"msg":"abc"})");
    click(player->getCancelThumbButton());
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(videos[0].inner_thumb_up(), 5);
    EXPECT_TRUE(player->getCancelThumbButton()->isVisible());
    // The message is followed by the ret code in brackets: "abc" and 7 give "abc(7)". A refusal in
    // the start chain shows its message alone.
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"abc(7)"});
}

// The source given to create() chooses the key of the thumb call: 0 sends fight_video_id, 1 sends
// fight_account_video_id. The look names the video by fight_video_id for both.
TEST_F(Player, AFightVideoThumbsByItsOwnKeyAndCountsNothing) {
    const struct {
        int source;
        const char* key;
    } cases[] = {{0, "fight_video_id"}, {1, "fight_account_video_id"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        api.answer("video", "thumb_up_video", webapitest::WebApiTestServer::success());
        PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(
            std::vector<ptc::arena_video_entity>{fightVideo(31, videoUrl(kShortClip))}, 0, "game", c.source));
        // Calls pile up over the cases, so back() picks the one made by this player.
        EXPECT_EQ(callsOf("look_a_video").back().queryValue("fight_video_id"), "31");
        EXPECT_EQ(callsOf("danmaku").back().queryValue("type"), "fight");
        click(player->getThumbButton());
        ASSERT_TRUE(pumpUntilNoWaiting());
        const auto thumb = callsOf("thumb_up_video").back();
        EXPECT_EQ(thumb.queryValue(c.key), "31");
        EXPECT_TRUE(player->getCancelThumbButton()->isVisible());
        // Drops the success toast, so that it is not left for the next case.
        takeToasts();
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// RT goes 9 s forward and LT 19 s back: from 30 s to 39000 and 11000 ms. The target is held within
// the video, so LT at 10 s gives 0 instead of -9 s, and RT at 55 s gives 60000 instead of 64000. A
// drag makes the same steps, but only beyond 100 units: 101 seeks, 100 counts as a tap.
TEST_F(Player, TriggersAndSwipesSeekByTheirSteps) {
    videos = {shortVideo(5, videoUrl(kMinuteClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    ASSERT_TRUE(pumpUntilPlaying(player));
    // The row for RT at 55 s relies on this exact length.
    ASSERT_EQ(player->getVideoPlayer()->getDurationMs(), 60000);
    const struct {
        float from;
        std::function<void()> act;
        int expectedMs;
        const char* what;
        bool seeks;  // else it was a tap on the video, which plays it
    } cases[] = {
        {30, [&] { padUp(PlayGameShortVideoScene::kKeyRT); }, 39000, "RT at 30 s", true},
        {30, [&] { padUp(PlayGameShortVideoScene::kKeyLT); }, 11000, "LT at 30 s", true},
        {10, [&] { padUp(PlayGameShortVideoScene::kKeyLT); }, 0, "LT at 10 s", true},
        {55, [&] { padUp(PlayGameShortVideoScene::kKeyRT); }, 60000, "RT at 55 s", true},
        {30, [&] { drag(500, 601); }, 39000, "a drag of 101 to the right", true},
        {30, [&] { drag(601, 500); }, 11000, "a drag of 101 to the left", true},
        {30, [&] { drag(500, 600); }, 30000, "a drag of exactly 100", false},
    };
    for (const auto& c : cases) {
        // Puts the video back, paused, at the row's starting point, so no row depends on where the
        // one before it ended.
        standAt(player, c.from);
        c.act();
        if (c.seeks) {
            EXPECT_EQ(player->getVideoPlayer()->getCurrentPositionMs(), c.expectedMs) << c.what;
            EXPECT_TRUE(player->getPlayIcon()->isVisible()) << c.what << ": a paused video stays paused";
        } else {
            EXPECT_TRUE(player->getVideoPlayer()->isPlaying()) << c.what << ": no seek, a tap that plays";
            // The video plays on from 30000 ms, so a little progress is allowed; a seek by mistake
            // would show as about 39000.
            EXPECT_LT(player->getVideoPlayer()->getCurrentPositionMs(), 30500) << c.what;
        }
    }
    // A tap is no swipe, whatever touch came before it: it plays.
    standAt(player, 30);
    // A long swipe of 1000 units first. If its start point or distance were kept, the tap below
    // would be taken for another swipe and would seek.
    drag(200, 1200);
    // Undoes the seek which that swipe has made.
    standAt(player, 30);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(700, 500));
    EXPECT_TRUE(pumpUntilPlaying(player));
    EXPECT_GE(player->getVideoPlayer()->getCurrentPositionMs(), 30000);
}

// Entries with an id of 0 or -1 are advert slots and are passed over. From index 2 of {-1, 6, 7}
// the step wraps to 0, finds a slot there and ends at 1; from index 0 of {5, 0, 7} it ends at 2.
TEST_F(Player, NextStepsOverAnAdvertSlotAndWrapsToTheStart) {
    const struct {
        std::vector<int> ids;
        int from;
        int to;
    } cases[] = {
        {{5, 6, 7}, 0, 1},
        {{5, 6, 7}, 2, 0},
        {{-1, 6, 7}, 2, 1},  // the first entry is an advert slot: the second plays
        {{5, 0, 7}, 0, 2},
    };
    for (const auto& c : cases) {
        // Refilled in place, which is possible only because the previous player, holding this
        // vector's address, was popped at the end of its case.
        videos.clear();
        for (int id : c.ids) videos.push_back(shortVideo(id, videoUrl(kShortClip)));
        PlayGameShortVideoScene* player = open(videos, c.from);
        // Taken before the click: the step must add exactly one look, for the video that plays,
        // and none for a slot passed over.
        const size_t looks = callsOf("look_a_video").size();
        click(player->getNextButton());
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ(player->getIndex(), c.to) << "from " << c.from;
        EXPECT_EQ(player->getTitle()->getString(), videos[static_cast<size_t>(c.to)].video_name());
        ASSERT_EQ(callsOf("look_a_video").size(), looks + 1);
        EXPECT_EQ(callsOf("look_a_video").back().queryValue("video_id"), std::to_string(c.ids[static_cast<size_t>(c.to)]));
        EXPECT_TRUE(pumpUntilPlaying(player));
        EXPECT_EQ(player->getVideoPlayer()->getURL(), videoUrl(kShortClip));
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

// The second entry is made with 0 as its last argument and is the one to be skipped, so Next goes
// from index 0 straight to index 2, the video with id 3. The look count is not compared here, only
// the last look's id.
TEST_F(Player, NextFightSkipsAnEntryWithoutAGame) {
    const std::vector<ptc::arena_video_entity> fights = {fightVideo(1, videoUrl(kShortClip)),
                                                         fightVideo(2, videoUrl(kShortClip), 0),
                                                         fightVideo(3, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(fights, 0, "game"));
    EXPECT_EQ(player->getTitle()->getString(), "fight 1 " + Utils::getString("arena_video_listscene_title"));
    click(player->getNextButton());
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(player->getIndex(), 2);
    EXPECT_EQ(player->currentFightVideo().fight_video_id(), 3);
    EXPECT_EQ(callsOf("look_a_video").back().queryValue("fight_video_id"), "3");
}

// Replays the video in two ways, by a tap on the end panel and by the play button. Each must
// remove the panel and start from the beginning.
TEST_F(Player, AtTheEndTheAuthorPanelCoversTheVideoAndATapReplays) {
    videos = {shortVideo(5, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    ASSERT_TRUE(pumpUntilPlaying(player));
    // The short clip simply plays to its end; the panel exists only from then on, and its getter
    // returns null before.
    ASSERT_TRUE(pumpUntil([&] { return player->getAuthorEndPanel() != nullptr; }));
    GameShortVideoMasterInfoLayout* panel = player->getAuthorEndPanel();
    EXPECT_EQ(panel->getParent(), player->getBackgroundLayer());
    EXPECT_FLOAT_EQ(player->getProgressBar()->getPercentage(), 100);
    EXPECT_EQ(player->getCurrentTime()->getString(), player->getTotalTime()->getString());
    EXPECT_FALSE(player->getPlayIcon()->isVisible());
    pump.advance(0.5);  // the slide-in
    EXPECT_EQ(panel->getPosition(), cocos2d::Vec2(89, 122));

    // A tap on the panel, away from its buttons.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(200, 800));
    // Handled as a frame's start handles it, before the restarted video
    // can say it plays (a fast machine says so within the frame).
    cocos2d::InputInjector::getInstance()->dispatchPending();
    EXPECT_EQ(player->getAuthorEndPanel(), nullptr);
    EXPECT_TRUE(player->getLoadingPanel()->isVisible());
    ASSERT_TRUE(pumpUntilPlaying(player));
    // A position near the start tells a real restart from a video that goes on at its end.
    EXPECT_LT(player->getVideoPlayer()->getCurrentPositionMs(), 2000);

    // The play button at the end does the same, and resets both times.
    ASSERT_TRUE(pumpUntil([&] { return player->getAuthorEndPanel() != nullptr; }));
    click(player->getPlayButton());
    EXPECT_EQ(player->getAuthorEndPanel(), nullptr);
    // Read before more frames are pumped, as the restarted video's ticks write both times anew.
    EXPECT_EQ(player->getCurrentTime()->getString(), "00:00");
    EXPECT_EQ(player->getTotalTime()->getString(), "00:00");
    EXPECT_TRUE(pumpUntilPlaying(player));
}

// At 1 s either trigger would leave a trace: LT would go back to 0 and RT forward by its 9 s or to
// the clip's end. Both together would end at 0, so an unchanged 1000 ms shows that neither acted.
TEST_F(Player, WhileAFightEndPanelShowsTheTriggersDoNothing) {
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(
        std::vector<ptc::arena_video_entity>{fightVideo(31, videoUrl(kShortClip))}, 0, "game"));
    ASSERT_TRUE(pumpUntilPlaying(player));
    ASSERT_TRUE(pumpUntil([&] { return player->getFightEndPanel() != nullptr; }));
    EXPECT_EQ(player->getFightEndPanel()->getParent(), player->getBackgroundLayer());
    player->getVideoPlayer()->seekTo(1.0f);  // the video stands at 1 s behind the panel
    pump.frames(1);
    padUp(PlayGameShortVideoScene::kKeyRT);
    padUp(PlayGameShortVideoScene::kKeyLT);
    EXPECT_EQ(player->getVideoPlayer()->getCurrentPositionMs(), 1000);
}

// Pushing another page makes the player save its position and stop; popping it sets the address
// again and seeks back. Whether it then plays depends on whether it was playing when it was left.
TEST_F(Player, LeavingForAnotherPageAndComingBackGoesOnWhereItStood) {
    videos = {shortVideo(5, videoUrl(kMinuteClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    ASSERT_TRUE(pumpUntilPlaying(player));
    player->getVideoPlayer()->seekTo(20.0f);
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    // Exactly the point sought, since the position is saved as the page is left.
    EXPECT_EQ(player->getSavedPositionMs(), 20000);
    EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(1);
    EXPECT_TRUE(player->getVideoPlayer()->isPlaying());
    EXPECT_EQ(player->getVideoPlayer()->getURL(), videoUrl(kMinuteClip));
    EXPECT_EQ(player->getVideoPlayer()->getCurrentPositionMs(), 20000);
    ASSERT_TRUE(pumpUntilPlaying(player));
    // The picture on screen carries its own frame's time, which may lie slightly before the
    // position sought, hence the 100 ms of room.
    EXPECT_GE(player->getVideoPlayer()->getPictureTimeMs(), 19900);

    // A video the user paused stays paused.
    player->getVideoPlayer()->pause();
    // The page is left only once the icon shows, so the player has taken note of the pause before
    // it is covered.
    ASSERT_TRUE(pumpUntil([&] { return player->getPlayIcon()->isVisible(); }));
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(2);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
    EXPECT_TRUE(player->getPlayIcon()->isVisible());
}

TEST_F(Player, AdShowWithDataOrWhilePausedChangesNothing) {
    videos = {shortVideo(5, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    ASSERT_TRUE(pumpUntilPlaying(player));
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    // The data is merely a non-null mark and points to no object; a listener may compare it with
    // null but must not read through it.
    dispatcher->dispatchCustomEvent("ad_show", reinterpret_cast<void*>(intptr_t{1}));
    pump.frames(2);
    EXPECT_TRUE(player->getVideoPlayer()->isPlaying());
    // Without data, while it plays: it pauses.
    dispatcher->dispatchCustomEvent("ad_show", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return player->getPlayIcon()->isVisible(); }));
    EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
    // The same event again must not resume the video: it pauses and does not toggle.
    dispatcher->dispatchCustomEvent("ad_show", nullptr);
    pump.frames(2);
    EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
}

// pauseForDialog() stops the video and hides the overlay, and resumeAfterDialog(), run as the
// dialog's dismiss callback, restores what was there before. Three states are tried: playing,
// paused by the user, and still loading.
TEST_F(Player, ADialogPausesTheVideoAndItsCloseResumesIt) {
    videos = {shortVideo(5, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    ASSERT_TRUE(pumpUntilPlaying(player));
    const auto openAndClose = [&] {
        // Called before the dialog is shown, while the player can still tell whether the video was
        // running.
        player->pauseForDialog();
        auto* dialog = Dialog::create(player);
        // The player is captured as a plain pointer, so it has to outlive the dialog; here it
        // stays on the stack for the whole test.
        dialog->setDismissCallback([player](Dialog* shown) { return player->resumeAfterDialog(shown); });
        dialog->show();
        pump.frames(2);
        EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
        EXPECT_FALSE(player->getDanmakuView()->isVisible());
        dialog->dismiss();
        pump.frames(2);
    };
    // The video resumes with either switch value, but the overlay comes back only with 0. The loop
    // leaves the switch at 1, so the overlay stays hidden in the steps after it.
    for (int danmuSwitch : {0, 1}) {
        UserProfile::getInstance()->setDanmuSwitch(danmuSwitch);
        openAndClose();
        EXPECT_TRUE(player->getVideoPlayer()->isPlaying()) << danmuSwitch;
        EXPECT_EQ(player->getDanmakuView()->isVisible(), danmuSwitch == 0);
    }
    // Paused before: paused after.
    player->getVideoPlayer()->pause();
    ASSERT_TRUE(pumpUntil([&] { return player->getPlayIcon()->isVisible(); }));
    openAndClose();
    EXPECT_FALSE(player->getVideoPlayer()->isPlaying());
    // The more-options dialog resumes only while no option was chosen.
    for (bool chosen : {true, false}) {
        player->getVideoPlayer()->resume();
        ASSERT_TRUE(pumpUntilPlaying(player));
        // The flag is up while the options are open, and choosing one takes it down.
        // resumeAfterMoreOptions() then resumes only if it finds the flag still up. The dialog
        // argument may be null.
        player->setMoreOptionsOpen(true);
        player->pauseForDialog();
        if (chosen) player->setMoreOptionsOpen(false);
        player->resumeAfterMoreOptions(nullptr);
        EXPECT_EQ(player->getVideoPlayer()->isPlaying(), !chosen) << (chosen ? "an option chosen" : "closed");
    }
    // Loading: the address again, and play.
    player->getLoadingPanel()->setVisible(true);
    player->getVideoPlayer()->stop();
    openAndClose();
    EXPECT_TRUE(player->getVideoPlayer()->isPlaying());
    EXPECT_EQ(player->getVideoPlayer()->getURL(), videoUrl(kShortClip));
}

// Follows the number of list requests. An empty answer is not held, so the second opening asks
// again (2 calls); the filled list is held, so the third does not; the deletion drops it, so the
// last opening makes the third call.
TEST_F(Player, TheCommentListIsFetchedOnceAndAgainAfterADeletion) {
    videos = {shortVideo(5, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    api.answerOnce("video", "danmaku_list",
                   webapitest::WebApiTestServer::success(R"("account_info":{"danma_data":[],"pages":0})"));
    player->showDanmuList();
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{Utils::getString("gamevideo_video_danmu_empty_tips_win")});
    const auto first = callsOf("danmaku_list");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].queryValue("page"), "1");
    EXPECT_EQ(first[0].queryValue("rows"), "20");
    EXPECT_EQ(first[0].queryValue("type"), "short");

    api.answer("video", "danmaku_list", webapitest::WebApiTestServer::success(
                                            R"("account_info":{"danma_data":[{"id":3,"danmu_id":41,"danmu_msg":"hi"},)"
                                            R"({"id":4,"danmu_id":42,"danmu_msg":"yo"}],"pages":1})"));
    player->showDanmuList();
    ASSERT_TRUE(pumpUntilNoWaiting());
    auto* window = cocos2d::Director::getInstance()->getRunningScene();
    // The dialog may hang on the running scene or on the player, so both are searched and exactly
    // one must be found in all.
    ASSERT_EQ(childrenOf<DanmuListDialog>(window).size() + childrenOf<DanmuListDialog>(player).size(), 1u);
    player->showDanmuList();
    pump.frames(2);
    EXPECT_EQ(callsOf("danmaku_list").size(), 2u) << "the held list opens without a call";

    api.answer("video", "del_danmaku", R"({"ret":0,"msg":"deleted"})");
    // With null data the event names no comment, and the request goes out with danmu_id 0 and the
    // id of the current video.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("del_danmaku", nullptr);
    ASSERT_TRUE(pumpUntilNoWaiting());
    const auto deletion = callsOf("del_danmaku");
    ASSERT_EQ(deletion.size(), 1u);
    EXPECT_EQ(deletion[0].queryValue("danmu_id"), "0");
    EXPECT_EQ(deletion[0].queryValue("video_id"), "5");
    // The server's own msg is shown after a successful deletion, not a text from the string table.
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"deleted"});
    player->showDanmuList();
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(callsOf("danmaku_list").size(), 3u);
}

// The buttons stand 105 apart (450, 345, 240). With sharing off the share button is hidden and
// those below it move up one step, so the download button goes from 450 to 555.
TEST_F(Player, TheButtonsMoveUpWhenSharingIsOff) {
    for (bool shareOff : {false, true}) {
        Utils::setShareDisabled(shareOff);
        videos = {shortVideo(5, videoUrl(kShortClip))};
        PlayGameShortVideoScene* player = open(videos, 0);
        EXPECT_EQ(player->getShareButton()->isVisible(), !shareOff);
        const float shift = shareOff ? 105 : 0;
        EXPECT_FLOAT_EQ(player->getDownloadButton()->getPositionY(), 450 + shift);
        EXPECT_FLOAT_EQ(player->getSendCommentButton()->getPositionY(), 345 + shift);
        EXPECT_FLOAT_EQ(player->getMoreButton()->getPositionY(), 240 + shift);
        EXPECT_FLOAT_EQ(player->getPlayButton()->getPositionX(), 1558);
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
    // The setting is static and would otherwise reach the tests that follow.
    Utils::setShareDisabled(false);
}

// A profile flag decides whether the tips show, and closing them clears it. The player is opened
// three times: with the flag set, with the flag cleared by the first closing, and with it set
// again to try the other way of closing.
TEST_F(Player, TheTipsShowTheFirstTimeOnly) {
    UserProfile::getInstance()->setCustomIsFirestEnterPlayVideoSceneDialog(true);
    videos = {shortVideo(5, videoUrl(kShortClip))};
    PlayGameShortVideoScene* player = open(videos, 0);
    ASSERT_EQ(childrenOf<FirestEnterPlayVideoSceneDialog>(player).size(), 1u);
    // The card says how the player is used and how it goes away: it is
    // written on, not an empty frame over the video.
    cocos2d::ui::ImageView* card = nullptr;
    NodeUtils::forEachChild(
        childrenOf<FirestEnterPlayVideoSceneDialog>(player)[0],
        [&](cocos2d::Node* n) {
            // Keeps the first image view met in the walk and ignores later ones.
            if (!card) card = dynamic_cast<cocos2d::ui::ImageView*>(n);
        },
        true);
    ASSERT_NE(card, nullptr);
    // Goes from the widget to the texture it draws. Each link can be null, so all are checked
    // before the pixels are read.
    auto* drawn = dynamic_cast<cocos2d::ui::Scale9Sprite*>(card->getVirtualRenderer());
    ASSERT_TRUE(drawn && drawn->getSprite() && drawn->getSprite()->getTexture());
    cocos2d::Texture2D* texture = drawn->getSprite()->getTexture();
    int written = 0;
    // Every second pixel in both directions, a quarter of the texture, which keeps the scan short;
    // 400 hits stand for some 1600 bright pixels.
    for (int y = 0; y < texture->getPixelsHigh(); y += 2) {
        for (int x = 0; x < texture->getPixelsWide(); x += 2) {
            const uint32_t p = texture->getPixelRGBA(x, y);
            // The pixel is packed with red in the top byte and alpha in the lowest, so this counts
            // nearly white, nearly opaque points: the letters and not the card behind them.
            if ((p >> 24) > 0xD0 && ((p >> 16) & 0xFF) > 0xD0 && ((p >> 8) & 0xFF) > 0xD0 && (p & 0xFF) > 0xC0) ++written;
        }
    }
    EXPECT_GT(written, 400) << "the tips' words";
    padUp(PlayGameShortVideoScene::kKeyB);
    pump.frames(2);
    EXPECT_TRUE(childrenOf<FirestEnterPlayVideoSceneDialog>(player).empty());
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterPlayVideoSceneDialog());
    // The key must stop at the tips. Had the page handled B as well, the player would no longer be
    // the running scene.
    EXPECT_EQ(cocos2d::Director::getInstance()->getRunningVirtualScene(), player) << "B closed the tips, not the page";
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    PlayGameShortVideoScene* again = open(videos, 0);
    EXPECT_TRUE(childrenOf<FirestEnterPlayVideoSceneDialog>(again).empty());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // A click on the picture, centred on the screen, closes it too.
    UserProfile::getInstance()->setCustomIsFirestEnterPlayVideoSceneDialog(true);
    PlayGameShortVideoScene* third = open(videos, 0);
    ASSERT_EQ(childrenOf<FirestEnterPlayVideoSceneDialog>(third).size(), 1u);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(960, 540));
    pump.frames(2);
    EXPECT_TRUE(childrenOf<FirestEnterPlayVideoSceneDialog>(third).empty());
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirestEnterPlayVideoSceneDialog());
}

// Goes through the hook that pages call to play a video, and checks that the request's type text
// becomes the player's kind.
TEST_F(Player, AVideoThePagesAskedForOpensThePlayer) {
    // Fills in the playVideo hook that is called below.
    registerVideoPages();
    const struct {
        const char* type;
        int kind;
    } cases[] = {{"fight", PlayGameShortVideoScene::kFight},
                 {"compete", PlayGameShortVideoScene::kCompete},
                 {"video", PlayGameShortVideoScene::kShort}};
    for (const auto& c : cases) {
        ZervaVideoRequest request;
        request.type = c.type;
        // The type decides which record the request must hold: an arena video for "fight", a short
        // video for "compete" and "video". The pointer carries no such choice itself, so the two
        // have to agree.
        if (c.kind == PlayGameShortVideoScene::kFight) {
            request.video = std::make_shared<ptc::arena_video_entity>(fightVideo(4, videoUrl(kShortClip)));
        } else {
            request.video = std::make_shared<ptc::short_video_entity>(shortVideo(4, videoUrl(kShortClip)));
        }
        ZervaScene::hooks().playVideo(request);
        pump.frames(2);
        // The cast gives null when the hook opened no player, which the next check reports with
        // the type at fault.
        auto* player = dynamic_cast<PlayGameShortVideoScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        ASSERT_NE(player, nullptr) << c.type;
        EXPECT_EQ(player->getKind(), c.kind);
        ASSERT_TRUE(pumpUntilNoWaiting());
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
    // The hooks are shared by all pages, so the entry is taken out again for the tests that
    // follow.
    ZervaScene::hooks().playVideo = nullptr;
}
