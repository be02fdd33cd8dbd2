// The account's devices as the user meets them: the ten used last with the
// own device marked, the pop-up of a row and its ways to close, unbinding
// another device or the own one, and renaming, against the local service.
#include "SecurityTestSupport.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "account/MyDeviceItem.h"
#include "account/MyDeviceLayer.h"
#include "account/MyDevicePopup.h"
#include "account/MyDeviceRenameAliasDialog.h"
#include "account/MyDeviceScene.h"
#include "account/SecurityParts.h"
#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "signin/WelcomScene.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;
using webapitest::WebApiReply;

// The seventh newest of the twelve, so the own device falls inside the ten rows but is neither the
// first nor the last. 7 % 3 is 1, so it has an alias too.
constexpr int kOwnDevice = 7;

std::string text(const char* key) { return Utils::getString(key); }

// Serves twelve devices to a page that shows ten, and holds the steps the tests share. open()
// comes first, since rowOf() and unbind() work on the layer it returns. The counts given to
// waitFor() are totals that include the request made by open(), so the first reload is request 2.
class MyDeviceTest : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, so the failure
        // has to be asked for here before the service is used.
        if (HasFatalFailure()) return;
        Global::setCurrentDeviceId(kOwnDevice);
        // Twelve devices, an hour apart and out of order: the ids tell the
        // age (1 the newest), the own device is the 7th newest, and every
        // third has no alias.
        service.withState([](Json::Value& state) {
            // Id 1 gets 1800000000 - 3600 = 1799996400 and id 12 gets 1799956800, so sorting by
            // time, newest first, puts the ids in rising order and a limit of ten drops 11 and 12.
            // A page that kept the order served would begin with 12.
            Json::Value list(Json::arrayValue);
            for (int id : {12, 3, 8, 1, 11, 5, 7, 10, 2, 9, 4, 6}) {
                Json::Value device;
                device["id"] = id;
                device["name"] = id % 3 == 0 ? "" : "设备" + std::to_string(id);
                device["client_type"] = id == kOwnDevice ? "Windows PC" : "Android TV";
                device["last_login_time"] = static_cast<Json::Int64>(1800000000 - id * 3600);
                list.append(device);
            }
            state["devices"]["list"] = list;
            return 0;
        });
    }
    void TearDown() override {
        // The id lives in Global and outlasts the fixture, so the 7 must not reach the tests that
        // follow.
        Global::setCurrentDeviceId(-1);
        SecurityTest::TearDown();
    }
    // The page with its first answer shown.
    MyDeviceLayer* open() {
        // Counted before the push, so the wait below is met by a request of this page and not by
        // an earlier one. idle() alone would not do, as it also holds before the request has
        // begun.
        const size_t asked = count("Client", "device_list");
        MyDeviceScene* page = push(MyDeviceScene::create());
        // Null is handed on for the caller to assert: the ASSERT_ macros need a void function, so
        // the helpers with a result use EXPECT_ and plain returns.
        if (!page) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return count("Client", "device_list") > asked && idle(); }));
        return page->getLayer();
    }
    static bool idle() { return DialogWaiting::workingCount() == 0; }
    static std::vector<int> idsOf(const MyDeviceLayer* layer) {
        std::vector<int> ids;
        for (MyDeviceItem* row : layer->getItems()) ids.push_back(row->getDevice().id());
        return ids;
    }
    // Null for no message and also for two or more, so a wait for non-null is a wait for exactly
    // one.
    DialogMessage* shownMessage() const {
        const std::vector<DialogMessage*> shown = messages();
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    // Goes by id and not by position, since a reload can move a device to another row. Null when
    // the device is not among the rows shown, which popupOf() accepts.
    MyDeviceItem* rowOf(MyDeviceLayer* layer, int id) {
        for (MyDeviceItem* row : layer->getItems()) {
            if (row->getDevice().id() == id) return row;
        }
        return nullptr;
    }
    // The row's pop-up, opened by a press on the row scrolled into view,
    // once it has slid in.
    MyDevice::Popup* popupOf(MyDeviceItem* row) {
        if (!row) return nullptr;
        // ListView keeps its items in an inner container, so the list is the row's grandparent. If
        // it is something else, the cast gives null and the row is tapped where it stands.
        auto* list = dynamic_cast<cocos2d::ui::ListView*>(row->getParent() ? row->getParent()->getParent() : nullptr);
        if (list) {
            // Brings the row's middle to the list's middle at once, with no scrolling to wait for.
            // The tap goes to a place on the screen, so a row out of view could not be hit.
            list->jumpToItem(list->getIndex(row), cocos2d::Vec2::ANCHOR_MIDDLE, cocos2d::Vec2::ANCHOR_MIDDLE);
            pump.step(0);
        }
        tapOn(row);
        EXPECT_TRUE(pumpUntil([&] { return row->getPopup() != nullptr; }));
        MyDevice::Popup* popup = row->getPopup();
        if (!popup) return nullptr;
        // The buttons move along with the pop-up while it slides, and one test compares its final
        // x exactly, so it is handed out once no action runs on it any more.
        advance(0.15);
        EXPECT_TRUE(pumpUntil([&] { return popup->getNumberOfRunningActions() == 0; }));
        return popup;
    }
    // Unbinding the device through its pop-up and the confirmation.
    void unbind(MyDeviceLayer* layer, int id, const std::string& question) {
        // The ASSERT_ lines here end this helper and not the test that called it; the caller goes
        // on with its own checks.
        MyDevice::Popup* popup = popupOf(rowOf(layer, id));
        ASSERT_NE(popup, nullptr);
        tapOn(popup->getUnbindButton());
        ASSERT_TRUE(pumpUntil([&] { return shownMessage() != nullptr; }));
        DialogMessage* confirm = shownMessage();
        EXPECT_EQ(webapi_test::messageOf(confirm), question);
        EXPECT_EQ(webapi_test::buttonTitles(confirm),
                  (std::vector<std::string>{text("mydevice_cancel_bind"), text("mydevice_sure_to_unbind")}));
        EXPECT_TRUE(confirm->getButton(0)->isFocused()) << "cancelling is focused";
        tapOn(confirm->getButton(1));
        // Waits for the first unbind request and then for a toast, so the helper serves one unbind
        // per test: a second call would find both conditions met by the first. The toast may tell
        // of success or of failure, and the caller checks which.
        waitFor("Client", "device_unbind", 1);
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty() && idle(); }));
    }
};

TEST_F(MyDeviceTest, ShowsTheTenUsedLastNewestFirstWithTheOwnDeviceMarked) {
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(lastQuery("Client", "device_list"),
              std::string("m=Client&a=device_list&deviceid=") + signin_test::kDemoDevice + "&logintoken=" +
                  signin_test::kDemoToken);
    EXPECT_EQ(idsOf(layer), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(layer->getList()->getItems().size(), 12u) << "ten rows between two spacers";
    for (MyDeviceItem* row : layer->getItems()) {
        const int id = row->getDevice().id();
        SCOPED_TRACE(id);
        EXPECT_EQ(row->getOwnMark()->isVisible(), id == kOwnDevice);
        // Devices 3, 6 and 9 have an empty alias and show the stock text in its place.
        EXPECT_EQ(row->getAliasText()->getString(), id % 3 == 0 ? text("mydevice_my_device") : "设备" + std::to_string(id));
        EXPECT_EQ(row->hasSeparator(), id != 10) << "the last row has no line under it";
    }
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getItems().front());
    EXPECT_FALSE(messages().size()) << "no message";
}

// The heads over the columns name what stands under them: the devices'
// aliases (nothing of saves), their kinds and their last sign-ins.
TEST_F(MyDeviceTest, TheColumnHeadsNameWhatStandsUnderThem) {
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    std::vector<std::pair<float, std::string>> heads;
    for (cocos2d::Node* child : layer->getChildren()) {
        auto* label = dynamic_cast<cocos2d::Label*>(child);
        // The heads are picked out among the layer's children by their height. Comparing floats
        // with == works here because whole numbers of this size are exact in a float.
        if (label && label->getPositionY() == 905) heads.emplace_back(label->getPositionX(), label->getString());
    }
    // Pairs compare x first, so the heads come out from left to right, whatever order the children
    // were added in.
    std::sort(heads.begin(), heads.end());
    EXPECT_EQ(heads, (std::vector<std::pair<float, std::string>>{{280, "备注"}, {665, "设备类型"}, {1095, "最近登录"}}));
}

TEST_F(MyDeviceTest, TheUpdateEventReloadsAndAFailedOrRefusedListKeepsTheRows) {
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    service.withState([](Json::Value& state) {
        // The page still shows ten rows after this cut, so a single row later proves that a new
        // list was taken in. resize(1) keeps the first entry served, device 12, which was not on
        // the page before.
        state["devices"]["list"].resize(1);
        return 0;
    });
    // Holds for one request. Once the two prepared answers are used up, the next request gets the
    // real list of one device.
    service.webApi().answerOnce("Client", "device_list", WebApiReply::failure(5, "稍后再试"));
    ui_thread::dispatch(MyDeviceLayer::kUpdateEvent);
    waitFor("Client", "device_list", 2);
    ASSERT_TRUE(pumpUntil(idle));
    EXPECT_EQ(idsOf(layer).size(), 10u) << "a refusal keeps the rows";

    service.webApi().answerOnce("Client", "device_list", WebApiReply::dropped());
    ui_thread::dispatch(MyDeviceLayer::kUpdateEvent);
    waitFor("Client", "device_list", 3);
    ASSERT_TRUE(pumpUntil(idle));
    EXPECT_EQ(idsOf(layer).size(), 10u) << "so does a failed transfer";
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(toasts().empty());

    ui_thread::dispatch(MyDeviceLayer::kUpdateEvent);
    waitFor("Client", "device_list", 4);
    ASSERT_TRUE(pumpUntil([&] { return idle() && idsOf(layer).size() == 1; }));
    EXPECT_FALSE(layer->getItems()[0]->hasSeparator()) << "one row, no line";
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getItems()[0]);

    // The page waits behind the dialog while the list is asked for.
    HeldAnswer held(service, "Client", "device_list", WebApiReply::failure(5, "稍后再试"));
    ui_thread::dispatch(MyDeviceLayer::kUpdateEvent);
    waitFor("Client", "device_list", 5);
    // The answer is held back until release(), so the request is surely still under way when the
    // dialog is counted. The wait for idle has to come after the release, as it could not be met
    // before.
    EXPECT_EQ(DialogWaiting::workingCount(), 1);
    held.release();
    ASSERT_TRUE(pumpUntil(idle));
}

// ---------------------------------------------------------------- the pop-up

struct CloseCase {
    // Becomes the last part of the test's name, so it must be unique in the list and consist of
    // letters, digits or underscores.
    const char* name;
    int padKey;                                 // 0: a keyboard key instead
    cocos2d::EventKeyboard::KeyCode keyboard;
};

// The parameter comes in as a second base, which keeps the twelve devices and the helpers of
// MyDeviceTest.
class PopupCloses : public MyDeviceTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PopupCloses, AndGivesTheFocusBackToTheRowWithoutLeavingThePage) {
    const CloseCase& c = GetParam();
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    MyDeviceItem* row = rowOf(layer, 2);
    MyDevice::Popup* popup = popupOf(row);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPosition().x, MyDeviceItem::kWidth - popup->getContentSize().width - 35)
        << "35 short of the row's right end";
    // The focus has to be inside the pop-up before the key is sent, or finding it on the row
    // afterwards would prove little.
    EXPECT_EQ(FocusManager::getFocusedWidget(), popup->getRenameButton());
    if (c.padKey) {
        padKey(c.padKey);
    } else {
        stroke(c.keyboard);
    }
    ASSERT_TRUE(pumpUntil([&] { return row->getPopup() == nullptr; }));
    EXPECT_EQ(FocusManager::getFocusedWidget(), row);
    // One more frame after the pop-up has gone: if the same key had reached the page as well, its
    // leaving could show now.
    pump.step(0);
    EXPECT_NE(running<MyDeviceScene>(), nullptr) << "the page stays";
}

// Gives names such as Keys/PopupCloses.AndGivesTheFocusBackToTheRowWithoutLeavingThePage/PadUp.
// Three cases go through padKey() and the two with padKey 0 through stroke().
INSTANTIATE_TEST_SUITE_P(
    Keys, PopupCloses,
    ::testing::Values(CloseCase{"B", ZervaScene::kKeyB, cocos2d::EventKeyboard::KeyCode::KEY_NONE},
                      CloseCase{"PadUp", cocos2d::Controller::BUTTON_DPAD_UP, cocos2d::EventKeyboard::KeyCode::KEY_NONE},
                      CloseCase{"PadDown", cocos2d::Controller::BUTTON_DPAD_DOWN,
                                cocos2d::EventKeyboard::KeyCode::KEY_NONE},
                      CloseCase{"Escape", 0, cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE},
                      CloseCase{"Up", 0, cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(MyDeviceTest, ATouchOnThePopupStaysThereAndOneElsewhereClosesIt) {
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    MyDeviceItem* row = rowOf(layer, 1);
    MyDevice::Popup* popup = popupOf(row);
    ASSERT_NE(popup, nullptr);
    // On the pop-up's background between its buttons: the row below hears nothing.
    int rowClicks = 0;
    row->addClickEventListener([&](cocos2d::Ref*) { ++rowClicks; });
    // The middle of the gap: with the rename button ending at x 200 and the unbind button starting
    // at 240 it would be 220. Both boxes are in the pop-up's own coordinates, so the point is
    // converted to world space for the tap.
    const float between =
        (popup->getRenameButton()->getBoundingBox().getMaxX() + popup->getUnbindButton()->getBoundingBox().getMinX()) / 2;
    cocos2d::InputInjector::getInstance()->tap(popup->convertToWorldSpace(cocos2d::Vec2(between, 59)));
    pump.step(0);
    pump.step(0);
    EXPECT_EQ(row->getPopup(), popup);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(960, 1000));
    ASSERT_TRUE(pumpUntil([&] { return row->getPopup() == nullptr; }));
}

// The pop-up stands right of the row's sign-in time, whatever row it opens
// on, its buttons within it and their titles within the buttons' plates; it
// takes the place of the row's 操作 sign until it closes.
TEST_F(MyDeviceTest, ThePopupLeavesTheRowsTimeReadable) {
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int id : {1, kOwnDevice, 10}) {
        SCOPED_TRACE(id);
        MyDeviceItem* row = rowOf(layer, id);
        MyDevice::Popup* popup = popupOf(row);
        ASSERT_NE(popup, nullptr);
        // Time and pop-up are separate nodes with coordinates of their own, so they are compared
        // in world frames. These are taken after popupOf(), whose jump moves the row.
        const WorldFrame time = NodeUtils::getWorldFrame(row->getTimeText());
        const WorldFrame plate = NodeUtils::getWorldFrame(popup);
        EXPECT_GE(plate.left, time.right) << "the time from " << time.left << " to " << time.right;
        for (cocos2d::ui::Button* button : {popup->getRenameButton(), popup->getUnbindButton()}) {
            const WorldFrame frame = NodeUtils::getWorldFrame(button);
            EXPECT_GE(frame.left, plate.left);
            EXPECT_LE(frame.right, plate.right);
            // The buttons' picture draws its plate 16 inside its frame.
            EXPECT_LE(button->getTitleRenderer()->getContentSize().width, button->getContentSize().width - 32)
                << button->getTitleText();
        }
        EXPECT_FALSE(row->getOperateSign()->isVisible());
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(pumpUntil([&] { return row->getPopup() == nullptr; }));
        EXPECT_TRUE(row->getOperateSign()->isVisible());
    }
}

// ---------------------------------------------------------------- unbinding

TEST_F(MyDeviceTest, UnbindingAnotherDeviceKeepsThePageAndReloadsWithoutIt) {
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    unbind(layer, 3, text("mydevice_sure_to_unbind_question"));
    // deviceid names the device that asks, unbinddeviceid the one to be unbound.
    EXPECT_EQ(lastQuery("Client", "device_unbind"),
              std::string("m=Client&a=device_unbind&deviceid=") + signin_test::kDemoDevice + "&logintoken=" +
                  signin_test::kDemoToken + "&unbinddeviceid=3");
    EXPECT_EQ(lastToast(), text("mydevice_sure_to_unbind_success"));
    waitFor("Client", "device_list", 2);
    // Twelve devices less one still fill the page: 3 goes, and 11, cut off before, moves up as the
    // tenth row.
    ASSERT_TRUE(pumpUntil([&] { return idle() && idsOf(layer) == std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11}; }));
    EXPECT_NE(running<MyDeviceScene>(), nullptr);
}

TEST_F(MyDeviceTest, ARefusedUnbindToastsItsOwnTextAndReloadsNothing) {
    service.withState([](Json::Value& state) {
        state["devices"]["unbind_ret"] = 8;
        return 0;
    });
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    unbind(layer, 2, text("mydevice_sure_to_unbind_question"));
    EXPECT_EQ(toasts(), std::vector<std::string>{text("mydevice_sure_to_unbind_failure")}) << "not the server's text";
    // Gives a reload the chance to start before the requests are counted. The 1 expected below is
    // the request of open().
    pump.step(0);
    EXPECT_EQ(count("Client", "device_list"), 1u);
    EXPECT_EQ(idsOf(layer).size(), 10u);
}

TEST_F(MyDeviceTest, UnbindingTheOwnDeviceSignsOutToTheWelcomeSceneAndAsksForNoList) {
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    unbind(layer, kOwnDevice, text("mydevice_sure_to_unbind_current_question"));
    EXPECT_EQ(lastToast(), text("mydevice_sure_to_unbind_success"));
    // The scene changes here, so the checks below ask the running scene and the stored user and no
    // longer touch the layer.
    ASSERT_TRUE(pumpUntil([&] { return running<WelcomScene>() != nullptr; }));
    EXPECT_TRUE(running<WelcomScene>()->isToLoginPanel());
    // No token is left for the next start to sign in with.
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "");
    EXPECT_EQ(MyUser::getBindPhone(), "");
    // Unbinding another device asks for the list a second time. A count still at 1 after one more
    // frame shows that the own device takes a different way.
    pump.step(0);
    EXPECT_EQ(count("Client", "device_list"), 1u);
}

// ---------------------------------------------------------------- renaming

struct RenameCase {
    const char* name;
    const char* alias;
    bool sent;
    const char* toast;  // key; "" none
};

class Rename : public MyDeviceTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(Rename, CountsUtf16UnitsAndSendsOnlyOneToSix) {
    const RenameCase& c = GetParam();
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    // Device 2 has an alias, so the field starts with text that the typed one must replace. Device
    // 3 would have started without one.
    MyDevice::Popup* popup = popupOf(rowOf(layer, 2));
    ASSERT_NE(popup, nullptr);
    tapOn(popup->getRenameButton());
    ASSERT_TRUE(pumpUntil([&] { return findDialog<MyDeviceRenameAliasDialog>() != nullptr; }));
    MyDeviceRenameAliasDialog* dialog = findDialog<MyDeviceRenameAliasDialog>();
    EXPECT_EQ(dialog->getAliasInput()->getString(), "设备2") << "the current alias to edit";
    typeInto(dialog->getAliasInput(), c.alias);
    tapOn(dialog->getChangeButton());
    if (c.sent) {
        // Looked up right after the tap, before the wait for the request, so a dialog that stayed
        // until the answer would still be found here.
        EXPECT_EQ(findDialog<MyDeviceRenameAliasDialog>(), nullptr) << "closed without waiting for the answer";
        waitFor("Client", "device_rename", 1);
        EXPECT_EQ(lastQuery("Client", "device_rename"),
                  std::string("m=Client&a=device_rename&deviceid=") + signin_test::kDemoDevice + "&logintoken=" +
                      signin_test::kDemoToken + "&targetdeviceid=2&newname=" + UrlCodec::urlEncode(c.alias));
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
        EXPECT_EQ(lastToast(), text(c.toast));
        // The row is looked up by its id again, as the pointer from before the reload need not
        // outlive it.
        ASSERT_TRUE(pumpUntil([&] { return idle() && rowOf(layer, 2); }));
        EXPECT_EQ(rowOf(layer, 2)->getAliasText()->getString(), c.alias) << "the list reloaded";
    } else {
        pump.step(0);
        EXPECT_EQ(findDialog<MyDeviceRenameAliasDialog>(), dialog) << "the dialog stays";
        EXPECT_EQ(count("Client", "device_rename"), 0u);
        // *c.toast is the first character. For "" that is the terminating zero, so an empty list
        // is expected and text() is not asked for an empty key.
        EXPECT_EQ(toasts(), *c.toast ? std::vector<std::string>{text(c.toast)} : std::vector<std::string>{});
    }
}

// A 🎮 lies outside the BMP and takes two UTF-16 units, so three of them make 6 and pass, and a
// further "a" makes 7 and fails. Counted in code points that last alias would have 4 and pass;
// counted in UTF-8 bytes, 🎮🎮🎮 would have 12 and fail. 客厅 电视1 reaches 6 with its space included.
INSTANTIATE_TEST_SUITE_P(
    Aliases, Rename,
    ::testing::Values(RenameCase{"SixUnits", "客厅 电视1", true, "mydevice_rename_alias_success"},
                      RenameCase{"SevenUnits", "客厅的大电视机", false, "mydevice_rename_alias_tips"},
                      RenameCase{"ThreeOutsideTheBmp", "🎮🎮🎮", true, "mydevice_rename_alias_success"},
                      RenameCase{"OutsideTheBmpCountsTwo", "🎮🎮🎮a", false, "mydevice_rename_alias_tips"},
                      RenameCase{"Empty", "", false, ""}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

TEST_F(MyDeviceTest, ARefusedRenameToastsTheFailureAndKeepsTheAlias) {
    service.withState([](Json::Value& state) {
        // Makes the service refuse the rename, while the list is still served as SetUp() left it.
        state["devices"]["rename_ret"] = 6;
        return 0;
    });
    MyDeviceLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    MyDevice::Popup* popup = popupOf(rowOf(layer, 1));
    ASSERT_NE(popup, nullptr);
    tapOn(popup->getRenameButton());
    ASSERT_TRUE(pumpUntil([&] { return findDialog<MyDeviceRenameAliasDialog>() != nullptr; }));
    typeInto(findDialog<MyDeviceRenameAliasDialog>()->getAliasInput(), "书房");
    tapOn(findDialog<MyDeviceRenameAliasDialog>()->getChangeButton());
    waitFor("Client", "device_rename", 1);
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{text("mydevice_rename_alias_failure")});
    // An accepted rename reloads the list. After a refusal the count stays at the one request of
    // open(), and the row keeps the alias it was served with.
    pump.step(0);
    EXPECT_EQ(count("Client", "device_list"), 1u);
    EXPECT_EQ(rowOf(layer, 1)->getAliasText()->getString(), "设备1");
}

}  // namespace
