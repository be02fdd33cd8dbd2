// Placeholder: the reset step of a forgotten password (by a phone or e-mail
// code, or by the security question); an empty step until the reset roads
// are built. It keeps the chosen way.
#pragma once

#include "ui/UILayout.h"

class ChangePasswordForgetPasswordLayout : public cocos2d::ui::Layout {
public:
    static ChangePasswordForgetPasswordLayout* create();

    void setCheckType(int type) { checkType = type; }
    int getCheckType() const { return checkType; }

private:
    int checkType = 1;
};
