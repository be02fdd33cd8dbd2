// The changes that land on the user information page: nickname, motto and
// avatar as the server gets them, what the page and MyUser show afterwards,
// and the guest's reminder to register.
#include <fstream>
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "account/VisitorRegisterTipsDialog.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "platform/CCFileUtils.h"
#include "purchase/BuyVipScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "userinfo/PictureFileCheck.h"
#include "userinfo/UserInfoChangeMottoDialog.h"
#include "userinfo/UserInfoChangeNicknameDialog.h"
#include "userinfo/UserInfoScene.h"

namespace {

using namespace userinfo_test;
using cocos2d::Director;

// The page is already open when a test begins, and the standing answers accept each change. Tests
// then drive the page through its events or a dialog, and a test that needs a refusal puts a
// one-time reply in front.
class UserInfoChanges : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        if (HasFatalFailure()) return;
        api.answer("Client", "modify_nick_name", webapitest::WebApiTestServer::success());
        // The module is written in lower case here because that is how the motto request sends it,
        // as the motto test checks.
        api.answer("user", "set_account_info", webapitest::WebApiTestServer::success());
        // The answer carries the address of the new avatar. MyUser and the page must take it from
        // here, whatever picture was chosen or uploaded.
        api.answer("User", "set_headimage",
                   webapitest::WebApiTestServer::success("\"headimg_url\":\"" + mediaUrl("/heads/new.png") + "\""));
        serve("/heads/new.png", pngOf(64, 64));
        page = openPage();
        ASSERT_NE(page, nullptr);
    }
    // Walks the whole tree below the dialog with a stack of its own. The last child is visited
    // first, so the order is not the one on screen; pick a button by its title, not its position.
    // The dialog must not be null.
    std::vector<cocos2d::ui::Button*> buttonsOf(cocos2d::Node* dialog) {
        std::vector<cocos2d::ui::Button*> found;
        std::vector<cocos2d::Node*> stack{dialog};
        while (!stack.empty()) {
            cocos2d::Node* node = stack.back();
            stack.pop_back();
            if (auto* button = dynamic_cast<cocos2d::ui::Button*>(node)) found.push_back(button);
            for (cocos2d::Node* child : node->getChildren()) stack.push_back(child);
        }
        return found;
    }
    // Gives the first button with exactly this title, or null when there is none.
    cocos2d::ui::Button* buttonTitled(cocos2d::Node* dialog, const std::string& title) {
        for (auto* button : buttonsOf(dialog)) {
            if (button->getTitleText() == title) return button;
        }
        return nullptr;
    }
    UserInfoScene* page = nullptr;
};

TEST_F(UserInfoChanges, NicknameQuotaOpensTheDialogOrOffersMembership) {
    dispatch(UserInfoScene::kCantChangeNickname);
    pump.frames(1);
    EXPECT_EQ(shown<UserInfoChangeNicknameDialog>(), nullptr);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), (std::vector<std::string>{"取消", "开通会员"}));
    // Button 1 is the second title in the list above, 开通会员.
    click(messages()[0]->getButton(1));
    pump.frames(2);
    EXPECT_NE(dynamic_cast<BuyVipScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // The membership page is taken off again so that the user page is the running one when the
    // second event arrives.
    Director::getInstance()->popScene();
    pump.frames(2);

    dispatch(UserInfoScene::kCanChangeNickname);
    pump.frames(1);
    auto* dialog = shown<UserInfoChangeNicknameDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getInput()->getString(), kNickname);
    // The whole set is compared, so any further key that closed the dialog would fail here.
    EXPECT_EQ(dialog->getBackKeys(), std::set<int>{1005});
}

TEST_F(UserInfoChanges, NicknameDialogRefusesBadLengthsAndClosesOnlyOnSuccess) {
    dispatch(UserInfoScene::kCanChangeNickname);
    pump.frames(1);
    auto* dialog = shown<UserInfoChangeNicknameDialog>();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* change = buttonTitled(dialog, "修改");
    ASSERT_NE(change, nullptr);

    // An empty entry is refused; a longer one never gets past the input.
    dialog->getInput()->setString("");
    click(change);
    EXPECT_EQ(toasts(), std::vector<std::string>{"昵称不能为空"});
    // Thirteen characters go in and the input keeps the first twelve. With the empty entry refused
    // as well, no bad length has become a request by the check below.
    dialog->getInput()->setString("一二三四五六七八九十一二三");
    EXPECT_EQ(dialog->getInput()->getString(), "一二三四五六七八九十一二");
    EXPECT_TRUE(requestsOf("modify_nick_name").empty());

    // A refusal by the server keeps the dialog for another try.
    clearToasts();
    api.answerOnce("Client", "modify_nick_name", webapitest::WebApiReply::failure(5, "昵称含有敏感词"));
    dialog->getInput()->setString("坏名字");
    click(change);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    // A refused nickname shows the server's words alone, without the code 5. A refused motto,
    // further down, shows its code.
    EXPECT_EQ(toasts(), std::vector<std::string>{"昵称含有敏感词"});
    EXPECT_EQ(shown<UserInfoChangeNicknameDialog>(), dialog);
    EXPECT_EQ(MyUser::getNickname(), kNickname);

    dialog->getInput()->setString("一二三四五六七八九十一二");  // exactly 12
    click(change);
    // The dialog closes only once the server has accepted, so its going is the sign that MyUser
    // and the page may be read.
    ASSERT_TRUE(pumpUntil([&] { return shown<UserInfoChangeNicknameDialog>() == nullptr; }));
    EXPECT_EQ(MyUser::getNickname(), "一二三四五六七八九十一二");
    EXPECT_EQ(page->widgets().nickname->getString(), "一二三四五六七八九十一二");
    EXPECT_EQ(requestsOf("modify_nick_name").back().param("nick_name"), "一二三四五六七八九十一二");
    // The page still hears later changes after the dialog went.
    dispatchText(UserInfoScene::kChangeNicknameOk, "再改一次");
    EXPECT_EQ(page->widgets().nickname->getString(), "再改一次");
}

TEST_F(UserInfoChanges, NicknameEventsReachTheServerCutAndEncoded) {
    // The same nickname: nothing is sent.
    dispatchText(UserInfoScene::kChangeNickname, kNickname);
    pump.frames(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"新昵称与当前昵称相同"});
    EXPECT_TRUE(requestsOf("modify_nick_name").empty());

    // 13 units arrive as 12, percent-encoded so "&" cannot start a key.
    dispatchText(UserInfoScene::kChangeNickname, "a&b=c d一二三四五六");
    // "a&b=c d" is 7 units and the six characters after it make 13, so the last one, 六, is cut
    // off.
    ASSERT_TRUE(waitForRequests("modify_nick_name", 1));
    const auto sent = requestsOf("modify_nick_name")[0];
    EXPECT_EQ(sent.param("nick_name"), "a&b=c d一二三四五");
    // Sent as it is, the "&" would end the nickname at "a" and start a second parameter named b.
    EXPECT_FALSE(sent.has("b"));
    // param() gives the value decoded, so the encoding itself can only be seen in the raw query.
    EXPECT_NE(sent.query.find("nick_name=a%26b%3Dc%20d"), std::string::npos) << sent.query;
    EXPECT_EQ(sent.param("logintoken"), webapi_test::kToken);
    ASSERT_TRUE(pumpUntil([] { return MyUser::getNickname() != kNickname; }));
    EXPECT_EQ(MyUser::getNickname(), "a&b=c d一二三四五");
}

TEST_F(UserInfoChanges, MottoGoesOutPercentEncodedAndIsShownOnceAccepted) {
    auto* dialog = UserInfoChangeMottoDialog::create(page);
    ASSERT_NE(dialog, nullptr);
    // The dialog hands over its text under the event named here. The page listens to the same
    // event, and that is how the text becomes a request, so the name has to be set before the
    // dialog is used.
    dialog->setEventName(UserInfoScene::kChangeMotto);
    dialog->show();
    pump.frames(1);
    EXPECT_EQ(dialog->getInput()->getString(), "今天也要开心");
    // The input itself keeps at most 50 units.
    dialog->getInput()->setString(std::string(51, 'x'));
    EXPECT_EQ(dialog->getInput()->getString(), std::string(50, 'x'));

    // The text holds the characters that break a query when left alone: spaces, "&", "%" and
    // letters outside ASCII. Encoded, they become %20, %26, %25 and, for 开, the three UTF-8 bytes
    // %E5%BC%80.
    const std::string motto = "play & win 100% 开心";
    dialog->getInput()->setString(motto);
    click(buttonTitled(dialog, "修改"));
    ASSERT_TRUE(pumpUntil([&] { return shown<UserInfoChangeMottoDialog>() == nullptr; }));
    const auto sent = requestsOf("set_account_info");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].module(), "user");
    EXPECT_EQ(sent[0].param("motto"), motto);
    EXPECT_NE(sent[0].query.find("motto=play%20%26%20win%20100%25%20%E5%BC%80"), std::string::npos) << sent[0].query;
    EXPECT_EQ(MyUser::getMotto(), motto);
    EXPECT_EQ(page->widgets().motto->getString(), motto);
    EXPECT_TRUE(settle());
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), "个性签名修改成功"), toasts().end());

    // Refused: MyUser keeps the motto and the toast names the reason.
    clearToasts();
    api.answerOnce("user", "set_account_info", webapitest::WebApiReply::failure(7, "签名含有敏感词"));
    dispatchText(UserInfoScene::kChangeMotto, "坏签名");
    // The accepted motto is still in the server's record, so the refused one is the second
    // request.
    ASSERT_TRUE(waitForRequests("set_account_info", 2));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"签名含有敏感词(7)"});
    EXPECT_EQ(MyUser::getMotto(), motto);
}

TEST_F(UserInfoChanges, ListAvatarIsSentByWechatAddressOrByIdAndNeverAddsKeys) {
    struct Case {
        bool wechat;
        std::string value;
        const char* key;
        const char* absent;
    };
    // An entry with a WeChat address is sent by that address, any other by its id. The second
    // address has a logintoken of its own inside: it must arrive whole as the value of headurl,
    // while the request's real logintoken stays the user's.
    const Case cases[] = {
        {false, "17", "avatar_id", "headurl"},
        {true, "http://wx.test/head.png?x=1&logintoken=stolen", "headurl", "avatar_id"},
    };
    // The record of requests grows through the loop, so each pass waits for one more.
    size_t sentSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ptc::headlist::headimg_entity entry;
        entry.set_id("17");
        entry.set_pic_url("http://pics.test/17.png");
        if (c.wechat) entry.set_wechat_headurl(c.value);
        dispatch(UserInfoScene::kChooseDefaultHead, &entry);
        ASSERT_TRUE(waitForRequests("set_headimage", ++sentSoFar));
        const auto sent = requestsOf("set_headimage").back();
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.param(c.key), c.value);
        EXPECT_FALSE(sent.has(c.absent));
        EXPECT_EQ(sent.param("logintoken"), webapi_test::kToken);
        ASSERT_TRUE(pumpUntil([&] { return MyUser::getAvatar() == mediaUrl("/heads/new.png"); }));
        EXPECT_NE(page->widgets().avatar->getRequestUrl().find("/heads/new.png"), std::string::npos);
        // Both cases end with the same avatar address. Clearing it keeps the next pass from being
        // satisfied by what this one left behind.
        MyUser::setAvatar("");
    }
}

TEST_F(UserInfoChanges, OwnPictureIsUploadedFromItsCheckedCopyWhichIsThenDeleted) {
    const std::string folder = webapi_test::scratchRoot() + "/picked/";
    cocos2d::FileUtils::getInstance()->createDirectory(folder);
    const std::string picked = folder + "me.png";
    const std::string bytes = pngOf(96, 96);
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the check below reads it.
    std::ofstream(picked, std::ios::binary) << bytes;
    // The check makes a copy and returns its path, or an empty string when the picture is refused.
    // The page is given the copy, never the user's own file.
    const std::string copy = PictureFileCheck::checkedCopy(picked, PictureFileCheck::Kind::Avatar);
    ASSERT_FALSE(copy.empty());

    dispatchText(UserInfoScene::kChooseCustomHead, copy);
    ASSERT_TRUE(waitForRequests("set_headimage", 1));
    ASSERT_TRUE(settle());
    const auto sent = requestsOf("set_headimage")[0];
    // A picture from the list goes out as GET, an upload as POST. Here the language stays in the
    // query while the token and device travel in the form beside the picture.
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.param("language"), "zh");
    ASSERT_NE(sent.part("image_data"), nullptr);
    EXPECT_EQ(sent.part("image_data")->data, bytes);
    EXPECT_EQ(sent.form.at("logintoken"), webapi_test::kToken);
    EXPECT_EQ(sent.form.at("deviceid"), webapi_test::kDevice);
    EXPECT_TRUE(sent.form.count("device_uuid2"));
    EXPECT_EQ(MyUser::getAvatar(), mediaUrl("/heads/new.png"));
    // The copy is looked for only after settle(), since it is deleted when the upload has been
    // answered.
    EXPECT_EQ(std::ifstream(copy).good(), false) << "the private copy is gone after the answer";
    EXPECT_TRUE(std::ifstream(picked).good()) << "the user's own file stays";

    // A path that is no checked copy is checked here; a refused one sends nothing.
    clearToasts();
    // The name ends in .png but the content is plain text, so a check that trusted the extension
    // would let it through.
    std::ofstream(folder + "notes.png") << "not a picture";
    dispatchText(UserInfoScene::kChooseCustomHead, folder + "notes.png");
    pump.frames(2);
    EXPECT_EQ(toasts().back(), "请选择5MB以内、边长16到4096像素的PNG、JPG或BMP图片");
    // Still the one request from the upload above.
    EXPECT_EQ(requestsOf("set_headimage").size(), 1u);
}

TEST_F(UserInfoChanges, AvatarFailuresLeaveTheAvatar) {
    // A known avatar is set first, so that one wrongly cleared or replaced would show.
    MyUser::setAvatar("http://pics.test/old.png");
    ptc::headlist::headimg_entity entry;
    entry.set_id("3");
    struct Case {
        webapitest::WebApiReply reply;
        const char* toast;  // empty: none
    };
    // Only a refusal with a message of its own is shown to the user. A reply that cannot be read
    // and a dropped connection both pass without a toast.
    const Case cases[] = {
        {webapitest::WebApiReply::failure(2, "头像不可用"), "头像不可用"},
        {webapitest::WebApiReply::malformed(), ""},
        {webapitest::WebApiReply::dropped(), ""},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        clearToasts();
        api.answerOnce("User", "set_headimage", c.reply);
        dispatch(UserInfoScene::kChooseDefaultHead, &entry);
        ASSERT_TRUE(waitForRequests("set_headimage", ++sent));
        // The silent cases give nothing to wait for, so a fixed number of frames lets the failure
        // be handled before the toasts are looked at.
        pump.frames(30);
        if (c.toast[0]) {
            ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
            EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        } else {
            EXPECT_TRUE(toasts().empty());
        }
        EXPECT_EQ(MyUser::getAvatar(), "http://pics.test/old.png");
    }
}

TEST_F(UserInfoChanges, OnlyAGuestIsRemindedToRegisterAfterAChange) {
    struct Case {
        const char* phone;
        const char* email;
        bool reminded;
    };
    // A bound phone or a bound email is enough to count as registered; only an account with
    // neither is reminded.
    const Case cases[] = {{"", "", true}, {"13800000001", "", false}, {"", "me@zerva.test", false}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + "/" + c.email);
        MyUser::setBindPhone(c.phone);
        MyUser::setBindEmail(c.email);
        // The counter gives every pass a different motto.
        dispatchText(UserInfoScene::kChangeMottoOk, "签名" + std::to_string(++round));
        pump.frames(1);
        VisitorRegisterTipsDialog* tips = shown<VisitorRegisterTipsDialog>();
        EXPECT_EQ(tips != nullptr, c.reminded);
        if (tips) {
            EXPECT_EQ(webapi_test::buttonTitlesOf(tips), (std::vector<std::string>{"取消", "登录", "注册"}));
            // The reminder is closed so that the next case, which expects none, does not find this
            // one.
            tips->dismiss();
            pump.frames(1);
        }
    }
    // Gender and birthday come already saved: the page redraws and reminds.
    MyUser::setBindPhone("");
    MyUser::setBindEmail("");
    // The event carries no data: the page reads the gender from MyUser, so it must be set before
    // the event is sent.
    MyUser::setGender(1);
    dispatch(UserInfoScene::kGenderBirthdayOk);
    pump.frames(1);
    EXPECT_EQ(page->widgets().genderText->getString(), "女");
    EXPECT_NE(shown<VisitorRegisterTipsDialog>(), nullptr);
}

}  // namespace
