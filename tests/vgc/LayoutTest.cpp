// The layout file: reading into records (with the controller's refusals and
// the preview's leniency) and writing a live controller back.
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/GameControllerDef.h"
#include "vgc/VirtualGameControllerLayout.h"
#include "vgc/VirtualGameControllerSettings.h"

#include "platform/CCFileUtils.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include <string>

namespace {

using Layout = VirtualGameControllerLayout;
using Def = cocos2d::ui::GameControllerDef;

// Not valid JSON by itself: it stops after a comma, and layoutWith adds the items and the closing
// brace. The tip has no "y" on purpose, and sizes and positions are texts while the sensitivity is
// a number.
const char* const kHead = R"({"vgc":{"bg":"vgc/bg.png","x":"0.5","y":"0.5","w":"1","h":"1","opacityPercent":"70",)"
                          R"("isMovable":false,"isTouchMode":false,"sensitivity":1.5},)"
                          R"("tip":{"x":"0.5","w":"0.5","h":"0.06","bg":""},)"
                          R"("editWidgets":[{"name":"rubbish","normal":"rb_n.png","press":"rb_p.png","disable":"",)"
                          R"("x":"0.5","y":"0.87","w":"0.06","h":"0.1"}],)";

// The text is put in unchecked, so a test can also pass something that is not a list.
std::string layoutWith(const std::string& items) { return std::string(kHead) + R"("items":)" + items + "}"; }

// The "hide" value is neither of the two that a save writes, to show how an odd value is read and
// what it becomes.
const std::string kButtonA =
    R"({"type":"button","name":"a","normal":"a_n.png","press":"a_p.png","disable":"a_d.png","hide":"whatever",)"
    R"("mscale":"1","x":"0.5","y":"0.25","w":"0.1","h":"0.2"})";

// A text that does not parse fails the test but still returns a value, so the caller goes on. The
// text itself is printed with the failure.
Json::Value parse(const std::string& text) {
    Json::Value root;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, root)) << text;
    return root;
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed to find the shipped default layout, which one of the tests reads through the
        // store.
        cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
        CustomVirtualGameControllerManagement::getInstance()->resetForTesting();
    }
};

TEST_F(LayoutTest, ReadingGivesDesignUnitsPicturePathsAndTheSettings) {
    auto layout = Layout::read(layoutWith("[" + kButtonA + "]"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->background, "vgc/bg.png") << "the background is loaded as written";
    // Sizes are shares of a design area of 1920 by 1080, so "1" and "1" give all of it.
    EXPECT_EQ(layout->size, cocos2d::Size(1920, 1080));
    EXPECT_FLOAT_EQ(layout->settings.opacityPercent, 70);
    EXPECT_FLOAT_EQ(layout->settings.sensitivity, 1.5f);
    // x is 0.5 * 1920 = 960, and y is taken from the "h" of 0.06, giving 64.8.
    EXPECT_EQ(layout->tip.position, cocos2d::Vec2(960, 0.06f * 1080)) << "without a \"y\" the height places the tip";
    ASSERT_EQ(layout->tools.size(), 1u);
    EXPECT_EQ(Def::toolObject(layout->tools[0].name), Def::RUBBISH);
    // The folder is put in front of the name even when the name is empty, so no picture reads as
    // "vgc/" and not as an empty text.
    EXPECT_EQ(layout->tools[0].picture("disable"), "vgc/");
    // One control was given. The second is the right-stick button that the reader adds.
    ASSERT_EQ(layout->items.size(), 2u);
    const Layout::Element& a = layout->items[0];
    // 0.5 * 1920 = 960 and 0.25 * 1080 = 270. The size follows the same way: 0.1 * 1920 = 192 and
    // 0.2 * 1080 = 216.
    EXPECT_EQ(a.position, cocos2d::Vec2(960, 270));
    EXPECT_EQ(a.size, cocos2d::Size(192, 216));
    EXPECT_EQ(a.picture("normal"), "vgc/a_n.png");
    EXPECT_FALSE(a.hidden) << "only \"hide\" hides";
}

TEST_F(LayoutTest, TheControllerAddsTheRightStickButtonAndASaveWritesIt) {
    auto layout = Layout::read(layoutWith("[" + kButtonA + "]"));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->items.size(), 2u);
    const Layout::Element& rs = layout->items[1];
    EXPECT_EQ(rs.name, "rs");
    EXPECT_EQ(Def::buttonObject(rs.name), Def::RTHUMB);
    // The added button's place is given in shares too: 0.6060 * 1920 = 1163.52 across and 0.1980 *
    // 1080 = 213.84 up. A small tolerance covers the rounding of the float products.
    EXPECT_NEAR(rs.position.x, 0.6060f * 1920, 1e-3);
    EXPECT_NEAR(rs.position.y, 0.1980f * 1080, 1e-3);
    EXPECT_NEAR(rs.size.width, 0.1015f * 1920, 1e-3);
    EXPECT_NEAR(rs.size.height, 0.1773f * 1080, 1e-3);
    EXPECT_FLOAT_EQ(rs.mscale, 1.12f);

    const Json::Value written = parse(layout->write(layout->items, layout->settings, std::nullopt))["items"];
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1]["name"].asString(), "rs");
    // A save divides by the design size again, 1163.52 / 1920 = 0.6060, and writes four decimals.
    EXPECT_EQ(written[1]["x"].asString(), "0.6060");
    EXPECT_EQ(written[1]["h"].asString(), "0.1773");
    EXPECT_EQ(written[1]["mscale"].asString(), "1.1200");
    // The "vgc/" folder that reading put in front is taken off again. Otherwise each read and save
    // would add another one.
    EXPECT_EQ(written[1]["normal"].asString(), "button_rs_normal.png");

    auto empty = Layout::read(layoutWith("[]"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.empty()) << "an empty list stays empty";
    // The preview reads the same text but shows only what is written in it.
    auto preview = Layout::read(layoutWith("[" + kButtonA + "]"), Layout::Reader::Preview);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->items.size(), 1u) << "the preview adds nothing";
}

TEST_F(LayoutTest, WritingIsOneCompactLineWithSortedKeysFourDecimalsAndPlainPictureNames) {
    // This layout brings its own "rs", so the reader adds none and exactly two controls are
    // written.
    auto layout = Layout::read(layoutWith("[" + kButtonA + R"(,{"type":"button","name":"rs","normal":"rs.png","press":"","disable":"","hide":"hide","x":"0.6","y":"0.2","w":"0.1","h":"0.1"}])"));
    ASSERT_TRUE(layout);
    std::vector<Layout::Element> live = layout->items;
    // 480 / 1920 gives "0.2500" and 540 / 1080 gives "0.5000" in the text below.
    live[0].position = cocos2d::Vec2(480, 540);  // dragged by the editor
    live[0].mscale = 1.25f;
    VirtualGameControllerSettings settings = layout->settings;
    // Has to appear as 1.2. A float widened to double and printed in full would show
    // 1.2000000476837158.
    settings.sensitivity = 1.2f;
    const std::string text = layout->write(live, settings, false);
    // Only the items are formatted anew: the tool keeps its "0.1" while a button's "0.1" becomes
    // "0.1000". The odd "hide" value of the first button is written as "normal", and the opacity
    // "70" as "70.0".
    EXPECT_EQ(text,
              R"({"editWidgets":[{"disable":"","h":"0.1","name":"rubbish","normal":"rb_n.png","press":"rb_p.png",)"
              R"("w":"0.06","x":"0.5","y":"0.87"}],)"
              R"("items":[{"disable":"a_d.png","h":"0.2000","hide":"normal","mscale":"1.2500","name":"a",)"
              R"("normal":"a_n.png","press":"a_p.png","type":"button","w":"0.1000","x":"0.2500","y":"0.5000"},)"
              R"({"disable":"","h":"0.1000","hide":"hide","mscale":"1.0000","name":"rs","normal":"rs.png",)"
              R"("press":"","type":"button","w":"0.1000","x":"0.6000","y":"0.2000"}],)"
              R"("tip":{"bg":"","h":"0.06","w":"0.5","x":"0.5"},)"
              R"("vgc":{"bg":"vgc/bg.png","h":"1","isMovable":false,"isTouchMode":false,"opacityPercent":"70.0",)"
              R"("sensitivity":1.2,"w":"1","x":"0.5","y":"0.5"}})"
              "\n");
}

TEST_F(LayoutTest, OpacityStaysWhatTheSettingSaysOverSaves) {
    std::string text = layoutWith("[" + kButtonA + "]");
    // The second round reads what the first one wrote, so an opacity that shifts a little with
    // each save would show.
    for (int save = 0; save < 2; ++save) {
        auto layout = Layout::read(text);
        ASSERT_TRUE(layout);
        text = layout->write(layout->items, layout->settings, std::nullopt);
        EXPECT_EQ(parse(text)["vgc"]["opacityPercent"].asString(), "70.0") << "save " << save;
    }
    // A layout without buttons records its setting too.
    auto bare = Layout::read(layoutWith("[]"));
    ASSERT_TRUE(bare);
    VirtualGameControllerSettings settings = bare->settings;
    settings.opacityPercent = 55;
    // No live controls are passed, so the value can only come from the settings: 55 is written as
    // "55.0".
    EXPECT_EQ(parse(bare->write({}, settings, std::nullopt))["vgc"]["opacityPercent"].asString(), "55.0");
}

TEST_F(LayoutTest, TriggersSwitchesAndPicturesSurviveASaveAfterTheEditableControls) {
    // The "extra" key means nothing to the reader and is there to show that it survives a save.
    const std::string trigger =
        R"({"type":"trigger","name":"lt","normal":"t.png","press":"h.png","disable":"hp.png","x":"0.1","y":"0.5","w":"0.05","h":"0.3","extra":"kept"})";
    const std::string picture = R"({"type":"image","normal":"logo.png","x":"0.5","y":"0.5","w":"0.1","h":"0.1"})";
    const std::string toggle =
        R"({"type":"switch","name":"start","normal":"s.png","press":"sp.png","disable":"","x":"0.4","y":"0.1","w":"0.05","h":"0.05"})";
    const std::string stick =
        R"({"type":"joystick","name":"l","bg":"jb.png","effect":"je.png","normal":"jn.png","press":"jp.png","disable":"jd.png","x":"0.1","y":"0.3","w":"0.2","h":"0.3"})";
    // The editable controls come last here on purpose, so that the order checked below cannot be
    // the order of the input.
    auto layout = Layout::read(layoutWith("[" + trigger + "," + picture + "," + stick + "," + toggle + "," + kButtonA + "]"));
    ASSERT_TRUE(layout);
    const Json::Value items = parse(layout->write(layout->items, layout->settings, true))["items"];
    ASSERT_EQ(items.size(), 6u);
    // First the two buttons, the given one and the added "rs", then the joystick. The trigger, the
    // picture and the switch follow in the order they were read.
    const char* order[] = {"button", "button", "joystick", "trigger", "image", "switch"};
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]["type"].asString(), order[i]) << i;
    // Compared as a whole object: even "0.1" must stay as it was and not turn into "0.1000" as it
    // would for a button.
    EXPECT_EQ(items[3], parse(trigger)) << "as it was read, unknown keys and all";
    EXPECT_EQ(items[5], parse(toggle));
    EXPECT_EQ(items[2]["bg"].asString(), "jb.png");
    EXPECT_EQ(items[2]["effect"].asString(), "je.png");
    // The head says false, so this true comes from the last argument of write.
    EXPECT_TRUE(parse(layout->write(layout->items, layout->settings, true))["vgc"]["isMovable"].asBool());
}

TEST_F(LayoutTest, TheControllerRefusesABrokenLayoutWholeAndThePreviewSkipsTheBrokenControl) {
    const std::string noWidth = R"({"type":"button","name":"b","x":"0.5","y":"0.5","h":"0.1"})";
    const std::string numberX = R"({"type":"button","name":"b","x":0.5,"y":"0.5","w":"0.1","h":"0.1"})";
    const std::string numberName = R"({"type":"button","name":7,"x":"0.5","y":"0.5","w":"0.1","h":"0.1"})";
    // The first three texts have no object to read from, so the preview gives up as well. The
    // others each break one thing in a readable document, which the controller refuses and the
    // preview gets past.
    const struct {
        const char* what;
        std::string text;
        bool previewReads;  // the preview still draws the good controls
    } rows[] = {
        {"not JSON", "{\"vgc\":", false},
        {"empty", "", false},
        {"not an object", "[1,2]", false},
        {"a control without w", layoutWith("[" + kButtonA + "," + noWidth + "]"), true},
        {"a number where a text belongs", layoutWith("[" + kButtonA + "," + numberX + "]"), true},
        {"a number as a name", layoutWith("[" + numberName + "," + kButtonA + "]"), true},
        {"a control that is not an object", layoutWith("[" + kButtonA + ",5]"), true},
        {"items that are not a list", layoutWith("{}"), true},
        {"vgc without bg", R"({"vgc":{"w":"1","h":"1"},"tip":{"x":"0.5","w":"0.5","h":"0.1"},"items":[]})", true},
        {"no tip", R"({"vgc":{"bg":"","w":"1","h":"1"},"items":[]})", true},
        {"a tool without x", R"({"vgc":{"bg":"","w":"1","h":"1"},"tip":{"x":"0.5","w":"0.5","h":"0.1"},)"
                             R"("editWidgets":[{"name":"pencil","y":"0.1","w":"0.1","h":"0.1"}],"items":[]})",
         true},
    };
    for (const auto& row : rows) {
        // Without a second argument, read applies the controller's strict rules.
        EXPECT_FALSE(Layout::read(row.text)) << row.what;
        auto preview = Layout::read(row.text, Layout::Reader::Preview);
        EXPECT_EQ(static_cast<bool>(preview), row.previewReads) << row.what;
        // Picks the rows that contain the good button. It must be the only control left, whether
        // the broken one stands before or after it.
        if (preview && row.text.find("\"a_n.png\"") != std::string::npos) {
            ASSERT_EQ(preview->items.size(), 1u) << row.what;
            EXPECT_EQ(preview->items[0].name, "a") << row.what;
        }
    }
}

// An unknown kind is no reason to refuse the layout, unlike a known control with a missing or
// wrong value. A button with an unknown name is even kept, but maps to no input.
TEST_F(LayoutTest, UnknownKindsAreSkippedAndUnknownNamesGiveNoInput) {
    auto layout = Layout::read(layoutWith(
        R"([{"type":"wheel","x":"0.1","y":"0.1","w":"0.1","h":"0.1"},{"x":"0.1","y":"0.1","w":"0.1","h":"0.1"},)"
        R"({"type":"button","name":"turbo","x":"0.1","y":"0.1","w":"0.1","h":"0.1"}])"));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->items.size(), 2u);  // the button and the added "rs"
    EXPECT_EQ(Def::buttonObject(layout->items[0].name), Def::NONE);
}

TEST_F(LayoutTest, SettingsReadAMissingOpacityAs70WhileBuildingDrawsItOpaque) {
    // Opacity, movability and sensitivity are left out, so the values checked below for them are
    // defaults, while the touch mode is read from the text.
    const std::string text = R"({"vgc":{"bg":"","w":"1","h":"1","isTouchMode":true},"tip":{"x":"0","w":"0","h":"0"},"items":[]})";
    const VirtualGameControllerSettings settings(text);
    EXPECT_FLOAT_EQ(settings.opacityPercent, 70);
    EXPECT_TRUE(settings.isTouchMode);
    EXPECT_FALSE(settings.isMovable);
    EXPECT_FLOAT_EQ(settings.sensitivity, 1.5f);
    auto layout = Layout::read(text);
    ASSERT_TRUE(layout);
    // The same text gives 70 through the settings alone and 100 through the layout, so the two
    // defaults must not be merged.
    EXPECT_FLOAT_EQ(layout->settings.opacityPercent, 100);
    // A text that does not parse must not throw or leave the members unset.
    const VirtualGameControllerSettings broken("not json");
    EXPECT_FLOAT_EQ(broken.opacityPercent, 70) << "the defaults stay";
}

TEST_F(LayoutTest, TheShippedDefaultLayoutIsWholeWithTheRubbishToolFirst) {
    const std::string text = CustomVirtualGameControllerManagement::getDefaultConfigText();
    ASSERT_FALSE(text.empty());
    auto layout = Layout::read(text);
    ASSERT_TRUE(layout);
    // Has to stop the test when there is no tool, because the next check reads the first one.
    ASSERT_FALSE(layout->tools.empty());
    EXPECT_EQ(layout->tools[0].name, "rubbish") << "the first tool is where dropped controls are hidden";
    const VirtualGameControllerSettings settings;  // the default layout's
    EXPECT_FLOAT_EQ(settings.opacityPercent, 70);
    int sticks = 0, rs = 0;
    for (const auto& item : layout->items) {
        sticks += item.type == "joystick";
        rs += item.name == "rs";
        // Fails only for a button whose name maps to no input. Controls of other types may have
        // names that are not buttons.
        EXPECT_NE(Def::buttonObject(item.name) == Def::NONE && item.type == "button", true) << item.name;
    }
    EXPECT_EQ(sticks, 2);
    // The reader adds an "rs" to a layout without one, so a count of one also shows that no second
    // one was put beside it.
    EXPECT_EQ(rs, 1) << "the shipped layout has its own right-stick button";
}

} // namespace
