// A game start drawn in a real window (under Xvfb with Mesa's software
// OpenGL), compared at chosen pixels: the page dimmed behind the chain's
// waiting dialog, then the offer to buy play time once the check failed.
// The pictures are kept beside the test for a look.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "api/RecordModel.h"
#include "api/records/gameinfo.h"
#include "api_support/ScreenPixels.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "lobby/PrecedeParam.h"
#include "renderer/CCTextureCache.h"
#include "start/GamePrecedeBuyGameItem.h"
#include "start/PrecedeList.h"
#include "start/PrecedeListItem.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/ZervaScene.h"

namespace {

using cocos2d::Director;

using webapi_test::nearColour;

// Holds the chain at its first step until the test lets it go on.
class HeldItem : public PrecedeListItem {
public:
    static HeldItem* create() { return createNode<HeldItem>(); }
    const char* getName() const override { return "HeldItem"; }
    // Blocks the thread it is called on, so the test relies on the list running it away from the
    // main thread, which has to go on drawing. The predicate covers a release that came before the
    // wait, when the item goes straight on, as well as spurious wakeups.
    void Do(PrecedeParam*) override {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [] { return go; });
        report(true);
    }
    static void release() {
        std::lock_guard<std::mutex> lock(mutex);
        // Nothing sets this back, so the item holds a chain only until the first release in the
        // process.
        go = true;
        released.notify_all();
    }

    static std::mutex mutex;
    static std::condition_variable released;
    static bool go;
};
std::mutex HeldItem::mutex;
std::condition_variable HeldItem::released;
bool HeldItem::go = false;

// Draws into a real window on a signed-in web API session. The capitalised SetUp and TearDown are
// the test framework's hooks; setUp and tearDown belong to the session and are called from them.
class GameStartWindow : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("game start"));
        setUp(webapi_test::ProfileKeys::SignedIn);
        runPage(ZervaScene::create());
        // A page made once the program's pictures are found: the first one
        // was made before.
        Director::getInstance()->pushScene(ZervaScene::create());
        pump.frames(2);
    }
    void TearDown() override {
        // The framework calls TearDown after a skipped or failed SetUp too. Without an open window
        // the session was not set up, so there is nothing to undo.
        if (!window.isOpen()) return;
        // A case that failed before its own release leaves the item waiting; it has to go on
        // before the session ends.
        HeldItem::release();
        leavePage();
        tearDown();
        // Sprite frames hold references to their textures, so they go first. Both caches are made
        // anew on the next use, which keeps textures of this window's OpenGL context out of a
        // later one.
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::TextureCache::destroyInstance();
    }

    void capture(const std::string& name) {
        // Draws the present state once more, so that the picture does not show an older frame.
        pump.frames(1);
        ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/" + name));
    }
    webapi_test::Pixel at(float x, float y) const { return window.at(x, y); }
    bool onScreen(bool waitingDialog) const {
        for (cocos2d::Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
            if (waitingDialog ? dynamic_cast<DialogWaiting*>(child) != nullptr
                              : dynamic_cast<DialogMessage*>(child) != nullptr) {
                return true;
            }
        }
        return false;
    }

    webapi_test::TestWindow window;
};

}  // namespace

// The held first item keeps the waiting dialog up for as long as the pixels are compared. Once it
// is released the chain goes on to the buy item, whose check fails on the expired game and brings
// up the offer.
TEST_F(GameStartWindow, TheWaitingDialogDimsThePageThenTheNoTimeOfferStandsOnIt) {
    capture("game_start_page.png");
    EXPECT_TRUE(nearColour(at(300, 540), {0x19, 0x1C, 0x23})) << "the page background";
    EXPECT_TRUE(nearColour(at(150, 900), {0x1E, 0x23, 0x27})) << "its lighter top";

    ptc::gameinfo_entity game;
    game.set_category(1);
    game.set_expired(1);
    const std::string record = ptc::record::print(game);
    auto* param = PrecedeParamHelper<int>::create(
        [record](int*, std::string key) {
            return key == precede::kBuyGame ? cocos2d::Value(record) : cocos2d::Value();
        },
        nullptr);
    PrecedeList* list = PrecedeList::create(param);
    list->add(HeldItem::create());
    list->add(GamePrecedeBuyGameItem::create());
    list->start(PrecedeList::kWithWaitingDialog);
    ASSERT_TRUE(pumpUntil([&] { return onScreen(true); }));
    pump.frames(5);
    capture("game_start_waiting.png");
    // About three tenths of each channel are left under the shade: 0x19, 0x1C and 0x23 (25, 28,
    // 35) become 7, 8 and 10. The lighter top goes the same way, from 30, 35 and 39 to 9, 10 and
    // 12.
    EXPECT_TRUE(nearColour(at(300, 540), {0x07, 0x08, 0x0A}, 6)) << "the page lies dimmed under the shade";
    EXPECT_TRUE(nearColour(at(150, 900), {0x09, 0x0A, 0x0C}, 6));

    HeldItem::release();
    // Waits for the waiting dialog to be gone as well. With two shades over each other the red of
    // 25 would fall to about 2 instead of 7, and the comparison below would measure both.
    ASSERT_TRUE(pumpUntil([&] { return onScreen(false) && !onScreen(true); }));
    pump.frames(5);
    capture("game_start_no_time.png");
    EXPECT_TRUE(nearColour(at(300, 540), {0x07, 0x08, 0x0A}, 6)) << "the message's own shade";
    EXPECT_TRUE(nearColour(at(600, 700), {0x26, 0x2A, 0x33})) << "the message panel";
    EXPECT_TRUE(nearColour(at(675, 450), {0x2B, 0x2F, 0x3A})) << "the cancel button";
    EXPECT_TRUE(nearColour(at(1153, 425), {0x1E, 0x8E, 0x3E})) << "the focused buy button";
}
