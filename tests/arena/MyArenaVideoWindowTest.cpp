// The saved battle videos page in a real window (under Xvfb with Mesa's
// software OpenGL): the grid of tiles with the focused one lit, and a tile's
// actions dialog with its focused row; the picture written beside the test
// and checked at chosen points.
#include "ArenaVideoTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "arena/MyArenaVideoGridView.h"
#include "arena/MyArenaVideoListItem.h"
#include "arena/MyArenaVideoScene.h"
#include "arena/ProcessBattleVideoDialog.h"
#include "arena/ProcessBattleVideoDialogItem.h"
#include "ui/UIListView.h"
#include "core/NodeUtils.h"
#include "ui/FocusManager.h"
#include "ui/UIText.h"

namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class MyArenaVideoWindow : public webapi_test::InWindow<arena_video_test::VideoPagesFixture> {
protected:
    MyArenaVideoWindow() : InWindow("saved battle videos") {}
};

TEST_F(MyArenaVideoWindow, TheGridShowsTwoTilesToARowWithTheFocusedOneLit) {
    edit([](State& s) {
        for (int i = 1; i <= 6; ++i) s.saved.append(arena_video_test::battleVideo(i, "录像" + std::to_string(i)));
    });
    auto* page = push(MyArenaVideoScene::create(-1, false));
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_NE(page->getGrid(), nullptr);
    MyArenaVideoListItem* first = page->getGrid()->itemAt(0);
    MyArenaVideoListItem* second = page->getGrid()->itemAt(1);
    MyArenaVideoListItem* third = page->getGrid()->itemAt(2);
    ASSERT_TRUE(first && second && third);
    ASSERT_EQ(FocusManager::getFocusedWidget(), first);
    captureTo(MY_ARENA_VIDEO_SCREENSHOT, 3);

    const WorldFrame a = NodeUtils::getWorldFrame(first);
    const WorldFrame b = NodeUtils::getWorldFrame(second);
    const WorldFrame c = NodeUtils::getWorldFrame(third);
    EXPECT_NEAR(a.top, b.top, 1) << "two to a row";
    EXPECT_LT(c.top, a.bottom + 1) << "the third starts the next row";

    // The cover's default picture fills the tile's left part.
    EXPECT_TRUE(nearColour(at(a.left + 160, (a.bottom + a.top) / 2), Pixel{43, 47, 58}, 14));
    // The focused tile wears the green frame, its neighbour the grey one.
    const Pixel lit = at(a.left + 420, a.top - 1.5f);
    const Pixel plain = at(b.left + 420, b.top - 1.5f);
    EXPECT_GT(lit[1], lit[0] + 60) << lit[0] << "," << lit[1] << "," << lit[2];
    EXPECT_LT(std::abs(plain[1] - plain[0]), 40) << plain[0] << "," << plain[1] << "," << plain[2];
    // The title is drawn in its grey at the top left.
    const WorldFrame title = NodeUtils::getWorldFrame(page->getTitle());
    bool inked = false;
    for (float x = title.left; x < title.right && !inked; x += 2) {
        const Pixel p = at(x, (title.bottom + title.top) / 2);
        inked = p[0] > 120 && p[1] > 120 && p[2] > 120;
    }
    EXPECT_TRUE(inked) << "the title's text";
}

// The focused row of a tile's actions (观看录像 first) shows its lit plate
// and, over it, its words.
TEST_F(MyArenaVideoWindow, TheFocusedActionRowShowsItsWordsOverItsPlate) {
    edit([](State& s) { s.saved.append(arena_video_test::battleVideo(1, "录像1")); });
    auto* page = push(MyArenaVideoScene::create(-1, false));
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_NE(page->getGrid(), nullptr);
    ASSERT_NE(page->getGrid()->itemAt(0), nullptr);
    click(pump, page->getGrid()->itemAt(0));
    ProcessBattleVideoDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* shown : catalogue_test::dialogsOf<ProcessBattleVideoDialog>()) dialog = shown;
        return dialog != nullptr;
    }));
    auto* list =
        dynamic_cast<cocos2d::ui::ListView*>(dialog->getContent()->getChildByTag(ProcessBattleVideoDialog::kListTag));
    ASSERT_NE(list, nullptr);
    auto* watch = dynamic_cast<ProcessBattleVideoDialogItem*>(list->getItem(0));
    ASSERT_NE(watch, nullptr);
    pump.frames(3);
    ASSERT_EQ(FocusManager::getFocusedWidget(), watch);
    ASSERT_TRUE(watch->getChildByTag(ProcessBattleVideoDialogItem::kHighlightTag)->isVisible()) << "the lit plate";
    captureTo(MY_ARENA_VIDEO_ACTIONS_SCREENSHOT, 3);

    const WorldFrame words = NodeUtils::getWorldFrame(watch->getLabel());
    int inked = 0;
    for (float x = words.left; x < words.right; x += 1) {
        const Pixel p = at(x, (words.bottom + words.top) / 2);
        inked += p[0] > 150 && p[1] > 150 && p[2] > 150;
    }
    EXPECT_GE(inked, 8) << "the row's words, white over the plate";
}

}  // namespace
