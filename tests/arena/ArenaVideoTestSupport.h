// The fight history, the arena video scene and the saved battle videos on
// the catalogue suites' pumped page (pictures, texts, focus in key mode, a
// gamepad, touches) against the test web API, whose handlers answer from the
// small service state below: the history of matches, an arena's battle
// videos by page, and an account's saved videos, which a rename or a delete
// changes as the service would.
#pragma once

#include <json/value.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"

namespace cocos2d {
class Node;
}

namespace arena_video_test {

// As a ret: the connection closes without a byte.
constexpr int kDropped = -99999;
constexpr int kOtherAccount = 4242;

// The value as one line of JSON.
std::string jsonText(const Json::Value& value);
// A battle video: its fight, its video id, name and the two fighters.
Json::Value battleVideo(int fightId, const std::string& name);
// A match of the history against the rival `rivalId`.
Json::Value match(int rivalId, const std::string& nickname, int result, int myScore, int changed, long long when);

class VideoPagesFixture : public catalogue_test::CatalogueFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    struct State {
        Json::Value history = Json::Value(Json::arrayValue);
        int historyRet = 0;
        // The arena's videos: the count on each page (pages past the end
        // are empty).
        std::vector<int> arenaPages;
        std::string arenaGameName = "拳皇97";
        // The saved videos, ten to a page as asked.
        Json::Value saved = Json::Value(Json::arrayValue);
        int savedRet = 0;
        // Pages at or past this fail with a dropped connection.
        int savedFailFrom = 1000;
        int processRet = 0;
        // While set, rename and delete answers wait for release().
        bool holdProcess = false;
    };
    void edit(const std::function<void(State&)>& change);
    Json::Value savedNow() const;
    // Lets held answers go.
    void release();

    std::vector<webapitest::WebApiRequest> calls(const std::string& module, const std::string& action) const {
        return requestsOf(module, action);
    }
    // Pumps until the running page is of the kind.
    template <class Page>
    Page* waitForPage() {
        Page* found = nullptr;
        pumpUntil([&] { return (found = dynamic_cast<Page*>(top())) != nullptr; });
        return found;
    }
    // Waits until the toasts on screen include the text.
    bool waitForToast(const std::string& text);
    bool waitForToastStarting(const std::string& prefix);
    // Takes the toasts off the running scene and empties their queue.
    void clearToasts();
    // Presses the focused widget with A on the gamepad.
    void pressA();
    void pressB();
    void keyStroke(cocos2d::EventKeyboard::KeyCode key) { stroke(key); }
    bool waitForCalls(const std::string& module, const std::string& action, size_t count);

    static void click(cocos2d::testing::FramePump& pump, cocos2d::Node* widget);

private:
    void install();

    mutable std::mutex lock;
    std::condition_variable released;
    State state;
};

}  // namespace arena_video_test
