// Placeholder: the in-game menu panel.
#include "ingame/GameMenu.h"

#include <new>

#include "lobby/GameSceneParam.h"
#include "ui/UIImageView.h"

GameMenu* GameMenu::create(cocos2d::Node* parent, GameSceneParam* gameParam) {
    auto* menu = new (std::nothrow) GameMenu(parent, gameParam);
    if (menu && menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool GameMenu::init() {
    if (!Dialog::init()) return false;
    auto* panel = cocos2d::ui::ImageView::create("game_menu_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    panel->setScale9Enabled(true);
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(cocos2d::Size(kPanelWidth, 1080));
    panel->setAnchorPoint(cocos2d::Vec2::ZERO);
    panel->setPosition(cocos2d::Vec2(-kPanelWidth, 0));
    panel->setTag(0);
    setContent(panel);
    setDismissCallback([this](Dialog*) {
        if (gameParam) gameParam->setGlobalMenuVisible(false);
        return true;
    });
    return true;
}
