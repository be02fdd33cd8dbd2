// The page against the local Zerva service and its demo data, as
// scripts/run --local shows it: the demo player puts on the night skin,
// picks a default avatar and renames; the service keeps every change.
#include <string>

#include "DemoServiceFixture.h"
#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "profile/SkinManagement.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/VerticalGallery.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/ModifyAddressDialog.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/ModifyUserTieleDialogItem.h"
#include "userinfo/ModifyUserTitleDialog.h"
#include "userinfo/UserInfoChangeAddDialog.h"
#include "core/Global.h"
#include "extension/CCTableViewCell.h"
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

TEST_F(DemoService, TheDemoPlayerPicksATitleAndMovesHisShippingAddress) {
    Global::VersionInfo saved;
    saved.channelName = Global::getChannelName();
    saved.versionName = Global::getVersionName();
    saved.versionCode = Global::getVersionCode();
    saved.renderFps = 30;
    Global::VersionInfo partner = saved;
    partner.channelName = "saltero";
    Global::applyVersionInfo(partner);

    ModifyUserProfileDialog* menu = ModifyUserProfileDialog::create();
    ASSERT_NE(menu, nullptr);
    menu->show();
    pump.frames(2);
    menu->onItemClicked(ModifyUserProfileDialog::kTitle);
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyUserTitleDialog>() != nullptr; }));
    ASSERT_TRUE(settle());
    ModifyUserTitleDialog* titles = shown<ModifyUserTitleDialog>();
    EXPECT_EQ(titles->numberOfCellsInTableView(titles->getTable()), 4);
    auto* card = dynamic_cast<ModifyUserTieleDialogItem*>(
        titles->getTable()->cellAtIndex(1)->getChildByTag(ModifyUserTitleDialog::kTagCard));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getNameText()->getString(), "云游侠");
    click(card);
    ASSERT_TRUE(pumpUntil([] { return MyUser::getAccountTitleImage().find("title_ranger.png") != std::string::npos; }));

    // The stored address first, then the change dialog from its edit button.
    menu = ModifyUserProfileDialog::create();
    menu->show();
    pump.frames(2);
    menu->onItemClicked(ModifyUserProfileDialog::kAddress);
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyAddressDialog>() != nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown<ModifyAddressDialog>()->getAddressText()->getString(), "广东 深圳市 南山区 科技园南区1栋");
    click(shown<ModifyAddressDialog>()->getEditButton());
    ASSERT_TRUE(pumpUntil([this] { return shown<UserInfoChangeAddDialog>() != nullptr; }));
    UserInfoChangeAddDialog* change = shown<UserInfoChangeAddDialog>();
    click(change->getContactNext());
    ASSERT_TRUE(change->getRegionPage()->isVisible());
    change->getCityPicker()->scrollToIndex(change->getCityPicker()->getItemCount() - 1, 0);  // 广州市
    click(change->getRegionNext());
    click(change->getAreaNext());
    change->getDetailInput()->setString("天河路 100 号");
    click(change->getDetailNext());
    click(change->getSubmitButton());
    ASSERT_TRUE(pumpUntil([this] { return shown<UserInfoChangeAddDialog>() == nullptr; }));
    ASSERT_TRUE(settle());

    menu = ModifyUserProfileDialog::create();
    menu->show();
    pump.frames(2);
    menu->onItemClicked(ModifyUserProfileDialog::kAddress);
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyAddressDialog>() != nullptr; }));
    EXPECT_EQ(shown<ModifyAddressDialog>()->getAddressText()->getString(), "广东 广州市 天河区 天河路 100 号");
    shown<ModifyAddressDialog>()->dismiss();
    ASSERT_TRUE(settle());
    Global::applyVersionInfo(saved);
}

}  // namespace
