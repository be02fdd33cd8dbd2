// The layout editor's dialogs as a user meets them on the editor page: the
// first-use guide, the pencil's tool menu and its choices, the restore of
// hidden controls, the sensitivity dialog, and the controller settings
// dialog with its touch-mode tip.
#include "EditorTestSupport.h"
#include "api_support/UnlitQuestion.h"

#include "base/CCController.h"
#include "core/ZervaEventData.h"
#include "renderer/CCImage.h"
#include "ui/CheckBoxItem.h"
#include "ui/ProgressBar.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "vgc/FirstEnterVGCDialog.h"
#include "vgc/HiddenWidgetControlDialog.h"
#include "vgc/PencilMenuDialog.h"
#include "vgc/SensitivityDialog.h"
#include "vgc/TouchModeTipDialog.h"
#include "vgc/moreSettingDialog.h"

#include <json/reader.h>
#include <json/writer.h>

#include <array>
#include <functional>

namespace {

using namespace vgc_editor_test;

// What a settings event carried: its name and the numbers it pointed at.
struct Sent {
    // The event's name as dispatched, one of the VirtualGameController constants that
    // recordSettings listens for.
    std::string name;
    // Holds one number for opacity and sensitivity, two for the joystick mode and none for a save,
    // so a whole sequence can be compared with a literal list.
    std::vector<float> values;
    bool operator==(const Sent& other) const { return name == other.name && values == other.values; }
};

// Lets a failed comparison print the event and its numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    out << sent.name;
    for (float value : sent.values) out << " " << value;
    return out;
}

const char* const kPad = "editor test pad";
constexpr int kPadId = 31;
constexpr int kPadB = 1005;

// Adds to the editor scene what the dialog tests share: a recorder of settings events, a gamepad
// and keyboard, and helpers that open the pencil menu and find its buttons. The helpers pump
// frames, because dialogs open and close over several of them.
class EditorDialogsTest : public EditorSceneTest {
protected:
    void TearDown() override {
        // Takes away the pad that pressPadB may have connected, so the next test starts without
        // one. It runs before the base class takes the scene down.
        Controller::triggerDisconnectEvent(kPad, kPadId, "editor-test-pad");
        EditorSceneTest::TearDown();
    }

    // Records the settings events with the numbers their payload points at.
    void recordSettings() {
        using C = VirtualGameController;
        // These two events share one loop because both point at a single float.
        for (const char* name : {C::kEventOpacity, C::kEventSensitivity}) {
            listeners.push_back(Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](EventCustom* event) {
                    // The number is copied during the dispatch, since the pointer may be to a
                    // sender's local. A null payload is recorded as an empty list and so differs
                    // from a recorded 0.
                    auto* value = static_cast<float*>(event->getUserData());
                    sent.push_back({name, value ? std::vector<float>{*value} : std::vector<float>{}});
                }));
        }
        listeners.push_back(Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            C::kEventJoystickMode, [this](EventCustom* event) {
                // The payload must be an array of two ints: touch mode first, then whether the
                // left stick is movable. Both are stored as floats to fit the common record.
                auto* modes = static_cast<int*>(event->getUserData());
                sent.push_back({C::kEventJoystickMode, {static_cast<float>(modes[0]), static_cast<float>(modes[1])}});
            }));
        // A save carries no number, so it shows up as a name with an empty list. Its place in the
        // sequence is what the tests look at.
        listeners.push_back(Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            C::kEventSave, [this](EventCustom*) { sent.push_back({C::kEventSave, {}}); }));
    }

    void pressPadB() {
        // The pad is connected before the buttons are sent, and again on every call, so a test
        // needs no set-up of its own to use it.
        Controller::triggerConnectEvent(kPad, kPadId, "editor-test-pad");
        Controller::triggerButtonEvent(kPad, kPadId, kPadB, true, "editor-test-pad");
        Controller::triggerButtonEvent(kPad, kPadId, kPadB, false, "editor-test-pad");
        // Gives the dialog frames in which to act on the press before the caller looks at the
        // result.
        pump.frames(2);
    }
    void pressKey(EventKeyboard::KeyCode key) {
        // Press and release go in together, then two frames run, so a caller can look for a dialog
        // straight after the call.
        InputInjector::getInstance()->keyPressed(key);
        InputInjector::getInstance()->keyReleased(key);
        pump.frames(2);
    }

    PencilMenuDialog* openMenu() {
        click(tool("pencil"));
        // The result of the wait is not passed on: if no menu comes in time the method returns
        // null, which callers check. A menu still open from before would end the wait at once, so
        // close the old one first.
        pumpUntil([&] { return shown<PencilMenuDialog>() != nullptr; });
        return shown<PencilMenuDialog>();
    }
    // The menu's button with this title key; null when the menu lacks it.
    static PencilMenuButtonLayout* menuButton(PencilMenuDialog* menu, const char* key) {
        // Buttons are told apart by their visible text, so the key is translated first. Two keys
        // with the same translation would both find the first such button.
        for (auto* button : menu->getButtons())
            if (button->getTitle() == Utils::getString(key)) return button;
        return nullptr;
    }
    // Drops a control on the rubbish, as a user hides it.
    void hide(const Vec2& from) {
        // The finger goes down on the control, so from must be where it stands now, not where the
        // layout first put it.
        down(1, from);
        move(1, kRubbish);
        up(1, kRubbish);
        pump.frames(1);
    }
    // Works out a control's size in the unbroken default layout. Sizes are kept there as text
    // fractions of a 1920 by 1080 screen, so a width of "0.1" means 192. An unknown name gives a
    // zero size.
    static Size defaultSize(const std::string& name) {
        Json::Value root;
        Json::Reader().parse(defaultLayout(), root);
        for (const Json::Value& item : root["items"])
            if (item["name"].asString() == name)
                return Size(std::atof(item["w"].asCString()) * 1920, std::atof(item["h"].asCString()) * 1080);
        return Size::ZERO;
    }
    // The condition passed in says that the thing is still shown; the wait ends when it turns
    // false. The result is false if that does not happen in time.
    bool gone(const std::function<bool()>& shownNow) { return pumpUntil([&] { return !shownNow(); }); }
    // Waits for a user-action record carrying all these parts of its query.
    bool recorded(std::initializer_list<const char*> parts) {
        // Records are sent in the background, so the queries received so far are searched again
        // until one matches.
        return pumpUntil([&] {
            for (const std::string& query : api.queries()) {
                if (query.find("a=action_record") == std::string::npos) continue;
                // All the parts must stand in the same query. An action id in one record and its
                // content in another do not count as a match.
                bool all = true;
                for (const char* part : parts) all = all && query.find(part) != std::string::npos;
                if (all) return true;
            }
            return false;
        });
    }

    // Events in the order they were dispatched. It stays empty until recordSettings is called, and
    // tests clear it just before the step they want to judge.
    std::vector<Sent> sent;
};

TEST_F(EditorDialogsTest, TheGuideShowsOnTheFirstEntryOnlyAndEachTapTurnsAPage) {
    // Makes this entry count as the first. It has to be set before the editor opens, because the
    // guide is decided on entering.
    UserProfile::getInstance()->setCustomIsFirstEnterVirtualGameControllerCustom(true);
    openEditor();
    auto* guide = shown<FirstEnterVGCDialog>();
    ASSERT_NE(guide, nullptr) << "the first entry into editing shows the guide";
    ASSERT_EQ(guide->getPageCount(), 3u) << "the editor page's guide has three pages";
    // Showing the guide already uses up the first entry; the user need not tap through it.
    EXPECT_FALSE(UserProfile::getInstance()->getCustomIsFirstEnterVirtualGameControllerCustom());
    // The taps below land over the editor, so an unmoved bumper shows that none of them went
    // through the guide.
    const Vec2 lbBefore = control("lb")->getPosition();
    // Round 0 expects page 0 alone and taps it, round 1 does the same for page 1, and round 2
    // looks at page 2 without tapping. The tap that closes the guide follows after the loop.
    for (size_t page = 0; page < 3; ++page) {
        for (size_t other = 0; other < 3; ++other)
            EXPECT_EQ(guide->getPage(other)->isVisible(), other == page) << "page " << page << " shows alone";
        if (page < 2) click(guide->getPage(page));
        if (page < 2) pump.frames(1);
    }
    click(guide->getPage(2));
    ASSERT_TRUE(gone([&] { return shown<FirstEnterVGCDialog>() != nullptr; }));
    EXPECT_EQ(control("lb")->getPosition(), lbBefore) << "the guide took the taps";

    // The next entry, in this run or after leaving the page, shows none.
    send(VirtualGameController::kEventWaitingEdit);
    pump.frames(1);
    EXPECT_EQ(shown<FirstEnterVGCDialog>(), nullptr);
    send(VirtualGameControllerCustomScene::kEventExit);
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    click(pageButton("soft_controller_management_edit"));
    ASSERT_TRUE(pumpUntil([&] { return editor() != nullptr; }));
    // The guide would need a moment to appear, so its absence is checked after a few frames rather
    // than at once.
    pump.frames(2);
    EXPECT_EQ(shown<FirstEnterVGCDialog>(), nullptr);

    // In game the guide has two pages: the second tap closes it.
    auto* inGame = FirstEnterVGCDialog::create(1);
    ASSERT_NE(inGame, nullptr);
    EXPECT_EQ(inGame->getPageCount(), 2u);
    // A page that does not exist must come back as null, not as a hidden page, so that the second
    // tap is the last.
    EXPECT_EQ(inGame->getPage(2), nullptr) << "no third picture at all";
    inGame->show();
    pump.frames(1);
    click(inGame->getPage(0));
    click(inGame->getPage(1));
    ASSERT_TRUE(gone([&] { return shown<FirstEnterVGCDialog>() != nullptr; }));
}

// The guide's pages are pictures: each carries its words in white on the
// veil, in the band above or below its drawing, where no drawing is.
TEST_F(EditorDialogsTest, EachGuidePictureCarriesItsWords) {
    // Ties a picture to the height at which its headline is expected: below the drawing in the
    // first two, above it in the third.
    struct Case {
        const char* file;
        int top;  // the headline's band, in picture rows from the top
    };
    const Case cases[] = {{"image/first_enter_vgc_custom1.png", 730},
                          {"image/first_enter_vgc_custom2.png", 730},
                          {"image/first_enter_vgc_custom3.webp", 110}};
    for (const Case& c : cases) {
        Image picture;
        // The painted pictures, as the build leaves them beside the program's own.
        ASSERT_TRUE(picture.initWithImageFile(std::string(ZERVA_GENERATED_RESOURCE_DIR) + "/" + c.file)) << c.file;
        // The pixel arithmetic below counts on rows of 1920 pixels with four bytes each, so both
        // are asserted before any byte is read.
        ASSERT_EQ(picture.getWidth(), 1920) << c.file;
        ASSERT_EQ(picture.getBitPerPixel(), 32) << c.file;
        const unsigned char* data = picture.getData();
        int white = 0;
        // The band is 60 rows high and 800 columns wide, centred on column 960. That is 48000
        // pixels, of which more than 800 must be nearly white.
        for (int y = c.top; y < c.top + 60; ++y) {
            for (int x = 560; x < 1360; ++x) {
                // Four bytes a pixel, row by row: for row 730 and column 560 this is (730 * 1920 +
                // 560) * 4 = 5608640 bytes from the start.
                const unsigned char* p = data + (static_cast<size_t>(y) * 1920 + x) * 4;
                // All three colours must be above 245, so the soft grey edges of the letters and a
                // tinted drawing are not counted.
                if (p[0] > 0xF5 && p[1] > 0xF5 && p[2] > 0xF5) ++white;
            }
        }
        EXPECT_GT(white, 800) << c.file << ": the headline's strokes";
    }
}

// The close key in the corner is a red plate; the gamepad's own keys are
// not, so the one that puts the controller away is never taken for one.
TEST_F(EditorDialogsTest, TheCloseKeyIsToldApartFromTheLayoutsKeys) {
    // Reads one pixel of a key's plate as red, green and blue. An ASSERT cannot be used where a
    // value is returned, so a failed load is noted with EXPECT and the lambda goes on.
    auto plateAt = [](const std::string& file) {
        Image picture;
        EXPECT_TRUE(picture.initWithImageFile(std::string(ZERVA_GENERATED_RESOURCE_DIR) + "/vgc/" + file)) << file;
        // Keeps the read below inside the picture. The black returned here fails the test for a
        // red close key, as 0 is not above 0 + 80.
        if (picture.getWidth() < 128) return std::array<int, 3>{0, 0, 0};
        // Inside the rim, above the label.
        const unsigned char* p = picture.getData() + (static_cast<size_t>(14) * picture.getWidth() + 64) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> close = plateAt("button_close_normal.png");
    // Red has to lead both green and blue by more than 80. The other keys must keep their red less
    // than 40 above their green, so a clear gap lies between the two kinds.
    EXPECT_GT(close[0], close[1] + 80) << "the close plate is red";
    EXPECT_GT(close[0], close[2] + 80);
    for (const char* key : {"button_a_normal.png", "button_lb_normal.png", "button_lthumb_normal.png"}) {
        const std::array<int, 3> other = plateAt(key);
        EXPECT_LT(other[0], other[1] + 40) << key << " is no red plate";
    }
}

TEST_F(EditorDialogsTest, ThePencilMenuHoldsFourButtonsOrSixWithHiddenControlsAndTouchMode) {
    openEditor();
    PencilMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The base set: nothing is hidden and touch mode is off, so neither the restore nor the
    // sensitivity button is there.
    EXPECT_EQ(menu->getButtons().size(), 4u);
    // Buttons stand 205 apart with 115 free at both ends. Four of them need 115 + 3 * 205 + 115 =
    // 845.
    EXPECT_FLOAT_EQ(menu->getContent()->getContentSize().width, 845);
    EXPECT_EQ(menuButton(menu, "virtual_controller_restore_button"), nullptr);
    // Mode 0 is the form opened by the pencil on the editor page; the menu key gives mode 1
    // further down.
    EXPECT_EQ(menu->getMode(), 0);
    pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(gone([&] { return shown<PencilMenuDialog>() != nullptr; }));
    EXPECT_EQ(stateOf("lb"), State::STATE_EDITING) << "a menu closed without a choice leaves editing as it was";

    // A hidden control adds the restore button and touch mode adds the sensitivity button, which
    // takes the menu from four to six.
    hide(kLb);
    ASSERT_EQ(controller()->getHiddenMap().count("lb"), 1u);
    // Touch mode is switched on; the -1 leaves the stick's movable setting alone.
    int touchMode[2] = {1, -1};
    send(VirtualGameController::kEventJoystickMode, touchMode);
    // The menu key opens the in-game form whatever the controller's mode.
    pressKey(EventKeyboard::KeyCode::KEY_MENU);
    menu = shown<PencilMenuDialog>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getMode(), 1);
    ASSERT_EQ(menu->getButtons().size(), 6u);
    // Two more buttons widen the strip by 2 * 205, from 845 to 1255.
    EXPECT_FLOAT_EQ(menu->getContent()->getContentSize().width, 1255);
    // The extra buttons go in front, restore before sensitivity, so the four usual ones move to
    // the right.
    EXPECT_EQ(menu->getButtons()[0], menuButton(menu, "virtual_controller_restore_button"));
    EXPECT_EQ(menu->getButtons()[1], menuButton(menu, "virtual_controller_sensitivity"));
    // From 115 for the first to 115 + 5 * 205 = 1140 for the sixth, which leaves 115 to the right
    // edge.
    for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(menu->getButtons()[i]->getPositionX(), 115 + 205 * i) << i;
}

TEST_F(EditorDialogsTest, ThePencilMenuStandsClearOfTheControlBeingEdited) {
    openEditor();
    // Takes a node's box from two converted corners, so the scale of its parents is included and
    // boxes from different parents can be compared. It holds for nodes that are not rotated.
    auto boxOf = [](Node* node) {
        const Vec2 low = node->convertToWorldSpace(Vec2::ZERO);
        const Vec2 high = node->convertToWorldSpace(Vec2(node->getContentSize()));
        return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    struct Case {
        const char* name;
        Vec2 to;        // where the right bumper is dragged and left selected
        float menuY;    // the strip's centre
    };
    // The strip normally stands at 790. With the bumper at 760 it would cover it, so there it is
    // expected at 290 instead.
    const Case cases[] = {
        {"a control low on the screen", Vec2(960, 300), 790},
        {"a control under the strip's top place", Vec2(960, 760), 290},
    };
    // Both cases use the same editor, so this follows the bumper: the second drag starts where the
    // first one ended.
    Vec2 at = kRb;
    for (const Case& c : cases) {
        select(at);
        down(1, at);
        move(1, c.to);
        up(1, c.to);
        at = control("rb")->getPosition();
        ASSERT_LT(at.distance(c.to), 0.01f) << c.name;
        // The menu keeps clear of the control being edited, so the case would prove nothing if the
        // drag had ended the selection.
        ASSERT_TRUE(frame()->isVisible()) << c.name << ": the bumper is the one edited";
        PencilMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr) << c.name;
        // The height is checked as well as the overlap, because a strip anywhere off the bumper
        // would pass the second check alone.
        EXPECT_FLOAT_EQ(boxOf(menu->getContent()).getMidY(), c.menuY) << c.name;
        EXPECT_FALSE(boxOf(menu->getContent()).intersectsRect(boxOf(control("rb")))) << c.name;
        // The menu has to be gone before the next round, or openMenu would hand back this one,
        // placed for the earlier position.
        pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(gone([&] { return shown<PencilMenuDialog>() != nullptr; })) << c.name;
    }
}

TEST_F(EditorDialogsTest, RestoringBringsAHiddenStickBackInTheMiddleFixedAtTheDefaultSize) {
    openEditor();
    // The position and size are common to all controls, but the movable setting and the pinch
    // scale are read from the joystick type.
    auto* stick = dynamic_cast<GameControllerJoystick*>(control("l"));
    // A pinched stick, hidden together with a bumper; its base follows the
    // finger by then.
    select(kLeftStick);
    // The scale event points at a double, unlike the opacity and sensitivity events with their
    // floats. The payload is an untyped pointer, so the type must match what the listener reads.
    double factor = 1.2;
    send(VirtualGameController::kEventScale, &factor);
    hide(kLeftStick);
    hide(kLb);
    ASSERT_EQ(controller()->getHiddenMap().size(), 2u);
    // Set on the stick itself. The joystick mode event would also bring a hidden left stick back,
    // and this test needs it to stay hidden until the dialog restores it.
    stick->setMovable(1);

    PencilMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The four usual buttons and the restore button; touch mode is off, so there is no sensitivity
    // button.
    ASSERT_EQ(menu->getButtons().size(), 5u);
    click(menuButton(menu, "virtual_controller_restore_button"));
    ASSERT_TRUE(pumpUntil([&] { return shown<HiddenWidgetControlDialog>() != nullptr; }));
    ASSERT_TRUE(gone([&] { return shown<PencilMenuDialog>() != nullptr; })) << "the menu closes with the choice";
    auto* dialog = shown<HiddenWidgetControlDialog>();
    // Finds a control's button in the dialog by the control's name, and gives null for a control
    // the picture leaves out.
    auto button = [&](const std::string& name) -> HiddenButton* {
        for (auto* candidate : dialog->getButtons())
            if (candidate->getName() == name) return candidate;
        return nullptr;
    };
    ASSERT_NE(button("r"), nullptr);
    EXPECT_EQ(button("rs"), nullptr) << "out of touch mode the picture holds the right stick";
    EXPECT_TRUE(button("l")->isHidden());
    EXPECT_TRUE(button("lb")->isHidden());
    EXPECT_FALSE(button("a")->isHidden());

    // Recording starts after the hiding and the menu, so the list holds nothing but what the
    // dialog itself causes.
    recordSettings();
    // The control a is not hidden, so its button must send no event and leave the others as they
    // are.
    click(button("a"));
    EXPECT_TRUE(sent.empty()) << "a dotted control brings nothing back";

    click(button("l"));
    EXPECT_TRUE(stick->isVisible());
    // The middle of the 1920 by 1080 screen, not the place where the stick stood before it was
    // hidden.
    EXPECT_EQ(stick->getPosition(), Vec2(960, 540));
    EXPECT_EQ(stick->getMovable(), 0);
    // The pinch to 1.2 is undone: the scale is back at 1 and the size is the default one, not 1.2
    // times that.
    EXPECT_FLOAT_EQ(stick->getMscale(), 1.0f);
    const Size size = defaultSize("l");
    EXPECT_NEAR(stick->getContentSize().width, size.width, 0.01f);
    EXPECT_NEAR(stick->getContentSize().height, size.height, 0.01f);
    EXPECT_EQ(stateOf("l"), State::STATE_SELECTED) << "the restored control is the one edited";
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->getPosition(), Vec2(960, 540));
    EXPECT_FALSE(button("l")->isHidden());
    // A restored control is given the opacity in use, 70, by one event. Comparing the whole list
    // also shows that nothing was saved.
    EXPECT_EQ(sent, (std::vector<Sent>{{VirtualGameController::kEventOpacity, {70}}}));
    pump.frames(2);
    EXPECT_NE(shown<HiddenWidgetControlDialog>(), nullptr) << "the bumper is still hidden";

    // The last hidden control. With the map empty the dialog has nothing left to offer and closes
    // by itself.
    click(button("lb"));
    EXPECT_TRUE(controller()->getHiddenMap().empty());
    ASSERT_TRUE(gone([&] { return shown<HiddenWidgetControlDialog>() != nullptr; }));
    // The selection passes to the control restored last; the stick drops back to plain editing.
    EXPECT_EQ(stateOf("lb"), State::STATE_SELECTED);
    EXPECT_EQ(stateOf("l"), State::STATE_EDITING);
}

// ---- a default layout with a broken entry ---------------------------------------

struct BrokenDefault {
    const char* name;
    const char* control;  // whose entry is broken; empty: the settings are
    // Changes the parsed layout in place, before it is written back to text and served.
    std::function<void(Json::Value& root)> breakIt;
};

// GoogleTest finds this by its name and prints the case's name with it; the struct holds a
// function and has no useful printed form.
void PrintTo(const BrokenDefault& broken, std::ostream* out) { *out << broken.name; }

// Returns a reference into the layout, so that assigning to the result changes root itself.
Json::Value& entryOf(Json::Value& root, const char* name) {
    for (Json::Value& item : root["items"])
        if (item["name"].asString() == name) return item;
    // A missing name still needs something to refer to. The object is shared between calls, so
    // whatever is written to it is not part of any layout.
    static Json::Value none;
    return none;
}

// Positions and sizes are texts in the layout, so a bare number for x is already a broken entry.
// The others spoil a type, drop a needed member, or replace the settings and leave all the
// controls healthy.
const BrokenDefault kBrokenDefaults[] = {
    {"LeftStickXANumber", "l", [](Json::Value& root) { entryOf(root, "l")["x"] = 0.13; }},
    {"BumperTypeAnObject", "lb",
     [](Json::Value& root) {
         Json::Value kind(Json::objectValue);
         kind["kind"] = "button";
         entryOf(root, "lb")["type"] = kind;
     }},
    {"LeftStickWithoutWidth", "l", [](Json::Value& root) { entryOf(root, "l").removeMember("w"); }},
    {"SettingsAText", "", [](Json::Value& root) { root["vgc"] = "broken"; }},
};

// Runs the dialog tests' editor with a default layout that was spoiled after the editor opened,
// and adds the steps the test repeats: serving that default, dragging a control and restoring one
// through the menu.
class MalformedDefaultLayout : public EditorDialogsTest, public ::testing::WithParamInterface<BrokenDefault> {
protected:
    // The service's default layout, broken as the case says.
    void serveBrokenDefault() {
        Json::Value root;
        ASSERT_TRUE(Json::Reader().parse(defaultLayout(), root));
        GetParam().breakIt(root);
        // The answer is set before the request goes out, so that the request meets the broken
        // default and not the healthy one.
        api.answer("setting", "get_default_handle_setting",
                   WebApiTestServer::success("\"data\":" + Json::FastWriter().write(root)));
        store()->requestDefaultConfig();
        ASSERT_TRUE(pumpUntil([] { return store()->getDefaultConfig().first == Store::kDefaultName; }));
    }
    // Selects the control before moving it. from must be its present place, because both the
    // selection and the finger go there.
    void drag(const Vec2& from, const Vec2& to) {
        select(from);
        down(1, from);
        move(1, to);
        up(1, to);
    }
    // Waits for the dialog to close at the end, which happens when nothing is hidden any more. The
    // named control must therefore be the sole hidden one.
    void restoreFromTheMenu(const std::string& name) {
        PencilMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        click(menuButton(menu, "virtual_controller_restore_button"));
        ASSERT_TRUE(pumpUntil([&] { return shown<HiddenWidgetControlDialog>() != nullptr; }));
        // Stays null when the dialog has no such button, and the assertion then stops before the
        // click.
        HiddenButton* pressed = nullptr;
        for (auto* button : shown<HiddenWidgetControlDialog>()->getButtons())
            if (button->getName() == name) pressed = button;
        ASSERT_NE(pressed, nullptr);
        click(pressed);
        ASSERT_TRUE(gone([&] { return shown<HiddenWidgetControlDialog>() != nullptr; }));
    }
};

TEST_P(MalformedDefaultLayout, TheRestoresPassOverTheBrokenEntryAndKeepTheRest) {
    // The editor opens with a healthy layout first, so all controls have proper places and sizes
    // before the default is spoiled.
    openEditor();
    serveBrokenDefault();
    // Empty when the settings are broken. All the controls then have healthy entries and the
    // checks on a broken one are skipped.
    const std::string broken = GetParam().control;

    // "Default": a healthy entry puts its control back, a broken one leaves it.
    drag(kRb, Vec2(1500, 500));
    // Makes sure the bumper really left its place, or its return below would prove nothing.
    ASSERT_GT(control("rb")->getPosition().distance(kRb), 100);
    Vec2 brokenBefore;
    if (!broken.empty()) {
        drag(control(broken)->getPosition(), Vec2(600, 500));
        // Read after the drag: this is the place the control must keep, since its entry cannot say
        // where else to put it.
        brokenBefore = control(broken)->getPosition();
    }
    // Sent directly, without the menu and its question, as this part is about the restore itself.
    send(VirtualGameController::kEventDefault);
    EXPECT_LT(control("rb")->getPosition().distance(kRb), 0.01f);
    if (!broken.empty()) {
        EXPECT_EQ(control(broken)->getPosition(), brokenBefore);
    }
    for (const char* name : {"lb", "rb", "l", "r", "direction", "abxy"}) {
        // What state the broken control is left in is not settled here, so it is passed over.
        if (name == broken) continue;
        EXPECT_EQ(stateOf(name), State::STATE_EDITING) << name;
    }

    // The hidden-control restore: back in the middle, sized only by a healthy entry.
    const std::string restored = broken.empty() ? "lb" : broken;
    const Size sizeBefore = control(restored)->getContentSize();
    hide(control(restored)->getPosition());
    ASSERT_EQ(controller()->getHiddenMap().count(restored), 1u);
    restoreFromTheMenu(restored);
    EXPECT_TRUE(control(restored)->isVisible());
    EXPECT_EQ(control(restored)->getPosition(), Vec2(960, 540));
    // A healthy entry gives the default size. A broken one is not used at all, not even a width
    // that is still readable, so the control keeps the size it had.
    const Size expected = broken.empty() ? defaultSize(restored) : sizeBefore;
    EXPECT_NEAR(control(restored)->getContentSize().width, expected.width, 0.01f);
    EXPECT_NEAR(control(restored)->getContentSize().height, expected.height, 0.01f);

    // A hidden left stick made movable comes back from its default entry,
    // or stays hidden, and listed, without one.
    hide(control("l")->getPosition());
    ASSERT_EQ(controller()->getHiddenMap().count("l"), 1u);
    // The -1 leaves touch mode alone and the 1 makes the left stick movable.
    int movable[2] = {-1, 1};
    send(VirtualGameController::kEventJoystickMode, movable);
    if (broken == "l") {
        EXPECT_FALSE(control("l")->isVisible());
        // The stick must stay in the map while it is invisible. Otherwise the restore dialog would
        // not offer it and the user could not get it back.
        EXPECT_EQ(controller()->getHiddenMap().count("l"), 1u);
    } else {
        EXPECT_TRUE(control("l")->isVisible());
        // Unlike the dialog's restore, this one uses the default place and not the middle of the
        // screen.
        EXPECT_LT(control("l")->getPosition().distance(kLeftStick), 0.01f);
        EXPECT_EQ(controller()->getHiddenMap().count("l"), 0u);
    }
}

// The last argument names the runs after the cases instead of numbering them. GoogleTest allows
// only letters, digits and underscores there, and every name must be different.
INSTANTIATE_TEST_SUITE_P(EditorDialogs, MalformedDefaultLayout, ::testing::ValuesIn(kBrokenDefaults),
                         [](const ::testing::TestParamInfo<BrokenDefault>& info) { return info.param.name; });

TEST_F(EditorDialogsTest, TheMenusDefaultResetsEveryControlAndOpensAFreshMenu) {
    openEditor();
    hide(kLb);
    select(kLeftStick);
    down(1, kLeftStick);
    move(1, Vec2(600, 500));
    up(1, Vec2(600, 500));
    // Where the stick really came to rest, kept so that the cancelled question can be shown to
    // leave it there.
    const Vec2 to = control("l")->getPosition();
    ASSERT_GT(to.distance(kLeftStick), 100);
    PencilMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    click(menuButton(menu, "virtual_controller_default_button"));
    // The question is up as soon as the click returns, so no wait is needed here.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), Utils::getString("virtual_controller_default_warning"));
    // Button 0 is the cancelling answer and button 1 the confirming one.
    click(messages()[0]->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    EXPECT_EQ(control("l")->getPosition(), to) << "cancel keeps the edit";
    // The same menu object is still open under the question, so the user can choose again without
    // the pencil.
    EXPECT_EQ(shown<PencilMenuDialog>(), menu);

    click(menuButton(menu, "virtual_controller_default_button"));
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    EXPECT_LT(control("l")->getPosition().distance(kLeftStick), 0.01f);
    EXPECT_TRUE(control("lb")->isVisible());
    EXPECT_TRUE(controller()->getHiddenMap().empty());
    // Old and new menu may both be on screen while the old one closes. The wait therefore asks for
    // exactly one menu that is not the old one.
    ASSERT_TRUE(pumpUntil([&] {
        auto menus = shownOf<PencilMenuDialog>();
        return menus.size() == 1 && menus[0] != menu;
    })) << "a fresh menu replaces the old one";
    // The first menu had a restore button for the hidden bumper. The reset brought the bumper
    // back, so a menu built afresh has the four usual buttons.
    EXPECT_EQ(shown<PencilMenuDialog>()->getButtons().size(), 4u) << "nothing is hidden any more";
}

TEST_F(EditorDialogsTest, TheMenusDefaultPutsKeysTheServicesDefaultLeavesOutAtTheirBuiltInPlaces) {
    openEditor();
    // The service's default names neither the triggers nor the sticks'
    // presses, and keeps the right bumper further in.
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(defaultLayout(), root));
    // The layout is copied without the four keys rather than edited while it is being walked
    // through.
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& item : root["items"]) {
        const std::string name = item["name"].asString();
        if (name == "lt" || name == "rt" || name == "lthumb" || name == "rthumb") continue;
        kept.append(item);
    }
    root["items"] = kept;
    // Done after the items are replaced, so the change lands in the array that is served. 0.8 of
    // 1920 is 1536, the bumper's restored place in the table.
    entryOf(root, "rb")["x"] = "0.8000";
    api.answer("setting", "get_default_handle_setting",
               WebApiTestServer::success("\"data\":" + Json::FastWriter().write(root)));
    store()->requestDefaultConfig();
    ASSERT_TRUE(pumpUntil([] { return store()->getDefaultConfig().first == Store::kDefaultName; }));

    // For the four left-out keys, from and restored are the same. The bumper is the contrast: its
    // entry is present and differs from where it started.
    struct Case {
        const char* name;
        Vec2 from;      // the built-in place
        Vec2 to;        // where the user drags it
        Vec2 restored;  // where the default puts it back
    };
    const Case cases[] = {
        {"lt", {124.8f, 864}, {700, 800}, {124.8f, 864}},
        {"rt", {1795.2f, 864}, {1200, 800}, {1795.2f, 864}},
        {"lthumb", {460.8f, 529.2f}, {900, 600}, {460.8f, 529.2f}},
        {"rthumb", {1497.6f, 529.2f}, {1000, 400}, {1497.6f, 529.2f}},
        {"rb", kRb, {1400, 700}, {1536, 680.4f}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(control(c.name), nullptr) << c.name;
        // The new default has arrived by now, yet the bumper still stands at its old place:
        // fetching a default moves nothing until it is asked for.
        ASSERT_LT(control(c.name)->getPosition().distance(c.from), 0.01f) << c.name;
        select(c.from);
        down(1, c.from);
        move(1, c.to);
        up(1, c.to);
        // Each key must have moved first, as four of them are expected back exactly where they
        // began.
        ASSERT_LT(control(c.name)->getPosition().distance(c.to), 0.01f) << c.name << " follows the drag";
    }

    PencilMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    click(menuButton(menu, "virtual_controller_default_button"));
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    for (const Case& c : cases) {
        // The four keys go back to their built-in places, and the bumper goes to the default's
        // 1536 rather than to kRb.
        EXPECT_LT(control(c.name)->getPosition().distance(c.restored), 0.01f)
            << c.name << " at " << control(c.name)->getPosition().x << "," << control(c.name)->getPosition().y;
        EXPECT_TRUE(control(c.name)->isVisible()) << c.name;
        // The reset leaves the controls in editing with none of the five selected, even the one
        // dragged last.
        EXPECT_EQ(stateOf(c.name), State::STATE_EDITING) << c.name;
    }
}

TEST_F(EditorDialogsTest, AbandoningFromTheMenuLeavesThePageInMode0AndStaysInMode1) {
    openEditor();
    // The in-game form (the menu key): the edit is thrown away, the page stays.
    select(kLeftStick);
    Vec2 to(600, 500);
    // Moves the selected stick by an event that points at a position, so no finger is needed.
    send(VirtualGameController::kEventPosition, &to);
    pressKey(EventKeyboard::KeyCode::KEY_MENU);
    PencilMenuDialog* menu = shown<PencilMenuDialog>();
    ASSERT_NE(menu, nullptr);
    click(menuButton(menu, "virtual_controller_cancel_button"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), Utils::getString("virtual_controller_cancel_warning"));
    // Confirms that the edit is to be thrown away. In this form the menu closes as well, which the
    // next wait includes.
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty() && shown<PencilMenuDialog>() == nullptr; }));
    EXPECT_LT(control("l")->getPosition().distance(kLeftStick), 0.01f) << "the saved layout is back";
    // The page is still there, but its controller is back in normal use.
    EXPECT_EQ(stateOf("l"), State::STATE_NORMAL) << "editing ended";
    EXPECT_NE(editor(), nullptr);
    EXPECT_TRUE(recorded({"action_id=186"})) << "the abandoned edit is counted";

    // The editor page's own menu also leaves the page, reporting it.
    send(VirtualGameController::kEventWaitingEdit);
    auto* analytics = Tarnix::GoogleAnalytics::Instance();
    analytics->Init("1", "UA-test", "client", "user", "agent", "1920x1080", "zh-CN", "Zerva", "id", "1", "linux");
    // Hits are kept from earlier on, so their number is noted and only those after it are searched
    // for the report.
    const size_t kept = analytics->hits().size();
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    click(menuButton(menu, "virtual_controller_cancel_button"));
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    // In mode 0 the confirmed question takes the user back to the management page, whereas mode 1
    // stayed in the editor.
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    bool reported = false;
    const auto hits = analytics->hits();
    for (size_t i = kept; i < hits.size(); ++i) reported = reported || hits[i].label == "VirtualJoystickCancelSave";
    EXPECT_TRUE(reported);
}

TEST_F(EditorDialogsTest, SavingFromTheMenuUploadsAndTheToastComesFromWhereTheUserStays) {
    openEditor();
    down(1, kLb);
    // 480 of 1920 is a quarter of the width, which the saved layout holds as "0.2500" at the end
    // of the test.
    move(1, Vec2(480, 540));
    up(1, Vec2(480, 540));
    // In game: the menu toasts and the page stays, editing ended.
    pressKey(EventKeyboard::KeyCode::KEY_MENU);
    PencilMenuDialog* menu = shown<PencilMenuDialog>();
    ASSERT_NE(menu, nullptr);
    // Uploads are counted from here, because opening the editor may already have caused some.
    size_t before = uploads();
    // Cleared so that the whole list can be compared below: exactly one toast, and no second one
    // from the page.
    clearToasts();
    click(menuButton(menu, "virtual_controller_save_button"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), Utils::getString("soft_controller_management_save_warning"));
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(uploadsReach(before + 1));
    EXPECT_EQ(toasts(), (std::vector<std::string>{Utils::getString("game_vgc_save_success")}));
    EXPECT_NE(editor(), nullptr);
    // Saving in the in-game form ends editing without closing the page.
    EXPECT_EQ(stateOf("lb"), State::STATE_NORMAL);
    EXPECT_TRUE(recorded({"action_id=185", "action_content=FIXED"})) << "a save counts the left stick's mode";

    // On the editor page: the question names the layout, the page toasts as it closes.
    send(VirtualGameController::kEventWaitingEdit);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    before = uploads();
    clearToasts();
    click(menuButton(menu, "virtual_controller_save_button"));
    ASSERT_EQ(messages().size(), 1u);
    // On the editor page the question is another one: it says that the page closes and names the
    // layout, here A.
    EXPECT_EQ(webapi_test::messageOf(messages()[0]),
              Utils::formatLocalized("virtual_controller_save_and_exit_warning", "A"));
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    // Still one toast, although the menu and the page both take part in this save.
    EXPECT_EQ(toasts(), (std::vector<std::string>{Utils::getString("game_vgc_save_success")}));
    ASSERT_TRUE(uploadsReach(before + 1));
    Json::Value saved;
    // Read from the store rather than from the screen, to show that the dragged place reached the
    // layout itself.
    ASSERT_TRUE(Json::Reader().parse(store()->getConfig("A"), saved));
    for (const Json::Value& item : saved["items"])
        if (item["name"].asString() == "lb") {
            // Places are saved as text with four decimals: 480 / 1920 = 0.25 becomes "0.2500".
            EXPECT_EQ(item["x"].asString(), "0.2500");
        }
}

// In a game the menu's save writes over the layout in use: its question
// (the menu's buttons take touches only) lights neither answer, so Return
// and A save nothing until an arrow lights one.
TEST_F(EditorDialogsTest, TheInGameSaveQuestionLightsNoAnswerUntilAnArrow) {
    openEditor();
    recordSettings();
    // The shared check needs one way to press a key and one to press a pad button. The pad is
    // connected in the same step, so its first press already counts.
    const webapi_test::QuestionInput input{[this](EventKeyboard::KeyCode key) { pressKey(key); },
                                           [](int key) {
                                               Controller::triggerConnectEvent(kPad, kPadId, "editor-test-pad");
                                               Controller::triggerButtonEvent(kPad, kPadId, key, true, "editor-test-pad");
                                               Controller::triggerButtonEvent(kPad, kPadId, key, false, "editor-test-pad");
                                           }};
    pressKey(EventKeyboard::KeyCode::KEY_MENU);
    PencilMenuDialog* menu = shown<PencilMenuDialog>();
    ASSERT_NE(menu, nullptr);
    // Taken before the question opens, so an upload started by any later key press would show.
    const size_t before = uploads();
    click(menuButton(menu, "virtual_controller_save_button"));
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* question = messages()[0];
    EXPECT_EQ(webapi_test::messageOf(question), Utils::getString("soft_controller_management_save_warning"));
    // Looks at both signs of a save: a recorded event and an upload. It can be asked after every
    // key press.
    const auto nothingSaved = [&] { return sent.empty() && uploads() == before; };
    // Return and A are tried while neither answer is lit, then an arrow lights one, and that
    // button is handed back.
    cocos2d::ui::Button* lit = webapi_test::expectNoButtonLitUntilAnArrow(question, input, nothingSaved);
    ASSERT_NE(lit, nullptr);
    // The arrow lights the saving answer, so from then on Return would save. The test leaves with
    // Escape instead.
    EXPECT_EQ(lit->getTitleText(), Utils::getString("virtual_controller_save_as"));
    pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    // Asked once more, because closing the question must not count as an answer.
    EXPECT_TRUE(nothingSaved());
}

TEST_F(EditorDialogsTest, TheSensitivityDialogShowsThePercentAndSendsItOnlyOnSure) {
    openEditor();
    recordSettings();
    // The percent is (sensitivity - 1) * 100 with the fraction cut off, not rounded: 1.699 gives
    // 69.9 and shows as 69%.
    const struct {
        float sensitivity;
        const char* label;
    } cases[] = {{1.0f, "0%"}, {2.0f, "100%"}, {1.5f, "50%"}, {1.699f, "69%"}};
    for (const auto& c : cases) {
        VirtualGameControllerSettings settings;
        settings.sensitivity = c.sensitivity;
        auto* dialog = SensitivityDialog::create(settings);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        pump.frames(1);
        EXPECT_EQ(dialog->getValueLabel()->getString(), c.label) << c.sensitivity;
        // Cleared after the dialog is up, so an event sent on opening would not be counted with
        // the answer.
        sent.clear();
        click(dialog->getButton(1));
        ASSERT_TRUE(gone([&] { return shown<SensitivityDialog>() != nullptr; }));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, VirtualGameController::kEventSensitivity);
        // The number sent is not cut like the label: for 1.699 it is 69.9, within the tolerance.
        EXPECT_NEAR(sent[0].values[0], (c.sensitivity - 1) * 100, 0.001f);
        // The way back is 1 + 69.9 / 100 = 1.699, so opening the dialog and confirming it changes
        // nothing.
        EXPECT_NEAR(controller()->getSettings().sensitivity, c.sensitivity, 0.001f) << "the controller keeps its value";
    }
    // Cancel, B and Escape send nothing.
    sent.clear();
    // Three ways to leave without confirming: the cancel button, the pad's B and the Escape key.
    for (int way = 0; way < 3; ++way) {
        auto* dialog = SensitivityDialog::create(VirtualGameControllerSettings());
        dialog->show();
        pump.frames(1);
        if (way == 0) click(dialog->getButton(0));
        if (way == 1) pressPadB();
        if (way == 2) pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(gone([&] { return shown<SensitivityDialog>() != nullptr; })) << way;
    }
    // Checked once after all three ways, as nothing clears the list between them.
    EXPECT_TRUE(sent.empty());
}

TEST_F(EditorDialogsTest, TheSettingsCommandOpensTheSettingsWithTheLayoutInUseAndOkSaves) {
    openEditor();
    // The settings command belongs to play, so editing is ended first.
    send(VirtualGameController::kEventNormal);
    recordSettings();
    // False means that the tip has not been put away yet, so it is due at the first OK in touch
    // mode.
    UserProfile::getInstance()->setCustomRightJoystickTip(false);
    // The reference keeps the event data alive while frames are pumped; the command below is sent
    // again near the end of the test.
    RefPtr<ZervaEventData> other(ZervaEventData::create("SOMETHING_ELSE", 0));
    send(VirtualGameController::kEventGameScene, other.get());
    pump.frames(1);
    EXPECT_EQ(shown<moreSettingDialog>(), nullptr) << "another command is not the settings";
    RefPtr<ZervaEventData> command(ZervaEventData::create(VirtualGameController::kGameSceneSettings, 0));
    send(VirtualGameController::kEventGameScene, command.get());
    auto* dialog = shown<moreSettingDialog>();
    ASSERT_NE(dialog, nullptr);
    pump.frames(1);
    // Mode 1 is what the settings command opens. It shows the layout in use and saves on OK, while
    // the menu's mode 0 does neither.
    EXPECT_EQ(dialog->getMode(), 1);
    ASSERT_NE(dialog->getCurrentLayoutRow(), nullptr);
    EXPECT_EQ(dialog->getList()->getItems().at(0), dialog->getCurrentLayoutRow()) << "the layout in use comes first";
    EXPECT_EQ(dialog->getOpacityLabel()->getString(), "70%");
    // A sensitivity of 1.5 in the settings, shown as a percent above 1.
    EXPECT_EQ(dialog->getSensitivityLabel()->getString(), "50%");

    // The thumb pins at both ends of its track, each phase sends the opacity.
    Widget* thumb = dialog->getOpacityThumb();
    Layout* track = dialog->getOpacityTrack();
    // The middle of the thumb in world coordinates, which is what the injected touches use.
    const Vec2 start = thumb->convertToWorldSpace(thumb->getContentSize() / 2);
    // 200 beyond the end of the track, to show that the thumb stops at the end and the value at
    // 100%. The left point does the same for 0%.
    const Vec2 right = track->convertToWorldSpace(Vec2(track->getContentSize().width + 200, 5));
    const Vec2 left = track->convertToWorldSpace(Vec2(-200, 5));
    down(4, start);
    move(4, right);
    EXPECT_EQ(dialog->getOpacityLabel()->getString(), "100%");
    move(4, left);
    up(4, left);
    EXPECT_EQ(dialog->getOpacityLabel()->getString(), "0%");
    EXPECT_FLOAT_EQ(thumb->getPositionX(), 0);
    // At least one event each for the start, the moves and the end of the drag. The exact number
    // is left open, the last value is not.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.back(), (Sent{VirtualGameController::kEventOpacity, {0}}));
    EXPECT_FLOAT_EQ(controller()->getSettings().opacityPercent, 0) << "the opacity shows live";

    // Touch mode and the movable stick, then OK: the modes, the tip, the
    // sensitivity and the save.
    std::vector<moreSettingDialogItem*> items = webapi_test::descendantsOf<moreSettingDialogItem>(dialog->getList());
    // Two groups of two, in the order of the list: items 0 and 1 for the stick's mode, 2 and 3 for
    // touch mode.
    ASSERT_EQ(items.size(), 4u);
    // The stick choices lie below the list's fold, as the user scrolls.
    dialog->getList()->jumpToBottom();
    pump.frames(1);
    click(items[1]);  // movable
    click(items[3]);  // touch mode
    EXPECT_TRUE(items[1]->isSelected());
    EXPECT_FALSE(items[0]->isSelected()) << "one item of a group stays selected";
    sent.clear();
    const size_t before = uploads();
    click(dialog->getButton(1));
    // The order matters: the modes and the sensitivity reach the controller before the save, so
    // the save holds the new values. The opacity is missing because the drag already sent it.
    EXPECT_EQ(sent, (std::vector<Sent>{{VirtualGameController::kEventJoystickMode, {1, 1}},
                                       {VirtualGameController::kEventSensitivity, {50}},
                                       {VirtualGameController::kEventSave, {}}}));
    ASSERT_TRUE(uploadsReach(before + 1)) << "the command's settings are saved";
    EXPECT_TRUE(controller()->getSettings().isTouchMode);
    // The 50 sent above comes out as 1.5 in the controller, the value it had before.
    EXPECT_FLOAT_EQ(controller()->getSettings().sensitivity, 1.5f);
    ASSERT_TRUE(gone([&] { return shown<moreSettingDialog>() != nullptr; }));

    // The tip comes at every OK in touch mode until it is confirmed ticked.
    auto* tip = shown<TouchModeTipDialog>();
    ASSERT_NE(tip, nullptr);
    // Leaves the tip without confirming it, so it must come again at the next OK.
    pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(gone([&] { return shown<TouchModeTipDialog>() != nullptr; }));
    EXPECT_FALSE(UserProfile::getInstance()->getCustomRightJoystickTip()) << "Escape stores nothing";
    // First confirmed without the tick, which stores false and lets the tip come again in the next
    // round, then confirmed with it.
    for (bool tick : {false, true}) {
        send(VirtualGameController::kEventGameScene, command.get());
        ASSERT_NE(shown<moreSettingDialog>(), nullptr);
        click(shown<moreSettingDialog>()->getButton(1));
        tip = shown<TouchModeTipDialog>();
        ASSERT_NE(tip, nullptr) << tick;
        if (tick) click(tip->getNoMoreBox());
        click(tip->getButton(0));
        ASSERT_TRUE(gone([&] { return shown<TouchModeTipDialog>() != nullptr; }));
        EXPECT_EQ(UserProfile::getInstance()->getCustomRightJoystickTip(), tick);
    }
    // The same command and OK as in the loop, with touch mode still on, so the stored mark is the
    // one thing that can keep the tip away.
    send(VirtualGameController::kEventGameScene, command.get());
    click(shown<moreSettingDialog>()->getButton(1));
    pump.frames(1);
    EXPECT_EQ(shown<TouchModeTipDialog>(), nullptr) << "confirmed ticked: no more tips";
    ASSERT_TRUE(settled());
}

TEST_F(EditorDialogsTest, TheMenusSettingsCancelRestoresTheOpacityOnceAndBKeepsThePreview) {
    openEditor();
    recordSettings();
    // An opacity the labels must truncate.
    VirtualGameControllerSettings settings;
    settings.opacityPercent = 69.9f;
    // Created for its labels and never shown. 69.9 must be cut to 69%, as rounding would give 70%.
    auto* probe = moreSettingDialog::create(settings, 0);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getOpacityLabel()->getString(), "69%");
    EXPECT_EQ(probe->getCurrentLayoutRow(), nullptr) << "only the settings command shows the layout in use";

    // Cancel has to go first: it puts the opacity back to 70, which the first round compares with,
    // while B leaves it at 25.
    for (int way = 0; way < 2; ++way) {
        PencilMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        click(menuButton(menu, "virtual_controller_opacity_button"));
        auto* dialog = shown<moreSettingDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(gone([&] { return shown<PencilMenuDialog>() != nullptr; }));
        EXPECT_EQ(dialog->getCurrentLayoutRow(), nullptr);
        Widget* thumb = dialog->getOpacityThumb();
        Layout* track = dialog->getOpacityTrack();
        const Vec2 start = thumb->convertToWorldSpace(thumb->getContentSize() / 2);
        // A quarter of the track's width stands for 25%. The height of 5 merely keeps the finger
        // on the track.
        const Vec2 quarter = track->convertToWorldSpace(Vec2(track->getContentSize().width / 4, 5));
        down(4, start);
        move(4, quarter);
        up(4, quarter);
        EXPECT_NEAR(controller()->getSettings().opacityPercent, 25, 0.5f);
        // Drops the events of the drag, so what is left shows what closing the dialog sends.
        sent.clear();
        if (way == 0) click(dialog->getButton(0));
        if (way == 1) pressPadB();
        ASSERT_TRUE(gone([&] { return shown<moreSettingDialog>() != nullptr; }));
        if (way == 0) {
            EXPECT_EQ(sent, (std::vector<Sent>{{VirtualGameController::kEventOpacity, {70}}})) << "cancel: the old opacity once";
            EXPECT_FLOAT_EQ(controller()->getSettings().opacityPercent, 70);
        } else {
            // B closes the dialog without the restoring event, so the controller keeps the value
            // it was last sent by the drag.
            EXPECT_TRUE(sent.empty()) << "B sends nothing";
            EXPECT_NEAR(controller()->getSettings().opacityPercent, 25, 0.5f) << "the preview stays";
        }
    }
    // OK from the menu never saves.
    PencilMenuDialog* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    click(menuButton(menu, "virtual_controller_opacity_button"));
    ASSERT_NE(shown<moreSettingDialog>(), nullptr);
    sent.clear();
    click(shown<moreSettingDialog>()->getButton(1));
    // Just the modes and the sensitivity. A third event would be the save, which is left to the
    // menu's own save button.
    ASSERT_EQ(sent.size(), 2u);
    // Touch mode off and the stick fixed, as they were: OK sends both modes even when the user
    // changed neither.
    EXPECT_EQ(sent[0], (Sent{VirtualGameController::kEventJoystickMode, {0, 0}}));
    EXPECT_EQ(sent[1].name, VirtualGameController::kEventSensitivity);
}

TEST_F(EditorDialogsTest, ADialogLeftOpenWhenTheEditorPageGoesHoldsTheController) {
    openEditor();
    hide(kLb);
    {
        // The menu closes once the choice is made, so its pointer is kept to this inner block and
        // cannot be used later.
        PencilMenuDialog* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        click(menuButton(menu, "virtual_controller_restore_button"));
    }
    ASSERT_TRUE(pumpUntil([&] { return shown<HiddenWidgetControlDialog>() != nullptr; }));
    auto* dialog = shown<HiddenWidgetControlDialog>();
    // The page goes from under the dialog (as an expired login replaces it).
    Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    // Gives the removed scene time to be released before the dialog is used again.
    pump.frames(2);
    // The pointer is compared first, so the steps below work on a dialog that is known to be still
    // shown.
    ASSERT_EQ(shown<HiddenWidgetControlDialog>(), dialog) << "the dialog sits on the real scene";
    HiddenButton* lb = nullptr;
    for (auto* button : dialog->getButtons())
        if (button->getName() == "lb") lb = button;
    ASSERT_NE(lb, nullptr);
    // The restore acts on the controller of the page that is gone, so the dialog must hold its own
    // reference to it.
    click(lb);
    // The bumper was the sole hidden control, so a restore that worked empties the map and closes
    // the dialog.
    EXPECT_TRUE(gone([&] { return shown<HiddenWidgetControlDialog>() != nullptr; }))
        << "the late click restores into the controller it holds";
}

} // namespace
