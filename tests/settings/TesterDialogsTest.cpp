// The tester menu's dialogs: the web API server choice with its address
// rules and the next request going there, the direct game-server switch and
// values, and the three test values with the commands they send.
#include <algorithm>
#include <functional>

#include "SettingsTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "base/CCUserDefault.h"
#include "core/CoreSettings.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "settings/DirectConnectGSDialog.h"
#include "settings/DirectConnectGSItem.h"
#include "settings/HideMenuDialog.h"
#include "settings/HideMenuItem.h"
#include "settings/SettingsPages.h"
#include "settings/TestValueDialog.h"
#include "settings/WebURLDialog.h"
#include "signin/GoAnyWhere.h"
#include "2d/CCSprite.h"
#include "ui/FocusManager.h"
#include "ui/HiddenMenuGate.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace settings_test {
namespace {

class TesterDialogsTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // Action 59 opens the menu the settings install.
        registerSettingsPages();
    }
    void TearDown() override {
        CoreSettings::setTestWebURLs({});
        HiddenMenuGate::setMenuOpener(nullptr);
        ZervaScene::hooks() = ZervaSceneHooks();
        SettingsFixture::TearDown();
    }
    template <class D>
    D* show(D* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // The panel's buttons, left (cancel) to right (sure).
    static std::vector<cocos2d::ui::Button*> buttonsOf(cocos2d::Node* panel) {
        auto buttons = descendantsOf<cocos2d::ui::Button>(panel);
        std::sort(buttons.begin(), buttons.end(),
                  [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        return buttons;
    }
    template <class D>
    bool closed() {
        return pumpUntil([&] { return shown<D>() == nullptr; });
    }
    static TextInput* inputOf(cocos2d::Node* row) {
        return dynamic_cast<TextInput*>(row->getChildByTag(DirectConnectGSItem::kInputTag));
    }
    static int stored(const char* key, int fallback) {
        return cocos2d::UserDefault::getInstance()->getIntegerForKey(key, fallback);
    }
};

TEST_F(TesterDialogsTest, ServerDialogFocusesTheProductionAddressAndPaintsTheFocus) {
    CoreSettings::setTestWebURLs({"https://test1.example", "", "http://127.0.0.1:9", "http://plain.example"});
    WebURLDialog* dialog = show(WebURLDialog::create());
    ASSERT_NE(dialog, nullptr);
    auto* panel = dialog->getPanel();
    auto text = [&](int tag) { return dynamic_cast<cocos2d::ui::Text*>(panel->getChildByTag(tag)); };
    ASSERT_NE(text(70), nullptr);
    EXPECT_EQ(CoreSettings::getWebURL(), text(70)->getString());
    EXPECT_EQ("https://test1.example", text(71)->getString());
    EXPECT_EQ(nullptr, text(72)) << "an empty test server has no row";
    EXPECT_EQ("http://127.0.0.1:9", text(73)->getString());
    EXPECT_EQ(nullptr, text(74)) << "plain http elsewhere is never offered";
    EXPECT_FLOAT_EQ(187.5f, text(70)->getPositionY());
    EXPECT_FLOAT_EQ(412.5f, text(73)->getPositionY());
    EXPECT_EQ(text(70), FocusManager::getFocusedWidget());
    EXPECT_EQ(cocos2d::Color4B::GREEN, text(70)->getTextColor());
    FocusManager::setFocus(text(71));
    pump.frames(1);
    EXPECT_EQ(cocos2d::Color4B::WHITE, text(70)->getTextColor());
    EXPECT_EQ(cocos2d::Color4B::GREEN, text(71)->getTextColor());
    // A click copies the address into the field; cancel stores nothing.
    const std::string before = UserProfile::getInstance()->getOptionWebURL();
    pressWidget(text(71));
    EXPECT_EQ("https://test1.example", dialog->getInput()->getString());
    pressWidget(buttonsOf(panel).front());
    EXPECT_TRUE(closed<WebURLDialog>());
    EXPECT_EQ(before, UserProfile::getInstance()->getOptionWebURL());
}

TEST_F(TesterDialogsTest, ServerDialogRefusesWhatIsNotAPlainSecureBaseAddress) {
    struct Case {
        std::string typed;
        const char* toast;  // null: stored
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"", "hidemenu_web_url_not_empty", ""},
        {"   ", "hidemenu_web_url_not_empty", ""},
        {"api.example.com", "hidemenu_web_url_invalid", ""},
        {"http://api.example.com", "hidemenu_web_url_invalid", ""},
        {"ftp://api.example.com", "hidemenu_web_url_invalid", ""},
        {"https://", "hidemenu_web_url_invalid", ""},
        {"https://api.example.com/v2", "hidemenu_web_url_invalid", ""},
        {"https://api.example.com?x=1", "hidemenu_web_url_invalid", ""},
        {"https://api.example.com#top", "hidemenu_web_url_invalid", ""},
        {"https://user@api.example.com", "hidemenu_web_url_invalid", ""},
        {"https://api.exa mple.com", "hidemenu_web_url_invalid", ""},
        {"  https://api.example.com/ ", nullptr, "https://api.example.com"},
        {"https://api.example.com:8443", nullptr, "https://api.example.com:8443"},
        {"http://127.0.0.1:8080", nullptr, "http://127.0.0.1:8080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string before = UserProfile::getInstance()->getOptionWebURL();
        clearToasts();
        WebURLDialog* dialog = show(WebURLDialog::create());
        ASSERT_NE(dialog, nullptr);
        dialog->getInput()->setString(c.typed);
        pressWidget(buttonsOf(dialog->getPanel()).back());
        if (c.toast) {
            ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
            EXPECT_EQ(std::vector<std::string>{Utils::getString(c.toast)}, toasts());
            EXPECT_NE(nullptr, shown<WebURLDialog>()) << "the dialog stays";
            EXPECT_EQ(before, UserProfile::getInstance()->getOptionWebURL());
            dialog->dismiss();
            pump.frames(1);
        } else {
            EXPECT_TRUE(closed<WebURLDialog>());
            EXPECT_EQ(c.stored, UserProfile::getInstance()->getOptionWebURL());
        }
    }
}

TEST_F(TesterDialogsTest, EditedServerAddressIsStoredShownInTheMenuAndUsedByTheNextRequest) {
    const std::string testServer = api.baseUrl();
    UserProfile::getInstance()->setOptionWebURL("https://elsewhere.invalid");
    GoAnyWhere(59, "");
    ASSERT_TRUE(pumpUntil([&] { return shown<HideMenuWebURLItem>() != nullptr; }));
    HideMenuWebURLItem* row = shown<HideMenuWebURLItem>();
    EXPECT_EQ("https://elsewhere.invalid", row->getValueText()->getString());

    WebURLDialog* dialog = show(WebURLDialog::create());
    pressWidget(dynamic_cast<cocos2d::ui::Widget*>(dialog->getPanel()->getChildByTag(70)));
    dialog->getInput()->setString(testServer + "/");  // edited after the click
    UserProfile::getInstance()->setOptionDebugLogPrint(false);  // another key: the row keeps its text
    EXPECT_EQ("https://elsewhere.invalid", row->getValueText()->getString());
    pressWidget(buttonsOf(dialog->getPanel()).back());
    EXPECT_TRUE(closed<WebURLDialog>());
    EXPECT_EQ(testServer, UserProfile::getInstance()->getOptionWebURL());
    EXPECT_EQ(testServer, row->getValueText()->getString()) << "the menu's row follows the store";

    const size_t before = api.requests().size();
    Utils::reportAction(46, "");
    EXPECT_TRUE(pumpUntil([&] { return api.requests().size() > before; })) << "the next request goes there";
}

TEST_F(TesterDialogsTest, DirectSwitchShowsValidityAndStoresAtOnce) {
    auto* profile = UserProfile::getInstance();
    struct Case {
        const char* name;
        bool storedSwitch;
        std::string ip;
        int tcpPort;
        std::string token;
        bool shownChecked;
        bool storedAfterClick;
    };
    const std::vector<Case> cases = {
        {"off, values complete", false, "10.0.0.5", 8000, "op", false, true},
        {"on, values complete", true, "10.0.0.5", 8000, "op", true, false},
        {"on, empty IP", true, "", 8000, "op", false, true},
        {"on, TCP port 0", true, "10.0.0.5", 0, "op", false, true},
        {"on, empty token", true, "10.0.0.5", 8000, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->setOptionDirectGSEnable(c.storedSwitch);
        profile->setOptionDirectGSIP(c.ip);
        profile->setOptionDirectGSTCPPort(c.tcpPort);
        profile->setOptionDirectGSOPToken(c.token);
        DirectConnectGSDialog* dialog = show(DirectConnectGSDialog::create());
        ASSERT_NE(dialog, nullptr);
        auto* toggle = descendantsOf<DirectConnectGSEnableItem>(dialog).front();
        EXPECT_EQ(c.shownChecked, toggle->getCheckedIcon()->isVisible());
        EXPECT_NE(c.shownChecked, toggle->getUncheckedIcon()->isVisible());
        pressWidget(toggle);
        EXPECT_EQ(c.storedAfterClick, cocos2d::UserDefault::getInstance()->getBoolForKey(UserProfile::OptionDirectGSEnable, false));
        EXPECT_EQ(c.storedAfterClick, toggle->getCheckedIcon()->isVisible());
        // Cancel keeps the switch as clicked.
        pressWidget(buttonsOf(dialog).front());
        EXPECT_TRUE(closed<DirectConnectGSDialog>());
        EXPECT_EQ(c.storedAfterClick, cocos2d::UserDefault::getInstance()->getBoolForKey(UserProfile::OptionDirectGSEnable, false));
    }
}

TEST_F(TesterDialogsTest, DirectValuesShowTheStoreAndSureStoresWholeNumbersOnly) {
    DirectConnectGSDialog* dialog = show(DirectConnectGSDialog::create());
    ASSERT_NE(dialog, nullptr);
    auto rows = descendantsOf<DirectConnectGSItem>(dialog);
    ASSERT_EQ(8u, rows.size());
    std::vector<std::string> shown;
    for (auto* row : rows) shown.push_back(inputOf(row)->getString());
    EXPECT_EQ((std::vector<std::string>{"0", "", "0", "0", "8000", "1280", "720", ""}), shown) << "the defaults";
    EXPECT_TRUE(inputOf(rows[7])->getTextField()->isPasswordEnabled()) << "the op token is a password";

    const std::vector<std::string> typed = {"12a", " 10.0.0.9 ", "", "5 ", "-3", "1920", "99999999999", "tok en"};
    for (size_t i = 0; i < rows.size(); ++i) inputOf(rows[i])->setString(typed[i]);
    pressWidget(buttonsOf(dialog).back());
    EXPECT_TRUE(closed<DirectConnectGSDialog>());
    auto* profile = UserProfile::getInstance();
    EXPECT_EQ(0, profile->getOptionDirectGSGameID());
    EXPECT_EQ(" 10.0.0.9 ", profile->getOptionDirectGSIP()) << "text is stored as typed";
    EXPECT_EQ(0, profile->getOptionDirectGSTCPPort());
    EXPECT_EQ(0, profile->getOptionDirectGSUDPPort());
    EXPECT_EQ(-3, profile->getOptionDirectGSBitrate());
    EXPECT_EQ(1920, profile->getOptionDirectGSWidth());
    EXPECT_EQ(0, profile->getOptionDirectGSHeight()) << "out of range";
    EXPECT_EQ("tok en", profile->getOptionDirectGSOPToken());

    // Shown again as stored; cancel keeps them.
    dialog = show(DirectConnectGSDialog::create());
    rows = descendantsOf<DirectConnectGSItem>(dialog);
    EXPECT_EQ("-3", inputOf(rows[4])->getString());
    inputOf(rows[4])->setString("6000");
    pressWidget(buttonsOf(dialog).front());
    EXPECT_TRUE(closed<DirectConnectGSDialog>());
    EXPECT_EQ(-3, profile->getOptionDirectGSBitrate());
}

// The dialog's list shows five of its nine rows: the keys walk down to the
// op token below its edge and bring it into view, and the wheel over the
// list turns to it as well.
TEST_F(TesterDialogsTest, DirectRowsBelowTheListsEdgeAreReachedByKeysAndWheel) {
    DirectConnectGSDialog* dialog = show(DirectConnectGSDialog::create());
    ASSERT_NE(dialog, nullptr);
    auto* list = descendantsOf<cocos2d::ui::ListView>(dialog).front();
    const WorldFrame view = NodeUtils::getWorldFrame(list);
    auto inView = [&](cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return frame.bottom >= view.bottom - 1 && frame.top <= view.top + 1;
    };
    auto within = [](cocos2d::Node* node, cocos2d::Node* row) {
        for (; node; node = node->getParent()) {
            if (node == row) return true;
        }
        return false;
    };
    auto rows = descendantsOf<DirectConnectGSItem>(dialog);
    ASSERT_EQ(8u, rows.size());
    cocos2d::ui::Widget* token = rows.back();
    ASSERT_FALSE(inView(token));
    FocusManager::setFocus(descendantsOf<DirectConnectGSEnableItem>(dialog).front());
    pump.frames(1);
    for (int i = 0; i < 12 && !within(FocusManager::getFocusedWidget(), token); ++i) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        pump.frames(1);
        EXPECT_TRUE(inView(FocusManager::getFocusedWidget())) << "stroke " << i;
    }
    ASSERT_TRUE(within(FocusManager::getFocusedWidget(), token)) << "the keys reach the op token";
    EXPECT_TRUE(inView(token));

    // Back at the top by the wheel, then down to the op token by it.
    auto* input = cocos2d::InputInjector::getInstance();
    input->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, -20);
    pump.frames(2);
    EXPECT_FALSE(inView(token));
    input->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, 20);
    pump.frames(2);
    EXPECT_TRUE(inView(token)) << "the wheel reaches the op token";
}

TEST_F(TesterDialogsTest, TestValuesShowTheStoreAndTheBitrateReachesTheRunningGame) {
    std::vector<std::pair<std::string, int>> layerCommands, sceneCommands;
    auto* dispatcher = director()->getEventDispatcher();
    auto* layer = cocos2d::EventListenerCustom::create("GAMELAYER_EVENTCUSCOMNAME", [&](cocos2d::EventCustom* e) {
        auto* data = static_cast<ZervaEventData*>(e->getUserData());
        const int* value = data->holds<int>() ? data->payload<int>() : nullptr;
        layerCommands.push_back({data->key, value ? *value : static_cast<int>(data->value)});
    });
    auto* scene = cocos2d::EventListenerCustom::create("GAMESCENE_EVENTCUSCOMNAME", [&](cocos2d::EventCustom* e) {
        auto* data = static_cast<ZervaEventData*>(e->getUserData());
        sceneCommands.push_back({data->key, static_cast<int>(data->value)});
    });
    dispatcher->addEventListenerWithFixedPriority(layer, 1);
    dispatcher->addEventListenerWithFixedPriority(scene, 1);

    struct Case {
        std::function<TestValueDialog*()> create;
        const char* caption;
        const char* key;
    };
    const std::vector<Case> cases = {
        {[] { return ReportTestSpeedDialog::create(); }, "hidmenu_test_speed", UserProfile::CustomHackTestSpeed},
        {[] { return SetTestBitRateDialog::create(); }, "hidmenu_test_bitrate", UserProfile::CustomHackTestBitrate},
        {[] { return SetTestFPSDialog::create(); }, "hidmenu_test_fps", UserProfile::CustomHackTestFPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TestValueDialog* dialog = show(c.create());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ("-1", inputOf(dialog->getRow())->getString()) << "nothing stored yet";
        inputOf(dialog->getRow())->setString("4500");
        pressWidget(buttonsOf(dialog).front());
        EXPECT_TRUE(pumpUntil([&] { return shown<TestValueDialog>() == nullptr; }));
        EXPECT_EQ(-99, stored(c.key, -99)) << "cancel stores nothing";
        dialog = show(c.create());
        inputOf(dialog->getRow())->setString("4500");
        pressWidget(buttonsOf(dialog).back());
        EXPECT_TRUE(pumpUntil([&] { return shown<TestValueDialog>() == nullptr; }));
        EXPECT_EQ(4500, stored(c.key, -99));
        dialog = show(c.create());
        EXPECT_EQ("4500", inputOf(dialog->getRow())->getString());
        inputOf(dialog->getRow())->setString("fast");
        pressWidget(buttonsOf(dialog).back());
        EXPECT_TRUE(pumpUntil([&] { return shown<TestValueDialog>() == nullptr; }));
        EXPECT_EQ(0, stored(c.key, -99)) << "not a number: replacement off";
    }
    // Only the bitrate talks to a running game: the positive value as a
    // bitrate change, the 0 as automatic video quality.
    const std::vector<std::pair<std::string, int>> bitrate = {{"GAME_STANDARD_CHANGE_BITRATE", 4500}};
    EXPECT_EQ(bitrate, layerCommands);
    const std::vector<std::pair<std::string, int>> quality = {{"GAMESCENE_STANDARD_VIDEO_QUALITY", 0}};
    EXPECT_EQ(quality, sceneCommands);
    dispatcher->removeEventListener(layer);
    dispatcher->removeEventListener(scene);
}

}  // namespace
}  // namespace settings_test
