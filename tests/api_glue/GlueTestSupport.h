// A signed-in session against the test web API with one page on a pumped
// director, the sprite sheet, the Chinese string table and focus navigation,
// and the lookups the dialog checks need.
#pragma once

#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"

class DialogMessage;
class DialogWaiting;
class Toast;
namespace cocos2d {
namespace ui {
class Button;
}
}  // namespace cocos2d

namespace glue_test {

class GlueFixture : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override;
    void TearDown() override;

    static cocos2d::Scene* window() { return cocos2d::Director::getInstance()->getRunningScene(); }

    // Pumps until no waiting dialog is left over the page or the window.
    bool pumpUntilNoWaiting();

    cocos2d::ZervaVirtualScene* page = nullptr;
};

using webapi_test::buttonTitles;
using webapi_test::childrenOf;
using webapi_test::messageOf;
using webapi_test::textOf;

// The answer of the test call with ret and msg.
std::string answer(int ret, const std::string& msg);

}  // namespace glue_test
