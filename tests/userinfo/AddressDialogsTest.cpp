// The shipping-address dialogs: the view of the stored address, and the
// five pages of the change dialog with its preselection, input checks,
// picker keys, back steps and the save as the server gets it.
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "base/CCDirector.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/VerticalGallery.h"
#include "userinfo/ModifyAddressDialog.h"
#include "userinfo/UserInfoChangeAddDialog.h"

namespace {

using namespace userinfo_test;
using AddDialog = UserInfoChangeAddDialog;
using cocos2d::EventKeyboard;

// Drives the change dialog and the stored-address view against a stubbed web API, clicking
// buttons, sending key strokes and then reading widgets, toasts and recorded requests. The fixture
// opens a dialog over a chosen user record, and its helpers walk the pages in their order:
// contact, region, area, detail, confirm. Each helper step relies on the page before it having
// accepted its input, so a case with no stored address fills in a name and phone first. Frames are
// pumped after showing or dismissing a dialog, and toasts are cleared wherever a later check
// expects an exact list.
ptc::getAddressConfig::response configOf(const std::string& user) { return addressConfig(user); }

class AddressDialogs : public UserInfoFixture {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it is tested again
    // here before the stub is used. The success answer set here stands for the whole case; a case
    // that needs a refusal overrides it for one request with answerOnce.
    void SetUp() override {
        UserInfoFixture::SetUp();
        if (HasFatalFailure()) return;
        api.answer("User", "set_user_address", webapitest::WebApiTestServer::success());
    }
    // Returns null after a recorded failure, because the ASSERT macros cannot be used in a
    // function that returns a value. Callers therefore assert on the result before they use it.
    AddDialog* open(const std::string& user) {
        AddDialog* dialog = AddDialog::create(nullptr, configOf(user));
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->setShadeType(AddDialog::kShadePicture);
        dialog->setDismissOnTouchOutside(true);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // From the contact page on, with what the inputs hold.
    void toRegion(AddDialog* dialog) {
        click(dialog->getContactNext());
        ASSERT_TRUE(dialog->getRegionPage()->isVisible());
    }
    // Needs a region with a city and an area, and a detail that isn't empty, since each page
    // refuses to go on without them. The stored address meets all of this.
    void toConfirm(AddDialog* dialog) {
        toRegion(dialog);
        click(dialog->getRegionNext());
        ASSERT_TRUE(dialog->getAreaPage()->isVisible());
        click(dialog->getAreaNext());
        ASSERT_TRUE(dialog->getDetailPage()->isVisible());
        click(dialog->getDetailNext());
        ASSERT_TRUE(dialog->getConfirmPage()->isVisible());
    }
    // The gallery holds the records in reverse, so the list index is turned round. With the three
    // provinces, record 2 (台湾) is item 3 - 1 - 2 = 0 and record 0 (北京) is item 2.
    void selectRecord(cocos2d::ui::VerticalGallery* picker, int listIndex) {
        picker->scrollToIndex(picker->getItemCount() - 1 - listIndex, 0);
    }
};

TEST_F(AddressDialogs, StoredAddressIsPreselectedElseTheFirstEntries) {
    AddDialog* dialog = open(kStoredAddress);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getContactPage()->isVisible());
    EXPECT_EQ(dialog->getNameInput()->getString(), "李四");
    EXPECT_EQ(dialog->getPhoneInput()->getString(), "13900000002");
    EXPECT_EQ(dialog->selectedProvince().province(), "广东");
    EXPECT_EQ(dialog->selectedCity().city(), "深圳市");
    ASSERT_NO_FATAL_FAILURE(toRegion(dialog));
    click(dialog->getRegionNext());
    EXPECT_EQ(dialog->selectedArea().area(), "南山区");
    click(dialog->getAreaNext());
    EXPECT_EQ(dialog->getRegionLine()->getString(), "广东 深圳市 南山区");
    EXPECT_EQ(dialog->getDetailInput()->getString(), "科技园1号");
    dialog->dismiss();
    // Lets the dismissed dialog go before the loop opens the next one.
    pump.frames(2);

    // Two ways to have no usable address: no user record at all, and ids that the region list
    // doesn't hold. Both must fall back to the first province and its first city.
    for (const char* user : {"", R"("user":{"province_id":99,"city_id":5},)"}) {
        SCOPED_TRACE(user);
        dialog = open(user);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getNameInput()->getString(), "");
        EXPECT_EQ(dialog->selectedProvince().province(), "北京");
        EXPECT_EQ(dialog->selectedCity().city(), "北京市");
        // The contact page refuses an empty name or phone, so both are filled in before the region
        // page can be reached.
        dialog->getNameInput()->setString("王五");
        dialog->getPhoneInput()->setString("13700000003");
        ASSERT_NO_FATAL_FAILURE(toRegion(dialog));
        click(dialog->getRegionNext());
        EXPECT_EQ(dialog->selectedArea().area(), "东城区");
        dialog->dismiss();
        pump.frames(2);
    }
}

// One dialog serves all the rows. A refused row leaves it on the contact page, and an accepted one
// is stepped back there, so each row starts from the same page.
TEST_F(AddressDialogs, ContactPageTakesANameAndElevenAsciiDigits) {
    struct Case {
        const char* name;
        const char* phone;
        const char* toast;  // null: accepted
    };
    // A single space counts as a name, while an empty string doesn't. The phone rows cover a
    // country prefix, ten digits, a letter in the last place, and eleven full-width digits, which
    // have the right count of characters but aren't ASCII.
    const Case cases[] = {
        {"李四", "13900000002", nullptr},
        {" ", "13900000002", nullptr},
        {"", "13900000002", "请输入收货人姓名"},
        {"李四", "+8613900000002", "请输入正确的手机号"},
        {"李四", "1390000000", "请输入正确的手机号"},
        {"李四", "1390000000a", "请输入正确的手机号"},
        {"李四", "１３９０００００００２", "请输入正确的手机号"},
        {"李四", "", "请输入正确的手机号"},
    };
    AddDialog* dialog = open("");
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.phone);
        clearToasts();
        dialog->getNameInput()->setString(c.name);
        dialog->getPhoneInput()->setString(c.phone);
        click(dialog->getContactNext());
        if (c.toast) {
            EXPECT_TRUE(dialog->getContactPage()->isVisible());
            EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        } else {
            EXPECT_TRUE(dialog->getRegionPage()->isVisible());
            EXPECT_TRUE(toasts().empty());
            // Steps back from the region page, so that the next row finds the contact page again.
            padStroke(1005);
            ASSERT_TRUE(dialog->getContactPage()->isVisible());
        }
    }
    // The name is cut where it would outgrow the request.
    dialog->getNameInput()->setString("一二三四五六七八九十一二三四五六七八九十多");
    // Twenty-one characters go in and twenty come out. The cut falls between characters, not
    // inside the three UTF-8 bytes that each of them takes.
    EXPECT_EQ(dialog->getNameInput()->getString(), "一二三四五六七八九十一二三四五六七八九十");
}

TEST_F(AddressDialogs, PickerKeysWorkOnlyOnThePickerPagesAndStopAtTheEnds) {
    AddDialog* dialog = open(kStoredAddress);
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::VerticalGallery* provinces = dialog->getProvincePicker();
    const int start = provinces->getSelectedIndex();
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    // The contact page is showing, so the arrow must not move the hidden province picker;
    // otherwise the preselected province would change unseen.
    EXPECT_EQ(provinces->getSelectedIndex(), start);

    ASSERT_NO_FATAL_FAILURE(toRegion(dialog));
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getProvinceFrame());
    // Up shows the record above: the one before in the list.
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(dialog->selectedProvince().province(), "北京");
    // 北京 is the first record, so a second stroke must stay there and not wrap round to the last.
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(dialog->selectedProvince().province(), "北京");
    // Three strokes for two steps: 北京 to 广东, 广东 to 台湾, and a third that has nowhere to go.
    padStroke(1011);
    padStroke(1011);
    padStroke(1011);
    EXPECT_EQ(dialog->selectedProvince().province(), "台湾");

    // With the focus on a button instead of a picker frame, the same arrow must leave both pickers
    // alone.
    FocusManager::setFocus(dialog->getRegionNext());
    const int city = dialog->getCityPicker()->getSelectedIndex();
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(dialog->selectedProvince().province(), "台湾");
    EXPECT_EQ(dialog->getCityPicker()->getSelectedIndex(), city);
}

// The stored city, area and detail belong to the stored province only. Once the province has
// changed, even returning to it must not bring them back.
TEST_F(AddressDialogs, NewProvinceResetsCityAndDetailAndTheAreaStartsAtTheTop) {
    AddDialog* dialog = open(kStoredAddress);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(toRegion(dialog));
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);  // 北京
    EXPECT_EQ(dialog->selectedCity().city(), "北京市");
    EXPECT_EQ(dialog->getCityPicker()->getItemCount(), 1);
    // A street address typed for the old province would be wrong in the new one, so the detail is
    // emptied along with the city.
    EXPECT_EQ(dialog->getDetailInput()->getString(), "");
    padStroke(1011);  // 广东 again: its first city, not the stored one
    EXPECT_EQ(dialog->selectedCity().city(), "广州市");
    // Record 1 of 广东 is 深圳市, the stored city. Its area now starts at 福田区, the first in the list,
    // and not at the stored 南山区.
    selectRecord(dialog->getCityPicker(), 1);
    click(dialog->getRegionNext());
    EXPECT_EQ(dialog->selectedArea().area(), "福田区");
}

TEST_F(AddressDialogs, BackStepsThroughThePagesKeepingEverything) {
    AddDialog* dialog = open(kStoredAddress);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(toConfirm(dialog));
    EXPECT_EQ(dialog->getNameValue()->getString(), "李四");
    EXPECT_EQ(dialog->getPhoneValue()->getString(), "13900000002");
    EXPECT_EQ(dialog->getAddressValue()->getString(), "广东 深圳市 南山区 科技园1号");

    // Goes back one page per stroke, from confirm to contact, changing between pad keys and the
    // escape key to show that each of them steps back.
    padStroke(1005);
    EXPECT_TRUE(dialog->getDetailPage()->isVisible());
    EXPECT_EQ(dialog->getDetailInput()->getString(), "科技园1号");
    stroke(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(dialog->getAreaPage()->isVisible());
    EXPECT_EQ(dialog->selectedArea().area(), "南山区");
    padStroke(1022);
    EXPECT_TRUE(dialog->getRegionPage()->isVisible());
    EXPECT_EQ(dialog->selectedCity().city(), "深圳市");
    padStroke(1005);
    EXPECT_TRUE(dialog->getContactPage()->isVisible());
    EXPECT_EQ(dialog->getNameInput()->getString(), "李四");
    EXPECT_EQ(shown<AddDialog>(), dialog);
    // On the contact page the back key closes the dialog.
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([this] { return shown<AddDialog>() == nullptr; }));
    // Backing out from the confirm page to the close must not have saved anything on the way.
    EXPECT_TRUE(requestsOf("set_user_address").empty());
}

// The two gaps are caught on different pages: a province without cities on the region page, a city
// without areas only on the area page, which still opens with an empty picker.
TEST_F(AddressDialogs, RegionsWithoutCitiesOrAreasAreRefused) {
    AddDialog* dialog = open("");
    ASSERT_NE(dialog, nullptr);
    dialog->getNameInput()->setString("王五");
    dialog->getPhoneInput()->setString("13700000003");
    ASSERT_NO_FATAL_FAILURE(toRegion(dialog));
    selectRecord(dialog->getProvincePicker(), 2);  // 台湾: no city
    click(dialog->getRegionNext());
    EXPECT_TRUE(dialog->getRegionPage()->isVisible());
    EXPECT_EQ(toasts(), std::vector<std::string>{"该地区暂不支持配送"});

    clearToasts();
    // The province change selects its first city, 广州市, so the city picker needs no move here.
    selectRecord(dialog->getProvincePicker(), 1);  // 广东, 广州市: no area
    click(dialog->getRegionNext());
    ASSERT_TRUE(dialog->getAreaPage()->isVisible());
    EXPECT_EQ(dialog->getAreaPicker()->getItemCount(), 0);
    click(dialog->getAreaNext());
    EXPECT_TRUE(dialog->getAreaPage()->isVisible());
    EXPECT_EQ(toasts(), std::vector<std::string>{"该地区暂不支持配送"});

    // An empty detail is refused too.
    clearToasts();
    padStroke(1005);
    // From the region page again, 深圳市 is chosen because it has areas and so lets the detail page
    // be reached. The detail is still empty, as this user has no stored address.
    selectRecord(dialog->getCityPicker(), 1);
    click(dialog->getRegionNext());
    click(dialog->getAreaNext());
    ASSERT_TRUE(dialog->getDetailPage()->isVisible());
    click(dialog->getDetailNext());
    EXPECT_TRUE(dialog->getDetailPage()->isVisible());
    EXPECT_EQ(toasts(), std::vector<std::string>{"详细地址不能为空"});
}

TEST_F(AddressDialogs, SubmitSendsTheEncodedAddressWith64BitIds) {
    AddDialog* dialog = open(kStoredAddress);
    ASSERT_NE(dialog, nullptr);
    // The space and the ampersand would split or garble a form field sent unencoded, so they must
    // come back whole from the parsed request.
    dialog->getNameInput()->setString("李 四&");
    ASSERT_NO_FATAL_FAILURE(toRegion(dialog));
    click(dialog->getRegionNext());
    click(dialog->getAreaNext());
    dialog->getDetailInput()->setString("科技园1号 A&B");
    click(dialog->getDetailNext());
    click(dialog->getSubmitButton());
    ASSERT_TRUE(pumpUntil([this] { return shown<AddDialog>() == nullptr; }));
    EXPECT_TRUE(settle());
    // Counted after the traffic has settled, so that a second save sent late would also be seen.
    ASSERT_EQ(requestsOf("set_user_address").size(), 1u);
    const auto sent = requestsOf("set_user_address").front();
    EXPECT_EQ(sent.param("name"), "李 四&");
    EXPECT_EQ(sent.param("phone"), "13900000002");
    // The ids lie just above 2^32 = 4294967296. Cut to 32 bits they would arrive as 44, 107 and 9,
    // so a narrowing anywhere on the way shows up here.
    EXPECT_EQ(sent.param("province_id"), "4294967340");
    EXPECT_EQ(sent.param("city_id"), "4294967403");
    EXPECT_EQ(sent.param("area_id"), "4294967305");
    EXPECT_EQ(sent.param("detail"), "科技园1号 A&B");
    EXPECT_EQ(toasts(), std::vector<std::string>{"收货地址保存成功"});
}

TEST_F(AddressDialogs, RefusedSaveKeepsTheConfirmPage) {
    struct Case {
        webapitest::WebApiReply reply;
        const char* message;  // null: nothing shown
    };
    // An ordinary failure is shown as its text with the code in brackets. The code 100000005 shows
    // nothing, though its reply carries a text too.
    const Case cases[] = {
        {webapitest::WebApiReply::failure(7, "地址太长"), "地址太长(7)"},
        {webapitest::WebApiReply::failure(100000005, "忽略"), nullptr},
    };
    AddDialog* dialog = open(kStoredAddress);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(toConfirm(dialog));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "silent");
        // Requests pile up over the rows, so each row waits for one more than it found.
        const size_t before = requestsOf("set_user_address").size();
        api.answerOnce("User", "set_user_address", c.reply);
        click(dialog->getSubmitButton());
        ASSERT_TRUE(waitForRequests("set_user_address", before + 1));
        EXPECT_TRUE(settle());
        // Gives a message time to appear, so that the silent row's empty list means something.
        pump.frames(2);
        EXPECT_EQ(shown<AddDialog>(), dialog);
        EXPECT_TRUE(dialog->getConfirmPage()->isVisible());
        if (c.message) {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(webapi_test::messageOf(messages()[0]), c.message);
            EXPECT_EQ(webapi_test::buttonTitles(messages()[0]), std::vector<std::string>{"确定"});
            // The message must be closed before the next row, which expects none on screen and
            // needs the submit button again.
            click(messages()[0]->getButton(0));
            ASSERT_TRUE(pumpUntil([this] { return messages().empty(); }));
        } else {
            EXPECT_TRUE(messages().empty());
        }
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(AddressDialogs, ViewShowsTheAddressLineWithMissingPartsAndEditsIt) {
    struct Case {
        const char* user;
        const char* line;
    };
    // Missing parts leave their separators in place: without city and area, P and D stand three
    // spaces apart.
    const Case cases[] = {
        {R"("user":{"name":"A","phone":"1","province":"P","city":"C","area":"R","detail":"D","province_id":1},)",
         "P C R D"},
        {R"("user":{"name":"A","phone":"1","province":"P","detail":"D","province_id":1},)", "P   D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ModifyAddressDialog* view = ModifyAddressDialog::create(nullptr, configOf(c.user));
        ASSERT_NE(view, nullptr);
        view->show();
        pump.frames(2);
        EXPECT_EQ(view->getNameText()->getString(), "A");
        EXPECT_EQ(view->getPhoneText()->getString(), "1");
        EXPECT_EQ(view->getAddressText()->getString(), c.line);
        EXPECT_EQ(FocusManager::getFocusedWidget(), view->getEditButton());
        pressFocused(view->getEditButton());
        ASSERT_TRUE(pumpUntil([this] { return shown<AddDialog>() != nullptr; }));
        // Editing replaces the view with the change dialog, so the view must go once the other is
        // shown.
        EXPECT_TRUE(pumpUntil([this] { return shown<ModifyAddressDialog>() == nullptr; }));
        AddDialog* change = shown<AddDialog>();
        EXPECT_EQ(change->getNameInput()->getString(), "A");
        change->dismiss();
        pump.frames(2);
    }
}

}  // namespace
