#include "account/VerifyCodeStep.h"

#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

VerifyCodeStep::VerifyCodeStep(const VerifyCodeResend::Family& family) : codeResend(family) {}
VerifyCodeStep::~VerifyCodeStep() = default;

bool VerifyCodeStep::addCodeRows(const std::string& headingKey, const std::string& sentTipKey,
                                 const cocos2d::Size& inputSize, const cocos2d::Vec2& inputPosition) {
    security_parts::addLabel(this, Utils::getString(headingKey), cocos2d::Vec2(960, 860));
    sentTip = security_parts::addLabel(this, Utils::getString(sentTipKey) + codeResend.boundAccount(),
                                       cocos2d::Vec2(960, 800));
    sentTip->setVisible(false);
    codeInput = security_parts::addInput(this, inputSize, security_parts::kDigitsInput,
                                         Utils::getString("common_inputcheckcode"), inputPosition);
    return codeInput != nullptr;
}

void VerifyCodeStep::attachResend(cocos2d::ui::Button* button) {
    resendButton = button;
    codeResend.attach(this, sentTip, resendButton);
}

void VerifyCodeStep::onEnter() {
    Layout::onEnter();
    codeResend.onEnter();
}

void VerifyCodeStep::onExit() {
    codeResend.onExit();
    Layout::onExit();
}
