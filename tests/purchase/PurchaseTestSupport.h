// The purchase dialogs on a pumped director as the program runs them: the
// sprite sheet, the Chinese string table and focus navigation, a signed-in
// user, and the test web API scripted with the answers of each case.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCEventKeyboard.h"
#include "ui/DialogMessage.h"

namespace purchase_test {

constexpr int kGold = 300;
constexpr int kCoin = 5000;

class PurchaseFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames until no waiting dialog stands anywhere.
    bool pumpUntilNoWaiting();
    // The queries the scripted web API saw for one action, in order.
    std::vector<std::string> queriesOf(const std::string& action) const;

    void closeEveryDialog();

    // A gamepad button pressed and released, a frame each.
    void padStroke(int key);
    // A keyboard key pressed and released (the focus manager moves on release).
    void release(cocos2d::EventKeyboard::KeyCode key);
    // The user has been using the keyboard: the next key moves at once.
    void keysInUse();
    // Takes the toasts off the screen, wherever they stand.
    void clearToasts();

    cocos2d::ZervaVirtualScene* root = nullptr;
};

// The build's distribution channel from now on (the fixture restores it).
void useChannel(const std::string& name);

// The texts of a rich text's laid-out pieces, in order (pictures as "[picture]").
std::vector<std::string> piecesOf(cocos2d::Node* richText);

}  // namespace purchase_test
