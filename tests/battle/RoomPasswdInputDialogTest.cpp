// The room password dialog as a gamepad, keyboard and mouse user meets it:
// what each input types, where the focus goes after the fifth symbol, and
// that every dialog reports exactly once however it is left.
#include <functional>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "base/CCInputInjector.h"
#include "ui/FocusManager.h"
#include "ui/RoomPasswdInputDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

namespace {

using namespace battle_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using Dialog = RoomPasswdInputDialog;

// The codes this file hands to padStroke. On the password field each types a symbol, while on the
// confirm button kPadA presses it.
constexpr int kPadA = 1004;
constexpr int kPadB = 1005;
constexpr int kPadX = 1007;
constexpr int kPadY = 1008;

// Every dialog made through open() reports into one vector. Tests compare the whole vector, so a
// missing, repeated or wrong report fails the same check.
class RoomPasswd : public BattleFixture {
protected:
    // Returns null after a recorded failure. ASSERT_NE cannot be used in a function that returns a
    // value, so each caller asserts on the result itself. The callback holds this and is set
    // before show(), so no report can come before the dialog has somewhere to send it.
    Dialog* open(const std::string& initial) {
        Dialog* input = Dialog::create(initial, "完成");
        EXPECT_NE(input, nullptr);
        if (!input) return nullptr;
        input->setResultCallback([this](bool ok, std::string text) { reports.emplace_back(ok, std::move(text)); });
        input->show();
        pump.frames(2);
        return input;
    }
    // Reads the pictures of the five slots by their tags, 11 to 15. A child that is absent or of
    // another type gives "missing", so the comparison fails instead of dereferencing null.
    static std::vector<std::string> slots(Dialog* input) {
        std::vector<std::string> frames;
        for (int i = 0; i < 5; ++i) {
            auto* slot = dynamic_cast<cocos2d::ui::ImageView*>(input->getContent()->getChildByTag(11 + i));
            frames.push_back(slot ? slot->getFileName() : "missing");
        }
        return frames;
    }
    static bool focused(cocos2d::ui::Widget* widget) { return FocusManager::getFocusedWidget() == widget; }

    std::vector<Report> reports;
};

TEST_F(RoomPasswd, FivePadSymbolsTakeTheFocusToConfirmAndBNeverCloses) {
    Dialog* input = open("");
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(focused(input->getPasswordField()));
    // B comes first on purpose: if it acted as back, the dialog would be gone before the other
    // three symbols. Four strokes stop one short of the five that move the focus.
    for (int key : {kPadB, kPadA, kPadY, kPadX}) padStroke(key);
    EXPECT_EQ(input->getPassword(), "BAYX");
    EXPECT_TRUE(focused(input->getPasswordField())) << "four symbols leave the focus on the field";
    EXPECT_TRUE(input->isShowing()) << "B is a symbol here, not back";
    // The fifth symbol repeats the first, which shows that duplicates are accepted, and the same
    // stroke moves the focus to the confirm button.
    padStroke(kPadB);
    EXPECT_EQ(input->getPassword(), "BAYXB");
    EXPECT_TRUE(focused(input->getConfirmButton()));
    EXPECT_EQ(slots(input), (std::vector<std::string>{"room_b_passwd.png", "room_a_passwd.png", "room_y_passwd.png",
                                                       "room_x_passwd.png", "room_b_passwd.png"}));

    // Back on the field with five symbols: the next key only moves on.
    FocusManager::setFocus(input->getPasswordField());
    padStroke(kPadX);
    EXPECT_EQ(input->getPassword(), "BAYXB");
    EXPECT_TRUE(focused(input->getConfirmButton()));
    EXPECT_TRUE(reports.empty());

    // A on the focused confirm button confirms, once.
    padStroke(kPadA);
    // The report is compared only once no dialog is shown; input is not used after this point.
    ASSERT_TRUE(pumpUntil([&] { return shown<Dialog>() == nullptr; }));
    EXPECT_EQ(reports, (std::vector<Report>{{true, "BAYXB"}}));
}

TEST_F(RoomPasswd, EveryWayOutReportsOnce) {
    // leave() acts on an open dialog that already holds "AX"; expected is the single report it has
    // to cause.
    struct Case {
        const char* name;
        std::function<void(Dialog*)> leave;
        Report expected;
    };
    const Case cases[] = {
        {"escape", [this](Dialog*) { stroke(KeyCode::KEY_ESCAPE); }, {false, "AX"}},
        {"touch outside",
         [this](Dialog*) {
             // The point has to lie outside the dialog's content, or this case would not be a
             // touch outside.
             cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(40, 40));
             pump.frames(2);
         },
         {false, "AX"}},
        {"confirm click", [this](Dialog* d) { click(d->getConfirmButton()); }, {true, "AX"}},
        {"enter on confirm",
         [this](Dialog* d) {
             FocusManager::setFocus(d->getConfirmButton());
             pressFocused(d->getConfirmButton());
         },
         {true, "AX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all the cases, so without this the second case would find the
        // first one's report too.
        reports.clear();
        Dialog* input = open("");
        ASSERT_NE(input, nullptr);
        // Symbols are typed before each way out, so the two cancelling ways must also report the
        // text and not an empty one.
        click(input->getKey('A'));
        click(input->getKey('X'));
        c.leave(input);
        ASSERT_TRUE(pumpUntil([&] { return shown<Dialog>() == nullptr; }));
        // A second report could arrive after the dialog has closed. Two more frames give it the
        // time to show up in the comparison.
        pump.frames(2);
        EXPECT_EQ(reports, (std::vector<Report>{c.expected}));
    }
}

TEST_F(RoomPasswd, AnInitialTextShowsAtOnceAndKeepsItsLimit) {
    // Both the password and the slots are compared after two clicks on B, so a row holds the state
    // behind the initial text and those clicks.
    struct Case {
        const char* initial;
        const char* afterTwoKeys;
        std::vector<std::string> slots;
    };
    // "XYA" has three symbols and two clicks on B bring it to exactly five, "XYABB".
    const Case cases[] = {
        {"XYA", "XYABB",
         {"room_x_passwd.png", "room_y_passwd.png", "room_a_passwd.png", "room_b_passwd.png", "room_b_passwd.png"}},
        // Seven bytes: the first five show, none is added, all are reported;
        // a byte outside the alphabet leaves its slot empty.
        {"ABqXYAB", "ABqXYAB",
         {"room_a_passwd.png", "room_b_passwd.png", "room_null_passwd.png", "room_x_passwd.png", "room_y_passwd.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        reports.clear();
        Dialog* input = open(c.initial);
        ASSERT_NE(input, nullptr);
        click(input->getKey('B'));
        click(input->getKey('B'));
        EXPECT_EQ(input->getPassword(), c.afterTwoKeys);
        EXPECT_EQ(slots(input), c.slots);
        stroke(KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(pumpUntil([&] { return shown<Dialog>() == nullptr; }));
        EXPECT_EQ(reports, (std::vector<Report>{{false, c.afterTwoKeys}}));
    }
}

TEST_F(RoomPasswd, KeyboardTypesOnTheFieldOnlyAndTheMouseKeysAlways) {
    Dialog* input = open("");
    ASSERT_NE(input, nullptr);
    // C has no place in the result: it adds nothing and does not stop the A after it, so three
    // strokes leave "YA".
    stroke(KeyCode::KEY_Y);
    stroke(KeyCode::KEY_C);
    stroke(KeyCode::KEY_A);
    EXPECT_EQ(input->getPassword(), "YA");
    FocusManager::setFocus(input->getClearButton());
    pump.frames(1);
    stroke(KeyCode::KEY_X);
    EXPECT_EQ(input->getPassword(), "YA") << "the keyboard types only on the field";
    click(input->getKey('X'));
    EXPECT_EQ(input->getPassword(), "YAX") << "a key picture types whatever has the focus";

    click(input->getClearButton());
    EXPECT_EQ(input->getPassword(), "");
    EXPECT_EQ(slots(input), std::vector<std::string>(5, "room_null_passwd.png"));
    // Clearing an empty password is allowed and changes nothing; neither clear counts as a report.
    click(input->getClearButton());
    EXPECT_EQ(input->getPassword(), "");
    EXPECT_TRUE(reports.empty());
}

TEST_F(RoomPasswd, WithoutACallbackTheDialogStillCloses) {
    // Built by hand because open() would set a callback, and this test needs a dialog without one.
    Dialog* input = Dialog::create("", "完成");
    ASSERT_NE(input, nullptr);
    input->show();
    pump.frames(2);
    click(input->getConfirmButton());
    EXPECT_TRUE(pumpUntil([&] { return shown<Dialog>() == nullptr; }));
}

}  // namespace
