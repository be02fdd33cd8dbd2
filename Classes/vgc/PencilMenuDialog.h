#pragma once

#include "base/CCRefPtr.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "vgc/VirtualGameController.h"
#include "vgc/VirtualGameControllerSettings.h"

#include <string>
#include <vector>

// One square button of the edit tool menu: a picture over its title.
class PencilMenuButtonLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kSide = 250;

    static PencilMenuButtonLayout* create(std::string title, std::string imagePath);

    bool init() override;
    const std::string& getTitle() const { return title; }

protected:
    friend struct CreateNodeAccess;
    PencilMenuButtonLayout(std::string title, std::string imagePath)
        : title(std::move(title)), imagePath(std::move(imagePath)) {}

    std::string title;
    std::string imagePath;
};

// The pencil's menu over the top of the screen while a layout is edited
// (below the middle when the control being edited stands there):
// restore hidden controls, the touch-mode sensitivity, the controller
// settings, the default layout, abandon and save. Each choice closes it;
// the destructive ones ask first. It changes nothing itself: it opens the
// other editor dialogs and sends the edit events.
//
// It sits on the running scene and may outlive the editor page (an expired
// login replaces the page, for one), so it holds a reference on the
// controller whose hidden controls it offers, never a bare pointer into it.
class PencilMenuDialog : public Dialog {
public:
    static constexpr float kButtonStep = 205;
    static constexpr float kPanelHeight = 231;
    // The user action of an abandoned edit.
    static constexpr int kAbandonAction = 186;

    static PencilMenuDialog* create(cocos2d::ui::VirtualGameController* controller, int mode,
                                    VirtualGameControllerSettings settings);

    bool init() override;

    int getMode() const { return mode; }
    VirtualGameControllerSettings& getSettings() { return settings; }
    cocos2d::ui::VirtualGameController* getController() const { return controller.get(); }
    const std::vector<PencilMenuButtonLayout*>& getButtons() const { return buttons; }

protected:
    friend struct CreateNodeAccess;
    PencilMenuDialog(cocos2d::ui::VirtualGameController* controller, int mode, VirtualGameControllerSettings settings)
        : Dialog(nullptr), controller(controller), mode(mode), settings(settings) {}

    // Where the strip stands: over the top, or below the middle when the
    // control being edited is under the top place.
    cocos2d::Vec2 menuPlace(const cocos2d::Size& panel) const;
    void restore();
    void openSensitivity();
    void openMoreSettings();
    void askDefault();
    void askAbandon();
    void askSave();

    cocos2d::RefPtr<cocos2d::ui::VirtualGameController> controller;
    int mode;
    VirtualGameControllerSettings settings;
    std::vector<PencilMenuButtonLayout*> buttons;
};
