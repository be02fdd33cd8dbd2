#pragma once

#include <string>

#include "ui/UILayout.h"

class UserProfile;

// The input row of the test value dialogs: a caption and an input field
// (tag 12345) holding one integer preference, stored by save(). Looks and
// reads like an integer row of the direct game-server dialog, but is a
// class of its own: each dialog saves only its own kind of row.
class TextInputLabItem : public cocos2d::ui::Layout {
public:
    using IntSetter = void (UserProfile::*)(int);
    using IntGetter = int (UserProfile::*)();

    static TextInputLabItem* create(std::string label, IntSetter setter, IntGetter getter);

    bool init() override;
    void save();

protected:
    friend struct CreateNodeAccess;
    TextInputLabItem(std::string label, IntSetter setter, IntGetter getter)
        : label(std::move(label)), intSetter(setter), intGetter(getter) {}

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    std::string label;
    IntSetter intSetter = nullptr;
    IntGetter intGetter = nullptr;
};
