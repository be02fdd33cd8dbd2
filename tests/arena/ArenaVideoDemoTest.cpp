// The fight history and the saved battle videos against the local service's
// demo data, as `scripts/run --local` shows them: the demo player's matches,
// his saved videos, and a rename and a delete the service keeps.
#include <string>

#include "ArenaVideoTestSupport.h"
#include "DemoServiceFixture.h"
#include "2d/CCLabel.h"
#include "arena/ArenaHistoryScene.h"
#include "arena/MyArenaVideoGridView.h"
#include "arena/MyArenaVideoListItem.h"
#include "arena/MyArenaVideoScene.h"
#include "arena/ProcessBattleVideoDialog.h"
#include "ui/LabelFadeout.h"
#include "ui/UIText.h"

namespace {

class ArenaVideoDemo : public localservice::DemoServiceFixture<arena_video_test::VideoPagesFixture> {
protected:
    MyArenaVideoScene* openSaved() {
        MyArenaVideoScene* page = push(MyArenaVideoScene::create(-1, false));
        EXPECT_TRUE(pumpUntil([&] { return page->getGrid() != nullptr; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return page;
    }
};

TEST_F(ArenaVideoDemo, TheDemoPlayerSeesHisMatchesAndHisSavedVideosAndTheServiceKeepsHisChanges) {
    ArenaHistoryScene* history = push(ArenaHistoryScene::create(1, 1013));
    ASSERT_TRUE(pumpUntil([&] { return !history->getEntries().empty(); }));
    EXPECT_EQ(history->getEntries().size(), 3u);
    EXPECT_EQ(history->getEntries().front().op_nickname(), "拳王阿强");
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    MyArenaVideoScene* page = openSaved();
    ASSERT_EQ(page->getVideos().size(), 3u);
    EXPECT_EQ(page->getGrid()->itemAt(2)->getPlayState()->getString(), "处理中");

    // A rename and a delete, answered by the service as it keeps them.
    std::vector<ptc::arena_video_entity>* videos = page->editableVideos();
    ProcessBattleVideoDialog::requestRename(videos, videos->at(0).fight_id(), "新名字", nullptr);
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_TRUE(pumpUntil([&] { return page->getVideos().at(0).video_name() == "新名字"; }));
    ProcessBattleVideoDialog::requestDelete(videos, videos->at(1).fight_id(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page->getVideos().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    MyArenaVideoScene* again = openSaved();
    ASSERT_EQ(again->getVideos().size(), 2u);
    EXPECT_EQ(again->getVideos().at(0).video_name(), "新名字");
    EXPECT_EQ(again->getGrid()->itemAt(0)->getVideoName()->getLabel()->getString(), "新名字");
}

}  // namespace
