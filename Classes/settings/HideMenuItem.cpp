#include "settings/HideMenuItem.h"

#include <new>

#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "gamepad/ControllerTestScene.h"
#include "platform/System.h"
#include "settings/DirectConnectGSDialog.h"
#include "settings/HoldMode.h"
#include "settings/TestValueDialog.h"
#include "settings/WebURLDialog.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTestReport.h"
#include "tarnix/DecodeType.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

template <class D>
void showDialog(D* dialog) {
    if (dialog) dialog->show();
}

} // namespace

#define ZERVA_HIDE_MENU_CREATE(Name) \
    Name* Name::create() { return createNode<Name>(); }

// --- Base rows -----------------------------------------------------------

bool HideMenuItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(cocos2d::Color3B(35, 170, 55));
    setBackGroundColorOpacity(150);
    setFocusEnabled(true);
    setTouchEnabled(true);
    caption = cocos2d::ui::Text::create("", "", 36);
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(Vec2(20, 50));
    addChild(caption);
    return true;
}

void HideMenuItem::setCaption(const std::string& text) { caption->setString(text); }

void HideMenuItem::closeMenu() { ui_thread::dispatcher()->dispatchCustomEvent(kExitEvent); }

void HideMenuItem::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    setBackGroundColorOpacity(150);
}

void HideMenuItem::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    setBackGroundColorOpacity(255);
}

bool HideMenuSwitchItem::init() {
    if (!HideMenuItem::init()) return false;
    checked = cocos2d::Sprite::createWithSpriteFrameName("checked.png");
    unchecked = cocos2d::Sprite::createWithSpriteFrameName("unchecked.png");
    if (!checked || !unchecked) return false;
    for (auto* icon : {checked, unchecked}) {
        icon->setPosition(Vec2(1400, 50));
        addChild(icon);
    }
    return true;
}

bool HideMenuSwitchItem::isChecked() const { return checked && checked->isVisible(); }

void HideMenuSwitchItem::showChecked(bool on) {
    checked->setVisible(on);
    unchecked->setVisible(!on);
}

// --- 1: web API address --------------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuWebURLItem)

bool HideMenuWebURLItem::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidemenu_web_url"));
    value = cocos2d::ui::Text::create(UserProfile::getInstance()->getOptionWebURL(), "", 36);
    value->setAnchorPoint(Vec2(1, 0.5f));
    value->setPosition(Vec2(1400, 50));
    addChild(value);
    auto* listener = cocos2d::EventListenerCustom::create(UserProfile::EventCuscomName, [this](cocos2d::EventCustom* e) {
        // The store sends its key constant itself: compared by identity.
        if (static_cast<const char*>(e->getUserData()) == UserProfile::OptionWebURL) {
            value->setString(UserProfile::getInstance()->getOptionWebURL());
        }
    });
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    addClickEventListener([](cocos2d::Ref*) {
        showDialog(WebURLDialog::create());
        closeMenu();
    });
    return true;
}

// --- 2, 3: debug logs ----------------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuDebugItem)

bool HideMenuDebugItem::init() {
    if (!HideMenuSwitchItem::init()) return false;
    setCaption(Utils::getString("hidemenu_debug_mode"));
    showChecked(UserProfile::getInstance()->getOptionDebugLogPrint());
    addClickEventListener([this](cocos2d::Ref*) {
        UserProfile* profile = UserProfile::getInstance();
        const bool on = !profile->getOptionDebugLogPrint();
        profile->setOptionDebugLogPrint(on);
        showChecked(on);
    });
    return true;
}

ZERVA_HIDE_MENU_CREATE(HideMenuDebugDetailItem)

bool HideMenuDebugDetailItem::init() {
    if (!HideMenuSwitchItem::init()) return false;
    setCaption(Utils::getString("hidemenu_debug_detail_mode"));
    showChecked(UserProfile::getInstance()->getOptionDebugDetailLogPrint());
    addClickEventListener([this](cocos2d::Ref*) {
        UserProfile* profile = UserProfile::getInstance();
        const bool on = !profile->getOptionDebugDetailLogPrint();
        profile->setOptionDebugDetailLogPrint(on);
        showChecked(on);
    });
    return true;
}

// --- 4: hold mode --------------------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuHoldItem)

bool HideMenuHoldItem::init() {
    if (!HideMenuSwitchItem::init()) return false;
    setCaption(Utils::getString("hidemenu_hold_mode"));
    showChecked(HoldMode::isOn());
    addClickEventListener([this](cocos2d::Ref*) { showChecked(HoldMode::toggle()); });
    return true;
}

// --- 5: speed results ----------------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuClearSpeedItem)

bool HideMenuClearSpeedItem::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidemenu_clear_speed_result"));
    addClickEventListener([](cocos2d::Ref*) {
        for (ptc::Region region : RegionManager::getInstance()->regions()) reportSpeedTestResult(&region, -1, -1);
        closeMenu();
    });
    return true;
}

// --- 6 to 10: other screens ----------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuControllerTest)

bool HideMenuControllerTest::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidemenu_controller_test"));
    addClickEventListener([](cocos2d::Ref*) {
        if (auto* page = ControllerTestScene::create()) cocos2d::Director::getInstance()->pushScene(page);
        closeMenu();
    });
    return true;
}

ZERVA_HIDE_MENU_CREATE(HideMenuDirectConnectGS)

bool HideMenuDirectConnectGS::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidemenu_direct_connect_gs"));
    addClickEventListener([](cocos2d::Ref*) {
        showDialog(DirectConnectGSDialog::create());
        closeMenu();
    });
    return true;
}

ZERVA_HIDE_MENU_CREATE(HideMenuModifyFPS)

bool HideMenuModifyFPS::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidemenu_test_fps"));
    addClickEventListener([](cocos2d::Ref*) {
        showDialog(SetTestFPSDialog::create());
        closeMenu();
    });
    return true;
}

ZERVA_HIDE_MENU_CREATE(HideMenuModifyTestSpeed)

bool HideMenuModifyTestSpeed::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidmenu_test_speed"));
    addClickEventListener([](cocos2d::Ref*) {
        showDialog(ReportTestSpeedDialog::create());
        closeMenu();
    });
    return true;
}

ZERVA_HIDE_MENU_CREATE(HideMenuModifyTestBitrate)

bool HideMenuModifyTestBitrate::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidmenu_test_bitrate"));
    addClickEventListener([](cocos2d::Ref*) {
        showDialog(SetTestBitRateDialog::create());
        closeMenu();
    });
    return true;
}

// --- 11: game audio ------------------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuGameVoiceItem)

bool HideMenuGameVoiceItem::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidemenu_game_voice"));
    // The state this menu last sent; every menu starts from "on", so its
    // first click always pauses.
    auto audioOn = std::make_shared<bool>(true);
    addClickEventListener([audioOn](cocos2d::Ref*) {
        *audioOn = !*audioOn;
        ui_thread::dispatcher()->dispatchCustomEvent(
            "GAMELAYER_EVENTCUSCOMNAME", ZervaEventData::createWithPayload("GAME_SCENE_GAME_AUDIO", *audioOn));
    });
    return true;
}

// --- 12: rumble ----------------------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuTestShock)

bool HideMenuTestShock::init() {
    if (!HideMenuItem::init()) return false;
    setCaption(Utils::getString("hidmenu_test_shock"));
    auto applies = [this](cocos2d::Controller* pad, int key) {
        return pad && pad->getDeviceName() != ZERVAJOYSTICK_DEFAULTNAME && key == cocos2d::Controller::BUTTON_A &&
               FocusManager::getInstance()->getFocusedWidget() == this;
    };
    auto* listener = cocos2d::EventListenerController::create();
    listener->onKeyDown = [this, applies](cocos2d::Controller* pad, int key, cocos2d::Event*) {
        if (!applies(pad, key)) return;
        pad->shock(65535, 65535);
        shakingName = pad->getDeviceName();
        shakingId = pad->getDeviceId();
    };
    listener->onKeyUp = [this, applies](cocos2d::Controller* pad, int key, cocos2d::Event*) {
        if (!applies(pad, key)) return;
        pad->shock(0, 0);
        shakingName.clear();
        shakingId = -1;
    };
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void HideMenuTestShock::stopShaking() {
    if (shakingId < 0) return;
    for (cocos2d::Controller* pad : cocos2d::Controller::getAllController()) {
        if (pad && pad->getDeviceId() == shakingId && pad->getDeviceName() == shakingName) pad->shock(0, 0);
    }
    shakingName.clear();
    shakingId = -1;
}

void HideMenuTestShock::onExit() {
    // B while A is held closes the menu: the motors must not run on.
    stopShaking();
    HideMenuItem::onExit();
}

// --- 13 to 15: build facts -----------------------------------------------

ZERVA_HIDE_MENU_CREATE(HideMenuChannelItem)

bool HideMenuChannelItem::init() {
    if (!HideMenuItem::init()) return false;
    setCaption("CHANNEL: " + Global::getChannelName());
    return true;
}

ZERVA_HIDE_MENU_CREATE(HideMenuDecodeTypeItem)

bool HideMenuDecodeTypeItem::init() {
    if (!HideMenuItem::init()) return false;
    setCaption("AUTO-DECODE-TYPE: " + Tarnix::DecodeTypeName(System::getAutoDecodeType()));
    return true;
}

ZERVA_HIDE_MENU_CREATE(HideMenuBuildTimeItem)

bool HideMenuBuildTimeItem::init() {
    if (!HideMenuItem::init()) return false;
    setCaption("BUILD-TIME: " + Global::getBuildTime());
    return true;
}
