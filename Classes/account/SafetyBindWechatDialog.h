// Binds a WeChat account to the signed-in one: the account beside a QR
// picture the web API issues for it. The user scans the picture with the
// WeChat app; the dialog asks every 2 s whether the service has bound the
// two, and on success records the binding in MyUser and closes. B and
// Escape close it and end the polling. UI thread.
#pragma once

#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class EventListener;
}  // namespace cocos2d

class SafetyBindWechatDialog : public Dialog {
public:
    static constexpr const char* kQrImageOkEvent = "safetybindwechat_event_getwechatqrimgok";
    static constexpr const char* kBindOkEvent = "safetybindwechat_event_getwechatbindresultok";
    static constexpr const char* kBindFailedEvent = "safetybindwechat_event_getwechatbindresultfailed";
    static constexpr const char* kPollTimer = "safetybindwechat_timer_getwechatbindresult";
    static constexpr float kPollSeconds = 2.0f;

    static SafetyBindWechatDialog* create(cocos2d::Node* parent);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Asks for the QR picture's address (behind a waiting dialog).
    void getWechatQrImg();
    // One poll of the bind's result.
    void getWechatBindResult();

    AnyImageView* getQrImage() const { return qrImage; }
    AnyImageView* getAvatar() const { return avatar; }
    cocos2d::ui::ImageView* getHeadFrame() const { return headFrame; }

private:
    friend struct CreateNodeAccess;
    explicit SafetyBindWechatDialog(cocos2d::Node* parent) : Dialog(parent) {}

    // A poll that did not report the binding: its toast (once per text in a
    // row), then the next poll 2 s on.
    void onPollFailed(const std::string& toastText);

    AnyImageView* qrImage = nullptr;
    cocos2d::ui::ImageView* headFrame = nullptr;
    AnyImageView* avatar = nullptr;
    // The toast of the previous failed poll: a server that keeps answering
    // "not yet" toasts it once, not every 2 s.
    std::string lastPollToast;
    std::vector<cocos2d::EventListener*> ownListeners;
};
