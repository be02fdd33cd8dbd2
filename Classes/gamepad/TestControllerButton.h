#pragma once

#include <string>

#include "core/CreateNode.h"
#include "gamepad/KeyConfigDialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Controller;
} // namespace cocos2d

// One button of the drawn gamepad (A, B, X, Y, shoulders, triggers, SELECT,
// START): lit while its key is held, and in the custom configuration mode a
// click asks for the physical key that shall produce it from now on.
class TestControllerButton : public cocos2d::ui::Layout {
public:
    static TestControllerButton* create(const std::string& normalPicture, const std::string& pressedPicture);

    ~TestControllerButton() override;
    void setContentSize(const cocos2d::Size& size) override;
    bool init() override;
    void onExit() override;

    void highlight();
    void unhighlight();

    cocos2d::ui::Button* getButton() const { return button; }
    cocos2d::Controller* getSelectedController() const { return selectedController; }
    const KeyConfigDialog& getConfigDialog() const { return configDialog; }

    // Set by the host right after create.
    int tipsIndex = -1;
    int keyCode = -1;

private:
    friend struct ::CreateNodeAccess;
    TestControllerButton(const std::string& normalPicture, const std::string& pressedPicture)
        : normalPicture(normalPicture), pressedPicture(pressedPicture) {}

    bool isTrigger() const;
    void openConfigDialog();

    cocos2d::ui::Button* button = nullptr;
    std::string normalPicture;
    std::string pressedPicture;
    cocos2d::Controller* selectedController = nullptr;
    KeyConfigDialog configDialog;
};
