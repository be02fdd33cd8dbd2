// Placeholder: the tip for keyboard users without a gamepad; an empty dialog that keeps its start action until its subsystem builds it.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"

class GameDetailNoGamePadDialog : public Dialog {
public:
    // A null parent: the running scene. `onStartAnyway` runs when the user
    // starts the game without a gamepad. The opener shows it.
    static GameDetailNoGamePadDialog* create(cocos2d::Node* parent, std::string picture,
                                             std::function<void()> onStartAnyway);
    bool init() override;

    const std::string& getPicture() const { return picture; }
    // The start action, for the callers' tests; it closes the dialog.
    void startAnyway();

private:
    GameDetailNoGamePadDialog(cocos2d::Node* parent, std::string shown, std::function<void()> onStart)
        : Dialog(parent), picture(std::move(shown)), onStartAnyway(std::move(onStart)) {}

    std::string picture;
    std::function<void()> onStartAnyway;
};
