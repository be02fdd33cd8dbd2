// The player against the local Zerva service and its demo data, as
// `scripts/run --local` shows it: the demo videos play, thumbs count, the
// comment list pages and one's own comment goes; every answer fits the
// client's records.
#include "PlayerTestSupport.h"

#include "DemoServiceFixture.h"
#include "base/CCEventDispatcher.h"
#include "core/UserProfile.h"
#include "ui/DanmakuView.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "video/DanmuListDialog.h"
#include "video/PlayGameShortVideoScene.h"

#include <json/writer.h>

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
};

}  // namespace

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
