#include "gamepad/KeyConfigDialog.h"

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "core/Utils.h"
#include "gamepad/ControllerEvents.h"
#include "gamepad/ControllerTestLayer.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

#include <glog/logging.h>

using cocos2d::Controller;

namespace {
constexpr int kNoKey = 1024; // one past the last key: no pad sends it
constexpr float kTipFontSize = 36;
} // namespace

namespace KeyConfig {

int remap(Controller* controller, int cocosKey, int rawKey) {
    int result = Controller::KeyCodeMapManager::getInstance()
                     ->loadKeyCodeMap(controller->getFingerprint())
                     ->setControllerKeyMap(cocosKey, rawKey);
    if (result == -1) {
        LOG(WARNING) << "a keyCode not in cocos2d order is configed:" << rawKey;
    } else if (result == 0) {
        LOG(INFO) << "same keyCode.not exchange.";
    } else {
        const std::string name = ControllerTestLayer::getKeyName(result);
        ToastManager::showText(
            Utils::format(Utils::getString("controller_advanced_config_tips_same").c_str(), name.c_str(), name.c_str()));
    }
    return result;
}

bool save(Controller* controller) {
    if (Controller::KeyCodeMapManager::getInstance()->loadKeyCodeMap(controller->getFingerprint())->save()) {
        return true;
    }
    LOG(WARNING) << "the key map of " << controller->getDeviceName() << " could not be saved";
    ToastManager::showKey("controller_advanced_config_save_failed");
    return false;
}

std::string tipText(int n) {
    return Utils::getString(Utils::format("controller_advanced_config_whole_tips_%d", n));
}

void listenAsTestWidget(cocos2d::ui::Widget* owner, Controller** selected, KeyConfigDialog* dialog,
                        const std::vector<cocos2d::ui::Button*>& buttons) {
    auto* dispatcher = owner->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(ControllerEvents::kSelected,
                                             [selected](cocos2d::EventCustom* event) {
                                                 *selected = static_cast<Controller*>(event->getUserData());
                                             }),
        owner);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(ControllerEvents::kBehaviorMode,
                                             [buttons](cocos2d::EventCustom* event) {
                                                 const bool custom =
                                                     ControllerEvents::intOf(event) == ControllerEvents::kCustomConfig;
                                                 for (auto* button : buttons) button->setFocusEnabled(custom);
                                             }),
        owner);
    auto* pads = cocos2d::EventListenerController::create();
    pads->onDisconnected = [selected, dialog](Controller* controller, cocos2d::Event*) {
        if (controller != *selected) return;
        dialog->close();
        *selected = nullptr;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(pads, owner);
}

} // namespace KeyConfig

void KeyConfigDialog::open(cocos2d::Node* shown, int tipsIndex, cocos2d::EventListenerController* listener) {
    close();
    dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->retain();
    dialog->setDismissOnTouchOutside(false);
    dialog->setBackKeys(kNoKey, 0);
    Controller::KeyCodeMapManager::getInstance()->isConfiguring = true;
    dialog->setDismissCallback([this](Dialog*) {
        forget();
        return true;
    });
    dialog->setControllerListener(listener);

    picture = shown;
    picture->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    picture->setPosition(960, 620);
    dialog->addChild(picture);
    label = cocos2d::Label::createWithSystemFont(
        Utils::getString("controller_advanced_config_whole_tips_set") + KeyConfig::tipText(tipsIndex), "", kTipFontSize);
    label->setPosition(960, 420);
    dialog->addChild(label);

    dialog->show();
    dialog->clear();
}

void KeyConfigDialog::finish() {
    if (dialog) dialog->dismiss();
}

void KeyConfigDialog::close() {
    if (!dialog) return;
    DialogMessage* closing = dialog;
    // Whatever the dialog still hears goes nowhere now: its callbacks are
    // bound to the widget, which may be on its way out.
    closing->setControllerListener(nullptr);
    closing->retain();
    forget();
    closing->setDismissCallback(nullptr);
    closing->dismiss();
    closing->release();
}

void KeyConfigDialog::forget() {
    if (!dialog) return;
    Controller::KeyCodeMapManager::getInstance()->isConfiguring = false;
    // Not at once: the dialog may be running one of its pad callbacks now.
    dialog->autorelease();
    dialog = nullptr;
    label = nullptr;
    picture = nullptr;
}
