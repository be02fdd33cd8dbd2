// The three panels on the right of the account page, top to bottom: the
// memberships (VIP and SVIP until when, and the button that buys, upgrades
// or shows the privileges), the wallet (gold and coins, recharge and the
// tasks) and the account (id, last sign-in and its device, the safety page).
// Each builds into its frame node and keeps the widgets it updates.
#pragma once

#include "ui/WidgetsForward.h"
#include "userinfo/UserInfoPanel.h"

class ZervaButton;

struct UserInfoMemberWidgets {
    cocos2d::ui::ImageView* memberBackground = nullptr;
    cocos2d::ui::ImageView* memberTitleBackground = nullptr;
    cocos2d::ui::Text* memberTitle = nullptr;
    cocos2d::ui::Text* vipValidTitle = nullptr;
    cocos2d::ui::Text* vipValidValue = nullptr;
    cocos2d::ui::Text* svipValidTitle = nullptr;
    cocos2d::ui::Text* svipValidValue = nullptr;
    ZervaButton* vipButton = nullptr;
};

class UserInfoMemberPanel : public UserInfoPanelOf<UserInfoMemberWidgets> {
public:
    using Widgets = UserInfoMemberWidgets;

    void build(cocos2d::Node* panel) override;
    void refresh() override;
    void showDefaultLook() override;
    void showSkinLook(const ptc::skin_color_entity& colours) override;
    void showFrame(bool shown) override;
};

struct UserInfoWalletWidgets {
    cocos2d::ui::ImageView* walletBackground = nullptr;
    cocos2d::ui::ImageView* walletTitleBackground = nullptr;
    cocos2d::ui::Text* walletTitle = nullptr;
    cocos2d::ui::Text* goldText = nullptr;
    cocos2d::ui::Text* coinText = nullptr;
    ZervaButton* rechargeButton = nullptr;
    ZervaButton* missionButton = nullptr;
};

class UserInfoWalletPanel : public UserInfoPanelOf<UserInfoWalletWidgets> {
public:
    using Widgets = UserInfoWalletWidgets;

    void build(cocos2d::Node* panel) override;
    void refresh() override;
    void showDefaultLook() override;
    void showSkinLook(const ptc::skin_color_entity& colours) override;
    void showFrame(bool shown) override;
};

struct UserInfoAccountWidgets {
    cocos2d::ui::ImageView* accountBackground = nullptr;
    cocos2d::ui::ImageView* accountTitleBackground = nullptr;
    cocos2d::ui::Text* accountTitle = nullptr;
    cocos2d::ui::Text* accountIdTitle = nullptr;
    cocos2d::ui::Text* accountId = nullptr;
    cocos2d::ui::Text* lastLoginTitle = nullptr;
    cocos2d::ui::Text* lastLoginTime = nullptr;
    cocos2d::ui::Text* deviceTitle = nullptr;
    cocos2d::ui::Text* device = nullptr;
    ZervaButton* manageAccountButton = nullptr;
};

class UserInfoAccountPanel : public UserInfoPanelOf<UserInfoAccountWidgets> {
public:
    using Widgets = UserInfoAccountWidgets;

    void build(cocos2d::Node* panel) override;
    void refresh() override;
    void showDefaultLook() override;
    void showSkinLook(const ptc::skin_color_entity& colours) override;
    void showFrame(bool shown) override;
};
