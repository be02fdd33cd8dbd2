// The advanced settings of one seat's gamepad (key check, all-key and
// single-key repair, restore), the free test page, the key names and the
// gamepad help page, on a pumped director with pads posed through the
// engine; key maps are written under the test's own data folder.
#include "GamepadTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "gamepad/ControllerInstructionScene.h"
#include "gamepad/ControllerManagementAdvancedSettingsLayer.h"
#include "gamepad/ControllerManagementAdvancedSettingsScene.h"
#include "gamepad/ControllerTestLayer.h"
#include "gamepad/ControllerTestScene.h"
#include "gamepad/SelectRepairDialog.h"
#include "gamepad/TestControllerButton.h"
#include "gamepad/TestControllerDpad.h"
#include "gamepad/TestControllerJoystick.h"
#include "platform/CCFileUtils.h"
#include "api_support/UnlitQuestion.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

#include <sys/stat.h>

using namespace gamepadtest;
using cocos2d::Controller;
using cocos2d::Director;
using cocos2d::EventKeyboard;
using cocos2d::Vec2;

namespace {

// The id of the pad that down, up, stroke and axis pose. A test that needs a second pad uses id 2
// and calls padButton or disconnectPad itself.
constexpr int kPad = 1;

// The page under test opens on one seat through openPage. The helpers then pose one input and pump
// frames, so an expectation can follow each call directly. Key maps belong to a singleton manager
// and to files on disk, so both are reset around each test.
class AdvancedSettings : public GamepadTest {
protected:
    void SetUp() override {
        GamepadTest::SetUp();
        // Every test starts from the default keys: no stored map.
        cocos2d::FileUtils::getInstance()->removeDirectory(
            cocos2d::FileUtils::getInstance()->getWritablePathWithoutCreating() + "keymaps/");
        // Removing the folder clears what is on disk; this clears what the manager has loaded. An
        // edit left in memory would otherwise still translate keys in the next test.
        Controller::KeyCodeMapManager::getInstance()->clear();
        // The flag sits on the singleton. A test that stopped in the middle of a configuration
        // would hand it on as true, and the checks of it here would start from the wrong state.
        Controller::KeyCodeMapManager::getInstance()->isConfiguring = false;
    }
    void TearDown() override {
        // The manager outlives the fixture, so edits a test left unsaved are dropped here.
        Controller::KeyCodeMapManager::getInstance()->clear();
        GamepadTest::TearDown();
    }

    // Connects the pad first, because create(0) gives nullptr for a seat without one. In that case
    // nothing is pushed, and callers must stop, which is why they use ASSERT_NE. On success the
    // page is the running scene, with two frames already drawn.
    ControllerManagementAdvancedSettingsScene* openPage() {
        connectPad("Alpha", kPad);
        scene = ControllerManagementAdvancedSettingsScene::create(0);
        if (!scene) return nullptr;
        Director::getInstance()->pushScene(scene);
        pump.frames(2);
        return scene;
    }
    // Dereferences scene, so it is valid only after openPage has succeeded and while the page is
    // alive; view() has the same precondition.
    ControllerManagementAdvancedSettingsLayer* layer() const { return scene->getLayer(); }
    ControllerTestLayer* view() const { return layer()->getTestLayer(); }
    // Compares pointers and never reads through scene, so it can still be asked after the page has
    // closed.
    bool onPage() const { return Director::getInstance()->getRunningVirtualScene() == scene; }

    // The key stays held until up() is called with the same code. This lets a test build a set of
    // keys held together.
    void down(int key) {
        padButton(kPad, key, true);
        pump.frames(1);
    }
    void up(int key) {
        padButton(kPad, key, false);
        pump.frames(1);
    }
    // Press and release fall in separate frames, so a listener sees a held state in between.
    // Configuration answers depend on this, since a key counts when it is released.
    void stroke(int key) {
        down(key);
        up(key);
    }
    // The axis keeps its value until another call changes it. A test that needs a finished
    // movement has to send 0 itself.
    void axis(int key, float value) {
        padAxis(kPad, key, value);
        pump.frames(1);
    }
    // Sends a press and a release together, then pumps two frames so that a scene change it causes
    // has taken place before the next check.
    void escape() {
        cocos2d::InputInjector::getInstance()->keyPressed(EventKeyboard::KeyCode::KEY_ESCAPE);
        cocos2d::InputInjector::getInstance()->keyReleased(EventKeyboard::KeyCode::KEY_ESCAPE);
        pump.frames(2);
    }
    void click(cocos2d::ui::Widget* widget) {
        // Finds the widget's centre in its parent's space: position less anchor times size is the
        // lower left corner, and half the size is added to that. A widget at (100, 50), sized 40
        // by 20 with anchor (0, 0), is tapped at (120, 60); with anchor (0.5, 0.5) it is tapped at
        // (100, 50).
        const Vec2 at = widget->getParent()->convertToWorldSpace(widget->getPosition() -
                                                                  Vec2(widget->getAnchorPoint().x *
                                                                           widget->getContentSize().width,
                                                                       widget->getAnchorPoint().y *
                                                                           widget->getContentSize().height) +
                                                                  Vec2(widget->getContentSize() / 2));
        cocos2d::InputInjector::getInstance()->tap(at);
        pump.frames(2);
    }
    // Presses a dialog button as the user does: its click.
    static void press(cocos2d::ui::Button* button) { button->getClickEventListener()(button); }

    // Asks the manager on every call and keeps no pointer, because abandoning, restarting or
    // leaving brings the stored map back in place of the edited one.
    static Controller::KeyCodeMap* map() {
        return Controller::KeyCodeMapManager::getInstance()->loadKeyCodeMap("fingerprint-1");
    }
    // The raw text of the stored map: one pair of key codes to a line, such as 1004 1005. Edits
    // that are only in memory do not show here, which is how the tests tell saved from unsaved.
    static std::string mapFile() { return cocos2d::FileUtils::getInstance()->getStringFromFile(map()->getFilePath()); }

    // The toasts and log lines since `mark`.
    std::vector<std::string> newToasts() const {
        // The mark counts log lines, while this list holds toasts alone, so the mark has to be
        // turned into a number of toasts to skip.
        std::vector<std::string> all = toasts(log), since;
        size_t skipped = 0;
        const std::vector<std::string> lines = log.lines();
        // Calling rfind with position 0 tests only the start of the line. For lines Toast:a, x,
        // Toast:b and a mark of 2, one toast is skipped and only the last is returned.
        for (size_t i = 0; i < mark && i < lines.size(); ++i) skipped += lines[i].rfind("Toast:", 0) == 0;
        for (size_t i = skipped; i < all.size(); ++i) since.push_back(all[i]);
        return since;
    }
    // Looks for the text anywhere within a line, from the mark onward; earlier lines do not count.
    bool logged(const std::string& text) const {
        const std::vector<std::string> lines = log.lines();
        for (size_t i = mark; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Set by openPage, or by a test that opens another seat. The director owns the scene, so the
    // pointer must not be followed once the page is popped.
    ControllerManagementAdvancedSettingsScene* scene = nullptr;
    // An index into the log's lines. Tests set it to the current line count just before the action
    // whose toasts they check; at 0 the whole log counts.
    size_t mark = 0;
};

DialogMessage* messageBox() { return findDialog<DialogMessage>(); }

// Tells dialogs apart by a button's title in the current language. It gives nullptr both when no
// message box is open and when the open one has no such button, so it can also check that a
// question has gone.
DialogMessage* boxWithButton(const std::string& titleKey) {
    auto* box = messageBox();
    if (!box) return nullptr;
    for (size_t i = 0; i < box->getButtonCount(); ++i) {
        if (box->getButton(static_cast<int>(i))->getTitleText() == Utils::getString(titleKey)) return box;
    }
    return nullptr;
}

// The box must not be null. The result is nullptr if no title matches, and press() needs a real
// button.
cocos2d::ui::Button* buttonOf(DialogMessage* box, const std::string& titleKey) {
    for (size_t i = 0; i < box->getButtonCount(); ++i) {
        auto* button = box->getButton(static_cast<int>(i));
        if (button->getTitleText() == Utils::getString(titleKey)) return button;
    }
    return nullptr;
}

} // namespace

// No pad is connected here, so creation has to refuse both the first seat and an index of 7
// instead of building an empty page.
TEST_F(AdvancedSettings, ASeatWithoutAControllerHasNoPage) {
    EXPECT_EQ(ControllerManagementAdvancedSettingsScene::create(0), nullptr);
    EXPECT_EQ(ControllerManagementAdvancedSettingsScene::create(7), nullptr);
}

TEST_F(AdvancedSettings, KeyCheckLightsKeysAndEndsOnlyOnExactlyLbAndSelect) {
    ASSERT_NE(openPage(), nullptr);
    // Seats are counted from 0 in the code and from 1 on the screen, so the page made with
    // create(0) shows 1.
    EXPECT_EQ(layer()->getTitleLabel()->getString(),
              Utils::format(Utils::getString("controller_advanced_setting_title").c_str(), 1));
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer()->getKeyCheckButton());
    press(layer()->getKeyCheckButton());
    // The modes as these tests meet them: 0 is the free test page, 1 the settings page at rest, 2
    // the key check, 3 the all-key run and 4 the single-key repair.
    ASSERT_EQ(view()->getMode(), 2);
    EXPECT_FALSE(layer()->getKeyCheckButton()->isVisible());
    EXPECT_TRUE(layer()->getCheckingLabel()->isVisible());

    down(Controller::BUTTON_A);
    EXPECT_TRUE(view()->getButton(Controller::BUTTON_A)->getButton()->isHighlighted());
    up(Controller::BUTTON_A);
    EXPECT_FALSE(view()->getButton(Controller::BUTTON_A)->getButton()->isHighlighted());
    // The stick is pushed fully right and never returned. The check still ends further down, so an
    // axis away from rest does not count among the held keys.
    axis(Controller::JOYSTICK_LEFT_X, 32767);
    EXPECT_GT(view()->getLeftStick()->getThumb()->getPositionX(), 250);
    EXPECT_EQ(view()->getValueLabel(Controller::JOYSTICK_LEFT_X)->getString(), "") << "no texts while checking";

    // B neither leaves nor opens a dialog.
    stroke(Controller::BUTTON_B);
    EXPECT_TRUE(onPage());
    EXPECT_EQ(messageBox(), nullptr);

    // A third key held with them: the held set is not exactly the pair.
    down(Controller::BUTTON_LEFT_SHOULDER);
    down(Controller::BUTTON_SELECT);
    down(Controller::BUTTON_X);
    // SELECT is released while LB and X are held, so the set was three keys and the check goes on.
    // Releasing X and then LB leaves nothing held for the next attempt.
    up(Controller::BUTTON_SELECT);
    EXPECT_EQ(view()->getMode(), 2);
    up(Controller::BUTTON_X);
    up(Controller::BUTTON_LEFT_SHOULDER);

    down(Controller::BUTTON_LEFT_SHOULDER);
    down(Controller::BUTTON_SELECT);
    // The first release of the pair ends the check, while LB is still down. The set is judged as
    // it was just before the release.
    up(Controller::BUTTON_SELECT);
    EXPECT_EQ(view()->getMode(), 1);
    EXPECT_TRUE(layer()->getKeyCheckButton()->isVisible());
    EXPECT_TRUE(scene->isBackEnabled());
    // The leftover release reaches the page in its normal mode and must not be taken as a command
    // there.
    up(Controller::BUTTON_LEFT_SHOULDER);
    EXPECT_TRUE(onPage());
}

// The key check opens with a toast at the foot of the screen; the line that
// says how to leave the check stands clear of it, of the title and of the
// pad's picture, on the screen.
TEST_F(AdvancedSettings, TheCheckingLineStandsClearOfTheToastTheCheckOpensWith) {
    ASSERT_NE(openPage(), nullptr);
    press(layer()->getKeyCheckButton());
    pump.frames(1);
    Toast* toast = nullptr;
    // The toast is looked for among the running scene's direct children, not inside the page's
    // layer. If there were several, the last would be taken.
    for (cocos2d::Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* shown = dynamic_cast<Toast*>(child)) toast = shown;
    }
    ASSERT_NE(toast, nullptr) << "the key check's tip is a toast";
    cocos2d::Label* line = layer()->getCheckingLabel();
    ASSERT_TRUE(line->isVisible());
    const WorldFrame frame = NodeUtils::getWorldFrame(line);
    // Two frames are clear of each other when one lies wholly to one side of the other. Edges that
    // touch count as clear, because the comparisons include equality.
    auto clear = [&frame](cocos2d::Node* other) {
        const WorldFrame o = NodeUtils::getWorldFrame(other);
        return frame.right <= o.left || o.right <= frame.left || frame.top <= o.bottom || o.top <= frame.bottom;
    };
    EXPECT_TRUE(clear(toast)) << "the checking line under the toast";
    EXPECT_TRUE(clear(layer()->getTitleLabel()));
    // The picture is 824 high and centred at 540, so its top is at 540 + 412 = 952. The line has
    // to fit between 952 and the screen's top at 1080.
    EXPECT_GE(frame.bottom, 540 + 824 / 2.0f) << "over the pad's picture";
    EXPECT_LE(frame.top, 1080);
    EXPECT_GE(frame.left, 0);
    EXPECT_LE(frame.right, 1920);
}

TEST_F(AdvancedSettings, EscapeEndsKeyCheckingAndStaysThenLeavesTheMenu) {
    ASSERT_NE(openPage(), nullptr);
    press(layer()->getKeyCheckButton());
    // The same key has two meanings, chosen by the mode: in mode 2 it only returns to mode 1, and
    // in mode 1 it leaves the page.
    escape();
    EXPECT_EQ(view()->getMode(), 1);
    EXPECT_TRUE(onPage()) << "the Escape that ends checking is no back";
    escape();
    EXPECT_FALSE(onPage());
}

TEST_F(AdvancedSettings, TheAllKeyRunWritesEveryAnswerInOrderAndNamesThePlayer) {
    ASSERT_NE(openPage(), nullptr);
    press(layer()->getKeyConfigButton());
    auto* choice = findDialog<SelectRepairDialog>();
    ASSERT_NE(choice, nullptr);
    // Button 1 of the choice starts the all-key run and holds the focus at first; button 0 starts
    // the single-key repair.
    EXPECT_EQ(FocusManager::getFocusedWidget(), choice->getRepairButtons()[1]);
    press(choice->getRepairButtons()[1]);
    ASSERT_EQ(view()->getMode(), 3);
    EXPECT_TRUE(Controller::KeyCodeMapManager::getInstance()->isConfiguring);

    // The pad's physical keys are all shifted: each step is answered with
    // another key, so the map records every answer.
    struct Answer {
        // Selects how the answer is posed: axis() with value and then rest, or stroke() with the
        // key alone. Value and rest are not read for buttons.
        bool analog;
        int key;
        float value;
        float rest;
    };
    // One answer for each step, in the order the run asks. A trailing comment names the key asked
    // for where the answer is a different one. A missing entry would be filled with key 0 and not
    // reported by the compiler, so a new step needs a new row.
    const Answer answers[ControllerTestLayer::kStepCount] = {
        {false, Controller::BUTTON_SELECT, 0, 0},      // START
        {false, Controller::BUTTON_START, 0, 0},       // SELECT
        {false, Controller::BUTTON_RIGHT_SHOULDER, 0, 0}, // LB
        {false, Controller::BUTTON_LEFT_SHOULDER, 0, 0},  // RB
        {true, Controller::AXIS_RIGHT_TRIGGER, 200, 0}, // LT
        {true, Controller::AXIS_LEFT_TRIGGER, 200, 0},  // RT
        {false, Controller::BUTTON_DPAD_UP, 0, 0},
        {false, Controller::BUTTON_DPAD_DOWN, 0, 0},
        {false, Controller::BUTTON_DPAD_LEFT, 0, 0},
        {false, Controller::BUTTON_DPAD_RIGHT, 0, 0},
        {false, Controller::BUTTON_B, 0, 0}, // A
        {false, Controller::BUTTON_A, 0, 0}, // B
        {false, Controller::BUTTON_X, 0, 0},
        {false, Controller::BUTTON_Y, 0, 0},
        {true, Controller::JOYSTICK_LEFT_Y, 30000, 0},
        {true, Controller::JOYSTICK_LEFT_Y, -30000, 0},
        {true, Controller::JOYSTICK_LEFT_X, -30000, 0},
        {true, Controller::JOYSTICK_LEFT_X, 30000, 0},
        {false, Controller::BUTTON_LEFT_THUMBSTICK, 0, 0},
        {true, Controller::JOYSTICK_RIGHT_Y, 30000, 0},
        {true, Controller::JOYSTICK_RIGHT_Y, -30000, 0},
        {true, Controller::JOYSTICK_RIGHT_X, -30000, 0},
        {true, Controller::JOYSTICK_RIGHT_X, 30000, 0},
        {false, Controller::BUTTON_RIGHT_THUMBSTICK, 0, 0},
    };
    // Step 0 asks for START (1021) and gets SELECT (1022), which gives the pairs 1021 1022 and
    // 1022 1021 in the file. The D-pad steps are answered with their own keys and add no line.
    for (int step = 0; step < ControllerTestLayer::kStepCount; ++step) {
        SCOPED_TRACE(step);
        // The counter starts at 1, so index 0 reads as 1. The loop stops on a mismatch, since
        // every later answer would land on the wrong step.
        ASSERT_EQ(view()->getStepCounter(), step + 1);
        const Answer& a = answers[step];
        if (step == 4) {
            // A button while a trigger is held past 100 answers nothing.
            axis(Controller::AXIS_LEFT_TRIGGER, 300); // beyond the trigger band: held, no answer
            stroke(Controller::BUTTON_A);
            EXPECT_EQ(view()->getStepCounter(), step + 1);
            // The trigger has to be back at rest before the real answer, as a held trigger keeps
            // other input from counting.
            axis(Controller::AXIS_LEFT_TRIGGER, 0);
        }
        if (a.analog) {
            axis(a.key, a.value);
            // Returning to rest closes the movement. Without it, 30000 followed by -30000 on the
            // same axis would not be two separate answers.
            axis(a.key, a.rest);
        } else {
            stroke(a.key);
        }
    }
    EXPECT_EQ(view()->getMode(), 1);
    EXPECT_FALSE(view()->getTipsLabel()->isVisible());
    EXPECT_FALSE(Controller::KeyCodeMapManager::getInstance()->isConfiguring);
    // The exchanges recorded: START and SELECT swapped, LB and RB, LT and RT,
    // A and B; everything else as it was.
    EXPECT_EQ(mapFile(), "1004 1005\n1005 1004\n1015 1016\n1016 1015\n1017 1018\n1018 1017\n1021 1022\n1022 1021\n");
    auto* done = messageBox();
    ASSERT_NE(done, nullptr);
    // One button is enough, because the run has already written the map and there is nothing left
    // to choose.
    EXPECT_EQ(done->getButtonCount(), 1u);
    auto* message = dynamic_cast<cocos2d::ui::Text*>(done->getContentLayout()->getChildByTag(DialogMessage::kTagMessage));
    // The cast gives nullptr if the tagged child is missing or is not a text, so this has to stand
    // before the message is read.
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(),
              Utils::format(Utils::getString("controller_advanced_config_whole_config_whole_success").c_str(), 1));
}

TEST_F(AdvancedSettings, EscapeInTheAllKeyRunRestartsOrLeavesWithTheStoredMap) {
    ASSERT_NE(openPage(), nullptr);
    // Stores the untouched map, so that restarting and leaving have a file to go back to.
    ASSERT_TRUE(map()->save());
    press(layer()->getKeyConfigButton());
    press(findDialog<SelectRepairDialog>()->getRepairButtons()[1]);
    stroke(Controller::BUTTON_SELECT); // START's step answered with SELECT
    EXPECT_EQ(view()->getStepCounter(), 2);
    // Each answer changes the map in memory at once, long before the run ends. This is why giving
    // up has to bring the stored map back.
    EXPECT_EQ(map()->translate(Controller::BUTTON_SELECT), Controller::BUTTON_START);

    stroke(Controller::BUTTON_B); // B answers the SELECT step: it is under configuration
    EXPECT_EQ(view()->getStepCounter(), 3);
    escape();
    DialogMessage* warning = boxWithButton("controller_advanced_config_whole_restart_title");
    ASSERT_NE(warning, nullptr);
    // Neither Escape nor a pad key may close the question. If one did, the run would be left half
    // configured without a decision.
    escape();
    stroke(Controller::BUTTON_X);
    EXPECT_EQ(boxWithButton("controller_advanced_config_whole_restart_title"), warning) << "only a choice closes it";
    press(buttonOf(warning, "controller_advanced_config_whole_restart_title"));
    pump.frames(1);
    EXPECT_EQ(view()->getMode(), 3);
    EXPECT_EQ(view()->getStepCounter(), 1);
    EXPECT_EQ(map()->translate(Controller::BUTTON_SELECT), Controller::BUTTON_SELECT) << "the stored map again";

    // Makes a fresh edit in the restarted run, so that leaving has something to undo as well.
    stroke(Controller::BUTTON_SELECT);
    escape();
    // This button leaves the run, while the other one of the same question restarts it.
    press(buttonOf(boxWithButton("common_sure"), "common_sure"));
    pump.frames(1);
    EXPECT_EQ(view()->getMode(), 1);
    EXPECT_EQ(map()->translate(Controller::BUTTON_SELECT), Controller::BUTTON_SELECT);
    EXPECT_TRUE(layer()->getKeyCheckButton()->isVisible());
}

TEST_F(AdvancedSettings, SingleKeyRepairTakesTheFirstKeyAndBOffersToSave) {
    ASSERT_NE(openPage(), nullptr);
    press(layer()->getKeyConfigButton());
    press(findDialog<SelectRepairDialog>()->getRepairButtons()[0]);
    ASSERT_EQ(view()->getMode(), 4);
    TestControllerButton* a = view()->getButton(Controller::BUTTON_A);
    EXPECT_EQ(FocusManager::getFocusedWidget(), view()->getButton(Controller::BUTTON_SELECT)->getButton());
    // The pictured keys take the focus only in mode 4; after the edit is abandoned the same button
    // is checked to refuse it again.
    EXPECT_TRUE(a->getButton()->isFocusEnabled());
    EXPECT_TRUE(layer()->getFinishButton()->isVisible());

    // A key pressed before the dialog opened counts when released.
    down(Controller::BUTTON_X);
    press(a->getButton());
    ASSERT_TRUE(a->getConfigDialog().isOpen());
    EXPECT_TRUE(Controller::KeyCodeMapManager::getInstance()->isConfiguring);
    // The mark is set between press and release, so the toast checked below can only come from the
    // release.
    mark = log.lines().size();
    up(Controller::BUTTON_X);
    EXPECT_FALSE(a->getConfigDialog().isOpen());
    EXPECT_FALSE(Controller::KeyCodeMapManager::getInstance()->isConfiguring);
    // The physical X now counts as A. translate() takes the key pressed on the pad and gives the
    // key the game sees.
    EXPECT_EQ(map()->translate(Controller::BUTTON_X), Controller::BUTTON_A);
    const std::string name = ControllerTestLayer::getKeyName(Controller::BUTTON_X);
    EXPECT_EQ(newToasts(), std::vector<std::string>{Utils::format(
                               Utils::getString("controller_advanced_config_tips_same").c_str(), name.c_str(),
                               name.c_str())});

    // The same key again: nothing exchanged, no toast.
    press(a->getButton());
    // X already counts as A, so there is no pair left to exchange. The dialog still closes, and
    // only the log line tells that nothing changed.
    mark = log.lines().size();
    stroke(Controller::BUTTON_X);
    EXPECT_FALSE(a->getConfigDialog().isOpen());
    EXPECT_TRUE(newToasts().empty());
    EXPECT_TRUE(logged("same keyCode.not exchange."));

    // B: the save dialog; abandoning reloads the stored (empty) map.
    stroke(Controller::BUTTON_B);
    DialogMessage* save = boxWithButton("controller_advanced_config_custom_save");
    ASSERT_NE(save, nullptr);
    press(buttonOf(save, "controller_advanced_config_custom_abandon"));
    pump.frames(1);
    EXPECT_EQ(view()->getMode(), 1);
    // Abandoning undoes the exchange in memory; nothing had been written, so X is X again.
    EXPECT_EQ(map()->translate(Controller::BUTTON_X), Controller::BUTTON_X);
    EXPECT_FALSE(a->getButton()->isFocusEnabled());

    // Again, and this time the edit is saved.
    press(layer()->getKeyConfigButton());
    press(findDialog<SelectRepairDialog>()->getRepairButtons()[0]);
    press(a->getButton());
    stroke(Controller::BUTTON_Y);
    stroke(Controller::BUTTON_B);
    mark = log.lines().size();
    press(buttonOf(boxWithButton("controller_advanced_config_custom_save"), "controller_advanced_config_custom_save"));
    pump.frames(1);
    // Only the exchange of A (1004) and Y (1008) is stored. The earlier one with X was abandoned
    // and must leave no pair behind.
    EXPECT_EQ(mapFile(), "1004 1008\n1008 1004\n");
    EXPECT_EQ(newToasts(), std::vector<std::string>{Utils::getString("controller_advanced_config_custom_success")});
}

// The question that drops the keys just set or saves them over the stored
// ones, asked by B or by Escape, lights neither answer: Return and A answer
// nothing until an arrow lights one, and Return then presses it.
TEST_F(AdvancedSettings, TheSaveQuestionLightsNoAnswerUntilAnArrow) {
    ASSERT_NE(openPage(), nullptr);
    // The first function strokes the keyboard, the second the pad. The qualified name is needed
    // because the fixture's own stroke(int) would otherwise be the one found.
    const webapi_test::QuestionInput input{[this](EventKeyboard::KeyCode key) { WebApiSession::stroke(key); },
                                           [this](int key) { stroke(key); }};
    // Both passes use the same page, so the first has to end in mode 1 for the second to open the
    // repair again.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "asked by Escape" : "asked by B");
        press(layer()->getKeyConfigButton());
        press(findDialog<SelectRepairDialog>()->getRepairButtons()[0]);
        ASSERT_EQ(view()->getMode(), 4);
        if (byEscape) {
            escape();
        } else {
            stroke(Controller::BUTTON_B);
        }
        DialogMessage* save = boxWithButton("controller_advanced_config_custom_save");
        ASSERT_NE(save, nullptr);
        // Read before any answer is given, as the text to compare with while the question is open
        // and after it is answered.
        const std::string stored = mapFile();
        const auto nothingDone = [&] { return view()->getMode() == 4 && mapFile() == stored; };
        cocos2d::ui::Button* lit = webapi_test::expectNoButtonLitUntilAnArrow(save, input, nothingDone);
        ASSERT_NE(lit, nullptr);
        // The arrow lights the answer that abandons, so the Return below leaves the mode without
        // touching the file.
        EXPECT_EQ(lit->getTitleText(), Utils::getString("controller_advanced_config_custom_abandon"));
        WebApiSession::stroke(EventKeyboard::KeyCode::KEY_ENTER);
        EXPECT_EQ(view()->getMode(), 1) << "Return pressed the lit answer";
        EXPECT_EQ(mapFile(), stored);
    }
}

// The all-key run's leave question, asked by Escape during the run, lights
// neither answer: Return and A leave the keys set in the run as they are
// and the run going; an arrow lights an answer, and the answer Return then
// presses is the one lit.
TEST_F(AdvancedSettings, TheAllKeyRunsLeaveQuestionLightsNoAnswerUntilAnArrow) {
    ASSERT_NE(openPage(), nullptr);
    for (const EventKeyboard::KeyCode arrow :
         {EventKeyboard::KeyCode::KEY_DOWN_ARROW, EventKeyboard::KeyCode::KEY_RIGHT_ARROW}) {
        SCOPED_TRACE(arrow == EventKeyboard::KeyCode::KEY_DOWN_ARROW ? "lit by Down" : "lit by Right");
        // The question's first arrow is this case's.
        const webapi_test::QuestionInput input{
            [this, arrow](EventKeyboard::KeyCode key) {
                // Replaces only the right arrow: in the first pass it becomes Down, in the second
                // it stays Right, and other keys such as Return go through as they are.
                WebApiSession::stroke(key == EventKeyboard::KeyCode::KEY_RIGHT_ARROW ? arrow : key);
            },
            [this](int key) { stroke(key); }};
        press(layer()->getKeyConfigButton());
        press(findDialog<SelectRepairDialog>()->getRepairButtons()[1]);
        ASSERT_EQ(view()->getMode(), 3);
        stroke(Controller::BUTTON_SELECT);  // START's step answered with SELECT
        ASSERT_EQ(map()->translate(Controller::BUTTON_SELECT), Controller::BUTTON_START);
        escape();
        DialogMessage* leave = boxWithButton("controller_advanced_config_whole_restart_title");
        ASSERT_NE(leave, nullptr);
        // Holds while the run is still in mode 3 and its one answer, SELECT for START, is still in
        // the map. Either answer to the question would break it.
        const auto keysKept = [&] {
            return view()->getMode() == 3 && map()->translate(Controller::BUTTON_SELECT) == Controller::BUTTON_START;
        };
        cocos2d::ui::Button* lit = webapi_test::expectNoButtonLitUntilAnArrow(leave, input, keysKept);
        ASSERT_NE(lit, nullptr);
        // The title is read before Return, because the button belongs to the dialog that Return
        // closes.
        const bool restarts = lit->getTitleText() == Utils::getString("controller_advanced_config_whole_restart_title");
        WebApiSession::stroke(EventKeyboard::KeyCode::KEY_ENTER);
        pump.frames(1);
        EXPECT_EQ(boxWithButton("controller_advanced_config_whole_restart_title"), nullptr) << "Return answered";
        EXPECT_EQ(view()->getMode(), restarts ? 3 : 1) << "the lit answer was taken";
        // Restarting and leaving both go back to the stored map, so this holds whichever answer
        // was lit.
        EXPECT_EQ(map()->translate(Controller::BUTTON_SELECT), Controller::BUTTON_SELECT) << "the stored map again";
        // After a restart the run is still going. It has to be left here, or the next pass could
        // not start from the page at rest.
        if (restarts) {
            escape();
            press(buttonOf(boxWithButton("common_sure"), "common_sure"));
            pump.frames(1);
        }
        ASSERT_EQ(view()->getMode(), 1);
    }
}

TEST_F(AdvancedSettings, TheStickDialogTakesOneStepPerMovementAndThenThePress) {
    ASSERT_NE(openPage(), nullptr);
    press(layer()->getKeyConfigButton());
    press(findDialog<SelectRepairDialog>()->getRepairButtons()[0]);
    TestControllerJoystick* stick = view()->getLeftStick();
    // The stick is configured in one dialog: two movements on one axis, two on the other, then its
    // press.
    press(stick->getBaseButton());
    ASSERT_TRUE(stick->getConfigDialog().isOpen());
    // The pad's right stick shall be the left one from now on.
    axis(Controller::JOYSTICK_RIGHT_Y, -25000);
    axis(Controller::JOYSTICK_RIGHT_Y, -26000); // still the same movement
    axis(Controller::JOYSTICK_RIGHT_Y, 0);
    EXPECT_EQ(map()->translate(Controller::JOYSTICK_RIGHT_Y), Controller::JOYSTICK_LEFT_Y);
    // The tip has moved on by one step only. Had the second sample, -26000, counted as a new
    // movement, a later tip would show.
    EXPECT_EQ(stick->getConfigDialog().getLabel()->getString(), Utils::getString("controller_advanced_config_whole_tips_15"));
    // The return to 0 above is what lets this push count as a new movement on the same axis.
    axis(Controller::JOYSTICK_RIGHT_Y, 25000);
    axis(Controller::JOYSTICK_RIGHT_Y, 0);
    axis(Controller::JOYSTICK_RIGHT_X, -25000);
    axis(Controller::JOYSTICK_RIGHT_X, 0);
    axis(Controller::JOYSTICK_RIGHT_X, 25000);
    axis(Controller::JOYSTICK_RIGHT_X, 0);
    EXPECT_EQ(map()->translate(Controller::JOYSTICK_RIGHT_X), Controller::JOYSTICK_LEFT_X);
    // The four movements alone do not finish the stick; the dialog waits for its button too.
    EXPECT_TRUE(stick->getConfigDialog().isOpen());
    stroke(Controller::BUTTON_RIGHT_THUMBSTICK);
    EXPECT_FALSE(stick->getConfigDialog().isOpen());
    EXPECT_EQ(map()->translate(Controller::BUTTON_RIGHT_THUMBSTICK), Controller::BUTTON_LEFT_THUMBSTICK);
}

TEST_F(AdvancedSettings, AFailedSaveSaysSoAndKeepsTheEditInMemory) {
    ASSERT_NE(openPage(), nullptr);
    press(layer()->getKeyConfigButton());
    press(findDialog<SelectRepairDialog>()->getRepairButtons()[0]);
    press(view()->getButton(Controller::BUTTON_A)->getButton());
    stroke(Controller::BUTTON_Y);
    // The key map folder cannot be written.
    const std::string file = map()->getFilePath();
    // Cuts the file name off the map's path, leaving the folder without a closing slash. The slash
    // is added back for removeDirectory, but left off below, where the same path names a file.
    const std::string folder = file.substr(0, file.rfind('/'));
    cocos2d::FileUtils::getInstance()->removeDirectory(folder + "/");
    // An ordinary file now has the folder's name, so no map can be written beneath it and the save
    // has to fail.
    ASSERT_TRUE(cocos2d::FileUtils::getInstance()->writeStringToFile("", folder));
    mark = log.lines().size();
    press(layer()->getFinishButton());
    EXPECT_EQ(newToasts(), std::vector<std::string>{Utils::getString("controller_advanced_config_save_failed")});
    // Y still counts as A although nothing was stored: a failed save returns to the page but does
    // not undo the edit.
    EXPECT_EQ(map()->translate(Controller::BUTTON_Y), Controller::BUTTON_A);
    EXPECT_EQ(view()->getMode(), 1);
    // Takes the blocking file away, so that later tests can store maps under that name again.
    cocos2d::FileUtils::getInstance()->removeFile(folder);
}

TEST_F(AdvancedSettings, RestoreDefaultWritesAnEmptyMapAndCancelKeepsIt) {
    ASSERT_NE(openPage(), nullptr);
    // One call records the exchange in both directions, as the two lines expected in the file
    // below show.
    map()->setControllerKeyMap(Controller::BUTTON_A, Controller::BUTTON_B);
    ASSERT_TRUE(map()->save());
    press(layer()->getRestoreButton());
    DialogMessage* sure = boxWithButton("common_cancel");
    ASSERT_NE(sure, nullptr);
    // The focus starts on the answer that changes nothing, so confirming at once does not wipe the
    // keys.
    EXPECT_EQ(FocusManager::getFocusedWidget(), buttonOf(sure, "common_cancel"));
    press(buttonOf(sure, "common_cancel"));
    pump.frames(1);
    EXPECT_EQ(mapFile(), "1004 1005\n1005 1004\n");
    press(layer()->getRestoreButton());
    mark = log.lines().size();
    press(buttonOf(boxWithButton("common_sure"), "common_sure"));
    pump.frames(1);
    // Default keys are stored as an empty map, as only exchanged keys have lines. The next check
    // shows that the map in memory was reset with it.
    EXPECT_EQ(mapFile(), "");
    EXPECT_EQ(map()->translate(Controller::BUTTON_B), Controller::BUTTON_B);
    EXPECT_EQ(newToasts(),
              std::vector<std::string>{Utils::getString("controller_advanced_config_custom_default_success")});
}

TEST_F(AdvancedSettings, ADisconnectClosesThePageItsDialogAndItsUnsavedEdits) {
    // Bravo is connected before openPage connects Alpha, so Bravo has seat 0 and Alpha seat 1. The
    // page openPage shows is therefore Bravo's.
    connectPad("Bravo", 2);
    ASSERT_NE(openPage(), nullptr); // Alpha takes the second seat
    // Popping may destroy the scene, so the pointer is cleared first and then set to a page for
    // seat 1.
    scene = nullptr;
    Director::getInstance()->popScene();
    pump.frames(1);
    scene = ControllerManagementAdvancedSettingsScene::create(1);
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->pushScene(scene);
    pump.frames(2);
    press(layer()->getKeyConfigButton());
    press(findDialog<SelectRepairDialog>()->getRepairButtons()[0]);
    press(view()->getButton(Controller::BUTTON_A)->getButton());
    stroke(Controller::BUTTON_Y);
    // By now one exchange is made but unsaved, and a second dialog is open and waiting. The
    // disconnect has to clear up both.
    press(view()->getButton(Controller::BUTTON_B)->getButton());
    ASSERT_TRUE(view()->getButton(Controller::BUTTON_B)->getConfigDialog().isOpen());
    EXPECT_EQ(map()->translate(Controller::BUTTON_Y), Controller::BUTTON_A);

    mark = log.lines().size();
    disconnectPad(2); // another seat's pad: the page closes too
    pump.frames(2);
    EXPECT_FALSE(onPage());
    EXPECT_EQ(newToasts(), std::vector<std::string>{Utils::format(
                               Utils::getString("controller_advanced_disconnect").c_str(), 2)});
    EXPECT_EQ(map()->translate(Controller::BUTTON_Y), Controller::BUTTON_Y) << "the page's edits are gone";
    // The dialog was never answered, so closing the page has to reset the flag itself.
    EXPECT_FALSE(Controller::KeyCodeMapManager::getInstance()->isConfiguring);
    EXPECT_EQ(messageBox(), nullptr) << "the configuration dialog went with the page";
    stroke(Controller::BUTTON_X); // nothing hears it any more
}

TEST_F(AdvancedSettings, KeyNamesAreFixedNamesDecimalCodesOrLocalizedTexts) {
    // Samples each kind of code. 158 lies just below the named 159 and comes back as its digits,
    // as do 7 and the negative -3.
    const struct {
        int code;
        std::string name;
    } cases[] = {
        {1004, "[A]"},          {1014, "BUTTON_DPAD_CENTER"}, {1015, "[LB]"}, {1018, "[RT]"},
        {1022, "[SELECT]"},     {1023, "BUTTON_PAUSE"},       {1024, "KEY_MAX"},
        {6, "KEY_BACK"},        {18, "KEY_MENU"},             {21, "KEY_HOME"},
        {159, "KEY_DPAD_LEFT"}, {160, "KEY_DPAD_RIGHT"},      {161, "KEY_DPAD_UP"},
        {162, "KEY_DPAD_DOWN"}, {163, "KEY_DPAD_CENTER"},     {7, "7"},
        {158, "158"},           {-3, "-3"},
    };
    for (const auto& c : cases) EXPECT_EQ(ControllerTestLayer::getKeyName(c.code), c.name) << c.code;
    // A D-pad direction and a stick axis have texts from the string table, so they follow the
    // language instead of a fixed name.
    EXPECT_EQ(ControllerTestLayer::getKeyName(1010), Utils::getString("controller_advanced_config_whole_tips_6"));
    EXPECT_EQ(ControllerTestLayer::getKeyName(1000), Utils::getString("controller_advanced_config_joystick_left_x"));
}

TEST_F(AdvancedSettings, TheFreeTestPageShowsAnyPadAndLeavesOnLbAndSelect) {
    connectPad("Alpha", 1);
    connectPad("Bravo", 2);
    // Takes no seat, unlike the settings page: it shows whichever pad sent the last input, as the
    // change from Bravo to Alpha below shows.
    auto* test = ControllerTestScene::create();
    Director::getInstance()->pushScene(test);
    pump.frames(2);
    ControllerTestLayer* free = test->getTestLayer();
    EXPECT_EQ(free->getMode(), 0);
    padButton(2, Controller::BUTTON_Y, true);
    pump.frames(1);
    EXPECT_EQ(free->getNameLabel()->getString(), "Bravo");
    EXPECT_EQ(free->getIdLabel()->getString(), "2");
    EXPECT_TRUE(free->getButton(Controller::BUTTON_Y)->getButton()->isHighlighted());
    padButton(2, Controller::BUTTON_Y, false);
    pump.frames(1);
    EXPECT_FALSE(free->getButton(Controller::BUTTON_Y)->getButton()->isHighlighted());
    padAxis(1, Controller::AXIS_RIGHT_TRIGGER, 128);
    pump.frames(1);
    EXPECT_EQ(free->getNameLabel()->getString(), "Alpha");
    // Mode 0 writes the raw axis value beside the picture, which the key check leaves blank.
    EXPECT_EQ(free->getValueLabel(Controller::AXIS_RIGHT_TRIGGER)->getString(), "128");
    // The trigger is drawn as a button, and a value of 128 is enough to light it.
    EXPECT_TRUE(free->getButton(Controller::AXIS_RIGHT_TRIGGER)->getButton()->isHighlighted());
    padAxis(1, Controller::JOYSTICK_LEFT_Y, -32767);
    pump.frames(1);
    EXPECT_EQ(free->getValueLabel(Controller::JOYSTICK_LEFT_Y)->getString(), "-32767");
    // A negative Y moves the thumb down in the picture, to a smaller y.
    EXPECT_LT(free->getLeftStick()->getThumb()->getPositionY(), 60);

    stroke(Controller::BUTTON_B);
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), test) << "B is under test";
    // The three events are posted before any frame is pumped, yet count in order: SELECT is
    // released while LB is held, which leaves the page.
    padButton(1, Controller::BUTTON_LEFT_SHOULDER, true);
    padButton(1, Controller::BUTTON_SELECT, true);
    padButton(1, Controller::BUTTON_SELECT, false);
    pump.frames(2);
    EXPECT_NE(Director::getInstance()->getRunningVirtualScene(), test);
}

TEST_F(AdvancedSettings, TheHelpPageSwapsTabsByFocusAndByClick) {
    auto* help = ControllerInstructionScene::create();
    Director::getInstance()->pushScene(help);
    pump.frames(2);
    const cocos2d::Color3B green(29, 158, 65), grey(185, 189, 188);
    EXPECT_EQ(help->getClientTabButton()->getTitleColor(), green);
    EXPECT_TRUE(help->getClientTabButton()->isHighlighted());
    EXPECT_NE(help->getGameTabButton()->getTitleColor(), grey) << "the engine's colour until the first switch";
    const std::string clientTexture = help->getPicture()->getFileName();

    // Moving the focus is enough to switch the tab and its picture; no key has to confirm it.
    FocusManager::getInstance()->moveFocus(FocusMove::RIGHT);
    pump.frames(1);
    EXPECT_EQ(help->getGameTabButton()->getTitleColor(), green);
    EXPECT_EQ(help->getClientTabButton()->getTitleColor(), grey);
    EXPECT_TRUE(help->getGameTabButton()->isHighlighted());
    EXPECT_FALSE(help->getClientTabButton()->isHighlighted());
    EXPECT_EQ(help->getPicture()->getFileName(), ControllerInstructionScene::kGamePicture);

    // The tap goes to the button's parent. The cast is unchecked and relies on that parent being a
    // widget.
    click(static_cast<cocos2d::ui::Widget*>(help->getClientTabButton()->getParent()));
    EXPECT_EQ(help->getClientTabButton()->getTitleColor(), green);
    EXPECT_EQ(help->getPicture()->getFileName(), ControllerInstructionScene::kClientPicture);
    escape();
    EXPECT_NE(Director::getInstance()->getRunningVirtualScene(), help);
}
