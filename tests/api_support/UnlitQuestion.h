// A question that deletes or overwrites, as a player meets it: it opens with
// no button lit, so neither Return nor the pad's A presses one, and the first
// arrow lights a button, which Return then presses.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

}  // namespace webapi_test
