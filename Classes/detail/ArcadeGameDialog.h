// Placeholder: the choice between playing an arcade game alone or in a room; a plain message with its two buttons until the detail page's start dialogs are built.
#pragma once

#include "ui/DialogMessage.h"

// The opener gives each button its click listener, shows the dialog and
// dismisses it from the listeners; the dialog registers none of its own.
class ArcadeGameDialog : public DialogMessage {
public:
    static ArcadeGameDialog* create(cocos2d::Node* parent);

    bool init() override;

    cocos2d::ui::Button* getSingleButton() const { return singleButton; }
    cocos2d::ui::Button* getMultiButton() const { return multiButton; }

private:
    explicit ArcadeGameDialog(cocos2d::Node* parent) : DialogMessage(parent) {}

    cocos2d::ui::Button* singleButton = nullptr;
    cocos2d::ui::Button* multiButton = nullptr;
};
