// The save pages on a pumped director against the test web API: sprite
// sheet, string table, focus navigation in key mode and one gamepad; the
// serials and saves the answers carry.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"

class DialogMessage;
class SaveScene;
class SaveItemLayout;
namespace cocos2d {
namespace ui {
class Widget;
}
}  // namespace cocos2d

namespace saves_test {

constexpr int kGameId = 7;
constexpr char kModule[] = "GameSave";

// An uploaded save of the serial: an hour of play, 2 MB, a day ago.
Json::Value saveJson(int id, int serialId);
// A serial of the game with `saves` uploaded saves numbered from id * 100.
Json::Value serialJson(int id, long long defaultTime, int saves);
// {"ret":0,"msg":"ok","serialssave":[...]}.
std::string serialListAnswer(const Json::Value& serials);
std::string jsonText(const Json::Value& value);

class SavesFixture : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every later list request gets these serials.
    void serveSerials(const Json::Value& serials);
    // Pushes the save page (serial id -1: none given) and waits until the
    // list is on it and no waiting dialog stands.
    SaveScene* openSavePage(int serialId = -1);
    bool pumpUntilNoWaiting();
    bool pumpUntilRunning(cocos2d::ZervaVirtualScene* page);

    std::vector<webapitest::WebApiRequest> callsOf(const std::string& action) const;
    // The action ids of the statistics sent so far.
    std::vector<int> reportedActions() const;
    std::vector<std::string> toastTexts() const;
    void clearToasts();
    // The message dialogs standing anywhere, newest last.
    std::vector<DialogMessage*> messages() const;

    // Focuses the widget and presses Enter on it, as a keyboard user does.
    void pressWidget(cocos2d::ui::Widget* widget);
    void padStroke(int key);
    // The save cards of a page's row.
    static std::vector<SaveItemLayout*> cardsOf(cocos2d::Node* row);

    cocos2d::Director* director() const { return cocos2d::Director::getInstance(); }

    cocos2d::ZervaVirtualScene* root = nullptr;
};

// The nodes of one type under a node, depth first.
using webapi_test::descendantsOf;

// The one dialog of a type standing on the real scene (or null).
template <class T>
T* standing() {
    const auto found = descendantsOf<T>(cocos2d::Director::getInstance()->getRunningScene());
    return found.empty() ? nullptr : found.back();
}

}  // namespace saves_test
