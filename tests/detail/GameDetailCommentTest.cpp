// The comment page of the detail page against the test web API: paging as
// the user scrolls, the send button's permission, what a press opens, the
// focus links of the grid, lauds and the user's own comment asked again.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "DetailTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "detail/CommentInfoDialog.h"
#include "detail/GameDeatilCommentSendOrModifyDialog.h"
#include "detail/GameDetailCommentItem.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailSendCommentButton.h"
#include "extension/CCTableViewCell.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/GridView.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;
using cocos2d::Director;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

// Names the call both when a test queues an answer and when `commentCalls()` filters the recorded
// requests, so the two sides can't drift apart.
constexpr char kCommentAction[] = "get_game_comment_by_detail";
// Generated comments get authors from 20000 up, so none of them counts as the user's own unless a
// test passes this id.
constexpr int kMe = 10001;

// The baseline record that the expected texts rest on: a laud count of 5, not lauded, no VIP or
// SVIP level. Changing a value here changes what the item and laud tests must expect.
Json::Value commentJson(int id, int accountId, const std::string& content) {
    Json::Value comment;
    comment["id"] = id;
    comment["account_id"] = accountId;
    comment["game_id"] = kGameId;
    comment["content"] = content;
    comment["laud_num"] = 5;
    comment["update_time"] = 1766300000;
    comment["create_time"] = 1766200000;
    comment["game_time"] = "玩了3小时";
    comment["nickname"] = "玩家" + std::to_string(id);
    comment["vip_level"] = 0;
    comment["svip_level"] = 0;
    comment["is_laud"] = 0;
    comment["is_report"] = 0;
    comment["faith_level"] = 0;
    return comment;
}

// One answer of the comment call: the page's comments, the caller's own two
// and his right to comment.
struct CommentAnswer {
    // Generated ids run upwards from `firstId`: a count of 24 with a first id of 100 gives 100 to
    // 123.
    int count = 0;
    int firstId = 1;
    // Replaces the generated page when not empty.
    std::vector<Json::Value> list;
    // -1 leaves the field out of the answer altogether, which is a different case from sending 0.
    int auditStatus = 1;
    std::string refuseReason;
    // An empty object stands for "no comment of his own"; the same goes for the one under review.
    Json::Value mine{Json::objectValue};
    Json::Value underReview{Json::objectValue};

    // Generated comments come first and those of `list` are appended after them, so a test that
    // wants just its own records leaves `count` at 0.
    std::string body() const {
        Json::Value answer;
        answer["ret"] = 0;
        answer["msg"] = "ok";
        // A reference into `answer`, so everything written below lands in the serialised body; a
        // copy would be lost.
        Json::Value& comment = answer["comment"];
        // Set explicitly so that a page without comments is sent as an empty array and not as a
        // missing member.
        comment["comment_list"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < count; ++i) comment["comment_list"].append(commentJson(firstId + i, 20000 + i, "评论"));
        for (const Json::Value& each : list) comment["comment_list"].append(each);
        if (auditStatus != -1) comment["audit_status"] = auditStatus;
        comment["refuse_reason"] = refuseReason;
        comment["comment"] = mine;
        comment["commenting"] = underReview;
        return jsonText(answer);
    }
};

class GameDetailComments : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        MyUser::setAccountId(kMe);
    }
    void TearDown() override {
        // The account id is static state that outlives the fixture; without the reset the next
        // test would start logged in as `kMe`. The teardown undoes the setup in reverse order.
        MyUser::setAccountId(-1);
        DetailFixture::TearDown();
    }

    // Opens the page and its comment tab; the first answer is `first`.
    GameDetailCommentTableview* openComments(const CommentAnswer& first) {
        // The answer is queued before the tab is pressed, because the press is what sends the
        // request.
        api.answerOnce(kModule, kCommentAction, first.body());
        // Counted relative to the calls so far, since the permission test opens the page several
        // times within one test.
        const size_t asked = commentCalls().size();
        layer = openPage(baseGame());
        pressWidget(layer->getCommentTab());
        settle();
        // These are EXPECTs because a fatal ASSERT can't be used in a function that returns a
        // value. The count shows that the request went out; the wait after it lets the answer be
        // handled before the list is read.
        EXPECT_TRUE(pumpUntil([&] { return commentCalls().size() == asked + 1; }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return layer->getCommentList();
    }
    std::vector<webapitest::WebApiRequest> commentCalls() const { return callsOf(kModule, kCommentAction); }
    // Gives null both when the grid has no cell at the index and when the cell holds no item under
    // the tag, so a caller checks it before relying on the item.
    GameDetailCommentItem* itemAt(GameDetailCommentTableview* list, ssize_t index) {
        cocos2d::extension::TableViewCell* cell = list->getGrid()->cellAtIndex(index);
        return cell ? dynamic_cast<GameDetailCommentItem*>(cell->getChildByTag(GameDetailCommentTableview::kItemTag))
                    : nullptr;
    }
    // Scrolls to the grid's bottom, as a user dragging down does.
    void scrollToBottom(GameDetailCommentTableview* list) {
        // The grid's top is at `minContainerOffset()` and its bottom at `maxContainerOffset()`.
        // The frames afterwards give the grid time to react to the move.
        list->getGrid()->setContentOffset(list->getGrid()->maxContainerOffset());
        pump.frames(2);
    }
    template <class T>
    T* shown() {
        // Searches the running scene alone and takes the last match. Null means that no such
        // dialog is open, which tests also use to prove that a press opened nothing.
        const std::vector<T*> found = descendantsOf<T>(Director::getInstance()->getRunningScene());
        return found.empty() ? nullptr : found.back();
    }

    // Set by `openComments()`, or by a test that opens the page itself; it is null until then, and
    // each newly opened page replaces it.
    GameDetailLayer* layer = nullptr;
};

// Ten comments are fewer than the 24 rows asked for, so the first page is also the last one.
TEST_F(GameDetailComments, FewerThanAPageAsksNothingMoreHoweverFarTheUserScrolls) {
    CommentAnswer first;
    first.count = 10;
    GameDetailCommentTableview* list = openComments(first);
    // Fatal, because the next check indexes the first call.
    ASSERT_EQ(commentCalls().size(), 1u);
    // The whole query is compared as one string, so the order of the parameters is fixed here as
    // well as their values.
    EXPECT_EQ(commentCalls()[0].query,
              "m=GameList&a=get_game_comment_by_detail&game_id=7&logintoken=tok-1&deviceid=dev-1&ver=" +
                  std::to_string(Global::getVersionCode()) + "&rows=24&page=1" + webapi_test::commonSuffix());
    EXPECT_EQ(list->getComments().size(), 10u);
    EXPECT_FALSE(list->hasMorePages());
    EXPECT_FALSE(list->getEmptyText()->isVisible());
    scrollToBottom(list);
    pump.frames(5);
    EXPECT_EQ(commentCalls().size(), 1u);

    // The page shown again asks nothing: the list has its game.
    pressWidget(layer->getIntroTab());
    settle();
    pressWidget(layer->getCommentTab());
    settle();
    EXPECT_EQ(commentCalls().size(), 1u);
}

TEST_F(GameDetailComments, AGameWithoutCommentsSaysSoAndAsksNothingMore) {
    GameDetailCommentTableview* list = openComments(CommentAnswer{});
    EXPECT_TRUE(list->getComments().empty());
    EXPECT_TRUE(list->getEmptyText()->isVisible());
    EXPECT_EQ(list->getEmptyText()->getString(), Utils::getString("game_comment_list_empty_tips"));
    EXPECT_FALSE(list->hasMorePages());
    scrollToBottom(list);
    pump.frames(5);
    EXPECT_EQ(commentCalls().size(), 1u);
}

TEST_F(GameDetailComments, AFullPageThenAnEmptyOneAsksForPageTwoOnceAndEndsPaging) {
    CommentAnswer first;
    first.count = 24;
    GameDetailCommentTableview* list = openComments(first);
    // The counter holds the page to ask for next: 2 after the first page. An empty answer leaves
    // it at 2, as checked further down, and it is `hasMorePages()` that stops the paging.
    EXPECT_EQ(list->getPageCounter(), 2);
    EXPECT_TRUE(list->hasMorePages());
    pump.frames(3);
    EXPECT_EQ(commentCalls().size(), 1u) << "the top of a full page asks nothing yet";

    api.answerOnce(kModule, kCommentAction, CommentAnswer{}.body());
    scrollToBottom(list);
    ASSERT_TRUE(pumpUntil([&] { return commentCalls().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(commentCalls()[1].param("page"), "2");
    EXPECT_EQ(commentCalls()[1].param("rows"), "24");
    EXPECT_EQ(list->getComments().size(), 24u) << "an empty page adds nothing";
    EXPECT_FALSE(list->hasMorePages());
    EXPECT_EQ(list->getPageCounter(), 2);

    // Back to the top first, so that the second trip down is a real move of the grid and not the
    // same offset set again.
    list->getGrid()->setContentOffset(list->getGrid()->minContainerOffset());
    pump.frames(2);
    scrollToBottom(list);
    pump.frames(5);
    EXPECT_EQ(commentCalls().size(), 2u) << "paging has ended";
}

TEST_F(GameDetailComments, TheScrollPositionSurvivesANewPage) {
    CommentAnswer first;
    first.count = 24;
    GameDetailCommentTableview* list = openComments(first);
    GridView* grid = list->getGrid();
    EXPECT_EQ(grid->getContentOffset().y, grid->minContainerOffset().y) << "the first page opens at its top";

    // Another full page with ids 100 to 123, clear of the first page's 1 to 24. The list thus
    // grows to 48 and the counter moves on to 3.
    CommentAnswer second = first;
    second.firstId = 100;
    api.answerOnce(kModule, kCommentAction, second.body());
    scrollToBottom(list);
    // The distance from the top is compared, not the raw offset, because the minimum moves as rows
    // are added. If it went from -1400 to -3400 while the offset was 0, the distance of 1400 would
    // call for a new offset of -2000.
    const float fromTop = grid->getContentOffset().y - grid->minContainerOffset().y;
    ASSERT_TRUE(pumpUntil([&] { return list->getComments().size() == 48; }));
    EXPECT_EQ(list->getPageCounter(), 3);
    EXPECT_EQ(grid->getContentOffset().y - grid->minContainerOffset().y, fromTop)
        << "the rows the user looked at stay where they were";
}

TEST_F(GameDetailComments, TheSendButtonFollowsThePermission) {
    struct Case {
        int audit;  // -1: the answer has none
        std::string reason;
        std::string toast;  // empty: the editor opens
    };
    // Status 0 without a reason falls back to a standard text, while status 4 shows the reason
    // sent with it. A missing status opens the editor just as 1 and 2 do.
    const Case cases[] = {
        {0, "", "你暂时不能发表评论"},
        {4, "因违规被禁言至明天", "因违规被禁言至明天"},
        {-1, "", ""},
        {1, "", ""},
        {2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audit);
        CommentAnswer first;
        first.count = 2;
        first.auditStatus = c.audit;
        first.refuseReason = c.reason;
        GameDetailCommentTableview* list = openComments(first);
        // Leaves just the toasts caused by the press, as the check below compares the complete
        // list.
        clearToasts();
        pressWidget(list->getSendButton());
        pump.frames(2);
        auto* editor = shown<GameDeatilCommentSendOrModifyDialog>();
        if (c.toast.empty()) {
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->isWritingForm()) << "no comment of his own: the writing form";
            editor->dismiss();
        } else {
            EXPECT_EQ(editor, nullptr);
            EXPECT_EQ(toastTexts(), std::vector<std::string>{c.toast});
        }
        // Takes this round's page off the scene stack, so the next case starts from the root with
        // a page and a list of its own.
        Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
}

TEST_F(GameDetailComments, TheSendButtonDoesNothingBeforeTheFirstAnswer) {
    api.answerOnce(kModule, kCommentAction, webapitest::WebApiReply::dropped());
    layer = openPage(baseGame());
    pressWidget(layer->getCommentTab());
    settle();
    ASSERT_TRUE(pumpUntil([&] { return commentCalls().size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    GameDetailCommentTableview* list = layer->getCommentList();
    EXPECT_TRUE(list->getComments().empty());
    // The button is there from the start but has no click listener until an answer has arrived, so
    // a press before that has nothing to call.
    EXPECT_FALSE(list->getSendButton()->getClickEventListener());
    EXPECT_EQ(list->getGameId(), kGameId) << "a failed first request is not asked again";
}

TEST_F(GameDetailComments, TheOwnCommentOpensTheEditorAnyOtherTheDetailDialog) {
    CommentAnswer first;
    // Comment 1 appears in the list and again as the user's own, while 90 is known just as the one
    // under review. The grid therefore has the user's item at index 0 and another player's at
    // index 1.
    first.list = {commentJson(1, kMe, "我自己的评论"), commentJson(2, 20001, "别人的评论")};
    first.mine = commentJson(1, kMe, "我自己的评论");
    first.underReview = commentJson(90, kMe, "审核中的修改");
    api.answerOnce(kModule, kCommentAction, first.body());
    layer = openPage(baseGame());
    pressWidget(layer->getCommentTab());
    settle();
    ASSERT_TRUE(pumpUntil([&] { return commentCalls().size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    GameDetailCommentTableview* list = layer->getCommentList();
    EXPECT_EQ(list->getMyComment().id(), 1);
    EXPECT_EQ(list->getMyCommentUnderReview().id(), 90);

    pressWidget(itemAt(list, 0));
    pump.frames(2);
    auto* editor = shown<GameDeatilCommentSendOrModifyDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isWritingForm());
    EXPECT_EQ(editor->getDeleteButton(), nullptr) << "the pressed comment alone, nothing under review";
    EXPECT_EQ(editor->getTextInput()->getString(), "我自己的评论");
    editor->dismiss();
    // The dismissed editor must be gone from the scene before the second press, or the last check
    // of this test would still find it.
    pump.frames(2);

    pressWidget(itemAt(list, 1));
    pump.frames(2);
    auto* info = shown<CommentInfoDialog>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getComment().id(), 2);
    EXPECT_EQ(shown<GameDeatilCommentSendOrModifyDialog>(), nullptr);
}

TEST_F(GameDetailComments, ItemsLinkUpToTheirColumnAndTheLeftColumnLeftToThePage) {
    CommentAnswer first;
    first.count = 10;
    GameDetailCommentTableview* list = openComments(first);
    GameDetailCommentItem* items[6];
    for (int i = 0; i < 6; ++i) {
        items[i] = itemAt(list, i);
        ASSERT_NE(items[i], nullptr) << i;
    }
    // The grid has two columns, so the item above index i is i - 2: 5 links to 3 and 4 to 2, while
    // 1 is in the top row and has no link.
    EXPECT_EQ(items[5]->getUpFocusWidget(), items[3]);
    EXPECT_EQ(items[4]->getUpFocusWidget(), items[2]);
    EXPECT_EQ(items[1]->getUpFocusWidget(), nullptr);
    for (int i = 0; i < 6; ++i) {
        // Even indexes form the left column and lead out to the page's video tab; the right column
        // sets no left link of its own.
        EXPECT_EQ(items[i]->getLeftFocusWidget(), i % 2 == 0 ? static_cast<Widget*>(layer->getVideoTab()) : nullptr)
            << i;
        EXPECT_EQ(items[i]->getRightFocusWidget(), nullptr);
    }

    // An item taking the focus tells the page, which focuses it again on return.
    FocusManager::setFocus(items[3]);
    pump.frames(1);
    EXPECT_EQ(layer->getRestoreFocusWidget(), items[3]);
}

TEST_F(GameDetailComments, ItemsFillFromTheirComment) {
    // One item serves all the cases in turn, so `setComment()` must also clear what the case
    // before left behind: the mark shown for SVIP has to be hidden again for the animated title
    // that follows it.
    GameDetailCommentItem* item = GameDetailCommentItem::create();
    root->addChild(item);
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> change;
        std::string ring;
        bool mark;
        cocos2d::Color4B nickname;
        bool titleFrame;
        std::string content;
    };
    // The lambdas in the table capture this string by reference, so it has to be declared before
    // them and outlive them.
    const std::string fifty(50, 'a');
    // The VIP level decides first: an SVIP level of 3 with VIP level 0 still looks plain. The
    // title frame needs the still image, and an animated one alone doesn't show it. Content is cut
    // after 50 characters: 50 stay as they are, 51 become the first 50 plus "...".
    const Case cases[] = {
        {"plain", [](Json::Value&) {}, "user_general_headimage_background.png", false, cocos2d::Color4B::WHITE, false,
         "评论"},
        {"SVIP level without VIP", [](Json::Value& c) { c["svip_level"] = 3; }, "user_general_headimage_background.png",
         false, cocos2d::Color4B::WHITE, false, "评论"},
        {"VIP", [](Json::Value& c) { c["vip_level"] = 1; }, "vip_headimage_background.png", true,
         cocos2d::Color4B(255, 244, 66, 255), false, "评论"},
        {"SVIP", [](Json::Value& c) { c["vip_level"] = 2; c["svip_level"] = 1; }, "svip_headimage_background.png", true,
         cocos2d::Color4B(255, 244, 66, 255), false, "评论"},
        {"animated title without its still", [](Json::Value& c) { c["account_title_gif_image"] = "http://t.test/a.gif"; },
         "user_general_headimage_background.png", false, cocos2d::Color4B::WHITE, false, "评论"},
        {"title", [](Json::Value& c) { c["account_title_image"] = "http://t.test/a.png"; },
         "user_general_headimage_background.png", false, cocos2d::Color4B::WHITE, true, "评论"},
        {"fifty characters", [&](Json::Value& c) { c["content"] = fifty; }, "user_general_headimage_background.png",
         false, cocos2d::Color4B::WHITE, false, fifty},
        {"fifty-one characters", [&](Json::Value& c) { c["content"] = fifty + "b"; },
         "user_general_headimage_background.png", false, cocos2d::Color4B::WHITE, false, fifty + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so one case's change doesn't carry over into the next.
        Json::Value json = commentJson(3, 20001, "评论");
        c.change(json);
        ptc::comment_entity comment;
        comment.decode(json);
        item->setComment(comment);
        const detail_player::PlayerLine& line = item->getPlayer();
        EXPECT_EQ(line.ring->getFileName(), c.ring);
        EXPECT_EQ(line.vipMark->isVisible(), c.mark);
        EXPECT_EQ(line.nickname->getTextColor(), c.nickname);
        // The nickname starts at 97, or behind the mark with a gap of 5 when that is visible: a
        // mark 40 wide puts it at 142.
        EXPECT_EQ(line.nickname->getPositionX(), c.mark ? 97 + line.vipMark->getContentSize().width + 5 : 97);
        EXPECT_EQ(line.titleFrame->isVisible(), c.titleFrame);
        EXPECT_EQ(item->getContent()->getString(), c.content);
        EXPECT_EQ(item->getLaudCount()->getString(), "5");
        EXPECT_EQ(item->getPlayTime()->getString(), "玩了3小时");
        // The bottom row runs leftwards from the laud count's right edge.
        const float countLeft = 603 - item->getLaudCount()->getContentSize().width;
        // With a count 12 wide the left edge is 603 - 12 = 591, which puts the icon at 584. An
        // icon 30 wide then puts the play time at 584 - 30 - 20 = 534.
        EXPECT_EQ(item->getLaudIcon()->getPositionX(), countLeft - 7);
        EXPECT_EQ(item->getPlayTime()->getPositionX(),
                  countLeft - 7 - item->getLaudIcon()->getContentSize().width - 20);
    }
    EXPECT_FALSE(item->getHighlight()->isVisible());
    item->setHighlighted(true);
    EXPECT_TRUE(item->getHighlight()->isVisible());
    item->setHighlighted(false);
    EXPECT_FALSE(item->getHighlight()->isVisible());
}

TEST_F(GameDetailComments, ALaudReachesTheItemAndTheHeldRecordSoARebuiltCellKeepsIt) {
    CommentAnswer first;
    first.count = 4;
    GameDetailCommentTableview* list = openComments(first);
    // The event carries a bare pointer as its user data, and the cast is needed because that
    // parameter isn't const. Dispatching is synchronous, so a local record lives long enough.
    auto send = [](const ptc::comment_entity* payload) {
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "update_comment_list", const_cast<ptc::comment_entity*>(payload));
    };
    // A copy, so setting the flag leaves the held record alone until the event arrives. Its own
    // count stays at 5, which means that the 6 expected below is worked out by the receiving side
    // from the flag.
    ptc::comment_entity lauded = list->getComments()[2];
    lauded.set_is_laud(1);
    send(&lauded);
    EXPECT_EQ(itemAt(list, 2)->getLaudCount()->getString(), "6");
    EXPECT_EQ(itemAt(list, 2)->getComment().is_laud(), 1);
    EXPECT_EQ(list->getComments()[2].laud_num(), 6);
    EXPECT_EQ(itemAt(list, 1)->getLaudCount()->getString(), "5") << "another comment keeps its count";

    // Neither an id that the list doesn't hold nor a null payload may disturb anything; the count
    // of 6 is checked again after both.
    ptc::comment_entity unknown;
    unknown.set_id(999);
    unknown.set_is_laud(1);
    send(&unknown);
    send(nullptr);
    // Makes the grid fill its cells anew from the held records. A laud written to the visible item
    // alone would fall back to 5 here.
    list->getGrid()->reloadData();
    pump.frames(1);
    EXPECT_EQ(itemAt(list, 2)->getLaudCount()->getString(), "6") << "the rebuilt cell shows the held count";

    // The same payload with the flag cleared takes the count back from 6 to 5, in the item and in
    // the held record alike.
    lauded.set_is_laud(0);
    send(&lauded);
    EXPECT_EQ(itemAt(list, 2)->getLaudCount()->getString(), "5");
    EXPECT_EQ(list->getComments()[2].laud_num(), 5);
}

TEST_F(GameDetailComments, AChangedOwnCommentIsAskedForAloneAndTheGridStays) {
    CommentAnswer first;
    first.count = 24;
    GameDetailCommentTableview* list = openComments(first);
    // The answer also carries six comments with ids from 500, which must not enter the grid; what
    // counts in it are the comment under review and the status.
    CommentAnswer refreshed;
    refreshed.count = 6;
    refreshed.firstId = 500;
    refreshed.underReview = commentJson(77, kMe, "新写的评论");
    refreshed.auditStatus = 4;
    api.answerOnce(kModule, kCommentAction, refreshed.body());
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_gamedetail_comment_list");
    ASSERT_TRUE(pumpUntil([&] { return commentCalls().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The refresh asks for 6 rows of page 1 where paging asks for 24, which tells the two kinds of
    // request apart.
    EXPECT_EQ(commentCalls()[1].param("rows"), "6");
    EXPECT_EQ(commentCalls()[1].param("page"), "1");
    EXPECT_EQ(list->getMyCommentUnderReview().id(), 77);
    EXPECT_EQ(list->getAuditStatus(), 4);
    EXPECT_EQ(list->getComments().size(), 24u) << "the grid keeps its comments";
    // The refresh must not move the paging position: the next scroll to the bottom still has page
    // 2 to ask for.
    EXPECT_EQ(list->getPageCounter(), 2);
}

TEST_F(GameDetailComments, ARefusedAnswerToastsTheMessageThenTheCode) {
    Json::Value refused;
    // A `ret` other than 0 marks the answer as refused, although the request itself got through.
    refused["ret"] = 3;
    refused["msg"] = "评论暂不可用";
    api.answerOnce(kModule, kCommentAction, jsonText(refused));
    layer = openPage(baseGame());
    // Cleared after the page has opened and before the tab is pressed, so that the toasts below
    // come from the comment request.
    clearToasts();
    pressWidget(layer->getCommentTab());
    settle();
    ASSERT_TRUE(pumpUntil([&] { return commentCalls().size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"评论暂不可用"});
    // Fatal, because the next line calls through the pointer. The message is already on show by
    // then, and the second toast is still waiting in the queue.
    ASSERT_NE(ToastManager::getInstance(), nullptr);
    EXPECT_EQ(ToastManager::getInstance()->queuedCount(), 1u) << "the request's own \"msg(ret)\" follows";
    EXPECT_TRUE(layer->getCommentList()->getComments().empty());
}

}  // namespace
