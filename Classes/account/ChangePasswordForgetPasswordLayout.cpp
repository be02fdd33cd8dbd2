#include "account/ChangePasswordForgetPasswordLayout.h"

#include <new>

#include "account/ChangePasswordForgetPasswordCheckEmailLayout.h"
#include "account/ChangePasswordForgetPasswordCheckPhoneLayout.h"
#include "account/ChangePasswordForgetPasswordCheckQuestionLayout.h"
#include "account/SecurityParts.h"
#include "core/CreateNode.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"

ChangePasswordForgetPasswordLayout* ChangePasswordForgetPasswordLayout::create() {
    return createNode<ChangePasswordForgetPasswordLayout>();
}

ChangePasswordForgetPasswordLayout::~ChangePasswordForgetPasswordLayout() {
    if (phoneLayout) phoneLayout->release();
    if (emailLayout) emailLayout->release();
    if (questionLayout) questionLayout->release();
}

bool ChangePasswordForgetPasswordLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    const cocos2d::Size size(1920, 1080);
    // Kept off the screen until chosen: none asks for a code before it shows.
    phoneLayout = security_parts::keepStep(ChangePasswordForgetPasswordCheckPhoneLayout::create(), size);
    emailLayout = security_parts::keepStep(ChangePasswordForgetPasswordCheckEmailLayout::create(), size);
    questionLayout = security_parts::keepStep(ChangePasswordForgetPasswordCheckQuestionLayout::create(), size);
    return phoneLayout && emailLayout && questionLayout;
}

void ChangePasswordForgetPasswordLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    cocos2d::ui::Layout* picked = nullptr;
    cocos2d::ui::Widget* first = nullptr;
    if (checkType == 1) {
        picked = phoneLayout;
        first = phoneLayout->getCodeInput();
    } else if (checkType == 2) {
        picked = emailLayout;
        first = emailLayout->getCodeInput();
    } else if (checkType == 5) {
        picked = questionLayout;
        first = questionLayout->getAnswerInput();
    }
    if (!picked) return;
    for (cocos2d::ui::Layout* each : {static_cast<cocos2d::ui::Layout*>(phoneLayout),
                                      static_cast<cocos2d::ui::Layout*>(emailLayout),
                                      static_cast<cocos2d::ui::Layout*>(questionLayout)}) {
        if (each->getParent()) each->removeFromParent();
    }
    picked->setPosition(cocos2d::Vec2::ZERO);
    addChild(picked);
    if (first) FocusManager::setFocus(first);
}

cocos2d::ui::Layout* ChangePasswordForgetPasswordLayout::getShownLayout() const {
    for (cocos2d::ui::Layout* each : {static_cast<cocos2d::ui::Layout*>(phoneLayout),
                                      static_cast<cocos2d::ui::Layout*>(emailLayout),
                                      static_cast<cocos2d::ui::Layout*>(questionLayout)}) {
        if (each->getParent() == this) return each;
    }
    return nullptr;
}
