#include "account/RegisterScene.h"

#include <new>

#include "2d/CCLayer.h"
#include "account/FindPwdLayer.h"
#include "account/RegisterBindLayer.h"
#include "account/RegisterParts.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/SignInState.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/JoystickTipsWidget.h"

namespace {
// The find-password entry is reported as this user action.
constexpr int kFindPasswordAction = 16;
constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
}  // namespace

RegisterScene* RegisterScene::create() { return create(kModeRegister); }

RegisterScene* RegisterScene::create(int mode) {
    return createNode<RegisterScene>(mode);
}

RegisterScene::~RegisterScene() {
    wechatBindUnionId.clear();
    wechatBindUnionIdType.clear();
}

bool RegisterScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);

    steps = cocos2d::LayerMultiplex::create();
    steps->setTag(mode);
    bindStep = RegisterBindLayer::create(steps);
    if (!bindStep) return false;
    // The placeholder of the account field follows the guest flag.
    if (mode == kModeGuestUpgrade || mode == kModeGuestFromSafety) {
        bindStep->setGuestUpgrade(true, mode == kModeGuestFromSafety);
    }
    steps->addLayer(bindStep);
    steps->switchTo(0);
    addChild(steps);

    if (JoystickTipsWidget* tips = JoystickTipsWidget::create()) {
        tips->addTip(kKeyA);
        tips->addTip(kKeyB);
        register_parts::place(tips, this, cocos2d::Vec2(0.5f, 1), cocos2d::Vec2(960, 90));
    }

    if (mode == kModeFindPassword) {
        Utils::reportAction(kFindPasswordAction, "");
        steps->setTag(kStageAccount);
        FindPwdLayer* find = FindPwdLayer::create(steps);
        if (!find) return false;
        steps->addLayer(find);
        steps->switchTo(1);
    }
    setBackCallback([this] { onBack(); });
    return true;
}

void RegisterScene::onBack() {
    const int stage = steps->getTag();
    if (stage <= kStageAccount || stage == kModeGuestFromSafety) {
        cocos2d::Director::getInstance()->popScene();
        return;
    }
    confirmLeaving(stage);
}

void RegisterScene::confirmLeaving(int stage) {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setBackKeys({kKeyB});
    const char* message = stage == kStagePassword        ? "register_exit_tips1"
                          : stage == kStageResetPassword ? "find_pwd_back_tips"
                                                         : "register_exit_tips2";
    dialog->setMessage(Utils::getString(message));
    dialog->addButton(Utils::getString("common_cancel"), true);
    dialog->addButton(
        Utils::getString("common_sure"),
        [this, dialog, stage](cocos2d::Ref*) {
            dialog->dismiss();
            if (stage == kStageResetPassword) {
                // Back to the find-password step, whose back then leaves at once.
                steps->setTag(kStageAccount);
                steps->switchTo(1);
            } else if (stage == kStagePassword) {
                cocos2d::Director::getInstance()->popScene();
            } else {
                register_parts::goHome();
            }
        },
        false);
    dialog->show();
}
