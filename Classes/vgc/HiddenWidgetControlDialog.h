#pragma once

#include "base/CCRefPtr.h"
#include "ui/Dialog.h"
#include "ui/UIButton.h"
#include "vgc/VirtualGameController.h"
#include "vgc/VirtualGameControllerSettings.h"

#include <string>
#include <vector>

// One control of the hidden-controls picture: drawn in its real look while
// the control is hidden, as a dotted outline otherwise. A click on a hidden
// one brings the control back. Its name is the control's.
class HiddenButton : public cocos2d::ui::Button {
public:
    static HiddenButton* create(cocos2d::ui::VirtualGameController* controller, VirtualGameControllerSettings settings);

    bool init() override;

    // The pictures of the two looks; call before setHidden.
    void setPictures(std::string dotted, std::string real);
    // The mark is the button's own: a press in progress never reads as it.
    void setHidden(bool hidden);
    bool isHidden() const { return hidden; }

protected:
    friend struct CreateNodeAccess;
    HiddenButton(cocos2d::ui::VirtualGameController* controller, VirtualGameControllerSettings settings)
        : controller(controller), settings(settings) {}

    void restore();

    cocos2d::RefPtr<cocos2d::ui::VirtualGameController> controller;
    VirtualGameControllerSettings settings;
    std::string dottedPicture;
    std::string realPicture;
    bool hidden = false;
};

// The restore dialog of the edit tool menu: a whole controller of
// HiddenButtons, the hidden controls in their real look. It closes by
// itself once nothing is hidden any more.
//
// It sits on the running scene and may outlive the editor page, so it
// holds a reference on the controller, never a bare pointer into it.
class HiddenWidgetControlDialog : public Dialog {
public:
    static constexpr float kWidth = 1150;
    static constexpr float kHeight = 785;

    static HiddenWidgetControlDialog* create(cocos2d::ui::VirtualGameController* controller,
                                             VirtualGameControllerSettings settings);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;

    const std::vector<HiddenButton*>& getButtons() const { return buttons; }

protected:
    friend struct CreateNodeAccess;
    HiddenWidgetControlDialog(cocos2d::ui::VirtualGameController* controller, VirtualGameControllerSettings settings)
        : Dialog(nullptr), controller(controller), settings(settings) {}

    cocos2d::RefPtr<cocos2d::ui::VirtualGameController> controller;
    VirtualGameControllerSettings settings;
    std::vector<HiddenButton*> buttons;
    bool closing = false;
};
