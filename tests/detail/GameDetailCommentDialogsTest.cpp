// The two dialogs of a comment against the test web API: the editor (its
// forms and the change each button sends) and the detail dialog of another
// player's comment (laud, report, profile and its focus path).
#include <string>
#include <utility>
#include <vector>

#include "2d/CCLabel.h"
#include "DetailTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "detail/CommentInfoDialog.h"
#include "detail/GameDeatilCommentSendOrModifyDialog.h"
#include "detail/GameDetailCommentItem.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailLayer.h"
#include "extension/CCTableViewCell.h"
#include "profile/UserProfileScene.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/TextInput.h"
#include "ui/Toast.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "video/ReportCommentDialog.h"

namespace {

using namespace detail_test;
using cocos2d::Director;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

// Drives the comment editor and the comment detail dialog with real key presses and compares the
// requests that reach the test web API with what the dialogs then show. A test sets its answer
// first, shows the dialog, presses a button and waits until the request has been seen and the
// waiting dialog is gone. Refusing answers keep a dialog open so that it can be pressed again,
// while successful ones close it. What other parts of the page learn is checked through custom
// events, and in the last test through the comment list itself.
constexpr char kPublish[] = "publish_comment";
constexpr char kLaudReport[] = "laud_report";

ptc::comment_entity commentOf(int id, const std::string& content) {
    ptc::comment_entity comment;
    // Without a positive id the record stays at its defaults and the content is dropped, which is
    // how the tests say that there is no such comment.
    if (id > 0) {
        comment.set_id(id);
        comment.set_content(content);
        comment.set_account_id(10001);
    }
    return comment;
}

class CommentDialogs : public DetailFixture {
protected:
    // Takes the last match in tree order, or null when none stands in the running scene. It
    // searches afresh on each call, so it also serves to show that a dialog has gone.
    template <class T>
    T* shown() {
        const std::vector<T*> found = descendantsOf<T>(Director::getInstance()->getRunningScene());
        return found.empty() ? nullptr : found.back();
    }
    // Presses the button and waits for the request it sends to be answered.
    void pressAndWait(cocos2d::ui::Widget* button, const char* action) {
        // Counted before the press, so that an earlier request of the same action does not end the
        // wait. With two calls already seen, only a third will do.
        const size_t before = callsOf(kModule, action).size();
        pressWidget(button);
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(pumpUntil([&] { return callsOf(kModule, action).size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
    // Needs at least one request of that action, so call it after a wait for one.
    webapitest::WebApiRequest lastOf(const char* action) const { return callsOf(kModule, action).back(); }
};

// ----- the editor ------------------------------------------------------------

TEST_F(CommentDialogs, EachFormSendsItsChanges) {
    struct Press {
        const char* button;  // "send", "left", "update", "delete"
        std::string action;
        std::string id;  // empty: not sent
        std::string content;
    };
    struct Case {
        const char* name;
        ptc::comment_entity comment;
        ptc::comment_entity commenting;
        std::string title;
        std::string text;
        std::string left;  // empty: the writing form
        bool deleteButton;
        std::vector<Press> presses;
    };
    // The comment under review wins over the published one for the text shown and for the id an
    // update carries. In the row "both", update sends 9 and the text of 9, left withdraws 9 and
    // delete removes 7. Both deletions carry the published comment's text, which is why the row
    // with nothing published sends an empty one. An update of a comment that is only published
    // goes out without an id.
    const Case cases[] = {
        {"nothing yet", commentOf(-1, ""), commentOf(-1, ""), "发表评论", "", "", false,
         {{"send", "new", "", "新的评论"}}},
        {"a published comment", commentOf(7, "旧评论"), commentOf(-1, ""), "修改评论", "旧评论", "删除评论", false,
         {{"left", "del", "7", "旧评论"}, {"update", "update", "", "旧评论"}}},
        {"a comment under review", commentOf(-1, ""), commentOf(9, "审核中"), "修改评论", "审核中", "撤回评论", false,
         {{"left", "del", "9", ""}, {"update", "update", "9", "审核中"}}},
        {"both", commentOf(7, "旧评论"), commentOf(9, "审核中"), "修改评论", "审核中", "撤回修改", true,
         {{"left", "del", "9", "旧评论"}, {"delete", "del", "7", "旧评论"}, {"update", "update", "9", "审核中"}}},
    };
    // A standing refusal, not a single one: the dialog stays open after it, so up to three buttons
    // can be pressed on the same editor.
    api.answer(kModule, kPublish, R"({"ret":5,"msg":"稍后再试"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* editor = GameDeatilCommentSendOrModifyDialog::create(c.comment, c.commenting, kGameId);
        editor->show();
        pump.frames(2);
        EXPECT_EQ(editor->getTitle()->getString(), c.title);
        EXPECT_EQ(editor->getTextInput()->getString(), c.text);
        EXPECT_EQ(editor->isWritingForm(), c.left.empty());
        if (!c.left.empty()) {
            EXPECT_EQ(editor->getLeftButton()->getTitleText(), c.left);
        }
        EXPECT_EQ(editor->getDeleteButton() != nullptr, c.deleteButton);
        // The input area sits at 134 when the writing form or the delete button is there, and at
        // 80 otherwise. The || binds tighter than the ?:, so both conditions choose between the
        // two heights.
        EXPECT_EQ(editor->getInputArea()->getPositionY(), c.deleteButton || c.left.empty() ? 134 : 80);
        // The writing form opens empty and an empty text is not sent, so it needs some text before
        // the press. The other forms keep the text they opened with.
        if (c.left.empty()) editor->getTextInput()->setString("新的评论");
        for (const Press& p : c.presses) {
            SCOPED_TRACE(p.button);
            // A std::string, so that the comparisons below look at the letters and not at the
            // addresses of two literals.
            const std::string which = p.button;
            cocos2d::ui::Button* button = which == "send"     ? editor->getSendButton()
                                          : which == "left"   ? editor->getLeftButton()
                                          : which == "delete" ? editor->getDeleteButton()
                                                              : editor->getUpdateButton();
            pressAndWait(button, kPublish);
            const webapitest::WebApiRequest sent = lastOf(kPublish);
            EXPECT_EQ(sent.param("action"), p.action);
            // An empty id in the table means that the parameter is missing from the request, not
            // that it is sent empty.
            EXPECT_EQ(sent.has("id"), !p.id.empty());
            if (!p.id.empty()) {
                EXPECT_EQ(sent.param("id"), p.id);
            }
            EXPECT_EQ(sent.param("content"), p.content);
            EXPECT_EQ(sent.param("game_id"), "7");
            EXPECT_TRUE(editor->isShowing()) << "a refusal keeps the dialog and its text";
        }
        // Toasts of the refusals and the dialog itself are taken away here, so the next case
        // starts with its own editor alone.
        clearToasts();
        editor->dismiss();
        pump.frames(2);
    }
}

TEST_F(CommentDialogs, EmptyTextSendsNothingAndBlanksAreText) {
    auto* editor = GameDeatilCommentSendOrModifyDialog::create(commentOf(-1, ""), commentOf(-1, ""), kGameId);
    editor->show();
    pump.frames(2);
    pressWidget(editor->getSendButton());
    // Plain frames instead of pressAndWait, which would wait for a request that must not come.
    pump.frames(2);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"评论内容不能为空"});
    EXPECT_TRUE(callsOf(kModule, kPublish).empty());

    api.answerOnce(kModule, kPublish, R"({"ret":5,"msg":"稍后再试"})");
    editor->getTextInput()->setString("   ");
    pressAndWait(editor->getSendButton(), kPublish);
    // The three blanks arrive as typed: the text is not trimmed, and only a text of length zero is
    // turned away.
    EXPECT_EQ(lastOf(kPublish).param("content"), "   ");
}

TEST_F(CommentDialogs, TheFieldTakesEightHundredCharactersAndNoMore) {
    auto* editor = GameDeatilCommentSendOrModifyDialog::create(commentOf(-1, ""), commentOf(-1, ""), kGameId);
    editor->show();
    pump.frames(2);
    cocos2d::ui::TextField* field = editor->getTextInput()->getTextField();
    // The inner text field must be attached to the input method before insertText is used on it as
    // typing would.
    ASSERT_TRUE(field->attachWithIME());
    std::string text;
    // The character takes three bytes in UTF-8, so 799 of them are 2397 bytes. A limit that
    // counted bytes would have cut the text long before this. The next insert brings the 800th
    // character and the one after it is dropped.
    for (int i = 0; i < 799; ++i) text += "评";
    field->insertText(text);
    field->insertText("论");
    EXPECT_EQ(field->getStringLength(), 800);
    field->insertText("多");
    EXPECT_EQ(field->getStringLength(), 800) << "no 801st character";
    field->detachWithIME();
}

TEST_F(CommentDialogs, TextArrivesIntactWhateverItHolds) {
    api.answerOnce(kModule, kPublish, R"({"ret":5,"msg":"稍后再试"})");
    auto* editor = GameDeatilCommentSendOrModifyDialog::create(commentOf(-1, ""), commentOf(-1, ""), kGameId);
    editor->show();
    pump.frames(2);
    // Holds the characters that mean something in a query string. Unescaped, the & would end the
    // content and make b a parameter of its own, the # would cut off the rest, and + could be read
    // as a blank.
    const std::string text = "a&b=c #1 100% 好玩+推荐";
    editor->getTextInput()->setString(text);
    pressAndWait(editor->getSendButton(), kPublish);
    const webapitest::WebApiRequest sent = lastOf(kPublish);
    EXPECT_EQ(sent.param("content"), text);
    EXPECT_EQ(sent.param("action"), "new") << "no key was added by the text";
    EXPECT_FALSE(sent.has("b"));
    // The two searches agree only if the first content= is followed directly by the escaped text.
    // Blanks must go out as %20, and the pattern stops before the first Chinese character. That
    // content is there at all was checked above, so two failed searches cannot agree here.
    EXPECT_EQ(sent.query.find("content=a%26b%3Dc%20%231%20100%25%20"), sent.query.find("content="))
        << sent.query;
}

TEST_F(CommentDialogs, ASuccessTellsTheListBeforeItsToastAndCloses) {
    api.answerOnce(kModule, kPublish, R"({"ret":0,"msg":"评论已提交"})");
    std::vector<std::string> toastsWhenTold;
    int told = 0;
    auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "update_gamedetail_comment_list", [&](cocos2d::EventCustom*) {
            ++told;
            // Toasts are recorded while the event is being delivered. An empty list at that moment
            // proves the order, which could not be told from the state after the test.
            toastsWhenTold = toastTexts();
        });
    auto* editor = GameDeatilCommentSendOrModifyDialog::create(commentOf(-1, ""), commentOf(-1, ""), kGameId);
    editor->show();
    pump.frames(2);
    editor->getTextInput()->setString("很好玩");
    pressAndWait(editor->getSendButton(), kPublish);
    // The listener refers to local variables of this test, so it has to go before they do.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(toastsWhenTold.empty()) << "the list is told before the message";
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"评论已提交"});
    EXPECT_EQ(shown<GameDeatilCommentSendOrModifyDialog>(), nullptr);
}

// ----- the detail dialog -----------------------------------------------------

ptc::comment_entity othersComment(const std::string& content = "写得真好") {
    // A comment by account 20001 that is neither lauded nor reported. The update time is 0, which
    // leaves the creation time as the one date to show.
    ptc::comment_entity comment;
    comment.set_id(31);
    comment.set_account_id(20001);
    comment.set_content(content);
    comment.set_laud_num(4);
    comment.set_is_laud(0);
    comment.set_is_report(0);
    comment.set_create_time(1766200000);
    comment.set_update_time(0);
    comment.set_game_time("玩了3小时");
    comment.set_nickname("星海猎手");
    return comment;
}

TEST_F(CommentDialogs, ALaudSendsNoReasonAndTellsTheListTheFlippedFlag) {
    api.answerOnce(kModule, kLaudReport, R"({"ret":0,"msg":"点赞成功"})");
    std::vector<int> flags;
    auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "update_comment_list", [&](cocos2d::EventCustom* event) {
            // The event's user data is a bare pointer to the record, so the flag is copied out
            // during the call instead of keeping the pointer.
            flags.push_back(static_cast<ptc::comment_entity*>(event->getUserData())->is_laud());
        });
    auto* dialog = CommentInfoDialog::create(othersComment(), kGameId);
    dialog->show();
    pump.frames(2);
    EXPECT_EQ(dialog->getLaudButton()->getTitleText(), "点赞");
    // The dialog opens with the focus on the profile button.
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getProfileButton());
    EXPECT_EQ(dialog->getLaudCount()->getString(), "4");
    EXPECT_EQ(dialog->getDate()->getString(), Utils::formatDate(1766200000)) << "no update time: the creation date";
    pressAndWait(dialog->getLaudButton(), kLaudReport);
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    const webapitest::WebApiRequest sent = lastOf(kLaudReport);
    // Compares the query as one string up to hwdeviceid. This fixes the order of the parameters as
    // well and shows that no content_id stands among them for a laud.
    EXPECT_EQ(sent.query.substr(0, sent.query.find("&hwdeviceid")),
              "m=GameList&a=laud_report&deviceid=dev-1&logintoken=tok-1&game_id=7&action=laud&id=31&account_id=20001");
    // The comment was made with is_laud 0, so the list hears 1, and hears it once.
    EXPECT_EQ(flags, std::vector<int>{1});
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"点赞成功"});
    EXPECT_EQ(shown<CommentInfoDialog>(), nullptr);
}

TEST_F(CommentDialogs, AReportSendsTheChosenReasonsIdAndAReportedCommentOnlyToasts) {
    // The ids 12 and 15 differ from the places 0 and 1, so sending a place instead of an id cannot
    // pass.
    api.answerOnce(kModule, "report_content",
                   R"({"ret":0,"msg":"ok","report_content":[{"id":12,"status":1,"content":"广告","add_time":1},)"
                   R"({"id":15,"status":1,"content":"辱骂","add_time":1}]})");
    api.answerOnce(kModule, kLaudReport, R"({"ret":0,"msg":"举报成功"})");
    auto* dialog = CommentInfoDialog::create(othersComment(), kGameId);
    dialog->show();
    pump.frames(2);
    pressAndWait(dialog->getReportButton(), "report_content");
    auto* reasons = shown<ReportCommentDialog>();
    ASSERT_NE(reasons, nullptr);
    ASSERT_EQ(reasons->getReasons().size(), 2u);
    // Hands the second reason straight to the dialog. No button is pressed, so the wait is written
    // out here; no laud_report call has been made yet in this test, and a first one is enough to
    // end it.
    reasons->submitReason(reasons->getReasons()[1]);
    ASSERT_TRUE(pumpUntil([&] { return !callsOf(kModule, kLaudReport).empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    const webapitest::WebApiRequest sent = lastOf(kLaudReport);
    EXPECT_EQ(sent.param("action"), "report");
    EXPECT_EQ(sent.param("content_id"), "15") << "the reason's id, not its place";
    EXPECT_EQ(shown<CommentInfoDialog>(), nullptr);
    // The message of the successful report would otherwise mix with the toasts compared below.
    clearToasts();

    // Both nonzero values count as already reported.
    for (int reported : {1, 2}) {
        ptc::comment_entity comment = othersComment();
        comment.set_is_report(reported);
        auto* again = CommentInfoDialog::create(comment, kGameId);
        again->show();
        pump.frames(2);
        // Counts requests of all kinds: a reported comment must not even fetch the list of
        // reasons.
        const size_t before = api.requests().size();
        pressWidget(again->getReportButton());
        pump.frames(3);
        EXPECT_EQ(api.requests().size(), before);
        EXPECT_EQ(toastTexts(), std::vector<std::string>{"你已经举报过这条评论了"});
        clearToasts();
        again->dismiss();
        pump.frames(2);
    }
}

TEST_F(CommentDialogs, AFailedLaudKeepsTheDialogAndItsFlag) {
    api.answerOnce(kModule, kLaudReport, R"({"ret":8,"msg":"操作太频繁"})");
    auto* dialog = CommentInfoDialog::create(othersComment(), kGameId);
    dialog->show();
    pump.frames(2);
    pressAndWait(dialog->getLaudButton(), kLaudReport);
    EXPECT_TRUE(dialog->isShowing());
    // The flag changes only with a successful answer, so the record in the dialog still says not
    // lauded.
    EXPECT_EQ(dialog->getComment().is_laud(), 0);
    // A refusal shows the message with the answer's ret value behind it, here 8; the success
    // messages in the other tests stand alone.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"操作太频繁(8)"});
}

TEST_F(CommentDialogs, AShortTextStaysOutOfTheFocusPathALongOnePagesWithTheKeys) {
    auto* dialog = CommentInfoDialog::create(othersComment(), kGameId);
    dialog->show();
    pump.frames(2);
    // A text that fits needs no paging, so its box is disabled and the way up from the profile
    // button leads straight to the report button. The report button names itself as its upper
    // neighbour, which ends the path there.
    EXPECT_FALSE(dialog->getTextBox()->isEnabled());
    EXPECT_EQ(dialog->getProfileButton()->getUpFocusWidget(), dialog->getReportButton());
    EXPECT_EQ(dialog->getReportButton()->getUpFocusWidget(), dialog->getReportButton());
    dialog->dismiss();
    pump.frames(2);

    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "这是一条很长很长的评论，每一行都写满了对游戏的看法。";
    dialog = CommentInfoDialog::create(othersComment(longText), kGameId);
    dialog->show();
    pump.frames(2);
    cocos2d::ui::ScrollView* view = dialog->getTextView();
    // The container's y is 0 at the end of the text and view height minus text height at its top.
    // With a view 315 high and a text of 1500, the top is at -1185 and one page down gives -870.
    const float top = 315 - view->getInnerContainerSize().height;
    // Below -630 the text is higher than 945, so a full step of 315 down from the top cannot be
    // cut short by the end.
    ASSERT_LT(top, -315 * 2) << "more than three pages";
    EXPECT_TRUE(dialog->getTextBox()->isEnabled());
    EXPECT_EQ(dialog->getProfileButton()->getUpFocusWidget(), dialog->getTextBox());
    EXPECT_EQ(view->getInnerContainerPosition().y, top) << "opens at the text's top";

    FocusManager::setFocus(dialog->getTextBox());
    pump.frames(1);
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(view->getInnerContainerPosition().y, top + 315);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTextBox()) << "paging keeps the focus on the text";
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(view->getInnerContainerPosition().y, top);
    // At the top already: this stroke neither scrolls nor passes the focus up to the report
    // button.
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTextBox()) << "nothing above the text's top";
    // Strokes page down until the text is at its end, and the next one gives the focus to the
    // profile button. Strokes after that leave it there, so the exact number of pages does not
    // matter.
    for (int i = 0; i < 10; ++i) stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getProfileButton()) << "past the end: the buttons";
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);
}

TEST_F(CommentDialogs, TheKeypadAndDpadArrowsPageALongTextAsTheArrowKeysDo) {
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "这是一条很长很长的评论，每一行都写满了对游戏的看法。";
    auto* dialog = CommentInfoDialog::create(othersComment(longText), kGameId);
    dialog->show();
    pump.frames(2);
    cocos2d::ui::ScrollView* view = dialog->getTextView();
    const float top = 315 - view->getInnerContainerSize().height;
    FocusManager::setFocus(dialog->getTextBox());
    pump.frames(1);
    const std::pair<KeyCode, KeyCode> kDownUp[] = {{KeyCode::KEY_DOWN_ARROW, KeyCode::KEY_UP_ARROW},
                                                   {KeyCode::KEY_KP_DOWN, KeyCode::KEY_KP_UP},
                                                   {KeyCode::KEY_DPAD_DOWN, KeyCode::KEY_DPAD_UP}};
    // Each pair goes one page down and back up, so the next pair finds the text at its top again.
    // The focus has to stay on the text throughout, or the next stroke would go to another widget.
    for (const auto& [down, up] : kDownUp) {
        SCOPED_TRACE(static_cast<int>(down));
        stroke(down);
        EXPECT_EQ(view->getInnerContainerPosition().y, top + 315);
        stroke(up);
        EXPECT_EQ(view->getInnerContainerPosition().y, top);
        EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getTextBox());
    }
}

TEST_F(CommentDialogs, TheProfileButtonOpensTheAuthorsPageAndCloses) {
    auto* dialog = CommentInfoDialog::create(othersComment(), kGameId);
    // Held, so that it can be asked after it has closed.
    dialog->retain();
    dialog->show();
    pump.frames(2);
    pressFocused(dialog->getProfileButton());
    pump.frames(2);
    EXPECT_NE(dynamic_cast<UserProfileScene*>(Director::getInstance()->getRunningVirtualScene()), nullptr);
    EXPECT_FALSE(dialog->isShowing());
    // Balances the retain above; without it the closed dialog would never be freed.
    dialog->release();
}

// ----- a laud seen from the list ---------------------------------------------

TEST_F(CommentDialogs, AfterALaudTheListsItemAndHeldRecordShowTheNewCount) {
    // The signed-in account differs from the comment's author, 20001. The id is set through a
    // static call and is not part of the fixture, so the last line puts it back to -1.
    MyUser::setAccountId(10001);
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    Json::Value comment;
    comment["id"] = 31;
    comment["account_id"] = 20001;
    comment["content"] = "写得真好";
    comment["laud_num"] = 4;
    comment["is_laud"] = 0;
    answer["comment"]["comment_list"].append(comment);
    answer["comment"]["audit_status"] = 1;
    // Both answers are set before the page opens, because the comment tab asks for its list as
    // soon as it is pressed.
    api.answerOnce(kModule, "get_game_comment_by_detail", jsonText(answer));
    api.answerOnce(kModule, kLaudReport, R"({"ret":0,"msg":"点赞成功"})");
    GameDetailLayer* layer = openPage(baseGame());
    pressWidget(layer->getCommentTab());
    settle();
    ASSERT_TRUE(pumpUntil([&] { return !callsOf(kModule, "get_game_comment_by_detail").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    GameDetailCommentTableview* list = layer->getCommentList();
    // Looks the item up anew on each call, since the list may put another item in the cell when it
    // is told of the laud. cellAtIndex gives null for a cell that is not in use, and the lambda
    // passes that on.
    auto itemOf = [&] {
        cocos2d::extension::TableViewCell* cell = list->getGrid()->cellAtIndex(0);
        return cell ? dynamic_cast<GameDetailCommentItem*>(cell->getChildByTag(GameDetailCommentTableview::kItemTag))
                    : nullptr;
    };
    ASSERT_NE(itemOf(), nullptr);
    pressWidget(itemOf());
    pump.frames(2);
    auto* dialog = shown<CommentInfoDialog>();
    ASSERT_NE(dialog, nullptr);
    pressAndWait(dialog->getLaudButton(), kLaudReport);
    // The answer to the laud carries no count, so the 5 is the 4 from the list plus one, worked
    // out on this side. The next lines check that the list's own record changed along with the
    // label, so an item built from it later shows the same number.
    EXPECT_EQ(itemOf()->getLaudCount()->getString(), "5");
    EXPECT_EQ(list->getComments()[0].laud_num(), 5);
    EXPECT_EQ(list->getComments()[0].is_laud(), 1);
    MyUser::setAccountId(-1);
}

}  // namespace
