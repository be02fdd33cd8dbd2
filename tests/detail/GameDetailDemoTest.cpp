// The detail pages of the demo games, answered by the local service from the
// demo data: what `scripts/run --local` shows of them.
#include <string>

#include "DetailTestSupport.h"
#include "LocalService.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailScene.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;

class GameDetailDemo : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(service.start(&error)) << error;
        UserProfile* profile = UserProfile::getInstance();
        profile->setOptionWebURL(service.webUrl());
        profile->setDeviceId("demo-device-1");
        profile->setAccountLoginToken("demo-token-1");
    }
    void TearDown() override {
        DetailFixture::TearDown();
        service.stop();
        std::string text;
        for (const std::string& problem : service.problems()) text += "  " + problem + "\n";
        EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << text;
    }
    GameDetailLayer* openDemo(int gameId) {
        GameDetailScene* scene = pushPage(gameId);
        GameDetailLayer* layer = scene->getLayer();
        EXPECT_TRUE(pumpUntil([&] { return layer->getGame().has_game_id(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return layer;
    }

    localservice::LocalService service;
};

TEST_F(GameDetailDemo, TheShowcaseGameHasEveryPartOfThePage) {
    GameDetailLayer* layer = openDemo(1001);
    EXPECT_EQ(layer->getTitleText()->getString(), "星际突击");
    GameDetailPicLoopDisplayLayout* carousel = layer->getCarousel();
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->getPages().size(), 5u) << "the event page, the video and three screenshots";
    EXPECT_EQ(carousel->getPages()[0].type(), 1);
    EXPECT_FALSE(carousel->getPages()[1].video_url().empty());
    ASSERT_NE(layer->getDlcBtn(), nullptr);
    EXPECT_NE(layer->getSpecialTipsBtn(), nullptr);
    EXPECT_NE(layer->getSteamBtn(), nullptr);
    EXPECT_NE(layer->getPluginBtn(), nullptr);
    EXPECT_GT(layer->getMarksBtn()->getContentSize().height, 0);
    EXPECT_TRUE(layer->getVideoTab()->isVisible());
    EXPECT_TRUE(layer->getCommentTab()->isVisible());
    EXPECT_FALSE(layer->getQuestionBtn()->isVisible());
}

TEST_F(GameDetailDemo, TheSvipGameOffersItselfForFree) {
    GameDetailLayer* layer = openDemo(1002);
    EXPECT_TRUE(layer->getQuestionBtn()->isVisible());
    EXPECT_EQ(layer->getVipMark()->getFileName(), "svip_icon.png");
    EXPECT_NE(layer->getIdleBtn(), nullptr);
    EXPECT_FALSE(layer->getVideoTab()->isVisible());
}

}  // namespace
