// A question that deletes or overwrites, as a player meets it: it opens with
// no button lit, so neither Return nor the pad's A presses one, and the first
// arrow lights a button, which Return then presses.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CCEventKeyboard.h"
#include "base/CCRefPtr.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace webapi_test {

struct QuestionInput {
    // A key pressed and released; a pad button pressed and released.
    std::function<void(cocos2d::EventKeyboard::KeyCode)> key;
    std::function<void(int)> pad;
};

// Checks the question up to its first arrow: no button lit, Return and A
// leave it standing with `nothingDone` still true; then Right lights one of
// its buttons. Returns that button (null, with a failure, when none is lit).
inline cocos2d::ui::Button* expectNoButtonLitUntilAnArrow(DialogMessage* box, const QuestionInput& input,
                                                          const std::function<bool()>& nothingDone) {
    constexpr int kPadA = 1004;
    if (!box) {
        ADD_FAILURE() << "no question";
        return nullptr;
    }
    // Held, so a press that answered it does not free what is checked.
    const cocos2d::RefPtr<DialogMessage> held(box);
    const auto litButton = [box]() -> cocos2d::ui::Button* {
        for (size_t i = 0; i < box->getButtonCount(); ++i) {
            cocos2d::ui::Button* button = box->getButton(static_cast<int>(i));
            if (button->isFocused() || button->isHighlighted()) return button;
        }
        return nullptr;
    };
    const auto named = [](cocos2d::ui::Button* button) { return button ? button->getTitleText() : std::string(); };
    EXPECT_EQ(named(litButton()), "") << "the question opened with a button lit";
    input.key(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    input.pad(kPadA);
    EXPECT_TRUE(nothingDone()) << "Return or A deleted or overwrote";
    if (!box->isShowing() || !box->isRunning()) {
        ADD_FAILURE() << "Return or A answered the question";
        return nullptr;
    }
    EXPECT_EQ(named(litButton()), "") << "Return or A lit a button";
    input.key(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    cocos2d::ui::Button* lit = litButton();
    EXPECT_NE(lit, nullptr) << "the first arrow lit no button";
    if (lit) {
        EXPECT_EQ(FocusManager::getFocusedWidget(), lit);
        EXPECT_TRUE(lit->isHighlighted()) << named(lit) << " holds the focus unlit";
    }
    return lit;
}

// The box's button at `index`, titled `title`, holds the focus and alone
// shows it lit.
inline ::testing::AssertionResult litAlone(DialogMessage* box, size_t index, const std::string& title) {
    if (index >= box->getButtonCount()) return ::testing::AssertionFailure() << "no button " << index;
    cocos2d::ui::Button* lit = box->getButton(static_cast<int>(index));
    if (lit->getTitleText() != title) {
        return ::testing::AssertionFailure() << "button " << index << " is " << lit->getTitleText();
    }
    if (FocusManager::getFocusedWidget() != lit || !lit->isHighlighted()) {
        return ::testing::AssertionFailure() << title << " is not lit";
    }
    for (size_t i = 0; i < box->getButtonCount(); ++i) {
        cocos2d::ui::Button* other = box->getButton(static_cast<int>(i));
        if (i != index && other->isHighlighted()) {
            return ::testing::AssertionFailure() << other->getTitleText() << " lit too";
        }
    }
    return ::testing::AssertionSuccess();
}

// The first thing a player may give a question opened with nothing lit:
// every arrow, Tab and D-pad direction, each of which lights the answer that
// keeps, and Escape and B, which give that answer.
struct FirstInput {
    const char* name;
    std::function<void(const QuestionInput&)> give;
    bool answers;  // gives the keeping answer by itself
};

inline std::vector<FirstInput> firstInputsOfAnUnlitQuestion() {
    using Key = cocos2d::EventKeyboard::KeyCode;
    const auto key = [](Key code) { return [code](const QuestionInput& input) { input.key(code); }; };
    const auto pad = [](int code) { return [code](const QuestionInput& input) { input.pad(code); }; };
    // The pad's codes: the D-pad's up, down, left and right, and B.
    return {
        {"Left", key(Key::KEY_LEFT_ARROW), false},   {"Right", key(Key::KEY_RIGHT_ARROW), false},
        {"Up", key(Key::KEY_UP_ARROW), false},       {"Down", key(Key::KEY_DOWN_ARROW), false},
        {"Tab", key(Key::KEY_TAB), false},           {"pad left", pad(1012), false},
        {"pad right", pad(1013), false},             {"pad up", pad(1010), false},
        {"pad down", pad(1011), false},              {"Escape", key(Key::KEY_ESCAPE), true},
        {"pad B", pad(1005), true},
    };
}

}  // namespace webapi_test
