// Skins: the sheets the skin service puts into and takes out of the frame
// cache, its list and report calls, and the user information page wearing
// the skin its web API answer names.
#include <string>
#include <vector>

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "profile/SkinManagement.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/UserInfoScene.h"

namespace {

using namespace userinfo_test;
using cocos2d::Color3B;
using cocos2d::SpriteFrameCache;

// Tells only that some frame has this name, not which sheet it came from. Where that matters the
// tests compare frame pointers instead.
bool hasFrame(const char* name) { return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr; }

// Carries only the id and the two file addresses. Colours are left out, as the tests using this
// look at sheets and not at the page.
ptc::skin skinRecord(const SkinSpec& spec) {
    ptc::skin skin;
    skin.set_skin_id(spec.id);
    skin.set_pic_url(spec.picUrl);
    skin.set_plist_url(spec.plistUrl);
    return skin;
}

// Tests of the skin service on its own, without a page. The service is a single shared instance,
// so a sheet worn by one load is still there for the next one in the same test.
class Skins : public UserInfoFixture {
protected:
    // Loads through the service and waits until its waiting dialog closed.
    int load(const ptc::skin& skin) {
        // The result is how often the callback ran: 1 for a finished load, 0 for a failed one. The
        // callback writes to this local by reference, so the function must not return before the
        // load has ended, which is what settle() waits for.
        int calls = 0;
        SkinManagement::getInstance()->loadSkin(skin, [&calls](const ptc::skin&) { ++calls; });
        pump.frames(1);
        EXPECT_TRUE(settle());
        return calls;
    }
};

TEST_F(Skins, WearingAThenBLeavesOnlyBsFramesAndNeverTheInterfacesOwn) {
    // The pointer is kept, not just the name, because a skin's frame with the same name would
    // otherwise pass for the interface's own.
    cocos2d::SpriteFrame* interfaceButton = SpriteFrameCache::getInstance()->getSpriteFrameByName("button_normal.png");
    ASSERT_NE(interfaceButton, nullptr);
    // Sheet a clashes on purpose with the interface through button_normal.png, and with sheet b
    // through PerSkin_background.jpg. The frames named a_only and b_only show whose sheet is in
    // the cache.
    const SkinSpec a = publishSkin("a", {"PerSkin_background.jpg", "a_only.png", "button_normal.png"});
    const SkinSpec b = publishSkin("b", {"PerSkin_background.jpg", "b_only.png"});

    EXPECT_EQ(load(skinRecord(a)), 1);
    EXPECT_TRUE(hasFrame("a_only.png"));
    // The same object as before the load, so a's frame of that name did not replace it.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("button_normal.png"), interfaceButton);
    EXPECT_EQ(load(skinRecord(b)), 1);
    EXPECT_FALSE(hasFrame("a_only.png"));
    EXPECT_TRUE(hasFrame("b_only.png"));
    // Both sheets have this name. If a's frames were taken out by name after b's had gone in, b's
    // background would be lost with them.
    EXPECT_TRUE(hasFrame("PerSkin_background.jpg"));
    const std::string bSheet = SkinManagement::getInstance()->getLoadedSheet();
    EXPECT_FALSE(bSheet.empty());

    // Once more: the files come from the image cache, the frames again.
    const int hits = media.hits("/skins/b/skin.plist") + media.hits("/skins/b/skin.png");
    EXPECT_EQ(load(skinRecord(b)), 1);
    EXPECT_EQ(media.hits("/skins/b/skin.plist") + media.hits("/skins/b/skin.png"), hits);
    EXPECT_TRUE(hasFrame("b_only.png"));
    EXPECT_EQ(SkinManagement::getInstance()->getLoadedSheet(), bSheet);

    SkinManagement::getInstance()->unloadSkin();
    EXPECT_FALSE(hasFrame("b_only.png"));
    EXPECT_FALSE(hasFrame("PerSkin_background.jpg"));
    // Sheet a listed this name as well and was taken out when b was put on. The unchanged pointer
    // shows that neither that change nor this unload touched the interface's frame.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("button_normal.png"), interfaceButton);
    EXPECT_EQ(SkinManagement::getInstance()->getLoadedSheet(), "");
    SkinManagement::getInstance()->unloadSkin();  // nothing worn: nothing happens
    EXPECT_TRUE(hasFrame("button_normal.png"));
}

TEST_F(Skins, AFileThatCannotBeFetchedEndsTheLoadWithoutItsCallback) {
    const SkinSpec a = publishSkin("a", {"PerSkin_background.jpg", "a_only.png"});
    ASSERT_EQ(load(skinRecord(a)), 1);
    struct Case {
        const char* name;
        ptc::skin skin;
    };
    // Both bad records start as copies of the good one and have one address spoiled: the first its
    // plist, the second its picture. Either file failing alone must be enough to end the load.
    ptc::skin missing = skinRecord(a);
    missing.set_skin_id("missing");
    missing.set_plist_url(mediaUrl("/skins/none/skin.plist"));  // 404
    ptc::skin empty = skinRecord(a);
    empty.set_skin_id("empty");
    empty.set_pic_url("");
    const Case cases[] = {{"a sheet that is not there", missing}, {"no picture address", empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed load never runs the callback, so a caller cannot count on being told this way.
        EXPECT_EQ(load(c.skin), 0);
        // The worn sheet may be taken out only once the new files are there. Dropping it at the
        // start of a load would leave no skin at all after a failure.
        EXPECT_TRUE(hasFrame("a_only.png")) << "the worn sheet stays";
        // The waiting dialog has to close on a failure as well, or it would go on covering the
        // interface.
        EXPECT_TRUE(shownOf<DialogWaiting>().empty());
    }
}

TEST_F(Skins, ListFailuresShowWhatTheRequestPromises) {
    struct Case {
        webapitest::WebApiReply reply;
        std::vector<std::string> toasts;
        const char* message;  // empty: none
    };
    // A dropped connection gives only a dialog. A refusal shows its reason as a toast, and code 3
    // adds a dialog with the code in brackets, \"(3)\". The codes -1024 and 100000005 stop at the
    // toast.
    const Case cases[] = {
        {webapitest::WebApiReply::dropped(), {}, "网络连接失败，请检查网络后重试(52)"},
        {webapitest::WebApiReply::failure(3, "皮肤服务维护中"), {"皮肤服务维护中"}, "皮肤服务维护中(3)"},
        {webapitest::WebApiReply::failure(-1024, "登录已过期"), {"登录已过期"}, ""},
        {webapitest::WebApiReply::failure(100000005, "稍后再试"), {"稍后再试"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        clearToasts();
        api.answerOnce("Skin", "get_user_skin_list", c.reply);
        int called = 0;
        SkinManagement::getInstance()->getUserSkinList([&called](ptc::GetUserSkin::response*) { ++called; });
        pump.frames(1);
        ASSERT_TRUE(settle());
        pump.frames(2);
        // The list callback stays silent on every failure, so the toast and the dialog are all
        // that comes of it.
        EXPECT_EQ(called, 0);
        EXPECT_EQ(toasts(), c.toasts);
        const auto boxes = messages();
        // The first character of an empty text is the terminating zero, so such a row expects no
        // dialog and any other row exactly one.
        ASSERT_EQ(boxes.size(), c.message[0] ? 1u : 0u);
        if (!boxes.empty()) {
            EXPECT_EQ(webapi_test::messageOf(boxes[0]), c.message);
            EXPECT_EQ(webapi_test::buttonTitles(boxes[0]), std::vector<std::string>{"确定"});
            boxes[0]->dismiss();
            pump.frames(1);
        }
    }
    api.answerOnce("Skin", "get_user_skin_list",
                   webapitest::WebApiTestServer::success(
                       R"("content":{"now_skin_id":"s2","skins":[{"skin_id":"s1"},{"skin_id":"s2"}]})"));
    std::string worn;
    size_t count = 0;
    // What is needed is copied out inside the callback, so the answer's pointer is not used
    // afterwards. A worn id that is no longer empty also serves as the sign that the answer has
    // come.
    SkinManagement::getInstance()->getUserSkinList([&](ptc::GetUserSkin::response* answer) {
        worn = answer->content().now_skin_id();
        count = answer->content().skins().size();
    });
    ASSERT_TRUE(pumpUntil([&] { return !worn.empty(); }));
    EXPECT_EQ(worn, "s2");
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(requestsOf("get_user_skin_list").back().param("logintoken"), webapi_test::kToken);
}

TEST_F(Skins, ReportCallsBackOnlyWhenTheServerTookIt) {
    webapi_test::LogCapture log;
    // Searches all lines captured so far, so it can be polled while frames run.
    auto reported = [&log] {
        for (const std::string& line : log.lines()) {
            if (line.find("report skin:ok") != std::string::npos) return true;
        }
        return false;
    };
    // The standing answer is success. Each answerOnce below stands in for it for a single request,
    // after which success applies again.
    api.answer("Skin", "checkout_user_skin", webapitest::WebApiTestServer::success());
    // Refused: the reason as a toast, no callback.
    int called = 0;
    api.answerOnce("Skin", "checkout_user_skin", webapitest::WebApiReply::failure(4, "未拥有该皮肤"));
    SkinManagement::getInstance()->reportSelectedSkin("s7", [&called] { ++called; });
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"未拥有该皮肤"});
    EXPECT_EQ(requestsOf("checkout_user_skin").back().param("skin_id"), "s7");

    // No answer at all: silent.
    clearToasts();
    api.answerOnce("Skin", "checkout_user_skin", webapitest::WebApiReply::dropped());
    SkinManagement::getInstance()->reportSelectedSkin("s7", [&called] { ++called; });
    // The count runs over the whole test: the refused report was the first, this one is the
    // second.
    ASSERT_TRUE(waitForRequests("checkout_user_skin", 2));
    // The request having arrived says nothing about its end. Without this wait the checks for no
    // toast and no callback would pass too early.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(called, 0);

    // Taken: the callback, then the log line; no callback is fine too.
    SkinManagement::getInstance()->reportSelectedSkin("s8", [&called] { ++called; });
    ASSERT_TRUE(pumpUntil([&] { return called == 1; }));
    // The log line is written after the callback, so it needs a wait of its own.
    ASSERT_TRUE(pumpUntil(reported));
    SkinManagement::getInstance()->reportSelectedSkin("default", nullptr);
    // The fourth report of the test, after the refused, the dropped and the taken one. Here the id
    // \"default\" goes to the server like any other.
    ASSERT_TRUE(waitForRequests("checkout_user_skin", 4));
    EXPECT_EQ(requestsOf("checkout_user_skin").back().param("skin_id"), "default");
    EXPECT_TRUE(toasts().empty());
}

class PageSkin : public UserInfoFixture {};

TEST_F(PageSkin, DefaultAndSkinLooks) {
    // Values are six hex digits without a leading sign, two each for red, green and blue:
    // \"112233\" must become Color3B(0x11, 0x22, 0x33) on the page title.
    const std::map<std::string, std::string> colours = {
        {"PerSkin_Title_color", "112233"},   {"PerSkin_Data_color", "00FF00"},
        {"PerSkin_DataTitle_color", "0000FF"}, {"PerSkin_Member_color", "FF0000"},
        {"PerSkin_Wallet_color", "ABCDEF"},   {"PerSkin_Account_color", "123456"},
        {"btn_seleted", "FFFF00"},  // btn_normal missing: white
    };
    const SkinSpec full = publishSkin("full", {"PerSkin_background.jpg", "skin_normal.png", "skin_select.png"}, colours);
    const SkinSpec noSelect = publishSkin("noselect", {"PerSkin_background.jpg", "skin_normal.png"}, colours);
    const SkinSpec noBackground = publishSkin("nobg", {"skin_normal.png", "skin_select.png"}, colours);
    const SkinSpec capital = publishSkin("Default", {"PerSkin_background.jpg"}, colours);
    // Neither of these two is published and neither has file addresses. An empty id and the id
    // \"default\" must both give the plain look.
    SkinSpec blank{"", {}, "", ""};
    SkinSpec plain{"default", {}, "", ""};

    struct Case {
        const SkinSpec* skin;
        bool skinned;            // colours from the skin
        bool skinBackground;     // the skin's background instead of the panels
        const char* buttonNormal;
    };
    // Colours need only a worn skin, and the background only its own frame. The buttons need all
    // three: with skin_select.png or the background missing they keep button_normal.png, even
    // though skin_normal.png is there. The first three rows go from plain to skinned and back, so
    // a skin's look must not leak into the next page.
    const Case cases[] = {
        {&plain, false, false, "button_normal.png"},
        {&full, true, true, "skin_normal.png"},
        {&blank, false, false, "button_normal.png"},
        {&noSelect, true, true, "button_normal.png"},
        {&noBackground, true, false, "button_normal.png"},
        {&capital, true, true, "button_normal.png"},  // "Default" is a skin like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("skin '" + c.skin->id + "'");
        // The skin is set before the page opens, because the page takes its look from the web
        // API's answer.
        wearSkin(*c.skin);
        UserInfoScene* page = openPage();
        ASSERT_NE(page, nullptr);
        const auto& ui = page->widgets();
        EXPECT_EQ(ui.pageTitle->getColor(), c.skinned ? Color3B(0x11, 0x22, 0x33) : Color3B::WHITE);
        EXPECT_EQ(ui.levelText->getColor(), c.skinned ? Color3B::GREEN : Color3B::WHITE);
        EXPECT_EQ(ui.vipValidTitle->getColor(), c.skinned ? Color3B::RED : Color3B::WHITE);
        EXPECT_EQ(ui.coinText->getColor(), c.skinned ? Color3B(0xAB, 0xCD, 0xEF) : Color3B::WHITE);
        EXPECT_EQ(ui.editButton->getNormalTitleColor(), Color3B::WHITE);
        // The pressed colour comes from btn_seleted, \"FFFF00\", which is 255, 255, 0.
        EXPECT_EQ(ui.editButton->getPressedTitleColor(), c.skinned ? Color3B(255, 255, 0) : Color3B::WHITE);
        // This button tells the two looks apart: green by default, and white under a skin because
        // btn_normal is missing. The edit button's normal title is white either way.
        EXPECT_EQ(ui.vipButton->getNormalTitleColor(), c.skinned ? Color3B::WHITE : Color3B::GREEN);
        EXPECT_EQ(ui.panelTitleBackgrounds[0]->isVisible(), !c.skinned);
        EXPECT_EQ(ui.skinBackground->isVisible(), c.skinBackground);
        // Exactly one of the two backgrounds shows, and the back icon goes along with the basic
        // one.
        EXPECT_EQ(ui.basicBackground->isVisible(), !c.skinBackground);
        EXPECT_EQ(ui.backIcon->isVisible(), !c.skinBackground);
        if (c.skinBackground) {
            EXPECT_EQ(ui.skinBackground->getFileName(), "PerSkin_background.jpg");
        }
        for (ZervaButton* button : {ui.editButton, ui.vipButton, ui.manageAccountButton}) {
            EXPECT_EQ(button->getNormalFileName(), c.buttonNormal);
        }
        // Independent of the page's widgets: the service must hold a sheet for every real skin,
        // the one without a background included, and none after a plain or blank one.
        const bool sheetWorn = !SkinManagement::getInstance()->getLoadedSheet().empty();
        EXPECT_EQ(sheetWorn, c.skinned);
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(PageSkin, TwoQuickChangesApplyOnlyTheLatest) {
    const SkinSpec red = publishSkin("red", {"PerSkin_background.jpg"}, {{"PerSkin_Title_color", "FF0000"}});
    const SkinSpec blue = publishSkin("blue", {"PerSkin_background.jpg"}, {{"PerSkin_Title_color", "0000FF"}});
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // Taken after the page has opened, so requests made while opening do not count towards the two
    // changes.
    const size_t before = requestsOf("get_users_info").size();
    wearSkin(red);
    // The first change is answered late and with red written out in full. The second request goes
    // out before that answer arrives, so the answers come back in the opposite order to the
    // questions.
    api.answerOnce("User", "get_users_info",
                   webapitest::WebApiReply::ok("\"users_info\":[{\"skin\":{\"skin_id\":\"red\",\"color\":"
                                               "{\"PerSkin_Title_color\":\"FF0000\"},\"pic_url\":\"" +
                                               red.picUrl + "\",\"plist_url\":\"" + red.plistUrl + "\"}}]")
                       .delayed(400));
    dispatch(UserInfoScene::kChangeSkin);
    ASSERT_TRUE(waitForRequests("get_users_info", before + 1));
    wearSkin(blue);
    dispatch(UserInfoScene::kChangeSkin);
    ASSERT_TRUE(waitForRequests("get_users_info", before + 2));
    // No pending request means the page has dealt with the latest change, while the delayed red
    // answer may still be on its way.
    ASSERT_TRUE(pumpUntil([&] { return page->getPendingSkinRequest() == nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->widgets().pageTitle->getColor(), Color3B::BLUE);
    // Once the first answer has come too, the latest still holds.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(page->widgets().pageTitle->getColor(), Color3B::BLUE);
    const auto asked = requestsOf("get_users_info").back();
    EXPECT_EQ(asked.param("account_ids"), "10001");
    EXPECT_EQ(asked.param("extra"), "s");
}

TEST_F(PageSkin, AnEmptyOrRefusedAnswerKeepsTheLook) {
    const SkinSpec green = publishSkin("green", {"PerSkin_background.jpg"}, {{"PerSkin_Title_color", "00FF00"}});
    wearSkin(green);
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // Green differs from the plain look's white, so the checks below can tell a kept skin from a
    // reset one.
    ASSERT_EQ(page->widgets().pageTitle->getColor(), Color3B::GREEN);
    // Three ways to learn nothing about a skin: a success with an empty list, a refusal, and an
    // answer that cannot be read.
    const webapitest::WebApiReply replies[] = {webapitest::WebApiReply::ok("\"users_info\":[]"),
                                               webapitest::WebApiReply::failure(9, "no"),
                                               webapitest::WebApiReply::malformed()};
    for (const auto& reply : replies) {
        api.answerOnce("User", "get_users_info", reply);
        dispatch(UserInfoScene::kChangeSkin);
        pump.frames(1);
        // Each of the three must also clear the pending request. One left standing would keep this
        // wait from ending well.
        ASSERT_TRUE(pumpUntil([&] { return page->getPendingSkinRequest() == nullptr; }));
        EXPECT_EQ(page->widgets().pageTitle->getColor(), Color3B::GREEN);
        EXPECT_TRUE(page->widgets().skinBackground->isVisible());
    }
}

}  // namespace
