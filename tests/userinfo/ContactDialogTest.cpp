// The contact-way dialog: which kind it opens on, what a save sends, what
// the contact-way state keeps afterwards, and the keys on its check box.
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/MyUser.h"
#include "ui/CheckBoxItem.h"
#include "ui/FocusManager.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "userinfo/ModifyUserContactDialog.h"
#include "userinfo/UserContactModifyDilaogItem.h"

namespace {

using namespace userinfo_test;

// One contact record: params is the key a save sends as contact_type ("qq"), title is the text the
// picker shows ("QQ"), value is what is stored for that kind.
ptc::contact_way_entity way(const char* params, const char* title, const char* value) {
    ptc::contact_way_entity record;
    record.set_params(params);
    record.set_title(title);
    record.set_value(value);
    return record;
}

class ContactDialog : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the set-up would go on over a half-built fixture.
        if (HasFatalFailure()) return;
        // The standing answer for saves is a success; the refusal test lays a one-time failure
        // over it.
        api.answer("User", "set_account_info", webapitest::WebApiTestServer::success());
        // The listener holds this fixture's pointer, so TearDown has to remove it before the
        // fixture is destroyed.
        cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            ModifyUserContactDialog::kModifiedEvent, [this](cocos2d::EventCustom*) { ++modified; });
    }
    void TearDown() override {
        // Removal goes by event name, so it takes away all custom listeners of this event and no
        // handle has to be kept.
        cocos2d::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(
            ModifyUserContactDialog::kModifiedEvent);
        UserInfoFixture::TearDown();
    }
    // Null comes back with a recorded but non-fatal failure, so a caller has to check the pointer
    // before using it.
    ModifyUserContactDialog* open() {
        ModifyUserContactDialog* dialog = ModifyUserContactDialog::create();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Presses confirm and waits for a save that succeeds: one more request than before, then the
    // dialog gone. Its ASSERTs leave just this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void save(ModifyUserContactDialog* dialog) {
        // Counting from the present number lets a test save twice: with one request already made,
        // the second save waits for two.
        const size_t before = requestsOf("set_account_info").size();
        click(dialog->getConfirmButton());
        ASSERT_TRUE(waitForRequests("set_account_info", before + 1));
        ASSERT_TRUE(pumpUntil([this] { return shown<ModifyUserContactDialog>() == nullptr; }));
        EXPECT_TRUE(settle());
    }
    // How often the modified event has fired in this test; the refused saves expect it to stay 0.
    int modified = 0;
};

// With no kinds offered there is nothing to file a value under: 确定 sends
// nothing, says why, and the dialog and the contact-way state stay.
TEST_F(ContactDialog, WithoutKindsASaveSendsNothingAndSaysWhy) {
    ModifyUserContactDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The picker reads "QQ" even with an empty list, so its text does not prove that a kind is on
    // offer.
    EXPECT_EQ(dialog->getPicker()->getText(), "QQ");
    EXPECT_EQ(dialog->getKindRows()->getItems().size(), 0u);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getInput());

    // The value is filled in so that the refusal can come from the missing kinds and not from the
    // check for an empty value.
    dialog->getInput()->setString("12345678");
    click(dialog->getConfirmButton());
    pump.frames(2);
    EXPECT_TRUE(settle());
    EXPECT_EQ(toasts(), std::vector<std::string>{"没有可选的联系方式类型，暂时无法保存"});
    EXPECT_TRUE(requestsOf("set_account_info").empty());
    EXPECT_EQ(shown<ModifyUserContactDialog>(), dialog) << "the dialog stays";
    EXPECT_EQ(MyUser::getShowContactWay(), "");
    EXPECT_TRUE(MyUser::getContactWays().empty());
    EXPECT_EQ(modified, 0);
}

// An empty value is refused without a request.
TEST_F(ContactDialog, AnEmptyValueIsRefusedWithoutARequest) {
    // A kind is on offer here and its value "0" opens as an empty input, so the click below meets
    // the empty-value check without any typing.
    MyUser::setContactWays({way("qq", "QQ", "0")});
    ModifyUserContactDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    click(dialog->getConfirmButton());
    EXPECT_EQ(toasts(), std::vector<std::string>{"联系方式不能为空"});
    EXPECT_TRUE(requestsOf("set_account_info").empty());
    EXPECT_EQ(modified, 0);
}

TEST_F(ContactDialog, OpensOnTheShownKindAndAZeroValueReadsAsEmpty) {
    // shown is the key set before opening; kind and value are the picker text and input text
    // expected from it.
    struct Case {
        const char* shown;
        const char* kind;
        const char* value;
    };
    const Case cases[] = {
        {"wechat", "微信", "zerva_fan"},
        {"", "QQ", "10001"},
        {"tel", "电话", ""},
    };
    // The middle case sets no shown kind and falls to the first record, "QQ" with "10001". The
    // last finds "tel" holding "0" and expects an empty input.
    MyUser::setContactWays({way("qq", "QQ", "10001"), way("wechat", "微信", "zerva_fan"), way("tel", "电话", "0")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MyUser::setShowContactWay(c.shown);
        ModifyUserContactDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getPicker()->getText(), c.kind);
        EXPECT_EQ(dialog->getInput()->getString(), c.value);
        EXPECT_EQ(dialog->getKindRows()->getItems().size(), 3u);
        // Each case needs a dialog made after its own setShowContactWay, so the present one goes
        // before the next opens.
        dialog->dismiss();
        pump.frames(2);
    }
}

TEST_F(ContactDialog, SavingChangesOnlyTheSavedKindAndTheSwitch) {
    MyUser::setContactWays({way("qq", "QQ", "10001"), way("wechat", "微信", "zerva_fan")});
    MyUser::setShowContactWay("qq");
    // Two passes, hiding first. The switch is the reverse of the box: with hide = 1 it starts at 1
    // and the box unticked, the test ticks the box, and the save sends "0". The second pass goes
    // the other way and sends "1".
    for (int hide = 1; hide >= 0; --hide) {
        SCOPED_TRACE(hide);
        MyUser::setSwich(hide ? 1 : 0);
        ModifyUserContactDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getHideBox()->isChecked(), !hide);
        dialog->getHideBox()->setChecked(hide != 0, false);

        // Pick the other kind from the pop list.
        click(dialog->getPicker());
        ASSERT_TRUE(pumpUntil([dialog] { return dialog->getKindList()->isShowing(); }));
        // Rows stand in the order of the records, so index 1 is "wechat". In the second pass the
        // dialog already opens on that kind, because the first save made it the shown one.
        click(dialog->getKindRows()->getItems().at(1));
        ASSERT_TRUE(pumpUntil([dialog] { return !dialog->getKindList()->isShowing(); }));
        EXPECT_EQ(dialog->getPicker()->getText(), "微信");
        // The ampersand would split a form parameter if it were sent unescaped; the request must
        // carry "new&id" whole.
        dialog->getInput()->setString(hide ? "new&id" : "other");
        ASSERT_NO_FATAL_FAILURE(save(dialog));

        // Requests pile up over both passes, so the last one belongs to this save.
        const auto sent = requestsOf("set_account_info").back();
        EXPECT_EQ(sent.param("contact_type"), "wechat");
        EXPECT_EQ(sent.param("contact_data"), hide ? "new&id" : "other");
        EXPECT_EQ(sent.param("swich"), hide ? "0" : "1");
        EXPECT_EQ(MyUser::getSwich(), hide ? 0 : 1);
        EXPECT_EQ(MyUser::getShowContactWay(), "wechat");
        const auto ways = MyUser::getContactWays();
        ASSERT_EQ(ways.size(), 2u);
        // The kind that was not picked keeps its value, which shows that the save replaces one
        // record and not the list.
        EXPECT_EQ(ways[0].value(), "10001");
        EXPECT_EQ(ways[1].value(), hide ? "new&id" : "other");
        EXPECT_EQ(toasts().back(), "联系方式保存成功");
    }
}

TEST_F(ContactDialog, RefusedSaveKeepsTheDialogAndTheState) {
    MyUser::setContactWays({way("qq", "QQ", "10001")});
    // This answer is used before the standing success from SetUp. Its code and text come back
    // joined in the toast: 4 and the message give "号码格式不对(4)".
    api.answerOnce("User", "set_account_info", webapitest::WebApiReply::failure(4, "号码格式不对"));
    ModifyUserContactDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->getInput()->setString("abc");
    click(dialog->getConfirmButton());
    // The wait is on the toast, since a refused save leaves the dialog open and save() would time
    // out on it.
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_TRUE(settle());
    EXPECT_EQ(toasts(), std::vector<std::string>{"号码格式不对(4)"});
    EXPECT_EQ(shown<ModifyUserContactDialog>(), dialog);
    EXPECT_EQ(MyUser::getContactWays().front().value(), "10001");
    EXPECT_EQ(modified, 0);
}

TEST_F(ContactDialog, UpAndDownOnTheBoxGoToThePickerAndTheCancelButton) {
    ModifyUserContactDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        cocos2d::EventKeyboard::KeyCode key;
        // 0 means the case presses the keyboard key; any other value is a pad code and the key is
        // ignored.
        int pad;
        cocos2d::ui::Widget* to;
    };
    // The targets are widgets of the one dialog, which stays open for the whole loop. Code 1010
    // must lead where the up arrow does, 1011 where the down arrow does.
    const Case cases[] = {
        {cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW, 0, dialog->getPicker()},
        {cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW, 0, dialog->getCancelButton()},
        {cocos2d::EventKeyboard::KeyCode::KEY_NONE, 1010, dialog->getPicker()},
        {cocos2d::EventKeyboard::KeyCode::KEY_NONE, 1011, dialog->getCancelButton()},
    };
    for (const Case& c : cases) {
        // The stroke before has moved the focus away, so each case starts by putting it back on
        // the box.
        FocusManager::setFocus(dialog->getHideBox());
        pump.frames(1);
        if (c.pad) {
            padStroke(c.pad);
        } else {
            stroke(c.key);
        }
        EXPECT_EQ(FocusManager::getFocusedWidget(), c.to);
    }
}

}  // namespace
