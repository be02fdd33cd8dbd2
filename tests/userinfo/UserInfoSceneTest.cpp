// The user information page as the user meets it: what it shows for each
// kind of account, how its bars, faith badge and nickname are laid out, where
// its buttons lead and when it redraws.
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <json/reader.h>

#include "UserInfoTestSupport.h"
#include "2d/CCLabelAtlas.h"
#include "account/SafetyScene.h"
#include "base/CCInputInjector.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "purchase/BuyVipScene.h"
#include "purchase/VipPrerogativeScene.h"
#include "recharge/RechargeScene.h"
#include "ui/FaithIconTable.h"
#include "tasks/TasksScene.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/TipsLayout.h"
#include "ui/UIImageView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/UserInfoChangeGenderBirthdayDialog.h"
#include "userinfo/UserInfoScene.h"

namespace {

using namespace userinfo_test;
using cocos2d::Director;

// Adds nothing to the shared fixture and only gives these tests a name of their own. No page is
// open at the start; each test sets up MyUser first and then opens one.
class UserInfoPage : public UserInfoFixture {};

TEST_F(UserInfoPage, MembershipDecidesHeadFrameMarkNicknameAndVipButton) {
    struct Case {
        bool vip, svip;
        const char* headFrame;
        bool markShown;
        const char* markFrame;
        bool yellowNickname;
        float nicknameX;
        const char* vipButton;
        const char* vipButtonOpens;
    };
    // SVIP decides the head frame and the button, whether or not VIP is set. VIP alone decides
    // whether the mark shows and the nickname is yellow. The mark needs room, so it moves the
    // nickname from 232 to 280, 48 to the right.
    const Case cases[] = {
        {false, false, "user_general_headimage_background.png", false, "", false, 232, "开通会员", "BuyVipScene"},
        {true, false, "vip_headimage_background.png", true, "vip_icon.png", true, 280, "升级会员", "BuyVipScene"},
        // SVIP without VIP: the SVIP frame and privileges, but no mark and a
        // white nickname where a plain member's stands.
        {false, true, "svip_headimage_background.png", false, "svip_icon.png", false, 232, "会员特权",
         "VipPrerogativeScene"},
        {true, true, "svip_headimage_background.png", true, "svip_icon.png", true, 280, "会员特权",
         "VipPrerogativeScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("vip ") + (c.vip ? "1" : "0") + " svip " + (c.svip ? "1" : "0"));
        // The account is set before the page opens, so the test sees what the page builds and not
        // a later redraw.
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        const auto& ui = page->widgets();
        EXPECT_EQ(ui.headBackground->getFileName(), c.headFrame);
        EXPECT_EQ(ui.vipMark->isVisible(), c.markShown);
        // The picture is compared only while the mark is visible; for a hidden mark the table's
        // name is not checked.
        if (c.markShown) {
            EXPECT_EQ(ui.vipMark->getFileName(), c.markFrame);
        }
        const cocos2d::Color4B colour = ui.nickname->getTextColor();
        EXPECT_EQ(colour == cocos2d::Color4B(255, 244, 66, 255), c.yellowNickname);
        EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), c.nicknameX);
        EXPECT_FLOAT_EQ(ui.nickname->getPositionY(), 676);
        EXPECT_EQ(ui.vipButton->getTitleText(), c.vipButton);

        click(ui.vipButton);
        auto* opened = Director::getInstance()->getRunningVirtualScene();
        const bool buy = dynamic_cast<BuyVipScene*>(opened) != nullptr;
        const bool privileges = dynamic_cast<VipPrerogativeScene*>(opened) != nullptr;
        // The name in the table picks which of the two casts has to have succeeded.
        EXPECT_TRUE(std::string(c.vipButtonOpens) == "BuyVipScene" ? buy : privileges);
        // Takes off both the page just opened and the user page, so the next case starts from the
        // root again.
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(UserInfoPage, LevelBarPictureAtBuildAndFloorAfterRefresh) {
    struct Case {
        int exp, curr, next;
        const char* picture;  // chosen when built, kept by refreshes
        float shown;          // after the entry's refresh: at least 5, at most 100
        const char* text;
    };
    // The figures are experience above the level's start over the level's span. 105 with a level
    // from 100 to 200 gives 5/100. The plain picture needs more than 5 %: exactly 5 % still takes
    // the "less" one, and 501/10000 = 5.01 % is just past it.
    const Case cases[] = {
        {105, 100, 200, "user_exp_process_less.png", 5, "5/100"},          // exactly 5 %
        {10501, 10000, 20000, "user_exp_process.png", 5.01f, "501/10000"},  // 5.01 %
        {102, 100, 200, "user_exp_process_less.png", 5, "2/100"},          // drawn as 5 %
        {150, 100, 200, "user_exp_process.png", 50, "50/100"},
        {250, 100, 200, "user_exp_process.png", 100, "150/100"},           // overfull stays full
        {130, 100, 100, "user_exp_process.png", 100, "30/0"},              // no span, experience gathered
        {100, 100, 100, "user_exp_process_less.png", 0, "0/0"},            // 0 / 0: empty, never NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MyUser::setExp(c.exp);
        MyUser::setCurrLevelExp(c.curr);
        MyUser::setNextLevelExp(c.next);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        const auto& ui = page->widgets();
        EXPECT_EQ(ui.levelBar->getTextureFile(), c.picture);
        // The percentage comes from a float division, so 5.01 is compared with a small tolerance.
        EXPECT_NEAR(ui.levelBar->getPercent(), c.shown, 0.001f);
        EXPECT_EQ(ui.levelProgress->getString(), c.text);
        // The level is a value of its own: the experience figures above do not change it from the
        // fixture's 3.
        EXPECT_EQ(ui.levelText->getString(), "等级 Lv3");
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

// "等级 Lv12" is wider than the room the page leaves before the bar: the bars
// start after the words, both at one place, and keep their common end.
TEST_F(UserInfoPage, NoBarCoversTheWordsOfItsRow) {
    // One, two and three digits, so the words of the level row grow while the room before the bar
    // stays the same.
    for (int level : {3, 12, 120}) {
        SCOPED_TRACE(level);
        MyUser::setLevel(level);
        // The faith words stay short, so any shift of the faith bar comes from the level row.
        MyUser::setFaithLevel(1);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        const auto& ui = page->widgets();
        // The frame is the bar's parent and carries its place on the page. The bar and its figures
        // are placed inside the frame.
        cocos2d::Node* levelFrame = ui.levelBar->getParent();
        cocos2d::Node* faithFrame = ui.faithBar->getParent();
        ASSERT_NE(levelFrame, nullptr);
        ASSERT_NE(faithFrame, nullptr);
        for (auto [text, frame] : {std::pair{ui.levelText, levelFrame}, std::pair{ui.faithText, faithFrame}}) {
            const float textEnd = text->getPositionX() + text->getContentSize().width;
            EXPECT_LE(textEnd, frame->getPositionX()) << text->getString();
            // 360 is where the bars start when the words leave room. Longer words may push the
            // start right, never left.
            EXPECT_GE(frame->getPositionX(), 360);
            // The end stays at 360 + 354 = 714, so a frame that starts later gets narrower by the
            // same amount: starting at 380 it would be 334 wide.
            EXPECT_FLOAT_EQ(frame->getPositionX() + frame->getContentSize().width, 360 + 354);
            // The bar and its figures fill the frame and stand in its middle.
            cocos2d::Node* bar = text == ui.levelText ? static_cast<cocos2d::Node*>(ui.levelBar) : ui.faithBar;
            EXPECT_EQ(bar->getContentSize(), frame->getContentSize());
        }
        // Both rows take the later start even if only one has long words; otherwise the bars would
        // stand out of line.
        EXPECT_FLOAT_EQ(levelFrame->getPositionX(), faithFrame->getPositionX());
        // The middle is taken from the frame's present width, so the figures stay centred when the
        // frame has shrunk.
        EXPECT_FLOAT_EQ(ui.levelProgress->getPositionX(), levelFrame->getContentSize().width / 2);
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(UserInfoPage, FaithBarFallsBackToTheExperienceGatheredWhenTheSpanIsEmpty) {
    struct Case {
        int exp, levelExp, nextExp;
        const char* text;
        float percent;
        const char* picture;
    };
    // The first case is 300 - 200 = 100 gathered over a span of 400 - 200 = 200, so half. When the
    // next level is not above this one, the gathered 60 also serves as the span and the bar is
    // full. Unlike the level bar, this one has no floor: 4 % is drawn as 4.
    const Case cases[] = {
        {300, 200, 400, "100/200", 50, "faith_exp_process.png"},
        {260, 200, 200, "60/60", 100, "faith_exp_process.png"},  // next not above: span = gathered
        {260, 200, 150, "60/60", 100, "faith_exp_process.png"},
        {204, 200, 300, "4/100", 4, "faith_exp_process_less.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MyUser::setFaithExp(c.exp);
        MyUser::setFaithLevelExp(c.levelExp);
        MyUser::setFaithNextExp(c.nextExp);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->widgets().faithProgress->getString(), c.text);
        EXPECT_NEAR(page->widgets().faithBar->getPercent(), c.percent, 0.001f);
        EXPECT_EQ(page->widgets().faithBar->getTextureFile(), c.picture);
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(UserInfoPage, FaithBadgeSitsBeforeTheNickname) {
    serve("/faith/known.png", pngOf(40, 20));
    serve("/faith/unknown.png", pngOf(48, 24));
    const std::string known = mediaUrl("/faith/known.png");
    // The table holds a badge's size by its address, which lets the page make room for the badge
    // before its picture has loaded.
    ptc::faith_icon_entity entry;
    entry.set_faith_icon(known);
    entry.set_width(40);
    entry.set_height(20);
    FaithIconTable::store({entry});

    // Faith level 0: no badge, no number, the nickname at its own place.
    MyUser::setFaithLevel(0);
    // The address is one the table knows, so it is the faith level of 0 alone that hides the
    // badge.
    MyUser::setFaithIcon(known);
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->widgets().faithIcon->isVisible());
    EXPECT_FALSE(page->widgets().faithLevelNumber->isVisible());
    EXPECT_FLOAT_EQ(page->widgets().nickname->getPositionX(), 232);
    Director::getInstance()->popToRootScene();
    pump.frames(2);

    // A badge the sign-in sized: laid out at once, its number in its middle.
    MyUser::setFaithLevel(7);
    page = openPage();
    ASSERT_NE(page, nullptr);
    const auto& ui = page->widgets();
    EXPECT_TRUE(ui.faithIcon->isVisible());
    // The badge takes the place the nickname has without one, and the nickname moves right by the
    // badge's width, 232 + 40 = 272. No frames are waited for here, because the size is already
    // known.
    EXPECT_FLOAT_EQ(ui.faithIcon->getPositionX(), 232);
    EXPECT_EQ(ui.faithLevelNumber->getString(), "7");
    EXPECT_TRUE(ui.faithLevelNumber->isVisible());
    // Half of the badge's width of 40: the number is placed inside the badge, not on the page.
    EXPECT_FLOAT_EQ(ui.faithLevelNumber->getPositionX(), 20);
    EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), 232 + 40);
    Director::getInstance()->popToRootScene();
    pump.frames(2);

    // A badge the table does not know: the nickname moves once it is in.
    MyUser::setFaithIcon(mediaUrl("/faith/unknown.png"));
    page = openPage();
    // ui still refers to the page taken off above, so from here the widgets are asked for again
    // through page.
    ASSERT_NE(page, nullptr);
    // Without an entry in the table the size is known only when the picture arrives. The number
    // appears at that point, which makes it the sign to wait for.
    ASSERT_TRUE(pumpUntil([&] { return page->widgets().faithLevelNumber->isVisible(); }));
    EXPECT_FLOAT_EQ(page->widgets().nickname->getPositionX(), 232 + page->widgets().faithIcon->getContentSize().width);
    // A width of 0 would let the check above pass with the nickname never having moved.
    EXPECT_GT(page->widgets().faithIcon->getContentSize().width, 0);
}

TEST_F(UserInfoPage, GenderContactAndDeviceTexts) {
    struct GenderCase {
        int gender;
        const char* text;
        const char* icon;  // empty: none shown
    };
    // Only 1 and 2 have an icon. 3 still reads 男 but shows none, and 0 and negative values read as
    // not set.
    const GenderCase genders[] = {
        {1, "女", "game_female.png"}, {2, "男", "game_male.png"}, {3, "男", ""},
        {0, "未设置", ""},            {-1, "未设置", ""},
    };
    // One contact entry: params is the kind that the account's choice is matched against, title is
    // the word shown before the value.
    auto way = [](const char* params, const char* title, const char* value) {
        ptc::contact_way_entity entry;
        entry.set_params(params);
        entry.set_title(title);
        entry.set_value(value);
        return entry;
    };
    struct ContactCase {
        std::vector<ptc::contact_way_entity> ways;
        const char* shown;
        const char* text;
    };
    // Only entries of the chosen kind count, and among those the last usable one: 1001 and then
    // 2002 shows 2002. A value of "0" or an empty one is not usable, and with none left the page
    // says the contact is not public.
    const ContactCase contacts[] = {
        {{way("qq", "QQ", "1001"), way("wx", "微信", "zerva"), way("qq", "QQ", "2002")}, "qq", "QQ:2002"},
        {{way("qq", "QQ", "0")}, "qq", "联系方式：未公开"},
        // The last usable entry wins; a later "0" does not blank it.
        {{way("qq", "QQ", "1001"), way("qq", "QQ", "0"), way("qq", "QQ", "")}, "qq", "QQ:1001"},
        {{way("wx", "微信", "zerva")}, "qq", "联系方式：未公开"},
    };
    struct DeviceCase {
        const char* alias;
        const char* model;
        const char* shown;
    };
    // A password sign-in names no device: the page names this one, as the
    // welcome names it to the service.
    const DeviceCase devices[] = {{"客厅的电脑", "ZX-1", "客厅的电脑"}, {"", "ZX-1", "ZX-1"}, {"", "", "Windows"}};
    // The three tables vary independently, so one loop walks them together. The shorter ones wrap
    // round: case 4 takes contact 0 and device 1. Five passes reach every row, but a table grown
    // beyond five rows would need a longer loop.
    for (size_t i = 0; i < 5; ++i) {
        const GenderCase& g = genders[i];
        const ContactCase& c = contacts[i % 4];
        const DeviceCase& d = devices[i % 3];
        SCOPED_TRACE("case " + std::to_string(i));
        MyUser::setGender(g.gender);
        MyUser::setContactWays(c.ways);
        MyUser::setShowContactWay(c.shown);
        MyUser::setDeviceAlias(d.alias);
        MyUser::setDeviceModel(d.model);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        const auto& ui = page->widgets();
        EXPECT_EQ(ui.genderText->getString(), g.text);
        EXPECT_EQ(ui.genderIcon->isVisible(), g.icon[0] != '\0');
        if (g.icon[0]) {
            EXPECT_EQ(ui.genderIcon->getFileName(), g.icon);
        }
        // The icon follows the text's real width with a gap of 22, and keeps that place even while
        // hidden.
        EXPECT_FLOAT_EQ(ui.genderIcon->getPositionX(),
                        ui.genderText->getPositionX() + ui.genderText->getContentSize().width + 22);
        EXPECT_EQ(ui.contact->getString(), c.text);
        EXPECT_EQ(ui.device->getString(), d.shown);
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

// A birthday never set reads 未设置 beside the gender's own 未设置, at the
// page's start and after the gender dialog's change; the demo's new accounts
// start with none.
TEST_F(UserInfoPage, ABirthdayNeverSetReadsNotSetBesideTheGender) {
    // The third birthday is text that is no date. It has to read as not set, the same as an empty
    // one.
    const struct {
        const char* birthday;
        std::string shown;
    } cases[] = {{"", "未设置"}, {"1990-08-01", Utils::getConstellation("1990-08-01")}, {"某天", "未设置"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birthday);
        MyUser::setGender(0);
        MyUser::setBirthday(c.birthday);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->widgets().constellation->getString(), c.shown);
        // The event makes the page write the birthday again by another path than the opening did.
        // Nothing in MyUser has changed, so the words must be the same.
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            UserInfoChangeGenderBirthdayDialog::kChangeOk);
        EXPECT_EQ(page->widgets().constellation->getString(), c.shown) << "after the gender dialog";
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    // ZERVA_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time.
    std::ifstream file(ZERVA_SOURCE_DIR "/tests/data/demo/accounts.json");
    Json::Value accounts;
    // A file that is missing or cannot be parsed stops the test here, before any value is read
    // from it.
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &accounts, nullptr));
    EXPECT_EQ(accounts["guest"]["gender"].asInt(), 0);
    EXPECT_EQ(accounts["guest"]["birthday"].asString(), "") << "a new account has set neither";
}

TEST_F(UserInfoPage, MembershipDatesBalancesAndAccount) {
    // The expected text below is made with the same Utils::formatDate, so the test does not depend
    // on the machine's time zone.
    MyUser::setVipValidTime(2114294400);  // 2036-12-31
    // Zero stands for a membership that was never held, which is not the same as one that has
    // ended.
    MyUser::setSvipValidTime(0);
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    const auto& ui = page->widgets();
    EXPECT_EQ(ui.vipValidTitle->getString(), "有效期至：");
    EXPECT_EQ(ui.vipValidValue->getString(), Utils::formatDate(2114294400));
    // The date starts where its title ends, so its place depends on how wide the title's words
    // are.
    EXPECT_FLOAT_EQ(ui.vipValidValue->getPositionX(), 74 + ui.vipValidTitle->getContentSize().width);
    // No date is shown for a membership never held.
    EXPECT_EQ(ui.svipValidTitle->getString(), "未开通");
    EXPECT_EQ(ui.svipValidValue->getString(), "");
    // The balances and texts from here on are the ones the shared fixture gives the account.
    EXPECT_EQ(ui.goldText->getString(), "300");
    EXPECT_EQ(ui.coinText->getString(), "5000");
    EXPECT_EQ(ui.accountId->getString(), "10001");
    EXPECT_EQ(ui.motto->getString(), "今天也要开心");
    EXPECT_EQ(ui.constellation->getString(), Utils::getConstellation("1990-08-01"));
}

TEST_F(UserInfoPage, AMembershipWhoseDayHasPassedSaysItHasExpired) {
    struct Case {
        int vipEnds;
        int svipEnds;
        const char* vipTitle;
        const char* svipTitle;
    };
    // Counted back from the clock, so this membership has ended recently on whatever day the test
    // runs.
    const int yesterday = static_cast<int>(std::time(nullptr)) - 86400;
    // The two memberships are judged apart: in the second case VIP still runs while SVIP has
    // ended.
    const Case cases[] = {
        {1767225600, yesterday, "已过期：", "已过期："},  // 2026-01-01, and a day ago
        {2114294400, 1767225600, "有效期至：", "已过期："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vipEnds);
        MyUser::setVipValidTime(c.vipEnds);
        MyUser::setSvipValidTime(c.svipEnds);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        const auto& ui = page->widgets();
        EXPECT_EQ(ui.vipValidTitle->getString(), c.vipTitle);
        // An ended membership keeps its date. Only the title changes, unlike one never held, which
        // shows no date at all.
        EXPECT_EQ(ui.vipValidValue->getString(), Utils::formatDate(c.vipEnds)) << "the day it ended";
        // 已过期： and 有效期至： differ in width, so the date has to move with the title.
        EXPECT_FLOAT_EQ(ui.vipValidValue->getPositionX(), 74 + ui.vipValidTitle->getContentSize().width);
        EXPECT_EQ(ui.svipValidTitle->getString(), c.svipTitle);
        EXPECT_EQ(ui.svipValidValue->getString(), Utils::formatDate(c.svipEnds));
        Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(UserInfoPage, ButtonsLeadToTheirPagesByTouchKeyAndGamepad) {
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    const auto& ui = page->widgets();
    // The edit button has the focus as soon as the page is open, without any key being pressed.
    EXPECT_EQ(FocusManager::getFocusedWidget(), ui.editButton);

    // Each case carries its own test for the type of page, because a dynamic_cast needs the type
    // written out and cannot take it from the table.
    struct Case {
        cocos2d::ui::Widget* button;
        std::function<bool(cocos2d::Node*)> opened;
        const char* name;
    };
    const Case cases[] = {
        {ui.mySpaceButton, [](cocos2d::Node* n) { return dynamic_cast<UserProfileScene*>(n) != nullptr; }, "my space"},
        {ui.rechargeButton, [](cocos2d::Node* n) { return dynamic_cast<RechargeScene*>(n) != nullptr; }, "recharge"},
        {ui.missionButton, [](cocos2d::Node* n) { return dynamic_cast<TasksScene*>(n) != nullptr; }, "mission"},
        {ui.manageAccountButton, [](cocos2d::Node* n) { return dynamic_cast<SafetyScene*>(n) != nullptr; },
         "manage account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(c.button);
        EXPECT_TRUE(c.opened(Director::getInstance()->getRunningVirtualScene()));
        Director::getInstance()->popScene();
        pump.frames(2);
        // Fatal, because the next click would otherwise go to whatever page was still on top.
        ASSERT_EQ(Director::getInstance()->getRunningVirtualScene(), page);
    }

    // A on the focused edit button opens the modify-profile menu; Escape
    // closes it, and B leaves the page.
    FocusManager::setFocus(ui.editButton);
    // The clicks and page changes above may have moved the focus, so it is put back on the edit
    // button before the pad key is pressed.
    pump.frames(1);
    padStroke(1004);
    ASSERT_NE(shown<ModifyUserProfileDialog>(), nullptr);
    // The dialog was opened with the pad and is closed from the keyboard: either device must work
    // whichever was used before.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(shown<ModifyUserProfileDialog>(), nullptr);
    // Escape closes the dialog only. Were it to reach the page as well, the page would have been
    // left too.
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), page);
    padStroke(1005);
    pump.frames(2);
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), root);
}

// The side panels stack two buttons 82 apart (recharge over mission): each
// stands whole inside its panel and none covers another, so a touch on any
// part of a button reaches that button.
TEST_F(UserInfoPage, TheSidePanelsButtonsStandApartInsideTheirPanels) {
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    const auto& ui = page->widgets();
    struct Case {
        cocos2d::ui::Widget* button;
        cocos2d::Node* panel;
        const char* name;
    };
    const Case cases[] = {
        {ui.vipButton, ui.memberBackground, "vip"},
        {ui.rechargeButton, ui.walletBackground, "recharge"},
        {ui.missionButton, ui.walletBackground, "mission"},
        {ui.manageAccountButton, ui.accountBackground, "manage account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A button and its panel need not have the same parent, so both are measured in world
        // coordinates before they are compared.
        const WorldFrame button = NodeUtils::getWorldFrame(c.button);
        const WorldFrame panel = NodeUtils::getWorldFrame(c.panel);
        EXPECT_GE(button.left, panel.left);
        EXPECT_LE(button.right, panel.right);
        EXPECT_GE(button.bottom, panel.bottom);
        EXPECT_LE(button.top, panel.top);
        // Every pair is compared, including buttons of different panels.
        for (const Case& other : cases) {
            if (&other == &c) continue;
            const WorldFrame o = NodeUtils::getWorldFrame(other.button);
            // Two rectangles are apart when one ends before the other begins in at least one
            // direction. Edges that just meet count as apart.
            const bool apart = button.right <= o.left || o.right <= button.left || button.top <= o.bottom ||
                               o.top <= button.bottom;
            EXPECT_TRUE(apart) << "covers " << other.name;
        }
    }
    // The mission button's upper edge is its own, not the recharge button's.
    const WorldFrame mission = NodeUtils::getWorldFrame(ui.missionButton);
    // Four units below the top edge is still inside the mission button, and is the part that the
    // recharge button above would cover first if the two overlapped.
    const cocos2d::Vec2 upperEdge(mission.centerX, mission.top - 4);
    cocos2d::InputInjector::getInstance()->touchBegan(0, upperEdge);
    // A frame passes between press and release, as with a real touch, so the button can take the
    // press before it is let go.
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->touchEnded(0, upperEdge);
    pump.frames(1);
    EXPECT_NE(dynamic_cast<TasksScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
}

TEST_F(UserInfoPage, QuestionButtonsShowOneTipAtATimeAndATouchElsewhereHidesIt) {
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    const auto& ui = page->widgets();
    EXPECT_FALSE(ui.levelTips->isVisible());
    click(ui.levelQuestion);
    EXPECT_TRUE(ui.levelTips->isVisible());
    // The question button stays highlighted for as long as its tip is open, so the two have to
    // change together.
    EXPECT_TRUE(ui.levelQuestion->isHighlighted());
    // Opening the second tip must close the first and also take the highlight off its button.
    click(ui.faithQuestion);
    EXPECT_TRUE(ui.faithTips->isVisible());
    EXPECT_FALSE(ui.levelTips->isVisible());
    EXPECT_FALSE(ui.levelQuestion->isHighlighted());
    // A second click on the same button closes its tip.
    click(ui.faithQuestion);
    EXPECT_FALSE(ui.faithTips->isVisible());
    click(ui.levelQuestion);
    ASSERT_TRUE(ui.levelTips->isVisible());
    // The tap goes to a spot that belongs to neither question button, so the tip closes because of
    // a touch elsewhere and not because its button was pressed again.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(1700, 1000));
    pump.frames(2);
    EXPECT_FALSE(ui.levelTips->isVisible());
}

TEST_F(UserInfoPage, RedrawsOnAnnouncedChangesOnlyWhileOnScreen) {
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // Changes made between beginUpdate and endUpdate belong together, and the page is looked at
    // only after the update has ended.
    MyUser::beginUpdate();
    MyUser::setNickname("新的名字");
    MyUser::setGold(320);
    MyUser::endUpdate();
    // No frame is pumped before this check, so the redraw has to happen during endUpdate itself
    // and not on the next frame.
    EXPECT_EQ(page->widgets().nickname->getString(), "新的名字");
    EXPECT_EQ(page->widgets().goldText->getString(), "320");

    // Covered by another page: nothing is redrawn until it comes back.
    Director::getInstance()->pushScene(TasksScene::create());
    // The frames let the page change finish, so the user page really is off screen when the gold
    // changes.
    pump.frames(2);
    MyUser::beginUpdate();
    MyUser::setGold(999);
    MyUser::endUpdate();
    // MyUser already holds 999 here, while the covered page still shows the 320 from its last
    // redraw.
    EXPECT_EQ(page->widgets().goldText->getString(), "320");
    Director::getInstance()->popScene();
    pump.frames(2);
    // No further change was announced: coming back on screen is by itself enough to make the page
    // catch up.
    EXPECT_EQ(page->widgets().goldText->getString(), "999");
}

}  // namespace
