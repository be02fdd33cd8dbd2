// The settings pages and the tester menu on a pumped director against the
// test web API: the statistics records that the pages send are read there,
// the preferences start as a fresh install has them, one gamepad is plugged
// in and the membership is chosen per case.
#pragma once

#include <string>
#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"

class CHorizRollLayer;
namespace cocos2d::ui {
class Widget;
}

namespace settings_test {

using webapi_test::descendantsOf;

class SettingsFixture : public ::testing::Test, protected webapi_test::PageSession {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<webapitest::WebApiRequest> callsOf(const std::string& module, const std::string& action) const;
    // The contents of the statistics records of one action id, in order sent
    // ("" for a record without content).
    std::vector<std::string> reportsOf(int actionId) const;
    // Waits until that many records of the action id reached the server.
    bool waitForReports(int actionId, size_t count);

    // Turns the roller to the choice and waits until it settled there.
    bool roll(CHorizRollLayer* roller, int index);
    int shownIndex(CHorizRollLayer* roller) const;
    // Focuses the widget and presses Enter on it, as a keyboard user does.
    void pressWidget(cocos2d::ui::Widget* widget);
    void padStroke(int key);
    void padKey(int key, bool down);

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    cocos2d::ZervaVirtualScene* root = nullptr;
};

// The preference keys that the settings pages write, removed before each case.
const std::vector<const char*>& settingsKeys();

}  // namespace settings_test
