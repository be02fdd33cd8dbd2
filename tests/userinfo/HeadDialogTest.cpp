// The avatar picker: its grid for lists of every length, the partner
// edition's WeChat cell, who may pick which cell, and the picture chooser.
#include <fstream>
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "account/SafetyBindWechatDialog.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "platform/CCFileUtils.h"
#include "platform/System.h"
#include "purchase/BuyVipScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "userinfo/PictureFileCheck.h"
#include "userinfo/UserInfoChangeHeadDialog.h"

namespace {

using namespace userinfo_test;
using cocos2d::Director;
using Kind = UserInfoChangeHeadDialog::CellKind;

// The picker is run against a scripted avatar list, with small generated images behind the picture
// addresses. A test calls answerList() before openDialog(), because the dialog asks for its list
// once shown and openDialog() returns only when there are cells. What the user picks comes back
// through two custom events, whose payloads the fixture copies into chosen and files. Edition,
// membership and the chooser command are global state that the tests set before they click.
constexpr char kDefaultEvent[] = "test_default_head";
// Both event names are handed to the dialog by openDialog(), so the picker announces to this
// fixture's listeners.
constexpr char kCustomEvent[] = "test_custom_head";

// Fixture for the picker tests: it serves the images, listens for both kinds of choice and builds
// the list answers.
class HeadDialog : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        if (HasFatalFailure()) return;
        serve("/heads/a.png", pngOf(140, 140, 30, 200, 30));
        serve("/heads/wx.png", pngOf(140, 140, 30, 30, 200));
        auto* events = Director::getInstance()->getEventDispatcher();
        // The listener is kept so that TearDown can remove exactly this one; its lambda captures
        // this and must go before the fixture does.
        listeners.push_back(events->addCustomEventListener(kDefaultEvent, [this](cocos2d::EventCustom* event) {
            // The payload is a raw pointer to the entry, so its id is copied out during the event
            // and the pointer is not kept.
            chosen.push_back(static_cast<ptc::headlist::headimg_entity*>(event->getUserData())->id());
        }));
        listeners.push_back(events->addCustomEventListener(kCustomEvent, [this](cocos2d::EventCustom* event) {
            // Here the payload is a pointer to the path of the picture; the string is copied for
            // the same reason.
            files.push_back(*static_cast<std::string*>(event->getUserData()));
        }));
    }
    void TearDown() override {
        for (auto* listener : listeners) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        // The edition is global, so a channel set by a test is put back to an empty record for the
        // tests that follow.
        Global::applyVersionInfo(Global::VersionInfo{});
        UserInfoFixture::TearDown();
    }
    // The list answer: n default avatars, and a WeChat entry when asked.
    void answerList(int defaults, bool wechat) {
        std::string entries;
        for (int i = 0; i < defaults; ++i) {
            // A comma goes before each entry but the first. Ids count up from 100, so two defaults
            // are "100" and "101".
            entries += (entries.empty() ? "" : ",") + std::string("{\"id\":\"") + std::to_string(100 + i) +
                       "\",\"pic_url\":\"" + mediaUrl("/heads/a.png") + "\"}";
        }
        if (wechat) {
            // The WeChat entry is last in the answer, while the partner edition shows it second.
            // The tests thereby see that the grid does not simply follow the order of the list.
            entries += (entries.empty() ? "" : ",") + std::string("{\"id\":\"wx\",\"wechat_headurl\":\"") +
                       mediaUrl("/heads/wx.png") + "\"}";
        }
        api.answer("User", "get_header_image", webapitest::WebApiTestServer::success("\"headimg_data\":[" + entries + "]"));
    }
    // Shows the picker over root and waits until its grid exists. The upload cell is there even
    // for an empty or unreadable list, so the wait ends in those cases too. The WeChat cell, if
    // shown, comes at index 1 and the defaults after it.
    UserInfoChangeHeadDialog* openDialog() {
        auto* dialog = UserInfoChangeHeadDialog::create(root);
        EXPECT_NE(dialog, nullptr);
        dialog->setDefaultHeadEventName(kDefaultEvent);
        dialog->setCustomHeadEventName(kCustomEvent);
        dialog->show();
        EXPECT_TRUE(pumpUntil([dialog] { return !dialog->getCells().empty(); }));
        return dialog;
    }
    // Dismisses each picker still shown. It is harmless when a choice has already closed the
    // picker, so the loops call it after every case.
    void closeAll() {
        for (auto* dialog : shownOf<UserInfoChangeHeadDialog>()) dialog->dismiss();
        pump.frames(2);
    }
    std::vector<cocos2d::EventListenerCustom*> listeners;
    std::vector<std::string> chosen;
    std::vector<std::string> files;
};

// Checks the height of the grid and the place of its last cell for an empty, a short and a long
// list.
TEST_F(HeadDialog, GridGrowsInRowsOfSixFromAMinimumHeight) {
    struct Case {
        int defaults;
        size_t cells;  // shown: the upload cell and the defaults
        float height;
    };
    // 41 cells need 7 rows, and 7 rows of 166 with 26 to spare make 1188. 17 cells need only 3
    // rows, which would be less than 660, so the minimum holds.
    const Case cases[] = {{0, 1, 660}, {16, 17, 660}, {40, 41, 1188}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaults);
        answerList(c.defaults, false);
        UserInfoChangeHeadDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FLOAT_EQ(dialog->getGrid()->getContentSize().height, c.height);
        ASSERT_EQ(dialog->getCells().size(), c.cells);
        EXPECT_EQ(dialog->getCells()[0].kind, Kind::Upload);
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getCells()[0].button);
        // Six columns, 177 apart, rows 166 apart from the top.
        const auto& last = dialog->getCells().back();
        // Index of the last cell. For 41 cells k is 40, which is column 4 and row 6: x is 37 + 708
        // = 745 and y is 1188 - 166 - 996 = 26.
        const int k = static_cast<int>(c.cells) - 1;
        EXPECT_FLOAT_EQ(last.layout->getPositionX(), 37 + 177 * (k % 6));
        EXPECT_FLOAT_EQ(last.layout->getPositionY(), c.height - 166 - 166 * (k / 6));
        closeAll();
    }
    // The pictures arrive in their own cells.
    answerList(2, false);
    UserInfoChangeHeadDialog* dialog = openDialog();
    // Pictures are fetched after the grid is built, so their textures have to be waited for. Cell
    // 0 is the upload cell and takes no part.
    ASSERT_TRUE(pumpUntil([&] { return dialog->getCells()[1].picture->hasTexture() &&
                                       dialog->getCells()[2].picture->hasTexture(); }));
}

// The same answer with a WeChat entry is shown in two editions. Where the cell is hidden it must
// leave no gap, so the first default moves up into its place.
TEST_F(HeadDialog, PartnerEditionShowsTheWechatCellSecondOthersHideIt) {
    struct Case {
        const char* channel;
        size_t cells;
        float firstDefaultX;
    };
    // The second column is at 37 + 177 = 214 and the third at 37 + 354 = 391.
    const Case cases[] = {{"zerva", 3, 214}, {"saltero_tv", 4, 391}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Global::VersionInfo version;
        version.channelName = c.channel;
        Global::applyVersionInfo(version);
        answerList(2, true);  // 2 defaults and a WeChat entry: count 5, one row
        UserInfoChangeHeadDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        const auto& cells = dialog->getCells();
        ASSERT_EQ(cells.size(), c.cells);
        // The two defaults are the last two cells in both editions, so the first of them is at
        // index 1 or 2.
        const size_t firstDefault = cells.size() - 2;
        EXPECT_EQ(cells[firstDefault].kind, Kind::Default);
        EXPECT_FLOAT_EQ(cells[firstDefault].layout->getPositionX(), c.firstDefaultX);
        if (c.cells == 4) {
            EXPECT_EQ(cells[1].kind, Kind::Wechat);
            EXPECT_TRUE(cells[1].hasEntry);
            EXPECT_EQ(cells[1].entry.id(), "wx");
        }
        // The WeChat id must be missing from all cells in the three-cell case; in the other case
        // the comparison is with an id the list does not contain.
        for (const auto& cell : cells) EXPECT_NE(cell.entry.id(), c.cells == 3 ? "wx" : "none");
        closeAll();
    }
}

// Clicks one cell for each membership and looks at the outcome: the avatar is announced, the
// chooser is run, or a message says what is needed. VIP opens the defaults only. Uploading and the
// WeChat picture need SVIP, and the WeChat picture needs a bound account as well.
TEST_F(HeadDialog, RightsByMembership) {
    Global::VersionInfo version;
    version.channelName = "saltero_tv";
    Global::applyVersionInfo(version);
    // One default and the WeChat entry give exactly one cell of each kind in this edition.
    answerList(1, true);
    System::setImageFileDialogCommand({"/bin/sh", "-c", "exit 1"});  // the user cancels
    struct Case {
        bool vip, svip;
        const char* wechat;
        Kind cell;
        const char* outcome;  // "chosen", "chooser" or the message shown
    };
    const Case cases[] = {
        {false, false, "", Kind::Default, "使用这些头像需要开通会员"},
        {true, false, "", Kind::Default, "chosen"},
        {true, false, "", Kind::Upload, "上传自己的头像需要开通超级会员"},
        {true, false, "u1", Kind::Wechat, "上传自己的头像需要开通超级会员"},
        {false, true, "", Kind::Default, "chosen"},
        {false, true, "", Kind::Upload, "chooser"},
        {false, true, "", Kind::Wechat, "使用微信头像需要先绑定微信"},
        {false, true, "u1", Kind::Wechat, "chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " vip " + std::to_string(c.vip) + " svip " + std::to_string(c.svip));
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        MyUser::setWechatUnionId(c.wechat);
        // The log outlives the round, so an earlier choice would spoil the count below.
        chosen.clear();
        UserInfoChangeHeadDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        // Points into the dialog's own list of cells, so it is used only for the click and not
        // after the dialog has gone.
        const UserInfoChangeHeadDialog::Cell* cell = nullptr;
        for (const auto& candidate : dialog->getCells()) {
            // No break is needed, since each kind occurs once.
            if (candidate.kind == c.cell) cell = &candidate;
        }
        ASSERT_NE(cell, nullptr);
        click(cell->button);
        pump.frames(2);
        const std::string outcome = c.outcome;
        if (outcome == "chosen") {
            EXPECT_EQ(chosen.size(), 1u);
            // A choice that is allowed also closes the picker.
            EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), nullptr);
        } else if (outcome == "chooser") {
            // Cancelled: the dialog stays and nothing is announced.
            EXPECT_TRUE(files.empty());
            EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), dialog);
        } else {
            EXPECT_TRUE(chosen.empty());
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(webapi_test::messageOf(messages()[0]), outcome);
            // The message is a child of the picker, so it goes when closeAll() dismisses the
            // picker. The next round relies on that when it expects a single message.
            EXPECT_EQ(messages()[0]->getParent(), dialog);
        }
        closeAll();
    }
}

// The second button of each message leads on to the purchase scene or the binding dialog, and the
// picker must not stay open behind it.
TEST_F(HeadDialog, BuyAndBindButtonsCloseThePicker) {
    answerList(1, true);
    MyUser::setVip(false);
    MyUser::setSvip(false);
    UserInfoChangeHeadDialog* dialog = openDialog();
    click(dialog->getCells()[1].button);  // a default avatar without VIP
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    pump.frames(2);
    EXPECT_NE(dynamic_cast<BuyVipScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    // Popped before the picker is looked for, so that the search is made with the purchase scene
    // out of the way.
    Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), nullptr);

    Global::VersionInfo version;
    version.channelName = "saltero_tv";
    // From here on cell 1 is the WeChat cell; in the edition used above it was the first default.
    Global::applyVersionInfo(version);
    MyUser::setSvip(true);
    // SVIP without a bound account is the one combination that leads to the binding message.
    MyUser::setWechatUnionId("");
    dialog = openDialog();
    click(dialog->getCells()[1].button);
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    pump.frames(2);
    EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), nullptr);
    EXPECT_NE(shown<SafetyBindWechatDialog>(), nullptr);
}

// One picker is used for both attempts, which shows that a refused file leaves it ready for
// another click.
TEST_F(HeadDialog, AChosenPictureIsCheckedAndAnnouncedOnceAsAPrivateCopy) {
    answerList(0, false);
    MyUser::setSvip(true);
    const std::string folder = webapi_test::scratchRoot() + "/chooser/";
    cocos2d::FileUtils::getInstance()->createDirectory(folder);
    // The name ends in .png but the content is text, so the check has to look at the bytes and not
    // at the extension.
    std::ofstream(folder + "notes.png") << "not a picture";
    // 128 pixels a side lies within the 16 to 4096 that the toast names.
    const std::string picture = pngOf(128, 128);
    std::ofstream(folder + "me.png", std::ios::binary) << picture;

    // A file that fails the check: a toast, nothing announced, the picker stays.
    System::setImageFileDialogCommand({"/bin/echo", folder + "notes.png"});
    UserInfoChangeHeadDialog* dialog = openDialog();
    click(dialog->getCells()[0].button);
    pump.frames(2);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(toasts(), std::vector<std::string>{"请选择5MB以内、边长16到4096像素的PNG、JPG或BMP图片"});
    EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), dialog);

    // echo prints the path and ends with success, just as a chooser does when a file is picked.
    System::setImageFileDialogCommand({"/bin/echo", folder + "me.png"});
    click(dialog->getCells()[0].button);
    pump.frames(3);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(PictureFileCheck::isPrivateCopy(files[0]));
    std::ifstream in(files[0], std::ios::binary);
    // The copy must hold the same bytes as the chosen picture: it is checked, not converted.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), picture);
    EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), nullptr);
    // The copy was announced to this test, so the test deletes it; the picker does not need it any
    // more.
    PictureFileCheck::removeCopy(files[0]);
}

// 上传头像 as on a machine set up by the README: the chooser is the program
// the client finds on PATH, run for real; with none there the player is
// told so, and a cancelled one says nothing.
TEST_F(HeadDialog, UploadRunsTheChooserFoundOnThePathAndSaysSoWhenThereIsNone) {
    answerList(0, false);
    MyUser::setSvip(true);
    const std::string folder = webapi_test::scratchRoot() + "/chooser/";
    cocos2d::FileUtils::getInstance()->createDirectory(folder);
    std::ofstream(folder + "me.png", std::ios::binary) << pngOf(128, 128);
    {
        // Each chooser lives in its own block, so it is destroyed before the next one is set up.
        ChooserOnPath none{ChooserOnPath::Nothing{}};
        UserInfoChangeHeadDialog* dialog = openDialog();
        click(dialog->getCells()[0].button);
        pump.frames(3);
        EXPECT_EQ(toasts(), std::vector<std::string>{"无法打开选择图片的窗口：本机没有安装 zenity 或 kdialog"});
        EXPECT_TRUE(files.empty());
        EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), dialog);
        closeAll();
    }
    {
        ChooserOnPath cancels("");
        // The toast about the missing programs is still in the log and would break the check for
        // silence below.
        clearToasts();
        UserInfoChangeHeadDialog* dialog = openDialog();
        click(dialog->getCells()[0].button);
        pump.frames(3);
        EXPECT_TRUE(toasts().empty()) << "a cancel is the player's own choice";
        EXPECT_TRUE(files.empty());
        EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), dialog);
        closeAll();
    }
    // Not in a block of its own, because it has to last until the final click has been answered.
    ChooserOnPath picks(folder + "me.png");
    // Asserted before the index below, which needs at least one element.
    ASSERT_FALSE(System::imageFileDialogCommand().empty());
    EXPECT_EQ(System::imageFileDialogCommand()[0], "zenity");
    clearToasts();
    UserInfoChangeHeadDialog* dialog = openDialog();
    click(dialog->getCells()[0].button);
    pump.frames(3);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(PictureFileCheck::isPrivateCopy(files[0]));
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(shown<UserInfoChangeHeadDialog>(), nullptr);
    PictureFileCheck::removeCopy(files[0]);
}

// Covers three ways an answer can fail to fit: it is unreadable, it belongs to an earlier grid, or
// it comes after the picker has closed.
TEST_F(HeadDialog, NoListLeavesTheUploadCellAndLateAnswersFindNoGrid) {
    api.answer("User", "get_header_image", webapitest::WebApiReply::malformed());
    UserInfoChangeHeadDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getCells().size(), 1u);
    EXPECT_FLOAT_EQ(dialog->getGrid()->getContentSize().height, 660);

    // A picture fetched for an older grid is dropped.
    answerList(2, false);
    closeAll();
    dialog = openDialog();
    ASSERT_EQ(dialog->getCells().size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return dialog->getCells()[1].picture->hasTexture(); }));
    const std::string shownFile = dialog->getCells()[1].picture->getFileName();
    // The number before the current generation marks a picture for an older grid. Index 1 is a
    // cell that exists, so it is the generation alone that can turn the picture away.
    UserInfoChangeHeadDialog::FetchedPicture stale{dialog->getGeneration() - 1, 1, "/nowhere.png"};
    dispatch(UserInfoChangeHeadDialog::kPictureEvent, &stale);
    EXPECT_EQ(dialog->getCells()[1].picture->getFileName(), shownFile);

    // A list that comes after the picker closed reaches nothing.
    closeAll();
    // The delay keeps the answer back until the picker has been dismissed.
    api.answerOnce("User", "get_header_image",
                   webapitest::WebApiReply::json(R"({"ret":0,"msg":"ok","headimg_data":[{"id":"1"}]})").delayed(300));
    // Created by hand, because openDialog() would wait for the very cells that must not appear.
    auto* late = UserInfoChangeHeadDialog::create(root);
    // create() gives an autoreleased object, and dismissing may drop the last reference. The extra
    // one keeps the dialog readable until the release at the end.
    late->retain();
    late->show();
    pump.frames(1);
    late->dismiss();
    const size_t asked = requestsOf("get_header_image").size();
    ASSERT_TRUE(waitForRequests("get_header_image", asked));
    // The answer must have arrived before the cells are checked; an earlier look would find them
    // empty in either case.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_TRUE(late->getCells().empty());
    late->release();
}

}  // namespace
