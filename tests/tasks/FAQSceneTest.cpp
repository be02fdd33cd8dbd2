// The FAQ page as a user meets it: the category column and its lists, the
// delayed switch while walking the column, the back rule, paging with LT
// and RT, and a question opened from the router's "sub_id".
#include <climits>

#include "HelpTestSupport.h"
#include "core/Utils.h"
#include "tasks/FAQContentDialog.h"
#include "tasks/FAQItem.h"
#include "tasks/FAQList.h"
#include "tasks/FAQScene.h"
#include "tasks/TasksPages.h"
#include "ui/PageRegistry.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace help_test {
namespace {

using cocos2d::EventKeyboard;

// Each test serves its own catalogue before it opens the page, because the page asks for the list
// as it opens. Selection and focus are checked apart: the current list tells which category is
// selected, while the focus may already stand on another button, since the list follows a walk
// down the column only after a delay. Time moves by pump.advance, so the tests choose on which
// side of a delay they look.
class FAQSceneTest : public HelpFixture {
protected:
    // Good for category buttons alone: the cast is unchecked, and another button's user data would
    // be taken for a list.
    static FAQList* listOf(cocos2d::ui::Button* button) { return static_cast<FAQList*>(button->getUserData()); }
    // Null while no answer dialog is on the screen, which the tests use both to wait for one and
    // to prove there is none.
    FAQContentDialog* openDialog() const { return shown<FAQContentDialog>(); }
};

TEST_F(FAQSceneTest, EachCategoryHasItsButtonAndListAndTheFirstIsShown) {
    serveCatalogue(faqCatalogue());
    FAQScene* page = openFaq();
    const auto& buttons = page->getCategoryButtons();
    ASSERT_EQ(3u, buttons.size());
    const std::vector<std::string> titles = {"账号问题", "游戏问题", "充值问题"};
    // The third category has no questions but still gets a button and a list of its own.
    const std::vector<size_t> cards = {3, 14, 0};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(titles[i], buttons[i]->getTitleText());
        EXPECT_EQ(cards[i], listOf(buttons[i])->getItems().size());
        EXPECT_EQ(i == 0, listOf(buttons[i])->isVisible());
        // Green marks the selected category and grey the others, so exactly one title may be
        // green.
        EXPECT_EQ(i == 0 ? cocos2d::Color3B(35, 170, 55) : cocos2d::Color3B(188, 188, 188), buttons[i]->getTitleColor());
    }
    EXPECT_EQ(listOf(buttons[0]), page->getCurrentList());
    EXPECT_EQ(buttons[0], FocusManager::getFocusedWidget());
    const auto query = callsOf("Question", "get_all_question_v20").back();
    EXPECT_EQ(webapi_test::kDevice, query.param("deviceid"));
    EXPECT_EQ(webapi_test::kToken, query.param("logintoken"));
    // Only the presence of this parameter is checked, not its value.
    EXPECT_TRUE(query.has("pid"));

    // A card shows its question; the empty category selects but keeps the focus.
    FAQItem* card = listOf(buttons[0])->firstItem();
    ASSERT_NE(nullptr, card);
    EXPECT_EQ("如何修改密码", card->getTitle()->getString());
    EXPECT_EQ("在个人信息页修改密码", card->getDescription()->getString());
    pressWidget(buttons[2]);
    EXPECT_EQ(listOf(buttons[2]), page->getCurrentList());
    // There is no card to move to in an empty category, so the focus stays on the button that was
    // pressed.
    EXPECT_EQ(buttons[2], FocusManager::getFocusedWidget());
    pressWidget(buttons[0]);
    // With cards in the list the same press moves the focus on to the first of them.
    EXPECT_EQ(card->getButton(), FocusManager::getFocusedWidget());
    EXPECT_TRUE(card->getFocusFrame()->isVisible());
}

TEST_F(FAQSceneTest, AnEmptyCatalogueOrAFailureShowsNothing) {
    Json::Value empty;
    // A zero `ret` with an empty array is a success without questions, so no toast may appear,
    // unlike in the two failures below.
    empty["ret"] = 0;
    empty["msg"] = "ok";
    empty["question"] = Json::Value(Json::arrayValue);
    serveCatalogue(empty);
    FAQScene* page = openFaq();
    EXPECT_TRUE(page->getCategoryButtons().empty());
    EXPECT_EQ(nullptr, page->getCurrentList());
    // RT and LT with no current list have to pass without effect.
    padStroke(1018);
    padStroke(1017);
    EXPECT_TRUE(toasts().empty());
    // Without a column the back key leaves at once.
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == root; }));

    // A refused list shows its message; a failed transfer the error with its
    // code, never the raw body.
    api.answer("Question", "get_all_question_v20", webapitest::WebApiReply::failure(3, "维护中"));
    openFaq();
    // Compared as a whole vector, so a second toast beside the expected one fails too.
    EXPECT_TRUE(pumpUntil([&] { return toasts() == std::vector<std::string>{"维护中"}; })) << ::testing::PrintToString(toasts());
    // Without this the next wait would be satisfied at once by the message of the refused list.
    clearToasts();
    director()->popScene();
    pump.frames(2);
    api.answer("Question", "get_all_question_v20", webapitest::WebApiReply::withStatus(502, "<html>bad gateway</html>"));
    FAQScene* failed = openFaq();
    EXPECT_TRUE(failed->getCategoryButtons().empty());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    const std::string shownText = toasts().front();
    EXPECT_EQ(std::string::npos, shownText.find("bad gateway")) << shownText;
    const std::string httpError = Utils::getString("common_http_error");
    // Only the text before the bracket is compared, since the part after it is filled in for each
    // error. Were there no bracket, find() would give npos and the whole text would be compared.
    EXPECT_EQ(httpError.substr(0, httpError.find('(')), shownText.substr(0, httpError.find('('))) << shownText;
}

TEST_F(FAQSceneTest, WalkingTheColumnSwitchesTheListOnceAfterTheLastMove) {
    serveCatalogue(faqCatalogue());
    FAQScene* page = openFaq();
    // A copy of the buttons; the pointers stay good as long as the page does.
    const auto buttons = page->getCategoryButtons();
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(buttons[1], FocusManager::getFocusedWidget());
    // Still inside the delay, so the second move has to start the wait over instead of letting the
    // first one run out.
    pump.advance(0.5);
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(buttons[2], FocusManager::getFocusedWidget());
    pump.advance(0.6);
    // A timer left running from the first move would have switched by now; the one restarted by
    // the second move has not.
    EXPECT_EQ(listOf(buttons[0]), page->getCurrentList()) << "1.1 s after the first move, 0.6 after the last";
    EXPECT_FALSE(listOf(buttons[1])->isVisible());
    // Now 0.9 s after the last move, so the delay has to end somewhere between 0.6 and 0.9 s. The
    // list passed on the way is skipped altogether.
    pump.advance(0.3);
    EXPECT_EQ(listOf(buttons[2]), page->getCurrentList());
    EXPECT_TRUE(listOf(buttons[2])->isVisible());
    EXPECT_FALSE(listOf(buttons[0])->isVisible());
    EXPECT_EQ(cocos2d::Color3B(35, 170, 55), buttons[2]->getTitleColor());

    // Leaving the column for a card before the timer leaves the list alone.
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    pressWidget(buttons[1]);  // selects the games and goes to its first card
    EXPECT_EQ(listOf(buttons[1]), page->getCurrentList());
    // Longer than the delay, so a switch still pending from the up key would have happened by now.
    pump.advance(1.0);
    EXPECT_EQ(listOf(buttons[1]), page->getCurrentList());
}

TEST_F(FAQSceneTest, TheColumnIsEnteredOnTheSelectedCategoryAndBackLeavesInTwoSteps) {
    serveCatalogue(faqCatalogue());
    FAQScene* page = openFaq();
    const auto buttons = page->getCategoryButtons();
    pressWidget(buttons[1]);
    FAQItem* card = listOf(buttons[1])->firstItem();
    ASSERT_EQ(card->getButton(), FocusManager::getFocusedWidget());
    // Left from the card lands on whichever button is nearest; the page
    // takes the focus on to the games.
    stroke(EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    // The first landing is corrected by the page, and the frames give it time to do so before the
    // focus is read.
    pump.frames(2);
    EXPECT_EQ(buttons[1], FocusManager::getFocusedWidget());
    // If the button landed on first had started a delayed switch of its own, it would show within
    // this second.
    pump.advance(1.0);
    EXPECT_EQ(listOf(buttons[1]), page->getCurrentList());

    // Puts the focus back on a card, because the first of the two back steps can only be seen from
    // there.
    FocusManager::setFocus(listOf(buttons[1])->firstItem()->getButton());
    padStroke(1005);
    EXPECT_EQ(buttons[1], FocusManager::getFocusedWidget()) << "back from a card: the selected category";
    // The first back press moves the focus and nothing else; the page may leave only when the
    // focus already stands in the column.
    EXPECT_EQ(page, director()->getRunningVirtualScene());
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == root; })) << "back again leaves";
}

TEST_F(FAQSceneTest, LtAndRtPageTheListByItsHeightAndStopAtTheEnds) {
    serveCatalogue(faqCatalogue());
    FAQScene* page = openFaq();
    // Down the column to the games; the list follows after its delay.
    stroke(EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    // Waits out the column's delay, so that the current list below is the games' and not the
    // accounts'.
    pump.advance(1.0);
    FAQList* list = page->getCurrentList();
    ASSERT_EQ(page->getCategoryButtons()[1]->getUserData(), list);
    // The sizes and positions read next are valid only after the layout has run.
    list->forceDoLayout();
    const float height = list->getContentSize().height;
    // The container's y at the top of the list, a negative number; the bottom is 0. With a view of
    // 800 and contents of 2000 it is -1200.
    const float d = static_cast<float>(static_cast<int>(height - list->getInnerContainerSize().height));
    ASSERT_LT(d, -height) << "the games' list is more than two views long";
    const float startY = list->getInnerContainerPosition().y;
    // The scroll is animated, so the position is read only after 0.7 s, when it has come to rest.
    auto settledY = [&] {
        pump.advance(0.7);
        return list->getInnerContainerPosition().y;
    };
    // The scroll lands on a whole percent of the distance, and the list then
    // snaps a card to its edge: within one card of the page's place.
    const float slack = list->getItem(1)->getContentSize().height;
    padStroke(1018);
    float y = settledY();
    // Paging down raises y by one view and stops at 0. In the example above -1200 becomes -400,
    // and the next page is cut from 400 to 0.
    EXPECT_NEAR(std::min(startY + height, 0.0f), y, slack) << "one view height down";
    padStroke(1018);
    EXPECT_NEAR(std::min(startY + 2 * height, 0.0f), settledY(), slack) << "two view heights down";
    // Strokes without a pause between them, more than the list has pages, must still stop at the
    // end and not run past it.
    for (int i = 0; i < 4; ++i) padStroke(1018);
    EXPECT_NEAR(0, settledY(), slack) << "the end";
    padStroke(1017);
    // One view up from the end at 0.
    EXPECT_NEAR(-height, settledY(), slack);
    for (int i = 0; i < 6; ++i) padStroke(1017);
    // Six pages up are more than enough to reach the top, where y has to stop at d.
    EXPECT_NEAR(d, settledY(), slack) << "the top";

    // A list that fits does not move: up to the accounts.
    stroke(EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(page->getCategoryButtons()[0], FocusManager::getFocusedWidget());
    pump.advance(1.0);
    FAQList* fits = page->getCurrentList();
    ASSERT_EQ(page->getCategoryButtons()[0]->getUserData(), fits);
    fits->forceDoLayout();
    pump.advance(0.7);
    // Read after a rest, so that movement left over from the layout is not taken for an effect of
    // the stroke.
    const float still = fits->getInnerContainerPosition().y;
    padStroke(1018);
    pump.advance(0.7);
    EXPECT_FLOAT_EQ(still, fits->getInnerContainerPosition().y);
}

TEST_F(FAQSceneTest, ASubIdOpensItsAnswerOnceAndACardOpensTheFirstOfItsId) {
    serveCatalogue(faqCatalogue());
    FAQScene* page = openFaq("{\"sub_id\":102}");
    FAQContentDialog* dialog = nullptr;
    // The answer can open only once the catalogue has arrived, so the test pumps until the dialog
    // is there and keeps it for the checks below.
    ASSERT_TRUE(pumpUntil([&] { return (dialog = openDialog()) != nullptr; }));
    EXPECT_EQ(102, dialog->getQuestionId());
    EXPECT_EQ("账号被封怎么办", dialog->getTitle()->getString());
    // The request is used up as the dialog opens; otherwise coming back to the page would open the
    // same answer again.
    EXPECT_TRUE(page->getPendingQuestion().empty());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([&] { return openDialog() == nullptr; }));

    // A page pushed over the FAQ and popped again: no second dialog.
    director()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    director()->popScene();
    pump.frames(3);
    EXPECT_EQ(page, director()->getRunningVirtualScene());
    EXPECT_EQ(nullptr, openDialog());
    // The return to the page did not fetch the catalogue again: one call in all.
    EXPECT_EQ(1u, callsOf("Question", "get_all_question_v20").size()) << "the list stays";

    // Id 101 is in both categories: the account question opens. "7abc" is 7.
    pressWidget(page->getCategoryButtons()[1]);
    // The games' first card has id 101 as well. The lookup goes by id through the categories in
    // order, so it ends at the account question and not at the card's own.
    pressWidget(listOf(page->getCategoryButtons()[1])->firstItem()->getButton());
    ASSERT_NE(nullptr, dialog = openDialog());
    EXPECT_EQ(101, dialog->getQuestionId());
    EXPECT_EQ("如何修改密码", dialog->getTitle()->getString());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([&] { return openDialog() == nullptr; }));
    // The third account card, whose id in the catalogue starts with a digit and goes on with
    // letters.
    FAQItem* lettered = static_cast<FAQItem*>(listOf(page->getCategoryButtons()[0])->getItem(2));
    pressWidget(page->getCategoryButtons()[0]);
    pressWidget(lettered->getButton());
    ASSERT_NE(nullptr, dialog = openDialog());
    EXPECT_EQ(7, dialog->getQuestionId());
}

TEST_F(FAQSceneTest, TheRouterHandsOnlyASubIdOfZeroOrMoreToThePage) {
    // The pages have to be registered first, since makePage finds the FAQ by its number.
    registerTasksPages();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"sub_id":2})", R"({"sub_id":2})"}, {R"({"sub_id":0})", R"({"sub_id":0})"},
        {R"({"sub_id":-1})", ""}, {R"({"tab_id":3})", ""}, {"not json", ""}, {"", ""}};
    for (const auto& c : cases) {
        // The page is made but never run, so what it was handed is still waiting in the pending
        // question.
        auto* page = dynamic_cast<FAQScene*>(makePage(15, PageParams::fromJson(c.first)));
        ASSERT_NE(nullptr, page) << c.first;
        // An accepted parameter arrives as the same JSON text and a refused one as an empty
        // string. Zero is the lowest id let through: -1, a missing sub_id and broken JSON all end
        // up empty.
        EXPECT_EQ(c.second, page->getPendingQuestion()) << c.first;
    }
}

TEST(FAQItemId, IdsAreReadAsClampedLeadingDigits) {
    // Reading stops at the first character that is not a digit, and no digits give 0. A minus
    // counts only before digits, so "-5" is -5 but "-" is 0. A leading space is not skipped, so "
    // 3" is 0. Numbers too large for an int stop at its limits instead of wrapping, and leading
    // zeros do not mean octal: "0012" is 12.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42}, {"7abc", 7}, {"abc", 0}, {"", 0}, {"-5", -5}, {"-", 0},
        {"99999999999", 2147483647}, {"-99999999999", INT_MIN}, {" 3", 0}, {"0012", 12}};
    for (const auto& c : cases) EXPECT_EQ(c.second, FAQItem::parseId(c.first)) << c.first;
}

}  // namespace
}  // namespace help_test
