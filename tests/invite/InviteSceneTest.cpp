// The invitation page as the user meets it: the centre's answer from the
// scripted web API, touches on the rows and buttons, the reward and exchange
// dialogs, and the award rules page paged by keys and the left stick, or,
// where it does not load, its notice and retry.
#include <json/json.h>
#include <json/writer.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "InviteTestSupport.h"
#include "api_support/PageLoadFailures.h"
#include "api_support/PictureWords.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "platform/CCGLView.h"
#include "platform/System.h"
#include "profile/AwardRuleScene.h"
#include "api_support/LayoutChecks.h"
#include "profile/InviteGetAwardUserDialog.h"
#include "profile/InviteListItem.h"
#include "profile/InvitePointExchangeDialog.h"
#include "profile/InviteScene.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/LabelFadeout.h"
#include "ui/PageLoadFailure.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "WebViewTestSupport.h"
#include "http/HttpTestServer.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"

namespace {

using namespace invite_test;

// A rules page of twelve bands of one view height (820) on a server of its
// own, and where the rules page stands in it, in pages.
struct RulesSite {
    // The height of one band and the distance one paging step scrolls. pages() and goTo() both
    // count in it, so it has to match the bands that stripesPage draws.
    static constexpr int kPageHeight = 820;

    // The reply is in place before open() can make a request, since the scene is created only
    // there.
    RulesSite() {
        server.start();
        testserver::HttpTestReply page = testserver::HttpTestReply::text(200, webviewtest::stripesPage(12));
        // Names the body as UTF-8 HTML, so the web view draws the bands as a page.
        page.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
        server.setReply("/rules", page);
    }
    // The rules page pushed, its page shown.
    AwardRuleScene* open(cocos2d::testing::FramePump& pump) {
        // Returns null both when no scene could be made and when the first band was not seen in
        // time. Callers assert on the result, because pages() and goTo() go through the stored
        // scene without a check of their own.
        scene = AwardRuleScene::create(server.url("/rules"));
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        // The colour of band 0 at one point inside the view tells that the page is loaded, drawn
        // and still at its top. Keys sent before that could scroll nothing and the page counts
        // would be off.
        const bool shown = webviewtest::waitForPixel(pump, scene->getWebView(), 850, 400, webviewtest::stripeColour(0));
        return shown ? scene : nullptr;
    }
    // Turns the scroll offset into whole pages: 1640 gives 2. An offset between pages, such as
    // 1200 with a rest of 380, gives -1, so a half-done or too long scroll fails the comparison
    // and is not rounded to a likely page.
    int pages(cocos2d::testing::FramePump& pump) const {
        const int y = webviewtest::scrollY(pump, scene->getWebView());
        return y % kPageHeight == 0 ? y / kPageHeight : -1;
    }
    // Jumps by script, past the page's own key and stick handling. Page 6 is offset 4920; with
    // twelve bands the last full page is 11, at 9020, so a start at 6 leaves room both ways.
    void goTo(cocos2d::testing::FramePump& pump, int page) const {
        webviewtest::evaluate(pump, scene->getWebView(), "scrollTo(0, " + std::to_string(page * kPageHeight) + ")");
    }

    testserver::HttpTestServer server;
    // A plain pointer to the scene that open() pushed; the director's stack keeps it alive, so it
    // serves only until that scene is popped.
    AwardRuleScene* scene = nullptr;
};

// Follows one answer through the page: first the labels built from its numbers, then the request
// that fetched it, then the rules address it carried, which the button hands to the web view.
TEST_F(InvitePage, TheAnswerFillsTheCountersCodeAndPointsAndTheRulesButtonOpensTheRules) {
    InviteScene* page = openPage(centre("ZV8K2Q", collectedUsers(1)));
    const InviteScene::Widgets& ui = page->widgets();
    EXPECT_EQ(ui.pointNumber->getString(), "200");
    EXPECT_EQ(ui.pointLine->getString(), Utils::formatLocalized("invite_point_count_lab", 200));
    EXPECT_EQ(ui.gotText->getString(), Utils::formatLocalized("invite_get_count_lab", 120));
    EXPECT_EQ(ui.notGotText->getString(), Utils::formatLocalized("invite_can_get_count_lab", 40));
    EXPECT_EQ(ui.codeLine->getString(), Utils::formatLocalized("invite_code_lab", "ZV8K2Q"));
    EXPECT_TRUE(ui.gotIcon->isVisible());
    // The coin stands 8 past its row's text, and the row is as wide as both.
    EXPECT_FLOAT_EQ(ui.gotIcon->getPositionX(), ui.gotText->getContentSize().width + 8);
    // The 8 is counted once, between text and coin. With a text 90 wide and a coin 30 wide the
    // coin stands at 98 and the row is 128 wide.
    EXPECT_FLOAT_EQ(ui.gotRow->getContentSize().width,
                    ui.gotText->getContentSize().width + ui.gotIcon->getContentSize().width + 8);
    // The answer held one user, so the picture for an empty list stays hidden.
    EXPECT_FALSE(ui.emptyPicture->isVisible());
    // The labels above were filled from an answer, so at least one request is recorded and front()
    // has something to return. The page's first request must already carry the device and the
    // login token.
    const webapitest::WebApiRequest request = callsOf("center").front();
    EXPECT_EQ(request.param("deviceid"), UserProfile::getInstance()->getDeviceId());
    EXPECT_EQ(request.param("logintoken"), UserProfile::getInstance()->getAccountLoginToken());

    click(ui.rulesButton);
    // A pushed scene becomes the running one only as frames pass, so the page is waited for. The
    // cast tells the rules page from whatever ran before it.
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<AwardRuleScene*>(runningPage()) != nullptr; }));
    auto* rules = dynamic_cast<AwardRuleScene*>(runningPage());
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->getWebView()->getURL(), "https://www.zerva.example/invite/rules");
    EXPECT_TRUE(opened.empty()) << "the page shows in the window, not in a browser";
}

// The rules button says what it opens: its pictures carry the words, the
// page gives it no title of its own.
TEST_F(InvitePage, TheRulesButtonsPicturesSayWhatItOpens) {
    InviteScene* page = openPage(centre("ZV8K2Q", collectedUsers(1)));
    cocos2d::ui::Button* rules = page->widgets().rulesButton;
    ASSERT_NE(rules, nullptr);
    // The normal and the pressed picture are both checked, so the words stay on the button while
    // it is held down. The comparison is with the whole list of words: an extra word fails as well
    // as a missing one.
    for (const std::string& file : {rules->getNormalFileName(), rules->getPressedFileName()}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(webapi_test::describedPicture(file).words(), std::vector<std::string>{"奖励规则"});
    }
    // A title written by the page would lie over the words already in the picture.
    EXPECT_TRUE(webapi_test::wordsWrittenOn(rules).empty());
}

// The first and the last of several rows are 175 high and the ones between are 140; a single row
// is 140 as well. Positions count from the cell's bottom: the first row's extra 35 lies above its
// item, which stays at 107 like the middle ones, while the last row's extra 35 lies below and
// lifts its item from 107 to 142.
TEST_F(InvitePage, RowsAreSizedAndPlacedByTheirCount) {
    struct Case {
        int users;
        std::vector<float> heights;
        std::vector<float> itemY;
    };
    // One user is the row that is first and last at once, two have no middle row, and five have
    // both ends and a middle.
    const Case cases[] = {
        {1, {140}, {70}},
        {2, {175, 175}, {107, 142}},
        {5, {175, 140, 140, 140, 175}, {107, 107, 107, 107, 142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.users);
        // A page of its own for each count, popped at the end of the round, so no cell laid out
        // for another count is measured.
        InviteScene* page = openPage(centre("C", collectedUsers(c.users)));
        cocos2d::extension::TableView* list = page->widgets().list;
        ASSERT_EQ(page->numberOfCellsInTableView(list), c.users);
        for (int i = 0; i < c.users; ++i) {
            EXPECT_FLOAT_EQ(page->tableCellSizeForIndex(list, i).height, c.heights[i]);
            // The table gives a cell only for a row it currently shows. The five rows add up to
            // 770, and all of them have to be in view for this loop to reach the last.
            auto* cell = list->cellAtIndex(i);
            ASSERT_NE(cell, nullptr);
            // The row's widget is the cell's child with tag 1; the scrolling case further down
            // finds it in the same way.
            auto* item = dynamic_cast<InviteListItem*>(cell->getChildByTag(1));
            ASSERT_NE(item, nullptr);
            EXPECT_FLOAT_EQ(item->getPositionY(), c.itemY[i]);
            EXPECT_FLOAT_EQ(item->getPositionX(), 35);
        }
        director()->popScene();
        pump.frames(2);
    }
}

// The picture follows the latest answer, not the first: an exchange elsewhere makes the page ask
// again, and the second answer brings two users.
TEST_F(InvitePage, AnEmptyListShowsThePictureAndALaterAnswerWithUsersHidesIt) {
    InviteScene* page = openPage(centre("C", Json::Value(Json::arrayValue)));
    EXPECT_TRUE(page->widgets().emptyPicture->isVisible());
    EXPECT_TRUE(rows(page).empty());

    // The new answer has to be in place before the event goes out, because the event is what makes
    // the page send its next request.
    api.answer("Yue", "center", text(centre("C", collectedUsers(2))));
    director()->getEventDispatcher()->dispatchCustomEvent(InviteScene::kExchangeSuccessEvent);
    // The old answer had no users, so a size of 2 can only come from the second one.
    ASSERT_TRUE(pumpUntil([&] { return page->users().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_FALSE(page->widgets().emptyPicture->isVisible());
}

// One user has all four steps collected and one has a reward waiting. The row's words and the
// place its click leads to both follow from these states.
TEST_F(InvitePage, AFullyCollectedUserOpensHisProfileAndAnyOtherTheRewardDialog) {
    Json::Value users(Json::arrayValue);
    // The four numbers are the states of the steps in row order: 0 is not reached, 1 is reached
    // with its reward still to collect, 2 is collected. Four times 2 leaves nothing to do, so this
    // row offers the friend's profile.
    users.append(invited(11, 10002, "done", {2, 2, 2, 2}));
    // A single 1 among the steps is enough for the row to offer a reward, in green.
    users.append(invited(12, 10003, "pending", {1, 0, 2, 0}));
    InviteScene* page = openPage(centre("C", users));
    std::vector<InviteListItem*> items = rows(page);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->widgets().status->getString(), Utils::getString("invite_frient_info_lab"));
    EXPECT_EQ(items[1]->widgets().status->getString(), Utils::getString("invite_get_award_lab"));
    EXPECT_EQ(items[1]->widgets().status->getTextColor(), cocos2d::Color4B(49, 237, 77, 255));

    // The dialog is tried before the profile, since the profile is a page of its own that covers
    // the list and its rows.
    click(items[1]);
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() != nullptr; }));
    auto* dialog = shown<InviteGetAwardUserDialog>();
    EXPECT_TRUE(dialog->getCollectButton()->isVisible());
    // Both plates hold their words, side by side on the panel.
    for (cocos2d::ui::Button* button : {dialog->getCollectButton(), dialog->getProfileButton()}) {
        EXPECT_TRUE(webapi_test::standsInside(button->getTitleRenderer(), button)) << button->getTitleText();
        EXPECT_TRUE(webapi_test::standsInside(button, dialog->getContent())) << button->getTitleText();
    }
    // The buttons could each fit the panel and still cover one another, so their distance is
    // checked on its own.
    EXPECT_TRUE(webapi_test::standApart(dialog->getCollectButton(), dialog->getProfileButton()));
    // The states table, step by step.
    const char* const wanted[] = {"invite_no_get_award_lab", "invite_nopass_award_lab", "invite_geted_award_lab",
                                  "invite_nopass_award_lab"};
    // The dialog shows a row for every step, also for those not reached, so the states {1, 0, 2,
    // 0} can be compared with the table index by index.
    auto stepRows = webapi_test::descendantsOf<InviteGetAwardUserDialogItem>(dialog->getSteps());
    ASSERT_EQ(stepRows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // State 1 at index 0 is the only one written in green; not reached and already collected
        // share the same grey, so these two differ by their words alone.
        EXPECT_EQ(stepRows[i]->widgets().state->getString(), Utils::getString(wanted[i])) << i;
        EXPECT_EQ(stepRows[i]->widgets().state->getTextColor(),
                  i == 0 ? cocos2d::Color4B(49, 237, 77, 255) : cocos2d::Color4B(188, 188, 188, 255));
    }
    // The purchase step pays no coin: only its points show.
    EXPECT_FALSE(stepRows[3]->widgets().coin->isVisible());
    // Without coins before them the points start at the left edge of the reward, with no gap left
    // over from the hidden coin.
    EXPECT_FLOAT_EQ(stepRows[3]->widgets().point->getPositionX(), 0);
    // Centred at 600 on the points alone; a step with coins spans both.
    const InviteGetAwardUserDialogItem::Widgets& pointsOnly = stepRows[3]->widgets();
    // The reward is placed by its middle, so its width has to shrink to the points. A width that
    // still counted the hidden coin would push the points off 600.
    EXPECT_FLOAT_EQ(pointsOnly.reward->getContentSize().width, pointsOnly.point->getContentSize().width);
    EXPECT_EQ(pointsOnly.reward->getPosition(), cocos2d::Vec2(600, 53));
    const InviteGetAwardUserDialogItem::Widgets& withCoins = stepRows[0]->widgets();
    EXPECT_TRUE(withCoins.coinPicture->isVisible());
    EXPECT_FLOAT_EQ(withCoins.coinPicture->getPositionX(), withCoins.coin->getContentSize().width + 2);
    // The 4 holds the 2 between the coin's number and its picture, and 2 more for the points after
    // it. A number 30 wide, a picture 24 wide and points 50 wide make 108, with the picture at 32.
    EXPECT_FLOAT_EQ(withCoins.reward->getContentSize().width,
                    withCoins.coin->getContentSize().width + withCoins.coinPicture->getContentSize().width +
                        withCoins.point->getContentSize().width + 4);
    // The closed dialog gets a few frames to go away, so that the next click reaches the row
    // behind it.
    dialog->dismiss();
    pump.frames(3);

    click(items[0]);
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<UserProfileScene*>(runningPage()) != nullptr; }));
    // The profile opens straight from the row, without the reward dialog in between.
    EXPECT_EQ(shown<InviteGetAwardUserDialog>(), nullptr);
}

// Three ways through the reward dialog: nothing to collect, a refusal that leaves it open for
// another try, and a success that closes it and loads the page again.
TEST_F(InvitePage, CollectingToastsClosesAndReloadsOnceAndARefusalStays) {
    Json::Value users(Json::arrayValue);
    users.append(invited(12, 10003, "pending", {1, 0, 2, 0}));
    // One step is collected and none is waiting. Since not all four are collected, the row still
    // opens the dialog and not the profile.
    users.append(invited(13, 10004, "seen", {2, 0, 0, 0}));
    InviteScene* page = openPage(centre("C", users));

    // A user with nothing to collect: only the profile button, centred.
    click(rows(page)[1]);
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() != nullptr; }));
    auto* seen = shown<InviteGetAwardUserDialog>();
    EXPECT_FALSE(seen->getCollectButton()->isVisible());
    EXPECT_EQ(seen->getProfileButton()->getPosition(), cocos2d::Vec2(574.5f, 56));
    // With the collect button hidden the focus has to start on the one button that remains, or the
    // keys would have nothing to act on.
    EXPECT_EQ(FocusManager::getFocusedWidget(), seen->getProfileButton());
    seen->dismiss();
    pump.frames(3);

    click(rows(page)[0]);
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() != nullptr; }));
    auto* dialog = shown<InviteGetAwardUserDialog>();
    // A refusal's toast is the answer's message with its code in brackets, so ret 3 with message x
    // reads x(3).
    api.answerOnce("Yue", "get_reward", R"({"ret":3,"msg":"x"})");
    click(dialog->getCollectButton());
    EXPECT_TRUE(toastShows("x(3)"));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The same dialog object is expected, not just some dialog: one closed and opened again would
    // not pass.
    EXPECT_EQ(shown<InviteGetAwardUserDialog>(), dialog);
    // The request names the invitation record, 12, and not the invited player's own id, 10003.
    EXPECT_EQ(callsOf("get_reward").back().param("id"), "12");

    clearToasts();
    // Counted before the click, since a success sends the next center request by itself.
    const size_t before = centreCalls();
    api.answerOnce("Yue", "get_reward", webapitest::WebApiTestServer::success());
    click(dialog->getCollectButton());
    EXPECT_TRUE(toastShows(Utils::getString("get_award_success_tips")));
    // The closing and the reload are awaited together, as nothing here fixes which of them comes
    // first.
    ASSERT_TRUE(pumpUntil([&] { return shown<InviteGetAwardUserDialog>() == nullptr && centreCalls() == before + 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The frames give a second reload time to show itself; without them the count would be read
    // before an extra request could go out.
    pump.frames(3);
    EXPECT_EQ(centreCalls(), before + 1);
}

// First the mapping from an option's values to its picture and words, with no page open, then the
// dialog itself with one option out of reach and one within it.
TEST_F(InvitePage, ExchangeOptionsShowTheirKindAndOnlyAffordableOnesAskToConfirm) {
    struct Case {
        int svip, exp, coin;
        std::string picture, text;
    };
    // The svip values are seconds: 2678400 is 31 days and reads as a month, 604800 is 7 days and a
    // week, 86400 is one day. The 14 days of 1209600 match neither month nor week and read as a
    // day. Where exp and coins are both given, the exp is shown: 50 and 100 make x50.
    const Case cases[] = {
        {2678400, 0, 0, "svip_icon.png", Utils::getString("invite_award_month_lab")},
        {604800, 0, 0, "svip_icon.png", Utils::getString("invite_award_week_lab")},
        {86400, 0, 0, "svip_icon.png", Utils::getString("invite_award_day_lab")},
        {1209600, 0, 0, "svip_icon.png", Utils::getString("invite_award_day_lab")},
        {0, 50, 100, "zerva_exp.png", "x50"},
        {0, 0, 100, "zerva_yuncoin.png", "x100"},
    };
    for (const Case& c : cases) {
        // A new entity in each round, so no value of the case before is carried over.
        ptc::invite_exchange_entity entity;
        entity.set_svip(c.svip);
        entity.set_exp(c.exp);
        entity.set_coin(c.coin);
        const invite_exchange::Reward reward = invite_exchange::rewardOf(entity);
        EXPECT_EQ(reward.picture, c.picture) << c.svip << "/" << c.exp;
        EXPECT_EQ(reward.text, c.text) << c.svip << "/" << c.exp;
    }

    InviteScene* page = openPage(centre("C", collectedUsers(1)));
    click(page->widgets().exchangeButton);
    ASSERT_TRUE(pumpUntil([&] { return shown<InvitePointExchangeDialog>() != nullptr; }));
    auto* exchange = shown<InvitePointExchangeDialog>();
    auto options = webapi_test::descendantsOf<InvitePointExchangeDialogItem>(exchange->getOptions());
    ASSERT_EQ(options.size(), 2u);
    // Grey marks a price the user can't pay and green one he can. The clicks below follow the same
    // split: the grey option only toasts, the green one asks.
    EXPECT_EQ(options[0]->getPrice()->getTextColor(), cocos2d::Color4B(188, 188, 188, 255));
    EXPECT_EQ(options[1]->getPrice()->getTextColor(), cocos2d::Color4B(49, 237, 77, 255));

    click(options[0]);
    EXPECT_TRUE(toastShows(Utils::getString("invite_point_less_tips")));
    EXPECT_EQ(shown<ExchangeTipsDilaog>(), nullptr);

    click(options[1]);
    ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() != nullptr; }));
    auto* confirm = shown<ExchangeTipsDilaog>();
    // The refusal leaves the confirmation open, so the same button can send the exchange again.
    // That is what the second half of this case does.
    api.answerOnce("Yue", "exchange", R"({"ret":7,"msg":"y"})");
    click(confirm->getConfirmButton());
    EXPECT_TRUE(toastShows("y(7)"));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(shown<ExchangeTipsDilaog>(), confirm);

    // A success closes the confirmation; the page reloads behind the
    // exchange dialog, which shows the points left.
    Json::Value after = centre("C", collectedUsers(1));
    // The answer to the reload says 100 points, where the page opened with 200, so the new number
    // can't be mistaken for the old one.
    after["result"]["account_info"]["usable_point"] = 100;
    // Set before the click: the successful exchange makes the page ask for center again at once,
    // and it must find this answer.
    api.answer("Yue", "center", text(after));
    api.answerOnce("Yue", "exchange", webapitest::WebApiTestServer::success());
    click(confirm->getConfirmButton());
    // The confirmation may close before the reload is answered, so both are awaited before the
    // exchange dialog's text is read.
    ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() == nullptr && page->accountInfo().usable_point() == 100; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // Both tries reach the server, the refused one and this one; back() is the later. The id is
    // that of the option chosen.
    EXPECT_EQ(callsOf("exchange").back().param("id"), "2");
    EXPECT_EQ(shown<InvitePointExchangeDialog>(), exchange);
    EXPECT_EQ(exchange->getUsablePoints()->getString(), Utils::formatLocalized("invite_can_use_point_lab", 100));
}

// By keys: the week of SVIP exchanged for 100 of the 200 points. The page
// reloads with 50 left, which afford it no more: the dialog says 50, greys
// the price, and the focus stays drawn on the row, whose Return now only
// says the points are too few.
TEST_F(InvitePage, AfterAnExchangeTheDialogShowsThePointsLeftAndWhatTheyAffordWithTheFocusKept) {
    InviteScene* page = openPage(centre("C", collectedUsers(1)));
    using Key = cocos2d::EventKeyboard::KeyCode;
    // Presses a key until the wanted widget has the focus, four times at most. How many presses it
    // takes depends on the layout, which this case leaves open; a widget out of reach gives false
    // and ends the case at its assertion.
    const auto focusBy = [this](Key key, cocos2d::ui::Widget* wanted) {
        for (int i = 0; i < 4 && FocusManager::getFocusedWidget() != wanted; ++i) {
            stroke(key);
            pump.frames(2);
        }
        return FocusManager::getFocusedWidget() == wanted;
    };
    // Only this first focus is set by hand. From here on the dialogs have to place and move it
    // themselves.
    FocusManager::setFocus(page->widgets().exchangeButton);
    stroke(Key::KEY_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return shown<InvitePointExchangeDialog>() != nullptr; }));
    auto* exchange = shown<InvitePointExchangeDialog>();
    const auto options = webapi_test::descendantsOf<InvitePointExchangeDialogItem>(exchange->getOptions());
    ASSERT_EQ(options.size(), 2u);
    ASSERT_TRUE(focusBy(Key::KEY_DOWN_ARROW, options[1]));
    stroke(Key::KEY_RETURN);
    ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() != nullptr; }));
    ASSERT_TRUE(focusBy(Key::KEY_RIGHT_ARROW, shown<ExchangeTipsDilaog>()->getConfirmButton()));

    // The next center answer lowers the usable points to 50 and raises the collected ones to 270,
    // both unlike the first answer's, so each label shows whether it was refreshed. The second
    // option is also marked as not usable.
    Json::Value after = centre("C", collectedUsers(1));
    after["result"]["account_info"]["usable_point"] = 50;
    after["result"]["account_info"]["got_point"] = 270;
    after["result"]["account_info"]["exchange"][1]["usable"] = 0;
    api.answer("Yue", "center", text(after));
    api.answerOnce("Yue", "exchange", webapitest::WebApiTestServer::success());
    // Taken before Return is pressed, so the reload that follows the exchange is the one that
    // raises it.
    const size_t reloads = centreCalls();
    stroke(Key::KEY_RETURN);
    ASSERT_TRUE(toastShows(Utils::getString("exchanget_success_tips")));
    // A new request alone is not enough: it is counted before its answer is applied. The 50 points
    // show that the page has taken the answer in.
    ASSERT_TRUE(pumpUntil([&] { return centreCalls() > reloads && page->accountInfo().usable_point() == 50; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);

    ASSERT_EQ(shown<InvitePointExchangeDialog>(), exchange);
    EXPECT_EQ(exchange->getUsablePoints()->getString(), Utils::formatLocalized("invite_can_use_point_lab", 50));
    EXPECT_EQ(exchange->getGotPoints()->getString(), Utils::formatLocalized("invite_get_count_lab", 270));
    // The list must still hold the very same row objects. The lines below use the pointers taken
    // before the exchange, which rows built anew would leave dangling, and the focus sits on one
    // of them. This is why it is an assertion that stops the case.
    ASSERT_EQ(webapi_test::descendantsOf<InvitePointExchangeDialogItem>(exchange->getOptions()), options);
    EXPECT_EQ(options[1]->getPrice()->getTextColor(), cocos2d::Color4B(188, 188, 188, 255));
    // Having the focus and being drawn with it are two states, so each is checked. A row restyled
    // by the refresh could keep the first and lose the second.
    EXPECT_EQ(FocusManager::getFocusedWidget(), options[1]);
    EXPECT_TRUE(options[1]->isHighlighted()) << "the focus is drawn where it was";

    stroke(Key::KEY_RETURN);
    EXPECT_TRUE(toastShows(Utils::getString("invite_point_less_tips")));
    // Frames in which a confirmation could still open, before its absence is checked.
    pump.frames(3);
    EXPECT_EQ(shown<ExchangeTipsDilaog>(), nullptr);
    // One request in all: the second Return ended at the toast and sent nothing.
    EXPECT_EQ(callsOf("exchange").size(), 1u);
}

TEST_F(InvitePage, TheInviteButtonShowsTheQrWithTheCodeOnlyWhenThereIsOne) {
    // Each code gets a page of its own, as the code comes with the center answer the page was
    // opened on.
    for (const std::string code : {"ZV8K2Q", ""}) {
        SCOPED_TRACE(code);
        InviteScene* page = openPage(centre(code, collectedUsers(1)));
        click(page->widgets().inviteButton);
        ASSERT_TRUE(pumpUntil([&] { return shown<TvShareVideoQrDialog>() != nullptr; }));
        auto* qr = shown<TvShareVideoQrDialog>();
        // The code stands between the address and the type, so the link ends in
        // code=ZV8K2Q&type=qrcode. With no code the dialog opens all the same and the parameter
        // stays without a value.
        EXPECT_EQ(qr->getLink(), "https://www.zerva.example/invite?code=" + code + "&type=qrcode");
        qr->dismiss();
        pump.frames(3);
        director()->popScene();
        pump.frames(2);
    }
}

// The page listens for the same event under the same name. When it leaves it may take away only
// its own listener; removing all listeners of that name would silence the other page too.
TEST_F(InvitePage, AnotherPagesExchangeListenerStillHearsAfterThePageLeft) {
    int heard = 0;
    // The callback holds a reference to the local counter, so this listener has to be removed
    // before the case ends.
    auto* other = director()->getEventDispatcher()->addCustomEventListener(
        InviteScene::kExchangeSuccessEvent, [&heard](cocos2d::EventCustom*) { ++heard; });
    openPage(centre("C", collectedUsers(1)));
    director()->popScene();
    pump.frames(2);
    // Counted after the page has left, so its own first request is not mistaken for a reload.
    const size_t before = centreCalls();
    director()->getEventDispatcher()->dispatchCustomEvent(InviteScene::kExchangeSuccessEvent);
    pump.frames(3);
    EXPECT_EQ(heard, 1);
    // The page that left no longer answers the event with a request.
    EXPECT_EQ(centreCalls(), before);
    director()->getEventDispatcher()->removeEventListener(other);
}

// Paging by the arrow keys, then by the left stick, where a push counts once however long it is
// held and however its value wavers.
TEST_F(InvitePage, TheRulesPagePagesByKeysAndOncePerStickPush) {
    RulesSite site;
    AwardRuleScene* rules = site.open(pump);
    ASSERT_NE(rules, nullptr);
    // Releases never scroll: a stroke is a press and a release.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(site.pages(pump), 1);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(site.pages(pump), 0);

    // Held up past half way: one page until the stick comes back.
    site.goTo(pump, 6);
    // From page 6: 0.6 passes one half and pages up to 5, 0.9 and 0.7 are the same push, 0.2 lets
    // the stick count again, and 0.8 pages up to 4.
    const float steps[] = {0.6f, 0.9f, 0.7f, 0.2f, 0.8f};
    for (float value : steps) {
        // The stick's event carries raw values up to 32767, so 0.6 goes out as about 19660. A
        // positive value on axis 1001 is up.
        cocos2d::Controller::triggerAxisEvent(kPad, kPadId, 1001, value * 32767, "invite-pad");
        pump.frames(1);
    }
    EXPECT_EQ(site.pages(pump), 4);
    // Fully up to fully down in one move pages down once.
    cocos2d::Controller::triggerAxisEvent(kPad, kPadId, 1001, -32767, "invite-pad");
    // The stick was last at 0.8 and never passed the middle. The other direction still counts as a
    // new push, so page 4 becomes 5.
    pump.frames(1);
    EXPECT_EQ(site.pages(pump), 5);
    EXPECT_TRUE(opened.empty());
}

// Two ways for the page not to load, a port that refuses and a server that drops the request, and
// three ways to press retry. Each round ends with the rules shown and paging again.
TEST_F(InvitePage, RulesThatDoNotLoadSayItAndTheRetryLoadsThemOnceTheyAreServed) {
    using webapi_test::RetryWay;
    struct Case {
        RetryWay way;
        bool refused;  // else the site drops the request
    };
    const Case cases[] = {{RetryWay::Enter, true}, {RetryWay::PadA, false}, {RetryWay::Tap, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(webapi_test::nameOf(c.way));
        // Declared in the round, so every case has a server and a request count of its own.
        testserver::HttpTestServer site;
        webapi_test::RefusedPort refused;
        int port = 0;
        if (c.refused) {
            // Nothing answers on this port for now. The real server takes over the same number
            // later, because the address the page retries holds it.
            port = refused.port();
        } else {
            ASSERT_TRUE(site.start());
            port = site.port();
            site.setReply("/rules", webapi_test::droppedReply());
        }
        AwardRuleScene* rules = AwardRuleScene::create("http://127.0.0.1:" + std::to_string(port) + "/rules");
        ASSERT_NE(rules, nullptr);
        director()->pushScene(rules);
        PageLoadFailure* failure = rules->getLoadFailure();
        // Waits until the notice is up. The stored pointer to it belongs to the rules page and is
        // used only while that page exists.
        ASSERT_TRUE(webapi_test::cameToLoadFailure(pump, failure, rules->getWebView()));
        // The keys that page the rules leave the retry its keys.
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
        // Up and down would page the rules, but while the notice shows they must neither scroll
        // nor take the focus off the button.
        EXPECT_EQ(FocusManager::getFocusedWidget(), failure->getRetryButton());
        // Another page over the rules and back: the words and the keys stay.
        director()->pushScene(cocos2d::ZervaVirtualScene::create());
        pump.frames(2);
        director()->popScene();
        pump.frames(2);
        EXPECT_TRUE(failure->isShowing());
        EXPECT_EQ(FocusManager::getFocusedWidget(), failure->getRetryButton());

        // The port has to be let go before the server can bind it. Started on any other port, the
        // server would not be reached by the retry.
        if (c.refused) {
            refused.release();
            ASSERT_TRUE(site.start("127.0.0.1", port));
        }
        // In the refused case this is 0, as the server has only just started. In the dropped case
        // it already counts the failed request, so the retry is measured as a difference.
        const int before = site.hits("/rules");
        // The good page is in place before retry is pressed; until then nothing asks for it.
        site.setReply("/rules", webapi_test::htmlPage(webviewtest::stripesPage(12)));
        // The function tells pressRetry how a press on this pad is made: button down and button up
        // with a frame after each, so that both are handled.
        webapi_test::pressRetry(pump, failure, c.way, [this] {
            cocos2d::Controller::triggerButtonEvent(kPad, kPadId, cocos2d::Controller::BUTTON_A, true, "invite-pad");
            pump.frames(1);
            cocos2d::Controller::triggerButtonEvent(kPad, kPadId, cocos2d::Controller::BUTTON_A, false, "invite-pad");
            pump.frames(1);
        });
        EXPECT_TRUE(webviewtest::waitForPixel(pump, rules->getWebView(), 850, 400, webviewtest::stripeColour(0)));
        EXPECT_FALSE(failure->isShowing());
        // One press of retry makes one request, so a double load would show here.
        EXPECT_EQ(site.hits("/rules"), before + 1);
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        // After the notice has gone the down key scrolls one page of 820 again, so the paging keys
        // have been given back.
        EXPECT_EQ(webviewtest::scrollY(pump, rules->getWebView()), RulesSite::kPageHeight) << "the rules page again";
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        // Only the pointer is compared, as the page may already be gone by then.
        ASSERT_TRUE(pumpUntil([&] { return runningPage() != rules; }));
        site.stop();
    }
}

// Only the first channel hides the button. Another channel's name and an empty one both keep it.
TEST_F(InvitePage, ASalteroBuildShowsNoInviteButton) {
    struct Case {
        const char* channel;
        bool shown;
    };
    const Case cases[] = {{"saltero", false}, {"zerva", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Set before the page is opened, so that the page is built under this channel.
        setChannel(c.channel);
        InviteScene* page = openPage(centre("C", collectedUsers(1)));
        EXPECT_EQ(page->widgets().inviteButton->isVisible(), c.shown);
        // The other button stays in every case, so hiding one does not empty the whole panel.
        EXPECT_TRUE(page->widgets().exchangeButton->isVisible());
        director()->popScene();
        pump.frames(2);
    }
}

// As long as no successful answer is in, the page holds nothing to exchange, share or open, so its
// three buttons must do nothing when clicked.
TEST_F(InvitePage, UntilASuccessfulAnswerThePageStaysEmptyAndItsButtonsDoNothing) {
    struct Case {
        const char* name;
        std::string body;
        std::string toast;  // empty: none
    };
    // A refusal toasts its message and code, an answer that can't be parsed toasts the common
    // error with -5, and the code 100000005 toasts nothing, though its answer has a message.
    const Case cases[] = {
        {"refused", R"({"ret":5,"msg":"busy"})", "busy(5)"},
        {"not JSON", webapitest::WebApiTestServer::malformed(), Utils::formatLocalized("common_http_error", -5)},
        {"silent code", R"({"ret":100000005,"msg":"quiet"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts of the round before would spoil the check for none in the silent case.
        clearToasts();
        api.answer("Yue", "center", c.body);
        const size_t before = centreCalls();
        InviteScene* page = InviteScene::create();
        director()->pushScene(page);
        // The request has to be out before the waiting dialog is looked for; otherwise its absence
        // could mean that it had not yet come up.
        ASSERT_TRUE(pumpUntil([&] { return centreCalls() > before; }));
        ASSERT_TRUE(pumpUntil([&] { return runningPage() == page && shownOf<DialogWaiting>().empty(); }));
        if (c.toast.empty()) {
            EXPECT_TRUE(toasts().empty());
        } else {
            EXPECT_TRUE(toastShows(c.toast));
        }
        const InviteScene::Widgets& ui = page->widgets();
        EXPECT_FALSE(page->hasAnswer());
        // The labels are blank, not -1: defaults are written only once an answer has been applied,
        // as the next case shows.
        EXPECT_EQ(ui.pointNumber->getString(), "");
        EXPECT_EQ(ui.codeLine->getString(), "");
        EXPECT_EQ(ui.gotText->getString(), "");
        EXPECT_FALSE(ui.gotIcon->isVisible());
        EXPECT_FALSE(ui.notGotIcon->isVisible());
        EXPECT_FALSE(ui.emptyPicture->isVisible());
        EXPECT_EQ(page->numberOfCellsInTableView(ui.list), 0);

        // Taken before the clicks, since shares are counted over all rounds.
        const size_t shares = sharesReported();
        click(ui.exchangeButton);
        click(ui.rulesButton);
        click(ui.inviteButton);
        // Time for a dialog, a page or a report to appear, if a click had caused one.
        pump.frames(3);
        EXPECT_EQ(runningPage(), page);
        EXPECT_EQ(shown<InvitePointExchangeDialog>(), nullptr);
        EXPECT_EQ(shown<TvShareVideoQrDialog>(), nullptr);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(sharesReported(), shares);
        director()->popScene();
        pump.frames(2);
    }
}

// An answer with ret 0 is a success even without a result. The page applies it with the defaults
// of its fields, which shows it apart from a failed one.
TEST_F(InvitePage, AnAnswerWithoutAResultIsAppliedWithItsDefaults) {
    Json::Value bare;
    bare["ret"] = 0;
    bare["msg"] = "ok";
    InviteScene* page = openPage(bare);
    const InviteScene::Widgets& ui = page->widgets();
    // The points default to -1, and that number is shown as it is.
    EXPECT_EQ(ui.pointNumber->getString(), "-1");
    EXPECT_EQ(ui.gotText->getString(), Utils::formatLocalized("invite_get_count_lab", -1));
    EXPECT_EQ(ui.codeLine->getString(), Utils::formatLocalized("invite_code_lab", ""));
    EXPECT_TRUE(ui.emptyPicture->isVisible());
    EXPECT_EQ(page->numberOfCellsInTableView(ui.list), 0);
    // The buttons work from now on, with what the answer held.
    click(ui.inviteButton);
    ASSERT_TRUE(pumpUntil([&] { return shown<TvShareVideoQrDialog>() != nullptr; }));
    // The share address is missing too, so the link is only the type that gets appended to it.
    EXPECT_EQ(shown<TvShareVideoQrDialog>()->getLink(), "&type=qrcode");
    EXPECT_EQ(shown<TvShareVideoQrDialog>()->getInviteCode(), "");
}

// The name's place depends on what stands before it. All four mixtures of badge and icon are
// checked with an icon whose size is known beforehand, then one whose size has to come from its
// picture.
TEST_F(InvitePage, TheNicknameRowPlacesBadgeFaithIconAndNameByWhatItShows) {
    const std::string known = faithIcon("/faith-known.png", 40, {200, 120, 40}, 40, 30);
    MyUser::setNickname("云端玩家");
    struct Case {
        const char* name;
        bool vip;
        int faith;
    };
    const Case cases[] = {{"badge and icon", true, 2}, {"badge only", true, 0}, {"icon only", false, 2}, {"neither", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setVip(c.vip);
        MyUser::setVipLevel(c.vip ? 3 : 0);
        MyUser::setFaithLevel(c.faith);
        // The player's marks are set before the page is opened, because the page lays out its row
        // from them.
        MyUser::setFaithIcon(known);
        InviteScene* page = openPage(centre("C", collectedUsers(1)));
        const InviteScene::Widgets& ui = page->widgets();
        // The widths of badge and name are taken from the page itself, as they depend on the
        // picture and the font.
        const float badge = ui.vipBadge->getContentSize().width;
        const float name = ui.nickname->getContentSize().width;
        ASSERT_GT(badge, 0);
        EXPECT_EQ(ui.vipBadge->isVisible(), c.vip);
        EXPECT_EQ(ui.faithIcon->isVisible(), c.faith > 0);
        EXPECT_EQ(ui.nickname->getTextColor(), c.vip ? cocos2d::Color4B(255, 244, 66, 255) : cocos2d::Color4B::WHITE);
        // With a badge 50 wide and a name 100 wide: badge and icon put the name at 106 in a row of
        // 206, the badge alone puts it at 58 in a row of 170, the icon alone at 40 in a row of
        // 140, and neither at 0 in a row of 100.
        float nameX = 0;
        float width = name;
        if (c.vip && c.faith) {
            nameX = badge + 8 + 40 + 8;
            width = badge + 40 + name + 16;
            EXPECT_FLOAT_EQ(ui.faithIcon->getPositionX(), badge + 8);
        } else if (c.vip) {
            nameX = badge + 8;
            // Here the row is 12 wider than the end of the name: 8 is the gap after the badge and
            // the rest stays free on the right.
            width = badge + name + 20;
        } else if (c.faith) {
            // Without a badge the name follows the icon directly, with no gap of 8.
            nameX = 40;
            width = 40 + name;
            EXPECT_FLOAT_EQ(ui.faithIcon->getPositionX(), 0);
        }
        EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), nameX);
        EXPECT_FLOAT_EQ(ui.nicknameRow->getContentSize().width, width);
        EXPECT_FLOAT_EQ(ui.nicknameRow->getContentSize().height, 36);
        if (c.faith) {
            EXPECT_EQ(ui.faithIcon->getContentSize(), cocos2d::Size(40, 30));
            EXPECT_TRUE(ui.faithLevel->isVisible());
            EXPECT_EQ(ui.faithLevel->getString(), "2");
            // The number sits in the middle of the icon: half of 40 by 30 is 20 by 15.
            EXPECT_EQ(ui.faithLevel->getPosition(), cocos2d::Vec2(20, 15));
        }
        director()->popScene();
        pump.frames(2);
    }

    // An icon the table knows without a width: the name waits beside the
    // badge until the picture tells the icon's width.
    const std::string unsized = faithIcon("/faith-unsized.png", 24, {40, 200, 120}, 0, 0);
    MyUser::setVip(true);
    MyUser::setVipLevel(3);
    MyUser::setFaithLevel(7);
    MyUser::setFaithIcon(unsized);
    InviteScene* page = openPage(centre("C", collectedUsers(1)));
    const InviteScene::Widgets& ui = page->widgets();
    const float badge = ui.vipBadge->getContentSize().width;
    // The number appears only with the picture, so it serves as the sign that the size is known
    // and the name has moved.
    ASSERT_TRUE(pumpUntil([&] { return ui.faithLevel->isVisible(); })) << "the picture never arrived";
    EXPECT_FLOAT_EQ(ui.faithIcon->getContentSize().width, 24);
    // The same sum as for a known icon, with the picture's 24 in place of the table's 40.
    EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), badge + 8 + 24 + 8);
    EXPECT_EQ(ui.faithLevel->getPosition(), cocos2d::Vec2(12, 12));
}

TEST_F(InvitePage, TheNicknameStandsAfterTheBadgeUntilAnUnknownFaithIconArrives) {
    MyUser::setVip(true);
    MyUser::setVipLevel(2);
    MyUser::setFaithLevel(4);
    // Never served: the picture does not come.
    MyUser::setFaithIcon(pictures.url("/faith-missing.png"));
    InviteScene* page = openPage(centre("C", collectedUsers(1)));
    const InviteScene::Widgets& ui = page->widgets();
    // The request has reached the server and failed there; the frames after it let the page deal
    // with that before the layout is read.
    ASSERT_TRUE(pumpUntil([&] { return pictures.hits("/faith-missing.png") > 0; }));
    pump.frames(3);
    EXPECT_TRUE(ui.faithIcon->isVisible());
    EXPECT_FALSE(ui.faithLevel->isVisible());
    // Without a size the icon is given 40, but the second gap of 8 is left out. A badge 50 wide
    // puts the name at 98, where a known icon of 40 would put it at 106.
    EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), ui.vipBadge->getContentSize().width + 8 + 40);
}

// An invited user as the centre sends him, with his marks.
Json::Value marked(int id, const std::string& nickname, int vipState, int isSvip, int isVip, int faith,
                   const std::string& icon) {
    // Only the third step, the VIP one, is set from the caller; the other three stay at 0. The
    // player's id is 30000 plus the record's, so record 3 belongs to player 30003.
    Json::Value user = invited(id, 30000 + id, nickname, {0, 0, vipState, 0});
    user["is_svip"] = isSvip;
    user["is_vip"] = isVip;
    user["faith_level"] = faith;
    user["faith_icon"] = icon;
    return user;
}

// The marks come from the VIP step's state. Among rows that show them, is_svip picks the SVIP
// pictures; is_vip by itself changes nothing.
TEST_F(InvitePage, RowsShowTheVipMarksOnlyByTheVipStepAndSizeTheFaithBadge) {
    const std::string known = faithIcon("/row-faith.png", 40, {220, 160, 40}, 40, 30);
    // Served but not entered in the table of icon sizes, so its width of 36 is known only when the
    // picture is there.
    const std::string unknown = servePicture("/row-faith-unknown.png", 36, 40, 160, 220);
    Json::Value users(Json::arrayValue);
    users.append(marked(1, "vip", 1, 0, 0, 3, known));
    // is_vip is set while the VIP step is at 0. If the page went by the flag, this row would show
    // a badge it must not have.
    users.append(marked(2, "plain but is_vip", 0, 0, 1, 3, known));
    users.append(marked(3, "svip", 2, 1, 1, 0, ""));
    users.append(marked(4, "waits", 0, 0, 0, 5, unknown));
    InviteScene* page = openPage(centre("C", users));
    std::vector<InviteListItem*> items = rows(page);
    ASSERT_EQ(items.size(), 4u);

    struct Case {
        bool vipIcon;
        std::string vipFrame, head;
        bool yellow;
        bool badge;
    };
    const Case cases[] = {
        {true, "vip_icon.png", "vip_headimage_background.png", true, true},
        {false, "", "user_general_headimage_background.png", false, true},
        {true, "svip_icon.png", "svip_headimage_background.png", true, false},
        {false, "", "user_general_headimage_background.png", false, true},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InviteListItem::Widgets& row = items[i]->widgets();
        const Case& c = cases[i];
        EXPECT_EQ(row.vipIcon->isVisible(), c.vipIcon);
        // A hidden icon has no picture worth comparing, so the file name is checked only where the
        // icon shows.
        if (c.vipIcon) {
            EXPECT_EQ(row.vipIcon->getFileName(), c.vipFrame);
        }
        EXPECT_EQ(row.headBackground->getFileName(), c.head);
        EXPECT_EQ(row.faithBadge->isVisible(), c.badge);
    }
    // The VIP user: badge after the VIP icon, sized by the table, its
    // number on it, the name after both.
    const float vipWidth = items[0]->widgets().vipIcon->getContentSize().width;
    ASSERT_GT(vipWidth, 0);
    const InviteListItem::Widgets& vip = items[0]->widgets();
    // The marks start at 125 with 8 after the VIP icon, so an icon 34 wide puts the badge at 167
    // and the name at 204.
    EXPECT_FLOAT_EQ(vip.faithBadge->getPositionX(), vipWidth + 133);
    EXPECT_EQ(vip.faithBadge->getContentSize(), cocos2d::Size(40, 30));
    EXPECT_TRUE(vip.faithLevel->isVisible());
    EXPECT_EQ(vip.faithLevel->getString(), "3");
    EXPECT_EQ(vip.faithLevel->getPosition(), cocos2d::Vec2(20, 15));
    EXPECT_FLOAT_EQ(vip.nickname->getPositionX(), vipWidth + 170);
    EXPECT_EQ(vip.nickname->getLabel()->getColor(), cocos2d::Color3B(255, 244, 66));
    // is_vip alone draws no marks: the badge leads and the name follows it.
    const InviteListItem::Widgets& plain = items[1]->widgets();
    EXPECT_FLOAT_EQ(plain.faithBadge->getPositionX(), 125);
    // The badge starts at 125, is 40 wide and has 8 after it, which puts the name at 173.
    EXPECT_FLOAT_EQ(plain.nickname->getPositionX(), 40 + 133);
    EXPECT_EQ(plain.nickname->getLabel()->getColor(), cocos2d::Color3B::WHITE);
    // SVIP without faith: the name right after the icon.
    EXPECT_FLOAT_EQ(items[2]->widgets().nickname->getPositionX(), 162);
    // An icon the table does not know: number and name wait for the picture.
    const InviteListItem::Widgets& waits = items[3]->widgets();
    EXPECT_TRUE(pumpUntil([&] { return waits.faithLevel->isVisible(); })) << "the picture never arrived";
    // The width is the picture's own 36, so the name ends up at 169.
    EXPECT_FLOAT_EQ(waits.faithBadge->getContentSize().width, 36);
    EXPECT_FLOAT_EQ(waits.nickname->getPositionX(), 36 + 133);
    EXPECT_EQ(waits.faithLevel->getString(), "5");
}

// One row shows three users in turn, as the table does when it reuses a cell. The layout still
// pending for one user must not be applied to the next.
TEST_F(InvitePage, AReusedRowLaysOutItsNewUserNotTheOneBefore) {
    // The picture is 36 wide while the table says 40 by 30. The two differ on purpose, so the
    // checks can tell which of them the badge took its size from.
    const std::string known = faithIcon("/reuse-known.png", 36, {220, 160, 40}, 40, 30);
    Json::Value users(Json::arrayValue);
    // A VIP whose faith picture never comes: its row waits for it.
    users.append(marked(1, "waiting vip", 1, 0, 0, 3, pictures.url("/never.png")));
    InviteScene* page = openPage(centre("C", users));
    std::vector<InviteListItem*> items = rows(page);
    ASSERT_EQ(items.size(), 1u);
    InviteListItem* row = items[0];
    // The request shows that the row is really waiting for this picture before it is given another
    // user.
    ASSERT_TRUE(pumpUntil([&] { return pictures.hits("/never.png") > 0; }));

    // The cell now shows a plain user with a known icon, as a reused cell.
    ptc::invite_user_entity plain;
    Json::Value record = marked(2, "plain", 0, 0, 0, 4, known);
    ASSERT_TRUE(plain.decode(record));
    // The same row object takes the new user without being built again; what the VIP before left
    // on it has to be replaced here.
    row->setData(plain);
    const InviteListItem::Widgets& ui = row->widgets();
    // The icon's size is in the table, so the name stands at 173 at once, before the picture is
    // there.
    EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), 40 + 133);
    // Its picture arrives (the badge keeps the table's size).
    ASSERT_TRUE(pumpUntil([&] { return ui.faithBadge->getVirtualRendererSize().width == 36; }));
    pump.frames(2);
    // The picture's 36 is loaded by now and must not replace the table's 40 by 30.
    EXPECT_EQ(ui.faithBadge->getContentSize(), cocos2d::Size(40, 30));
    EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), 40 + 133) << "laid out by the user before";

    // And a user with an icon the table does not know takes the picture's
    // width, not the size the row had from the table.
    const std::string unknown = servePicture("/reuse-unknown.png", 24, 40, 160, 220);
    ASSERT_TRUE(plain.decode(marked(3, "later", 0, 0, 0, 6, unknown)));
    row->setData(plain);
    // The number was visible for the user before, so setData has to hide it again. If it did not,
    // this wait would end at once and the width below would be the old 40.
    ASSERT_TRUE(pumpUntil([&] { return ui.faithLevel->isVisible(); }));
    EXPECT_FLOAT_EQ(ui.faithBadge->getContentSize().width, 24);
    // The picture's 24 plus 133 makes 157.
    EXPECT_FLOAT_EQ(ui.nickname->getPositionX(), 24 + 133);
}

// Walks the focus through eight rows by key, down and back up. The list is 1190 high in all, more
// than fits in view, so the table has to scroll on the way.
TEST_F(InvitePage, TheFocusedRowScrollsIntoViewWithinTheTablesOffsets) {
    InviteScene* page = openPage(centre("C", collectedUsers(8)));
    cocos2d::extension::TableView* list = page->widgets().list;
    // Looks the row up anew on every call, since the table reuses its cells while it scrolls and a
    // kept pointer might stand for another user. A row without a cell gives null.
    auto itemAt = [&](int idx) -> cocos2d::ui::Widget* {
        cocos2d::extension::TableViewCell* cell = list->cellAtIndex(idx);
        return cell ? dynamic_cast<InviteListItem*>(cell->getChildByTag(1)) : nullptr;
    };
    auto bottomOf = [](cocos2d::Node* node) { return NodeUtils::getWorldFrame(node).bottom; };
    ASSERT_NE(itemAt(0), nullptr);
    FocusManager::setFocus(itemAt(0));
    pump.frames(2);
    // Down row by row: a row reaching the lower edge comes to rest at 180.
    for (int idx = 1; idx < 8; ++idx) {
        SCOPED_TRACE(idx);
        const float offsetBefore = list->getContentOffset().y;
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == itemAt(idx); }));
        cocos2d::ui::Widget* focused = itemAt(idx);
        // Positions are read only once the scroll has come to rest; during the movement they would
        // be values in between.
        ASSERT_TRUE(pumpUntil([&] { return !list->isAnimatingOffset(); }));
        EXPECT_GT(bottomOf(focused), 110);
        EXPECT_LE(list->getContentOffset().y, list->maxContainerOffset().y + 0.5f);
        // A row already well in view causes no scroll and may rest at another height, so 180 is
        // expected only when the offset has changed.
        if (list->getContentOffset().y != offsetBefore) {
            EXPECT_NEAR(bottomOf(focused), 180, 1);
        }
    }
    // The last row needed a scroll at the end of the list.
    EXPECT_NEAR(bottomOf(itemAt(7)), 180, 1);
    // Back up: a row reaching the upper edge comes to rest at 775, or the
    // table stops at its top.
    for (int idx = 6; idx >= 0; --idx) {
        SCOPED_TRACE(idx);
        const float offsetBefore = list->getContentOffset().y;
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
        ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == itemAt(idx); }));
        cocos2d::ui::Widget* focused = itemAt(idx);
        ASSERT_TRUE(pumpUntil([&] { return !list->isAnimatingOffset(); }));
        EXPECT_LT(NodeUtils::getWorldFrame(focused).top, 955);
        // The half point allows for rounding of the offset and no more: the table must not be
        // pulled past its end.
        EXPECT_GE(list->getContentOffset().y, list->minContainerOffset().y - 0.5f);
        // Near the top the table runs out of room before the row gets to 775. The offset then
        // equals the smallest one, and the exact height is not asked for.
        if (list->getContentOffset().y != offsetBefore &&
            std::abs(list->getContentOffset().y - list->minContainerOffset().y) > 0.5f) {
            EXPECT_NEAR(bottomOf(focused), 775, 1);
        }
    }
    EXPECT_NEAR(list->getContentOffset().y, list->minContainerOffset().y, 1) << "back at the top";
}

// Showing the code reports a share each time, but statistic 148 only when there is a code to
// record.
TEST_F(InvitePage, TheInviteQrReportsTheShareAndRecordsStatistic148OnlyWithACode) {
    // The report takes its type and id from these globals, so they get values that can be
    // recognised in the request.
    Global::shareType = "2";
    Global::shareId = "77";
    // The round with a code comes first. The second then checks that the count stays at 1, which
    // an empty record would raise to 2.
    for (const std::string code : {"ZV8K2Q", ""}) {
        SCOPED_TRACE(code);
        const std::string link = "https://www.zerva.example/invite?code=" + code;
        InviteScene* page = openPage(centre(code, collectedUsers(1)));
        const size_t shares = sharesReported();
        click(page->widgets().inviteButton);
        ASSERT_TRUE(pumpUntil([&] { return shown<TvShareVideoQrDialog>() != nullptr; }));
        auto* qr = shown<TvShareVideoQrDialog>();
        EXPECT_EQ(qr->getLink(), link + "&type=qrcode");
        EXPECT_EQ(qr->getInviteCode(), code);
        ASSERT_TRUE(pumpUntil([&] { return sharesReported() == shares + 1; }));
        const webapitest::WebApiRequest share = lastOf("share", "share_callback");
        EXPECT_EQ(share.param("type"), "2");
        EXPECT_EQ(share.param("id"), "77");
        if (!code.empty()) {
            EXPECT_TRUE(pumpUntil([&] { return statistics148().size() == 1; }));
            // The expectation above does not stop the case when it fails, and back() on an empty
            // list is undefined.
            if (!statistics148().empty()) {
                // The statistic records the link as shared, without the type that is added for the
                // picture.
                EXPECT_EQ(statistics148().back().param("action_content"), "url=" + link);
            }
        } else {
            pump.frames(3);
            EXPECT_EQ(statistics148().size(), 1u) << "only the first visit with a code";
        }
        qr->dismiss();
        pump.frames(3);
        director()->popScene();
        pump.frames(2);
    }
    // The globals outlive this case, so they are emptied for the ones after it.
    Global::shareType.clear();
    Global::shareId.clear();
}

// Each way of closing only takes the confirmation away: the exchange dialog stays open beneath it
// and nothing is sent.
TEST_F(InvitePage, TheConfirmationClosedByCancelBackKeyOrAnOutsideTouchSendsNothing) {
    InviteScene* page = openPage(centre("C", collectedUsers(1)));
    click(page->widgets().exchangeButton);
    ASSERT_TRUE(pumpUntil([&] { return shown<InvitePointExchangeDialog>() != nullptr; }));
    auto options = webapi_test::descendantsOf<InvitePointExchangeDialogItem>(shown<InvitePointExchangeDialog>()->getOptions());
    ASSERT_EQ(options.size(), 2u);
    // In the order of the case's name: the cancel button, the pad's back key, and a touch near the
    // corner of the window, outside the panel. Key and touch are released a frame after they
    // begin, so both halves are handled.
    const std::function<void(ExchangeTipsDilaog*)> closers[] = {
        [this](ExchangeTipsDilaog* confirm) { click(confirm->getCancelButton()); },
        [this](ExchangeTipsDilaog*) {
            cocos2d::Controller::triggerButtonEvent(kPad, kPadId, 1005, true, "invite-pad");
            pump.frames(1);
            cocos2d::Controller::triggerButtonEvent(kPad, kPadId, 1005, false, "invite-pad");
            pump.frames(1);
        },
        [this](ExchangeTipsDilaog*) {
            cocos2d::InputInjector::getInstance()->touchBegan(0, cocos2d::Vec2(60, 60));
            pump.frames(1);
            cocos2d::InputInjector::getInstance()->touchEnded(0, cocos2d::Vec2(60, 60));
            pump.frames(1);
        },
    };
    int way = 0;
    for (const auto& close : closers) {
        SCOPED_TRACE(way++);
        // The option is clicked again in every round. This works only because the exchange dialog,
        // and with it the option, is still there.
        click(options[1]);
        ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() != nullptr; }));
        close(shown<ExchangeTipsDilaog>());
        ASSERT_TRUE(pumpUntil([&] { return shown<ExchangeTipsDilaog>() == nullptr; }));
        EXPECT_NE(shown<InvitePointExchangeDialog>(), nullptr) << "the exchange dialog stays";
    }
    pump.frames(3);
    // Checked once after all three ways, so a single request from any of them fails it.
    EXPECT_TRUE(callsOf("exchange").empty());
}

TEST_F(InvitePage, AFullyCollectedRowShowsFourCollectedMarks) {
    Json::Value users(Json::arrayValue);
    users.append(invited(11, 10002, "done", {2, 2, 2, 2}));
    // The state -1 is drawn like 0, as a step not reached, while 1 gets the step's finished
    // picture.
    users.append(invited(12, 10003, "fresh", {1, 0, -1, 1}));
    InviteScene* page = openPage(centre("C", users));
    std::vector<InviteListItem*> items = rows(page);
    ASSERT_EQ(items.size(), 2u);
    const char* const fresh[] = {"invite_bind_phone_finish.png", "invite_level_normal.png", "invite_buy_svip_normal.png",
                                 "invite_recharge_gold_finish.png"};
    for (int step = 0; step < 4; ++step) {
        // Collected steps all share one mark; the others each have a picture of their own.
        EXPECT_EQ(items[0]->widgets().steps[step]->getFileName(), "invite_finish_icon.png") << step;
        EXPECT_EQ(items[1]->widgets().steps[step]->getFileName(), fresh[step]) << step;
        // The steps stand 100 apart from 510 on: 510, 610, 710 and 810.
        EXPECT_FLOAT_EQ(items[1]->widgets().steps[step]->getPositionX(), 510.0f + 100 * step);
    }
}

TEST_F(InvitePage, TheRulesPagePagesByEveryUpAndDownKeyButNotByReleasesOrOtherAxes) {
    RulesSite site;
    AwardRuleScene* rules = site.open(pump);
    ASSERT_NE(rules, nullptr);
    site.goTo(pump, 6);
    // Takes press and release apart, so that a release that paged would show as one page too many.
    const auto button = [this](int key, bool pressed) {
        cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, pressed, "invite-pad");
        pump.frames(1);
    };
    using Key = cocos2d::EventKeyboard::KeyCode;
    // Three strokes but only two pages, from 6 to 4: the left arrow is among them to show that it
    // does not page. The right arrow plays the same part on the way down.
    for (Key key : {Key::KEY_KP_UP, Key::KEY_DPAD_UP, Key::KEY_LEFT_ARROW}) stroke(key);
    EXPECT_EQ(site.pages(pump), 4);
    for (Key key : {Key::KEY_KP_DOWN, Key::KEY_DPAD_DOWN, Key::KEY_RIGHT_ARROW}) stroke(key);
    EXPECT_EQ(site.pages(pump), 6);
    // Key 1010 pages up once for a press and its release together; 1011 does the same downwards.
    button(1010, true);
    button(1010, false);
    EXPECT_EQ(site.pages(pump), 5);
    button(1011, true);
    button(1011, false);
    EXPECT_EQ(site.pages(pump), 6);
    // The right stick and the left stick's X leave the page where it is.
    for (int axis : {1000, 1002, 1003}) {
        // Each axis is swung fully both ways, so a page that moved on either end would not be at
        // 6.
        cocos2d::Controller::triggerAxisEvent(kPad, kPadId, axis, 32767, "invite-pad");
        cocos2d::Controller::triggerAxisEvent(kPad, kPadId, axis, -32767, "invite-pad");
        pump.frames(1);
    }
    EXPECT_EQ(site.pages(pump), 6);
    // Held down: one page until the stick comes back above -0.5.
    for (float value : {-0.6f, -1.0f, -0.55f, -0.4f, -0.9f}) {
        cocos2d::Controller::triggerAxisEvent(kPad, kPadId, 1001, value * 32767, "invite-pad");
        pump.frames(1);
    }
    // From page 6: -0.6 pages down to 7, -1.0 and -0.55 are the same push, -0.4 lets the stick
    // count again, and -0.9 pages down to 8.
    EXPECT_EQ(site.pages(pump), 8);
    director()->popScene();
    pump.frames(2);

    // Emptied here, so the check below speaks only for the page without an address.
    opened.clear();
    // Without an address the page is still made and shown, with nothing loaded in its view.
    AwardRuleScene* empty = AwardRuleScene::create("");
    ASSERT_NE(empty, nullptr);
    director()->pushScene(empty);
    pump.frames(2);
    EXPECT_EQ(empty->getWebView()->getURL(), "");
    EXPECT_TRUE(opened.empty()) << "nothing goes to a browser";
    // Its back key still leaves.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(pumpUntil([&] { return runningPage() != empty; }));
}

}  // namespace
