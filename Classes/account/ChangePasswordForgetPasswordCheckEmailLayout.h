// Placeholder: the reset of a forgotten password by a code sent to the
// bound e-mail address; an empty layout with its code input until the code road is
// built.
#pragma once

#include "ui/UILayout.h"

class TextInput;

class ChangePasswordForgetPasswordCheckEmailLayout : public cocos2d::ui::Layout {
public:
    static ChangePasswordForgetPasswordCheckEmailLayout* create();
    bool init() override;
    TextInput* getCodeInput() const { return codeInput; }

private:
    TextInput* codeInput = nullptr;
};
