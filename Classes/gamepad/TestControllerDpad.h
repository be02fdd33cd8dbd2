#pragma once

#include <array>
#include <string>

#include "core/CreateNode.h"
#include "gamepad/KeyConfigDialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Controller;
class Sprite;
} // namespace cocos2d

// The direction pad of the drawn gamepad: four buttons on the edge cells of
// a 3 x 3 grid over its background, each lit while its direction is held
// and, in the custom configuration mode, clickable to re-map it.
class TestControllerDpad : public cocos2d::ui::Layout {
public:
    enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

    // Background, then normal and pressed pictures of up, down, left, right.
    static TestControllerDpad* create(const std::string& background, const std::string& upNormal,
                                      const std::string& upPressed, const std::string& downNormal,
                                      const std::string& downPressed, const std::string& leftNormal,
                                      const std::string& leftPressed, const std::string& rightNormal,
                                      const std::string& rightPressed);

    ~TestControllerDpad() override;
    void setContentSize(const cocos2d::Size& size) override;
    bool init() override;
    void onExit() override;

    void highlightUp() { setLit(kUp, true); }
    void unhighlightUp() { setLit(kUp, false); }
    void highlightDown() { setLit(kDown, true); }
    void unhighlightDown() { setLit(kDown, false); }
    void highlightLeft() { setLit(kLeft, true); }
    void unhighlightLeft() { setLit(kLeft, false); }
    void highlightRight() { setLit(kRight, true); }
    void unhighlightRight() { setLit(kRight, false); }

    cocos2d::ui::Button* getButton(Direction direction) const { return buttons[direction]; }
    cocos2d::Sprite* getBackground() const { return background; }
    cocos2d::Controller* getSelectedController() const { return selectedController; }
    const KeyConfigDialog& getConfigDialog() const { return configDialog; }

    // Text numbers of up, down, left, right; set by the host right after create.
    std::array<int, 4> tipsIndices{{-1, -1, -1, -1}};
    std::array<int, 4> keyCodes;

private:
    friend struct ::CreateNodeAccess;
    TestControllerDpad();

    void setLit(Direction direction, bool lit);
    void layoutButtons();
    void openConfigDialog(Direction direction);

    // Background, then normal and pressed of each direction.
    std::array<std::string, 9> pictures;
    cocos2d::Sprite* background = nullptr;
    std::array<cocos2d::ui::Button*, 4> buttons{{nullptr, nullptr, nullptr, nullptr}};
    cocos2d::Controller* selectedController = nullptr;
    KeyConfigDialog configDialog;
};
