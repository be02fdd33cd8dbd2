#pragma once

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

// The choice between playing an arcade game alone or with others. The
// opener gives each button its click listener, shows the dialog and
// dismisses it from the listeners; the dialog registers none of its own.
class ArcadeGameDialog : public Dialog {
public:
    // A null parent: the running scene.
    static ArcadeGameDialog* create(cocos2d::Node* parent);

    bool init() override;

    cocos2d::ui::Button* getSingleButton() const { return singleButton; }
    cocos2d::ui::Button* getMultiButton() const { return multiButton; }
    // The name the arcade pages use for the multi-player button.
    cocos2d::ui::Button* getRoomButton() const { return getMultiButton(); }
    cocos2d::ui::Layout* getContentLayout() const { return contentLayout; }

private:
    friend struct CreateNodeAccess;
    explicit ArcadeGameDialog(cocos2d::Node* parent) : Dialog(parent) {}

    cocos2d::ui::Layout* contentLayout = nullptr;
    cocos2d::ui::Button* singleButton = nullptr;
    cocos2d::ui::Button* multiButton = nullptr;
};
