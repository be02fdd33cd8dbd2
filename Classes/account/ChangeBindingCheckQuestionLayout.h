// The change-binding page's first step for a user who proves himself by the
// answer to his security question: the answer and the new phone number or
// e-mail address on one screen. The server checks the answer and sends a
// code to the new account, which the step then hands to the page.
#pragma once

#include <memory>
#include <string>

#include "account/SecurityParts.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class CountryCodeSelector;
class RegisterConfigButton;
class TextInput;

class ChangeBindingCheckQuestionLayout : public cocos2d::ui::Layout {
public:
    static constexpr const char* kPrefix = "changebindingcheckquestion";

    static ChangeBindingCheckQuestionLayout* create();
    ~ChangeBindingCheckQuestionLayout() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setBindType(int kind);
    int getBindType() const { return bindType; }

    void onNextClicked();
    void requestVerifyCodeEx();

    cocos2d::ui::Text* getQuestionText() const { return questionText; }
    TextInput* getAnswerInput() const { return answerInput; }
    TextInput* getAccountInput() const { return accountInput; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    CountryCodeSelector* getCountryCodes() const { return countryCodes.get(); }

private:
    friend struct CreateNodeAccess;
    ChangeBindingCheckQuestionLayout();

    std::unique_ptr<CountryCodeSelector> countryCodes;
    RegisterConfigButton* countryCodeButton = nullptr;
    int bindType = 1;
    cocos2d::ui::Text* questionText = nullptr;
    TextInput* answerInput = nullptr;
    cocos2d::ui::Text* accountTip = nullptr;
    TextInput* accountInput = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    security_parts::OwnListeners listeners;
    LivenessToken alive;
};
