#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "2d/CCLayer.h"

namespace cocos2d {
class Controller;
class EventCustom;
class Label;
} // namespace cocos2d

class TestControllerButton;
class TestControllerDpad;
class TestControllerJoystick;

// One step of the whole-key configuration run: the key it asks for and how
// the drawn gamepad marks it.
struct ConfigStep {
    std::function<void()> show;
    std::function<void()> reset;
    int keyCode = 0;
};

// The drawn gamepad that shows live what a pad does, and runs the
// whole-key configuration. Its behaviour mode (the one place where the mode
// is kept) comes from "CONTROLLER_SET_BEHAVIOR_MODE": 0 free test (any pad,
// with name, id and raw values), 1 idle, 2 key checking and 3 whole-key
// configuration (the selected pad only), 4 custom configuration (the
// widgets configure single keys, the view ignores the pad).
class ControllerTestLayer : public cocos2d::Layer {
public:
    static constexpr int kStepCount = 24;

    static ControllerTestLayer* create();
    static ControllerTestLayer* create(cocos2d::Controller* controller);

    // The display text of an engine key code; the decimal code for one
    // without a name.
    static std::string getKeyName(int keyCode);

    ~ControllerTestLayer() override;
    bool init() override;
    void onExit() override;

    int getMode() const { return mode; }
    cocos2d::Controller* getSelectedController() const { return selectedController; }
    int getStepCounter() const { return stepCounter; }
    const std::vector<ConfigStep>& getConfigSteps() const { return configSteps; }

    // The drawn gamepad: the button of a key (A, B, X, Y, LB, RB, LT, RT,
    // SELECT, START; null for others), the d-pad and the two sticks.
    TestControllerButton* getButton(int keyCode) const;
    TestControllerDpad* getDpad() const { return dpad; }
    TestControllerJoystick* getLeftStick() const { return leftStick; }
    TestControllerJoystick* getRightStick() const { return rightStick; }

    cocos2d::Label* getNameLabel() const { return nameLabel; }
    cocos2d::Label* getIdLabel() const { return idLabel; }
    cocos2d::Label* getTipsLabel() const { return tipsLabel; }
    // The raw value label of LT, RT or a stick axis (1000..1003); null for others.
    cocos2d::Label* getValueLabel(int keyCode) const;

private:
    friend struct CreateNodeAccess;
    explicit ControllerTestLayer(cocos2d::Controller* controller) : selectedController(controller) {}

    void addWidgets();
    void addLabels();
    void addConfigSteps();
    void onModeChanged(cocos2d::EventCustom* event);
    void onKeyDown(cocos2d::Controller* controller, int key);
    void onKeyUp(cocos2d::Controller* controller, int key);
    void onAxis(cocos2d::Controller* controller, int key);

    // Modes 2 and 3 hear only the pad under test, 1 and 4 none.
    bool hears(cocos2d::Controller* controller) const;
    void showDevice(cocos2d::Controller* controller);
    void light(int key, bool lit);
    void announceStep();
    // Returns the key map's answer.
    int answerStep(cocos2d::Controller* controller, int key);
    void completeRun(cocos2d::Controller* controller);
    void selectController();

    cocos2d::Controller* selectedController = nullptr;
    int mode = 1;

    std::map<int, TestControllerButton*> buttons;
    TestControllerDpad* dpad = nullptr;
    TestControllerJoystick* leftStick = nullptr;
    TestControllerJoystick* rightStick = nullptr;

    cocos2d::Label* nameLabel = nullptr;
    cocos2d::Label* idLabel = nullptr;
    cocos2d::Label* tipsLabel = nullptr;
    std::map<int, cocos2d::Label*> valueLabels; // LT, RT, 1000..1003

    std::vector<ConfigStep> configSteps;
    int stepCounter = 0;
    std::set<int> heldAnalogKeys;
    std::set<int> axisLatch;
    float leftX = 0, leftY = 0, rightX = 0, rightY = 0;
};
