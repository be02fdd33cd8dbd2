// The save page of a demo game, answered by the local service from the demo
// data: what `scripts/run --local` shows, and the service keeping the
// changes the page makes.
#include "LocalService.h"
#include "SavesTestSupport.h"
#include "core/UserProfile.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveScene.h"
#include "saves/SaveSerialItemLayout.h"
#include "saves/UseSaveDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace saves_test {
namespace {

constexpr int kDemoGame = 1019;

class SaveDemo : public SavesFixture {
protected:
    void SetUp() override {
        SavesFixture::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(service.start(&error)) << error;
        UserProfile* profile = UserProfile::getInstance();
        profile->setOptionWebURL(service.webUrl());
        profile->setDeviceId("demo-device-1");
        profile->setAccountLoginToken("demo-token-1");
    }
    void TearDown() override {
        SavesFixture::TearDown();
        service.stop();
        std::string text;
        for (const std::string& problem : service.problems()) text += "  " + problem + "\n";
        EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << text;
    }

    SaveScene* openDemo() {
        SaveScene* page = SaveScene::create(kDemoGame, ptc::gameinfo_entity());
        director()->pushScene(page);
        EXPECT_TRUE(pumpUntil([&] { return !page->getShownSaves().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return page;
    }

    localservice::LocalService service;
};

TEST_F(SaveDemo, TheDemoGameShowsItsSerialAndADeleteStaysDone) {
    SaveScene* page = openDemo();
    EXPECT_EQ(301, page->getSerialId());
    EXPECT_EQ("王城前", cardsOf(page->getSaveList())[0]->remarkLabel()->getString());
    EXPECT_TRUE(page->getSerialItem()->getPurchaseMark()->isVisible());
    EXPECT_EQ(3011, page->getShownSaves()[0].id());

    // Copy is offered: the market serial 303 is bought.
    padStroke(1004);
    auto* options = standing<UseSaveDialog>();
    ASSERT_NE(nullptr, options);
    EXPECT_NE(nullptr, options->getOption(UseSaveDialog::kCopy));
    pressWidget(options->getOption(UseSaveDialog::kDelete));
    ASSERT_EQ(1u, messages().size());
    pressWidget(messages().front()->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return page->getShownSaves()[0].id() != 3011; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(3012, page->getShownSaves()[0].id());

    // Entering again reads the serials anew: the save stays deleted.
    director()->popScene();
    pump.frames(1);
    page = openDemo();
    EXPECT_EQ(3012, page->getShownSaves()[0].id());
}

}  // namespace
}  // namespace saves_test
