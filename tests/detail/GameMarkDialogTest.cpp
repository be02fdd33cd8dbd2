// The marks dialog: one row per mark, at most six in view; a row searches the
// catalogue for its mark, or hands it to the opener's callback.
#include <string>
#include <vector>

#include "DetailTestSupport.h"
#include "api_support/DrawOrder.h"
#include "api_support/OptionRowChecks.h"
#include "api/records/messages.h"
#include "catalogue/SearchResultList.h"
#include "catalogue/SearchScene.h"
#include "core/NodeUtils.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameMarkDialog.h"
#include "detail/GameVieoMoreOptionDilaogItem.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIListView.h"

namespace {

using namespace detail_test;
using cocos2d::Director;

// Most tests open the dialog straight from a list of marks. Two go through the detail page's marks
// button, so the page itself supplies the marks.
class GameMarkDialogTest : public DetailFixture {
protected:
    // A frame is run before the pointer is returned, so a test sees the dialog after it has been
    // through a frame and not as it was just built.
    GameMarkDialog* show(std::vector<std::string> marks) {
        GameMarkDialog* dialog = GameMarkDialog::create(std::move(marks));
        dialog->show();
        pump.frames(1);
        return dialog;
    }
    // Searches the running scene instead of taking a kept pointer, so it can still be asked after
    // the dialog has closed.
    static bool shown() {
        return !descendantsOf<GameMarkDialog>(Director::getInstance()->getRunningScene()).empty();
    }
    // The row's part that lies inside the list's view, in points.
    static float visiblePart(cocos2d::ui::ListView* list, cocos2d::ui::Widget* row) {
        // A row's position is relative to the inner container, which moves when the list scrolls.
        // Adding the container's offset gives the row's bottom edge in the list's own coordinates.
        const float bottom = list->getInnerContainerPosition().y + row->getPositionY();
        const float top = bottom + row->getContentSize().height;
        // The overlap of the row with the range from 0 to the list's height, clamped so that a row
        // outside gives 0 and not a negative number. In a list 600 high, a row from -100 to 0
        // gives 0, one from -40 to 60 gives 60, and one from 0 to 100 gives 100.
        return std::max(0.0f, std::min(top, list->getContentSize().height) - std::max(bottom, 0.0f));
    }
};

TEST_F(GameMarkDialogTest, SevenMarksMakeASixRowListThatScrollsToTheSeventh) {
    GameMarkDialog* dialog = show({"动作", "冒险", "科幻", "射击", "解谜", "竞速", "格斗"});
    cocos2d::ui::ListView* list = dialog->getMarkList();
    EXPECT_EQ(list->getTag(), 1001);
    // Six rows of 100 each. The seventh row is an item of the list but adds nothing to the height
    // of the view.
    EXPECT_EQ(list->getContentSize().height, 600);
    ASSERT_EQ(list->getItems().size(), 7u);
    auto* first = dynamic_cast<GameVieoMoreOptionDilaogItem*>(list->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTitle(), "动作");
    EXPECT_EQ(FocusManager::getFocusedWidget(), first);
    EXPECT_TRUE(first->getChildByTag(GameVieoMoreOptionDilaogItem::kTagSelection)->isVisible());
    // The lit first row's frame lies whole inside the list, which clips.
    const WorldFrame frame = NodeUtils::getWorldFrame(first->getChildByTag(GameVieoMoreOptionDilaogItem::kTagSelection));
    // Up is positive here, so the frame's top may equal the list's top but must not lie above it,
    // where the list would clip it.
    EXPECT_LE(frame.top, NodeUtils::getWorldFrame(list).top) << "the frame's top edge is cut";

    cocos2d::ui::Widget* seventh = list->getItem(6);
    // The first six rows fill the 600 of the view, so the seventh starts wholly below it.
    EXPECT_EQ(visiblePart(list, seventh), 0);
    // Focus starts on row 0, so six presses reach index 6.
    for (int i = 0; i < 6; ++i) stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), seventh);
    // 100 is the full height of a row; a list that scrolled too little would leave a smaller part
    // in view.
    EXPECT_EQ(visiblePart(list, seventh), 100) << "the list scrolled the seventh row into view";
    EXPECT_FALSE(first->getChildByTag(GameVieoMoreOptionDilaogItem::kTagSelection)->isVisible());
}

TEST_F(GameMarkDialogTest, NoMarksGiveAnEmptyListAndNoFocus) {
    // Kept as it is, null or not, because the test is about focus staying put and not about where
    // it was.
    cocos2d::ui::Widget* before = FocusManager::getFocusedWidget();
    GameMarkDialog* dialog = show({});
    EXPECT_EQ(dialog->getMarkList()->getContentSize().height, 0);
    EXPECT_EQ(FocusManager::getFocusedWidget(), before);
}

TEST_F(GameMarkDialogTest, WithACallbackARowHandsOverItsMarkAndTheDialogStays) {
    std::vector<std::string> chosen;
    GameMarkDialog* dialog = show({"动作", "冒险"});
    // Set after the dialog is shown, so a press must find a callback that arrives later than the
    // rows.
    dialog->setCallback([&](std::string mark) { chosen.push_back(mark); });
    cocos2d::ui::ListView* list = dialog->getMarkList();
    // The second row is used because the first has the focus on opening: a press that always
    // handed over the first mark would fail here.
    FocusManager::setFocus(list->getItem(1));
    stroke(KeyCode::KEY_ENTER);
    pump.frames(1);
    EXPECT_EQ(chosen, std::vector<std::string>{"冒险"});
    EXPECT_TRUE(shown());
    EXPECT_EQ(Director::getInstance()->getRunningVirtualScene(), root) << "no page was opened";
}

TEST_F(GameMarkDialogTest, WithoutOneARowOpensTheSearchForItsMark) {
    GameDetailLayer* layer = openPage(baseGame());
    ASSERT_NE(layer->getMarksBtn(), nullptr);
    // The listener is called directly with the button as its sender, so this test does not depend
    // on the button having the focus.
    layer->getMarksBtn()->getClickEventListener()(layer->getMarksBtn());
    pump.frames(1);
    // The page makes the dialog and returns no pointer to it, so the test looks it up in the
    // scene.
    std::vector<GameMarkDialog*> dialogs = descendantsOf<GameMarkDialog>(Director::getInstance()->getRunningScene());
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_EQ(dialogs[0]->getMarkList()->getItems().size(), 3u) << "the game's three marks";
    // The right key on a row acts as a press.
    FocusManager::setFocus(dialogs[0]->getMarkList()->getItem(2));
    stroke(KeyCode::KEY_RIGHT_ARROW);
    pump.frames(2);
    auto* search = dynamic_cast<SearchScene*>(Director::getInstance()->getRunningVirtualScene());
    ASSERT_NE(search, nullptr) << "the search page is on top of the detail page";
    EXPECT_EQ(search->getTextInput()->getString(), "科幻") << "the search field holds the mark";
    EXPECT_TRUE(search->getResultList()->isVisible()) << "and the page shows its results";
    EXPECT_FALSE(shown());
    // The fixture's root, the detail page and the search page: the search was pushed and did not
    // replace the page beneath it.
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 3);
}

// Walked by the keys from the page's 游戏标签, the lit row still reads its
// mark: the title stands over the selection frame, row after row.
TEST_F(GameMarkDialogTest, TheLitRowReadsItsMarkOverItsFrame) {
    GameDetailLayer* layer = openPage(baseGame());
    webapi_test::DrawOrder drawing;
    pressWidget(layer->getMarksBtn());
    pump.frames(2);
    std::vector<GameMarkDialog*> dialogs = descendantsOf<GameMarkDialog>(Director::getInstance()->getRunningScene());
    ASSERT_EQ(dialogs.size(), 1u);
    cocos2d::ui::ListView* list = dialogs[0]->getMarkList();
    ASSERT_EQ(list->getItems().size(), 3u);
    for (ssize_t i = 0; i < static_cast<ssize_t>(list->getItems().size()); ++i) {
        auto* row = dynamic_cast<GameVieoMoreOptionDilaogItem*>(list->getItem(i));
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->getTitle());
        // Opening the dialog lights row 0, so the key is pressed only for the rows after it.
        if (i > 0) stroke(KeyCode::KEY_DOWN_ARROW);
        // The frame draws the row that has just been lit, so the check below judges the new state.
        pump.frames(1);
        EXPECT_TRUE(webapi_test::litRowReadsItsTitle(drawing, row));
    }
}

}  // namespace
