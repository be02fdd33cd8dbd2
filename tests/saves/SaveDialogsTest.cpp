// The option, remark and format dialogs on their own: what they offer,
// where the focus stands and how they close.
#include "SavesTestSupport.h"
#include "api_support/LayoutChecks.h"
#include "core/Utils.h"
#include "saves/FormatSerialDialog.h"
#include "saves/SaveRemarkDialog.h"
#include "saves/UseSaveDialog.h"
#include "saves/UseTempSaveDialog.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UITextField.h"

namespace saves_test {
namespace {

// The dialogs are created straight on the fixture's root with no save page behind them, so what a
// choice leads to is seen in the callback alone.
class SaveDialogsTest : public SavesFixture {
protected:
    // The options of a save that may be copied, on screen.
    UseSaveDialog* showOptions();
};

// Built by decoding JSON, so the dialogs get an entity filled the way a service's answer fills it.
ptc::save_entity aSave() {
    ptc::save_entity save;
    save.decode(saveJson(100, 1));
    return save;
}

// Copy is allowed here, which gives the longest list, four options. The frame pumped after show()
// lets the dialog settle before a test reads focus or positions.
UseSaveDialog* SaveDialogsTest::showOptions() {
    UseSaveDialog* dialog = UseSaveDialog::create(root, aSave(), true);
    dialog->show();
    pump.frames(1);
    return dialog;
}

TEST_F(SaveDialogsTest, TheOptionsOfASaveReportTheirValueAndNeverCloseThemselves) {
    for (bool canCopy : {false, true}) {
        UseSaveDialog* dialog = UseSaveDialog::create(root, aSave(), canCopy);
        std::vector<int> chosen;
        dialog->setCallback([&](int value) { chosen.push_back(value); });
        dialog->show();
        pump.frames(1);
        UseSaveDialogItemLayout* use = dialog->getOption(UseSaveDialog::kUse);
        EXPECT_EQ(use, FocusManager::getFocusedWidget());
        EXPECT_TRUE(use->getHighlight()->isVisible());
        EXPECT_EQ(canCopy, dialog->getOption(UseSaveDialog::kCopy) != nullptr);
        // getOption gives null for an option not offered, so without copy the value 3 is skipped
        // and the callback has seen 0, 1 and 2.
        for (int value : {0, 1, 2, 3}) {
            if (auto* option = dialog->getOption(value)) pressWidget(option);
        }
        EXPECT_EQ(canCopy ? std::vector<int>({0, 1, 2, 3}) : std::vector<int>({0, 1, 2}), chosen);
        EXPECT_TRUE(dialog->isShowing());
        padStroke(1005);
        pump.frames(1);
        EXPECT_EQ(nullptr, standing<UseSaveDialog>());
        // The count is the same as before the pad stroke: closing the dialog reports no value of
        // its own.
        EXPECT_EQ(canCopy ? 4u : 3u, chosen.size());
    }
}

// The fourth option stands partly under the list's lower edge until the
// keys reach it: then it stands whole in the list, and the first again when
// they go back up.
TEST_F(SaveDialogsTest, AnOptionReachedByTheKeysStandsWholeInTheList) {
    UseSaveDialog* dialog = showOptions();
    // Two steps up from an option: its parent is the container that moves when scrolling, and that
    // one's parent is the list whose edges cut.
    cocos2d::Node* list = dialog->getOption(UseSaveDialog::kUse)->getParent()->getParent();
    ASSERT_NE(list, nullptr);
    // The order is that of the lines on screen, one key press for each. The focus is asserted,
    // since a missed step would make the later choices meaningless.
    for (int choice : {UseSaveDialog::kRemark, UseSaveDialog::kDelete, UseSaveDialog::kCopy}) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        pump.frames(1);
        ASSERT_EQ(dialog->getOption(choice), FocusManager::getFocusedWidget()) << choice;
        EXPECT_TRUE(webapi_test::standsInside(dialog->getOption(choice), list)) << choice;
    }
    // Three presses undo the three steps down and lead from copy back to use.
    for (int i = 0; i < 3; ++i) stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    pump.frames(1);
    ASSERT_EQ(dialog->getOption(UseSaveDialog::kUse), FocusManager::getFocusedWidget());
    EXPECT_TRUE(webapi_test::standsInside(dialog->getOption(UseSaveDialog::kUse), list));
    padStroke(1005);
    pump.frames(1);
}

// The focused option's frame stands on its line, inside the list: at the
// first line and at the last, neither cut at the list's edge nor over the
// next line.
TEST_F(SaveDialogsTest, TheFocusFrameStandsOnItsOptionInsideTheList) {
    UseSaveDialog* dialog = showOptions();
    cocos2d::Node* list = dialog->getOption(UseSaveDialog::kUse)->getParent()->getParent();
    ASSERT_NE(list, nullptr);
    for (int choice : {UseSaveDialog::kUse, UseSaveDialog::kRemark, UseSaveDialog::kDelete, UseSaveDialog::kCopy}) {
        // The first option has the focus from the start, so no key is pressed for it; a press
        // there would put every later choice one line off.
        if (choice != UseSaveDialog::kUse) stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        pump.frames(1);
        UseSaveDialogItemLayout* option = dialog->getOption(choice);
        ASSERT_EQ(option, FocusManager::getFocusedWidget()) << choice;
        ASSERT_TRUE(option->getHighlight()->isVisible()) << choice;
        // Two separate checks: inside the list means the frame is not cut at the edge, inside the
        // option means it does not reach over a neighbouring line.
        EXPECT_TRUE(webapi_test::standsInside(option->getHighlight(), list)) << choice;
        EXPECT_TRUE(webapi_test::standsInside(option->getHighlight(), option)) << choice;
    }
    padStroke(1005);
    pump.frames(1);
}

// The flag changes the title of the first option alone; the delete title, the focus order and the
// reported values are the same in both rounds.
TEST_F(SaveDialogsTest, TheTemporarySaveOptionsNameTheirForm) {
    for (bool failed : {false, true}) {
        UseTempSaveDialog* dialog = UseTempSaveDialog::create(root, aSave(), failed);
        std::vector<int> chosen;
        dialog->setCallback([&](int value) { chosen.push_back(value); });
        dialog->show();
        pump.frames(1);
        EXPECT_EQ(Utils::getString(failed ? "save_upload_faile_item_title1" : "save_usetemp_save_item_title1"),
                  dialog->getUseOption()->getTitle());
        EXPECT_EQ(Utils::getString("save_usesave_item_title2"), dialog->getDeleteOption()->getTitle());
        EXPECT_EQ(dialog->getUseOption(), FocusManager::getFocusedWidget());
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        EXPECT_EQ(dialog->getDeleteOption(), FocusManager::getFocusedWidget());
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
        // One step down and Enter report 1, the delete value. The first option was focused but not
        // pressed, so no 0 comes before it.
        EXPECT_EQ(std::vector<int>{1}, chosen);
        EXPECT_TRUE(dialog->isShowing());
        padStroke(1005);
        pump.frames(1);
        EXPECT_EQ(nullptr, standing<UseTempSaveDialog>());
    }
}

TEST_F(SaveDialogsTest, TheFormatQuestionNamesTheSerialAndAnyCloseSendsNothing) {
    // The flag picks two things at once: the wording of the question, and the way out. Round 0
    // leaves by the cancel button, round 1 by the pad.
    for (int isSale : {0, 1}) {
        ptc::serial_entity serial;
        Json::Value json = serialJson(1, 10, 0);
        json["is_sale"] = isSale;
        json["name_for_user"] = "主线";
        serial.decode(json);
        FormatSerialDialog* dialog = FormatSerialDialog::create(serial);
        int called = 0;
        dialog->setCallback([&](cocos2d::Ref*) { ++called; });
        dialog->show();
        pump.frames(1);
        const char* key = isSale ? "serial_buyserial_format_tips" : "serial_format_tips";
        // The serial's name_for_user is put into the localized pattern, so the same name has to
        // appear here and in the JSON above.
        EXPECT_EQ(Utils::format(Utils::getString(key).c_str(), "主线"), dialog->getQuestion());
        pump.advance(2.0);
        if (isSale) {
            padStroke(1005);
        } else {
            pressWidget(dialog->getCancelButton());
        }
        pump.frames(1);
        EXPECT_EQ(nullptr, standing<FormatSerialDialog>());
        // Neither way out may run the callback, and no delete request may have reached the
        // service.
        EXPECT_EQ(0, called);
        EXPECT_TRUE(callsOf("save_del_by_serial").empty());
    }
}

TEST_F(SaveDialogsTest, TheRemarkInputShowsTheRemarkOrTheHintAndTakesEightCharacters) {
    SaveRemarkDialog* empty = SaveRemarkDialog::create("", aSave());
    empty->show();
    pump.frames(1);
    EXPECT_EQ("", empty->getInput()->getString());
    EXPECT_EQ(Utils::getString("save_set_remark_hint"), empty->getInput()->getPlaceHolder());
    EXPECT_EQ(empty->getInput(), FocusManager::getFocusedWidget());
    // Ten characters go in at once and eight stay. Each of them is three bytes in UTF-8, so 24 of
    // 30 bytes are kept: the limit counts characters, not bytes.
    empty->getInput()->getTextField()->insertText("一二三四五六七八九十");
    EXPECT_EQ("一二三四五六七八", empty->getInput()->getString());
    pressWidget(empty->getCancelButton());
    pump.frames(1);
    EXPECT_EQ(nullptr, standing<SaveRemarkDialog>());
    EXPECT_TRUE(callsOf("set_save_desc").empty());

    SaveRemarkDialog* kept = SaveRemarkDialog::create("旧备注", aSave());
    kept->show();
    pump.frames(1);
    // A remark that exists is real text in the input, ready to be edited, where the empty case
    // above had the hint as its placeholder.
    EXPECT_EQ("旧备注", kept->getInput()->getString());
}

}  // namespace
}  // namespace saves_test
