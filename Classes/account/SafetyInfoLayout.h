// The account-security page of an account with a bound phone or e-mail
// address: what protects the account (phone, e-mail, WeChat quick login,
// password, security question) and the log-out. Changing the phone, the
// e-mail address or the question first asks the web API whether the user
// must prove the account; the page that makes the change opens after the
// proof the user chose (or at once when none is needed). UI thread.
#pragma once

#include <string>

#include "account/SecurityParts.h"
#include "api/records/calls_account.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"

class Dialog;
class SafetyItem;
namespace cocos2d {
class EventCustom;
}  // namespace cocos2d

class SafetyInfoLayout : public cocos2d::ui::Layout {
public:
    // The protected change that waits for the proof; also the proof's kinds.
    static constexpr int kPhone = 1;
    static constexpr int kEmail = 2;
    static constexpr int kQuestion = 5;

    static SafetyInfoLayout* create();
    ~SafetyInfoLayout() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;

    // Re-applies the rows' tips and states from MyUser.
    void refreshItems();
    void checkVerify();
    void onCheckVerifyResult(int code, const std::string& body, ptc::isverify::response* response);
    void onChooseCheckInfo(cocos2d::EventCustom* event);
    void onWechatItemClicked();
    void onQuestionItemClicked();
    void onLogoutItemClicked();
    bool onBindWechatDialogDismissed(Dialog* dialog);
    // Signs the user out and replaces the page with the welcome scene.
    void logout();
    void unbindWechat();
    void onUnbindWxResult(int code, const std::string& body, ptc::unbindWx::response* response);

    int getPendingAction() const { return pendingAction; }
    SafetyItem* getPhoneItem() const { return phoneItem; }
    SafetyItem* getEmailItem() const { return emailItem; }
    SafetyItem* getWechatItem() const { return wechatItem; }
    SafetyItem* getPasswordItem() const { return passwordItem; }
    SafetyItem* getQuestionItem() const { return questionItem; }
    SafetyItem* getLogoutItem() const { return logoutItem; }
    Dialog* getWaitingDialog() const { return waitingDialog; }

protected:
    friend struct CreateNodeAccess;
    SafetyInfoLayout() = default;

private:
    // Adds a section's header and panel to the list; the panel is returned.
    cocos2d::ui::Layout* addSection(const std::string& headerKey, float groupHeight, float panelHeight,
                                    std::initializer_list<float> separators);
    SafetyItem* addRow(cocos2d::ui::Layout* panel, float y, const std::string& titleKey);
    void applyWechatRow();
    // Whether the WeChat quick login is offered in this build.
    static bool hasQuickLogin();

    int pendingAction = 0;
    SafetyItem* phoneItem = nullptr;
    SafetyItem* emailItem = nullptr;
    SafetyItem* wechatItem = nullptr;
    SafetyItem* passwordItem = nullptr;
    SafetyItem* questionItem = nullptr;
    SafetyItem* logoutItem = nullptr;
    Dialog* waitingDialog = nullptr;
    cocos2d::ui::ListView* list = nullptr;
    security_parts::OwnListeners listeners;
    // Answers that arrive after the layout is gone touch nothing.
    LivenessToken alive;
};
