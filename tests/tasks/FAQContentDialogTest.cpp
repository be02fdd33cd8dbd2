// The answer dialog as a user meets it: the vote sent once when the answer
// leaves the screen, the way to the feedback page, paging with the stick
// and the keys, the answer page as text, and X for the browser.
#include "HelpTestSupport.h"
#include "base/CCController.h"
#include "tasks/AdviseScene.h"
#include "tasks/FAQContentDialog.h"
#include "tasks/FAQItem.h"
#include "tasks/FAQList.h"
#include "tasks/FAQScene.h"
#include "ui/FocusManager.h"
#include "ui/PageTextView.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace help_test {
namespace {

class FAQContentDialogTest : public HelpFixture {
protected:
    void SetUp() override {
        HelpFixture::SetUp();
        if (HasFatalFailure()) return;
        api.answer("question", "is_useful_v20", webapitest::WebApiTestServer::success());
        serveCatalogue(faqCatalogue());
        page = openFaq();
        ASSERT_EQ(3u, page->getCategoryButtons().size());
    }

    // Opens a question of the first category by its card.
    FAQContentDialog* open(int index) {
        auto* list = static_cast<FAQList*>(page->getCategoryButtons()[0]->getUserData());
        click(page->getCategoryButtons()[0]);
        pressWidget(static_cast<FAQItem*>(list->getItem(index))->getButton());
        auto* dialog = shown<FAQContentDialog>();
        EXPECT_NE(nullptr, dialog);
        return dialog;
    }
    void close() {
        padStroke(1005);
        EXPECT_TRUE(pumpUntil([&] { return shown<FAQContentDialog>() == nullptr; }));
    }
    std::vector<webapitest::WebApiRequest> votes() const { return callsOf("question", "is_useful_v20"); }

    FAQScene* page = nullptr;
};

TEST_F(FAQContentDialogTest, TheVoteGoesOnceWhenTheAnswerLeavesTheScreen) {
    // No vote: nothing. Then each vote, closed, sends exactly one.
    open(0);
    close();
    struct Case {
        int index;
        int vote;
        const char* id;
    };
    const std::vector<Case> cases = {{0, 1, "101"}, {1, 2, "102"}};
    size_t expected = 0;
    for (const Case& c : cases) {
        FAQContentDialog* dialog = open(c.index);
        pressWidget(c.vote == 1 ? dialog->getSolvedButton() : dialog->getNotSolvedButton());
        EXPECT_FALSE(dialog->getSolvedButton()->isVisible());
        EXPECT_FALSE(dialog->getNotSolvedButton()->isVisible());
        EXPECT_TRUE(dialog->getThanksText()->isVisible());
        EXPECT_EQ(c.vote == 2, dialog->getFeedbackButton()->isVisible());
        pump.frames(3);
        EXPECT_EQ(expected, votes().size()) << "nothing goes at the click";
        close();
        ++expected;
        ASSERT_TRUE(api.waitForQueries(api.queries().size(), std::chrono::seconds(1)));
        ASSERT_TRUE(pumpUntil([&] { return votes().size() == expected; }));
        const auto vote = votes().back();
        EXPECT_EQ(c.id, vote.param("question_id"));
        EXPECT_EQ(std::to_string(c.vote), vote.param("is_useful"));
        EXPECT_EQ(webapi_test::kDevice, vote.param("deviceid"));
        EXPECT_EQ(webapi_test::kToken, vote.param("logintoken"));
    }
    pump.advance(1.0);
    EXPECT_EQ(2u, votes().size()) << "the closed dialogs sent nothing more";
}

TEST_F(FAQContentDialogTest, APagePushedOverTheDialogSendsTheVoteAndTheAnswerShowsAgainOnReturn) {
    FAQContentDialog* dialog = open(0);
    ASSERT_TRUE(dialog->getAnswerView()->isVisible());
    pressWidget(dialog->getSolvedButton());
    director()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    ASSERT_TRUE(pumpUntil([&] { return votes().size() == 1; }));
    EXPECT_EQ("1", votes()[0].param("is_useful"));
    EXPECT_FALSE(dialog->getAnswerView()->isVisible());
    director()->popScene();
    pump.frames(2);
    EXPECT_TRUE(dialog->getAnswerView()->isVisible());
    EXPECT_EQ(0, dialog->getVote());
    close();
    pump.advance(0.5);
    EXPECT_EQ(1u, votes().size());
}

TEST_F(FAQContentDialogTest, NotSolvedLeadsToTheFeedbackPage) {
    api.answer("UserFeedback", "get_feedback_type", webapitest::WebApiTestServer::success("\"feedback_type\":[]"));
    FAQContentDialog* dialog = open(1);
    pressWidget(dialog->getNotSolvedButton());
    ASSERT_TRUE(dialog->getFeedbackButton()->isVisible());
    EXPECT_EQ(dialog->getFeedbackButton(), FocusManager::getFocusedWidget());
    pressFocused(dialog->getFeedbackButton());
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<AdviseScene*>(director()->getRunningVirtualScene()) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return votes().size() == 1; }));
    EXPECT_EQ("2", votes()[0].param("is_useful"));
    EXPECT_EQ("102", votes()[0].param("question_id"));
    director()->popScene();
    pump.frames(3);
    EXPECT_EQ(nullptr, shown<FAQContentDialog>()) << "the dialog went before the feedback page came";
}

TEST_F(FAQContentDialogTest, TheAnswerShowsAsTextOrItsSummary) {
    FAQContentDialog* dialog = open(0);
    ASSERT_TRUE(pumpUntil([&] { return dialog->getAnswerView()->getState() == PageTextView::State::Loaded; }));
    EXPECT_EQ(0u, dialog->getAnswerView()->getShownText().find("修改密码\n"));
    close();
    dialog = open(1);
    ASSERT_TRUE(pumpUntil([&] { return dialog->getAnswerView()->getState() == PageTextView::State::Failed; }));
    EXPECT_EQ("可以在登录页申诉", dialog->getAnswerView()->getShownText());

    // X opens the page in the browser, as an argument of its own.
    padStroke(FAQContentDialog::kKeyX);
    ASSERT_EQ(1u, spawned.size());
    EXPECT_EQ((std::vector<std::string>{"xdg-open", pageUrl("/answers/missing.html")}), spawned[0]);
}

TEST_F(FAQContentDialogTest, TheStickPagesOncePerPushAndTheKeysOncePerPress) {
    FAQContentDialog* dialog = open(2);
    PageTextView* view = dialog->getAnswerView();
    ASSERT_TRUE(pumpUntil([&] { return view->getState() == PageTextView::State::Loaded; }));
    const float height = view->getContentSize().height;
    const float top = view->getInnerContainerPosition().y;
    ASSERT_LT(top, -3 * height);
    auto y = [&] { return view->getInnerContainerPosition().y; };
    const int stickY = cocos2d::Controller::JOYSTICK_LEFT_Y;
    // Down past half travel, held and pushed further: one page.
    padAxis(stickY, -0.6f * 32767);
    padAxis(stickY, -0.9f * 32767);
    padAxis(stickY, -1.0f * 32767);
    EXPECT_FLOAT_EQ(top + height, y());
    // Back inside, then down again: one more.
    padAxis(stickY, -0.2f * 32767);
    padAxis(stickY, -0.7f * 32767);
    EXPECT_FLOAT_EQ(top + 2 * height, y());
    // Straight from down to up crosses both marks: one page up.
    padAxis(stickY, 0.8f * 32767);
    EXPECT_FLOAT_EQ(top + height, y());
    padAxis(stickY, 0);
    padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
    EXPECT_FLOAT_EQ(top + 2 * height, y());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_FLOAT_EQ(top + height, y());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_FLOAT_EQ(top + 3 * height, y());
    // Left and right are nothing to the answer.
    padAxis(cocos2d::Controller::JOYSTICK_LEFT_X, 0.9f * 32767);
    EXPECT_FLOAT_EQ(top + 3 * height, y());
}

}  // namespace
}  // namespace help_test
