// A dialog over the game that holds the game's record: it waits for the
// record's end without costing a frame, closes on the frame after it, and
// a dialog gone first leaves nothing behind for that end to run.
#include "UiTestSupport.h"

#include <memory>

#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "ingame/GameRecordHandle.h"
#include "lobby/GameSceneParam.h"
#include "ui/Dialog.h"

namespace {

class RecordDialog : public Dialog {
public:
    static RecordDialog* create(cocos2d::Node* parent, GameSceneParam* game) {
        return createNodeWith<RecordDialog>([](RecordDialog* d) { return d->init(); }, parent, game);
    }
    RecordDialog(cocos2d::Node* parent, GameSceneParam* game) : Dialog(parent), record(game) {}

    GameRecordHandle record;
};

class GameRecordHandleTest : public UiTest {
protected:
    cocos2d::Scheduler* scheduler() const { return cocos2d::Director::getInstance()->getScheduler(); }

    // Shows a dialog holding the record and waits for its entry to end.
    RecordDialog* showOver(GameSceneParam* game) {
        RecordDialog* dialog = RecordDialog::create(page, game);
        if (!dialog) return nullptr;
        dialog->record.closeWhenGone(dialog);
        dialog->show();
        return pumpUntil([&] { return scheduler()->secondsUntilDue() > 0; }) ? dialog : nullptr;
    }
};

} // namespace

TEST_F(GameRecordHandleTest, TheDialogRestsWhileTheRecordLivesAndClosesTheFrameAfterItGoes) {
    auto game = std::make_unique<GameSceneParam>();
    RecordDialog* dialog = showOver(game.get());
    ASSERT_NE(dialog, nullptr) << "the dialog over a living record lets the loop rest";
    const cocos2d::RefPtr<Dialog> held(dialog);
    EXPECT_EQ(dialog->record.get(), game.get());
    pump.advance(5);
    EXPECT_TRUE(dialog->isShowing());
    EXPECT_GT(scheduler()->secondsUntilDue(), 0);

    game.reset();
    EXPECT_EQ(dialog->record.get(), nullptr);
    EXPECT_EQ(scheduler()->secondsUntilDue(), 0) << "the record's end wakes the loop";
    pump.frames(1);
    EXPECT_FALSE(dialog->isShowing()) << "closed on the first frame after";
}

TEST_F(GameRecordHandleTest, ADialogGoneFirstIsNotTouchedByTheRecordsEnd) {
    auto game = std::make_unique<GameSceneParam>();
    {
        RecordDialog* dialog = showOver(game.get());
        ASSERT_NE(dialog, nullptr);
        dialog->dismiss();
        dialog->removeFromParent();
    }
    pump.frames(2); // the dialog is destroyed with the pool
    // A second dialog over the same record still closes with it.
    RecordDialog* second = showOver(game.get());
    ASSERT_NE(second, nullptr);
    const cocos2d::RefPtr<Dialog> held(second);
    game.reset();
    pump.frames(1);
    EXPECT_FALSE(second->isShowing());
    pump.frames(2);
}

TEST_F(GameRecordHandleTest, ADialogOverARecordAlreadyGoneClosesOnTheNextFrame) {
    auto game = std::make_unique<GameSceneParam>();
    RecordDialog* dialog = RecordDialog::create(page, game.get());
    ASSERT_NE(dialog, nullptr);
    const cocos2d::RefPtr<Dialog> held(dialog);
    game.reset();
    dialog->record.closeWhenGone(dialog);
    dialog->show();
    EXPECT_TRUE(dialog->isShowing());
    pump.frames(1);
    EXPECT_FALSE(dialog->isShowing());

    // A handle without a record closes nothing.
    RecordDialog* free = showOver(nullptr);
    ASSERT_NE(free, nullptr);
    pump.frames(3);
    EXPECT_TRUE(free->isShowing());
}
