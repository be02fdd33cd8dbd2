#include "account/ChangePasswordScene.h"

#include <cstdint>
#include <new>

#include "account/ChangePasswordChangePasswordLayout.h"
#include "account/ChangePasswordForgetPasswordLayout.h"
#include "2d/ZervaVirtualScene.h"
#include "api/account/AccountRequests.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "core/Utils.h"

ChangePasswordScene* ChangePasswordScene::create() {
    return createNode<ChangePasswordScene>();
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

void ChangePasswordScene::sendPassword(ptc::setpassword::request& request, cocos2d::Node* step,
                                       cocos2d::ui::Button* button, LivenessToken::Share alive,
                                       const std::string& successToast) {
    button->setEnabled(false);
    request.send(
        [alive = std::move(alive), step, button, successToast](int code, const std::string& body,
                                                               ptc::setpassword::response* response) {
            const bool changed = code == 0 && response && response->ret() == 0;
            if (changed && response->has_user_info() && response->user_info().has_device_info()) {
                ptc::AccountRequests::storeSignIn(response->user_info().device_info());
            }
            std::string shown = code != 0 || !response ? security_parts::transportFailureText(code, body)
                                                       : response->msg();
            if (changed && !successToast.empty()) shown = successToast;
            ui_thread::post([alive, step, button, changed, shown] {
                cocos2d::Node* page = nullptr;
                if (*alive) {
                    button->setEnabled(true);
                    page = step->getParent();
                    // A reset layout stands in the forget step, which stands on the page.
                    if (page && !dynamic_cast<ChangePasswordScene*>(page)) page = page->getParent();
                }
                ToastManager::showText(shown, EmptyToast::Skip);
                if (!changed) return;
                cocos2d::Director* director = cocos2d::Director::getInstance();
                if (page && static_cast<cocos2d::Node*>(director->getRunningVirtualScene()) == page) director->popScene();
            });
        },
        HTTP_REQUEST_TIMEOUT);
}
