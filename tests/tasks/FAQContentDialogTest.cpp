// The answer dialog as a user meets it: the vote sent once when the answer
// leaves the screen, the way to the feedback page, the answer page in its
// web view (or the summary of a question without one), and paging it with
// the stick, the D-pad and the keys; an answer that does not load says so
// in its place, and its retry loads it once it is there.
#include "HelpTestSupport.h"
#include "api_support/PageLoadFailures.h"
#include "testing/Patience.h"
#include "WebViewTestSupport.h"
#include "base/CCController.h"
#include "tasks/AdviseScene.h"
#include "tasks/FAQContentDialog.h"
#include "tasks/FAQItem.h"
#include "tasks/FAQList.h"
#include "tasks/FAQScene.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"

namespace help_test {
namespace {

// Every test starts on the FAQ page opened with the stock catalogue, reaches the dialog through a
// card of the first category, and judges it by the requests that api recorded, by the dialog's
// widgets or by pixels of its web view. The tests share the member `page`, since open() goes
// through it: a test that pops the FAQ and opens it anew has to store the new page there before
// calling open() again.
class FAQContentDialogTest : public HelpFixture {
protected:
    void SetUp() override {
        HelpFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        api.answer("question", "is_useful_v20", webapitest::WebApiTestServer::success());
        serveCatalogue(faqCatalogue());
        page = openFaq();
        // open() and the tests index the first category without a check, so a short column has to
        // stop the test here.
        ASSERT_EQ(3u, page->getCategoryButtons().size());
    }

    // Opens a question of the first category by its card.
    FAQContentDialog* open(int index) {
        // The list hangs on its category button as user data. The index counts cards from zero: in
        // the stock catalogue 0 is question 101 and 1 is question 102.
        auto* list = static_cast<FAQList*>(page->getCategoryButtons()[0]->getUserData());
        // The category is selected before the card is pressed, so the card's list is the current
        // one whatever was selected before.
        click(page->getCategoryButtons()[0]);
        pressWidget(static_cast<FAQItem*>(list->getItem(index))->getButton());
        auto* dialog = shown<FAQContentDialog>();
        // A fatal ASSERT cannot stand in a function that returns a value, so a missing dialog is
        // recorded as a failure and null still goes back to the caller.
        EXPECT_NE(nullptr, dialog);
        return dialog;
    }
    // Leaves by the pad's back key, code 1005, and pumps frames until the dialog is gone. Counts
    // of votes taken after this call therefore belong to a dialog that has really left.
    void close() {
        padStroke(1005);
        EXPECT_TRUE(pumpUntil([&] { return shown<FAQContentDialog>() == nullptr; }));
    }
    // Read afresh from the recorded requests at each call, so the size is a running total for the
    // test and back() is the latest vote.
    std::vector<webapitest::WebApiRequest> votes() const { return callsOf("question", "is_useful_v20"); }

    // Set by SetUp, and replaced by the tests that reopen the FAQ with another catalogue.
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
    // Vote 1 is the solved button and vote 2 the other one. Only vote 2 may bring up the feedback
    // button.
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
        // In the first round `expected` is still 0, so this also proves that the dialog closed
        // without a vote sent nothing.
        EXPECT_EQ(expected, votes().size()) << "nothing goes at the click";
        close();
        // Raised only after the close, because leaving the screen is what sends the vote: 0 before
        // the first close and 1 after it, then 2 after the second.
        ++expected;
        ASSERT_TRUE(api.waitForQueries(api.queries().size(), cocos2d::testing::kPatience));
        ASSERT_TRUE(pumpUntil([&] { return votes().size() == expected; }));
        const auto vote = votes().back();
        EXPECT_EQ(c.id, vote.param("question_id"));
        EXPECT_EQ(std::to_string(c.vote), vote.param("is_useful"));
        EXPECT_EQ(webapi_test::kDevice, vote.param("deviceid"));
        EXPECT_EQ(webapi_test::kToken, vote.param("logintoken"));
    }
    // A second more of frames gives a late duplicate the time to show up. Three dialogs were
    // closed and two of them had a vote.
    pump.advance(1.0);
    EXPECT_EQ(2u, votes().size()) << "the closed dialogs sent nothing more";
}

TEST_F(FAQContentDialogTest, APagePushedOverTheDialogSendsTheVoteAndTheAnswerShowsAgainOnReturn) {
    FAQContentDialog* dialog = open(0);
    ASSERT_TRUE(dialog->getAnswerView()->isVisible());
    pressWidget(dialog->getSolvedButton());
    // An empty page on top takes the dialog off the screen without closing it, which must count as
    // leaving for the vote.
    director()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    ASSERT_TRUE(pumpUntil([&] { return votes().size() == 1; }));
    EXPECT_EQ("1", votes()[0].param("is_useful"));
    EXPECT_FALSE(dialog->getAnswerView()->isVisible());
    director()->popScene();
    pump.frames(2);
    EXPECT_TRUE(dialog->getAnswerView()->isVisible());
    // The vote reads 0 again once it has been sent, so the close below finds nothing to send and
    // the total stays at one.
    EXPECT_EQ(0, dialog->getVote());
    close();
    pump.advance(0.5);
    EXPECT_EQ(1u, votes().size());
}

TEST_F(FAQContentDialogTest, OnlyTheDialogsBackHintShowsWhileItStandsAndThePagesComeBackAfter) {
    // The hint bars one sees: shown, and every node above them shown too.
    auto shownBars = [&] {
        std::vector<JoystickTipsWidget*> bars;
        for (JoystickTipsWidget* bar : webapi_test::descendantsOf<JoystickTipsWidget>(page)) {
            bool seen = true;
            // isVisible() tells a node's own flag only, so a bar under a hidden parent would still
            // count as shown without this walk up to the root.
            for (cocos2d::Node* node = bar; node && seen; node = node->getParent()) seen = node->isVisible();
            if (seen) bars.push_back(bar);
        }
        return bars;
    };
    // Kept as pointers, so the last check demands the very same bar back and not just one bar of
    // some kind.
    const std::vector<JoystickTipsWidget*> pageBars = shownBars();
    ASSERT_EQ(1u, pageBars.size());

    FAQContentDialog* dialog = open(0);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(std::vector<JoystickTipsWidget*>{dialog->getKeyHints()}, shownBars())
        << "one B pill, the dialog's, not two on top of each other";
    // Covered by another page and back: still the dialog's alone.
    director()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    director()->popScene();
    pump.frames(2);
    EXPECT_EQ(std::vector<JoystickTipsWidget*>{dialog->getKeyHints()}, shownBars());
    close();
    EXPECT_EQ(pageBars, shownBars()) << "the page's hints return with the page";
}

TEST_F(FAQContentDialogTest, NotSolvedLeadsToTheFeedbackPage) {
    // The reply for the feedback types is in place before the button opens the page; an empty list
    // is enough, as no type is chosen here.
    api.answer("UserFeedback", "get_feedback_type", webapitest::WebApiTestServer::success("\"feedback_type\":[]"));
    FAQContentDialog* dialog = open(1);
    pressWidget(dialog->getNotSolvedButton());
    ASSERT_TRUE(dialog->getFeedbackButton()->isVisible());
    // The not-solved press must also move the focus here, so that a pad user can go on without
    // searching.
    EXPECT_EQ(dialog->getFeedbackButton(), FocusManager::getFocusedWidget());
    pressFocused(dialog->getFeedbackButton());
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<AdviseScene*>(director()->getRunningVirtualScene()) != nullptr; }));
    // Nobody closes the dialog by hand in this test: the way to the feedback page has to send the
    // vote by itself.
    ASSERT_TRUE(pumpUntil([&] { return votes().size() == 1; }));
    EXPECT_EQ("2", votes()[0].param("is_useful"));
    EXPECT_EQ("102", votes()[0].param("question_id"));
    director()->popScene();
    pump.frames(3);
    EXPECT_EQ(nullptr, shown<FAQContentDialog>()) << "the dialog went before the feedback page came";
}

TEST_F(FAQContentDialogTest, TheAnswerPageShowsInItsViewOrTheSummaryWhereThereIsNone) {
    FAQContentDialog* dialog = open(0);
    cocos2d::experimental::ui::WebView* view = dialog->getAnswerView();
    EXPECT_EQ(pageUrl("/answers/markup.html"), view->getURL());
    // Waits until the page is really painted; before that the script further down could run
    // against a document that has no heading yet.
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 20, 650, webviewtest::colour("#1B2631")));
    EXPECT_EQ(1700, view->getPageWidth());
    EXPECT_EQ(700, view->getPageHeight());
    EXPECT_EQ(cocos2d::Vec2(960, 580), view->getPosition());
    EXPECT_EQ("修改密码", webviewtest::evaluate(pump, view, "document.querySelector('h1').textContent"));
    EXPECT_FALSE(dialog->getSummaryText()->isVisible());
    EXPECT_TRUE(spawned.empty()) << "nothing goes to a browser";
    close();

    // A question without an answer page shows its summary instead.
    Json::Value catalogue = faqCatalogue();
    // Only the first question loses its link, so the same card that showed a web page above now
    // has to show its summary.
    catalogue["question"][0]["question_detail"][0]["link_url"] = "";
    serveCatalogue(catalogue);
    // The open page still holds the buttons built from the old catalogue, so it is popped and a
    // new one opened to fetch the changed one.
    director()->popScene();
    pump.frames(2);
    page = openFaq();
    dialog = open(0);
    EXPECT_EQ("", dialog->getAnswerView()->getURL());
    EXPECT_TRUE(dialog->getSummaryText()->isVisible());
    EXPECT_EQ("在个人信息页修改密码", dialog->getSummaryText()->getString());
}

TEST_F(FAQContentDialogTest, AnAnswerThatDoesNotLoadSaysSoAndTheRetryLoadsItOnceItIsThere) {
    using webapi_test::RetryWay;
    struct Case {
        RetryWay way;
        bool refused;  // else the page server drops the request
    };
    // Each way of pressing the retry is tried once, and both kinds of failure occur: a request
    // dropped by a running server, and a port that refuses the connection.
    const Case cases[] = {{RetryWay::Enter, false}, {RetryWay::PadA, true}, {RetryWay::Tap, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(webapi_test::nameOf(c.way));
        // Stays unstarted until the retry in the refused case, where it takes over the very port
        // that refused the first load.
        testserver::HttpTestServer later;
        webapi_test::RefusedPort refused;
        const int port = refused.port();
        // The server that will answer the retry, so the hits below are counted in the right place
        // for either kind of failure.
        testserver::HttpTestServer& site = c.refused ? later : pages;
        Json::Value catalogue = faqCatalogue();
        catalogue["question"][0]["question_detail"][0]["link_url"] =
            c.refused ? "http://127.0.0.1:" + std::to_string(port) + "/answers/late.html" : "PAGES/answers/late.html";
        // Set before the dialog opens, because opening it already starts the load that has to
        // fail.
        if (!c.refused) pages.setReply("/answers/late.html", webapi_test::droppedReply());
        serveCatalogue(catalogue);
        director()->popScene();
        pump.frames(2);
        page = openFaq();
        FAQContentDialog* dialog = open(0);
        ASSERT_NE(nullptr, dialog);
        PageLoadFailure* failure = dialog->getLoadFailure();
        ASSERT_TRUE(webapi_test::cameToLoadFailure(pump, failure, dialog->getAnswerView()));
        // The keys that page the answer also lead back to the retry.
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
        EXPECT_EQ(failure->getRetryButton(), FocusManager::getFocusedWidget());

        if (c.refused) {
            // The port has to be given up before the server can bind it; the other order would
            // make start() fail.
            refused.release();
            ASSERT_TRUE(later.start("127.0.0.1", port));
        }
        // Counted after the failed load, so the check below sees the retry alone. In the refused
        // case the server has only just started, so the count goes from 0 to 1.
        const int before = site.hits("/answers/late.html");
        // The good page is in place before the press, since the retry asks for it at once.
        site.setReply("/answers/late.html", webapi_test::htmlPage(webviewtest::stripesPage(12)));
        webapi_test::pressRetry(pump, failure, c.way, [this] { padStroke(cocos2d::Controller::BUTTON_A); });
        EXPECT_TRUE(webviewtest::waitForPixel(pump, dialog->getAnswerView(), 850, 350, webviewtest::stripeColour(0)));
        EXPECT_FALSE(failure->isShowing());
        EXPECT_EQ(before + 1, site.hits("/answers/late.html"));
        EXPECT_TRUE(dialog->getSolvedButton()->isVisible()) << "the retry is no vote";
        close();
        later.stop();
    }
}

TEST_F(FAQContentDialogTest, TheStickPagesOncePerPushAndTheKeysOncePerPress) {
    FAQContentDialog* dialog = open(2);
    cocos2d::experimental::ui::WebView* view = dialog->getAnswerView();
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 850, 350, webviewtest::stripeColour(0)));
    // Starts in the middle, at page 4, so that there is room to move both ways and no step is
    // swallowed by an end of the document.
    webviewtest::evaluate(pump, view, "scrollTo(0, 4 * 700)");
    // Where the answer stands, in pages of the view's height.
    auto pages = [&] {
        const int y = webviewtest::scrollY(pump, view);
        // A stop between two pages gives -1 and fails the comparison: 3500 is page 5, while 3400
        // is no page at all.
        return y % 700 == 0 ? y / 700 : -1;
    };
    ASSERT_EQ(4, pages());
    // The axis takes raw values up to 32767, and negative is down: -0.6 of the travel is about
    // -19660.
    const int stickY = cocos2d::Controller::JOYSTICK_LEFT_Y;
    // Down past half travel, held and pushed further: one page.
    padAxis(stickY, -0.6f * 32767);
    padAxis(stickY, -0.9f * 32767);
    // Three readings on the same side of the mark are one push, so the answer goes from page 4 to
    // 5 and no further.
    padAxis(stickY, -1.0f * 32767);
    EXPECT_EQ(5, pages());
    // Back inside, then down again: one more.
    padAxis(stickY, -0.2f * 32767);
    // The reading of -0.2 ended the first push, so this one counts as new: page 6.
    padAxis(stickY, -0.7f * 32767);
    EXPECT_EQ(6, pages());
    // Straight from down to up crosses both marks: one page up.
    padAxis(stickY, 0.8f * 32767);
    EXPECT_EQ(5, pages());
    // Letting the stick go pages nothing. The answer stays on 5, and the D-pad's step makes it 6.
    padAxis(stickY, 0);
    padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
    EXPECT_EQ(6, pages());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(5, pages());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    // Two strokes are two presses, unlike a held stick: 5 becomes 7.
    EXPECT_EQ(7, pages());
    // Left and right are nothing to the answer.
    padAxis(cocos2d::Controller::JOYSTICK_LEFT_X, 0.9f * 32767);
    EXPECT_EQ(7, pages());
}

}  // namespace
}  // namespace help_test
