#pragma once

#include "ui/UILayout.h"

class GameSceneParam;

// The spectator's menu over a watched game: the eye in the top-left corner
// and the panel that unfolds from it. Any released key or gamepad button, or
// a touch no widget takes, opens it; Escape, B or such a touch closes it.
class ObserveMenu : public cocos2d::ui::Layout {
public:
    static constexpr int kPanelTag = 12306;
    static constexpr int kNoControllerKey = 1024;

    static ObserveMenu* create(GameSceneParam* param);
    bool init() override;
    void onExit() override;

    bool isMenuOpen();
    // Whether an entry's gamepad shortcut may act: always in the in-game
    // menu, and inside a spectator menu only while its panel is open.
    static bool allowsShortcutOf(cocos2d::Node* entry);

private:
    friend struct CreateNodeAccess;
    explicit ObserveMenu(GameSceneParam* param) : param(param) {}

    void onKeyReleased(int key);
    void onButtonUp(int key);
    void showEye(bool open);

    GameSceneParam* param;
    int pressedKeyboardKey = 0;
    int pressedControllerKey = kNoControllerKey;
};

// "OBSERVEMENU_STATE": the spectator panel opened (1) or closed (0); the
// value rides in the user-data pointer.
extern const char* const OBSERVEMENU_STATE;
// "OBSERVEMENU_MENU_CLOSE": an entry asks the spectator panel to close.
extern const char* const OBSERVEMENU_MENU_CLOSE;
