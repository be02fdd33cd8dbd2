#include "account/ChangePasswordScene.h"

#include <cstdint>
#include <new>

#include "account/ChangePasswordChangePasswordLayout.h"
#include "account/ChangePasswordForgetPasswordLayout.h"
#include "base/CCEventCustom.h"
#include "core/Utils.h"

ChangePasswordScene* ChangePasswordScene::create() {
    auto* scene = new (std::nothrow) ChangePasswordScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

ChangePasswordScene::~ChangePasswordScene() {
    if (changeStep) changeStep->release();
    if (forgetStep) forgetStep->release();
}

bool ChangePasswordScene::init() {
    if (!ZervaScene::init()) return false;
    security_parts::addPageFrame(this, Utils::getString("changepassword_title"));
    const cocos2d::Size size = getContentSize();
    changeStep = security_parts::keepStep(ChangePasswordChangePasswordLayout::create(), size);
    forgetStep = security_parts::keepStep(ChangePasswordForgetPasswordLayout::create(), size);
    if (!changeStep || !forgetStep) return false;
    changeStep->setPosition(cocos2d::Vec2::ZERO);
    addChild(changeStep);
    setBackEnabled(true);
    Utils::reportAction(15, "");
    return true;
}

void ChangePasswordScene::onEnter() {
    ZervaScene::onEnter();
    listeners.add(kForgetEvent, [this](cocos2d::EventCustom* event) {
        showForgetStep(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
    });
}

void ChangePasswordScene::onExit() {
    listeners.removeAll();
    ZervaScene::onExit();
}

void ChangePasswordScene::showForgetStep(int checkType) {
    if (changeStep->getParent()) changeStep->removeFromParent();
    if (forgetStep->getParent()) return;
    forgetStep->setCheckType(checkType);
    forgetStep->setPosition(cocos2d::Vec2::ZERO);
    addChild(forgetStep);
}
