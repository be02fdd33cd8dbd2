// Base of every step of the registration scene: the page's background, back
// mark and title, the members the steps hand to one another, and the two
// requests of the steps: asking for a verification code and sending the code
// back with the account (and password) to register, reset a password or bind
// an account.
#pragma once

#include <functional>
#include <string>

#include "2d/CCLayer.h"
#include "api/records/calls_account.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class LayerMultiplex;
}  // namespace cocos2d

class RegisterBaseLayer : public cocos2d::Layer {
public:
    // The kinds of code: a new account, a forgotten password, a binding.
    static constexpr int kCodeRegister = 1;
    static constexpr int kCodeForgotPassword = 3;
    static constexpr int kCodeBind = 4;

    bool init() override;

    cocos2d::LayerMultiplex* getMultiplex() const { return multiplex; }
    const std::string& getAccount() const { return account; }
    int getCountdownLeft() const { return countdownLeft; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }

    // Gets ret and the answer when the server answered. A null answer with
    // ret 0: a code of this kind went to the account less than
    // VerifyCodeThrottle::kWaitSeconds ago, so none was asked for and that
    // code still holds.
    using CodeResult = std::function<void(int ret, ptc::GetVerifyCode::response* response)>;
    // Asks the server to send a code of the kind to the account, behind a
    // waiting dialog over this step; `trigger` (may be null) is disabled
    // while the request runs. A failed transfer shows nothing and calls
    // nothing.
    void requestVerifyCode(const std::string& account, int type, CodeResult result, cocos2d::ui::Widget* trigger);

    using VerifyResult = std::function<void(int ret, ptc::VerifyVerifyCode::response* response)>;
    // Sends the received code: registration (kind 1), a new password for a
    // forgotten one (3) or a binding to the signed-in user (4). The password
    // (none for an empty one) leaves only as its digest; one that breaks the
    // password rule is refused with its toast and nothing is sent. Every
    // answer's credentials are stored and the lobby reconnects with them
    // before `result` runs; refusals other than an expired login or a ban
    // are then told in a message box.
    void requestVerifyVerifyCode(int type, std::string account, std::string code, std::string password,
                                 std::string inviteCode, VerifyResult result);

    // Process-wide: the account is signed in with a new token and device id;
    // the lobby session is replaced on the delayed-task worker.
    static void restartLobby();

protected:
    explicit RegisterBaseLayer(cocos2d::LayerMultiplex* steps) : multiplex(steps) {}

    // Makes the layer the shown step with the stage tag (adding it to the
    // steps first when it is not one of them yet).
    void showStep(RegisterBaseLayer* step, int stageTag);

    cocos2d::LayerMultiplex* multiplex;
    std::string account;
    int countdownStart = 180;
    int countdownLeft = 180;
    cocos2d::ui::Text* titleText = nullptr;
};
