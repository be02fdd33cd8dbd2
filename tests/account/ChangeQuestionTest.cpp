// The change-question page, its question list and the choose-check dialog
// as the user meets them: the first step by the check type, the question
// list with its spaced retries, the confirmation and the save; the ways to
// prove the account by what the account has bound.
#include "SecurityTestSupport.h"

#include <cstdint>

#include "account/ChangeQuestionChangeQuestionLayout.h"
#include "account/ChangeQuestionCheckEmailLayout.h"
#include "account/ChangeQuestionCheckPhoneLayout.h"
#include "account/ChangeQuestionScene.h"
#include "account/SafetyChooseCheckInfoDialog.h"
#include "account/SafetyQuestionPopList.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;
using webapitest::WebApiReply;

// Expected wording is looked up by key, so these checks compare with the string table and not with
// a copy of it. Replies that a test scripts itself, such as "保存失败", are compared as literals.
std::string text(const std::string& key) { return Utils::getString(key); }
// The entries at index 0 and 2 of the list the local service gives when no answer is scripted. The
// tests also count on that list having exactly three rows.
constexpr char kFirstQuestion[] = "你的小学叫什么名字？";
constexpr char kThirdQuestion[] = "你的第一台电脑是什么牌子？";

// Opens the page on a chosen first step and waits for the question list, so that a test can start
// from either state.
class ChangeQuestionTest : public SecurityTest {
protected:
    // The check type is set between creation and push, so the page already knows it when it comes
    // on screen.
    ChangeQuestionScene* openQuestion(int type) {
        ChangeQuestionScene* page = ChangeQuestionScene::create();
        if (page) page->setCheckType(type);
        return push(page);
    }
    // Serves as accessor and as condition: it gives the question step only while that step is the
    // one shown, and null for a null page or while a check step is up. That is why it can be
    // polled in pumpUntil.
    ChangeQuestionChangeQuestionLayout* changeStep(ChangeQuestionScene* page) {
        return page && page->shownStep() == page->getChangeLayout() ? page->getChangeLayout() : nullptr;
    }
    // The question step with its list arrived.
    ChangeQuestionChangeQuestionLayout* listed(ChangeQuestionScene* page) {
        ChangeQuestionChangeQuestionLayout* step = changeStep(page);
        // EXPECT is used because googletest's ASSERT macros cannot leave a function that returns a
        // value. The caller has to test the result for null itself.
        EXPECT_NE(step, nullptr);
        if (!step) return nullptr;
        // A list object that exists is the sign that a reply was taken in, even one without
        // questions. If it does not come, the failure is recorded and the step is still returned.
        EXPECT_TRUE(pumpUntil([&] { return step->getQuestionList() != nullptr; }));
        return step;
    }
};

TEST_F(ChangeQuestionTest, TheCheckTypeChoosesTheFirstStepAndAnAcceptedCodeLeadsToTheQuestion) {
    struct Case {
        int type;
        bool phone;  // which check step; none for type 0
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.type);
        // This state is not tied to a page, so it is reset on each pass; the code sent for type 1
        // then has no bearing on the one awaited for type 2.
        VerifyCodeThrottle::reset();
        // Requests add up over the passes, so the check for type 0 compares with the count at the
        // start of its own pass and not with zero.
        const size_t codesBefore = count("User", "get_verify_code");
        ChangeQuestionScene* page = openQuestion(c.type);
        ASSERT_NE(page, nullptr);
        if (c.type == 0) {
            EXPECT_NE(changeStep(page), nullptr);
            // Waiting for the list gives the page time to send a code by mistake before the count
            // is compared.
            listed(page);
            EXPECT_EQ(count("User", "get_verify_code"), codesBefore) << "no code without a check";
            leave();
            continue;
        }
        auto* check = dynamic_cast<ChangeQuestionCheckLayout*>(page->shownStep());
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(c.phone, dynamic_cast<ChangeQuestionCheckPhoneLayout*>(check) != nullptr);
        // The tip is awaited first because the next check reads back() of the request list, which
        // must not be empty.
        ASSERT_TRUE(pumpUntil([&] { return check->getSentTip()->isVisible(); }));
        EXPECT_EQ(requestsOf("User", "get_verify_code").back().param("username"),
                  c.phone ? signin_test::kDemoPhone : kMail);

        click(check->getNextButton());
        EXPECT_EQ(lastToast(), text("changebinding_changebindingcheckphonelayout_inputcheckcode"));
        // The refused code stays in the field, so the later typing has to replace it. With "1357"
        // still in front, the verify_code compared below would not equal the accepted code.
        typeInto(check->getCodeInput(), "1357");
        click(check->getNextButton());
        ASSERT_TRUE(pumpUntil([&] { return lastToast() == "验证码错误"; }));
        EXPECT_EQ(page->shownStep(), check) << "a wrong code keeps the step";
        EXPECT_EQ(check->getCodeInput()->getString(), "1357");

        typeInto(check->getCodeInput(), register_test::kCode);
        click(check->getNextButton());
        ASSERT_TRUE(pumpUntil([&] { return changeStep(page) != nullptr; }));
        // Both ways of checking send the same type and verify_type; only the account the code went
        // to differs between the phone and the e-mail pass.
        const auto checked = requestsOf("User", "check_verify_code").back();
        EXPECT_EQ(checked.param("type"), "5");
        EXPECT_EQ(checked.param("verify_type"), "1");
        EXPECT_EQ(checked.param("verify_code"), register_test::kCode);
        // The check step is read after the page has moved on, so the test relies on the page
        // keeping a finished step alive.
        EXPECT_FALSE(check->isScheduled(check->resend().family().scheduleKey)) << "the countdown stopped";
        leave();
    }
}

TEST_F(ChangeQuestionTest, TheListIsAskedOncePerStepAndAFailedOneAgainAfterTwoFourAndEightSeconds) {
    for (int i = 0; i < 2; ++i) {
        // Two scripted refusals cover the first request and the first retry; the third request
        // gets the service's usual list. The waits run through here are therefore two and four
        // seconds.
        service.webApi().answerOnce("User", "all_safe_question", WebApiReply::failure(-3, "稍后再试"));
    }
    ChangeQuestionScene* page = openQuestion(0);
    ChangeQuestionChangeQuestionLayout* step = changeStep(page);
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return lastToast() == "稍后再试"; }));
    EXPECT_EQ(step->getQuestionButton()->getTitleText(), text("changequestion_changequestionbindquestion_chooseaquestion"));
    // A click while a retry is pending must not send a request of its own, so the count stays at
    // one.
    click(step->getQuestionButton());
    pump.frames(3);
    EXPECT_EQ(count("User", "all_safe_question"), 1u) << "the spaced retries are still to come";
    // The two advances bracket the first wait: at 1.9 seconds nothing has been sent, at 2.1 the
    // second request is due.
    advance(1.9);
    EXPECT_EQ(count("User", "all_safe_question"), 1u);
    advance(0.2);
    waitFor("User", "all_safe_question", 2);
    // Both refusals carry the same text, so the number of toasts tells that the second has been
    // handled. Only then is the clock moved past the four-second wait that follows it.
    ASSERT_TRUE(pumpUntil([&] { return toasts().size() >= 2; }));
    advance(4.1);
    listed(page);
    EXPECT_EQ(count("User", "all_safe_question"), 3u);
    EXPECT_EQ(step->getQuestionButton()->getTitleText(), kFirstQuestion) << "the first one offered";

    // Off the screen and back: the list is kept, nothing is asked.
    push(ZervaScene::create());
    // Popping the other scene brings the page back on screen, which would be the moment for a
    // second request if the list were not kept.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    EXPECT_EQ(changeStep(page), step);
    EXPECT_EQ(count("User", "all_safe_question"), 3u);
}

TEST_F(ChangeQuestionTest, AfterThreeRetriesOnlyTheQuestionButtonAsksAgain) {
    // Five dropped replies: the first request, its three retries, and the one the button asks for
    // at the end.
    for (int i = 0; i < 5; ++i) service.webApi().answerOnce("User", "all_safe_question", WebApiReply::dropped());
    ChangeQuestionScene* page = openQuestion(0);
    ChangeQuestionChangeQuestionLayout* step = changeStep(page);
    ASSERT_NE(step, nullptr);
    for (size_t n = 1; n <= 4; ++n) {
        waitFor("User", "all_safe_question", n);
        ASSERT_TRUE(pumpUntil([&] { return toasts().size() >= n; }));
        // 8.1 seconds is more than the longest of the three waits, so the same advance is enough
        // on every pass. After the fourth failure it must bring no fifth request.
        advance(8.1);
    }
    advance(30);
    EXPECT_EQ(count("User", "all_safe_question"), 4u) << "no retry without end";
    EXPECT_NE(lastToast().find("网络连接失败"), std::string::npos) << lastToast();
    click(step->getQuestionButton());
    waitFor("User", "all_safe_question", 5);
}

TEST_F(ChangeQuestionTest, TheSaveConfirmsEncodesTheAnswerStoresTheQuestionAndClosesThePage) {
    ChangeQuestionScene* page = openQuestion(0);
    ChangeQuestionChangeQuestionLayout* step = listed(page);
    ASSERT_NE(step, nullptr);

    // The list has arrived and its first question is on offer, so the empty answer is the only
    // thing missing. No confirmation may open.
    click(step->getSaveButton());
    EXPECT_EQ(lastToast(), text("changequestion_changequestionbindquestion_answernoempty"));
    EXPECT_TRUE(messages().empty());

    // Pick the third question from the list.
    click(step->getQuestionButton());
    SafetyQuestionPopList* list = step->getQuestionList();
    ASSERT_TRUE(list->isShowing());
    ASSERT_EQ(list->getQuestionList()->getItems().size(), 3u);
    // Items count from zero, so index 2 is the third question.
    click(list->getQuestionList()->getItem(2));
    ASSERT_TRUE(pumpUntil([&] { return !list->isShowing(); }));
    EXPECT_EQ(step->getQuestionButton()->getTitleText(), kThirdQuestion);

    // The answer mixes Chinese characters with a space, an ampersand and an equals sign, which
    // would split or change the query if they were sent as they are.
    const std::string answer = "猫 & 狗=1";
    typeInto(step->getAnswerInput(), answer);
    click(step->getSaveButton());
    DialogMessage* confirm = onlyMessage();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(webapi_test::messageOf(confirm),
              text("changequestion_changequestionbindquestion_questiontitle") + kThirdQuestion + "\n" +
                  text("changequestion_changequestionbindquestion_answertitle") + answer + "\n\n" +
                  text("changequestion_changequestionbindquestion_warning"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), confirm->getButton(0)) << "cancel takes the focus";

    {
        // The reply is held back so that the second tap falls while the first request is still
        // open. Without the hold the refusal might arrive between the taps, and a second request
        // would be legitimate.
        HeldAnswer held(service, "User", "set_account_info", WebApiReply::failure(-2, "保存失败"));
        tapOn(confirm->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return held.arrived() == 1; }));
        tapOn(confirm->getButton(1));
        held.release();
        ASSERT_TRUE(pumpUntil([&] { return lastToast() == "保存失败"; }));
        EXPECT_EQ(held.arrived(), 1) << "two clicks, one request";
    }
    EXPECT_EQ(onlyMessage(), confirm) << "a refusal keeps the confirmation";
    EXPECT_EQ(MyUser::getSafeQuestion(), kQuestion);
    const std::string query = lastQuery("User", "set_account_info");
    // Each Chinese character becomes its three UTF-8 bytes (猫 is E7 8C AB), the space becomes %20
    // and not a plus sign, & becomes %26 and = becomes %3D.
    EXPECT_NE(query.find("answer=%E7%8C%AB%20%26%20%E7%8B%97%3D1"), std::string::npos) << query;

    // The service's own answer from now on.
    service.webApi().handle("User", "set_account_info", [&](const webapitest::WebApiRequest&) {
        return WebApiReply::ok();
    });
    // The same dialog is used again, so this also shows that a refusal lifts the block on repeated
    // clicks.
    tapOn(confirm->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); }));
    EXPECT_EQ(MyUser::getSafeQuestion(), kThirdQuestion);
    // The request's parameter is decoded, so equality with the typed answer shows that it was
    // encoded exactly once.
    EXPECT_EQ(requestsOf("User", "set_account_info").back().param("answer"), answer) << "unchanged on arrival";
    EXPECT_EQ(requestsOf("User", "set_account_info").back().param("safe_question"), kThirdQuestion);
}

TEST_F(ChangeQuestionTest, TheSavedQuestionIsToastedInTheServicesOwnWords) {
    ChangeQuestionScene* page = openQuestion(0);
    ChangeQuestionChangeQuestionLayout* step = listed(page);
    ASSERT_NE(step, nullptr);
    // No question is picked here; the save takes the first one, which the list offered by itself.
    typeInto(step->getAnswerInput(), "小熊");
    click(step->getSaveButton());
    DialogMessage* confirm = onlyMessage();
    ASSERT_NE(confirm, nullptr);
    // Counting before the tap separates the toasts of the save from earlier ones. Comparing the
    // whole vector below then also rules out a second toast.
    const size_t before = toasts().size();
    tapOn(confirm->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return onRoot(); }));
    EXPECT_EQ(MyUser::getSafeQuestion(), kFirstQuestion);
    // The local service answers as the real one does; never a bare "ok".
    EXPECT_EQ(toastsSince(before), std::vector<std::string>{"密保问题设置成功"});
}

TEST_F(ChangeQuestionTest, AnEmptyListLeavesThePromptAndTheSaveAsksForAQuestion) {
    service.webApi().answerOnce("User", "all_safe_question", WebApiReply::ok(R"("all_safe_question":[])"));
    ChangeQuestionScene* page = openQuestion(0);
    ChangeQuestionChangeQuestionLayout* step = listed(page);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getQuestionButton()->getTitleText(), text("changequestion_changequestionbindquestion_chooseaquestion"));
    // Three spaces are not an empty string, and the toast still names the missing question and not
    // the answer.
    typeInto(step->getAnswerInput(), "   ");
    click(step->getSaveButton());
    EXPECT_EQ(lastToast(), text("changequestion_changequestionbindquestion_questionnoempty"));
    EXPECT_TRUE(messages().empty());
}

TEST_F(ChangeQuestionTest, ThePopListKeepsItsRowsForNoDataAndOffersThePromptBeforeAny) {
    // The list is built straight on the root, without a page or a request, so its data can be fed
    // by hand.
    SafetyQuestionPopList* list = SafetyQuestionPopList::create(root);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getSelectedQuestion(), text("changequestion_changequestionbindquestion_chooseaquestion"));
    ptc::GetQuestionList::response two;
    ASSERT_TRUE(two.parse(R"({"ret":0,"msg":"ok","all_safe_question":[{"id":1,"safe_question":"一"},{"id":2,"safe_question":"二"}]})"));
    list->setData(&two);
    EXPECT_EQ(list->getSelectedQuestion(), "一");
    // Null and a well-formed reply with no questions are both treated as no data: the two rows
    // stay.
    list->setData(nullptr);
    ptc::GetQuestionList::response none;
    ASSERT_TRUE(none.parse(R"({"ret":0,"msg":"ok","all_safe_question":[]})"));
    list->setData(&none);
    EXPECT_EQ(list->getQuestionList()->getItems().size(), 2u) << "no data changes nothing";
    ptc::GetQuestionList::response three;
    ASSERT_TRUE(three.parse(R"({"ret":0,"msg":"ok","all_safe_question":[{"id":1,"safe_question":"甲"},{"id":2,"safe_question":"乙"},{"id":3,"safe_question":"丙"}]})"));
    // New data replaces the rows and does not add to them: three remain, not five, and the
    // selection moves to the new first question.
    list->setData(&three);
    ASSERT_EQ(list->getQuestionList()->getItems().size(), 3u);
    EXPECT_EQ(list->getSelectedQuestion(), "甲");
}

// ---------------------------------------------------------------- choosing the check

struct Bound {
    bool phone;
    bool email;
    bool question;
};

// Shows the dialog on the root without a page and records each choice it announces, together with
// whether the dialog was still showing at that moment.
class ChooseCheck : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is tested here
        // before the director is used.
        if (HasFatalFailure()) return;
        // A custom listener added this way belongs to no node and is not removed with one. Its
        // callback holds this fixture, so TearDown has to take it out before the fixture goes.
        listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            SafetyChooseCheckInfoDialog::kChooseEvent, [this](cocos2d::EventCustom* event) {
                // The dialog has begun to close when the choice arrives.
                chosenWhileOpen = findDialog<SafetyChooseCheckInfoDialog>() != nullptr &&
                                  findDialog<SafetyChooseCheckInfoDialog>()->isShowing();
                chosen.push_back(SafetyChooseCheckInfoDialog::checkTypeOf(event->getUserData()));
            });
    }
    void TearDown() override {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        SecurityTest::TearDown();
    }
    // The bindings are written before the dialog is created, with an empty string standing for a
    // way that is not bound. Both dismiss options are switched on because the last test leaves by
    // them.
    SafetyChooseCheckInfoDialog* open(const Bound& bound) {
        MyUser::setBindPhone(bound.phone ? signin_test::kDemoPhone : "");
        MyUser::setBindEmail(bound.email ? kMail : "");
        MyUser::setSafeQuestion(bound.question ? kQuestion : "");
        SafetyChooseCheckInfoDialog* dialog = SafetyChooseCheckInfoDialog::create(root);
        if (!dialog) return nullptr;
        dialog->setShadeType(2);
        dialog->setDismissOnBack(true);
        dialog->setBackKeys({1005});
        dialog->setDismissOnTouchOutside(true);
        dialog->show();
        pump.step(0);
        pump.step(0);
        return dialog;
    }
    // Stricter than isShowing(): the dialog must be gone from the tree, while a choice is
    // announced as soon as it has stopped showing.
    bool closed() const { return findDialog<SafetyChooseCheckInfoDialog>() == nullptr; }

    cocos2d::EventListenerCustom* listener = nullptr;
    std::vector<int> chosen;
    // Starts as true so that the later EXPECT_FALSE can pass only if the callback has run and
    // found the dialog closing.
    bool chosenWhileOpen = true;
};

TEST_F(ChooseCheck, TilesFollowTheBindingsAndTheFocusStartsOnTheLastAvailableWay) {
    struct Case {
        Bound bound;
        // A position in the tiles array plus one, not the check type: the question is 3 here but
        // is announced as 5.
        int focused;  // 0 none, 1 phone, 2 e-mail, 3 question
    };
    // With several ways bound the last in tile order wins: phone and e-mail give 2, all three give
    // 3.
    for (const Case& c : {Case{{true, true, false}, 2}, Case{{true, false, false}, 1}, Case{{true, true, true}, 3},
                          Case{{false, false, false}, 0}, Case{{false, true, true}, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.bound.phone << c.bound.email << c.bound.question);
        SafetyChooseCheckInfoDialog* dialog = open(c.bound);
        ASSERT_NE(dialog, nullptr);
        const struct {
            cocos2d::ui::Button* tile;
            bool available;
            const char* name;
        } tiles[] = {{dialog->getPhoneTile(), c.bound.phone, "phone"},
                     {dialog->getEmailTile(), c.bound.email, "email"},
                     {dialog->getQuestionTile(), c.bound.question, "question"}};
        for (const auto& tile : tiles) {
            const std::string name = tile.name;
            EXPECT_EQ(tile.tile->isEnabled(), tile.available) << name;
            // The key is put together from the tile's name and state, for example "phone" with
            // "check" when bound and "phone" with "unauth" when not.
            EXPECT_EQ(dialog->getLabelOf(tile.tile)->getString(),
                      text("safety_safetychoosecheckinfodialog_" + name + (tile.available ? "check" : "unauth")));
            EXPECT_EQ(dialog->getIconOf(tile.tile)->getFileName(),
                      "image/" + name + (tile.available ? "_enable.png" : "_disable.png"));
            EXPECT_FALSE(dialog->getFrameOf(tile.tile)->isVisible()) << "no frame before the focus moves";
        }
        cocos2d::ui::Widget* expected = c.focused == 0 ? nullptr : tiles[c.focused - 1].tile;
        if (expected) {
            EXPECT_EQ(FocusManager::getFocusedWidget(), expected);
        } else {
            EXPECT_NE(FocusManager::getFocusedWidget(), dialog->getPhoneTile());
        }
        tapOn(dialog->getCancelButton());
        ASSERT_TRUE(pumpUntil([&] { return closed(); }));
    }
    // Five dialogs were closed by cancel, and none of them may have announced a choice.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ChooseCheck, EachTileAnnouncesItsWayAfterTheDialogClosedAndTheOtherWaysOutSayNothing) {
    const Bound all{true, true, true};
    // Each tile is paired with the check type its event must carry. The tiles are fetched through
    // functions because every pass opens a new dialog.
    const std::pair<int, std::function<cocos2d::ui::Button*(SafetyChooseCheckInfoDialog*)>> tiles[] = {
        {1, [](SafetyChooseCheckInfoDialog* d) { return d->getPhoneTile(); }},
        {2, [](SafetyChooseCheckInfoDialog* d) { return d->getEmailTile(); }},
        {5, [](SafetyChooseCheckInfoDialog* d) { return d->getQuestionTile(); }}};
    for (const auto& tile : tiles) {
        SafetyChooseCheckInfoDialog* dialog = open(all);
        ASSERT_NE(dialog, nullptr);
        tapOn(tile.second(dialog));
        ASSERT_TRUE(pumpUntil([&] { return !chosen.empty(); }));
        // Comparing the whole vector shows that one tap announces one choice; it is cleared at the
        // end of the pass for the next tile.
        EXPECT_EQ(chosen, std::vector<int>{tile.first});
        EXPECT_FALSE(chosenWhileOpen);
        EXPECT_TRUE(pumpUntil([&] { return closed(); }));
        chosen.clear();
    }

    // The focus frame follows the keyboard's focus (the taps above put the
    // input in touch mode, where the first key only shows the focus).
    SafetyChooseCheckInfoDialog* dialog = open(all);
    ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getQuestionTile());
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    // One step to the left leads from the question tile to the e-mail tile, and the frame has to
    // move along with the focus.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getEmailTile());
    EXPECT_TRUE(dialog->getFrameOf(dialog->getEmailTile())->isVisible());
    EXPECT_FALSE(dialog->getFrameOf(dialog->getQuestionTile())->isVisible());
    tapOn(dialog->getCancelButton());
    ASSERT_TRUE(pumpUntil([&] { return closed(); }));

    // The pad's B key, Escape and a touch near the corner of the screen, outside the dialog, must
    // each close it.
    const std::function<void()> ways[] = {[&] { padKey(ZervaScene::kKeyB); },
                                          [&] { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); },
                                          [&] {
                                              cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(30, 30));
                                              pump.step(0);
                                              pump.step(0);
                                          }};
    for (const auto& way : ways) {
        ASSERT_NE(open(all), nullptr);
        way();
        ASSERT_TRUE(pumpUntil([&] { return closed(); }));
        // Two more frames give a late announcement the chance to be recorded before the list is
        // checked for being empty.
        pump.frames(2);
    }
    EXPECT_TRUE(chosen.empty());
    // The key that closed the dialog must not also have acted on the scene beneath it.
    EXPECT_TRUE(onRoot());
}

}  // namespace
