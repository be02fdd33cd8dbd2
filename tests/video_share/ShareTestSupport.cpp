/*
 * Puts recorders where shares would leave the program, and waits for results by pumping frames.
 * SetUp() points the opener, the clipboard and the action router at the fixture's lists and
 * scripts a success for both share reports; the tests then read the lists, the recorded web API
 * calls and the toasts. The hooks and the social keys outlive a fixture, so TearDown() has to undo
 * what SetUp() changed.
 */
#include "ShareTestSupport.h"

#include "net/localserver/PageActionServices.h"
#include "platform/UmSocialSdk.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"

namespace share_test {

void ShareFixture::SetUp() {
    glue_test::GlueFixture::SetUp();
    // A fatal failure in the base SetUp() returns only from that function, so it is checked here
    // before going on.
    if (HasFatalFailure()) return;
    savedKeys = CoreSettings::getSocialKeys();
    UmSocialSdk::setOpener([this](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    UmSocialSdk::setClipboard([this](const std::string& text) { copied.push_back(text); });
    PageActionServices::setRouter([this](int action, const std::string& json) { routed.emplace_back(action, json); });
    setAppIds("wx-app", "qq-app", "weibo-app");
    api.answer("video", "share_video", webapitest::WebApiTestServer::success());
    api.answer("share", "share_callback", webapitest::WebApiTestServer::success());
}

void ShareFixture::TearDown() {
    takeToasts();
    // The recorders capture this and must be unhooked before the fixture is destroyed.
    UmSocialSdk::setOpener(nullptr);
    UmSocialSdk::setClipboard(nullptr);
    CoreSettings::setSocialKeys(savedKeys);
    UmSocialSdk::create()->resetKeys();
    PageActionServices::resetAll();
    glue_test::GlueFixture::TearDown();
}

void ShareFixture::setAppIds(const std::string& wechat, const std::string& qq, const std::string& weibo) {
    CoreSettings::SocialKeys keys;
    keys.wechatAppId = wechat;
    keys.qqAppId = qq;
    keys.weiboAppKey = weibo;
    CoreSettings::setSocialKeys(keys);
    // The next share configures the hand-over from the settings again.
    UmSocialSdk::create()->resetKeys();
}

std::vector<webapitest::WebApiRequest> ShareFixture::callsOf(const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.action() == action) found.push_back(request);
    }
    return found;
}

bool ShareFixture::waitForCalls(const std::string& action, size_t count) {
    return pumpUntil([&] { return callsOf(action).size() >= count; });
}

std::vector<std::string> ShareFixture::takeToasts() {
    std::vector<std::string> texts;
    for (Toast* toast : glue_test::childrenOf<Toast>(window())) {
        // The text is read first, as the removal may destroy the toast.
        texts.push_back(glue_test::textOf(toast));
        toast->removeFromParent();
    }
    ToastManager::destroyInstance();
    return texts;
}

std::vector<std::string> ShareFixture::waitForToasts() {
    // A timeout is not reported here: the list comes back empty and the caller's comparison fails.
    pumpUntil([this] { return !glue_test::childrenOf<Toast>(window()).empty(); });
    return takeToasts();
}

void ShareFixture::tapAndSettle(cocos2d::Node* widget) {
    webapi_test::touchCentre(pump, widget);
    pumpUntilNoWaiting();
}

}  // namespace share_test
