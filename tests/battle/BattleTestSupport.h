// The room dialogs and pages on a pumped director against the test web API,
// with the Chinese string table, one gamepad plugged in and the membership
// chosen per case.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"

namespace battle_test {

using webapi_test::descendantsOf;

// One (confirmed, text) report of a dialog.
using Report = std::pair<bool, std::string>;

class BattleFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override;
    void TearDown() override;

    void padStroke(int key);
    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }
    cocos2d::ZervaVirtualScene* root = nullptr;
};

}  // namespace battle_test
