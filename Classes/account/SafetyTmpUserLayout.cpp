#include "account/SafetyTmpUserLayout.h"

#include <new>

#include "account/AccountHooks.h"
#include "account/RegisterScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// The registration page in its guest-upgrade mode.
constexpr int kGuestRegisterMode = 6;
const Size kButtonSize(403, 128);

cocos2d::ui::ImageView* fullPicture(const std::string& file, const Size& visible) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(visible);
    image->setPosition(Vec2(visible.width / 2, visible.height / 2));
    return image;
}

void shapeButton(cocos2d::ui::Button* button, const std::string& titleKey, const Vec2& centre) {
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonSize);
    button->setTitleFontSize(36);
    button->setTitleText(Utils::getString(titleKey));
    button->setPosition(centre);
    button->setFocusEnabled(true);
}

}  // namespace

SafetyTmpUserLayout* SafetyTmpUserLayout::create() {
    return createNode<SafetyTmpUserLayout>();
}

bool SafetyTmpUserLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    addChild(fullPicture("image/aboutus_bg.webp", visible));
    addChild(fullPicture("image/safetytmpuser_content.png", visible));

    loginButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", TextureResType::PLIST);
    shapeButton(loginButton, "safety_safetytmpuserlayout_login", Vec2(650, 190));
    loginButton->addClickEventListener([this](cocos2d::Ref*) { showLoginTips(); });
    addChild(loginButton);

    registerButton = ZervaButton::create("button_normal.png", "button_select.png", "", TextureResType::PLIST,
                                         cocos2d::Color3B::GREEN, cocos2d::Color3B::WHITE);
    shapeButton(registerButton, "safety_safetytmpuserlayout_register", Vec2(1270, 190));
    registerButton->addClickEventListener([](cocos2d::Ref*) {
        if (RegisterScene* page = RegisterScene::create(kGuestRegisterMode)) {
            cocos2d::Director::getInstance()->pushScene(page);
        }
    });
    addChild(registerButton);

    FocusManager::setFocus(registerButton);
    return true;
}

DialogMessage* SafetyTmpUserLayout::showLoginTips() {
    DialogMessage* message = DialogMessage::create(this);
    if (!message) return nullptr;
    message->setBackKeys({ZervaScene::kKeyB});
    message->setMessage(Utils::getString("safety_visitor_login_tips"));
    message->addButton(Utils::getString("common_cancel"), false);
    // The warning stays on this page, beneath the welcome scene.
    message->addButton(Utils::getString("safety_visitor_login_dialog_sure_btn_title"),
                       [](cocos2d::Ref*) {
                           if (cocos2d::ZervaVirtualScene* welcome = makeWelcomeScene(true, true)) {
                               cocos2d::Director::getInstance()->pushScene(welcome);
                           }
                       },
                       true);
    message->show();
    return message;
}
