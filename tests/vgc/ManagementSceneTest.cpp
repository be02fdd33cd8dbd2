// The layouts page on a pumped director, signed in against the test web
// API, with the store loaded from it: the list and its "new" row, the
// selection and its upload, the name dialog's jobs, delete and the buy-VIP
// path; and the preview's placing of a layout.
#include "ManagementTestSupport.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace {

using namespace vgc_management_test;

TEST_F(ManagementSceneTest, OpeningTicksTheCurrentLayoutAndAClickSelectsRedrawsAndUploads) {
    open({"A", "B", "C"}, "B");
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "C", "+"}));
    EXPECT_EQ(layer()->getPreview()->getLayoutName(), "B");
    // Opening has already uploaded once and open() waited for it, so the click below has to raise
    // the count by one more.
    const size_t before = uploads();

    click(rows()[2]);
    ASSERT_TRUE(uploadsReach(before + 1));
    EXPECT_EQ(current(), "C");
    EXPECT_EQ(ticked(), "C");
    EXPECT_EQ(rows()[2]->getLabel()->getTextColor(), ListViewItemLayout::kSelected);
    EXPECT_EQ(rows()[1]->getLabel()->getTextColor(), ListViewItemLayout::kNormal);
    EXPECT_EQ(layer()->getPreview()->getLayoutName(), "C");
}

TEST_F(ManagementSceneTest, ANonVipClickOpensTheBuyVipMessageAndChangesNothing) {
    open({"A", "B"}, "A");
    MyUser::setVip(false);
    const size_t before = uploads();
    for (const char* what : {"row", "new row", "delete"}) {
        if (std::string(what) == "row") click(rows()[1]);
        else if (std::string(what) == "new row") click(rows().back());
        else click(pageButton("soft_controller_management_delete"));
        pump.frames(2);
        auto boxes = messages();
        ASSERT_EQ(boxes.size(), 1u) << what;
        EXPECT_EQ(webapi_test::messageOf(boxes[0]), Utils::getString("soft_controller_management_buy_vip_tip")) << what;
        click(boxes[0]->getButton(0));
        // The box may need some frames to go. Without this wait the next round could count two
        // boxes, or find the old one and pass without a new message.
        ASSERT_TRUE(pumpUntil([&] { return messages().empty(); })) << what;
    }
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(nameDialog(), nullptr);
    EXPECT_EQ(uploads(), before);
}

TEST_F(ManagementSceneTest, TheNewRowNamesAppendsSelectsAndUploadsUpToTenRows) {
    // Nine is the largest count that still shows the new row: 9 layouts + 1 new row = 10 rows, and
    // a tenth layout takes the new row's place.
    open(named(9), "L1");
    EXPECT_EQ(rows().size(), 10u) << "nine layouts and the new row";
    const size_t before = uploads();

    // The new row is tenth and starts out of view. At 83.4 high with gaps of 38.6 each row takes
    // 122, so the nine rows above it use 1098, more than the 922 from the first row's top down to
    // zero. It has to be scrolled in before it can be clicked.
    layer()->getList()->jumpToBottom();
    pump.frames(1);
    click(rows().back());
    ASSERT_NE(nameDialog(), nullptr);
    EXPECT_EQ(nameDialog()->getInput()->getString(), Utils::getString("soft_controller_management_default_name"));
    confirmName("十号");
    ASSERT_TRUE(uploadsReach(before + 1));
    EXPECT_EQ(store()->getConfigList().back().first, "十号");
    EXPECT_EQ(current(), "十号");
    EXPECT_EQ(ticked(), "十号");
    EXPECT_EQ(layer()->getPreview()->getLayoutName(), "十号");
    // The row count is 10 both before and after the tenth layout, so it can't tell the two states
    // apart; the isNewRow() check on the last row does.
    ASSERT_TRUE(pumpUntil([&] { return rows().size() == 10u; }));
    EXPECT_FALSE(rows().back()->isNewRow()) << "ten layouts: no new row";

    // Deleting the last of a full list selects the one before; the new row comes back.
    click(pageButton("soft_controller_management_delete"));
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(webapi_test::messageOf(messages()[0]),
              Utils::formatLocalized("soft_controller_management_dialog_delete", "十号"));
    // Button 1 confirms the delete. Afterwards nine layouts are left, so the wait asks for ten
    // rows with the new row last; ten rows alone would already hold before the delete.
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return rows().size() == 10u && rows().back()->isNewRow(); }));
    EXPECT_EQ(current(), "L9");
    EXPECT_EQ(ticked(), "L9");
    EXPECT_FALSE(store()->hasConfig("十号"));
}

// The page rests while its rows keep their limit; a row added past the
// new row wakes it, and the new row is dropped at ten on the next frame.
TEST_F(ManagementSceneTest, ThePageRestsWhileTheRowsKeepTheirLimit) {
    open(named(9), "L1");
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // Resting is read from the scheduler as the time to its next due work: above zero, nothing
    // asks for a frame right now.
    const auto rests = [&] { return scheduler->secondsUntilDue() > 0; };
    ASSERT_TRUE(pumpUntil(rests)) << "nine layouts and the new row";
    // This goes straight to the list and leaves the nine layouts in the store, so the page has to
    // notice by itself that its new row is missing and put it back.
    layer()->getList()->removeLastItem();
    // No frame is pumped before this check, so the removal itself has to make work due.
    EXPECT_FALSE(rests()) << "the new row went";
    ASSERT_TRUE(pumpUntil([&] { return rows().size() == 10u && rows().back()->isNewRow(); }));
    EXPECT_TRUE(pumpUntil(rests));
}

TEST_F(ManagementSceneTest, DeletingAMiddleLayoutSelectsTheOneThatMovedUpAndOneLayoutStays) {
    open({"A", "B", "C"}, "B");
    click(pageButton("soft_controller_management_delete"));
    pump.frames(2);
    ASSERT_EQ(messages().size(), 1u);
    click(messages()[0]->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return current() == "C"; }));
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "C", "+"}));
    EXPECT_EQ(ticked(), "C");

    // Taking A out through the store leaves C as the only layout without going through the delete
    // button. The next click must then give a toast and no confirm box.
    store()->removeConfig("A");
    clearToasts();
    click(pageButton("soft_controller_management_delete"));
    pump.frames(2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(toasts(), (std::vector<std::string>{Utils::getString("soft_controller_management_cannot_delete_tip")}));
}

TEST_F(ManagementSceneTest, TheNameDialogRefusesTakenAndEmptyNamesAndRenamesTheCurrentLayout) {
    open({"A", "B"}, "A");
    // The first entry is the current layout's own name: renaming A to A counts as taken, just as B
    // does. An empty name has a toast of its own.
    const struct {
        const char* typed;
        const char* toast;
    } refused[] = {{"A", "soft_controller_management_have_same_name_tip"},
                   {"B", "soft_controller_management_have_same_name_tip"},
                   {"", "soft_controller_management_no_name_tip"}};
    click(pageButton("soft_controller_management_rename"));
    pump.frames(1);
    ASSERT_NE(nameDialog(), nullptr);
    EXPECT_EQ(nameDialog()->getInput()->getString(), "A");
    for (const auto& row : refused) {
        clearToasts();
        confirmName(row.typed);
        EXPECT_EQ(toasts(), (std::vector<std::string>{Utils::getString(row.toast)})) << row.typed;
        EXPECT_NE(nameDialog(), nullptr) << "the dialog stays open";
    }
    const size_t before = uploads();
    confirmName("新名");
    ASSERT_TRUE(uploadsReach(before + 1));
    EXPECT_EQ(nameDialog(), nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string>{"新名", "B", "+"}));
    EXPECT_EQ(current(), "新名");

    // A new layout with an emptied input takes the placeholder's name.
    click(rows().back());
    pump.frames(1);
    // Unlike in the rename above, where it is refused, an empty name goes through here. The store
    // growing from two layouts to three shows it.
    confirmName("");
    ASSERT_TRUE(pumpUntil([] { return store()->getConfigList().size() == 3u; }));
    EXPECT_EQ(store()->getConfigList().back().first, Utils::getString("soft_controller_management_new_default_name"));
}

TEST_F(ManagementSceneTest, RenamingALayoutTheStoreLacksChangesNothingAndCloses) {
    open({"A"}, "A");
    auto* dialog = CustomVGCDialog::create();
    dialog->setTitle(Utils::getString("soft_controller_management_dialog_rename"));
    // No layout is called this, so confirming has nothing to rename. The dialog is built by hand
    // because the page's own rename button starts from the current layout's name.
    dialog->setOldName("gone");
    dialog->show();
    pump.frames(1);
    std::vector<std::string> heard;
    listen(CustomVGCDialog::kEventUpdateList, heard);
    confirmName("X");
    EXPECT_EQ(store()->getConfigList()[0].first, "A");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(nameDialog(), nullptr);
}

TEST_F(ManagementSceneTest, SaveAsNewSendsTheSaveEventsInOrderAndRefusesATakenOrEmptyName) {
    open({"A"}, "A");
    // All four listeners write to this one vector, so its order is the order in which the events
    // were sent across all of them.
    std::vector<std::string> heard;
    for (const char* event : {CustomVGCDialog::kEventSelectItem, CustomVGCDialog::kEventSave,
                              CustomVGCDialog::kEventChangeToNormal, CustomVGCDialog::kEventExitAfterSave}) {
        listen(event, heard);
    }
    auto* dialog = CustomVGCDialog::create();
    dialog->setTitle(Utils::getString("soft_controller_management_list_in_save_name"));
    dialog->show();
    pump.frames(1);
    // Refused names must leave the dialog open: the next confirmName() works on the same one and
    // fails if none is showing.
    for (const char* typed : {"A", ""}) {
        confirmName(typed);
        EXPECT_TRUE(heard.empty()) << typed;
        EXPECT_EQ(store()->getConfigList().size(), 1u) << typed;
    }
    confirmName("B");
    EXPECT_EQ(heard, (std::vector<std::string>{CustomVGCDialog::kEventSelectItem, CustomVGCDialog::kEventSave,
                                               CustomVGCDialog::kEventChangeToNormal,
                                               CustomVGCDialog::kEventExitAfterSave}));
    EXPECT_EQ(store()->getConfigList().back().first, "B");
}

TEST_F(ManagementSceneTest, BackFromTheEditorReselectsAndUploadsAndLeavingAtOnceIsSafe) {
    open({"A", "B"}, "B");
    const size_t before = uploads();
    click(pageButton("soft_controller_management_edit"));
    ASSERT_TRUE(pumpUntil([] {
        return !dynamic_cast<SoftControllerManagementScene*>(cocos2d::Director::getInstance()->getRunningScene());
    })) << "the editor is pushed";
    // The current name changes while the editor covers the page, so the page can only act on it on
    // its return and has to tick A in place of B.
    CustomVirtualGameControllerManagement::setCurrentName("A");
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([&] { return layer() && ticked() == "A"; })) << ticked() << " current " << current();
    EXPECT_TRUE(uploadsReach(before + 1));
    EXPECT_EQ(layer()->getPreview()->getLayoutName(), "A");

    // A page left on the frame it entered: the posted selection finds its row gone.
    cocos2d::Director::getInstance()->pushScene(SoftControllerManagementScene::create());
    // One frame lets the page enter, but its current row is ticked on a later one, so the pop
    // comes while that selection is still pending.
    pump.frames(1);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    EXPECT_TRUE(settled());
}

// On the page the preview still gives no input: its buttons stay without
// touch once they are on the stage.
TEST_F(ManagementSceneTest, ThePreviewOnThePageTakesNoTouch) {
    open({"A"}, "A");
    VGCThumbnail* preview = layer()->getPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isRunning());
    size_t buttons = 0;
    for (cocos2d::Node* child : preview->getChildren()) {
        auto* button = dynamic_cast<cocos2d::ui::GameControllerButton*>(child);
        if (!button) continue;
        ++buttons;
        EXPECT_FALSE(button->isTouchEnabled()) << button->getName();
    }
    // Guards against a loop that checked nothing: without a button among the children the
    // expectations above would never run.
    EXPECT_GT(buttons, 0u);
}

TEST_F(ManagementSceneTest, ThePreviewPlacesScalesAndHidesAsTheLayoutSays) {
    open({"A"}, "A");
    auto* preview = VGCThumbnail::create("A");
    // The controls are given as text straight to build(), so they don't come from the layout in
    // the store. Positions and sizes are strings holding fractions of the preview; the last item
    // has a bare number as its x, which is what makes it broken.
    preview->build(R"({"vgc":{"opacityPercent":"50","isTouchMode":true},"items":[)"
                   R"({"type":"button","name":"a","x":"0.5","y":"0.5","w":"0.1","h":"0.1"},)"
                   R"({"type":"button","name":"rs","hide":"normal","x":"0.1","y":"0.1","w":"0.1","h":"0.1"},)"
                   R"({"type":"joystick","name":"r","hide":"normal","x":"0.2","y":"0.2","w":"0.1","h":"0.1"},)"
                   R"({"type":"dpad","name":"direction","x":"0.3","y":"0.3","w":"0.1","h":"0.1"},)"
                   R"({"type":"trigger","name":"lt","x":"0.3","y":"0.3","w":"0.1","h":"0.1"},)"
                   R"({"type":"button","name":"broken","x":0.5,"y":"0.5","w":"0.1","h":"0.1"}]})");
    using namespace cocos2d::ui;
    auto* a = dynamic_cast<GameControllerButton*>(preview->getChildByName("a"));
    ASSERT_NE(a, nullptr);
    // The preview measures 1088 by 612: 0.5 of that gives 544 and 306, and 0.1 gives 108.8 and
    // 61.2.
    EXPECT_FLOAT_EQ(a->getPosition().x, 544);
    EXPECT_FLOAT_EQ(a->getPosition().y, 306);
    EXPECT_NEAR(a->getContentSize().width, 108.8, 1e-3);
    EXPECT_NEAR(a->getContentSize().height, 61.2, 1e-3);
    // 50 percent of 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(a->getOpacity(), 127);
    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_FALSE(a->isFocusEnabled());
    EXPECT_TRUE(preview->getChildByName("rs")->isVisible()) << "touch mode shows rs";
    EXPECT_FALSE(preview->getChildByName("r")->isVisible()) << "and hides the right stick";
    EXPECT_NE(dynamic_cast<GameControllerDpad*>(preview->getChildByName("direction")), nullptr);
    EXPECT_EQ(preview->getChildByName("lt"), nullptr) << "triggers are not previewed";
    EXPECT_EQ(preview->getChildByName("broken"), nullptr) << "a broken control is skipped";

    // Hidden controls still follow touch mode; a missing opacity is opaque.
    auto* other = VGCThumbnail::create("A");
    other->build(R"({"vgc":{"isTouchMode":false},"items":[)"
                 R"({"type":"button","name":"rs","hide":"hide","x":"0.1","y":"0.1","w":"0.1","h":"0.1"},)"
                 R"({"type":"joystick","name":"r","hide":"hide","x":"0.2","y":"0.2","w":"0.1","h":"0.1"}]})");
    EXPECT_FALSE(other->getChildByName("rs")->isVisible());
    EXPECT_TRUE(other->getChildByName("r")->isVisible());
    EXPECT_EQ(other->getChildByName("rs")->getOpacity(), 255);

    // An empty store shows the background alone.
    store()->resetForTesting();
    // create() takes its controls from the store by name, so after the reset A finds nothing to
    // build.
    EXPECT_TRUE(VGCThumbnail::create("A")->getChildren().empty());
}

} // namespace
