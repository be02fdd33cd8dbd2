// The feedback page as a user meets it: the type list with its preselected
// type, the one checked picture, the length rule of the text, the upload's
// address and form, and each kind of answer.
#include <sys/stat.h>

#include <cstdlib>

#include "HelpTestSupport.h"
#include "testing/Patience.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "tasks/AdviseScene.h"
#include "tasks/FeedBackButton.h"
#include "tasks/FeedBackInfoListItem.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/LoadingDialog.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "userinfo/PictureFileCheck.h"

namespace help_test {
namespace {

// True for whatever stat() can reach, file or directory; the tests use it to see the page's
// picture copies come and go.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

class AdviseSceneTest : public HelpFixture {
protected:
    void SetUp() override {
        HelpFixture::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        // The channel name and the version code come back in the upload's address as pid=zerva_pc
        // and version=260.
        Global::VersionInfo version;
        version.channelName = "zerva_pc";
        version.versionName = "2.6.0";
        version.versionCode = 260;
        version.renderFps = 30;
        Global::applyVersionInfo(version);
    }

    std::string typeLabel(AdviseScene* page) const { return page->getTypeButton()->getLabel()->getString(); }
    // The rows of the type list in the order the server gave the types, so front() belongs to the
    // first type.
    std::vector<FeedBackInfoListItem*> rows(AdviseScene* page) const {
        return descendantsOf<FeedBackInfoListItem>(page->getTypeListDialog());
    }
    void choosePicture(AdviseScene* page, const std::string& path) {
        // The answer is laid ready before the button is pressed, since the press opens the
        // chooser. An empty path stands for a cancelled choice.
        pickInFileDialog(path);
        const std::string before = page->getPicturePath();
        pressWidget(page->getSelectPictureButton());
        pump.frames(3);
    }
    // Counts from the start of the test, so later checks compare with a running total.
    std::vector<webapitest::WebApiRequest> uploads() const { return callsOf("UserFeedback", "user_feedback"); }
    // Types the texts and submits; waits until the loading dialog has gone.
    void submit(AdviseScene* page, const std::string& content, const std::string& contact = "") {
        page->getContentInput()->setString(content);
        page->getContactInput()->setString(contact);
        pressWidget(page->getSubmitButton());
        // Also true at once when the page refused the text and never began to send, so callers
        // look at uploads() to tell the two apart.
        EXPECT_TRUE(pumpUntil([&] { return !page->isSending() && shown<LoadingDialog>() == nullptr; }));
    }
    // Ten characters, the shortest text of this kind that the page accepts; in UTF-8 it is 30
    // bytes, so a limit counted in bytes would behave differently.
    const std::string text10 = "一二三四五六七八九十";
};

TEST_F(AdviseSceneTest, TheServersTypeIsPreselectedAndAChosenTypeReplacesIt) {
    struct Case {
        std::vector<std::pair<int, std::string>> types;
        int selected;  // below -1: absent
        std::string label;
        int id;
    };
    // Where two types share the id 2, the later one is preselected. An id that isn't in the list
    // (9), a missing one and an empty list all leave no type: an empty label and the id -1.
    const std::vector<Case> cases = {
        {{{1, "功能建议"}, {2, "游戏问题"}, {2, "游戏卡顿"}}, 2, "游戏卡顿", 2},
        {{{1, "功能建议"}}, 9, "", -1},
        {{{1, "功能建议"}}, -2, "", -1},
        {{}, 0, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + " of " + std::to_string(c.types.size()));
        serveTypes(c.types, c.selected);
        AdviseScene* page = openAdvise();
        // An answer without types still builds the dialog; it is a failed request that leaves it
        // null.
        ASSERT_NE(nullptr, page->getTypeListDialog());
        EXPECT_EQ(c.label, typeLabel(page));
        EXPECT_EQ(c.id, page->getSelectedType().id());
        // At first both are the server's type. After a choice the selected type moves and the
        // default stays, ready to be restored after a successful upload.
        EXPECT_EQ(c.id, page->getDefaultType().id());
        EXPECT_EQ(c.types.size(), rows(page).size());
        EXPECT_EQ(page->getContentInput(), FocusManager::getFocusedWidget());
        // The list hangs below the button; the button is not lit meanwhile.
        pressWidget(page->getTypeButton());
        ASSERT_TRUE(page->getTypeListDialog()->isShowing());
        EXPECT_FALSE(page->getTypeButton()->isHighlighted());
        // An empty list has no row to press, so there a pad stroke has to close it.
        if (!c.types.empty()) {
            pressWidget(rows(page).front());
            pump.frames(2);
            EXPECT_FALSE(page->getTypeListDialog()->isShowing());
            EXPECT_TRUE(page->getTypeButton()->isHighlighted());
            EXPECT_EQ(c.types.front().second, typeLabel(page));
            EXPECT_EQ(c.types.front().first, page->getSelectedType().id());
            EXPECT_EQ(c.id, page->getDefaultType().id());
        } else {
            padStroke(1005);
            EXPECT_FALSE(page->getTypeListDialog()->isShowing());
        }
        // Each case needs a page of its own, because the types are asked for when a page opens.
        director()->popScene();
        pump.frames(2);
    }
    const auto query = callsOf("UserFeedback", "get_feedback_type").front();
    EXPECT_EQ(webapi_test::kDevice, query.param("deviceid"));
    EXPECT_EQ(webapi_test::kToken, query.param("logintoken"));
}

TEST_F(AdviseSceneTest, AFailedTypeListOffersARetry) {
    // Holds for the first request alone; the retry then gets the list served below.
    api.answerOnce("UserFeedback", "get_feedback_type", webapitest::WebApiReply::dropped());
    serveTypes({{1, "功能建议"}}, 1);
    AdviseScene* page = openAdvise();
    EXPECT_EQ(nullptr, page->getTypeListDialog());
    ASSERT_EQ(1u, messages().size());
    // Retry is button 0 and the plain confirmation button 1, which is why index 0 is pressed next.
    EXPECT_EQ((std::vector<std::string>{Utils::getString("common_retry"), Utils::getString("common_sure")}),
              webapi_test::buttonTitles(messages().front()));
    pressWidget(messages().front()->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return page->getTypeListDialog() != nullptr; }));
    EXPECT_EQ("功能建议", typeLabel(page));
}

TEST_F(AdviseSceneTest, WithoutAPictureChooserOnThePathThePictureButtonSaysSo) {
    serveTypes({{1, "功能建议"}}, 1);
    AdviseScene* page = openAdvise();
    // Without a configured command the page depends on what PATH offers, and the empty directory
    // below offers nothing.
    System::setImageFileDialogCommand({});
    const char* path = std::getenv("PATH");
    // Copied before PATH is changed, because the pointer from getenv() may not survive setenv().
    const std::string saved = path ? path : "";
    const std::string empty = webapi_test::scratchRoot() + "/no-chooser";
    ::mkdir(empty.c_str(), 0700);
    ::setenv("PATH", empty.c_str(), 1);
    clearToasts();
    pressWidget(page->getSelectPictureButton());
    // The press has to be handled while PATH is still changed. It is put back right afterwards, as
    // the environment belongs to the whole process and later tests need it.
    pump.frames(3);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString("picture_chooser_missing_tips")});
    EXPECT_TRUE(page->getPicturePath().empty());
}

TEST_F(AdviseSceneTest, OnlyACheckedPictureIsKeptAndClearingBringsTheButtonBack) {
    serveTypes({{1, "功能建议"}}, 1);
    AdviseScene* page = openAdvise();
    const std::string first = writeFile("first.png", pngBytes(320, 180, 200, 60, 20));
    const std::string second = writeFile("second.png", pngBytes(64, 64, 20, 60, 200));
    std::string big = pngBytes(64, 64, 1, 2, 3);
    // Begins as a real picture and is padded with zeros to 6291456 bytes, so that its size is the
    // ground for refusing it.
    big.resize(6 * 1024 * 1024, '\0');
    const std::string tooBig = writeFile("big.png", big);
    // Has a picture's name but holds text: the content decides, not the ending.
    const std::string text = writeFile("notes.png", "这不是图片，只是改了名字的文字。");

    choosePicture(page, first);
    const std::string kept = page->getPicturePath();
    // The page keeps a copy of its own rather than the chosen path, so the file can't change under
    // it and the page may delete what it keeps.
    EXPECT_TRUE(PictureFileCheck::isPrivateCopy(kept)) << kept;
    EXPECT_TRUE(page->getPreview()->isVisible());
    EXPECT_FALSE(page->getSelectPictureButton()->isVisible());
    EXPECT_TRUE(page->getClearPictureButton()->isVisible());

    // Cancelled, too big, not a picture: refused, the first one stays.
    struct Refusal {
        std::string path;
        bool toast;
    };
    // A cancelled choice passes without a word; the other two bring the refusal toast. In each
    // case the path must still be the first copy's.
    for (const Refusal& r : std::vector<Refusal>{{"", false}, {tooBig, true}, {text, true}}) {
        SCOPED_TRACE(r.path);
        clearToasts();
        choosePicture(page, r.path);
        EXPECT_EQ(kept, page->getPicturePath());
        EXPECT_TRUE(page->getPreview()->isVisible());
        EXPECT_EQ(r.toast ? std::vector<std::string>{Utils::getString("advise_picture_refused_tips")}
                          : std::vector<std::string>{},
                  toasts());
    }
    // A second picture replaces the first, whose copy goes.
    choosePicture(page, second);
    EXPECT_NE(kept, page->getPicturePath());
    // Replacing a picture must delete the old copy, or one would be left behind for each change of
    // mind.
    EXPECT_FALSE(exists(kept));
    const std::string replaced = page->getPicturePath();
    pressWidget(page->getClearPictureButton());
    EXPECT_TRUE(page->getPicturePath().empty());
    EXPECT_FALSE(exists(replaced));
    EXPECT_TRUE(page->getSelectPictureButton()->isVisible());
    EXPECT_FALSE(page->getPreview()->isVisible());
    EXPECT_FALSE(page->getClearPictureButton()->isVisible());
    // Button and preview share one place, so exactly one of them may be visible at a time.
    EXPECT_EQ(page->getSelectPictureButton()->getPosition(), page->getPreview()->getPosition());
}

TEST_F(AdviseSceneTest, TheTextNeedsTenUnitsAndGoesOutPercentEncoded) {
    // A failure keeps the form filled and the page open, so one page serves all the cases.
    api.answer("UserFeedback", "user_feedback", webapitest::WebApiReply::failure(1, "请稍后再试"));
    serveTypes({{3, "功能建议"}}, 3);
    AdviseScene* page = openAdvise();
    struct Case {
        std::string content;
        bool sent;
    };
    // Length is counted in UTF-16 units: nine characters are refused, while eight and an emoji
    // make 8 + 2 = 10 and pass, although they too are nine characters.
    const std::vector<Case> cases = {
        {"", false},
        {"一二三四五六七八九", false},
        {"一二三四五六七八\xF0\x9F\x98\x80", true},  // the emoji is two units
        {text10, true},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        clearToasts();
        submit(page, c.content);
        if (c.sent) ++expected;
        // For a refused text the total is already right and must not have grown; after the four
        // cases it stands at 2.
        ASSERT_TRUE(pumpUntil([&] { return uploads().size() == expected; }));
        if (!c.sent) {
            EXPECT_EQ(std::vector<std::string>{Utils::getString("advise_tip")}, toasts());
        }
    }

    clearToasts();
    submit(page, "a b\nc-_.~é%&=+", "QQ 12345");
    ASSERT_TRUE(pumpUntil([&] { return uploads().size() == expected + 1; }));
    const webapitest::WebApiRequest sent = uploads().back();
    EXPECT_EQ("POST", sent.method);
    // A space becomes %20 and not a plus sign, the newline %0A, and é its two UTF-8 bytes %C3%A9,
    // while - _ . ~ stay as they are. An & or = left bare would split the text into further
    // parameters.
    EXPECT_EQ("m=UserFeedback&a=user_feedback&account_id=10001&type=3&contact=QQ%2012345"
              "&content=a%20b%0Ac-_.~%C3%A9%25%26%3D%2B&pid=zerva_pc&version=260&mode=Windows&language=zh",
              sent.query);
    // The token and the device ids travel as form parts and stay out of the address. Without a
    // picture there is no image_data part.
    std::vector<std::string> names;
    for (const auto& part : sent.parts) names.push_back(part.name);
    EXPECT_EQ((std::vector<std::string>{"logintoken", "deviceid", "device_uuid2"}), names);
    EXPECT_EQ(webapi_test::kToken, sent.form.at("logintoken"));
    EXPECT_EQ(webapi_test::kDevice, sent.form.at("deviceid"));
    // ret 1: the message, and the form as it was.
    EXPECT_TRUE(pumpUntil([&] { return toasts() == std::vector<std::string>{"请稍后再试"}; }));
    EXPECT_EQ("a b\nc-_.~é%&=+", page->getContentInput()->getString());
    EXPECT_EQ("QQ 12345", page->getContactInput()->getString());
}

TEST_F(AdviseSceneTest, ASuccessEmptiesTheFormAndBringsBackTheServersType) {
    api.answer("UserFeedback", "user_feedback", webapitest::WebApiReply::ok());
    serveTypes({{1, "功能建议"}, {4, "游戏问题"}}, 1);
    AdviseScene* page = openAdvise();
    const std::string picture = writeFile("shot.png", pngBytes(320, 180, 10, 200, 90));
    // The second round shows that the page is fully usable again after a success, with nothing
    // carried over from the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pressWidget(page->getTypeButton());
        pressWidget(rows(page)[1]);
        pump.frames(2);
        ASSERT_EQ(4, page->getSelectedType().id());
        choosePicture(page, picture);
        const std::string kept = page->getPicturePath();
        ASSERT_FALSE(kept.empty());
        clearToasts();
        submit(page, text10, "me@zerva.test");
        ASSERT_EQ(static_cast<size_t>(round + 1), uploads().size());
        const webapitest::WebApiRequest sent = uploads().back();
        // The ampersands on both sides pin the whole value, so type=40 wouldn't match.
        EXPECT_NE(std::string::npos, sent.query.find("&type=4&")) << sent.query;
        const webapitest::FormPart* image = sent.part("image_data");
        ASSERT_NE(nullptr, image);
        // The picture goes out byte for byte as it was chosen, not encoded again.
        EXPECT_EQ(pngBytes(320, 180, 10, 200, 90), image->data);
        EXPECT_EQ("application/octet-stream", image->contentType);
        EXPECT_TRUE(pumpUntil([&] { return toasts() == std::vector<std::string>{"ok"}; }));
        EXPECT_EQ("", page->getContentInput()->getString());
        EXPECT_EQ("", page->getContactInput()->getString());
        EXPECT_TRUE(page->getPicturePath().empty());
        EXPECT_FALSE(exists(kept));
        EXPECT_TRUE(page->getSelectPictureButton()->isVisible());
        EXPECT_EQ("功能建议", typeLabel(page));
        // The choice of type 4 is forgotten and the server's type 1 is back.
        EXPECT_EQ(1, page->getSelectedType().id());
    }
    // Cleared before sending: no picture part.
    choosePicture(page, picture);
    pressWidget(page->getClearPictureButton());
    submit(page, text10);
    // Two uploads from the rounds and this one.
    ASSERT_TRUE(pumpUntil([&] { return uploads().size() == 3; }));
    EXPECT_EQ(nullptr, uploads().back().part("image_data"));
    // No copy of any picture is left behind.
    EXPECT_TRUE(page->getPicturePath().empty());
}

TEST_F(AdviseSceneTest, FailedUploadsOnlyCloseTheLoadingDialog) {
    serveTypes({{1, "功能建议"}}, 1);
    AdviseScene* page = openAdvise();
    struct Case {
        const char* name;
        webapitest::WebApiReply reply;
        std::vector<std::string> toasts;
        // Short only where the limit is what the case checks: a busy machine
        // may take longer than that to drop a connection or answer badly.
        int timeoutMs;
    };
    const std::vector<Case> cases = {
        {"dropped", webapitest::WebApiReply::dropped(), {}, 60000},
        {"not JSON", webapitest::WebApiReply::malformed(), {}, 60000},
        {"stalled past the time limit", webapitest::WebApiReply::ok().delayed(3000),
         {Utils::formatLocalized("common_http_error", 28)}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Static, so it applies beyond this page. The stalled case sets 300 ms against an answer
        // that takes 3000.
        AdviseScene::setUploadTimeoutMs(c.timeoutMs);
        api.answerOnce("UserFeedback", "user_feedback", c.reply);
        clearToasts();
        // Done by hand instead of through submit(), which returns after the sending is over; here
        // the state in between is checked as well.
        page->getContentInput()->setString(text10);
        pressWidget(page->getSubmitButton());
        EXPECT_TRUE(page->isSending());
        EXPECT_NE(nullptr, shown<LoadingDialog>());
        ASSERT_TRUE(pumpUntil([&] { return !page->isSending(); }));
        pump.frames(2);
        EXPECT_EQ(nullptr, shown<LoadingDialog>());
        // A dropped connection and an unreadable answer stay silent; just the time limit brings a
        // toast. The text is kept either way, so the user can send it again.
        EXPECT_EQ(c.toasts, toasts());
        EXPECT_EQ(text10, page->getContentInput()->getString());
    }
    // Restored for the tests that follow in the same process.
    AdviseScene::setUploadTimeoutMs(AdviseScene::kDefaultUploadTimeoutMs);
}

TEST_F(AdviseSceneTest, APageLeftWhileSendingIsNotCalledBackAndItsCopiesGo) {
    serveTypes({{1, "功能建议"}}, 1);
    // Late enough that the page is gone before the answer arrives.
    api.answer("UserFeedback", "user_feedback", webapitest::WebApiReply::ok().delayed(400));
    std::string kept;
    {
        AdviseScene* page = openAdvise();
        choosePicture(page, writeFile("late.png", pngBytes(64, 64, 9, 9, 9)));
        // Copied out now, because the page must not be touched once its scene is popped.
        kept = page->getPicturePath();
        page->getContentInput()->setString(text10);
        pressWidget(page->getSubmitButton());
        ASSERT_TRUE(page->isSending());
        director()->popScene();
        pump.frames(3);
    }
    ASSERT_TRUE(api.waitForQueries(api.queries().size(), cocos2d::testing::kPatience));
    pump.advance(1.0);
    ASSERT_TRUE(pumpUntilAnswered());
    // Nobody cleared the picture, so leaving the page has to remove the copy.
    EXPECT_FALSE(exists(kept));
    // The answer was a success, which a living page would have announced with a toast.
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
}  // namespace help_test
