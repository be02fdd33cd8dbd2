#include "account/ChangeQuestionScene.h"

#include <initializer_list>
#include <new>

#include "account/ChangeQuestionChangeQuestionLayout.h"
#include "account/ChangeQuestionCheckEmailLayout.h"
#include "account/ChangeQuestionCheckPhoneLayout.h"
#include "core/Utils.h"
#include "ui/UIText.h"

namespace {
template <class Step>
Step* keep(Step* step, const cocos2d::Size& size) {
    if (!step) return nullptr;
    step->retain();
    step->ignoreContentAdaptWithSize(false);
    step->setContentSize(size);
    return step;
}
}  // namespace

ChangeQuestionScene* ChangeQuestionScene::create() {
    auto* scene = new (std::nothrow) ChangeQuestionScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

ChangeQuestionScene::~ChangeQuestionScene() {
    for (cocos2d::ui::Layout* step :
         std::initializer_list<cocos2d::ui::Layout*>{checkPhoneLayout, checkEmailLayout, changeLayout}) {
        if (step) step->release();
    }
}

bool ChangeQuestionScene::init() {
    if (!ZervaScene::init()) return false;
    titleText = security_parts::addPageFrame(this, Utils::getString("changequestion_title"));
    const cocos2d::Size size = getContentSize();
    checkPhoneLayout = keep(ChangeQuestionCheckPhoneLayout::create(), size);
    checkEmailLayout = keep(ChangeQuestionCheckEmailLayout::create(), size);
    changeLayout = keep(ChangeQuestionChangeQuestionLayout::create(), size);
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

void ChangeQuestionScene::showChangeStep() { showStep(changeLayout); }

void ChangeQuestionScene::showStep(cocos2d::ui::Layout* step) {
    for (cocos2d::ui::Layout* each :
         std::initializer_list<cocos2d::ui::Layout*>{checkPhoneLayout, checkEmailLayout, changeLayout}) {
        if (each->getParent()) each->removeFromParent();
    }
    step->setPosition(cocos2d::Vec2::ZERO);
    addChild(step);
}

cocos2d::ui::Layout* ChangeQuestionScene::shownStep() const {
    for (cocos2d::ui::Layout* each :
         std::initializer_list<cocos2d::ui::Layout*>{checkPhoneLayout, checkEmailLayout, changeLayout}) {
        if (each->getParent() == this) return each;
    }
    return nullptr;
}
