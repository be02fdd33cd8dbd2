#pragma once

#include <gtest/gtest.h>

#include "2d/ZervaVirtualScene.h"
#include "base/CCEventKeyboard.h"
#include "testing/FramePump.h"

// A fresh director at 30 frames per second on a 1920 x 1080 design area,
// with the string table and sprite sheet loaded, one running page and the
// focus manager listening in keyboard/gamepad mode.
class ListsTest : public ::testing::Test {
protected:
    using KeyCode = cocos2d::EventKeyboard::KeyCode;

    void SetUp() override;
    void TearDown() override;

    void press(KeyCode key);
    void release(KeyCode key);
    void padDown(int key);
    void padUp(int key);
    void padStroke(int key);
    void padAxis(int key, float rawValue);
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    void wheel(float x, float y, float amount);

    cocos2d::testing::FramePump pump;
    cocos2d::ZervaVirtualScene* page = nullptr;
};
