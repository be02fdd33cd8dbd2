#include "SettingsTestSupport.h"

#include "base/CCController.h"
#include "base/CCUserDefault.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/WorkThread.h"
#include "net/NetImageCache.h"
#include "base/CCInputInjector.h"
#include "platform/CCGLView.h"
#include "ui/CHorizRollLayer.h"
#include "ui/FocusManager.h"
#include "ui/UIPageView.h"

namespace settings_test {

namespace {
const char* const kPad = "settings pad";
constexpr int kPadId = 31;
}  // namespace

const std::vector<const char*>& settingsKeys() {
    static const std::vector<const char*> keys = {
        UserProfile::UserProfileFullScreen,   UserProfile::OptionDisplaySize,  UserProfile::OptionVideoQuality,
        UserProfile::OptionAutoDropRate,      UserProfile::CustomDefaultReceiveMsgType,
        UserProfile::OptionProtocolType,      UserProfile::ConnectGsTipsSwitch, UserProfile::CustomSaveVideoTime,
        UserProfile::OptionDebugLogPrint,     UserProfile::OptionDebugDetailLogPrint,
        UserProfile::OptionDirectGSEnable,    UserProfile::OptionDirectGSGameID, UserProfile::OptionDirectGSIP,
        UserProfile::OptionDirectGSTCPPort,   UserProfile::OptionDirectGSUDPPort, UserProfile::OptionDirectGSBitrate,
        UserProfile::OptionDirectGSWidth,     UserProfile::OptionDirectGSHeight, UserProfile::OptionDirectGSOPToken,
        UserProfile::CustomHackTestSpeed,     UserProfile::CustomHackTestFPS,  UserProfile::CustomHackTestBitrate,
    };
    return keys;
}

void SettingsFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    if (HasFatalFailure()) return;
    auto* store = cocos2d::UserDefault::getInstance();
    for (const char* key : settingsKeys()) store->deleteValueForKey(key);
    store->flush();
    director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    MyUser::setAccountId(10001);
    MyUser::setVip(false);
    MyUser::setSvip(false);
    root = cocos2d::ZervaVirtualScene::create();
    runPage(root);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "settings-pad");
}

void SettingsFixture::TearDown() {
    director()->popToRootScene();
    pump.frames(2);
    leavePage();
    cocos2d::Controller::removeAllControllers();
    MyUser::setAccountId(-1);
    MyUser::setVip(false);
    MyUser::setSvip(false);
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    tearDown();
}

std::vector<webapitest::WebApiRequest> SettingsFixture::callsOf(const std::string& module,
                                                                const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.module() == module && request.action() == action) found.push_back(request);
    }
    return found;
}

std::vector<std::string> SettingsFixture::reportsOf(int actionId) const {
    std::vector<std::string> contents;
    for (const webapitest::WebApiRequest& request : callsOf("record", "action_record")) {
        if (request.intParam("action_id", -1) == actionId) contents.push_back(request.param("action_content"));
    }
    return contents;
}

bool SettingsFixture::waitForReports(int actionId, size_t count) {
    return pumpUntil([&] { return reportsOf(actionId).size() >= count; });
}

int SettingsFixture::shownIndex(CHorizRollLayer* roller) const {
    return static_cast<int>(roller->getPageView()->getCurrentPageIndex());
}

bool SettingsFixture::roll(CHorizRollLayer* roller, int index) {
    roller->scrollTo(index);
    return pumpUntil([&] { return shownIndex(roller) == index && !roller->getPageView()->isAutoScrolling(); });
}

void SettingsFixture::pressWidget(cocos2d::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    FocusManager::setFocus(widget);
    pump.frames(1);
    pressFocused(widget);
}

void SettingsFixture::padKey(int key, bool down) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, down, "settings-pad");
    pump.frames(1);
}

void SettingsFixture::padStroke(int key) {
    padKey(key, true);
    padKey(key, false);
}

}  // namespace settings_test
