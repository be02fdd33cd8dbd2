#pragma once

#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

// The gamepad help page: two tabs, how the pad works in the client's own
// menus and in a running game, each a picture. A tab switches as soon as
// the focus moves from one tab button to the other.
class ControllerInstructionScene : public ZervaScene {
public:
    static constexpr const char* kClientPicture = "image/controller_instruction_client.webp";
    static constexpr const char* kGamePicture = "image/controller_instruction_game.webp";

    static ControllerInstructionScene* create();

    bool init() override;
    void onEnter() override;
    void onTabFocusChanged(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained);

    cocos2d::ui::Button* getClientTabButton() const { return clientTabButton; }
    cocos2d::ui::Button* getGameTabButton() const { return gameTabButton; }
    cocos2d::ui::ImageView* getPicture() const { return picture; }

private:
    friend struct CreateNodeAccess;
    ControllerInstructionScene() = default;

    cocos2d::ui::Button* makeTab(const char* titleKey);

    cocos2d::ui::Button* clientTabButton = nullptr;
    cocos2d::ui::Button* gameTabButton = nullptr;
    cocos2d::ui::ImageView* picture = nullptr;
};
