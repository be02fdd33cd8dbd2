/*
 * Fills a BigDialog with two picture buttons and a tip. Either click runs choose, which passes the
 * mode and the dialog itself to the callback.
 */
#include "detail/GameSelectOperatorModeDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;

GameSelectOperatorModeDialog* GameSelectOperatorModeDialog::create(Callback callback) {
    return createNode<GameSelectOperatorModeDialog>(std::move(callback));
}

bool GameSelectOperatorModeDialog::init() {
    if (!BigDialog::init()) return false;
    setTitle(Utils::getString("game_select_operator_title"));

    // The content panel is asked for after BigDialog::init has succeeded, and both buttons and the
    // tip are placed in its coordinates.
    cocos2d::ui::Layout* panel = getContentLayout();
    gamepadButton = cocos2d::ui::Button::create("image/controller_mode_normal.png", "image/controller_mode_press.png");
    gamepadButton->setAnchorPoint(Vec2::ZERO);
    gamepadButton->setPosition(Vec2(179, 264));
    gamepadButton->addClickEventListener([this](cocos2d::Ref*) { choose(kGamepad); });
    panel->addChild(gamepadButton);

    mouseButton = cocos2d::ui::Button::create("image/mouse_mode_normal.png", "image/mouse_mode_press.png");
    mouseButton->setAnchorPoint(Vec2::ZERO);
    mouseButton->setPosition(Vec2(631, 264));
    mouseButton->addClickEventListener([this](cocos2d::Ref*) { choose(kMouse); });
    panel->addChild(mouseButton);

    cocos2d::Label* tip = cocos2d::Label::createWithSystemFont(Utils::getString("game_select_operator_tip"), "", 30);
    tip->setAnchorPoint(Vec2(0.5f, 0));
    // Half the panel's width together with the centred anchor keeps the tip in the middle whatever
    // the length of its text.
    tip->setPosition(Vec2(panel->getContentSize().width / 2, 162));
    panel->addChild(tip);

    // No button row: the two mode pictures are the choice.
    setShowCallback([](Dialog*) { return true; });
    return true;
}

void GameSelectOperatorModeDialog::choose(int mode) {
    // Without a callback a click has no effect and the dialog stays open.
    if (!callback) return;
    // The opener dismisses the dialog from the callback: keep it alive.
    Callback onChoice = callback;
    // No member may be used after this call, since the dialog may be gone by then.
    onChoice(mode, this);
}
