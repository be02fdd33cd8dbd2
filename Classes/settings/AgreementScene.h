#pragma once

#include "ui/ZervaScene.h"

class PageTextView;
namespace cocos2d {
class EventListenerController;
class EventListenerKeyboard;
} // namespace cocos2d

// The user agreement: the agreement page of the deployment's https address
// shown as text (its built-in text without one or when the page fails).
// Up and down keys, the D-pad and each push of the left stick past half its
// travel page up and down. B goes back.
class AgreementScene : public ZervaScene {
public:
    static constexpr float kStickThreshold = 0.5f;
    static constexpr float kStickScale = 32767.0f;

    static AgreementScene* create();
    ~AgreementScene() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;

    PageTextView* getTextView() const { return textView; }

private:
    AgreementScene() = default;

    void onStick(float value);

    PageTextView* textView = nullptr;
    cocos2d::EventListenerKeyboard* keyboardListener = nullptr;
    cocos2d::EventListenerController* gamepadListener = nullptr;
    float stickY = 0;
};
