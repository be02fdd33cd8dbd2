// The video centre against the local Zerva service and its demo data, as
// `scripts/run --local` shows it: every answer must fit the client's records.
#include <chrono>
#include <string>

#include "DemoServiceFixture.h"
#include "ui/UIText.h"
#include "VideoListTestSupport.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "video/GameChallengeVideoGridView.h"
#include "video/GameChallengeVideoScene.h"
#include "video/GameShortVideoScene.h"
#include "video/GameVideoListGridView.h"
#include "video/GameVideoListItemLayout.h"
#include "video/GameVideoListLayer.h"
#include "video/GameVideoListScene.h"
#include "video/GameShortVideoMasterInfoLayout.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

class VideoCentreDemo : public localservice::DemoServiceFixture<video_test::VideoListFixture> {
protected:
    template <class Page>
    static Page* top() {
        return dynamic_cast<Page*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
    void click(cocos2d::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(pumpUntilNoWaiting());
        FocusManager::setFocus(widget);
        pressFocused(widget);
    }
};

TEST_F(VideoCentreDemo, TheCategoriesLeadToVideosGamesAndAStagesRanking) {
    GameVideoListScene* scene = push(GameVideoListScene::create());
    GameVideoListLayer* layer = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return layer->getCurrentGrid() && layer->getCurrentGrid()->getVideos(); }));
    ASSERT_EQ(layer->getTabs().size(), 4u);
    EXPECT_EQ(layer->getCurrentGrid()->getVideos()->size(), 3u);

    // The games tab: one cell per game, which opens the game's videos.
    click(layer->tabButtonAt(2));
    ASSERT_TRUE(pumpUntil([&] { return layer->getGrids()[2] && layer->getGrids()[2]->getVideos(); }));
    GameVideoListGridView* games = layer->getGrids()[2];
    EXPECT_EQ(games->getVideos()->size(), 3u);
    click(games->itemAt(0));
    ASSERT_TRUE(pumpUntil([] { return top<GameShortVideoScene>() != nullptr; }));
    EXPECT_EQ(games->getGameVideos().size(), 1u);
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([&] { return top<GameVideoListScene>() == scene; }));

    // The challenge tab: its stages, and a stage's ranking by time.
    click(layer->tabButtonAt(3));
    ASSERT_TRUE(pumpUntil([&] { return layer->getGrids()[3] && layer->getGrids()[3]->getVideos(); }));
    click(layer->getGrids()[3]->itemAt(0));
    GameChallengeVideoScene* ranking = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (ranking = top<GameChallengeVideoScene>()) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return ranking->getGrid()->getVideos() != nullptr; }));
    EXPECT_EQ(ranking->getGrid()->getVideos()->size(), 3u);
}

// A video of the centre plays to its end and its author's panel shows him
// as his account reads: his name and his own signature, not the words for
// an author who wrote none.
TEST_F(VideoCentreDemo, AVideosEndPanelShowsItsAuthorsSignature) {
    GameVideoListScene* scene = push(GameVideoListScene::create());
    GameVideoListLayer* layer = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return layer->getCurrentGrid() && layer->getCurrentGrid()->getVideos(); }));
    click(layer->getCurrentGrid()->itemAt(0));
    PlayGameShortVideoScene* player = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (player = top<PlayGameShortVideoScene>()) != nullptr; }));
    // The demo clips run four seconds.
    ASSERT_TRUE(pumpUntil([&] { return player->getAuthorEndPanel() != nullptr; }, std::chrono::seconds(40)));
    const ptc::short_video_entity* video = player->currentShortVideo();
    ASSERT_NE(video, nullptr);
    const auto author = service.withState([&](Json::Value& state) {
        for (const Json::Value& account : state["accounts"]["accounts"]) {
            if (account["user"]["id"].asInt64() == video->account_id()) return account["user"];
        }
        return Json::Value();
    });
    ASSERT_FALSE(author["motto"].asString().empty()) << "the demo's authors wrote a signature";
    GameShortVideoMasterInfoLayout* panel = player->getAuthorEndPanel();
    EXPECT_EQ(panel->getNickname()->getString(), author["nickname"].asString());
    EXPECT_EQ(panel->getMotto()->getString(), author["motto"].asString());
    EXPECT_NE(panel->getMotto()->getString(), Utils::getString("gamevideo_end_master_no_motoo_tips"));
}

}  // namespace
