// The page against the local Zerva service and its demo data, as
// scripts/run --local shows it: the demo player puts on the night skin,
// picks a default avatar and renames; the service keeps every change.
#include <string>

#include "DemoServiceFixture.h"
#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/SkinManagement.h"
#include "userinfo/UserInfoScene.h"

namespace {

using namespace userinfo_test;

class DemoService : public localservice::DemoServiceFixture<UserInfoFixture> {
protected:
};

TEST_F(DemoService, TheDemoPlayerWearsTheNightSkinAndChangesAvatarAndNickname) {
    bool reported = false;
    SkinManagement::getInstance()->reportSelectedSkin("night", [&reported] { reported = true; });
    ASSERT_TRUE(pumpUntil([&] { return reported; }));

    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    const auto& ui = page->widgets();
    EXPECT_TRUE(ui.skinBackground->isVisible());
    EXPECT_EQ(ui.editButton->getNormalFileName(), "skin_normal.png");
    EXPECT_EQ(ui.pageTitle->getColor(), cocos2d::Color3B(0xFF, 0xD7, 0x00));

    ptc::headlist::headimg_entity panda;
    panda.set_id("2");
    dispatch(UserInfoScene::kChooseDefaultHead, &panda);
    ASSERT_TRUE(pumpUntil([] { return MyUser::getAvatar().find("head_panda.png") != std::string::npos; }));

    dispatchText(UserInfoScene::kChangeNickname, "夜空下的玩家");
    ASSERT_TRUE(pumpUntil([] { return MyUser::getNickname() == "夜空下的玩家"; }));
    dispatchText(UserInfoScene::kChangeMotto, "星星 & 月亮");
    ASSERT_TRUE(pumpUntil([] { return MyUser::getMotto() == "星星 & 月亮"; }));

    // The service kept them: the next entry asks again and still gets the skin.
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widgets().skinBackground->isVisible());
    bool back = false;
    SkinManagement::getInstance()->reportSelectedSkin("default", [&back] { back = true; });
    ASSERT_TRUE(pumpUntil([&] { return back; }));
    dispatch(UserInfoScene::kChangeSkin);
    ASSERT_TRUE(pumpUntil([&] { return !page->widgets().skinBackground->isVisible(); }));
    EXPECT_EQ(page->widgets().editButton->getNormalFileName(), "button_normal.png");
}

}  // namespace
