// The page on which the user sets the account's security question and its
// answer: first the chosen check (a code to the bound phone or e-mail
// address), then the question step, which closes the page once saved.
#pragma once

#include <array>

#include "account/SecurityParts.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class ChangeQuestionChangeQuestionLayout;
class ChangeQuestionCheckEmailLayout;
class ChangeQuestionCheckPhoneLayout;

class ChangeQuestionScene : public ZervaScene {
public:
    static ChangeQuestionScene* create();
    ~ChangeQuestionScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Before the page enters: 0 no check, 1 the bound phone, any other the
    // bound e-mail address.
    void setCheckType(int type) { checkType = type; }
    int getCheckType() const { return checkType; }

    void showChangeStep();

    cocos2d::ui::Text* getTitleText() const { return titleText; }
    ChangeQuestionCheckPhoneLayout* getCheckPhoneLayout() const { return checkPhoneLayout; }
    ChangeQuestionCheckEmailLayout* getCheckEmailLayout() const { return checkEmailLayout; }
    ChangeQuestionChangeQuestionLayout* getChangeLayout() const { return changeLayout; }
    cocos2d::ui::Layout* shownStep() const;

private:
    friend struct CreateNodeAccess;
    ChangeQuestionScene() = default;

    void showStep(cocos2d::ui::Layout* step);
    std::array<cocos2d::ui::Layout*, 3> steps() const;

    int checkType = 1;
    cocos2d::ui::Text* titleText = nullptr;
    ChangeQuestionCheckPhoneLayout* checkPhoneLayout = nullptr;
    ChangeQuestionCheckEmailLayout* checkEmailLayout = nullptr;
    ChangeQuestionChangeQuestionLayout* changeLayout = nullptr;
    security_parts::OwnListeners listeners;
};
