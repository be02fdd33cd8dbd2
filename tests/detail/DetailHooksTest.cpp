// The detail page before the subsystems above it have registered what it
// opens of theirs (a test's launch, a trimmed build): the parts they build
// are left out and their buttons open nothing, without a crash; once the
// video centre and the saves have registered, the same page has them.
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "base/CCDirector.h"
#include "detail/DetailHooks.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailSceneBtn.h"
#include "saves/SaveScene.h"
#include "saves/SavesPages.h"
#include "ui/UIButton.h"
#include "ui/UIPageView.h"
#include "video/GameDetailVideoGridView.h"
#include "video/VideoPages.h"

namespace {

using namespace detail_test;
using cocos2d::Director;

class DetailHooksTest : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        kept = detailHooks();
        detailHooks() = DetailHooks{};
    }
    void TearDown() override {
        detailHooks() = kept;
        DetailFixture::TearDown();
    }
    // Presses the save button of a game without saves on sale and tells
    // whether the game's saves page came up.
    bool saveButtonOpensSaves(GameDetailLayer* layer) {
        layer->getSaveBtn()->setLocked(false);
        pressWidget(layer->getSaveBtn());
        pump.frames(2);
        return dynamic_cast<SaveScene*>(Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }

    DetailHooks kept;
};

TEST_F(DetailHooksTest, UnfilledHooksLeaveTheVideoGridOutAndTheSaveButtonInert) {
    Json::Value game = baseGame();
    game["can_record"] = 1;
    game["onsale_save_count"] = 0;

    GameDetailLayer* layer = openPage(game);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getVideoGrid(), nullptr);
    // The intro and the comments, with no video page between them.
    EXPECT_EQ(layer->getPageView()->getItems().size(), 2u);
    layer->getVideoTab()->getClickEventListener()(layer->getVideoTab());
    settle();
    cocos2d::ZervaVirtualScene* detail = Director::getInstance()->getRunningVirtualScene();
    EXPECT_FALSE(saveButtonOpensSaves(layer));
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), detail) << "nothing was pushed";
    Director::getInstance()->popToRootScene();
    pump.frames(2);

    registerVideoPages();
    registerSavesPages();
    layer = openPage(game);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getVideoGrid(), nullptr);
    EXPECT_EQ(layer->getPageView()->getItems().size(), 3u);
    EXPECT_EQ(layer->getPageView()->getItems().at(1), layer->getVideoGrid());
    EXPECT_TRUE(saveButtonOpensSaves(layer));
    Director::getInstance()->popToRootScene();
    pump.frames(2);
}

}  // namespace
