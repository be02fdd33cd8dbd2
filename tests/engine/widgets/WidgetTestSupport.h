#pragma once

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

// A fresh director pumped at 30 frames per second with one running page,
// the generated sprite sheet and the layout folder on the search path.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
        files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
        cocos2d::InputInjector::getInstance()->reset();
        page = cocos2d::ZervaVirtualScene::create();
        cocos2d::Director::getInstance()->runWithScene(page);
        pump.frames(1);
    }

    void TearDown() override { cocos2d::InputInjector::getInstance()->reset(); }

    void tap(const cocos2d::Vec2& at) {
        cocos2d::InputInjector::getInstance()->tap(at);
        pump.frames(1);
    }

    cocos2d::testing::FramePump pump;
    cocos2d::ZervaVirtualScene* page = nullptr;
};
