// The layout editor pushed from the layouts page on a pumped director, the
// store loaded from the test web API with the default layout: picking a
// control, dragging and pinching it through the edit frame, hiding it on
// the rubbish, and leaving with a cancel or a save.
#include "EditorTestSupport.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

namespace {

using namespace vgc_editor_test;

// The pick takes two stages: a touch only registers the control, and the next frame turns its
// state from editing to selected and puts the frame over it. At most one control is expected to be
// selected, so picking another returns the earlier one to editing.
TEST_F(EditorSceneTest, TheEditorOpensEditingAndATouchedControlIsPickedOnTheNextFrame) {
    openEditor();
    for (const char* name : {"lb", "rb", "l", "direction"}) EXPECT_EQ(stateOf(name), State::STATE_EDITING) << name;
    EXPECT_TRUE(tool("pencil")->isVisible());
    EXPECT_FALSE(tool("rubbish")->isVisible());
    EXPECT_FALSE(frame()->isVisible());
    // The frame listens for touches while it is still invisible.
    EXPECT_TRUE(frame()->getTouchListener()->isEnabled());

    // The injector is called directly so that the state can be read between the touch and the
    // frame that acts on it.
    InputInjector::getInstance()->touchBegan(1, kLb);
    EXPECT_EQ(stateOf("lb"), State::STATE_EDITING) << "picked on the next frame, not at once";
    pump.frames(1);
    EXPECT_EQ(stateOf("lb"), State::STATE_SELECTED);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->getPosition(), control("lb")->getPosition());
    EXPECT_EQ(frame()->getContentSize(), control("lb")->getContentSize());
    up(1, kLb);
    EXPECT_EQ(stateOf("lb"), State::STATE_SELECTED) << "lifting on the frame keeps the pick";

    // Two controls touched in one frame: the first is picked.
    InputInjector::getInstance()->touchBegan(2, kRb);
    // Both touches arrive before a frame is pumped, so arrival order alone decides: rb came first
    // and wins, the stick stays in editing, and lb loses the pick it held.
    InputInjector::getInstance()->touchBegan(3, kLeftStick);
    pump.frames(1);
    EXPECT_EQ(stateOf("rb"), State::STATE_SELECTED);
    EXPECT_EQ(stateOf("l"), State::STATE_EDITING);
    EXPECT_EQ(stateOf("lb"), State::STATE_EDITING);
    up(2, kRb);
    up(3, kLeftStick);

    // A tap on free screen ends the pick.
    select(Vec2(700, 500));
    EXPECT_FALSE(frame()->isVisible());
    EXPECT_EQ(stateOf("rb"), State::STATE_EDITING);
}

// One press both picks and drags. While the drag lasts the rubbish takes the pencil's place, and
// the release decides the outcome: over the rubbish the control is hidden and listed in the hidden
// map, after which the frame goes and the pencil returns.
TEST_F(EditorSceneTest, ADragMovesThePickedControlTheFrameFollowsAndADropOnTheRubbishHidesIt) {
    openEditor();
    down(1, kLb);
    move(1, kLb + Vec2(300, -100));
    // The touch went down on the control's own centre, so the centre should land where the finger
    // is; the tolerance allows for float rounding in the move.
    EXPECT_LT(control("lb")->getPosition().distance(kLb + Vec2(300, -100)), 0.01f);
    EXPECT_LT(frame()->getPosition().distance(control("lb")->getPosition()), 0.01f) << "the frame follows the control";
    EXPECT_FALSE(tool("pencil")->isVisible());
    EXPECT_TRUE(tool("rubbish")->isVisible());
    EXPECT_FALSE(tool("rubbish")->isHighlighted());

    move(1, kRubbish + Vec2(0, -100));  // the control's edge grazes the rubbish
    EXPECT_TRUE(tool("rubbish")->isHighlighted());
    // The release is at the same point as the last move, so the drop is judged where the rubbish
    // was already highlighted.
    up(1, kRubbish + Vec2(0, -100));
    EXPECT_EQ(stateOf("lb"), State::STATE_HIDDEN);
    EXPECT_FALSE(control("lb")->isVisible());
    // The hidden map is keyed by control name, and a drop adds the entry as well as changing the
    // state and the visibility.
    EXPECT_EQ(controller()->getHiddenMap().count("lb"), 1u);
    EXPECT_FALSE(frame()->isVisible());
    EXPECT_TRUE(tool("pencil")->isVisible());
    EXPECT_FALSE(tool("rubbish")->isVisible());
    EXPECT_EQ(stateOf("rb"), State::STATE_EDITING) << "the others go on being edited";

    // The frame keeps the dragged centre on the screen.
    down(2, kRb);
    move(2, Vec2(1919, 1079));
    // The finger runs 180 past the right edge and 220 past the top of a 1920 by 1080 screen. The
    // centre is held at the corner exactly, which is why the next check compares without a
    // tolerance.
    move(2, Vec2(2100, 1300));
    EXPECT_EQ(control("rb")->getPosition(), Vec2(1920, 1080));
    up(2, Vec2(2100, 1300));
}

// Each pinch move multiplies the current scale by the new finger distance over the previous one,
// and a factor that would break the bounds is dropped whole, not clamped.
TEST_F(EditorSceneTest, APinchScalesByTheStepSinceTheLastMoveWithinTheScaleBounds) {
    openEditor();
    select(kLb);
    auto* lb = dynamic_cast<GameControllerButton*>(control("lb"));
    const float startScale = lb->getMscale();
    const Size startSize = lb->getContentSize();

    Touch first, second;
    place(first, 20, kLb);
    place(second, 21, kLb + Vec2(100, 0));
    // The fingers go from 100 to 110 apart, a ratio of 1.1.
    pinchMove(first, second, kLb, kLb + Vec2(110, 0));
    EXPECT_NEAR(lb->getMscale(), startScale * 1.1f, 1e-4);
    // From 110 to 121 is 1.1 again, so the total is 1.1 * 1.1 = 1.21. Measuring from the first
    // touch instead would apply 1.21 on top of 1.1 and give 1.331.
    pinchMove(first, second, kLb, kLb + Vec2(121, 0));
    EXPECT_NEAR(lb->getMscale(), startScale * 1.21f, 1e-4) << "the second step is 1.1 again";
    EXPECT_NEAR(lb->getContentSize().width, startSize.width * 1.21f, 1e-2);
    EXPECT_EQ(frame()->getContentSize(), lb->getContentSize()) << "the frame takes the new size";

    // Fingers that start on one point give a ratio that is not a number.
    Touch third, fourth;
    place(third, 22, kLb);
    place(fourth, 23, kLb);
    pinchMove(third, fourth, kLb, kLb + Vec2(50, 0));
    EXPECT_NEAR(lb->getMscale(), startScale * 1.21f, 1e-4) << "an infinite ratio is refused";

    // Starting from exactly 1 makes each factor below equal to the scale it asks for, so the table
    // tests the bounds directly.
    lb->setMscale(1.0f);
    const Size before = lb->getContentSize();
    // Both bounds are exclusive: 0.5 and 2.0 are refused, 0.5001 is taken. The accepted step has
    // to stay last, because the refused ones rely on the scale still being 1 when they are sent.
    const struct {
        double factor;
        bool taken;
    } steps[] = {{0.5, false},  {2.0, false}, {std::numeric_limits<double>::infinity(), false},
                 {std::nan(""), false}, {0.5001, true}};
    for (const auto& step : steps) {
        // The event carries a pointer to a double, and the table is const, so a local copy
        // supplies an address that can be passed.
        double factor = step.factor;
        send(VirtualGameController::kEventScale, &factor);
        // An exact comparison is right here: a refused factor must leave the scale untouched, not
        // merely close to 1.
        EXPECT_EQ(lb->getMscale() != 1.0f, step.taken) << step.factor;
    }
    EXPECT_NEAR(lb->getContentSize().width, before.width * 0.5001f, 1e-2);
}

// The limit concerns the right edge, which is the centre's x plus half the width. Moves are held
// to it only when the stick is movable, while scaling is held to it in either case.
TEST_F(EditorSceneTest, TheLeftStickKeepsItsRightEdgeLeftOf850) {
    openEditor();
    select(kLeftStick);
    auto* stick = dynamic_cast<GameControllerJoystick*>(control("l"));
    ASSERT_EQ(stick->getState(), State::STATE_SELECTED);
    // Taken before anything changes; every expected value below is derived from this half width.
    const float half = stick->getContentSize().width / 2;

    Vec2 wanted(800, 324);
    send(VirtualGameController::kEventPosition, &wanted);
    EXPECT_EQ(stick->getPosition(), Vec2(800, 324)) << "a fixed stick is not held back";
    stick->setMovable(1);
    send(VirtualGameController::kEventPosition, &wanted);
    // The position is clamped, not refused: x becomes 850 - half, which puts the right edge on
    // 850.
    EXPECT_FLOAT_EQ(stick->getPosition().x, 850 - half) << "a movable one stops at 850";

    // Moving the centre to 500 leaves 350 of room to the right, the figure used for the scale that
    // is too wide.
    Vec2 back(500, 324);
    send(VirtualGameController::kEventPosition, &back);
    stick->setMovable(0);
    // Scaled by this factor the half width becomes 350 * 1.001 = 350.35, so the right edge would
    // be at 850.35, just over the limit.
    double tooWide = (350 / half) * 1.001;  // its right edge past 850
    send(VirtualGameController::kEventScale, &tooWide);
    EXPECT_FLOAT_EQ(stick->getContentSize().width, half * 2) << "refused, movable or not";
    double fits = 1.1;
    send(VirtualGameController::kEventScale, &fits);
    EXPECT_NEAR(stick->getContentSize().width, half * 2 * 1.1f, 1e-2);
}

// Two ways back are covered: the cancel restores the layout as stored, and the default event
// resets the controls whatever was done to them.
TEST_F(EditorSceneTest, ACancelPutsTheSavedLayoutBackAndTheDefaultResetsEveryControl) {
    openEditor();
    // Moved, scaled and hidden, then thrown away as the cancel confirmation does.
    down(1, kLb);
    move(1, kRubbish + Vec2(0, -100));
    up(1, kRubbish + Vec2(0, -100));
    ASSERT_EQ(stateOf("lb"), State::STATE_HIDDEN);
    select(kRb);
    double bigger = 1.2;
    send(VirtualGameController::kEventScale, &bigger);
    // The size rb has in the stored layout. If the 1.2 scale survived the cancel, the width would
    // be 184.32 instead of 153.6.
    const Size rbSaved(153.6f, 153.576f);
    for (const char* event : {VirtualGameController::kEventDirty, VirtualGameController::kEventPrevious})
        send(event);
    EXPECT_EQ(stateOf("lb"), State::STATE_EDITING);
    EXPECT_TRUE(control("lb")->isVisible());
    EXPECT_LT(control("lb")->getPosition().distance(kLb), 0.01f);
    EXPECT_TRUE(controller()->getHiddenMap().empty());
    EXPECT_NEAR(control("rb")->getContentSize().width, rbSaved.width, 0.01);
    EXPECT_FALSE(control("rs")->isVisible()) << "touch mode is off in the saved layout";

    // The default: everything back and visible, the left stick fixed, nothing listed.
    down(2, kLeftStick);
    move(2, kLeftStick + Vec2(100, 0));
    up(2, kLeftStick + Vec2(100, 0));
    dynamic_cast<GameControllerJoystick*>(control("l"))->setMovable(1);
    // The entry is put in the map by hand, without hiding the control, so the empty map checked
    // below shows that the default clears the list itself.
    controller()->getHiddenMap()["direction"] = control("direction");
    send(VirtualGameController::kEventDefault);
    EXPECT_LT(control("l")->getPosition().distance(kLeftStick), 0.01f);
    EXPECT_EQ(dynamic_cast<GameControllerJoystick*>(control("l"))->getMovable(), 0);
    EXPECT_TRUE(controller()->getHiddenMap().empty());
    EXPECT_FLOAT_EQ(controller()->getSettings().opacityPercent, 70);
    for (const char* name : {"lb", "rb", "l", "r", "direction", "abxy"})
        EXPECT_EQ(stateOf(name), State::STATE_EDITING) << name;
}

TEST_F(EditorSceneTest, EscapeThenSureEndsEditingAndLeavesForTheLayoutsPageWithoutAnUpload) {
    openEditor();
    // Counted once the editor is open, so uploads made on the way in are not mistaken for one made
    // by leaving.
    const size_t before = uploads();
    const std::string layout = store()->getConfig("A");
    InputInjector::getInstance()->keyPressed(EventKeyboard::KeyCode::KEY_ESCAPE);
    InputInjector::getInstance()->keyReleased(EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), Utils::getString("virtual_controller_cancel_warning"));
    // Button 1 of the warning confirms leaving; button 0 keeps the editor open.
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    EXPECT_TRUE(messages().empty());
    // The editor sends nothing; the layouts page, entered again, sends the
    // layout in use as it does on every entry, and that is the layout as it was.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
    EXPECT_EQ(uploads(), before + 1);
    EXPECT_EQ(store()->getConfig("A"), layout);
}

// The × in the editor's corner is the editor's close, not a key of the
// layout: a tap on it picks nothing and asks to leave, as Escape does.
TEST_F(EditorSceneTest, TheCrossIsNoKeyToEditItAsksToLeaveTheEditor) {
    openEditor();
    ASSERT_NE(control("close"), nullptr);
    // The position is read from the control, so the tap follows the cross wherever the layout puts
    // it.
    const Vec2 cross = control("close")->getPosition();
    const std::string layout = store()->getConfig("A");
    select(cross);
    pump.frames(2);
    EXPECT_NE(stateOf("close"), State::STATE_SELECTED) << "the × picked as a key of the layout";
    EXPECT_FALSE(frame()->isVisible());
    ASSERT_EQ(messages().size(), 1u) << "the × does not ask to leave";
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), Utils::getString("virtual_controller_cancel_warning"));
    // Asked again and kept: the editor stays, the × still picks nothing.
    click(messages()[0]->getButton(0));
    // The first warning must be gone before the second tap, or the later count of one message
    // could be met by the old one.
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    ASSERT_NE(editor(), nullptr);
    select(cross);
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    EXPECT_EQ(store()->getConfig("A"), layout) << "leaving by the × kept the layout as it was";
}

// A save runs as three events in order: store the edit, return the controls to normal, leave the
// editor.
TEST_F(EditorSceneTest, ASaveUploadsTheEditedLayoutOnceToastsAndReturnsToTheLayoutsPage) {
    openEditor();
    down(1, kLb);
    move(1, Vec2(480, 540));
    up(1, Vec2(480, 540));
    const size_t before = uploads();
    // Earlier toasts are dropped so that the list can be compared as a whole, proving a single
    // toast.
    clearToasts();
    // The save's upload is held until the layouts page is back: the page
    // uploads again once entered, and only one upload is ever in flight.
    api.handle("setting", "set_handle_setting", [this](const webapitest::WebApiRequest&) {
        held.wait();
        return webapitest::WebApiReply::json(WebApiTestServer::success());
    });
    // What the save dialog sends when the user covers the layout in use.
    for (const char* event : {CustomVGCDialog::kEventSave, CustomVGCDialog::kEventChangeToNormal,
                              CustomVGCDialog::kEventExitAfterSave})
        send(event);
    // The upload is counted although its answer is still held, so this wait can end before the
    // release.
    ASSERT_TRUE(pumpUntil([&] { return uploads() >= before + 1 && editor() == nullptr && layer() != nullptr; }));
    pump.frames(2);
    EXPECT_EQ(uploads(), before + 1) << "one upload for the save";
    EXPECT_EQ(toasts(), (std::vector<std::string>{Utils::getString("game_vgc_save_success")}));
    held.release();
    ASSERT_TRUE(settled());

    std::vector<webapitest::WebApiRequest> posts;
    for (const auto& request : api.requests())
        if (request.action() == "set_handle_setting") posts.push_back(request);
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(posts.empty());
    Json::Value document;
    // The last post is the one read, since the page may have uploaded again after the release. Its
    // setting field is JSON text and needs its own parse.
    ASSERT_TRUE(Json::Reader().parse(posts.back().form.at("setting"), document));
    Json::Value saved;
    ASSERT_TRUE(Json::Reader().parse(store()->getConfig("A"), saved));
    // Without this flag a layout that had lost lb would pass, as the loop would check nothing.
    bool found = false;
    for (const Json::Value& item : saved["items"]) {
        if (item["name"].asString() != "lb") continue;
        found = true;
        // Positions are stored as text, as fractions of the screen with four decimals: 480 / 1920
        // = 0.2500 and 540 / 1080 = 0.5000.
        EXPECT_EQ(item["x"].asString(), "0.2500");
        EXPECT_EQ(item["y"].asString(), "0.5000");
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(document["data"][0]["A"]["items"].isArray()) << "the upload carries the edited layout";
}

TEST_F(EditorSceneTest, EachOpeningOfTheEditorIsCountedOnce) {
    auto* analytics = Tarnix::GoogleAnalytics::Instance();
    analytics->Init("1", "UA-test", "client", "user", "agent", "1920x1080", "zh-CN", "Zerva", "id", "1", "linux");
    // Hits already recorded by earlier tests are skipped by starting from this index.
    const size_t kept = analytics->hits().size();
    openEditor();
    send(VirtualGameControllerCustomScene::kEventExit);
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    click(pageButton("soft_controller_management_edit"));
    ASSERT_TRUE(pumpUntil([&] { return editor() != nullptr; }));
    size_t openings = 0;
    // A copy, so the hits can still be read whatever happens to the analytics object afterwards.
    const auto hits = analytics->hits();
    for (size_t i = kept; i < hits.size(); ++i)
        openings += hits[i].kind == Tarnix::GoogleAnalytics::Hit::Event &&
                    hits[i].label == VirtualGameControllerCustomScene::kOpenEvent;
    analytics->Fini();
    EXPECT_EQ(openings, 2u);
    auto actions = [&] {
        size_t found = 0;
        for (const auto& request : api.requests())
            found += request.action() == "action_record" && request.param("action_id") == "41";
        return found;
    };
    EXPECT_TRUE(pumpUntil([&] { return actions() >= 2; }));
    // Waiting for at least two would not notice a third, so a few more frames run before the exact
    // count.
    pump.frames(2);
    EXPECT_EQ(actions(), 2u) << "user action 41, once per opening";
}

// The layout in use may be named by nothing the store holds (the store
// then shows its first layout): a save goes into that layout, and never
// adds a second record of the default name.
TEST_F(EditorSceneTest, ASaveUnderAnUnknownCurrentNameGoesIntoTheLayoutShown) {
    const std::string name = Store::kDefaultName;
    open({name}, name, defaultLayout());
    click(pageButton("soft_controller_management_edit"));
    ASSERT_TRUE(pumpUntil([&] { return editor() != nullptr; }));
    // The name is changed only after the editor has opened, so at the save it matches no record in
    // the store.
    CustomVirtualGameControllerManagement::setCurrentName("gone");
    down(1, kLb);
    move(1, Vec2(480, 540));
    up(1, Vec2(480, 540));
    const size_t before = uploads();
    send(VirtualGameController::kEventSave);
    ASSERT_TRUE(uploadsReach(before + 1));
    // An assert, because front() below needs a record to exist.
    ASSERT_EQ(store()->getConfigList().size(), 1u) << "no second record";
    EXPECT_EQ(store()->getConfigList().front().first, name);
    Json::Value saved;
    ASSERT_TRUE(Json::Reader().parse(store()->getConfigList().front().second, saved));
    bool moved = false;
    for (const Json::Value& item : saved["items"]) {
        // The flag stays false both when lb is missing and when its x is not 480 / 1920, so one
        // check covers the two.
        if (item["name"].asString() == "lb") moved = item["x"].asString() == "0.2500";
    }
    EXPECT_TRUE(moved) << "the edit is in the layout shown";
}

TEST_F(EditorSceneTest, AbandoningTheEditorReportsItAndLeaves) {
    openEditor();
    auto* analytics = Tarnix::GoogleAnalytics::Instance();
    // Taken after the editor has opened, so the opening itself is not among the events compared
    // below.
    const size_t kept = analytics->hits().size();
    analytics->Init("1", "UA-test", "client", "user", "agent", "1920x1080", "zh-CN", "Zerva", "id", "1", "linux");
    send(VirtualGameControllerCustomScene::kEventExit);
    ASSERT_TRUE(pumpUntil([&] { return editor() == nullptr && layer() != nullptr; }));
    std::vector<std::string> events;
    const auto hits = analytics->hits();
    for (size_t i = kept; i < hits.size(); ++i)
        if (const auto& hit = hits[i]; hit.kind == Tarnix::GoogleAnalytics::Hit::Event) events.push_back(hit.label);
    analytics->Fini();
    // Comparing the whole list requires exactly one event, so a repeated report or an extra event
    // fails as well.
    EXPECT_EQ(events, std::vector<std::string>{VirtualGameControllerCustomScene::kCancelSaveEvent});
}

} // namespace
