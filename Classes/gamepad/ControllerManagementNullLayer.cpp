/*
 * Shows the page for the case that no seat is held: a picture, two lines of text and a button that
 * opens the helper scene. Nothing here watches the controllers; the management scene switches this
 * layer's visibility and then sends the focus event, on which the button takes the focus. All
 * parts are built once in init and stay as they are.
 */
#include "gamepad/ControllerManagementNullLayer.h"

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/GamepadPageParts.h"
#include "gamepad/HelperScene.h"
#include "platform/System.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

#include <new>

using cocos2d::Vec2;

namespace {
constexpr float kTitleY = 1000;

// Centres a line on x 960 with its bottom edge at y, so taller text grows upward. The label is
// returned so that a caller can restyle it, as the tip does with its grey.
cocos2d::Label* addLabel(cocos2d::Node* parent, const std::string& text, float fontSize, float y) {
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(text, "", fontSize);
    label->setAnchorPoint(Vec2(0.5f, 0));
    label->setPosition(Vec2(960, y));
    parent->addChild(label);
    return label;
}
} // namespace

ControllerManagementNullLayer* ControllerManagementNullLayer::create() {
    return createNode<ControllerManagementNullLayer>();
}

bool ControllerManagementNullLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    GamepadPageParts::addBackground(this, GamepadPageParts::kPageBackground, &logo);
    GamepadPageParts::addBackAndTitle(this, Utils::getString("controller_management_title"), kTitleY, 42,
                                      cocos2d::Color4B(200, 200, 200, 200));
    page_header::addKeyHints(this, {1004, 1005, 1016});

    auto* empty = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    empty->setAnchorPoint(Vec2(0.5f, 0));
    empty->setPosition(Vec2(960, 421));
    addChild(empty);
    addLabel(this, Utils::getString("controller_management_not_detected"), 42, 370);
    addLabel(this, Utils::getString("controller_management_not_detected_tip"), 36, 270)
        ->setTextColor(cocos2d::Color4B(200, 200, 200, 200));

    phoneButton = GamepadPageParts::makeButton(Utils::getString("controller_management_none"));
    phoneButton->setAnchorPoint(Vec2(0.5f, 0));
    // Takes half the layer's width while the picture and texts use a fixed 960, so they share one
    // axis when the layer is 1920 wide.
    phoneButton->setPosition(Vec2(getContentSize().width / 2, 110));
    phoneButton->addClickEventListener([](cocos2d::Ref*) {
        System::sendAnalyticsEvent("JoyStickManagerNoGamePadToHelper");
        // If the page can't be created nothing is pushed and this one stays; otherwise it remains
        // on the scene stack below the new page.
        if (HelperScene* page = HelperScene::create()) cocos2d::Director::getInstance()->pushScene(page);
    });
    addChild(phoneButton);

    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(ControllerManagementScene::kChangeFocusEvent,
                                             [this](cocos2d::EventCustom* event) {
                                                 // The event goes to the seat card layer as well, so
                                                 // the button takes the focus only when the user data
                                                 // is this layer. Without the test the focus could
                                                 // land on a hidden button.
                                                 if (event->getUserData() == this) FocusManager::setFocus(phoneButton);
                                             }),
        this);
    return true;
}
