/*
 * Fills three frame nodes with widgets showing MyUser's current values, and later rewrites or
 * recolours those same widgets. build has to run first, because it stores in ui the pointers that
 * every other method works on. refresh replaces texts and moves the validity dates but sets no
 * colours, so the look chosen last survives it. The default look and the skin look both set the
 * title strip and the text colours, so either may follow the other. The button callbacks capture
 * nothing: they read MyUser or open another page without going through the panel.
 */
#include "userinfo/UserInfoSidePanels.h"

#include <ctime>
#include <initializer_list>
#include <string>

#include "account/SafetyScene.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/BuyVipScene.h"
#include "purchase/VipPrerogativeScene.h"
#include "recharge/RechargeScene.h"
#include "ui/PageRegistry.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/UserInfoLayout.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace userinfo_layout;

namespace {

// The device the page names: its alias, else its model. A password sign-in
// brings neither (only the welcome's device request does), and the device
// is then this one, named as the welcome names it to the service.
std::string shownDevice() {
    if (!MyUser::getDeviceAlias().empty()) return MyUser::getDeviceAlias();
    if (!MyUser::getDeviceModel().empty()) return MyUser::getDeviceModel();
    return System::getPlatformName();
}

// The task list's action number.
constexpr int kOpenTasks = 22;

// A membership's last day: none, still to come, or gone by, which the
// page must say rather than show the date as though it still held.
void showValidity(cocos2d::ui::Text* title, cocos2d::ui::Text* value, int time, float y) {
    // Times are in seconds since the epoch and are compared with this device's clock; a time equal
    // to now already counts as gone by. With now at 1000, a time of 0 takes the invalid title and
    // an empty date, 1000 takes the expired title and 1001 the valid one, both with their date.
    const char* key = "userinfo_validdate_title";
    if (time <= 0) {
        key = "userinfo_invaliddate_title";
    } else if (time <= std::time(nullptr)) {
        key = "userinfo_expireddate_title";
    }
    title->setString(Utils::getString(key));
    value->setString(time > 0 ? Utils::formatDate(time) : std::string());
    // The title must have its new text by now: the three titles may differ in width, and the value
    // is placed after the title as it stands.
    value->setPosition(after(title, y));
}

// Changes the title colours of the normal and the pressed state only; the buttons' pictures and
// their own node colour are left alone.
void colourTitles(std::initializer_list<ZervaButton*> buttons, const Color3B& normal, const Color3B& pressed) {
    for (ZervaButton* button : buttons) {
        button->setNormalTitleColor(normal);
        button->setPressedTitleColor(pressed);
    }
}

}  // namespace

// ----------------------------------------------------------------- member

void UserInfoMemberPanel::build(cocos2d::Node* panel) {
    ui.memberBackground = addSidePanelFrame(panel, "image/userinfoscene_member_bg.png", "userinfo_member_title",
                                            &ui.memberTitleBackground, &ui.memberTitle);
    addPicture(panel, "vip_icon.png", kSheet, Size(32, 32), Vec2(0.5f, 0.5f), Vec2(48, 133));
    // The four texts start empty, with each value on the same spot as its title, until the refresh
    // that ends build fills them and moves the values. The heights 133 and 51 are repeated in
    // refresh and have to match it, or the dates leave the rows of their icons.
    ui.vipValidTitle = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 133));
    ui.vipValidValue = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 133));
    addPicture(panel, "svip_icon.png", kSheet, Size(32, 32), Vec2(0.5f, 0.5f), Vec2(48, 51));
    ui.svipValidTitle = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 51));
    ui.svipValidValue = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 51));
    ui.vipButton = addButton(panel, "userinfo_buyvip", kSideButtonSize, Vec2(0.5f, 0.5f), Vec2(680, 51), [] {
        // The status is read at the press, not at build, so the target follows MyUser even if no
        // refresh came in between. A plain VIP, whose caption offers the upgrade, goes to the same
        // purchase page as a user without a membership.
        if (MyUser::isSvip()) {
            push(VipPrerogativeScene::create(1));
        } else {
            push(BuyVipScene::create());
        }
    });
    refresh();
}

void UserInfoMemberPanel::refresh() {
    showValidity(ui.vipValidTitle, ui.vipValidValue, MyUser::getVipValidTime(), 133);
    showValidity(ui.svipValidTitle, ui.svipValidValue, MyUser::getSvipValidTime(), 51);
    // SVIP is tested first, so a user for whom both checks hold gets the privileges caption. Keep
    // this in step with the test in the button's callback, which refresh does not replace.
    const char* key = MyUser::isSvip() ? "userinfo_privilege" : MyUser::isVip() ? "userinfo_upgradevip" : "userinfo_buyvip";
    ui.vipButton->setTitleText(Utils::getString(key));
}

void UserInfoMemberPanel::showDefaultLook() {
    colourTitles({ui.vipButton}, Color3B::GREEN, Color3B::WHITE);
    ui.memberTitleBackground->setVisible(true);
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.vipValidTitle, ui.vipValidValue, ui.svipValidTitle, ui.svipValidValue, ui.memberTitle}) {
        node->setColor(Color3B::WHITE);
    }
}

void UserInfoMemberPanel::showSkinLook(const ptc::skin_color_entity& colours) {
    // Once hidden here, the title strip comes back only through showDefaultLook, so a page that
    // drops its skin has to call that.
    ui.memberTitleBackground->setVisible(false);
    for (cocos2d::Node* node : {ui.vipValidTitle, ui.vipValidValue, ui.svipValidTitle, ui.svipValidValue}) {
        node->setColor(Utils::parseColor3B(colours.PerSkin_Member_color()));
    }
    colourTitles({ui.vipButton}, Utils::parseColor3B(colours.btn_normal()),
                 Utils::parseColor3B(colours.btn_seleted()));
    ui.memberTitle->setColor(Utils::parseColor3B(colours.PerSkin_MemberTitle_color()));
}

// Switches the background picture alone. The title strip has its own switch in the two look
// methods, and that stays as the last look set it.
void UserInfoMemberPanel::showFrame(bool shown) { ui.memberBackground->setVisible(shown); }

// ----------------------------------------------------------------- wallet

void UserInfoWalletPanel::build(cocos2d::Node* panel) {
    ui.walletBackground = addSidePanelFrame(panel, "image/userinfoscene_wallet_bg.png", "userinfo_wallet_title",
                                            &ui.walletTitleBackground, &ui.walletTitle);
    auto* gold = cocos2d::ui::ImageView::create("zerva_gcoin.png", kSheet);
    // No size is set for the gold icon, so it shows at its picture's own size, centred on this
    // point; the coin icon asks for 32 by 32.
    gold->setPosition(Vec2(48, 133));
    panel->addChild(gold);
    // The amounts are written as the texts are made, so this build needs no closing refresh,
    // unlike the member panel's.
    ui.goldText = addText(panel, Utils::format("%d", MyUser::getGold()), 30, Vec2(0, 0.5f), Vec2(74, 133));
    ui.rechargeButton = addButton(panel, "userinfo_recharge", kSideButtonSize, Vec2(0.5f, 0.5f), Vec2(680, 133),
                                  [] { push(RechargeScene::create()); });
    addPicture(panel, "zerva_yuncoin.png", kSheet, Size(32, 32), Vec2(0.5f, 0.5f), Vec2(48, 51));
    ui.coinText = addText(panel, Utils::format("%d", MyUser::getCoin()), 30, Vec2(0, 0.5f), Vec2(74, 51));
    ui.missionButton = addButton(panel, "userinfo_mission", kSideButtonSize, Vec2(0.5f, 0.5f), Vec2(680, 51),
                                 [] { openPage(kOpenTasks, PageParams{}); });
}

void UserInfoWalletPanel::refresh() {
    ui.goldText->setString(Utils::format("%d", MyUser::getGold()));
    ui.coinText->setString(Utils::format("%d", MyUser::getCoin()));
}

void UserInfoWalletPanel::showDefaultLook() {
    colourTitles({ui.rechargeButton}, Color3B::GREEN, Color3B::WHITE);
    // The same colour for both states: a press leaves the tasks title white, while the recharge
    // title turns from green to white.
    colourTitles({ui.missionButton}, Color3B::WHITE, Color3B::WHITE);
    ui.walletTitleBackground->setVisible(true);
    for (cocos2d::Node* node : {ui.goldText, ui.coinText, ui.walletTitle}) node->setColor(Color3B::WHITE);
}

void UserInfoWalletPanel::showSkinLook(const ptc::skin_color_entity& colours) {
    ui.walletTitleBackground->setVisible(false);
    ui.goldText->setColor(Utils::parseColor3B(colours.PerSkin_Wallet_color()));
    // A skin brings one pair of button colours for both buttons, so recharge and tasks differ in
    // title colour only in the default look.
    colourTitles({ui.rechargeButton, ui.missionButton}, Utils::parseColor3B(colours.btn_normal()),
                 Utils::parseColor3B(colours.btn_seleted()));
    ui.coinText->setColor(Utils::parseColor3B(colours.PerSkin_Wallet_color()));
    ui.walletTitle->setColor(Utils::parseColor3B(colours.PerSkin_WalletTitle_color()));
}

void UserInfoWalletPanel::showFrame(bool shown) { ui.walletBackground->setVisible(shown); }

// ---------------------------------------------------------------- account

void UserInfoAccountPanel::build(cocos2d::Node* panel) {
    ui.accountBackground = addSidePanelFrame(panel, "image/userinfoscene_account_bg.png", "userinfo_account_title",
                                             &ui.accountTitleBackground, &ui.accountTitle);

    // One line of the panel. title and value are the addresses of the ui fields that receive the
    // new widgets, which lets one loop fill all of them; top is the title's upper edge, not its
    // middle.
    struct Row {
        cocos2d::ui::Text** title;
        cocos2d::ui::Text** value;
        const char* key;
        float top;
        std::string text;
        int valueSize;
    };
    // The values are read from MyUser while this table is filled. The account id is written only
    // here; refresh rewrites the other two rows.
    Row rows[3] = {
        {&ui.accountIdTitle, &ui.accountId, "userinfo_id_title", 156, Utils::format("%d", MyUser::getAccountId()), 30},
        {&ui.lastLoginTitle, &ui.lastLoginTime, "userinfo_lastsignintime_title", 106,
         Utils::formatDateTime(MyUser::getLastLoginTime()), 26},
        {&ui.deviceTitle, &ui.device, "userinfo_lastsignindevice_title", 56,
         shownDevice(), 26},
    };
    for (Row& row : rows) {
        *row.title = addText(panel, Utils::getString(row.key), 30, Vec2(0, 0.5f), Vec2(32, row.top));
        // The anchor sits at mid-height, so the title is made at top and then lowered by half its
        // height, which is known only once the text exists. With a height of 40 the first row
        // moves from 156 to 136. The value shares this y, which keeps its smaller letters centred
        // on the title.
        const float y = row.top - (*row.title)->getContentSize().height / 2;
        (*row.title)->setPositionY(y);
        *row.value = addText(panel, row.text, row.valueSize, Vec2(0, 0.5f), after(*row.title, y));
    }
    // The automatic size must be off before setContentSize, or the widget would keep the size of
    // its text. In the fixed box a longer name from refresh cannot widen the widget towards the
    // button, and the left-middle anchor holds the box where its row put it.
    ui.device->ignoreContentAdaptWithSize(false);
    ui.device->setContentSize(Size(300, 30));
    ui.device->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    ui.manageAccountButton = addButton(panel, "userinfo_manageaccount", kSideButtonSize, Vec2(0.5f, 0.5f),
                                       Vec2(680, 51),
                                       [] { push(SafetyScene::create()); });
}

void UserInfoAccountPanel::refresh() {
    ui.lastLoginTime->setString(Utils::formatDateTime(MyUser::getLastLoginTime()));
    // The name is chosen afresh, so an alias or model that became known after build replaces the
    // platform name.
    ui.device->setString(shownDevice());
}

void UserInfoAccountPanel::showDefaultLook() {
    colourTitles({ui.manageAccountButton}, Color3B::WHITE, Color3B::WHITE);
    ui.accountTitleBackground->setVisible(true);
    // The list type is spelled out because texts and a button are mixed here, and a bare braced
    // list could not deduce one element type from them.
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.accountIdTitle, ui.accountId, ui.lastLoginTitle, ui.lastLoginTime, ui.deviceTitle, ui.device,
             ui.manageAccountButton, ui.accountTitle}) {
        node->setColor(Color3B::WHITE);
    }
}

void UserInfoAccountPanel::showSkinLook(const ptc::skin_color_entity& colours) {
    ui.accountTitleBackground->setVisible(false);
    colourTitles({ui.manageAccountButton}, Utils::parseColor3B(colours.btn_normal()),
                 Utils::parseColor3B(colours.btn_seleted()));
    for (cocos2d::Node* node : {ui.accountIdTitle, ui.accountId, ui.lastLoginTitle, ui.lastLoginTime, ui.deviceTitle,
                                ui.device}) {
        node->setColor(Utils::parseColor3B(colours.PerSkin_Account_color()));
    }
    ui.accountTitle->setColor(Utils::parseColor3B(colours.PerSkin_AccountTitle_color()));
}

void UserInfoAccountPanel::showFrame(bool shown) { ui.accountBackground->setVisible(shown); }
