#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "2d/ZervaVirtualScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "testing/FramePump.h"
#include "ui/UIWidget.h"

// A fresh director pumped at 30 frames per second with one running page,
// the sprite sheet loaded and the focus manager listening.
class UiTest : public ::testing::Test {
protected:
    using KeyCode = cocos2d::EventKeyboard::KeyCode;

    void SetUp() override;
    void TearDown() override;

    // A plain focusable widget with its bottom-left corner at (x, y).
    cocos2d::ui::Widget* addBox(float x, float y, float width = 200, float height = 100,
                                cocos2d::Node* parent = nullptr);
    // A 3 x 3 grid: columns at x 300, 800, 1300, rows at y 800, 500, 200.
    void addGrid();

    void press(KeyCode key);
    void release(KeyCode key);
    void stroke(KeyCode key);
    void padDown(int key);
    void padUp(int key);
    void padStroke(int key);
    // The pad's button goes down or up, heard at once.
    void padButton(int key, bool down);
    void tap(float x, float y);
    // Pumps frames until the condition holds or ten seconds of wall time
    // pass; true when it held.
    bool pumpUntil(const std::function<bool()>& condition);

    cocos2d::testing::FramePump pump;
    cocos2d::ZervaVirtualScene* page = nullptr;
    cocos2d::ui::Widget* grid[3][3] = {};
};
