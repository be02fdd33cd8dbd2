#include "UiTestSupport.h"

#include <optional>
#include <string>
#include <vector>

#include "2d/CCScene.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/LanguageManager.h"
#include "core/UiThread.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {

// The toasts on the running scene, the one shown first; the manager's
// queue holds the ones behind it.
std::vector<std::string> shownToasts() {
    std::vector<std::string> texts;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* toast = dynamic_cast<Toast*>(child)) {
            auto* text = dynamic_cast<ui::Text*>(toast->getChildByTag(Toast::kTextTag));
            texts.push_back(text ? text->getString() : "<no text>");
        }
    }
    return texts;
}

class ToastCalls : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
            R"(<resources><string name="saved">Saved</string><string name="blank"></string></resources>)"));
    }
    void TearDown() override {
        ToastManager::destroyInstance();
        LanguageManager::destroyInstance();
        UiTest::TearDown();
    }
};

using UiThreadCalls = UiTest;

} // namespace

TEST_F(ToastCalls, EmptyTextsShowOnlyWhereTheCallerAllowsThem) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::optional<std::string> shown; // none: no toast at all
    };
    const Case cases[] = {
        {"text", [] { ToastManager::showText("Hello"); }, "Hello"},
        {"empty text", [] { ToastManager::showText(""); }, ""},
        {"empty text, skipped", [] { ToastManager::showText("", EmptyToast::Skip); }, std::nullopt},
        {"text, skip empty", [] { ToastManager::showText("Hi", EmptyToast::Skip); }, "Hi"},
        {"key", [] { ToastManager::showKey("saved"); }, "Saved"},
        {"key with a time", [] { ToastManager::showKey("saved", 500); }, "Saved"},
        {"missing key shows itself", [] { ToastManager::showKey("nowhere"); }, "nowhere"},
        {"blank key, skipped", [] { ToastManager::showKey("blank", EmptyToast::Skip); }, std::nullopt},
        {"blank key", [] { ToastManager::showKey("blank"); }, ""},
    };
    for (const Case& c : cases) {
        c.call();
        pump.frames(1);
        const std::vector<std::string> shown = shownToasts();
        if (c.shown) {
            EXPECT_EQ(shown, std::vector<std::string>{*c.shown}) << c.name;
        } else {
            EXPECT_TRUE(shown.empty()) << c.name;
        }
        // The next case starts on a free slot, with no toast left over.
        std::vector<Node*> toasts;
        for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
            if (dynamic_cast<Toast*>(child)) toasts.push_back(child);
        }
        for (Node* toast : toasts) toast->removeFromParent();
        ToastManager::destroyInstance();
    }
}

TEST_F(UiThreadCalls, APostedTaskRunsAfterItsCallerAndItsEventReachesTheListener) {
    std::vector<std::string> order;
    auto* listener = ui_thread::dispatcher()->addCustomEventListener("ui thread test", [&](EventCustom* event) {
        order.push_back(std::string("event ") + static_cast<const char*>(event->getUserData()));
    });
    static const char kData[] = "data";
    ui_thread::post([] { ui_thread::dispatch("ui thread test", const_cast<char*>(kData)); });
    order.push_back("caller");
    pump.frames(1);
    ui_thread::dispatcher()->removeEventListener(listener);
    EXPECT_EQ(order, (std::vector<std::string>{"caller", "event data"}));
}
