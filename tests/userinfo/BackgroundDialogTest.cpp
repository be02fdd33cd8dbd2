// The custom background dialog: the SVIP prompt, the file chooser, the
// checked upload and its answers, and the reset to the default background,
// which every scene then shows.
#include <fstream>
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "platform/CCFileUtils.h"
#include "platform/System.h"
#include "purchase/BuyVipScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/ZervaScene.h"
#include "userinfo/SetBackgroudDialog.h"

namespace {

using namespace userinfo_test;
using cocos2d::Director;

class BackgroundDialog : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        if (HasFatalFailure()) return;
        MyUser::setBackgroundImage("");
        folder = webapi_test::scratchRoot() + "/backgrounds/";
        cocos2d::FileUtils::getInstance()->createDirectory(folder);
        std::ofstream(folder + "sky.png", std::ios::binary) << pngOf(320, 180);
        std::ofstream(folder + "notes.png") << "not a picture";
        serve("/backgrounds/mine.png", pngOf(64, 36));
        serve("/backgrounds/default.png", pngOf(64, 36, 10, 10, 10));
    }
    SetBackgroudDialog* open() {
        SetBackgroudDialog* dialog = SetBackgroudDialog::create(nullptr);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Sets the command that the dialog runs as its chooser. An empty name gives one that exits
    // with 1 and prints nothing, which counts as a cancel; otherwise echo prints the full path, as
    // a real chooser does for a picked file.
    void choose(const std::string& file) {
        if (file.empty()) {
            System::setImageFileDialogCommand({"/bin/sh", "-c", "exit 1"});
        } else {
            System::setImageFileDialogCommand({"/bin/echo", folder + file});
        }
    }
    std::string folder;
};

TEST_F(BackgroundDialog, WithoutSvipTheDialogGivesWayToThePurchasePrompt) {
    // Plain VIP is set on purpose: it must not be enough to open the chooser.
    MyUser::setVip(true);
    SetBackgroudDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(1));
    click(dialog->getButton(1));
    ASSERT_TRUE(pumpUntil([this] { return shown<SetBackgroudDialog>() == nullptr; }));
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* prompt = messages()[0];
    EXPECT_EQ(webapi_test::messageOf(prompt), "自定义背景是SVIP特权，开通SVIP即可使用。");
    EXPECT_EQ(webapi_test::buttonTitles(prompt), (std::vector<std::string>{"取消", "开通SVIP"}));
    EXPECT_EQ(FocusManager::getFocusedWidget(), prompt->getButton(1));
    click(prompt->getButton(1));
    // Accepting the prompt must lead to the purchase scene, which is told by its type because
    // scenes change some frames after the click.
    ASSERT_TRUE(pumpUntil([] { return dynamic_cast<BuyVipScene*>(Director::getInstance()->getRunningVirtualScene()); }));
    // The purchase page's own requests end before the case does.
    EXPECT_TRUE(settle());
    EXPECT_TRUE(requestsOf("set_background_image").empty());
}

TEST_F(BackgroundDialog, CancelledOrRefusedPictureLeavesTheDialogAndSendsNothing) {
    MyUser::setSvip(true);
    SetBackgroudDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    choose("");
    click(dialog->getButton(1));
    // A cancel leaves nothing to wait for, so a fixed few frames pass before the checks that
    // nothing happened.
    pump.frames(3);
    EXPECT_EQ(shown<SetBackgroudDialog>(), dialog);
    EXPECT_TRUE(toasts().empty());

    // The file has a picture's extension but holds text, so it is the content that gets it
    // refused, with a toast and before any request.
    choose("notes.png");
    click(dialog->getButton(1));
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(shown<SetBackgroudDialog>(), dialog);
    EXPECT_TRUE(requestsOf("set_background_image").empty());
}

// 更换背景 as on a machine set up by the README: the chooser found on PATH
// is run and its picture sent; with none there the player is told so.
TEST_F(BackgroundDialog, TheChangeRunsTheChooserFoundOnThePathAndSaysSoWhenThereIsNone) {
    MyUser::setSvip(true);
    SetBackgroudDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    {
        // Each chooser object lives in its own block, so one is destroyed before the next is made
        // and two never overlap.
        ChooserOnPath none{ChooserOnPath::Nothing{}};
        click(dialog->getButton(1));
        pump.frames(3);
        EXPECT_EQ(toasts(), std::vector<std::string>{"无法打开选择图片的窗口：本机没有安装 zenity 或 kdialog"});
        EXPECT_EQ(shown<SetBackgroudDialog>(), dialog);
    }
    {
        ChooserOnPath cancels("");
        clearToasts();
        click(dialog->getButton(1));
        pump.frames(3);
        EXPECT_TRUE(toasts().empty()) << "a cancel is the player's own choice";
        EXPECT_EQ(shown<SetBackgroudDialog>(), dialog);
    }
    ChooserOnPath picks(folder + "sky.png");
    clearToasts();
    // A refusal is enough here, as the case only needs to see that the picked file is sent.
    api.answerOnce("User", "set_background_image", webapitest::WebApiReply::failure(3, "图片过大"));
    click(dialog->getButton(1));
    ASSERT_TRUE(waitForRequests("set_background_image", 1)) << "the chosen picture goes up";
    EXPECT_TRUE(settle());
}

TEST_F(BackgroundDialog, UploadAnswersDecideWhetherTheBackgroundChanges) {
    struct Case {
        const char* name;
        webapitest::WebApiReply reply;
        std::vector<std::string> toasts;
        bool changed;
    };
    // The accepted row must come last, because it closes the dialog that the other rows go on
    // using. Only a refusal with its own text is toasted; a malformed or dropped answer to an
    // upload stays silent.
    const Case cases[] = {
        {"refused", webapitest::WebApiReply::failure(3, "图片过大"), {"图片过大"}, false},
        {"not json", webapitest::WebApiReply::malformed(), {}, false},
        {"dropped", webapitest::WebApiReply::dropped(), {}, false},
        {"taken", webapitest::WebApiReply::ok(R"("background_img":")" + mediaUrl("/backgrounds/mine.png") + "\""),
         {"ok"}, true},
    };
    MyUser::setSvip(true);
    choose("sky.png");
    SetBackgroudDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        // Earlier rows have already sent uploads, so the wait is for one more than the present
        // count, and back() then picks this row's request.
        const size_t before = requestsOf("set_background_image").size();
        api.answerOnce("User", "set_background_image", c.reply);
        click(dialog->getButton(1));
        ASSERT_TRUE(waitForRequests("set_background_image", before + 1));
        EXPECT_TRUE(settle());
        pump.frames(2);
        const auto sent = requestsOf("set_background_image").back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.param("is_default"), "0");
        EXPECT_EQ(sent.param("language"), "zh");
        ASSERT_NE(sent.part("image_data"), nullptr);
        // The bytes must equal those written in SetUp, so the picture goes up as it is, neither
        // scaled nor encoded again.
        EXPECT_EQ(sent.part("image_data")->data, pngOf(320, 180));
        EXPECT_EQ(toasts(), c.toasts);
        // The dialog closes exactly when the background changed; after each failure it stays open
        // for another try.
        EXPECT_EQ(shown<SetBackgroudDialog>() == nullptr, c.changed);
        EXPECT_EQ(MyUser::getBackgroundImage(), c.changed ? mediaUrl("/backgrounds/mine.png") : "");
    }
    auto* page = dynamic_cast<ZervaScene*>(Director::getInstance()->getRunningVirtualScene());
    ASSERT_NE(page, nullptr);
    // The running scene takes up the new picture some time after MyUser holds its address, hence
    // the wait.
    EXPECT_TRUE(pumpUntil([page, this] { return page->getBackgroundPath() == mediaUrl("/backgrounds/mine.png"); }));
}

TEST_F(BackgroundDialog, ResetAsksForTheDefaultAndToastsAFailedTransfer) {
    // Starts from a custom background, so that a failed reset can be seen to leave it as it was.
    MyUser::setBackgroundImage(mediaUrl("/backgrounds/mine.png"));
    api.answerOnce("User", "set_background_image", webapitest::WebApiReply::dropped());
    SetBackgroudDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    click(dialog->getButton(0));
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_TRUE(settle());
    ASSERT_EQ(toasts().size(), 1u);
    // Only the word for network is looked for, which leaves the rest of the message free to
    // change.
    EXPECT_NE(toasts()[0].find("网络"), std::string::npos) << toasts()[0];
    EXPECT_EQ(shown<SetBackgroudDialog>(), dialog);
    EXPECT_EQ(MyUser::getBackgroundImage(), mediaUrl("/backgrounds/mine.png"));

    clearToasts();
    api.answerOnce("User", "set_background_image",
                   webapitest::WebApiReply::ok(R"("background_img":")" + mediaUrl("/backgrounds/default.png") + "\""));
    // The failed reset left the dialog open, so the same button is pressed again, this time with a
    // good answer queued.
    click(dialog->getButton(0));
    ASSERT_TRUE(pumpUntil([this] { return shown<SetBackgroudDialog>() == nullptr; }));
    EXPECT_TRUE(settle());
    const auto sent = requestsOf("set_background_image").back();
    // A reset carries no picture and goes as a GET with is_default 1, where an upload is a POST
    // with 0.
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.param("is_default"), "1");
    EXPECT_EQ(toasts(), std::vector<std::string>{"ok"});
    EXPECT_EQ(MyUser::getBackgroundImage(), mediaUrl("/backgrounds/default.png"));
}

}  // namespace
