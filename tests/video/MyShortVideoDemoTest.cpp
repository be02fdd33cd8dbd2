// The short videos page against the local Zerva service and its demo data,
// as `scripts/run --local` shows it: the demo player's recordings and
// selection, a recording joining the selection under a new name, and a
// selection video going.
#include "PlayerTestSupport.h"

#include "DemoServiceFixture.h"
#include "base/CCEventDispatcher.h"
#include "extension/CCTableView.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "video/GameVideoToSelectionDialog.h"
#include "video/MyShortVideoScene.h"
#include "video/ShortVideoListItem.h"
#include "video/ShortVideoListLayer.h"

using namespace video_test;

namespace {

class MyVideosOnLocalService : public localservice::DemoServiceFixture<PlayerFixture> {
protected:
    MyShortVideoScene* open() {
        auto* page = MyShortVideoScene::create();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        cocos2d::Director::getInstance()->pushScene(page);
        pump.frames(2);
        EXPECT_TRUE(pumpUntil([page] { return !page->getQuickVideos().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(1);
        return page;
    }

    void tap(cocos2d::Node* widget) {
        ASSERT_NE(widget, nullptr);
        webapi_test::touchCentre(pump, widget);
        EXPECT_TRUE(pumpUntilNoWaiting());
    }

    std::vector<std::string> selectionNames() {
        return service.withState([](Json::Value& state) {
            std::vector<std::string> names;
            for (const Json::Value& video : state["video"]["selection"]["10001"]) names.push_back(video["video_name"].asString());
            return names;
        });
    }
};

}  // namespace

TEST_F(MyVideosOnLocalService, ARecordingJoinsTheSelectionUnderItsNewName) {
    MyShortVideoScene* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getQuickVideos().size(), 2u);
    ASSERT_EQ(page->getSelectionVideos().size(), 1u);
    // The demo's first recording is still converting; the second is ready.
    ShortVideoListItem* ready = page->getQuickList()->itemAt(1);
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(page->getQuickList()->itemAt(0)->getConvertText()->isVisible());
    tap(ready);
    tap(page->getJoinButton());
    GameVideoToSelectionDialog* naming = nullptr;
    for (auto* dialog : webapi_test::childrenOf<GameVideoToSelectionDialog>(page)) naming = dialog;
    ASSERT_NE(naming, nullptr);
    naming->getNameInput()->setString("连招 & 集锦");
    tap(naming->getConfirmButton());
    EXPECT_EQ(selectionNames(), (std::vector<std::string>{"拳皇对决 一招制胜", "连招 & 集锦"}));
    takeToasts();

    // The lobby's word that the conversion ended reloads the lists.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("account_convert_video");
    ASSERT_TRUE(pumpUntil([page] { return page->getSelectionVideos().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(page->getSelectionVideos()[1].video_name(), "连招 & 集锦");
}
