// The layout editor pushed from the layouts page on a pumped director, the
// store loaded from the test web API with the default layout: what the
// editor's cases share.
#pragma once

#include "ManagementTestSupport.h"

#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "base/CCTouch.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "vgc/FuncationalControl.h"
#include "vgc/VirtualGameController.h"

#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

namespace vgc_editor_test {

using namespace vgc_management_test;
using namespace cocos2d;
using namespace cocos2d::ui;
using State = GameControlWidgetState;

inline std::string defaultLayout() {
    std::ifstream file(ZERVA_SOURCE_DIR "/Resource/res/vgc/vgc-default.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Answers that wait on the server's thread until the case lets them go
// (at the latest when the case ends).
class HeldAnswers {
public:
    ~HeldAnswers() { release(); }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [this] { return open; });
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        released.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
};

// Where the default layout puts what the cases touch.
const Vec2 kLb(124.8f, 680.4f);
const Vec2 kRb(1795.2f, 680.4f);
const Vec2 kLeftStick(249.6f, 324);
const Vec2 kRubbish(960, 939.6f);

class EditorSceneTest : public ManagementSceneTest {
protected:
    void SetUp() override {
        ManagementSceneTest::SetUp();
        // The first-use guide takes every touch until it is tapped away;
        // only its own case turns it on.
        UserProfile::getInstance()->setCustomIsFirstEnterVirtualGameControllerCustom(false);
    }
    void TearDown() override {
        InputInjector::getInstance()->reset();
        held.release();
        ManagementSceneTest::TearDown();
    }

    HeldAnswers held;

    void openEditor() {
        open({"A"}, "A", defaultLayout());
        click(pageButton("soft_controller_management_edit"));
        ASSERT_TRUE(pumpUntil([&] { return editor() != nullptr; }));
        ASSERT_NE(controller(), nullptr);
    }
    VirtualGameControllerCustomScene* editor() const {
        return dynamic_cast<VirtualGameControllerCustomScene*>(Director::getInstance()->getRunningVirtualScene());
    }
    VirtualGameController* controller() const { return editor() ? editor()->getController() : nullptr; }
    FuncationalControl* frame() const { return controller()->getEditFrame(); }
    Widget* control(const std::string& name) const { return controller()->findControl(name); }
    int stateOf(const std::string& name) const { return dynamic_cast<State*>(control(name))->getState(); }
    GameControllerButton* tool(const std::string& name) const {
        for (auto* tool : controller()->getEditTools())
            if (tool->getName() == name) return tool;
        return nullptr;
    }

    void down(int finger, const Vec2& at) {
        InputInjector::getInstance()->touchBegan(finger, at);
        pump.frames(1);
    }
    void move(int finger, const Vec2& to) {
        InputInjector::getInstance()->touchMoved(finger, to);
        pump.frames(1);
    }
    void up(int finger, const Vec2& at) {
        InputInjector::getInstance()->touchEnded(finger, at);
        pump.frames(1);
    }
    void select(const Vec2& at) {
        down(9, at);
        up(9, at);
    }
    void send(const char* event, void* payload = nullptr) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, payload);
    }
    // Two fingers that move together, as a pinch reaches the frame.
    void pinchMove(Touch& first, Touch& second, const Vec2& firstAt, const Vec2& secondAt) {
        auto* director = Director::getInstance();
        const Vec2 a = director->convertToUI(firstAt);
        const Vec2 b = director->convertToUI(secondAt);
        first.setTouchInfo(first.getID(), a.x, a.y);
        second.setTouchInfo(second.getID(), b.x, b.y);
        EventTouch event;
        event.setEventCode(EventTouch::EventCode::MOVED);
        event.setTouches({&first, &second});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    static void place(Touch& touch, int id, const Vec2& at) {
        const Vec2 view = Director::getInstance()->convertToUI(at);
        touch.setTouchInfo(id, view.x, view.y);
    }
};

} // namespace vgc_editor_test
