#include "account/SafetyScene.h"

#include <new>

#include "account/SafetyInfoLayout.h"
#include "account/SafetyTmpUserLayout.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

SafetyScene* SafetyScene::create() {
    return createNode<SafetyScene>();
}

SafetyScene::~SafetyScene() = default;

bool SafetyScene::init() {
    if (!ZervaScene::init()) return false;
    addChild(page_header::backIcon(), 2);
    addChild(page_header::title(Utils::getString("safety_title")), 2);

    const bool guest = MyUser::getBindPhone().empty() && MyUser::getBindEmail().empty();
    if (guest) {
        content = SafetyTmpUserLayout::create();
    } else {
        content = SafetyInfoLayout::create();
    }
    if (!content) return false;
    content->setPosition(cocos2d::Vec2::ZERO);
    addChild(content, 0);

    if (JoystickTipsWidget* hints = JoystickTipsWidget::create()) {
        for (int key : {1004, 1005, 1016}) hints->addTip(key);
        hints->setAnchorPoint(cocos2d::Vec2(0.5f, 1.0f));
        hints->setPosition(cocos2d::Vec2(960, 90));
        addChild(hints, 0);
    }
    setBackEnabled(true);
    Utils::reportAction(36, "");
    return true;
}
