// The account-security page as the user meets it: the rows by what the
// account has bound, the proof asked before a protected change, WeChat's
// unbinding, the log-out, and the guest account's way to register or leave.
#include "SecurityTestSupport.h"
#include "api_support/PictureWords.h"

#include <algorithm>

#include "account/ChangeBindingScene.h"
#include "account/ChangePasswordScene.h"
#include "account/ChangeQuestionScene.h"
#include "account/RegisterScene.h"
#include "account/SafetyBindWechatDialog.h"
#include "QrReader.h"
#include "http/TestFetch.h"
#include "renderer/CCImage.h"
#include "account/SafetyChooseCheckInfoDialog.h"
#include "account/SafetyInfoLayout.h"
#include "account/SafetyItem.h"
#include "account/SafetyScene.h"
#include "account/SafetyTmpUserLayout.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "signin/WelcomScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "base/CCInputInjector.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace security_test;
using webapitest::WebApiReply;

// Expected wording goes through the string table under the same keys as the page's own, so a
// reworded string does not break these tests; a wrong key still does.
std::string text(const std::string& key) { return Utils::getString(key); }

// Shared by all the tests below. State is laid down first, in MyUser for the client and through
// service.withState for the answers; then open() puts the page on the stack, and the page is
// driven by taps, keys and frames.
class SafetySceneTest : public SecurityTest {
protected:
    // Set the account and the channel before this call, so that the page starts out from them. A
    // later change needs a fresh open() or an event that makes the page read its rows again.
    SafetyScene* open() { return push(SafetyScene::create()); }
    // Null for a null page and also when the content is another layout, such as the guest's
    // SafetyTmpUserLayout. Hence the ASSERT_NE after nearly every use: it proves that the page
    // took the rows' form before anything is read from it.
    SafetyInfoLayout* info(SafetyScene* page) const {
        return page ? dynamic_cast<SafetyInfoLayout*>(page->getContent()) : nullptr;
    }
    // The page of the protected change on top, if one opened.
    ChangeBindingScene* bindingPage() const { return running<ChangeBindingScene>(); }
    // The value stays in the service's state for every later check of the test, unlike answerOnce,
    // which replaces the answer to a single request.
    void setVerifyRet(int ret) {
        service.withState([ret](Json::Value& state) {
            state["safety"]["verify_ret"] = ret;
            return 0;
        });
    }
    // The binding is written twice, into the client's user record and into the service's copy of
    // the same account, so that both sides agree when a later request reaches the service. Empty
    // strings stand for an unbound account.
    void setWechat(const std::string& unionId, const std::string& nickname) {
        MyUser::setWechatUnionId(unionId);
        MyUser::setWechatNickname(nickname);
        service.withState([unionId, nickname](Json::Value& state) {
            for (Json::Value& account : state["accounts"]["accounts"]) {
                // The other accounts in the service's state keep their own WeChat fields.
                if (account["user"]["id"].asInt64() != signin_test::kDemoPlayer) continue;
                account["user"]["wechat_unionid"] = unionId;
                account["user"]["wechat_nickname"] = nickname;
            }
            return 0;
        });
    }
    // The one message shown, or null while none (or more than one) is up.
    DialogMessage* shownMessage() const {
        const std::vector<DialogMessage*> shown = messages();
        // Two messages at once also give null. A wait on this helper therefore goes on until
        // exactly one stands, and no test presses a button of whichever message happened to come
        // first.
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    // A tap on a row as the user makes it: the list is taller than its
    // frame, so the row's section is scrolled into view first.
    void click(cocos2d::Node* widget) {
        // A button outside a list, as in a dialog, gives null here and is tapped where it stands.
        auto* list = NodeUtils::findParentOfType<cocos2d::ui::ListView>(widget);
        if (list) {
            // The list knows the index of its direct items alone, and a row sits deeper, inside a
            // section. The climb starts at the row, gets -1 for each node that is not an item, and
            // stops at the first ancestor with an index of 0 or more.
            for (cocos2d::Node* item = widget; item && item->getParent(); item = item->getParent()) {
                const ssize_t index = list->getIndex(dynamic_cast<cocos2d::ui::Widget*>(item));
                if (index < 0) continue;
                // Both anchors are the middle, so the section's centre is brought to the centre of
                // the frame.
                list->jumpToItem(index, cocos2d::Vec2::ANCHOR_MIDDLE, cocos2d::Vec2::ANCHOR_MIDDLE);
                // One frame passes between the jump and the tap; its step of 0 brings no timer
                // due.
                pump.step(0);
                break;
            }
        }
        SecurityTest::click(widget);
    }
    // The message the row's click asks, with its two buttons (null: none).
    DialogMessage* askedBy(SafetyItem* row) {
        click(row);
        // EXPECT and not ASSERT, because a fatal assertion can be used only in a function
        // returning void. The failure is recorded, and the caller learns of it from the null
        // result.
        EXPECT_TRUE(pumpUntil([&] { return shownMessage() != nullptr; }));
        DialogMessage* ask = shownMessage();
        EXPECT_NE(ask, nullptr);
        if (ask) {
            EXPECT_EQ(ask->getButtonCount(), 2u);
        }
        // Null unless there are exactly two buttons, so one check in the caller is enough before
        // it uses getButton(0) and getButton(1).
        return ask && ask->getButtonCount() == 2 ? ask : nullptr;
    }
    // Frames until the check's answer closed the waiting dialog.
    void checkAnswered(SafetyInfoLayout* layout) {
        // The request's arrival does not mean that its reply was handled, so the wait goes on
        // until the waiting dialog has left the tree. It counts from the first check of the test;
        // a second check has to be awaited by its own number.
        waitFor("User", "check_is_verify", 1);
        ASSERT_TRUE(pumpUntil([&] { return !layout->getWaitingDialog()->getParent(); }));
        // A pushed scene takes over on a later frame, so these two give the dialog or page that
        // the answer opens time to appear.
        pump.step(0);
        pump.step(0);
    }
};

// ---------------------------------------------------------------- the rows

struct RowsCase {
    // Becomes the end of the test's name, where gtest accepts letters, digits and underscores; a
    // space or a hyphen would be refused.
    const char* name;
    // Here and in the fields below, unbound or unset is the empty string and not null: the test
    // reads the first character to tell the two apart.
    const char* phone;
    const char* mail;
    const char* wechat;  // nickname; "" unbound
    const char* question;
};

class Rows : public SafetySceneTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(Rows, ReadWhatTheAccountHasBoundAndSet) {
    const RowsCase& c = GetParam();
    MyUser::setBindPhone(c.phone);
    MyUser::setBindEmail(c.mail);
    MyUser::setSafeQuestion(c.question);
    // The id follows from the nickname: with "" both are empty and the account counts as unbound,
    // otherwise both are set.
    setWechat(*c.wechat ? "union-1" : "", c.wechat);
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);

    // The title also labels the failure message, since all six rows pass through the same loop.
    struct Expected {
        SafetyItem* row;
        std::string title, tip, state;
    };
    // A bound value is shown behind the "safety_binded" text, an empty one gives way to the row's
    // own hint. In the case PhoneOnly the phone row expects that text plus kDemoPhone, while the
    // mail row expects "safety_bindemail_tip".
    const auto bound = [](const char* value, const char* freeTip) {
        return *value ? text("safety_binded") + value : text(freeTip);
    };
    const Expected rows[] = {
        {layout->getPhoneItem(), text("safety_bindphone"), bound(c.phone, "safety_bindphone_tip"),
         text(*c.phone ? "safety_changebind" : "safety_bind")},
        {layout->getEmailItem(), text("safety_bindemail"), bound(c.mail, "safety_bindemail_tip"),
         text(*c.mail ? "safety_changebind" : "safety_bind")},
        {layout->getWechatItem(), text("safety_bindwechat"), bound(c.wechat, "safety_bindwechat_tip"),
         text(*c.wechat ? "safety_unbind" : "safety_bind")},
        {layout->getPasswordItem(), text("safety_changepassword"), text("safety_changepassword_tip"),
         text("safety_change")},
        {layout->getQuestionItem(), text("safety_changesafetyquestion"), text("safety_changesafetyquestion_tip"),
         text(*c.question ? "safety_alreadyset" : "safety_set")},
        {layout->getLogoutItem(), text("safety_logout"), text("safety_logout_tip"), text("safety_exit")},
    };
    // The pointer is asserted first, because a channel without the WeChat row has null in its
    // place and the lines below would dereference it.
    for (const Expected& row : rows) {
        ASSERT_NE(row.row, nullptr) << row.title;
        EXPECT_EQ(row.row->getTitleLabel()->getString(), row.title);
        EXPECT_EQ(row.row->getTipLabel()->getString(), row.tip) << row.title;
        EXPECT_EQ(row.row->getStateLabel()->getString(), row.state) << row.title;
    }
    // The question row points on only while there is a question to set.
    EXPECT_EQ(layout->getQuestionItem()->getArrowImage()->isVisible(), !*c.question);
    EXPECT_TRUE(layout->getPhoneItem()->getArrowImage()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), layout->getPhoneItem()) << "the focus starts on the phone row";
    EXPECT_EQ(count("User", "check_is_verify"), 0u) << "opening asks nothing";
}

// Every field occurs both empty and filled among the three cases. None leaves phone and mail empty
// together: such an account is a guest, its page has no rows, and info() would return null.
INSTANTIATE_TEST_SUITE_P(
    Accounts, Rows,
    ::testing::Values(RowsCase{"PhoneOnly", signin_test::kDemoPhone, "", "", ""},
                      RowsCase{"MailOnly", "", kMail, "", kQuestion},
                      RowsCase{"Everything", signin_test::kDemoPhone, kMail, "微信玩家", kQuestion}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return info.param.name; });

TEST_F(SafetySceneTest, PartnerAndConsoleBuildsHaveNoWechatRow) {
    for (const char* channel : {"saltero", "zervaps", "zervaxbox"}) {
        // Adds the channel to each failure message, as the three rounds share the same assertions.
        SCOPED_TRACE(channel);
        setChannel(channel);
        SafetyScene* page = open();
        SafetyInfoLayout* layout = info(page);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->getWechatItem(), nullptr);
        const auto lists = webapi_test::descendantsOf<cocos2d::ui::ListView>(layout);
        ASSERT_EQ(lists.size(), 1u);
        // The full page further down has 6 items, so the missing WeChat part accounts for two of
        // them.
        EXPECT_EQ(static_cast<size_t>(lists[0]->getItems().size()), 4u) << "two sections: bindings and account safety";
        // A change of the user record leaves the missing row alone.
        MyUser::beginUpdate();
        // The record changes while the page is still open and its WeChat row is null. Whatever the
        // page does on an update has to cope with that.
        MyUser::setWechatUnionId("isbind");
        MyUser::endUpdate();
        // Back to unbound before the next round, so that each channel starts from the same record.
        MyUser::setWechatUnionId("");
        // The page is closed before the next channel is set, since the rows are checked on a page
        // opened under that channel.
        leave();
    }
    setChannel("zerva");
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(layout->getWechatItem(), nullptr);
    EXPECT_EQ(static_cast<size_t>(webapi_test::descendantsOf<cocos2d::ui::ListView>(layout)[0]->getItems().size()), 6u);
}

TEST_F(SafetySceneTest, ReturningFromAChangeReadsTheNewBindingWithoutARequest) {
    MyUser::setBindEmail("");
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getEmailItem()->getStateLabel()->getString(), text("safety_bind"));
    // A plain scene plays the part of the change page. What matters is that the security page is
    // covered and then comes back to the top.
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    pump.step(0);
    MyUser::setBindEmail(kNewMail);  // as the change page writes it
    cocos2d::Director::getInstance()->popScene();
    // popScene only names the next scene; the director swaps it in on a later frame. Reading the
    // labels at once would still show the old binding.
    pump.step(0);
    pump.step(0);
    EXPECT_EQ(layout->getEmailItem()->getTipLabel()->getString(), text("safety_binded") + kNewMail);
    EXPECT_EQ(layout->getEmailItem()->getStateLabel()->getString(), text("safety_changebind"));
    EXPECT_EQ(count("User", "check_is_verify"), 0u);
}

// ---------------------------------------------------------------- the proof

TEST_F(SafetySceneTest, AProofIsChosenBeforeTheChangePageOpens) {
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    {
        // The reply is held back while this object lives, which gives the time to look at the page
        // as it waits. The closing brace releases it, so checkAnswered must come after the block.
        HeldAnswer held(service, "User", "check_is_verify", WebApiReply::ok());
        click(layout->getPhoneItem());
        waitFor("User", "check_is_verify", 1);
        pump.step(0);
        EXPECT_NE(layout->getWaitingDialog()->getParent(), nullptr) << "the page waits for the answer";
        EXPECT_EQ(findDialog<SafetyChooseCheckInfoDialog>(), nullptr);
    }
    checkAnswered(layout);
    SafetyChooseCheckInfoDialog* choose = findDialog<SafetyChooseCheckInfoDialog>();
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(bindingPage(), nullptr) << "nothing opens before the choice";
    const auto asked = requestsOf("User", "check_is_verify");
    // Fatal, because the next lines index the first request; it also shows that one tap sends one
    // check and not two.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].param("logintoken"), signin_test::kDemoToken);
    EXPECT_EQ(asked[0].param("deviceid"), signin_test::kDemoDevice);

    // The e-mail proof for a phone change.
    click(choose->getEmailTile());
    ASSERT_TRUE(pumpUntil([&] { return bindingPage() != nullptr; }));
    // The proof and the change are separate values: the tile chosen gives the check method, the
    // row tapped gives the kind of binding. Here they differ on purpose, e-mail as the proof and
    // phone as the change, so mixing them up would show.
    EXPECT_EQ(bindingPage()->getCheckMethod(), ChangeBindingScene::kCheckEmail);
    EXPECT_EQ(bindingPage()->getBindKind(), ChangeBindingScene::kBindPhone);
    EXPECT_EQ(layout->getPendingAction(), SafetyInfoLayout::kPhone);
}

struct NoProofCase {
    const char* name;
    int ret;
    bool opens;  // a change page with the proof 0
};

class NoProof : public SafetySceneTest, public ::testing::WithParamInterface<NoProofCase> {};

TEST_P(NoProof, AnotherAnswerGoesOnWithoutAProofButAnExpiredLoginOpensNothing) {
    const NoProofCase& c = GetParam();
    setVerifyRet(c.ret);
    // The other codes travel as verify_ret in the service's state. This one is queued as a failure
    // of the call itself, with a message, and takes the place of the normal answer for the first
    // request.
    if (c.ret == -1024) service.webApi().answerOnce("User", "check_is_verify", WebApiReply::failure(-1024, "登录失效"));
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    click(layout->getEmailItem());
    checkAnswered(layout);
    EXPECT_EQ(findDialog<SafetyChooseCheckInfoDialog>(), nullptr);
    if (c.opens) {
        ASSERT_TRUE(pumpUntil([&] { return bindingPage() != nullptr; }));
        EXPECT_EQ(bindingPage()->getCheckMethod(), ChangeBindingScene::kCheckNone);
        EXPECT_EQ(bindingPage()->getBindKind(), ChangeBindingScene::kBindEmail);
    } else {
        // A negative check passes too easily when it comes early. This frame, after the two in
        // checkAnswered, gives a wrongly opened page one more chance to show itself.
        pump.step(0);
        EXPECT_EQ(bindingPage(), nullptr);
    }
}

// 1 and the unfamiliar 7 lead to the same place, a page opened with kCheckNone, so an unknown code
// does not block the change. Only -1024 is expected to stop it.
INSTANTIATE_TEST_SUITE_P(Answers, NoProof,
                         ::testing::Values(NoProofCase{"NotNeeded", 1, true}, NoProofCase{"Odd", 7, true},
                                           NoProofCase{"ExpiredLogin", -1024, false}),
                         [](const ::testing::TestParamInfo<NoProofCase>& info) { return info.param.name; });

TEST_F(SafetySceneTest, AFailedCheckToastsAndTheRowAsksAgain) {
    // Only the first request is dropped. The second tap reaches the service's usual answer, which
    // brings up the choice of a proof.
    service.webApi().answerOnce("User", "check_is_verify", WebApiReply::dropped());
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    click(layout->getPhoneItem());
    checkAnswered(layout);
    EXPECT_NE(lastToast().find("网络连接失败"), std::string::npos) << lastToast();
    EXPECT_EQ(findDialog<SafetyChooseCheckInfoDialog>(), nullptr);
    EXPECT_EQ(bindingPage(), nullptr);
    click(layout->getPhoneItem());
    // Awaited by number, because checkAnswered would be content with the first request, which has
    // been counted already.
    waitFor("User", "check_is_verify", 2);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<SafetyChooseCheckInfoDialog>() != nullptr; }));
}

TEST_F(SafetySceneTest, AChoiceWithoutAPendingChangeOpensNothing) {
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    // Sends the event that a choice in the dialog sends, though no row was tapped before. The
    // payload is the number itself packed into the pointer, not an address, so a receiver has to
    // cast it back and must not dereference it.
    ui_thread::dispatch(SafetyChooseCheckInfoDialog::kChooseEvent, reinterpret_cast<void*>(intptr_t(1)));
    pump.step(0);
    EXPECT_NE(running<SafetyScene>(), nullptr);
    // 0 means that no change is waiting for its proof.
    EXPECT_EQ(layout->getPendingAction(), 0);
}

TEST_F(SafetySceneTest, TheQuestionIsSetOnceAfterwardsItOnlyToasts) {
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    click(layout->getQuestionItem());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(lastToast(), text("safety_changesafetyquestion_cantchange"));
    // The tap is turned down on the client: no request goes out, and no change is left pending for
    // a later choice to pick up.
    EXPECT_EQ(count("User", "check_is_verify"), 0u);
    EXPECT_EQ(layout->getPendingAction(), 0);

    // Without a question the row leads to the question page, proof first.
    leave();
    MyUser::setSafeQuestion("");
    // With 1 no proof is asked, so the question page opens straight after the reply and its check
    // type is 0.
    setVerifyRet(1);
    // The pointer has to be fetched again: the old layout belongs to the page that leave() closed.
    layout = info(open());
    click(layout->getQuestionItem());
    checkAnswered(layout);
    ASSERT_TRUE(pumpUntil([&] { return running<ChangeQuestionScene>() != nullptr; }));
    EXPECT_EQ(running<ChangeQuestionScene>()->getCheckType(), 0);
}

TEST_F(SafetySceneTest, ThePasswordRowOpensThePasswordPageWithoutAProof) {
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    click(layout->getPasswordItem());
    ASSERT_TRUE(pumpUntil([&] { return running<ChangePasswordScene>() != nullptr; }));
    // Unlike the phone, mail and question rows, this one sends no check before its page opens.
    EXPECT_EQ(count("User", "check_is_verify"), 0u);
}

// ---------------------------------------------------------------- the keys

TEST_F(SafetySceneTest, RightActsOnTheFocusedRowOnly) {
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    int logoutClicks = 0;
    // A widget holds one click listener, so this replaces the row's own action. The keys are
    // merely counted, and no log-out message or change page comes up in between.
    layout->getLogoutItem()->addClickEventListener([&](cocos2d::Ref*) { ++logoutClicks; });
    int phoneClicks = 0;
    layout->getPhoneItem()->addClickEventListener([&](cocos2d::Ref*) { ++phoneClicks; });
    ASSERT_EQ(FocusManager::getFocusedWidget(), layout->getPhoneItem());

    // Three ways to say "right": the keyboard's arrow, the pad's direction button and the
    // direction key that arrives as a keyboard event. The count of 3 shows that each acts, and
    // that none acts twice.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    padKey(cocos2d::Controller::BUTTON_DPAD_RIGHT);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DPAD_RIGHT);
    EXPECT_EQ(phoneClicks, 3);
    EXPECT_EQ(logoutClicks, 0) << "an unfocused row ignores the key";

    // A row without a listener ignores it too.
    layout->getPhoneItem()->addClickEventListener(nullptr);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(phoneClicks, 3);
    EXPECT_EQ(logoutClicks, 0);
}

// The sections stand taller than the page's list: the rows under its lower
// edge come into view as the keys reach them, and the wheel scrolls them.
TEST_F(SafetySceneTest, RowsBelowTheListsEdgeComeIntoViewByKeysAndByTheWheel) {
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    auto lists = webapi_test::descendantsOf<cocos2d::ui::ListView>(layout);
    ASSERT_EQ(lists.size(), 1u);
    cocos2d::ui::ListView* list = lists[0];
    pump.frames(2);
    // Measured once, after the layout has settled. The list's own frame stays put while its inner
    // container moves, so the value holds for the whole test.
    const WorldFrame view = NodeUtils::getWorldFrame(list);
    auto inView = [&](cocos2d::Node* row) {
        const WorldFrame frame = NodeUtils::getWorldFrame(row);
        // World y grows upwards, so a row is whole in view when its bottom is not below the list's
        // and its top not above. One unit of slack on either side absorbs rounding.
        return frame.bottom >= view.bottom - 1 && frame.top <= view.top + 1;
    };
    // Guards the test itself: if the list ever grew to show every row, the scrolling below would
    // prove nothing.
    ASSERT_FALSE(inView(layout->getQuestionItem())) << "the question row starts under the edge";

    // The wheel over the list brings it up; back up, the first row again.
    const float start = list->getInnerContainerPosition().y;
    const cocos2d::Vec2 over(view.centerX, view.centerY);
    cocos2d::InputInjector::getInstance()->mouseScrolled(over, 0, 1);
    pump.frames(2);
    // A larger y of the inner container means that the rows have moved up, which uncovers those
    // below the edge.
    EXPECT_GT(list->getInnerContainerPosition().y, start + 60) << "a notch moves the rows";
    // Five notches back after one forward is more than the way to the top. The position must end
    // at exactly the starting value and not run past it.
    cocos2d::InputInjector::getInstance()->mouseScrolled(over, 0, -5);
    pump.frames(2);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, start) << "never above the first row";

    // Down from the phone row to the last: each focused row stands whole in view.
    ASSERT_EQ(FocusManager::getFocusedWidget(), layout->getPhoneItem());
    // The limit turns a stuck focus into a failure after the loop and not an endless run. Six rows
    // need five presses if each moves the focus by one, so 8 leaves some room.
    for (int press = 0; press < 8 && FocusManager::getFocusedWidget() != layout->getLogoutItem(); ++press) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        pump.frames(2);
        auto* focused = FocusManager::getFocusedWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(inView(focused)) << "press " << press;
    }
    EXPECT_EQ(FocusManager::getFocusedWidget(), layout->getLogoutItem());
}

TEST_F(SafetySceneTest, APressedRowRisesAboveItsNeighboursWithItsHighlight) {
    SafetyItem* row = SafetyItem::create();
    ASSERT_NE(row, nullptr);
    // Adding the row to the scene keeps it alive: create() hands out an autoreleased node, which
    // would be freed at the end of a frame without a parent.
    root->addChild(row);
    row->setHighlighted(true);
    // An idle row stands at 1, so 2 lifts the pressed one over its siblings, and its highlight is
    // not covered by the next row.
    EXPECT_EQ(row->getLocalZOrder(), 2);
    EXPECT_TRUE(row->getPressImage()->isVisible());
    EXPECT_EQ(row->getPressImage()->getContentSize(), cocos2d::Size(1470, 192));
    row->setHighlighted(false);
    EXPECT_EQ(row->getLocalZOrder(), 1);
    EXPECT_FALSE(row->getPressImage()->isVisible());
    // An empty picture name does not hide the arrow; its visibility is a separate matter.
    row->setArrow("", cocos2d::ui::Widget::TextureResType::PLIST);
    EXPECT_TRUE(row->getArrowImage()->isVisible());
}

// ---------------------------------------------------------------- WeChat

TEST_F(SafetySceneTest, AnUnboundWechatRowOpensTheBindingDialogAboveTheHeader) {
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    click(layout->getWechatItem());
    pump.step(0);
    SafetyBindWechatDialog* dialog = findDialog<SafetyBindWechatDialog>();
    ASSERT_NE(dialog, nullptr);
    // The page's content is raised for as long as the dialog is open, since the dialog could not
    // cover the header from its usual level of 1. Closing must bring it back, which is checked
    // below.
    EXPECT_EQ(layout->getLocalZOrder(), 3);
    // B once the picture's waiting is over.
    waitFor("Wechat", "get_qrcode", 1);
    // Pressed earlier, B would go to the waiting dialog, which takes the keys while it stands.
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    padKey(ZervaScene::kKeyB);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<SafetyBindWechatDialog>() == nullptr; }));
    EXPECT_EQ(layout->getLocalZOrder(), 1);
    EXPECT_NE(running<SafetyScene>(), nullptr) << "B closed the dialog, not the page";
}

// The binding dialog on the director's clock: the QR picture first, then a
// poll right away and one 2 s after each reply until the service reports
// the binding.
class WechatBinding : public SafetySceneTest {
protected:
    // unboundPolls is the number of polls answered "not yet" before the binding is reported: with
    // 3 the fourth closes the dialog. The state must be in place before the tap, because the first
    // request leaves as soon as the dialog opens. Null if the page or the dialog did not come up.
    SafetyBindWechatDialog* openDialog(int unboundPolls) {
        service.withState([unboundPolls](Json::Value& state) {
            state["safety"]["qrcode_url"] = "http://127.0.0.1:1/qr/bind-10001.png";
            state["safety"]["unbound_polls"] = unboundPolls;
            state["safety"]["wechat_nickname"] = "扫码的人";
            return 0;
        });
        layout = info(open());
        if (!layout) return nullptr;
        click(layout->getWechatItem());
        pump.step(0);
        dialog = findDialog<SafetyBindWechatDialog>();
        return dialog;
    }
    size_t polls() const { return count("WechatInfo", "get_bind_wechat_res"); }
    size_t waitingToasts() const {
        const auto all = toasts();
        return static_cast<size_t>(std::count(all.begin(), all.end(), std::string("等待扫码")));
    }
    // Frames without moving the clock until the n-th poll's "not yet" was
    // handled: the next poll's timer is pending.
    void pollAnswered(size_t n) {
        waitFor("WechatInfo", "get_bind_wechat_res", n);
        // The timer is set again when a reply has been handled, so finding it pending shows that
        // the n-th poll is over. It reads the dialog directly and may be called only while that
        // still stands; the poll that reports the binding sets no timer and closes it.
        ASSERT_TRUE(pumpUntil([&] { return dialog->isScheduled(SafetyBindWechatDialog::kPollTimer); })) << n;
    }
    // Both point into the scene tree, which owns them. Once the dialog may have closed, the tests
    // ask findDialog and leave this pointer alone.
    SafetyInfoLayout* layout = nullptr;
    SafetyBindWechatDialog* dialog = nullptr;
};

TEST_F(WechatBinding, PollsEveryTwoSecondsAfterEachReplyAndClosesOnTheBinding) {
    ASSERT_NE(openDialog(3), nullptr);
    waitFor("Wechat", "get_qrcode", 1);
    const auto asked = requestsOf("Wechat", "get_qrcode");
    EXPECT_EQ(asked[0].param("account_id"), std::to_string(signin_test::kDemoPlayer));
    // The first poll does not wait for the picture.
    pollAnswered(1);
    // Depending on how far the image has got, the address is in the one place or the other, so
    // both are joined and searched.
    const std::string loading = dialog->getQrImage()->getRequestUrl() + " " + dialog->getQrImage()->getPendingUrl();
    EXPECT_NE(loading.find("/qr/bind-10001"), std::string::npos) << loading;

    // The clock stands at 1.9 s after the first reply, short of the 2 s. The further 0.15 makes
    // 2.05, and the second poll goes out. Later steps use 2.05 at once, to land safely past the
    // mark.
    advance(1.9);
    pollAnswered(1);
    EXPECT_EQ(polls(), 1u) << "no poll before 2 s";
    advance(0.15);
    pollAnswered(2);
    advance(2.05);
    pollAnswered(3);
    // Three polls have failed by now, all with the same text.
    EXPECT_EQ(waitingToasts(), 1u) << "the same failure toasts once";
    EXPECT_NE(findDialog<SafetyBindWechatDialog>(), nullptr);

    advance(2.05);
    // pollAnswered would not do here: the fourth reply reports the binding, so no further timer
    // appears.
    waitFor("WechatInfo", "get_bind_wechat_res", 4);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<SafetyBindWechatDialog>() == nullptr; }));
    // The client writes a fixed marker for the id, so this value tells that WeChat is bound but
    // not to which id. The nickname does come from the service's reply.
    EXPECT_EQ(MyUser::getWechatUnionId(), "isbind");
    EXPECT_EQ(MyUser::getWechatNickname(), "扫码的人");
    EXPECT_EQ(lastToast(), text("bind_wx_success_tips"));
    EXPECT_EQ(layout->getWechatItem()->getTipLabel()->getString(), text("safety_binded") + "扫码的人");
    EXPECT_EQ(layout->getWechatItem()->getStateLabel()->getString(), text("safety_unbind"));
    // Longer than two polling periods; a timer that outlived the dialog would push the count past
    // 4.
    advance(4.1);
    pump.step(0);
    EXPECT_EQ(polls(), 4u) << "the polling ends with the dialog";
}

// The service's own picture: a QR code beside the "scan the code on the
// right" tip, holding the address a phone's WeChat opens to bind; the poll
// after that reports the binding and the dialog closes.
TEST_F(WechatBinding, TheServicesPictureHoldsTheBindingAPhoneConfirms) {
    // Opened without openDialog, which would put a made-up picture address and a fixed number of
    // polls into the service's state. Here the service's own picture and its own record of the
    // binding are under test.
    layout = info(open());
    ASSERT_NE(layout, nullptr);
    click(layout->getWechatItem());
    pump.step(0);
    dialog = findDialog<SafetyBindWechatDialog>();
    ASSERT_NE(dialog, nullptr);
    pollAnswered(1);
    const std::string url = dialog->getQrImage()->getRequestUrl() + dialog->getQrImage()->getPendingUrl();
    // rfind with a start of 0 can match at the beginning only, so a result of 0 means that the
    // address starts with this prefix.
    ASSERT_EQ(url.rfind(service.mediaUrl() + "/wechat/qr.png?", 0), 0u) << url;
    // Drawn on the right of the dialog, where the tip points.
    EXPECT_GT(dialog->getQrImage()->getPositionX(), 960);

    // The test fetches the picture itself and decodes it to pixels for the QR reader, so the
    // result does not depend on whether the dialog has finished loading it.
    const testserver::Fetched picture = testserver::fetch(url);
    ASSERT_EQ(picture.status, 200);
    cocos2d::Image image;
    ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const unsigned char*>(picture.body.data()),
                                        static_cast<ssize_t>(picture.body.size())));
    const std::vector<std::string> codes = qrtest::read(image.getData(), image.getWidth(), image.getHeight());
    ASSERT_EQ(codes.size(), 1u);
    // Not bound before the phone confirms, however long the dialog waits.
    advance(2.05);
    pollAnswered(2);
    EXPECT_EQ(MyUser::getWechatUnionId(), "");

    // Fetching the address found in the code plays the phone that confirms. The dialog learns of
    // it with its next poll and not from this call.
    EXPECT_EQ(testserver::fetch(codes[0]).status, 200) << codes[0];
    advance(2.05);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<SafetyBindWechatDialog>() == nullptr; }));
    EXPECT_EQ(MyUser::getWechatUnionId(), "isbind");
    // One on opening, one that still found nothing, and one after the confirmation.
    EXPECT_EQ(polls(), 3u);
}

TEST_F(WechatBinding, ClosingCancelsThePendingPoll) {
    // A hundred "not yet" answers, so that the dialog cannot close by itself within the test and B
    // is what ends it.
    ASSERT_NE(openDialog(100), nullptr);
    pollAnswered(1);
    // The first poll does not wait for the picture, whose waiting takes the
    // keys while it stands: B once it is over.
    waitFor("Wechat", "get_qrcode", 1);
    ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
    padKey(ZervaScene::kKeyB);
    ASSERT_TRUE(pumpUntil([&] { return findDialog<SafetyBindWechatDialog>() == nullptr; }));
    // Three periods pass, in which a timer left behind would have polled again.
    advance(6.1);
    pump.step(0);
    EXPECT_EQ(polls(), 1u);
    EXPECT_EQ(MyUser::getWechatUnionId(), "");
}

TEST_F(WechatBinding, ARefusedPictureShowsTheRetryAndStartsNoPoll) {
    service.webApi().answerOnce("Wechat", "get_qrcode", WebApiReply::failure(4, "二维码生成失败"));
    ASSERT_NE(openDialog(3), nullptr);
    waitFor("Wechat", "get_qrcode", 1);
    ASSERT_TRUE(pumpUntil([&] { return shownMessage() != nullptr; }));
    EXPECT_EQ(lastToast(), "二维码生成失败");
    // The first poll normally leaves without a delay. Even a full period after the refusal none
    // has been sent.
    advance(2.1);
    pump.step(0);
    EXPECT_EQ(polls(), 0u);
    // Retry asks again; the picture comes and the polling starts.
    click(shownMessage()->getButton(0));
    waitFor("Wechat", "get_qrcode", 2);
    // The count was still 0 before the retry, so this first poll belongs to the second picture.
    pollAnswered(1);
}

struct UnbindCase {
    const char* name;
    int ret;  // 0: the service's own answer
    bool transfer;  // a dropped transfer instead
    // Whether a message offering another try is expected after the failure.
    bool retryMessage;
};

class Unbind : public SafetySceneTest, public ::testing::WithParamInterface<UnbindCase> {};

TEST_P(Unbind, ReportsTheOutcomeAndClearsWechatOnlyOnSuccess) {
    const UnbindCase& c = GetParam();
    setWechat("union-1", "微信玩家");
    // A dropped transfer comes first and ignores ret, which is 0 in that case. With ret 0 and no
    // drop nothing is queued, and the service answers from its own state.
    if (c.transfer) {
        service.webApi().answerOnce("WechatInfo", "unbind_wechat", WebApiReply::dropped());
    } else if (c.ret != 0) {
        service.webApi().answerOnce("WechatInfo", "unbind_wechat", WebApiReply::failure(c.ret, "暂时无法解绑"));
    }
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    DialogMessage* ask = askedBy(layout->getWechatItem());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getButton(1)->getTitleText(), text("mydevice_unbind"));
    click(ask->getButton(1));
    waitFor("WechatInfo", "unbind_wechat", 1);
    // Every outcome, the dropped one included, ends in a toast, so its arrival marks the end of
    // the request in all four cases.
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    pump.step(0);
    pump.step(0);

    if (c.ret == 0 && !c.transfer) {
        EXPECT_EQ(lastToast(), text("unbind_wx_success_tips"));
        EXPECT_EQ(MyUser::getWechatUnionId(), "");
        EXPECT_EQ(MyUser::getWechatNickname(), "");
        EXPECT_EQ(layout->getWechatItem()->getTipLabel()->getString(), text("safety_bindwechat_tip"));
        EXPECT_EQ(layout->getWechatItem()->getStateLabel()->getString(), text("safety_bind"));
    } else {
        EXPECT_EQ(MyUser::getWechatUnionId(), "union-1");
        EXPECT_EQ(layout->getWechatItem()->getStateLabel()->getString(), text("safety_unbind"));
        // For a dropped transfer the wording is not compared here; that some toast came was shown
        // by the wait above.
        if (!c.transfer) {
            EXPECT_EQ(lastToast(), "暂时无法解绑");
        }
    }
    // The message that asked for the unbinding counts as shown too. A null here therefore also
    // says that it closed after the confirmation.
    DialogMessage* retry = c.retryMessage ? nullptr : shownMessage();
    if (c.retryMessage) {
        ASSERT_TRUE(pumpUntil([&] { return shownMessage() != nullptr; }));
        retry = shownMessage();
        ASSERT_EQ(retry->getButtonCount(), 2u);
        EXPECT_EQ(retry->getButton(0)->getTitleText(), text("common_retry"));
    } else {
        EXPECT_EQ(retry, nullptr) << "no message with retry";
    }
}

// Banned and Refused both keep the binding and show the service's words. They differ in the retry:
// code 9 offers one, 100000005 does not.
INSTANTIATE_TEST_SUITE_P(Outcomes, Unbind,
                         ::testing::Values(UnbindCase{"Success", 0, false, false},
                                           UnbindCase{"Banned", 100000005, false, false},
                                           UnbindCase{"Refused", 9, false, true},
                                           UnbindCase{"Dropped", 0, true, true}),
                         [](const ::testing::TestParamInfo<UnbindCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- log-out

TEST_F(SafetySceneTest, LogoutEmptiesTheTokenBeforeTheWelcomeSceneReplacesThePage) {
    // These are filled first, because a log-out that forgot them could not be told apart from
    // fields that were empty all along.
    MyUser::setShowContactWay("show");
    MyUser::setSwich(1);
    MyUser::setContactWays({ptc::contact_way_entity()});
    SafetyInfoLayout* layout = info(open());
    ASSERT_NE(layout, nullptr);
    DialogMessage* ask = askedBy(layout->getLogoutItem());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getButton(0)->getTitleText(), text("common_cancel"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), ask->getButton(0)) << "cancel is focused";

    // The token is gone by the time the welcome scene first runs.
    std::string tokenWhenShown = "unseen";
    // Runs after each update of the director and records the token once, on the first frame that
    // has the welcome scene running. "unseen" means not recorded yet; checking after the wait
    // alone would miss a token emptied too late.
    cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        cocos2d::Director::EVENT_AFTER_UPDATE, [&](cocos2d::EventCustom*) {
            if (tokenWhenShown == "unseen" && running<WelcomScene>()) {
                tokenWhenShown = UserProfile::getInstance()->getAccountLoginToken();
            }
        });
    click(ask->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return running<WelcomScene>() != nullptr; }));
    // The listener refers to a local string, so it must be gone before the test returns. This call
    // removes every listener of that event, not just this one.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(
        cocos2d::Director::EVENT_AFTER_UPDATE);
    // Tells three cases apart: a leftover token, "unseen" if the moment was never caught, and the
    // wanted empty string.
    EXPECT_EQ(tokenWhenShown, "");
    EXPECT_TRUE(running<WelcomScene>()->isToLoginPanel());
    EXPECT_EQ(MyUser::getBindPhone(), "");
    EXPECT_TRUE(MyUser::getContactWays().empty());
    EXPECT_EQ(MyUser::getShowContactWay(), "");
    EXPECT_EQ(MyUser::getSwich(), 0);
    // Replaced, not popped: the plain page below stays, the security page is gone.
    const auto& stack = cocos2d::Director::getInstance()->getSceneStack();
    ASSERT_EQ(stack.size(), 2);
    EXPECT_EQ(stack.at(0), static_cast<cocos2d::ZervaVirtualScene*>(root));
}

// ---------------------------------------------------------------- a guest

class GuestSafetyTest : public SafetySceneTest {
protected:
    // The base sets up its account first, then phone and mail are cleared. Having neither is what
    // makes the page show SafetyTmpUserLayout in place of the rows, so both lines are needed.
    void SetUp() override {
        SafetySceneTest::SetUp();
        MyUser::setBindPhone("");
        MyUser::setBindEmail("");
    }
};

TEST_F(GuestSafetyTest, RegisteringIsFocusedAndOpensTheGuestRegistration) {
    SafetyScene* page = open();
    ASSERT_NE(page, nullptr);
    auto* guest = dynamic_cast<SafetyTmpUserLayout*>(page->getContent());
    ASSERT_NE(guest, nullptr);
    EXPECT_TRUE(webapi_test::descendantsOf<SafetyItem>(page).empty()) << "no rows for a guest";
    EXPECT_EQ(guest->getRegisterButton()->getTitleText(), text("safety_safetytmpuserlayout_register"));
    EXPECT_EQ(guest->getLoginButton()->getTitleText(), text("safety_safetytmpuserlayout_login"));
    EXPECT_EQ(FocusManager::getFocusedWidget(), guest->getRegisterButton());
    // The key is sent to no button in particular; it acts on the register button because that has
    // the focus.
    padKey(1004);  // A
    ASSERT_TRUE(pumpUntil([&] { return running<RegisterScene>() != nullptr; }));
    EXPECT_EQ(running<RegisterScene>()->getMode(), 6);
}

// The note that a guest's account goes with the device stands in words on
// the content picture, its heading and its two lines; the page itself writes
// only its buttons' titles.
TEST_F(GuestSafetyTest, TheNoteIsWrittenOnThePictureAndThePageWritesOnlyItsButtons) {
    SafetyScene* page = open();
    auto* guest = page ? dynamic_cast<SafetyTmpUserLayout*>(page->getContent()) : nullptr;
    ASSERT_NE(guest, nullptr);
    std::vector<std::string> files;
    // Collects the files of the pictures placed directly on the layout, to make sure that the
    // image examined below is one the page really shows.
    for (auto* picture : webapi_test::childrenOf<cocos2d::ui::ImageView>(guest)) files.push_back(picture->getFileName());
    ASSERT_NE(std::find(files.begin(), files.end(), "image/safetytmpuser_content.png"), files.end());
    // Top and bottom give the band of the picture in which each line of the note stands. They
    // belong to this image and have to be measured again if it is redrawn.
    const struct {
        const char* line;
        int top, bottom;
    } note[] = {{"the heading", 512, 556}, {"the first line", 600, 632}, {"the second line", 652, 684}};
    for (const auto& line : note) {
        // Lettering crosses a band with many separate strokes, while a solid bar gives hardly any;
        // 12 is the least that counts as words.
        EXPECT_GE(webapi_test::strokesAcross("image/safetytmpuser_content.png", line.top, line.bottom), 12)
            << line.line << " is words, not a bar";
    }
    // The whole list is compared, so an additional label on the page or another order of the two
    // titles fails as well.
    EXPECT_EQ(webapi_test::wordsWrittenOn(guest), (std::vector<std::string>{text("safety_safetytmpuserlayout_login"),
                                                                           text("safety_safetytmpuserlayout_register")}));
}

TEST_F(GuestSafetyTest, SigningInElsewhereAsksFirstAndLeavesTheWarningBeneath) {
    SafetyScene* page = open();
    auto* guest = page ? dynamic_cast<SafetyTmpUserLayout*>(page->getContent()) : nullptr;
    ASSERT_NE(guest, nullptr);
    click(guest->getLoginButton());
    ASSERT_TRUE(pumpUntil([&] { return shownMessage() != nullptr; }));
    DialogMessage* ask = shownMessage();
    ASSERT_NE(ask, nullptr);
    ASSERT_EQ(ask->getButtonCount(), 2u);
    EXPECT_EQ(ask->getButton(0)->getTitleText(), text("common_cancel"));
    EXPECT_EQ(ask->getButton(1)->getTitleText(), text("safety_visitor_login_dialog_sure_btn_title"));
    // Here the confirming button has the focus, whereas the log-out message puts it on cancel.
    EXPECT_EQ(FocusManager::getFocusedWidget(), ask->getButton(1));

    // B closes it.
    padKey(ZervaScene::kKeyB);
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    EXPECT_NE(running<SafetyScene>(), nullptr);

    // Opens the message directly and returns it, so the test keeps a pointer to this very one for
    // the last check.
    ask = guest->showLoginTips();
    pump.step(0);
    click(ask->getButton(1));
    ASSERT_TRUE(pumpUntil([&] { return running<WelcomScene>() != nullptr; }));
    EXPECT_TRUE(running<WelcomScene>()->isToLoginPanel());
    // Tells this way to the welcome scene from a log-out: the guest's visit is marked as an
    // upgrade.
    EXPECT_TRUE(running<WelcomScene>()->isVisitorUpgrade());
    // The welcome scene is pushed over the security page and does not replace it, as it does on
    // log-out. The page and its message live on below, so the pointer may still be read.
    EXPECT_NE(ask->getParent(), nullptr) << "the warning stays on the security page beneath";
}

}  // namespace
