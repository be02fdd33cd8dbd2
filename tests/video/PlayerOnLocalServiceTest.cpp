// The player against the local Zerva service and its demo data, as
// `scripts/run --local` shows it: the demo videos play, thumbs count, the
// comment list pages and one's own comment goes, the clip's bullet comments
// and one just sent cross the video and come again on a replay; every
// answer fits the client's records.
#include "PlayerTestSupport.h"

#include "DemoServiceFixture.h"
#include "base/CCEventDispatcher.h"
#include "core/UserProfile.h"
#include "2d/CCLabel.h"
#include "ui/DanmakuView.h"
#include "ui/TextInput.h"
#include "video/GameShortVideoMasterInfoLayout.h"
#include "video/SendDanmuDialog.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "video/DanmuListDialog.h"
#include "video/PlayGameShortVideoScene.h"

#include <json/writer.h>

#include <map>

using namespace video_test;

namespace {

class PlayerOnLocalService : public localservice::DemoServiceFixture<PlayerFixture> {
protected:
    // The demo's short videos as the video centre hands them over.
    std::vector<ptc::short_video_entity> demoVideos() {
        return service.withState([](Json::Value& state) {
            std::vector<ptc::short_video_entity> list;
            for (const Json::Value& video : state["video"]["videos"]) {
                ptc::short_video_entity entry;
                entry.decode(video);
                list.push_back(entry);
            }
            return list;
        });
    }

    // The comments the overlay draws, as they first enter: the overlay's
    // second then, and whether the label stood at the right edge.
    struct Entered {
        int second = -1;
        bool atRightEdge = false;
        bool own = false;
    };
    void noteEntered(DanmakuView* view, std::map<std::string, Entered>& seen) {
        for (const DanmakuView::Flying& one : view->getFlying()) {
            const std::string& text = one.label->getString();
            if (seen.count(text)) continue;
            Entered entered;
            entered.second = view->getSecond();
            // One frame's step at most from where a comment enters.
            entered.atRightEdge = one.label->getPositionX() >= view->getContentSize().width - 20;
            entered.own = one.own;
            seen[text] = entered;
        }
    }
};

}  // namespace

TEST_F(PlayerOnLocalService, TheClipsCommentsAndOneJustSentCrossTheVideoAndComeAgainOnAReplay) {
    std::vector<ptc::short_video_entity> videos = demoVideos();
    ASSERT_GE(videos.size(), 1u);
    ASSERT_EQ(videos[0].id(), 801) << "the clip with three stored comments, at its first three seconds";
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(&videos, 0, PlayGameShortVideoScene::kShort));
    ASSERT_TRUE(pumpUntilPlaying(player));
    DanmakuView* view = player->getDanmakuView();
    ASSERT_NE(view, nullptr);

    const std::map<std::string, int> stored = {{"第一！", 1}, {"这个弯道漂亮", 2}, {"冲冲冲", 3}};
    std::map<std::string, Entered> seen;
    ASSERT_TRUE(pumpUntil([&] {
        noteEntered(view, seen);
        return seen.size() >= stored.size();
    })) << seen.size();
    for (const auto& [text, second] : stored) {
        ASSERT_TRUE(seen.count(text)) << text;
        EXPECT_EQ(seen[text].second, second) << text;
        EXPECT_TRUE(seen[text].atRightEdge) << text;
    }
    EXPECT_TRUE(view->isVisible());
    // On screen together inside the video, and never over each other: a
    // lane takes the next comment only once the last one has moved on.
    const std::vector<DanmakuView::Flying>& flying = view->getFlying();
    for (size_t i = 0; i < flying.size(); ++i) {
        const cocos2d::Label* a = flying[i].label;
        EXPECT_GT(a->getPositionY(), 0);
        EXPECT_LT(a->getPositionY(), view->getContentSize().height);
        for (size_t j = i + 1; j < flying.size(); ++j) {
            const cocos2d::Label* b = flying[j].label;
            if (flying[i].lane != flying[j].lane) continue;
            const bool apart = a->getPositionX() + a->getContentSize().width < b->getPositionX() ||
                               b->getPositionX() + b->getContentSize().width < a->getPositionX();
            EXPECT_TRUE(apart) << a->getString() << " and " << b->getString();
        }
    }

    // A comment sent now enters at once, framed as one's own.
    webapi_test::touchCentre(pump, player->getSendCommentButton());
    ASSERT_TRUE(pumpUntilNoWaiting());
    const auto dialogs = [player] {
        std::vector<SendDanmuDialog*> found = glue_test::childrenOf<SendDanmuDialog>(player);
        for (SendDanmuDialog* over : glue_test::childrenOf<SendDanmuDialog>(window())) found.push_back(over);
        return found;
    };
    ASSERT_EQ(dialogs().size(), 1u);
    SendDanmuDialog* dialog = dialogs().front();
    dialog->getInput()->setString("好快的车");
    pressFocused(dialog->getSubmitButton());
    ASSERT_TRUE(pumpUntil([&] { return dialogs().empty(); }));
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"弹幕发送成功"});
    ASSERT_EQ(player->getDanmakuView(), view);
    std::map<std::string, Entered> sent;
    noteEntered(view, sent);
    ASSERT_TRUE(sent.count("好快的车"));
    EXPECT_TRUE(sent["好快的车"].own);
    const int sentSecond = view->getSecond();

    // At the end the author panel covers the video; from it the clip plays
    // again, and so do its comments, the one just sent among them.
    ASSERT_TRUE(pumpUntil([&] { return player->getAuthorEndPanel() != nullptr; }));
    webapi_test::touchCentre(pump, player->getAuthorEndPanel());
    ASSERT_TRUE(pumpUntil([&] { return player->getAuthorEndPanel() == nullptr; }));
    std::map<std::string, Entered> again;
    ASSERT_TRUE(pumpUntil([&] {
        noteEntered(view, again);
        return again.size() >= stored.size() + 1;
    })) << again.size();
    for (const auto& [text, second] : stored) EXPECT_EQ(again[text].second, second) << text;
    EXPECT_EQ(again["好快的车"].second, sentSecond);
    EXPECT_TRUE(again["好快的车"].own);
}

TEST_F(PlayerOnLocalService, TheDemoVideosPlayTheirThumbsCountAndOnesOwnCommentGoes) {
    std::vector<ptc::short_video_entity> videos = demoVideos();
    ASSERT_GE(videos.size(), 2u);
    const int thumbs = videos[0].inner_thumb_up();
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(&videos, 0, PlayGameShortVideoScene::kShort));
    ASSERT_TRUE(pumpUntilPlaying(player));
    EXPECT_FALSE(player->getDanmuJson().empty());
    EXPECT_FALSE(player->getDefaultDanmus().empty());
    EXPECT_EQ(player->getComplainReasons().size(), 3u);

    player->getThumbButton()->getClickEventListener()(player->getThumbButton());
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(videos[0].inner_thumb_up(), thumbs + 1);
    EXPECT_TRUE(player->getCancelThumbButton()->isVisible());
    takeToasts();

    player->showDanmuList();
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The demo player's own comment on the first video: 9002.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "del_danmaku", reinterpret_cast<void*>(intptr_t{9002}));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{"删除成功"});
    const size_t left = service.withState([](Json::Value& state) { return state["video"]["comments"]["801"].size(); });
    EXPECT_EQ(left, 2u);

    // The second video was thumbed today already.
    player->getNextButton()->getClickEventListener()(player->getNextButton());
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(player->getTitle()->getString(), videos[1].video_name());
    EXPECT_TRUE(player->getCancelThumbButton()->isVisible());
    EXPECT_FALSE(player->getThumbButton()->isVisible());
    EXPECT_TRUE(pumpUntilPlaying(player));
}

// Comments sent on a demo clip of four seconds through the send dialog, as
// a viewer sends them, are kept by the service at seconds the clip has, so
// that each crosses it for whoever plays it later.
TEST_F(PlayerOnLocalService, CommentsOnAFourSecondClipAreKeptAtItsSeconds) {
    std::vector<ptc::short_video_entity> videos = demoVideos();
    ASSERT_GE(videos.size(), 1u);
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(&videos, 0, PlayGameShortVideoScene::kShort));
    ASSERT_TRUE(pumpUntilPlaying(player));
    const int seconds = player->getVideoPlayer()->getDurationMs() / 1000;
    ASSERT_EQ(seconds, 4) << "the demo's clips are four seconds long";
    // Held still, so that the clip's end panel does not come between them.
    standAt(player, 1);
    const std::string video = std::to_string(videos[0].id());
    const auto kept = [&] {
        return service.withState([&](Json::Value& state) {
            std::vector<int> shown;
            for (const Json::Value& comment : state["video"]["comments"][video]) {
                shown.push_back(comment["show_time"].asInt());
            }
            return shown;
        });
    };
    const size_t before = kept().size();
    constexpr int kComments = 8;
    for (int i = 0; i < kComments; ++i) {
        SCOPED_TRACE(i);
        webapi_test::touchCentre(pump, player->getSendCommentButton());
        ASSERT_TRUE(pumpUntilNoWaiting());
        std::vector<SendDanmuDialog*> open = glue_test::childrenOf<SendDanmuDialog>(window());
        for (SendDanmuDialog* over : glue_test::childrenOf<SendDanmuDialog>(player)) open.push_back(over);
        ASSERT_EQ(open.size(), 1u);
        open[0]->getInput()->setString("第" + std::to_string(i + 1) + "条");
        pressFocused(open[0]->getSubmitButton());
        ASSERT_TRUE(pumpUntil([&] {
            return glue_test::childrenOf<SendDanmuDialog>(window()).empty() &&
                   glue_test::childrenOf<SendDanmuDialog>(player).empty();
        }));
        EXPECT_EQ(takeToasts(), std::vector<std::string>{"弹幕发送成功"});
    }
    const std::vector<int> all = kept();
    ASSERT_EQ(all.size(), before + kComments);
    for (size_t i = before; i < all.size(); ++i) {
        EXPECT_GE(all[i], 1) << "comment " << i - before;
        EXPECT_LE(all[i], seconds) << "comment " << i - before;
    }
}

// A dialog closed while the clip loads opens the clip again, and the player
// does not know its length until it is read anew: a comment sent then still
// falls anywhere in the four seconds, not always at second 1.
TEST_F(PlayerOnLocalService, ACommentSentWhileTheClipOpensAgainStillKnowsItsLength) {
    std::vector<ptc::short_video_entity> videos = demoVideos();
    ASSERT_GE(videos.size(), 1u);
    PlayGameShortVideoScene* player = push(PlayGameShortVideoScene::create(&videos, 0, PlayGameShortVideoScene::kShort));
    ASSERT_TRUE(pumpUntilPlaying(player));
    ASSERT_EQ(player->getVideoPlayer()->getDurationMs() / 1000, 4);
    ASSERT_TRUE(pumpUntil([&] { return player->getAuthorEndPanel() != nullptr; })) << "the clip never ended";
    // The end panel's click replays, the loading panel up meanwhile.
    webapi_test::touchCentre(pump, player->getAuthorEndPanel());
    auto openDialog = [&]() -> SendDanmuDialog* {
        player->openSendDanmuDialog();
        std::vector<SendDanmuDialog*> open = glue_test::childrenOf<SendDanmuDialog>(window());
        for (SendDanmuDialog* over : glue_test::childrenOf<SendDanmuDialog>(player)) open.push_back(over);
        return open.size() == 1 ? open[0] : nullptr;
    };
    SendDanmuDialog* first = openDialog();
    ASSERT_NE(first, nullptr);
    first->dismiss();
    pump.frames(1);
    ASSERT_EQ(player->getVideoPlayer()->getDurationMs(), 0) << "the clip is opened again";
    SendDanmuDialog* second = openDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getDuration(), 4) << "the comment's second would be drawn from 1 alone";
    second->dismiss();
    pump.frames(2);
}
