// The modify-profile menu: its rows by edition, the right key on a row, the
// nickname quota, the title list, the address branch and the skin choice,
// each against the scripted web API.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "profile/SkinDialog.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "userinfo/ModifyAddressDialog.h"
#include "userinfo/ModifyUserContactDialog.h"
#include "userinfo/SetBackgroudDialog.h"
#include "userinfo/UserInfoChangeGenderBirthdayDialog.h"
#include "userinfo/UserInfoChangeHeadDialog.h"
#include "userinfo/UserInfoChangeMottoDialog.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/ModifyUserTitleDialog.h"
#include "userinfo/UserCenterModifyDilaogItem.h"
#include "userinfo/UserInfoChangeAddDialog.h"
#include "userinfo/UserInfoScene.h"

namespace {

using namespace userinfo_test;
using cocos2d::Director;

// Each test scripts the server's answer first, opens the menu with openMenu() and triggers a row,
// either by a key, by a click or by calling onItemClicked() with the row's constant. The results
// are then read from three places: the dialogs now shown, the requests the scripted API received,
// and the scene events collected in heard. Whether the menu closes is part of each result, since
// it gives way to what a row opens but stays when the server has nothing to offer. Channel and
// membership are global, so tests set them before the menu is built or a row is used.
class ModifyProfileMenu : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        // A failed assertion in the base SetUp does not stop this one by itself, so it is asked
        // for here.
        if (HasFatalFailure()) return;
        for (const char* event : {UserInfoScene::kCanChangeNickname, UserInfoScene::kCantChangeNickname,
                                  UserInfoScene::kChangeSkin}) {
            // A copy for the lambda to own; the callback runs after the loop has ended.
            const std::string name = event;
            Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](cocos2d::EventCustom*) { heard.push_back(name); });
        }
    }
    void TearDown() override {
        for (const char* event : {UserInfoScene::kCanChangeNickname, UserInfoScene::kCantChangeNickname,
                                  UserInfoScene::kChangeSkin}) {
            // Removed by name, since the listeners were not kept. They write to heard and must be
            // gone before the fixture is.
            Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(event);
        }
        // The channel is global, so the edition found at the start is put back for later tests.
        setChannel(savedChannel);
        UserInfoFixture::TearDown();
    }
    // Switches the edition. applyVersionInfo takes the whole record, so the current version name
    // and code are copied over and only the channel is meant to change.
    void setChannel(const std::string& channel) {
        Global::VersionInfo info;
        info.channelName = channel;
        info.versionName = Global::getVersionName();
        info.versionCode = Global::getVersionCode();
        info.renderFps = 30;
        Global::applyVersionInfo(info);
    }
    // Builds the menu for the channel now set, shows it and runs two frames. A null result has
    // already been recorded as a failure, and callers stop on it.
    ModifyUserProfileDialog* openMenu() {
        ModifyUserProfileDialog* menu = ModifyUserProfileDialog::create();
        EXPECT_NE(menu, nullptr);
        if (!menu) return nullptr;
        menu->show();
        pump.frames(2);
        return menu;
    }
    // The rows found below the list, top to bottom. Their positions match the row constants of the
    // menu, which is what lets a test use such a constant as an index.
    std::vector<UserCenterModifyDilaogItem*> rows(ModifyUserProfileDialog* menu) {
        return webapi_test::descendantsOf<UserCenterModifyDilaogItem>(menu->getList());
    }
    // Closing takes some frames, so this polls. It returns false on a timeout, leaving the caller
    // to judge.
    bool menuGone() {
        return pumpUntil([this] { return shown<ModifyUserProfileDialog>() == nullptr; });
    }

    std::vector<std::string> heard;
    // Set when the fixture is constructed, which is before SetUp and so before a test can change
    // the channel.
    std::string savedChannel = Global::getChannelName();
};

// The address row exists in two of the three editions and is added at the end, so the other rows
// keep their places.
TEST_F(ModifyProfileMenu, ListsEightRowsOrNineWithTheAddressByEdition) {
    struct Case {
        const char* channel;
        size_t rows;
    };
    for (const Case& c : {Case{"zerva", 8}, Case{"saltero", 9}, Case{"zervaen", 9}}) {
        SCOPED_TRACE(c.channel);
        setChannel(c.channel);
        ModifyUserProfileDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        const auto found = rows(menu);
        ASSERT_EQ(found.size(), c.rows);
        EXPECT_EQ(found.front()->getText(), "修改头像");
        // With 9 rows the last is the address; with 8 it is gender and birthday, the row before
        // it.
        EXPECT_EQ(found.back()->getText(), c.rows == 9 ? "收货地址" : "性别和生日");
        EXPECT_EQ(FocusManager::getFocusedWidget(), found.front());
        menu->dismiss();
        pump.frames(2);
    }
}

// VIP is set so that the nickname row answers at once without a request. The key's effect can then
// be checked right after the stroke.
TEST_F(ModifyProfileMenu, RightKeyOnTheFocusedRowActsAsItsClick) {
    MyUser::setVip(true);
    ModifyUserProfileDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const auto found = rows(menu);
    // Row 1 is used below, so a shorter list has to stop the test here.
    ASSERT_GE(found.size(), 2u);
    // The focus is on the avatar row: the nickname row hears nothing.
    FocusManager::setFocus(found[1]);
    pump.frames(1);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(heard, std::vector<std::string>{UserInfoScene::kCanChangeNickname});
    EXPECT_TRUE(menuGone());
    // No request went out, so the event came from the membership and not from a quota.
    EXPECT_TRUE(requestsOf("get_user_action_info").empty());
}

// For rows that need no answer before they open. Each must replace the menu and give its dialog
// the same shade and back key.
TEST_F(ModifyProfileMenu, EachDirectRowOpensItsDialogInPlaceOfTheMenu) {
    // The avatar dialog asks for its list as it opens, so an answer has to be ready; an empty list
    // will do.
    api.answer("User", "get_header_image", webapitest::WebApiReply::ok(R"("headimg_data":[])"));
    struct Case {
        int row;
        // The rows open different classes, so each case brings its own search and returns the
        // result as the common Dialog.
        std::function<Dialog*()> opened;
        std::set<int> backKeys;
    };
    const Case cases[] = {
        {ModifyUserProfileDialog::kHead, [this] { return shown<UserInfoChangeHeadDialog>(); }, {1005}},
        {ModifyUserProfileDialog::kBackground, [this] { return shown<SetBackgroudDialog>(); }, {1005}},
        {ModifyUserProfileDialog::kMotto, [this] { return shown<UserInfoChangeMottoDialog>(); }, {1005}},
        {ModifyUserProfileDialog::kContact, [this] { return shown<ModifyUserContactDialog>(); }, {1005}},
        {ModifyUserProfileDialog::kGenderBirthday, [this] { return shown<UserInfoChangeGenderBirthdayDialog>(); },
         {1005}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ModifyUserProfileDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        // The list scrolled to the row, as the user would.
        menu->getList()->jumpToItem(c.row, cocos2d::Vec2(0.5f, 0.5f), cocos2d::Vec2(0.5f, 0.5f));
        pump.frames(1);
        // at() throws if the list has fewer rows than the constant expects, where a plain index
        // would read past the end.
        click(rows(menu).at(static_cast<size_t>(c.row)));
        ASSERT_TRUE(pumpUntil([&] { return c.opened() != nullptr; }));
        EXPECT_TRUE(menuGone());
        Dialog* dialog = c.opened();
        EXPECT_EQ(dialog->getShadeType(), Dialog::kShadePicture);
        EXPECT_EQ(dialog->getBackKeys(), c.backKeys);
        EXPECT_TRUE(settle());
        // Dismissed before the next case, which has to find its own dialog and not this one.
        dialog->dismiss();
        pump.frames(2);
    }
}

TEST_F(ModifyProfileMenu, NicknameQuotaComesOneFrameAfterTheAnswer) {
    struct Case {
        const char* name;
        webapitest::WebApiReply reply;
        std::vector<std::string> events;
    };
    // Only a count of 0 allows the change. A count of 1, a record without the count and no record
    // at all all refuse it. A failed or unreadable answer raises neither event, so no wrong
    // verdict is given.
    const Case cases[] = {
        {"none used", webapitest::WebApiReply::ok(R"("user_operation_info":{"modify_nickname_num":0})"),
         {UserInfoScene::kCanChangeNickname}},
        {"one used", webapitest::WebApiReply::ok(R"("user_operation_info":{"modify_nickname_num":1})"),
         {UserInfoScene::kCantChangeNickname}},
        {"no count", webapitest::WebApiReply::ok(R"("user_operation_info":{"account":"10001"})"),
         {UserInfoScene::kCantChangeNickname}},
        {"no record", webapitest::WebApiReply::ok(), {UserInfoScene::kCantChangeNickname}},
        {"refused", webapitest::WebApiReply::failure(3, "稍后再试"), {}},
        {"not json", webapitest::WebApiReply::malformed(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // Requests add up across the cases, so each case waits for one more than there were.
        const size_t before = requestsOf("get_user_action_info").size();
        api.answerOnce("User", "get_user_action_info", c.reply);
        ModifyUserProfileDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        menu->onItemClicked(ModifyUserProfileDialog::kNickname);
        // The verdict depends on the server, so nothing may be announced by the time the click
        // returns.
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(menuGone());
        ASSERT_TRUE(waitForRequests("get_user_action_info", before + 1));
        if (c.events.empty()) {
            // With no event to wait for, the test waits for the answer to be dealt with; an empty
            // log would prove nothing before that.
            ASSERT_TRUE(pumpUntilAnswered());
        } else {
            EXPECT_TRUE(pumpUntil([&] { return heard.size() >= c.events.size(); }));
        }
        // Compares the full list, so a second or contradicting event fails as well.
        EXPECT_EQ(heard, c.events);
        EXPECT_TRUE(messages().empty());
    }
}

// Members skip the quota: the event is there as soon as the click returns, without a trip to the
// server.
TEST_F(ModifyProfileMenu, VipAndSvipMayRenameWithoutAsking) {
    for (int member = 0; member < 2; ++member) {
        heard.clear();
        // Round 0 is VIP alone and round 1 is SVIP alone, so each has to be enough by itself.
        MyUser::setVip(member == 0);
        MyUser::setSvip(member == 1);
        ModifyUserProfileDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        menu->onItemClicked(ModifyUserProfileDialog::kNickname);
        EXPECT_EQ(heard, std::vector<std::string>{UserInfoScene::kCanChangeNickname});
        EXPECT_TRUE(menuGone());
    }
    // Checked once after both rounds, since the log covers the whole test.
    EXPECT_TRUE(requestsOf("get_user_action_info").empty());
}

// One menu goes through three answers in turn: no titles, a refusal, then one title. It must
// survive the first two and close only for the third.
TEST_F(ModifyProfileMenu, EmptyTitleListToastsAndKeepsTheMenu) {
    api.answerOnce("User", "get_title_by_account", webapitest::WebApiReply::ok(R"("account_titles":[])"));
    ModifyUserProfileDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->onItemClicked(ModifyUserProfileDialog::kTitle);
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_TRUE(settle());
    EXPECT_EQ(toasts(), std::vector<std::string>{"您还没有头衔，去商城看看吧"});
    // The same object and not merely some menu, so it was kept open and not closed and reopened.
    EXPECT_EQ(shown<ModifyUserProfileDialog>(), menu);
    EXPECT_EQ(shown<ModifyUserTitleDialog>(), nullptr);

    // A failed transfer: the waiting request's toast, the menu stays.
    clearToasts();
    api.answerOnce("User", "get_title_by_account", webapitest::WebApiReply::failure(7, "头衔服务维护中"));
    menu->onItemClicked(ModifyUserProfileDialog::kTitle);
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    // For a refusal the toast carries the server's text with its code in brackets, here 7.
    EXPECT_EQ(toasts(), std::vector<std::string>{"头衔服务维护中(7)"});
    EXPECT_EQ(shown<ModifyUserProfileDialog>(), menu);

    // Titles: the title dialog replaces the menu.
    api.answerOnce("User", "get_title_by_account",
                   webapitest::WebApiReply::ok(R"("account_titles":[{"account_title_id":3,"account_title_name":"勇者"}])"));
    menu->onItemClicked(ModifyUserProfileDialog::kTitle);
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyUserTitleDialog>() != nullptr; }));
    EXPECT_TRUE(menuGone());
}

// The province id decides: above 0 an address counts as stored and is shown; missing, 0 or
// negative leads to the form for a new one.
TEST_F(ModifyProfileMenu, StoredAddressOpensTheViewElseTheChange) {
    setChannel("saltero");
    struct Case {
        const char* user;
        bool view;
    };
    // The first case has a name but no province, so a name alone is not an address. The last id is
    // 2 to the power of 32 plus 1, more than a 32-bit int can hold, and still counts as stored.
    const Case cases[] = {
        {R"({"name":"张三"})", false},
        {R"({"province_id":0})", false},
        {R"({"province_id":-3})", false},
        {R"({"province_id":11,"name":"张三"})", true},
        {R"({"province_id":4294967297})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        api.answerOnce("User", "user_address_info",
                       webapitest::WebApiReply::ok(std::string(R"("content":{"user":)") + c.user + "}"));
        ModifyUserProfileDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        menu->onItemClicked(ModifyUserProfileDialog::kAddress);
        // Waits for either dialog, so that a wrong one fails in the checks below and not by a
        // timeout here.
        ASSERT_TRUE(pumpUntil([this] {
            return shown<ModifyAddressDialog>() != nullptr || shown<UserInfoChangeAddDialog>() != nullptr;
        }));
        EXPECT_TRUE(menuGone());
        EXPECT_EQ(shown<ModifyAddressDialog>() != nullptr, c.view);
        // Together with the line above this makes sure that exactly one of the two is open.
        EXPECT_EQ(shown<UserInfoChangeAddDialog>() != nullptr, !c.view);
        if (auto* view = shown<ModifyAddressDialog>()) view->dismiss();
        if (auto* change = shown<UserInfoChangeAddDialog>()) change->dismiss();
        pump.frames(2);
    }
    // Down: a toast, and the menu stays.
    api.answerOnce("User", "user_address_info", webapitest::WebApiReply::dropped());
    ModifyUserProfileDialog* menu = openMenu();
    menu->onItemClicked(ModifyUserProfileDialog::kAddress);
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_TRUE(settle());
    // No address could be fetched, so the user is left where another try is possible.
    EXPECT_EQ(shown<ModifyUserProfileDialog>(), menu);
}

// Saves the current skin without choosing another one, and follows the id from the list answer to
// the save request.
TEST_F(ModifyProfileMenu, SkinSaveReportsTheCurrentSkinWithZeroAsDefault) {
    struct Case {
        const char* now;
        const char* reported;
    };
    // The dialog keeps the id "0" as it is; only the save request turns it into "default". Other
    // ids, such as "7", are sent unchanged.
    for (const Case& c : {Case{"7", "7"}, Case{"0", "default"}}) {
        SCOPED_TRACE(c.now);
        heard.clear();
        api.answerOnce("Skin", "get_user_skin_list",
                       webapitest::WebApiReply::ok(std::string(R"("content":{"now_skin_id":")") + c.now +
                                                   R"(","skins":[]})"));
        // Queued before the menu opens, so that the save finds its answer waiting.
        api.answerOnce("Skin", "checkout_user_skin", webapitest::WebApiReply::ok());
        const size_t before = requestsOf("checkout_user_skin").size();
        ModifyUserProfileDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        menu->onItemClicked(ModifyUserProfileDialog::kSkin);
        EXPECT_TRUE(menuGone());
        ASSERT_TRUE(pumpUntil([this] { return shown<SkinDialog>() != nullptr; }));
        EXPECT_TRUE(settle());
        SkinDialog* skins = shown<SkinDialog>();
        EXPECT_EQ(skins->getCurrentSkinId(), c.now);
        EXPECT_EQ(webapi_test::buttonTitles(skins), (std::vector<std::string>{"取消", "保存并预览"}));
        // Button 1 is the save button, as the order of the titles just checked shows.
        click(skins->getButton(1));
        ASSERT_TRUE(waitForRequests("checkout_user_skin", before + 1));
        EXPECT_EQ(requestsOf("checkout_user_skin").back().param("skin_id"), c.reported);
        ASSERT_TRUE(pumpUntil([this] { return !heard.empty(); }));
        // The scene is told once, and only the skin event is heard.
        EXPECT_EQ(heard, std::vector<std::string>{UserInfoScene::kChangeSkin});
        EXPECT_TRUE(pumpUntil([this] { return shown<SkinDialog>() == nullptr; }));
        EXPECT_TRUE(settle());
    }
}

}  // namespace
