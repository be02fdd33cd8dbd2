// Common base of the welcome scene's three layers, and the sign-in itself:
// the start-up requests (device information, channel picture), the decision
// what comes after them, the five sign-in kinds with their dialogs, and the
// steps every successful sign-in ends in.
//
// Everything here runs on the UI thread but the lobby start, which runs on
// the delayed-task worker. While the opening animation plays
// (`splashFinished` false) a step that would change the screen is parked in
// `pendingStep`; the opening layer runs it one second after the animation's
// last frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "2d/CCLayer.h"
#include "api/records/calls_account.h"
#include "api/records/calls_catalogue.h"
#include "api/records/calls_media.h"
#include "api/records/calls_signin.h"
#include "api/records/calls_social.h"
#include "core/LivenessToken.h"

class AnyImageView;
class GLS;
class DialogMessage;
class TextInput;
class WelcomMultiplex;
namespace cocos2d {
class EventCustom;
class Node;
}  // namespace cocos2d

class WelcomLayer : public cocos2d::Layer {
public:
    // Multiplex indexes of the layers.
    static constexpr int kOpeningIndex = 0;
    static constexpr int kWelcomePagesIndex = 1;
    static constexpr int kLoginPanelIndex = 2;

    // Values of `pendingStep`.
    enum Step : int {
        kStepErrorShown = -1,      // a retry dialog is open: nothing to do
        kStepNone = 0,
        kStepShowPicture = 2,      // show the channel picture
        kStepWelcomePages = 3,     // show the welcome pages
        kStepLoginPanel = 4,       // a sign-in failed: the login panel
        kStepNoAccount = 5,        // the device has no account: the login panel
        kStepHomePage = 6,         // signed in: the home page
    };

    static constexpr int kTimeoutMs = 10000;
    // The schedule that runs the decision once the channel picture has shown.
    static constexpr const char* kPictureDecisionKey = "WelcomLayer_afterChannelPicture";
    // Report code of a successful sign-in (with its tag).
    static constexpr int kSignInReport = 85;
    static constexpr int kBannedRet = 100000005;

    bool init() override;
    void onEnter() override;

    // ---- The welcome scene's steps --------------------------------------
    void runPendingStep(int step);
    // The decision at the end of the start-up requests.
    void afterChannelPicture();

    // ---- Start-up requests ------------------------------------------------
    void requestDeviceInfo();
    void onDeviceInfo(int code, const std::string& body, ptc::get_device_info::response* response);
    void requestChannelPic();
    void onChannelPic(int code, const std::string& body, ptc::getChannelPic::response* response);

    // The blocking error dialog with "common_retry" (calls `retry` on this
    // layer) and "common_exit" (ends the client).
    using Retry = void (WelcomLayer::*)();
    void showErrorRetry(const std::string& text, Retry retry);

    // ---- Sign-in kinds ----------------------------------------------------
    void autoLogin();
    void onAutoLogin(int code, const std::string& body, ptc::user_login::response* response);
    // From the login panel's two inputs.
    void accountLogin(TextInput* account, TextInput* password);
    void onAccountLogin(TextInput* password, int code, const std::string& body, ptc::user_login::response* response);
    // With the waiting dialog (the buttons) or without (the start-up decision).
    void visitorLogin(bool withWaiting);
    void onVisitorLogin(bool withWaiting, int code, const std::string& body, ptc::user_login::response* response);
    // The local HTTP server's "wechat_qrcode_login".
    void onWechatQrEvent(cocos2d::EventCustom* event);
    void wechatQrLogin(const std::string& unionId, const std::string& unionIdType, const std::string& stateCode);
    void onWechatQrLogin(int code, const std::string& body, ptc::WxQrLogin::response* response);
    // "wechat_app_login", with the WeChat authorisation code.
    void wechatAppLogin(const std::string& code);
    void onWechatAppLogin(int code, const std::string& body, ptc::WXappLogin::response* response);

    // The ban notice (the server's text, "common_sure", "welcome_appeal").
    static void showBanDialog(const std::string& msg, const std::string& accountId);
    // A WeChat account no account owns: sign in and bind, or register and bind.
    void showUnboundWechatDialog();

    // ---- After a sign-in --------------------------------------------------
    // The success steps: the user, the device id and token, friend privacy,
    // the report with the kind's tag, the lobby, then the home page.
    void loginSucceeded(const ptc::userinfo& user, const std::string& tag);
    // The lobby's worker (GLS::postToLink): stop and start the lobby
    // connection (GLS::restart); the first start that succeeds asks for the
    // region list on the UI thread.
    static void startLobby(GLS* gls);
    // The region list and its answer. They outlive the welcome scene, so
    // their dialogs stand on the running scene.
    static void requestRegionList();
    static void onRegionList(int code, const std::string& body, ptc::region_list::response* response);

    // The login panel at index 2, replacing an earlier one, shown.
    void showLoginPanel();

    int getPendingStep() const { return pendingStep; }
    void setPendingStep(int step) { pendingStep = step; }
    WelcomMultiplex* getMultiplex() const { return multiplex; }
    const std::string& getChannelPicUrl() const { return channelPicUrl; }
    int getDeviceInfoRet() const { return deviceInfoRet; }
    AnyImageView* getPictureView() const { return pictureView; }
    const ptc::country_code_entity& getCountryCode() const { return countryCode; }
    void setCountryCode(const ptc::country_code_entity& record) { countryCode = record; }
    const std::string& getPendingUnionId() const { return pendingUnionId; }
    const std::string& getPendingUnionIdType() const { return pendingUnionIdType; }
    const ptc::user_login::request& getLoginRequest() const { return loginRequest; }
    float getPicSeconds() const { return picSeconds; }

    // Copies the WeChat identity waiting for an account into the
    // process-wide pair the next account sign-in (or the registration)
    // sends; nothing when there is none.
    void keepPendingUnionIdForBinding();

protected:
    explicit WelcomLayer(WelcomMultiplex* multiplex);
    ~WelcomLayer() override;

    // The step now when the animation has ended, else parked.
    void proceed(int step);
    // The retry-or-exit dialog over `parent` (null: the running scene).
    static void showRetryDialog(cocos2d::Node* parent, const std::string& text, std::function<void()> retry);
    // A callback that does nothing once this layer is gone.
    template <class Response, class Handler>
    auto whileAlive(Handler handler);

    int pendingStep = kStepNone;
    std::string channelPicUrl;
    std::string pendingUnionId;
    std::string pendingUnionIdType;
    WelcomMultiplex* multiplex = nullptr;  // not retained: it holds this layer
    ptc::country_code_entity countryCode;
    int deviceInfoRet = -1;
    float picSeconds = 2.0f;
    AnyImageView* pictureView = nullptr;
    ptc::getChannelPic::request pidLogoRequest;
    ptc::user_login::request loginRequest;

private:
    // The request fields every kind of ptc::user_login shares.
    static ptc::user_login::request baseLoginRequest(const std::string& deviceId);
    void storeDeviceInfo(const ptc::user_info_entity& info);

    // True while the layer lives; the direct requests' callbacks hold a copy.
    LivenessToken alive;
};

template <class Response, class Handler>
auto WelcomLayer::whileAlive(Handler handler) {
    return [token = alive.share(), handler](int code, const std::string& body, Response* response) {
        if (*token) handler(code, body, response);
    };
}
