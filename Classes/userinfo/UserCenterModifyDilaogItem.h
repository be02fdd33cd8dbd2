#pragma once

#include <string>

#include "ui/UILayout.h"

// One row of the modify-profile menu: its text, a divider and an arrow, and a
// highlight shown while the row is pressed or has the keyboard and gamepad
// focus. The right key on the focused row clicks it.
class UserCenterModifyDilaogItem : public cocos2d::ui::Layout {
public:
    static constexpr int kTagHighlight = 1;
    static UserCenterModifyDilaogItem* create(std::string text);

    bool init() override;
    const std::string& getText() const { return text; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    explicit UserCenterModifyDilaogItem(std::string label) : text(std::move(label)) {}
    void clickIfFocused();

    std::string text;
};
