// The bullet-comment dialogs and the more-options menu as a user meets them:
// the send dialog's limits and seconds, the comment list's paging, rows,
// deletion and author card, and the menu's rows, codes and switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ShareTestSupport.h"
#include "2d/CCLabel.h"
#include "api_support/PictureWords.h"
#include "base/CCEventDispatcher.h"
#include "base/ccRandom.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameVieoMoreOptionDilaogItem.h"
#include "extension/CCTableViewCell.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "video/DanmuListDialog.h"
#include "video/DanmuListDialogItem.h"
#include "video/GameVideoMoreOptionDialog.h"
#include "video/SendDanmuDialog.h"
#include "video/VideoUserinfoDialog.h"

namespace {

using share_test::ShareFixture;

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// ----- sending -----

class SendDanmu : public ShareFixture {
protected:
    // The dialog as the player opens it, with the clip's length in
    // milliseconds.
    SendDanmuDialog* open(int kind, int second, int durationMs, std::vector<std::string> texts = {}) {
        SendDanmuDialog* dialog = SendDanmuDialog::create(66, second, kind, std::move(texts), nullptr);
        EXPECT_NE(dialog, nullptr);
        // The failure is only recorded above, so callers get null and must stop themselves with
        // ASSERT_NE.
        if (!dialog) return nullptr;
        // The clip's length limits the second a comment may get, so it is set before the dialog
        // can send anything.
        dialog->setDurationMs(durationMs);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    void closeAll() {
        for (SendDanmuDialog* dialog : dialogs<SendDanmuDialog>()) dialog->dismiss();
        // The dialogs go over some frames, so the next case must wait until none is left or it
        // would count the old one too.
        pumpUntil([this] { return dialogs<SendDanmuDialog>().empty(); });
    }
};

TEST_F(SendDanmu, ThirtyUnitsGoOutAndThirtyOneAreRefused) {
    api.answer("video", "up_danmaku", webapitest::WebApiTestServer::success());
    struct Case {
        const char* name;
        std::string text;
        bool sent;
    };
    // The limit counts UTF-16 units: a common Chinese character is one, a character outside the
    // BMP two. So 15 of those make 30 and pass, 16 make 32 and are refused. Spaces count as text
    // and are sent.
    const Case cases[] = {
        {"30 Chinese characters", repeat("弹", 30), true},
        {"31 Chinese characters", repeat("弹", 31), false},
        {"15 characters outside the BMP", repeat("\xF0\x9F\x98\x80", 15), true},
        {"16 characters outside the BMP", repeat("\xF0\x9F\x98\x80", 16), false},
        {"only spaces", "   ", true},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log of calls runs on through all cases, so each case measures from its own starting
        // count.
        const size_t before = callsOf("up_danmaku").size();
        SendDanmuDialog* dialog = open(0, 3, 60000);
        ASSERT_NE(dialog, nullptr);
        // Sets the text directly, so the limit is tested at the submit button and not by what the
        // input lets a user type.
        dialog->getInput()->setString(c.text);
        pressFocused(dialog->getSubmitButton());
        if (c.sent) {
            ASSERT_TRUE(waitForCalls("up_danmaku", before + 1));
            pumpUntilNoWaiting();
            const webapitest::WebApiRequest sent = callsOf("up_danmaku").back();
            // The text and one space, percent-encoded once by the client.
            EXPECT_NE(sent.query.find("&msg=" + UrlCodec::urlEncode(c.text + " ") + "&"), std::string::npos)
                << sent.query;
            EXPECT_EQ(sent.param("type"), "short");
            // A missing second reads as 0 and fails the lower bound. The clip lasts 60 s, so the
            // upper bound is the fixed 15.
            const long long second = sent.intParam("show_time", 0);
            EXPECT_GE(second, 1);
            EXPECT_LE(second, 15);
            ASSERT_TRUE(pumpUntil([this] { return dialogs<SendDanmuDialog>().empty(); }));
            EXPECT_EQ(waitForToasts(), std::vector<std::string>{Utils::getString("gamevdieo_danmu_send_success")});
        } else {
            pump.frames(3);
            // A refused text sends nothing, shows exactly one toast and leaves the dialog open for
            // another try.
            EXPECT_EQ(callsOf("up_danmaku").size(), before);
            EXPECT_EQ(takeToasts().size(), 1u);
            EXPECT_EQ(dialogs<SendDanmuDialog>().size(), 1u);
            closeAll();
        }
    }
}

TEST_F(SendDanmu, TheSecondFollowsTheKindAndAFightCommentEndsFiveSecondsEarly) {
    api.answer("video", "up_danmaku", webapitest::WebApiTestServer::success());
    struct Case {
        int kind;
        int second;
        int duration;
        const char* type;
        int expected;
    };
    // A fight comment comes no later than the clip's whole seconds less five: 60000 ms allow 55,
    // so 58 becomes 55, and 60999 ms still count as 60 s. At 5000 ms the limit would be 0 and at 0
    // ms below it, so the second stays as given. The compete kind keeps its 58.
    const Case cases[] = {
        {2, 58, 60000, "fight", 55}, {2, 55, 60000, "fight", 55}, {2, 4, 5000, "fight", 4},
        {2, 3, 0, "fight", 3},       {1, 58, 60000, "compete", 58}, {2, 58, 60999, "fight", 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.second) + " of " + std::to_string(c.duration) +
                     " ms");
        SendDanmuDialog* dialog = open(c.kind, c.second, c.duration);
        ASSERT_NE(dialog, nullptr);
        const size_t before = callsOf("up_danmaku").size();
        // Calls the sending step directly; the input and the submit button have their own case
        // above.
        dialog->sendDanmu("hi");
        ASSERT_TRUE(waitForCalls("up_danmaku", before + 1));
        pumpUntilNoWaiting();
        const webapitest::WebApiRequest sent = callsOf("up_danmaku").back();
        EXPECT_EQ(sent.param("type"), c.type);
        // A request without a second would read -1 and match none of the expected values.
        EXPECT_EQ(sent.intParam("show_time", -1), c.expected);
        EXPECT_EQ(sent.param("video_id"), "66");
        takeToasts();
        closeAll();
    }
}

// A short video's comment comes at a second the clip plays, so that
// someone sees it: a random one from 1 to the smaller of 15 and the last
// second the clip plays into (its end excluded: a clip of exactly 4 s stops
// on its last picture before second 4); while the length is not known, or
// for a clip under two seconds, second 1. The draws are the engine's, from a
// fixed seed, so the case runs the same every time and meets both ends of
// each range.
TEST_F(SendDanmu, AShortVideosCommentComesAtASecondTheClipPlays) {
    api.answer("video", "up_danmaku", webapitest::WebApiTestServer::success());
    // The last second is one millisecond less than the length, in whole seconds, held between 1
    // and 15. So 15001 ms give 15, 15000 give 14, 4001 give 4 and 4000 give 3. Below two seconds
    // the result is always 1.
    const struct {
        int durationMs;
        int last;
    } cases[] = {{60000, 15}, {15001, 15}, {15000, 14}, {4001, 4}, {4000, 3}, {3999, 3},
                 {2001, 2},   {2000, 1},   {1999, 1},   {1000, 1}, {999, 1},  {0, 1}};
    // Seeded once, before the loop, so all cases draw from one sequence. A case added or moved
    // changes the draws of those after it.
    cocos2d::RandomHelper::getEngine().seed(2027);
    for (const auto& c : cases) {
        SCOPED_TRACE("a clip of " + std::to_string(c.durationMs) + " ms");
        // Enough draws to meet the top of a short range; a long one is only
        // held to its bounds.
        const bool wholeRange = c.last <= 4;
        // A range up to 4 gets 20 draws and a range of just 1 gets 8. In 20 even draws the top of
        // four values is missed about three times in a thousand, and the fixed seed makes the
        // outcome the same on every run.
        const int sends = wholeRange ? 4 * c.last + 4 : 12;
        // Starts above every possible second, as the highest starts below, so the first draw
        // replaces both.
        int lowest = 1 << 30;
        int highest = 0;
        for (int send = 0; send < sends; ++send) {
            const size_t before = callsOf("up_danmaku").size();
            // The player's second is passed as 0, which lies outside the range, so it would be
            // noticed if it were sent in place of a drawn one.
            SendDanmuDialog* dialog = open(0, 0, c.durationMs);
            ASSERT_NE(dialog, nullptr);
            dialog->getInput()->setString("hi");
            pressFocused(dialog->getSubmitButton());
            ASSERT_TRUE(waitForCalls("up_danmaku", before + 1));
            pumpUntilNoWaiting();
            // A missing second becomes -1 and pulls the lowest value under 1, which fails the
            // check after the loop.
            const int second = static_cast<int>(callsOf("up_danmaku").back().intParam("show_time", -1));
            lowest = std::min(lowest, second);
            highest = std::max(highest, second);
            // The dialog closes itself after a success. The next draw has to wait for that, or two
            // dialogs would stand on the page.
            ASSERT_TRUE(pumpUntil([this] { return dialogs<SendDanmuDialog>().empty(); }));
            takeToasts();
        }
        EXPECT_GE(lowest, 1);
        EXPECT_LE(highest, c.last);
        if (wholeRange) {
            EXPECT_EQ(highest, c.last) << "the clip's last second played is never drawn";
        }
    }
}

// The change button has no title: its pictures, painted from their
// descriptions, are all that tells the player what it does, pressed or not.
TEST_F(SendDanmu, TheChangeButtonsPicturesSayWhatItDoes) {
    SendDanmuDialog* dialog = open(0, 3, 60000, {"one", "two"});
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* change = dialog->getChangeButton();
    EXPECT_EQ(change->getTitleText(), "");
    for (const std::string& frame : {change->getNormalFileName(), change->getPressedFileName()}) {
        SCOPED_TRACE(frame);
        const webapi_test::PictureMarks picture = webapi_test::describedPicture(frame);
        // Stops here when the frame has no description, since its icon and words would then say
        // nothing about the picture.
        ASSERT_TRUE(picture.described);
        EXPECT_EQ(picture.icon, "refresh") << "a sign of another text coming";
        EXPECT_EQ(picture.words(), std::vector<std::string>{"换一换"});
    }
    closeAll();
}

TEST_F(SendDanmu, ARefusalKeepsTheTextAndTheDefaultTextsComeByTheChangeButton) {
    api.answer("video", "up_danmaku", webapitest::WebApiReply::failure(9, "muted"));
    // With a single default text the change button can bring only that one, so the result does not
    // depend on how the next text is picked.
    SendDanmuDialog* dialog = open(0, 3, 60000, {"only one"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getInput()->getString(), "only one");
    dialog->getInput()->setString("mine");
    tapAndSettle(dialog->getChangeButton());
    EXPECT_EQ(dialog->getInput()->getString(), "only one");
    dialog->getInput()->setString("kept");
    // Uses a touch where the other cases press the focused button, so both ways of sending are
    // covered.
    webapi_test::touchCentre(pump, dialog->getSubmitButton());
    ASSERT_TRUE(waitForCalls("up_danmaku", 1));
    pumpUntilNoWaiting();
    pump.frames(2);
    // The toast joins the service's message and its code, so failure 9 with muted reads muted(9).
    EXPECT_EQ(waitForToasts(), std::vector<std::string>{"muted(9)"});
    ASSERT_EQ(dialogs<SendDanmuDialog>().size(), 1u);
    EXPECT_EQ(dialog->getInput()->getString(), "kept");

    SendDanmuDialog* empty = SendDanmuDialog::create(66, 3, 0, {}, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getInput()->getString(), "");
    // With no default texts there is nothing to pick from. The change must leave the input empty
    // and not reach into an empty list.
    empty->changeDanmu();
    EXPECT_EQ(empty->getInput()->getString(), "");
}

// ----- the comment list -----

ptc::userinfo comment(int author, int danmuId, const std::string& text) {
    ptc::userinfo record;
    // The record is a user record that also carries a comment: its id is the author's and danmu_id
    // is the comment's own. Deletion works with the second, the author's card with the first.
    record.set_id(author);
    record.set_nickname("author " + std::to_string(author));
    record.set_danmu_id(danmuId);
    record.set_danmu_msg(text);
    return record;
}

std::vector<ptc::userinfo> commentsPage(int count, int firstId) {
    std::vector<ptc::userinfo> records;
    // The authors start at 500, well away from the signed-in account 42, so no row of a made-up
    // page counts as the user's own comment.
    for (int i = 0; i < count; ++i) records.push_back(comment(500 + i, firstId + i, "comment " + std::to_string(i)));
    return records;
}

std::string pageAnswer(int count, int firstId) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        if (i) rows += ",";
        rows += "{\"id\":" + std::to_string(600 + i) + ",\"danmu_id\":" + std::to_string(firstId + i) +
                ",\"danmu_msg\":\"more " + std::to_string(i) + "\",\"nickname\":\"n\"}";
    }
    // The page count is always given as 9, even with a short page. The dialog must stop at the
    // short page all the same, so a test that ends the paging also shows that this number does not
    // keep it going.
    return webapitest::WebApiTestServer::success("\"account_info\":{\"danma_data\":[" + rows + "],\"pages\":9}");
}

class DanmuList : public ShareFixture {
protected:
    void SetUp() override {
        ShareFixture::SetUp();
        savedAccount = MyUser::getAccountId();
        // Account 42 owns the comment that the deletion case removes. The account outlives a
        // single test, so the former one is kept and put back in the teardown.
        MyUser::setAccountId(42);
    }
    void TearDown() override {
        MyUser::setAccountId(savedAccount);
        ShareFixture::TearDown();
    }
    DanmuListDialog* open(int kind) {
        // The dialog gets the address of the fixture's list and appends the loaded pages to it,
        // which is why tests read the list's size to see a page come in.
        DanmuListDialog* dialog = DanmuListDialog::create(&records, 71, kind);
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        pump.advance(0.8);
        return dialog;
    }
    void scrollToEnd(DanmuListDialog* dialog) {
        // Jumps without animation, so the end is reached before the next frame and the two frames
        // after it let the dialog react.
        dialog->getTable()->setContentOffset(dialog->getTable()->maxContainerOffset(), false);
        pump.frames(2);
    }
    DanmuListDialogItem* rowAt(DanmuListDialog* dialog, ssize_t index) {
        cocos2d::extension::TableViewCell* cell = dialog->getTable()->cellAtIndex(index);
        // The table keeps cells just for rows near the visible part, so a row scrolled away gives
        // null, as does a cell without the expected child.
        return cell ? dynamic_cast<DanmuListDialogItem*>(cell->getChildByTag(1)) : nullptr;
    }

    // A member and not a local of each test, because an open dialog still points to it until the
    // fixture is torn down.
    std::vector<ptc::userinfo> records;
    int savedAccount = 0;
};

TEST_F(DanmuList, AFullPageLoadsTheNextAtTheEndAndAShortOneEndsThePaging) {
    records = commentsPage(20, 1);
    DanmuListDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    // Twenty comments are a full page, the same number the request below asks for, so more may
    // follow.
    EXPECT_TRUE(dialog->hasMorePages());
    api.answerOnce("video", "danmaku_list", pageAnswer(20, 100));
    scrollToEnd(dialog);
    ASSERT_TRUE(waitForCalls("danmaku_list", 1));
    pumpUntilNoWaiting();
    webapitest::WebApiRequest asked = callsOf("danmaku_list")[0];
    EXPECT_EQ(asked.param("page"), "2");
    EXPECT_EQ(asked.param("rows"), "20");
    // The kind chooses the type sent to the service: 1 is compete here, and 2 is fight in the next
    // case.
    EXPECT_EQ(asked.param("type"), "compete");
    EXPECT_EQ(asked.param("video_id"), "71");
    EXPECT_FALSE(asked.has("pid"));
    EXPECT_EQ(records.size(), 40u);
    EXPECT_EQ(dialog->getPage(), 2);
    EXPECT_TRUE(dialog->hasMorePages());

    api.answerOnce("video", "danmaku_list", pageAnswer(7, 200));
    scrollToEnd(dialog);
    ASSERT_TRUE(waitForCalls("danmaku_list", 2));
    pumpUntilNoWaiting();
    EXPECT_EQ(callsOf("danmaku_list")[1].param("page"), "3");
    // The 7 new comments make 47. Fewer than 20 came, so the paging ends and the scroll below must
    // not send a third request.
    EXPECT_EQ(records.size(), 47u);
    EXPECT_FALSE(dialog->hasMorePages());
    scrollToEnd(dialog);
    pump.frames(5);
    EXPECT_EQ(callsOf("danmaku_list").size(), 2u);
}

TEST_F(DanmuList, NineteenCommentsNeverPageAndAFailedPageEndsThePaging) {
    records = commentsPage(19, 1);
    DanmuListDialog* dialog = open(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->hasMorePages());
    scrollToEnd(dialog);
    pump.frames(5);
    EXPECT_TRUE(callsOf("danmaku_list").empty());
    // The first dialog has to be gone before the list is filled anew, as it still points to the
    // same list.
    dialog->dismiss();
    pump.advance(0.8);

    records = commentsPage(20, 1);
    api.answer("video", "danmaku_list", webapitest::WebApiReply::failure(5, "busy"));
    DanmuListDialog* failing = open(2);
    ASSERT_NE(failing, nullptr);
    scrollToEnd(failing);
    ASSERT_TRUE(waitForCalls("danmaku_list", 1));
    pumpUntilNoWaiting();
    pump.frames(2);
    EXPECT_EQ(callsOf("danmaku_list")[0].param("type"), "fight");
    EXPECT_EQ(waitForToasts(), std::vector<std::string>{"busy(5)"});
    // The failed page adds nothing and the 20 comments stay. Scrolling to the end once more must
    // not repeat the request, or every scroll would bring the same toast again.
    EXPECT_EQ(records.size(), 20u);
    scrollToEnd(failing);
    pump.frames(5);
    EXPECT_EQ(callsOf("danmaku_list").size(), 1u);
}

TEST_F(DanmuList, FourteenUnitsMakeAShortRowAndFifteenATallOne) {
    // The two texts stand on either side of the limit: 14 units fit the short row and one more
    // needs the tall one.
    records = {comment(500, 1, repeat("字", 14)), comment(501, 2, repeat("字", 15))};
    DanmuListDialog* dialog = open(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tableCellSizeForIndex(dialog->getTable(), 0).height, 122);
    EXPECT_EQ(dialog->tableCellSizeForIndex(dialog->getTable(), 1).height, 169);
    DanmuListDialogItem* shortRow = rowAt(dialog, 0);
    DanmuListDialogItem* tallRow = rowAt(dialog, 1);
    ASSERT_TRUE(shortRow && tallRow);
    // The head keeps its distance from the top of the row: 122 - 84 and 169 - 131 are both 38.
    // Positions count from the bottom, so it has to move up by the 47 the row grows.
    EXPECT_EQ(shortRow->getHeadBackground()->getPosition(), cocos2d::Vec2(59, 84));
    EXPECT_EQ(tallRow->getHeadBackground()->getPosition(), cocos2d::Vec2(59, 131));
    EXPECT_EQ(shortRow->getMessageText()->getContentSize(), cocos2d::Size(490, 30));
}

TEST_F(DanmuList, ARowShowsItsAuthorsMembership) {
    struct Case {
        const char* name;
        int vip;
        int svip;
        const char* head;
        const char* icon;  // empty: none
        float nameX;
    };
    // A member's icon pushes the name 30 to the right, from 121 to 151. The last case has both
    // levels set, and the SVIP look wins.
    const Case cases[] = {
        {"no member", 0, 0, "user_general_headimage_background.png", "", 121},
        {"VIP", 2, 0, "vip_headimage_background.png", "vip_icon.png", 151},
        {"SVIP", 1, 1, "svip_headimage_background.png", "svip_icon.png", 151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ptc::userinfo record = comment(500, 1, "hello");
        record.set_vip_level(c.vip);
        record.set_svip_level(c.svip);
        DanmuListDialogItem* item = DanmuListDialogItem::create();
        ASSERT_NE(item, nullptr);
        item->setData(record);
        EXPECT_EQ(item->getHeadFrame(), c.head);
        // An empty name stands for no icon: its first character is the terminating zero.
        EXPECT_EQ(item->getMemberIcon()->isVisible(), *c.icon != 0);
        EXPECT_EQ(item->getMemberFrame(), c.icon);
        EXPECT_EQ(item->getNameText()->getPositionX(), c.nameX);
    }
    // The animated title wins; without a still image no title shows.
    ptc::userinfo titled = comment(500, 1, "hello");
    titled.set_account_title_image("http://127.0.0.1:1/still.png");
    titled.set_account_title_gif_image("http://127.0.0.1:1/moving.gif");
    DanmuListDialogItem* item = DanmuListDialogItem::create();
    item->setData(titled);
    EXPECT_TRUE(item->getTitleFrame()->isVisible());
    EXPECT_EQ(item->getTitleAddress(), "http://127.0.0.1:1/moving.gif");
    // The moving picture's address is still set here, so the still image alone decides whether a
    // title shows.
    titled.set_account_title_image("");
    item->setData(titled);
    EXPECT_FALSE(item->getTitleFrame()->isVisible());
}

TEST_F(DanmuList, AnOwnCommentIsDeletedAfterTheConfirmation) {
    // The first author is the account from the set-up and the second is not, which decides between
    // the deletion question and the author's card.
    records = {comment(42, 9001, "mine"), comment(7, 9002, "theirs")};
    std::vector<int> deleted;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "del_danmaku", [&deleted](cocos2d::EventCustom* event) {
            // The event carries the comment's id itself in place of a pointer, so the value is
            // converted and never followed.
            deleted.push_back(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
        });
    DanmuListDialog* dialog = open(0);
    ASSERT_NE(dialog, nullptr);

    tapAndSettle(rowAt(dialog, 0));
    ASSERT_EQ(dialogs<DialogMessage>().size(), 1u);
    EXPECT_EQ(glue_test::messageOf(dialogs<DialogMessage>()[0]), Utils::getString("gamevideo_del_danmu_tips"));
    // Cancel leaves the list open.
    cocos2d::ui::Button* cancel = nullptr;
    // Looks for the cancel button by its title, because the focus goes to the delete button.
    for (auto* button : webapi_test::descendantsOf<cocos2d::ui::Button>(dialogs<DialogMessage>()[0])) {
        if (button->getTitleText() == Utils::getString("common_cancel")) cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    tapAndSettle(cancel);
    ASSERT_TRUE(pumpUntil([this] { return dialogs<DialogMessage>().empty(); }));
    EXPECT_EQ(dialogs<DanmuListDialog>().size(), 1u);
    // Cancelling must send no event; the next tap on the same row has to ask again from the start.
    EXPECT_TRUE(deleted.empty());

    tapAndSettle(rowAt(dialog, 0));
    ASSERT_EQ(dialogs<DialogMessage>().size(), 1u);
    // The delete button asked for the focus.
    pressFocused(FocusManager::getFocusedWidget());
    ASSERT_TRUE(pumpUntil([this] { return dialogs<DialogMessage>().empty() && dialogs<DanmuListDialog>().empty(); }));
    // Exactly one event over both rounds, with the comment's id 9001 and not the author's 42.
    EXPECT_EQ(deleted, std::vector<int>{9001});
    // The listener writes to a local list of this test, so it has to go before the test returns.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(DanmuList, AnothersCommentOpensTheCardWhoseClosingRunsTheOpenersCallback) {
    // Author 7 is not the signed-in account 42, so a tap leads to the card and not to the deletion
    // question.
    records = {comment(7, 9002, "theirs")};
    DanmuListDialog* dialog = open(0);
    ASSERT_NE(dialog, nullptr);
    int openerCalls = 0;
    dialog->setDismissCallback([&openerCalls](Dialog*) {
        ++openerCalls;
        return true;
    });
    tapAndSettle(rowAt(dialog, 0));
    pump.advance(0.8);
    ASSERT_TRUE(pumpUntil([this] { return dialogs<DanmuListDialog>().empty(); }));
    // The list has closed, but for the opener the visit is not over: the callback passes on to the
    // card and must not run yet.
    EXPECT_EQ(openerCalls, 0);
    ASSERT_EQ(dialogs<VideoUserinfoDialog>().size(), 1u);
    VideoUserinfoDialog* card = dialogs<VideoUserinfoDialog>()[0];
    EXPECT_EQ(card->getUser().id(), 7);
    tapAndSettle(card->getCloseButton());
    ASSERT_TRUE(pumpUntil([this] { return dialogs<VideoUserinfoDialog>().empty(); }));
    // Closing the card runs it once. An opener that waits for its dialog therefore hears of the
    // end a single time, however many dialogs followed each other.
    EXPECT_EQ(openerCalls, 1);
}

// ----- the author's card -----

TEST_F(ShareFixture, TheCardShowsMembershipGenderStarSignAndTheContactRule) {
    struct Look {
        int vip;
        int svip;
        const char* badge;
        const char* background;
        cocos2d::Color3B colour;
        float nameX;
    };
    // The SVIP level is looked at first, so it wins over a VIP level as well as standing alone. A
    // badge moves the name from 380 to 425 to make room.
    const Look looks[] = {
        {1, 1, "svip_icon.png", "svip_headimage_background.png", cocos2d::Color3B(255, 244, 66), 425},
        {0, 1, "svip_icon.png", "svip_headimage_background.png", cocos2d::Color3B(255, 244, 66), 425},
        {3, 0, "vip_icon.png", "vip_headimage_background.png", cocos2d::Color3B(255, 244, 66), 425},
        {0, 0, nullptr, "user_general_headimage_background.png", cocos2d::Color3B::WHITE, 380},
    };
    for (const Look& look : looks) {
        ptc::userinfo user;
        user.set_vip_level(look.vip);
        user.set_svip_level(look.svip);
        user.set_nickname("ann");
        const VideoUserinfoDialog::Membership shown = VideoUserinfoDialog::membershipOf(user);
        // A null badge is turned into an empty text first, since a string must not be built from a
        // null pointer.
        EXPECT_EQ(shown.badge ? std::string(shown.badge) : "", look.badge ? look.badge : "");
        EXPECT_STREQ(shown.background, look.background);
        EXPECT_EQ(shown.colour, look.colour);
        VideoUserinfoDialog* card = VideoUserinfoDialog::create(user);
        ASSERT_NE(card, nullptr);
        // The card creates no badge at all for a user without membership, whereas a row of the
        // comment list has a hidden icon.
        EXPECT_EQ(card->getBadge() != nullptr, look.badge != nullptr);
        EXPECT_EQ(card->getNickname()->getPositionX(), look.nameX);
    }

    struct Person {
        int gender;
        const char* birthday;
        bool genderIcon;
        bool starSign;
    };
    // The gender icon and the star sign do not depend on each other: gender 0 gives no icon, an
    // empty birthday no star sign.
    const Person people[] = {{2, "1990-05-01", true, true}, {1, "", true, false}, {0, "1990-05-01", false, true}};
    for (const Person& person : people) {
        ptc::userinfo user;
        user.set_gender(person.gender);
        user.set_birthday(person.birthday);
        VideoUserinfoDialog* card = VideoUserinfoDialog::create(user);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getGenderIcon() != nullptr, person.genderIcon) << person.gender;
        EXPECT_EQ(card->getStarSign() != nullptr, person.starSign) << person.birthday;
        // None of these users has a motto, so the card shows the text for an empty one.
        EXPECT_EQ(card->getMotto()->getString(), Utils::getString("userprofile_motto_empty_tips"));
    }

    const auto way = [](const char* params, const char* title, const char* value) {
        ptc::contact_way_entity entry;
        entry.set_params(params);
        entry.set_title(title);
        entry.set_value(value);
        return entry;
    };
    const std::string none = Utils::getString("userprofile_contact_empty");
    struct Contact {
        int swich;
        std::vector<ptc::contact_way_entity> ways;
        std::string shown;
    };
    // The switch at 0 hides a value that is there. The value "0" counts as not given, and the
    // search goes on to the next entry of the same kind, which is how 456 is found. An entry of
    // another kind is not used as a substitute.
    const Contact contacts[] = {
        {0, {way("qq", "QQ", "123")}, none},
        {1, {way("qq", "QQ", "0"), way("qq", "QQ", "456")}, "QQ:456"},
        {1, {way("qq", "QQ", "0")}, none},
        {1, {way("wechat", "WX", "w1"), way("qq", "QQ", "")}, none},
    };
    for (const Contact& c : contacts) {
        ptc::userinfo user;
        user.set_swich(c.swich);
        user.set_show_contact_way("qq");
        user.set_contact_way(c.ways);
        EXPECT_EQ(VideoUserinfoDialog::contactText(user), c.shown);
    }
}

// ----- the more-options menu -----

class MoreOptions : public ShareFixture {
protected:
    void TearDown() override {
        // The profile is shared by all tests, so the switch goes back to 0 for whichever runs
        // next.
        UserProfile::getInstance()->setDanmuSwitch(0);
        ShareFixture::TearDown();
    }
};

TEST_F(MoreOptions, EachKindListsItsRowsAndARowHandsItsCode) {
    struct Case {
        int kind;
        std::vector<int> codes;  // of the action rows, top to bottom
        float listHeight;
    };
    // The heights follow the number of rows: four actions and the switch take 482, three and the
    // switch 405, so one row accounts for 77.
    const Case cases[] = {{0, {0, 1, 2, 3}, 482}, {1, {0, 1, 2}, 405}, {2, {8, 9, 1, 2}, 482}};
    for (const Case& c : cases) {
        // Choosing a row closes the menu, so each row needs a menu of its own.
        for (size_t row = 0; row < c.codes.size(); ++row) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " row " + std::to_string(row));
            std::vector<int> chosen;
            GameVideoMoreOptionDialog* dialog =
                GameVideoMoreOptionDialog::create([&chosen](int code) { chosen.push_back(code); }, c.kind);
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            pump.frames(2);
            // One item more than the action rows: the switch row, which hands no code.
            ASSERT_EQ(dialog->getList()->getItems().size(), c.codes.size() + 1);
            EXPECT_EQ(dialog->getList()->getContentSize().height, c.listHeight);
            EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getRow(0));
            if (row == 1) {
                // The right key on a focused action row acts as its click.
                FocusManager::setFocus(dialog->getRow(1));
                stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
            } else {
                webapi_test::touchCentre(pump, dialog->getRow(static_cast<int>(row)));
            }
            ASSERT_TRUE(pumpUntil([this] { return dialogs<GameVideoMoreOptionDialog>().empty(); }));
            // Comparing the whole list shows that the callback ran once and not again while the
            // menu closed.
            EXPECT_EQ(chosen, std::vector<int>{c.codes[row]});
        }
    }
}

TEST_F(MoreOptions, TheSwitchRowStoresEachTurnAtOnceAndNeverCloses) {
    UserProfile::getInstance()->setDanmuSwitch(1);
    int shownHidden = 0;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GameVideoMoreOptionDialog::kShowHideEvent, [&shownHidden](cocos2d::EventCustom*) { ++shownHidden; });
    // The callback fails the test if it runs, because the switch row must store its value itself
    // and hand no code to the opener.
    GameVideoMoreOptionDialog* dialog = GameVideoMoreOptionDialog::create([](int) { FAIL(); }, 0);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(2);
    // Kind 0 has four action rows, 0 to 3, so index 4 is the switch row.
    GameVieoMoreOptionDilaogItem* toggle = dialog->getRow(4);
    ASSERT_TRUE(toggle && toggle->hasChoices());
    EXPECT_EQ(toggle->getChoice(), 1);
    const auto frameOf = [toggle](int tag) {
        auto* arrow = dynamic_cast<cocos2d::ui::ImageView*>(toggle->getChildByTag(tag));
        // A missing arrow gives an empty name, so the comparison fails with a clear message and
        // nothing is read through a null pointer.
        return arrow ? arrow->getFileName() : std::string();
    };
    // Choice 1 is the last page, so the right arrow is greyed and the left one is live. After the
    // turn to 0 the two change places.
    EXPECT_EQ(frameOf(GameVieoMoreOptionDilaogItem::kTagRightArrow), "horizroll_arrow_right_disenable_icon.png");
    EXPECT_EQ(frameOf(GameVieoMoreOptionDilaogItem::kTagLeftArrow), "horizroll_arrow_left_icon.png");

    FocusManager::setFocus(toggle);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);  // already on the last page
    pump.advance(0.5);
    // The right key at the last page must neither wrap round to 0 nor close the menu, as it would
    // choose an action row.
    EXPECT_EQ(UserProfile::getInstance()->getDanmuSwitch(), 1);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    ASSERT_TRUE(pumpUntil([] { return UserProfile::getInstance()->getDanmuSwitch() == 0; }));
    EXPECT_EQ(frameOf(GameVieoMoreOptionDilaogItem::kTagLeftArrow), "horizroll_arrow_left_disenable_icon.png");
    EXPECT_EQ(frameOf(GameVieoMoreOptionDilaogItem::kTagRightArrow), "horizroll_arrow_right_icon.png");

    // A touch in the middle of the row turns the switch as well, here from 0 back to 1.
    webapi_test::touchCentre(pump, toggle);
    ASSERT_TRUE(pumpUntil([] { return UserProfile::getInstance()->getDanmuSwitch() == 1; }));
    EXPECT_EQ(dialogs<GameVideoMoreOptionDialog>().size(), 1u);

    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([this] { return dialogs<GameVideoMoreOptionDialog>().empty(); }));
    EXPECT_EQ(UserProfile::getInstance()->getDanmuSwitch(), 1);
    // The switch was turned twice, to 0 and back to 1, yet the event has been sent just once by
    // the time the menu is gone.
    EXPECT_EQ(shownHidden, 1);
    // The listener counts in a local variable, so it must be removed before the test ends.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
