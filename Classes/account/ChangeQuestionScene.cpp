#include "account/ChangeQuestionScene.h"

#include <new>

#include "account/ChangeQuestionChangeQuestionLayout.h"
#include "account/ChangeQuestionCheckEmailLayout.h"
#include "account/ChangeQuestionCheckPhoneLayout.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIText.h"

ChangeQuestionScene* ChangeQuestionScene::create() {
    return createNode<ChangeQuestionScene>();
}

ChangeQuestionScene::~ChangeQuestionScene() {
    for (cocos2d::ui::Layout* step : steps()) {
        if (step) step->release();
    }
}

bool ChangeQuestionScene::init() {
    if (!ZervaScene::init()) return false;
    titleText = security_parts::addPageFrame(this, Utils::getString("changequestion_title"));
    const cocos2d::Size size = getContentSize();
    checkPhoneLayout = security_parts::keepStep(ChangeQuestionCheckPhoneLayout::create(), size);
    checkEmailLayout = security_parts::keepStep(ChangeQuestionCheckEmailLayout::create(), size);
    changeLayout = security_parts::keepStep(ChangeQuestionChangeQuestionLayout::create(), size);
    if (!checkPhoneLayout || !checkEmailLayout || !changeLayout) return false;
    setBackEnabled(true);
    return true;
}

void ChangeQuestionScene::onEnter() {
    ZervaScene::onEnter();
    for (const char* name : {"changequestioncheckphone_event_checkok", "changequestioncheckemail_event_checkok"}) {
        listeners.add(name, [this](cocos2d::EventCustom*) { showChangeStep(); });
    }
    if (checkType == 0) {
        showChangeStep();
    } else if (checkType == 1) {
        showStep(checkPhoneLayout);
    } else {
        showStep(checkEmailLayout);
    }
}

void ChangeQuestionScene::onExit() {
    listeners.removeAll();
    ZervaScene::onExit();
}

std::array<cocos2d::ui::Layout*, 3> ChangeQuestionScene::steps() const {
    return {checkPhoneLayout, checkEmailLayout, changeLayout};
}

void ChangeQuestionScene::showChangeStep() { showStep(changeLayout); }

void ChangeQuestionScene::showStep(cocos2d::ui::Layout* step) {
    for (cocos2d::ui::Layout* each : steps()) {
        if (each->getParent()) each->removeFromParent();
    }
    step->setPosition(cocos2d::Vec2::ZERO);
    addChild(step);
}

cocos2d::ui::Layout* ChangeQuestionScene::shownStep() const {
    for (cocos2d::ui::Layout* each : steps()) {
        if (each->getParent() == this) return each;
    }
    return nullptr;
}
