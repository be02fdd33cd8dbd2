// The page on which the user replaces the phone number or e-mail address
// bound to his account. It shows one step at a time: first the proof (a
// code to the bound phone or e-mail address, or the security question) or,
// with nothing to prove with, the new account alone; then the code sent to
// the new account, which binds it. The steps report through named events.
#pragma once

#include <array>
#include <string>

#include "account/SecurityParts.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class ChangeBindingBindEmailLayout;
class ChangeBindingBindPhoneLayout;
class ChangeBindingCheckEmailLayout;
class ChangeBindingCheckPhoneLayout;
class ChangeBindingCheckQuestionLayout;
class ChangeBindingInputEmailLayout;
class ChangeBindingInputPhoneLayout;
namespace cocos2d {
class EventCustom;
}  // namespace cocos2d

class ChangeBindingScene : public ZervaScene {
public:
    // How the user proves himself.
    static constexpr int kCheckNone = 0;
    static constexpr int kCheckPhone = 1;
    static constexpr int kCheckEmail = 2;
    static constexpr int kCheckQuestion = 5;
    // What is bound.
    static constexpr int kBindPhone = 1;
    static constexpr int kBindEmail = 2;

    static ChangeBindingScene* create();
    ~ChangeBindingScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Before the page enters: the proof and the kind of account bound.
    void setCheckInfo(int method, int kind);

    void showFirstStep();
    void showStep(cocos2d::ui::Layout* layout);
    void onStepChecked(cocos2d::EventCustom* event);
    void onBack();

    int getCheckMethod() const { return checkMethod; }
    int getBindKind() const { return bindKind; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }
    ChangeBindingCheckPhoneLayout* getCheckPhoneLayout() const { return checkPhoneLayout; }
    ChangeBindingCheckEmailLayout* getCheckEmailLayout() const { return checkEmailLayout; }
    ChangeBindingCheckQuestionLayout* getCheckQuestionLayout() const { return checkQuestionLayout; }
    ChangeBindingInputPhoneLayout* getInputPhoneLayout() const { return inputPhoneLayout; }
    ChangeBindingInputEmailLayout* getInputEmailLayout() const { return inputEmailLayout; }
    ChangeBindingBindPhoneLayout* getBindPhoneLayout() const { return bindPhoneLayout; }
    ChangeBindingBindEmailLayout* getBindEmailLayout() const { return bindEmailLayout; }
    // The step on the screen (null: none).
    cocos2d::ui::Layout* shownStep() const;

private:
    friend struct CreateNodeAccess;
    ChangeBindingScene() = default;

    std::array<cocos2d::ui::Layout*, 7> steps() const;

    int checkMethod = 1;
    int bindKind = 0;
    cocos2d::ui::Text* titleText = nullptr;
    ChangeBindingCheckPhoneLayout* checkPhoneLayout = nullptr;
    ChangeBindingCheckEmailLayout* checkEmailLayout = nullptr;
    ChangeBindingCheckQuestionLayout* checkQuestionLayout = nullptr;
    ChangeBindingInputPhoneLayout* inputPhoneLayout = nullptr;
    ChangeBindingInputEmailLayout* inputEmailLayout = nullptr;
    ChangeBindingBindPhoneLayout* bindPhoneLayout = nullptr;
    ChangeBindingBindEmailLayout* bindEmailLayout = nullptr;
    security_parts::OwnListeners listeners;
};
