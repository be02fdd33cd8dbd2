// The hidden tester menu as a tester meets it: opened by action 59, its
// fifteen rows, switches that follow the store, hold mode on a clock of the
// test's own, clearing the measured speeds, the game-audio command, the
// rumble test and the rows that hand over to another screen and close.
#include <algorithm>
#include <deque>
#include <mutex>
#include <functional>

#include "SettingsTestSupport.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "ui/Dialog.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "gamepad/ControllerTestScene.h"
#include "settings/DirectConnectGSDialog.h"
#include "settings/HideMenuDialog.h"
#include "settings/HideMenuItem.h"
#include "settings/HoldMode.h"
#include "settings/SettingsPages.h"
#include "settings/TestValueDialog.h"
#include "settings/WebURLDialog.h"
#include "signin/GoAnyWhere.h"
#include "speedtest/RegionManager.h"
#include "ui/FocusManager.h"
#include "ui/HiddenMenuGate.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace settings_test {
namespace {

// The rumble requests that reach the window layer.
class RumbleLog : public cocos2d::ControllerBackend {
public:
    void rumble(int deviceId, int left, int right) override { calls.push_back({deviceId, left, right}); }
    struct Call {
        int deviceId, left, right;
        bool operator==(const Call& o) const { return deviceId == o.deviceId && left == o.left && right == o.right; }
    };
    std::vector<Call> calls;
};

// The commands that reach a running game layer, with a bool payload read
// during the dispatch as the game layer reads it.
struct GameCommands {
    GameCommands() {
        listener = cocos2d::EventListenerCustom::create("GAMELAYER_EVENTCUSCOMNAME", [this](cocos2d::EventCustom* e) {
            auto* data = static_cast<ZervaEventData*>(e->getUserData());
            keys.push_back(data->key);
            if (data->holds<bool>()) flags.push_back(*data->payload<bool>());
        });
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    ~GameCommands() { cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }
    size_t count(const std::string& key) const { return static_cast<size_t>(std::count(keys.begin(), keys.end(), key)); }

    cocos2d::EventListenerCustom* listener = nullptr;
    std::vector<std::string> keys;
    std::vector<bool> flags;
};

class HideMenuTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // Action 59 opens the menu the settings install.
        registerSettingsPages();
        cocos2d::Controller::setBackend(&rumbles);
        // Hold ticks wait on the test's clock instead of the worker's.
        HoldMode::setScheduler([this](std::function<void()> task, int delayMs) {
            std::lock_guard<std::mutex> guard(clockLock);
            due.push_back({now + delayMs, std::move(task)});
        });
    }
    void TearDown() override {
        HoldMode::setOn(false);
        HoldMode::setScheduler(nullptr);
        cocos2d::Controller::setBackend(nullptr);
        RegionManager::getInstance()->setRegions({});
        HiddenMenuGate::setMenuOpener(nullptr);
        ZervaScene::hooks() = ZervaSceneHooks();
        SettingsFixture::TearDown();
    }
    HideMenuDialog* openMenu() {
        GoAnyWhere(59, "");
        pumpUntil([&] { return shown<HideMenuDialog>() != nullptr; });
        return shown<HideMenuDialog>();
    }
    template <class Row>
    Row* rowOf(HideMenuDialog* menu) const {
        for (auto* item : menu->getList()->getItems()) {
            if (auto* row = dynamic_cast<Row*>(item)) return row;
        }
        return nullptr;
    }
    bool menuClosed() { return pumpUntil([&] { return shown<HideMenuDialog>() == nullptr; }); }
    // Moves the test's clock on and runs what fell due, in order.
    void advance(int ms) {
        now += ms;
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> guard(clockLock);
                auto it = std::find_if(due.begin(), due.end(), [&](const auto& d) { return d.first <= now; });
                if (it == due.end()) break;
                task = std::move(it->second);
                due.erase(it);
            }
            task();
        }
        pump.frames(1);  // the posted dispatches
    }

    RumbleLog rumbles;
    std::mutex clockLock;
    long long now = 0;
    std::deque<std::pair<long long, std::function<void()>>> due;
};

TEST_F(HideMenuTest, ActionFiftyNineOpensTheFifteenRowsInOrder) {
    HideMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> captions;
    for (auto* item : menu->getList()->getItems()) captions.push_back(static_cast<HideMenuItem*>(item)->getCaption()->getString());
    const std::vector<std::string> expected = {
        Utils::getString("hidemenu_web_url"),         Utils::getString("hidemenu_debug_mode"),
        Utils::getString("hidemenu_debug_detail_mode"), Utils::getString("hidemenu_hold_mode"),
        Utils::getString("hidemenu_clear_speed_result"), Utils::getString("hidemenu_controller_test"),
        Utils::getString("hidemenu_direct_connect_gs"), Utils::getString("hidemenu_test_fps"),
        Utils::getString("hidmenu_test_speed"),         Utils::getString("hidmenu_test_bitrate"),
        Utils::getString("hidemenu_game_voice"),        Utils::getString("hidmenu_test_shock"),
        "CHANNEL: " + Global::getChannelName(),         "AUTO-DECODE-TYPE: " + captions.at(13).substr(18),
        "BUILD-TIME: " + Global::getBuildTime(),
    };
    EXPECT_EQ(expected, captions);
    EXPECT_FALSE(captions.at(13).substr(18).empty()) << "the decode type has a name";
    EXPECT_EQ(UserProfile::getInstance()->getOptionWebURL(),
              rowOf<HideMenuWebURLItem>(menu)->getValueText()->getString());
    padStroke(1005);
    EXPECT_TRUE(menuClosed()) << "B closes it";
}

TEST_F(HideMenuTest, SwitchesToggleWhatTheStoreHoldsAtTheClick) {
    struct Case {
        const char* key;
        std::function<HideMenuSwitchItem*(HideMenuDialog*)> row;
    };
    const std::vector<Case> cases = {
        {UserProfile::OptionDebugLogPrint, [this](HideMenuDialog* m) { return rowOf<HideMenuDebugItem>(m); }},
        {UserProfile::OptionDebugDetailLogPrint, [this](HideMenuDialog* m) { return rowOf<HideMenuDebugDetailItem>(m); }},
    };
    auto* store = cocos2d::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        HideMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        HideMenuSwitchItem* row = c.row(menu);
        EXPECT_FALSE(row->isChecked());
        pressWidget(row);
        EXPECT_TRUE(store->getBoolForKey(c.key, false));
        EXPECT_TRUE(row->isChecked());
        // Changed behind the menu's back: the next click starts from the store.
        store->setBoolForKey(c.key, false);
        pressWidget(row);
        EXPECT_TRUE(store->getBoolForKey(c.key, false));
        EXPECT_TRUE(row->isChecked());
        EXPECT_NE(nullptr, shown<HideMenuDialog>()) << "switch rows leave the menu open";
        padStroke(1005);
        ASSERT_TRUE(menuClosed());
        store->setBoolForKey(c.key, false);
    }
}

TEST_F(HideMenuTest, HoldModeSendsOneEmptyInputEveryThirtySecondsAndOneChainAfterOffAndOn) {
    GameCommands game;
    HideMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* hold = rowOf<HideMenuHoldItem>(menu);
    const std::string empty = "GAME_STANDARD_SEND_NULL_OPERATOR";
    pressWidget(hold);
    pump.frames(1);
    EXPECT_TRUE(hold->isChecked());
    EXPECT_EQ(1u, game.count(empty)) << "the first at once";
    advance(29999);
    EXPECT_EQ(1u, game.count(empty));
    advance(1);
    EXPECT_EQ(2u, game.count(empty));
    advance(30000);
    EXPECT_EQ(3u, game.count(empty));

    // Off and on again between two ticks: one chain, not two.
    pressWidget(hold);
    EXPECT_FALSE(hold->isChecked());
    pressWidget(hold);
    pump.frames(1);
    EXPECT_EQ(4u, game.count(empty));
    advance(30000);
    EXPECT_EQ(5u, game.count(empty));
    advance(30000);
    EXPECT_EQ(6u, game.count(empty));

    // Reopened, the menu shows the mode still on; off stops the ticks.
    padStroke(1005);
    ASSERT_TRUE(menuClosed());
    menu = openMenu();
    hold = rowOf<HideMenuHoldItem>(menu);
    EXPECT_TRUE(hold->isChecked());
    pressWidget(hold);
    advance(60000);
    EXPECT_EQ(6u, game.count(empty));
}

TEST_F(HideMenuTest, ClearingSpeedsReportsEachRegionAsUnmeasuredAndCloses) {
    for (size_t regions : {size_t(0), size_t(3)}) {
        SCOPED_TRACE(regions);
        std::vector<ptc::Region> list;
        for (size_t i = 0; i < regions; ++i) {
            ptc::Region region;
            region.set_id(static_cast<int>(11 + i));
            region.set_name("region " + std::to_string(i));
            region.mutable_last_speed_test().set_kbps(20000);
            list.push_back(region);
        }
        RegionManager::getInstance()->setRegions(list);
        const size_t before = callsOf("Anony", "report").size();
        HideMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        pressWidget(rowOf<HideMenuClearSpeedItem>(menu));
        EXPECT_TRUE(menuClosed());
        ASSERT_TRUE(pumpUntil([&] { return callsOf("Anony", "report").size() == before + regions; }));
        for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
            EXPECT_EQ(-1, region.last_speed_test().kbps()) << region.id();
        }
    }
}

TEST_F(HideMenuTest, FirstAudioClickPausesTheGameThenResumes) {
    GameCommands game;
    for (int visit = 0; visit < 2; ++visit) {
        HideMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        auto* audio = rowOf<HideMenuGameVoiceItem>(menu);
        pressWidget(audio);
        pressWidget(audio);
        EXPECT_NE(nullptr, shown<HideMenuDialog>()) << "the menu stays open";
        padStroke(1005);
        ASSERT_TRUE(menuClosed());
    }
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), game.flags) << "each menu starts from on";
    EXPECT_EQ(4u, game.count("GAME_SCENE_GAME_AUDIO"));
}

TEST_F(HideMenuTest, RumbleRunsOnlyForAOnAFocusedRowOfARealGamepad) {
    HideMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* shock = rowOf<HideMenuTestShock>(menu);
    const int pad = 31;  // the fixture's gamepad
    auto press = [&](const std::string& device, int id, int key, bool down) {
        cocos2d::Controller::triggerButtonEvent(device, id, key, down, device + "-print");
        pump.frames(1);
    };
    // Another row focused: nothing.
    FocusManager::setFocus(rowOf<HideMenuHoldItem>(menu));
    press("settings pad", pad, 1004, true);
    press("settings pad", pad, 1004, false);
    EXPECT_TRUE(rumbles.calls.empty());

    FocusManager::setFocus(shock);
    pump.frames(1);
    press("settings pad", pad, 1005 + 1, true);  // X: not A
    press("settings pad", pad, 1005 + 1, false);
    cocos2d::Controller::triggerConnectEvent(ZERVAJOYSTICK_DEFAULTNAME, 0, "own-pad");
    press(ZERVAJOYSTICK_DEFAULTNAME, 0, 1004, true);
    press(ZERVAJOYSTICK_DEFAULTNAME, 0, 1004, false);
    EXPECT_TRUE(rumbles.calls.empty()) << "other keys and the program's own pad do nothing";

    press("settings pad", pad, 1004, true);
    press("settings pad", pad, 1004, false);
    EXPECT_EQ((std::vector<RumbleLog::Call>{{pad, 65535, 65535}, {pad, 0, 0}}), rumbles.calls);

    // The menu closing while A is held (Esc here) stops the motors with it.
    rumbles.calls.clear();
    FocusManager::setFocus(shock);
    press("settings pad", pad, 1004, true);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(menuClosed());
    EXPECT_EQ((std::vector<RumbleLog::Call>{{pad, 65535, 65535}, {pad, 0, 0}}), rumbles.calls);
    press("settings pad", pad, 1004, false);
}

TEST_F(HideMenuTest, RowsThatOpenAnotherScreenCloseTheMenu) {
    struct Case {
        const char* name;
        std::function<cocos2d::ui::Widget*(HideMenuDialog*)> row;
        std::function<bool()> opened;
    };
    const std::vector<Case> cases = {
        {"web API server", [this](HideMenuDialog* m) { return rowOf<HideMenuWebURLItem>(m); },
         [this] { return shown<WebURLDialog>() != nullptr; }},
        {"controller test", [this](HideMenuDialog* m) { return rowOf<HideMenuControllerTest>(m); },
         [this] { return dynamic_cast<ControllerTestScene*>(director()->getRunningVirtualScene()) != nullptr; }},
        {"direct connection", [this](HideMenuDialog* m) { return rowOf<HideMenuDirectConnectGS>(m); },
         [this] { return shown<DirectConnectGSDialog>() != nullptr; }},
        {"test frame rate", [this](HideMenuDialog* m) { return rowOf<HideMenuModifyFPS>(m); },
         [this] { return shown<SetTestFPSDialog>() != nullptr; }},
        {"test speed", [this](HideMenuDialog* m) { return rowOf<HideMenuModifyTestSpeed>(m); },
         [this] { return shown<ReportTestSpeedDialog>() != nullptr; }},
        {"test bitrate", [this](HideMenuDialog* m) { return rowOf<HideMenuModifyTestBitrate>(m); },
         [this] { return shown<SetTestBitRateDialog>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HideMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        pressWidget(c.row(menu));
        EXPECT_TRUE(menuClosed());
        EXPECT_TRUE(pumpUntil(c.opened));
        director()->popToRootScene();
        pump.frames(2);
        for (auto* dialog : shownOf<Dialog>()) dialog->dismiss();
        pump.frames(1);
    }
}

}  // namespace
}  // namespace settings_test
