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

// An analog stick of the drawn gamepad: the thumb follows the stick, the
// base lights while the stick is pressed, and in the custom configuration
// mode a click re-maps its vertical axis, horizontal axis and press in five
// steps.
class TestControllerJoystick : public cocos2d::ui::Layout {
public:
    static TestControllerJoystick* create(const std::string& background, const std::string& effect,
                                          const std::string& thumb);

    ~TestControllerJoystick() override;
    void setContentSize(const cocos2d::Size& size) override;
    bool init() override;
    void onExit() override;

    void highlight();
    void unhighlight();
    // Raw axis values -32767..32767; positive y is up.
    void setThumbPosition(float x, float y);
    void thumbToCenter();
    void thumbToUp();
    void thumbToDown();
    void thumbToLeft();
    void thumbToRight();

    cocos2d::ui::Button* getBaseButton() const { return baseButton; }
    cocos2d::Sprite* getThumb() const { return thumb; }
    cocos2d::Controller* getSelectedController() const { return selectedController; }
    const KeyConfigDialog& getConfigDialog() const { return configDialog; }

    // Set by the host right after create.
    std::array<int, 5> tipsIndices{{-1, -1, -1, -1, -1}};
    int yKeyCode = -1;
    int xKeyCode = -1;
    int pressKeyCode = -1;

private:
    friend struct ::CreateNodeAccess;
    TestControllerJoystick(const std::string& background, const std::string& effect, const std::string& thumb)
        : backgroundPicture(background), effectPicture(effect), thumbPicture(thumb) {}

    void placeThumb(float fx, float fy);
    void openConfigDialog();

    cocos2d::ui::Button* baseButton = nullptr;
    cocos2d::Sprite* thumb = nullptr;
    std::string backgroundPicture;
    std::string effectPicture;
    std::string thumbPicture;
    cocos2d::Controller* selectedController = nullptr;
    KeyConfigDialog configDialog;
};
