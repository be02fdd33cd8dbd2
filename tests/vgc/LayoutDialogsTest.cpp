// The in-game layout list and the save dialog on a pumped director over a
// blank page, with the store loaded from the test web API: entry, the
// selection and what it changes, use, rename, delete, the "new" row, the
// cover confirmation and its save events, B and Escape, and the VIP offer.
#include "ManagementTestSupport.h"
#include "api_support/UnlitQuestion.h"

#include "base/CCController.h"
#include "core/NodeUtils.h"
#include "purchase/GameBuySVIPDialog.h"
#include "ui/FocusManager.h"
#include "vgc/CustomVGCGameDialog.h"
#include "vgc/CustomVGCSaveDialog.h"

#include <algorithm>
#include <functional>

namespace {

using namespace vgc_management_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using Names = std::vector<std::string>;

// Stands in the uses log for an event sent with a null payload, so that a closing can be told from
// the announcement of a layout.
const char* const kNull = "(none)";

// Opens either list dialog over a loaded store and logs two streams of events: the change-of-use
// announcements in uses and the save events in saves. Cases combine these logs with the ticked
// row, the current layout and the upload count to tell a selection from a use.
class LayoutDialogTest : public ManagementSceneTest {
protected:
    void TearDown() override {
        // The engine's controllers outlive a case, so the pad is taken out here, where it also
        // happens after an assertion has ended a case early.
        cocos2d::Controller::triggerDisconnectEvent("test pad", 7, "vgc-test-pad");
        ManagementSceneTest::TearDown();
    }

    // Shows the dialog over a blank page and waits for the current
    // layout's row to be ticked on a later frame, and its upload.
    template <class D>
    D* openDialog(const Names& names, const std::string& use) {
        // A case opening the dialog again starts from an empty screen and store.
        if (auto* open = listDialog()) {
            open->dismiss();
            pump.frames(1);
        }
        // The order matters from here on: the store is emptied and loaded before the dialog is
        // created, and the use listener is in place before that too, so the announcement made on
        // entry is heard.
        store()->resetForTesting();
        load(names, use);
        runPage(cocos2d::ZervaVirtualScene::create());
        forgetListeners();
        listenUses();
        // Counted before the dialog exists, so that the upload caused by the entry's selection is
        // the one waited for at the end. A case that counts again afterwards then sees its own
        // uploads.
        const size_t before = uploads();
        D* dialog = D::create();
        // A fatal assertion needs a void function, so a failed creation is recorded here and null
        // returned; callers wrap the call in ASSERT_NE.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        EXPECT_EQ(ticked(), "") << "nothing is ticked before the next pass of the loop";
        EXPECT_TRUE(pumpUntil([&] { return ticked() == use; })) << "got " << ticked();
        EXPECT_TRUE(uploadsReach(before + 1));
        return dialog;
    }

    // Cases that open a dialog several times need this: a listener left from the previous opening
    // would log the same event twice. The logs are emptied with it, so a round starts without
    // earlier entries.
    void forgetListeners() {
        for (auto* listener : listeners) cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listeners.clear();
        uses.clear();
        saves.clear();
    }

    LayoutListDialog* listDialog() const { return shown<LayoutListDialog>(); }
    // The dialog's list, or the layouts page's where no dialog stands.
    cocos2d::ui::ListView* shownList() const override {
        return listDialog() ? listDialog()->getList() : ManagementSceneTest::shownList();
    }
    // False both for a hidden dialog and for one that is gone. Where the difference counts, cases
    // also ask listDialog() or game().
    bool listVisible() const { return listDialog() && listDialog()->isVisible(); }
    // Its buttons go by index in the cases: 0 asks to delete the selected layout, 1 opens the name
    // dialog to rename it, 2 puts it to use.
    CustomVGCGameDialog* game() const { return shown<CustomVGCGameDialog>(); }

    // "VGC_MANAGEMENT_CHANGE_USE" as heard: the name it carries, or "(none)".
    void listenUses() {
        listeners.push_back(cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            CustomVGCGameDialog::kEventChangeUse, [this](cocos2d::EventCustom* sent) {
                // The payload is a pointer to the sender's string, so the text is copied during
                // the dispatch and the log does not depend on how long that string lives.
                auto* name = static_cast<std::string*>(sent->getUserData());
                uses.push_back(name ? *name : kNull);
            }));
    }
    // The three events share one log, so comparing it with saveEvents() checks their order as well
    // as their number. Call it after openDialog, which removes earlier listeners.
    void listenSaves() {
        for (const char* event :
             {CustomVGCDialog::kEventSave, CustomVGCDialog::kEventChangeToNormal, CustomVGCDialog::kEventExitAfterSave}) {
            listen(event, saves);
        }
    }
    static Names saveEvents() {
        return {CustomVGCDialog::kEventSave, CustomVGCDialog::kEventChangeToNormal,
                CustomVGCDialog::kEventExitAfterSave};
    }

    VgcLayoutRow* row(const std::string& label) const {
        for (auto* each : rows()) {
            // The new row is passed over, so a layout that happened to share its label could not
            // be mistaken for it. Cases reach the new row through rows().back() instead.
            if (!each->isNewRow() && each->getLabelText() == label) return each;
        }
        return nullptr;
    }
    // A click on a row, scrolled into view first.
    void clickRow(VgcLayoutRow* target) {
        // A fatal assertion ends this helper alone, not the case that called it. The target must
        // be a row of the list now shown, since its index there decides where to scroll.
        ASSERT_NE(target, nullptr);
        const auto& items = shownList()->getItems();
        const auto at = std::find(items.begin(), items.end(), target) - items.begin();
        shownList()->jumpToItem(at, cocos2d::Vec2::ANCHOR_MIDDLE, cocos2d::Vec2::ANCHOR_MIDDLE);
        pump.frames(1);
        click(target);
        pump.frames(1);
    }
    // Gives a question one frame to appear, then expects exactly one. With none or several it
    // records a failure and returns null, so callers must check before using the result.
    DialogMessage* onlyMessage() {
        pump.frames(1);
        auto boxes = messages();
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.size() == 1 ? boxes[0] : nullptr;
    }
    void padStroke(int key) {
        // Press and release get a frame each, so the dialog handles the press before the release
        // arrives.
        for (bool down : {true, false}) {
            cocos2d::Controller::triggerButtonEvent("test pad", 7, key, down, "vgc-test-pad");
            pump.frames(1);
        }
    }

    Names uses;
    Names saves;
};

TEST_F(LayoutDialogTest, TheGameListSelectsWithoutChangingTheLayoutInUseUntilUse) {
    ASSERT_NE(openDialog<CustomVGCGameDialog>({"A", "B", "C"}, "B"), nullptr);
    EXPECT_EQ(labels(), (Names{"A", "B", "C", "+"}));
    EXPECT_EQ(uses, (Names{"B"})) << "the entry's selection is announced";
    EXPECT_EQ(rows()[3]->getLabel()->getTextColor(), VgcLayoutRow::kNewRow);
    EXPECT_EQ(game()->getName(), CustomVGCGameDialog::kName);

    // Taken after the entry's upload has arrived, so before + 1 can be reached by the click on C
    // alone.
    const size_t before = uploads();
    clickRow(row("C"));
    ASSERT_TRUE(uploadsReach(before + 1));
    EXPECT_EQ(ticked(), "C");
    EXPECT_EQ(row("C")->getLabel()->getTextColor(), VgcLayoutRow::kSelected);
    EXPECT_EQ(row("B")->getLabel()->getTextColor(), VgcLayoutRow::kNormal);
    EXPECT_EQ(current(), "B") << "a selection is not a use";
    EXPECT_EQ(uses, (Names{"B", "C"}));

    // Use is the step that moves the current layout from B to C; the click on the row above
    // changed just the tick and the announcement.
    click(game()->getButton(2));
    ASSERT_TRUE(pumpUntil([&] { return !game(); }));
    EXPECT_EQ(current(), "C");
    EXPECT_EQ(uses, (Names{"B", "C", kNull, kNull})) << "use, then the closing";
}

TEST_F(LayoutDialogTest, AKeyboardUserWalksDownTheGameListSelectsWithEnterAndUsesIt) {
    ASSERT_NE(openDialog<CustomVGCGameDialog>({"A", "B", "C"}, "A"), nullptr);
    auto focused = [] { return FocusManager::getFocusedWidget(); };
    // After touches the first key only shows where the focus is.
    auto inDialog = [&] { return focused() && NodeUtils::findParentOfType<CustomVGCGameDialog>(focused()); };
    // The key loops here are bounded, so a focus that gets stuck fails the assertion after the
    // loop instead of hanging the case.
    for (int i = 0; i < 3 && !inDialog(); ++i) stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_TRUE(inDialog()) << "the keys bring the focus into the dialog";
    // The row is looked up again on each pass, so the comparison does not rest on a pointer kept
    // across frames.
    for (int i = 0; i < 6 && focused() != row("C"); ++i) stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(focused(), row("C"));
    stroke(KeyCode::KEY_ENTER);
    EXPECT_EQ(ticked(), "C");
    EXPECT_EQ(current(), "A");

    for (int i = 0; i < 6 && focused() != game()->getButton(2); ++i) {
        // The buttons stand side by side under the list: Down leads out of the rows, and from
        // button 0 two presses of Right reach button 2.
        stroke(focused() == game()->getButton(0) || focused() == game()->getButton(1) ? KeyCode::KEY_RIGHT_ARROW
                                                                                        : KeyCode::KEY_DOWN_ARROW);
    }
    ASSERT_EQ(focused(), game()->getButton(2));
    stroke(KeyCode::KEY_ENTER);
    ASSERT_TRUE(pumpUntil([&] { return !game(); }));
    EXPECT_EQ(current(), "C");
}

TEST_F(LayoutDialogTest, TheGameListClosesOnBOrEscapeKeepingTheLayoutInUse) {
    for (const bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "B" : "Escape");
        ASSERT_NE(openDialog<CustomVGCGameDialog>({"A", "B"}, "A"), nullptr);
        if (pad) cocos2d::Controller::triggerConnectEvent("test pad", 7, "vgc-test-pad");
        clickRow(row("B"));
        // Drops the announcements of the entry and of the click on B. What is left to hear is the
        // closing: a single null, where using a layout gives two.
        uses.clear();
        if (pad) padStroke(1005);
        else stroke(KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(pumpUntil([&] { return !game(); }));
        EXPECT_EQ(current(), "A");
        EXPECT_EQ(uses, (Names{kNull}));
        // The next round opens its own page and dialog, so this one is taken down first.
        leavePage();
    }
}

TEST_F(LayoutDialogTest, DeletingFromTheGameListSelectsTheNextRowAndMovesTheLayoutInUse) {
    // Each row gives the layout in use and the one selected, then the tick, the current layout and
    // the labels expected after the delete. Deleting B from A, B, C moves the tick down to C;
    // deleting the last row C moves it up to B, and A stays current because it was not the one
    // deleted.
    const struct {
        const char* name;
        Names layouts;
        std::string use, selected;
        std::string ticked, current;
        Names after;
    } cases[] = {
        {"the current layout in the middle", {"A", "B", "C"}, "B", "B", "C", "C", {"A", "C", "+"}},
        {"the last row, not in use", {"A", "B", "C"}, "A", "C", "B", "A", {"A", "B", "+"}},
        {"the last of a full list", named(10), "L10", "L10", "L9", "L9", {"L1", "L2", "L3", "L4", "L5", "L6", "L7",
                                                                           "L8", "L9", "+"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openDialog<CustomVGCGameDialog>(c.layouts, c.use), nullptr);
        if (c.layouts.size() == 10) {
            EXPECT_FALSE(rows().back()->isNewRow()) << "ten layouts: no new row";
        }
        // The entry has already selected the layout in use, so a click is needed just where the
        // case deletes another one.
        if (c.selected != c.use) clickRow(row(c.selected));
        const size_t before = uploads();
        uses.clear();

        click(game()->getButton(0));
        DialogMessage* message = onlyMessage();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(webapi_test::messageOf(message),
                  Utils::formatLocalized("soft_controller_management_dialog_delete", c.selected.c_str()));
        EXPECT_FALSE(listVisible()) << "the list hides under the question";
        // Button 1 of the question confirms and button 0 cancels; the other questions and offers
        // in these cases are answered the same way.
        click(message->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return messages().empty() && listVisible(); }));
        ASSERT_TRUE(uploadsReach(before + 1));
        ASSERT_TRUE(pumpUntil([&] { return labels() == c.after; })) << "the new row comes back on a later frame";
        EXPECT_EQ(ticked(), c.ticked);
        EXPECT_EQ(current(), c.current);
        // The delete announces the newly ticked layout first and then sends a null payload,
        // whether or not the deleted layout was in use.
        EXPECT_EQ(uses, (Names{c.ticked, kNull}));
        EXPECT_FALSE(store()->hasConfig(c.selected));
        leavePage();
    }
}

// The questions that delete a layout (on the layouts page and in the game's
// list) or cover one (in the save dialog), opened by keys and by a click:
// no button is lit, so neither Return nor A deletes or covers until an arrow
// lights 取消, which Return then presses; the layouts stay as they were.
TEST_F(LayoutDialogTest, QuestionsThatDeleteOrCoverALayoutLightNoButtonUntilAnArrow) {
    const Names layouts = {"A", "B", "C"};
    const struct {
        const char* name;
        // Opens the page or dialog; the widget whose press asks.
        std::function<cocos2d::ui::Widget*()> open;
    } cases[] = {
        {"delete on the layouts page",
         [&]() -> cocos2d::ui::Widget* {
             // This case goes through the layouts page rather than openDialog, so it has to empty
             // the store itself.
             store()->resetForTesting();
             open(layouts, "B");
             return pageButton("soft_controller_management_delete");
         }},
        {"delete in the game's list",
         [&]() -> cocos2d::ui::Widget* {
             return openDialog<CustomVGCGameDialog>(layouts, "B") ? game()->getButton(0) : nullptr;
         }},
        {"cover in the save dialog",
         [&]() -> cocos2d::ui::Widget* { return openDialog<CustomVGCSaveDialog>(layouts, "B") ? row("A") : nullptr; }},
    };
    const webapi_test::QuestionInput input{[this](KeyCode key) { stroke(key); }, [this](int key) { padStroke(key); }};
    for (const auto& c : cases) {
        for (const bool byKeys : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byKeys ? ", opened by keys" : ", opened by a click"));
            cocos2d::ui::Widget* asks = c.open();
            ASSERT_NE(asks, nullptr);
            // Has to follow open(): openDialog drops the listeners it finds, and these would go
            // with them.
            listenSaves();
            if (byKeys) {
                FocusManager::setFocus(asks);
                stroke(KeyCode::KEY_ENTER);
            } else {
                click(asks);
            }
            DialogMessage* question = onlyMessage();
            // Two checks because the questions do different harm: a delete would lower the number
            // of layouts, while a cover keeps that number and would show in the save events
            // instead.
            const auto nothingDone = [&] { return store()->getConfigList().size() == layouts.size() && saves.empty(); };
            cocos2d::ui::Button* lit = webapi_test::expectNoButtonLitUntilAnArrow(question, input, nothingDone);
            ASSERT_NE(lit, nullptr);
            EXPECT_EQ(lit->getTitleText(), Utils::getString("common_cancel"));
            // Return works now because an arrow has lit the cancel button; before that it had
            // nothing to press.
            stroke(KeyCode::KEY_ENTER);
            ASSERT_TRUE(pumpUntil([&] { return messages().empty(); })) << "Return pressed 取消";
            EXPECT_TRUE(nothingDone());
            EXPECT_TRUE(settled());
            leavePage();
        }
    }
}

TEST_F(LayoutDialogTest, TheGameListKeepsOneLayoutAndACancelledDeleteChangesNothing) {
    ASSERT_NE(openDialog<CustomVGCGameDialog>({"A", "B"}, "A"), nullptr);
    click(game()->getButton(0));
    DialogMessage* message = onlyMessage();
    ASSERT_NE(message, nullptr);
    click(message->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty() && listVisible(); }));
    EXPECT_EQ(labels(), (Names{"A", "B", "+"}));

    // Removed straight from the store, without the dialog's question, which leaves A as the single
    // layout. The next click on delete must then be answered by a toast instead of a question.
    store()->removeConfig("B");
    clearToasts();
    click(game()->getButton(0));
    // Two frames give a question the chance to appear, so that finding none means something.
    pump.frames(2);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(listVisible());
    EXPECT_EQ(toasts(), (Names{Utils::getString("soft_controller_management_cannot_delete_tip")}));
}

TEST_F(LayoutDialogTest, DeletingALayoutPastTheTenRowsShownTouchesNoRowAndStillUploads) {
    // Eleven on the server: the eleventh, in use, has no row and none is ticked.
    load(named(11), "L11");
    // openDialog cannot be used here: it waits until the layout in use is ticked, and L11 has no
    // row that could be.
    runPage(cocos2d::ZervaVirtualScene::create());
    listenUses();
    auto* dialog = CustomVGCGameDialog::create();
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return rows().size() == 10u; }));
    // Further frames after the rows are there, so that a tick set late would still be caught by
    // the check below.
    pump.frames(2);
    const Names shown = labels();
    EXPECT_EQ(shown.back(), "L10");
    EXPECT_EQ(ticked(), "");

    // No upload may still be on its way when the count is taken, or it would pass for the one the
    // delete causes.
    ASSERT_TRUE(settled());
    const size_t before = uploads();
    uses.clear();
    // No row is ticked, yet the question names L11: the layout in use is what the buttons act on
    // here.
    click(dialog->getButton(0));
    DialogMessage* question = onlyMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(webapi_test::messageOf(question), Utils::formatLocalized("soft_controller_management_dialog_delete", "L11"));
    click(question->getButton(1));
    ASSERT_TRUE(uploadsReach(before + 1));
    EXPECT_FALSE(store()->hasConfig("L11"));
    EXPECT_EQ(store()->getConfigList().size(), 10u);
    EXPECT_EQ(labels(), shown);
    // With no row to select next, no layout is announced and the null payload comes alone.
    EXPECT_EQ(uses, (Names{kNull}));
    EXPECT_TRUE(listVisible());
}

TEST_F(LayoutDialogTest, RenamingFromTheGameListRelabelsUploadsAndShowsTheListAgain) {
    ASSERT_NE(openDialog<CustomVGCGameDialog>({"A", "B"}, "A"), nullptr);
    clickRow(row("B"));
    click(game()->getButton(1));
    pump.frames(1);
    ASSERT_NE(nameDialog(), nullptr);
    EXPECT_FALSE(listVisible());
    EXPECT_EQ(nameDialog()->getInput()->getString(), "B") << "the selected layout, not the one in use";
    const size_t before = uploads();
    confirmName("乙");
    ASSERT_TRUE(uploadsReach(before + 1));
    EXPECT_TRUE(pumpUntil([&] { return listVisible(); }));
    EXPECT_EQ(labels(), (Names{"A", "乙", "+"}));
    // A was in use until now and B was merely selected; after the rename the renamed layout is the
    // current one.
    EXPECT_EQ(current(), "乙");
    EXPECT_EQ(game()->getSelectedName(), "乙") << "the selection follows its row";

    // Cancelled: the list comes back unchanged.
    click(game()->getButton(1));
    pump.frames(1);
    ASSERT_NE(nameDialog(), nullptr);
    click(nameDialog()->getButton(0));
    EXPECT_TRUE(pumpUntil([&] { return !nameDialog() && listVisible(); }));
    EXPECT_EQ(labels(), (Names{"A", "乙", "+"}));
}

TEST_F(LayoutDialogTest, TheGameListsNewRowAppendsATickedRowAboveItAndScrollsDown) {
    ASSERT_NE(openDialog<CustomVGCGameDialog>(named(8), "L1"), nullptr);
    clickRow(rows().back());
    ASSERT_NE(nameDialog(), nullptr);
    EXPECT_FALSE(listVisible());
    const size_t before = uploads();
    confirmName("新的");
    ASSERT_TRUE(uploadsReach(before + 1));
    ASSERT_TRUE(pumpUntil([&] { return listVisible(); }));
    // Eight layouts and the new row made nine rows. The ninth layout takes index 8 and pushes the
    // new row to index 9; it is still offered, as the list is not yet at ten layouts.
    ASSERT_EQ(rows().size(), 10u);
    EXPECT_EQ(rows()[8]->getLabelText(), "新的");
    EXPECT_TRUE(rows()[9]->isNewRow());
    EXPECT_EQ(ticked(), "新的");
    EXPECT_EQ(rows()[8]->getLabel()->getTextColor(), VgcLayoutRow::kSelected);
    EXPECT_EQ(current(), "L1") << "a new layout is selected, not used";
    EXPECT_EQ(game()->getSelectedName(), "新的");
    // Scrolled to the bottom: the new row, far below the list's first screen, is in view.
    pump.frames(1);
    // An item's position is relative to the inner container, which moves as the list scrolls, so
    // the container's offset is added to get the row's bottom edge in the list's view. The checks
    // want both edges inside, with half a unit for rounding.
    const float bottom = rows()[9]->getPosition().y + shownList()->getInnerContainer()->getPosition().y;
    EXPECT_GE(bottom, -0.5f);
    EXPECT_LE(bottom + CustomVGCGameDialogItem::kHeight, shownList()->getContentSize().height + 0.5f);
}

TEST_F(LayoutDialogTest, WithoutVipEveryRowOffersVipAndTheScreenStillTakesInputAfterTheOffer) {
    api.answer("money", "svip_vip_chargepoints", R"({"ret":5,"msg":"no offers here"})");
    ASSERT_NE(openDialog<CustomVGCGameDialog>({"A", "B"}, "A"), nullptr);
    // Taken away after the dialog has opened, so the entry's selection and its upload are already
    // done and the count below stays still unless a click on a row gets through.
    MyUser::setVip(false);
    const size_t before = uploads();
    for (const char* label : {"B", "+"}) {
        SCOPED_TRACE(label);
        clickRow(std::string(label) == "+" ? rows().back() : row(label));
        DialogMessage* offer = onlyMessage();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(webapi_test::messageOf(offer), Utils::getString("soft_controller_management_buy_vip_tip"));
        click(offer->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
        EXPECT_TRUE(listVisible());
    }
    EXPECT_EQ(ticked(), "A");
    // A declined offer leaves no trace: the clicked row is not selected, so nothing is sent to the
    // server.
    EXPECT_EQ(uploads(), before);

    // The buttons still act on the selected layout.
    click(game()->getButton(0));
    DialogMessage* question = onlyMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(webapi_test::messageOf(question), Utils::formatLocalized("soft_controller_management_dialog_delete", "A"));
    click(question->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty() && listVisible(); }));

    // Buying: the list hides behind the membership dialog and stays hidden.
    clickRow(row("B"));
    DialogMessage* offer = onlyMessage();
    ASSERT_NE(offer, nullptr);
    // Accepting leads to the membership dialog. Unlike a declined offer, it does not bring the
    // list back, not even once that dialog is closed.
    click(offer->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty() && shown<GameBuySVIPDialog>(); }));
    EXPECT_FALSE(listVisible());
    stroke(KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return !shown<GameBuySVIPDialog>(); }));
    EXPECT_FALSE(listVisible());

    // The hidden list passes the page's touches and keys on.
    int pressed = 0;
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setPosition(cocos2d::Vec2(960, 540));
    button->addClickEventListener([&pressed](cocos2d::Ref*) { ++pressed; });
    runningPage()->addChild(button);
    pump.frames(1);
    // If the hidden list still took touches, this click would end there and pressed would stay 0.
    click(button);
    EXPECT_EQ(pressed, 1);
}

TEST_F(LayoutDialogTest, AGameListClosedOnTheFrameItOpenedSelectsNothing) {
    // Loaded and opened by hand, because openDialog pumps frames until the entry's selection is
    // made, and this case has to close before that.
    load({"A"}, "A");
    runPage(cocos2d::ZervaVirtualScene::create());
    listenUses();
    const size_t before = uploads();
    auto* dialog = CustomVGCGameDialog::create();
    dialog->show();
    dialog->dismiss();
    // The entry's selection waits for a later pass of the loop. These frames let it come due on
    // the closed dialog, where it must neither announce a layout nor upload.
    pump.frames(3);
    EXPECT_EQ(uses, (Names{kNull})) << "only the closing";
    EXPECT_TRUE(settled());
    EXPECT_EQ(uploads(), before);
}

TEST_F(LayoutDialogTest, CoveringALayoutMakesItCurrentAndSendsTheSaveEventsInOrder) {
    ASSERT_NE(openDialog<CustomVGCSaveDialog>({"A", "B", "C"}, "B"), nullptr);
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(labels(), (Names{"A", "B", "C", "+"}));
    listenSaves();
    const size_t before = uploads();
    // In the save dialog a click on a row does two things at once: it makes the layout current,
    // which uploads, and it asks whether to cover it. The save events wait for the answer.
    clickRow(row("A"));
    EXPECT_FALSE(listVisible());
    EXPECT_EQ(current(), "A") << "the picked layout is current before the question";
    ASSERT_TRUE(uploadsReach(before + 1));
    DialogMessage* question = onlyMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(webapi_test::messageOf(question),
              Utils::formatLocalized("soft_controller_management_cover_warning", "A"));
    EXPECT_TRUE(saves.empty());
    click(question->getButton(1));
    // Confirming ends both the question and the save dialog, whereas a question in the game's list
    // brings that list back.
    ASSERT_TRUE(pumpUntil([&] { return messages().empty() && !listDialog(); }));
    EXPECT_EQ(saves, saveEvents());
    EXPECT_EQ(current(), "A");
    // openDialog has listened for uses since before the dialog was created, so this covers the
    // entry, the click and the closing.
    EXPECT_TRUE(uses.empty()) << "the save dialog never announces a use";
}

TEST_F(LayoutDialogTest, ACoverNotConfirmedKeepsTheLayoutCurrentAndShowsTheSaveDialogAgain) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "cancel");
        ASSERT_NE(openDialog<CustomVGCSaveDialog>({"A", "B"}, "B"), nullptr);
        listenSaves();
        clickRow(row("A"));
        DialogMessage* question = onlyMessage();
        ASSERT_NE(question, nullptr);
        if (escape) stroke(KeyCode::KEY_ESCAPE);
        else click(question->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return messages().empty() && listVisible(); }));
        // Declining does not go back to B: picking the row had already made A current, and the
        // tick follows it.
        EXPECT_EQ(current(), "A");
        EXPECT_EQ(ticked(), "A");
        EXPECT_TRUE(saves.empty());
        EXPECT_TRUE(settled());
        leavePage();
    }
}

TEST_F(LayoutDialogTest, SavingAsNewAddsTheLayoutOrRefusesATakenNameAndCancelClosesTheSaveDialog) {
    ASSERT_NE(openDialog<CustomVGCSaveDialog>({"A", "B"}, "A"), nullptr);
    listenSaves();
    clickRow(rows().back());
    ASSERT_NE(nameDialog(), nullptr);
    EXPECT_FALSE(listVisible());
    EXPECT_EQ(nameDialog()->getInput()->getString(), "") << "no name preset";
    clearToasts();
    // The name is taken, so a toast is shown and nothing is stored. The name dialog stays open,
    // which is why another name can be confirmed below without clicking the new row again.
    confirmName("B");
    EXPECT_EQ(toasts(), (Names{Utils::getString("soft_controller_management_have_same_name_tip")}));
    EXPECT_EQ(store()->getConfigList().size(), 2u);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(current(), "A");

    const size_t before = uploads();
    confirmName("丙");
    ASSERT_TRUE(pumpUntil([&] { return !nameDialog() && !listDialog(); })) << "the save dialog closes with it";
    EXPECT_EQ(saves, saveEvents());
    // A new layout goes to the end of the store's list, so back() finds it after A and B.
    EXPECT_EQ(store()->getConfigList().back().first, "丙");
    EXPECT_EQ(current(), "丙") << "saved into the new layout";
    EXPECT_TRUE(uploadsReach(before + 1));

    // Cancelled: no record, and the save dialog is gone too.
    leavePage();
    // openDialog reloads the store, so the layout saved above is gone and the single A is what the
    // count at the end refers to.
    ASSERT_NE(openDialog<CustomVGCSaveDialog>({"A"}, "A"), nullptr);
    listenSaves();
    clickRow(rows().back());
    ASSERT_NE(nameDialog(), nullptr);
    // Cancelling the name closes the save dialog as well, unlike the game's list, which shows
    // itself again after a cancelled rename.
    click(nameDialog()->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return !nameDialog() && !listDialog(); }));
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(store()->getConfigList().size(), 1u);
}

TEST_F(LayoutDialogTest, TheSaveDialogOffersOnlyCoveringForTenLayoutsAndNothingWithoutVip) {
    ASSERT_NE(openDialog<CustomVGCSaveDialog>(named(10), "L3"), nullptr);
    EXPECT_EQ(rows().size(), 10u);
    EXPECT_FALSE(rows().back()->isNewRow());

    MyUser::setVip(false);
    listenSaves();
    // The first and the last of the ten rows stand for the list; with ten layouts the last one is
    // a layout, not the new row.
    for (int i : {0, 9}) {
        clickRow(rows()[static_cast<size_t>(i)]);
        DialogMessage* offer = onlyMessage();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(webapi_test::messageOf(offer), Utils::getString("soft_controller_management_buy_vip_tip"));
        // The offer leaves the list in view, where the question about covering hides it.
        EXPECT_TRUE(listVisible());
        click(offer->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    }
    // Without VIP the click stops at the offer, so the picked row does not become current as it
    // does when covering is allowed.
    EXPECT_EQ(current(), "L3");
    EXPECT_TRUE(saves.empty());
}

} // namespace
