// The point-card page as a user meets it: the usable and used tabs from one
// call, a resting focus switching them, the rows of both kinds, using a card
// and the lists coming back on the same tab, and B.
#include <string>
#include <vector>

#include "RechargeTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "core/Utils.h"
#include "recharge/CardPointLayout.h"
#include "recharge/MyPointCardManagerScene.h"
#include "recharge/PointCardItem.h"
#include "recharge/TabColumn.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace recharge_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using webapitest::WebApiReply;

// One card as the server sends it. A negative updateTime leaves the update_time field out
// altogether, while 0 writes it as 0, so card(1, "a", -1) has no time and card(2, "b", 0) has a
// time of zero. The name goes in unescaped: a quote or backslash in it would break the JSON.
std::string card(int id, const std::string& name, long long updateTime, int isNew = 0) {
    std::string json = R"({"id":)" + std::to_string(id) + R"(,"name":")" + name +
                       R"(","desc":"一小时时长","point_img":"","is_new":)" + std::to_string(isNew) +
                       R"(,"coupon_status":0)";
    if (updateTime >= 0) json += R"(,"update_time":)" + std::to_string(updateTime);
    return json + "}";
}

// The whole answer of the list request, with both lists in one body. An empty vector becomes [],
// which is a present but empty list; a case for missing lists has to answer with something else.
std::string cardCentre(const std::vector<std::string>& usable, const std::vector<std::string>& used) {
    auto join = [](const std::vector<std::string>& list) {
        std::string out;
        // The comma depends on the text gathered so far: nothing before the first card, one before
        // each later card. That holds because a card's text is never empty.
        for (const std::string& one : list) out += (out.empty() ? "" : ",") + one;
        return "[" + out + "]";
    };
    return R"({"ret":0,"msg":"","data":{"not_used":)" + join(usable) + R"(,"used":)" + join(used) + "}}";
}

// Holds what the cases share: the scripted API, the opened page and a count of the event that
// tells the rest of the program a card was used.
class PointCardPageTest : public RechargeFixture {
protected:
    void SetUp() override {
        RechargeFixture::SetUp();
        useScriptedApi();
        cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
        // The lambda keeps a bare this, and the dispatcher belongs to the Director and outlives
        // the fixture. The listener is tied to no node either, so nothing but TearDown takes it
        // away.
        useHeard = dispatcher->addCustomEventListener(USER_POINT_CARD_SUCCESS_ACTION,
                                                      [this](cocos2d::EventCustom*) { ++uses; });
    }
    void TearDown() override {
        // Without this, a later test's event would call into a destroyed fixture. It goes before
        // the base's TearDown, while the fixture is still whole.
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(useHeard);
        RechargeFixture::TearDown();
    }
    // Script the list answer before calling this: the page asks for its cards as it opens, and the
    // cases read the rows straight after the two frames. The result can be null, so each case
    // asserts on it first.
    MyPointCardManagerScene* openCards() {
        page = open(MyPointCardManagerScene::create());
        pump.frames(2);
        return page;
    }
    // Counts from the recorded queries, so 1 means the lists came with the opening and 2 means the
    // page has loaded them again.
    size_t listRequests() const { return queriesOf("account_point_card_center").size(); }

    MyPointCardManagerScene* page = nullptr;
    cocos2d::EventListenerCustom* useHeard = nullptr;
    // Events heard since SetUp; a refused use must leave it at 0.
    int uses = 0;
};

TEST_F(PointCardPageTest, TheFirstAnswerShowsTheUsableCardsAndEachRowShowsItsKind) {
    // Card 1 is new and has no time, card 2 is not new and has a time of 0, and both belong under
    // the usable tab. Card 3 alone is in the used list, with a real time for its row to show.
    api.answer("PointCard", "account_point_card_center",
               cardCentre({card(1, "街机一小时", -1, 1), card(2, "街机两小时", 0)}, {card(3, "旧卡", 1527076800)}));
    MyPointCardManagerScene* scene = openCards();
    ASSERT_NE(scene, nullptr);
    TabColumn* column = scene->getColumn();
    ASSERT_EQ(column->getTitles(), (std::vector<std::string>{"可使用", "已使用"}));
    EXPECT_EQ(column->getTitleText()->getString(), "我的点卡");
    // The title colours are how the column tells the shown tab from the other one, so both are
    // checked.
    EXPECT_EQ(column->buttonAt(0)->getTitleColor(), TabColumn::kShownColour);
    EXPECT_EQ(column->buttonAt(1)->getTitleColor(), TabColumn::kOtherColour);
    CardPointLayout* list = scene->getCardList();
    ASSERT_EQ(list->getCards().size(), 2u);
    EXPECT_FALSE(list->getEmptyImage()->isVisible());

    PointCardItem* fresh = list->rowAt(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getNameText()->getString(), "街机一小时");
    EXPECT_TRUE(fresh->getUseButton()->isVisible());
    EXPECT_FALSE(fresh->getUsedText()->isVisible());
    EXPECT_FALSE(fresh->getUseTimeText()->isVisible());
    EXPECT_FALSE(fresh->isFocusEnabled()) << "the focus stops on the use button";
    EXPECT_TRUE(fresh->getNewFlag()->isVisible());
    // The second row differs from the first in is_new, which shows that the flag follows each
    // card's own data.
    EXPECT_FALSE(list->rowAt(1)->getNewFlag()->isVisible());

    // The used tab, by a click: the row shows the date of use, not the button.
    click(column->buttonAt(1));
    pump.frames(2);
    ASSERT_EQ(list->getCards().size(), 1u);
    // Asked for again after the switch: the list now shows other cards, so the row fetched for the
    // usable tab is not relied on here.
    PointCardItem* used = list->rowAt(0);
    ASSERT_NE(used, nullptr);
    EXPECT_FALSE(used->getUseButton()->isVisible());
    EXPECT_TRUE(used->getUsedText()->isVisible());
    EXPECT_EQ(used->getUsedText()->getString(), "已使用");
    // The expected date goes through Utils::formatDate as well, so the case pins the label and the
    // time stamp and leaves the date's format to that helper.
    EXPECT_EQ(used->getUseTimeText()->getString(), "使用时间：" + Utils::formatDate(1527076800));
    EXPECT_TRUE(used->getGreyPicture()->isVisible());
    // The opposite of a usable row: there is no button to hold the focus, so the row takes it
    // itself.
    EXPECT_TRUE(used->isFocusEnabled());
    EXPECT_EQ(FocusManager::getFocusedWidget(), used) << "the click moved the focus into the list";
    // Opening made the one request. A second would mean that switching tabs goes back to the
    // server.
    EXPECT_EQ(listRequests(), 1u) << "both lists came with the one answer";
}

TEST_F(PointCardPageTest, AnAnswerWithoutListsShowsTwoEmptyTabs) {
    // A success without not_used or used. The page has to treat a missing list as an empty one and
    // still put up both tabs.
    api.answer("PointCard", "account_point_card_center", WebApiReply::ok());
    MyPointCardManagerScene* scene = openCards();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getColumn()->getTitles().size(), 2u);
    EXPECT_TRUE(scene->getCardList()->getCards().empty());
    EXPECT_TRUE(scene->getCardList()->getEmptyImage()->isVisible());
    EXPECT_EQ(scene->getCardList()->getEmptyText()->getString(), "暂时没有点卡");
}

TEST_F(PointCardPageTest, AFocusRestingOnTheOtherTabSwitchesAndMovingBackInTimeCancels) {
    api.answer("PointCard", "account_point_card_center",
               cardCentre({card(1, "a", -1), card(2, "b", -1)}, {card(3, "c", 1527076800)}));
    MyPointCardManagerScene* scene = openCards();
    ASSERT_NE(scene, nullptr);
    TabColumn* column = scene->getColumn();
    // The focus is put on the first tab by hand, since the arrow keys start from wherever it is.
    FocusManager::setFocus(column->buttonAt(0));
    useKeys();
    pump.frames(1);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(1));
    // Half a second on the second tab, then back up. If the pending switch outlived the move, it
    // would have had 1.4 seconds in all, 0.5 and 0.9, to fire before the check.
    pump.advance(0.5);
    stroke(KeyCode::KEY_UP_ARROW);
    pump.advance(0.9);
    EXPECT_EQ(column->getShownIndex(), 0);
    EXPECT_EQ(scene->getCardList()->getCards().size(), 2u);

    stroke(KeyCode::KEY_DOWN_ARROW);
    // The same 0.9 seconds without moving away is enough for the switch.
    pump.advance(0.9);
    EXPECT_EQ(column->getShownIndex(), 1);
    EXPECT_EQ(scene->getCardList()->getCards().size(), 1u);
    EXPECT_EQ(column->buttonAt(1)->getTitleColor(), TabColumn::kShownColour);
    EXPECT_EQ(column->buttonAt(0)->getTitleColor(), TabColumn::kOtherColour);
    // A switch by resting leaves the focus on the tab, where a click on the tab carries it into
    // the list.
    EXPECT_EQ(FocusManager::getFocusedWidget(), column->buttonAt(1));
}

TEST_F(PointCardPageTest, UsingACardShowsOneToastOneEventAndReloadsTheListsOnTheSameTab) {
    api.answer("PointCard", "account_point_card_center", cardCentre({card(41, "街机一小时", -1)}, {}));
    api.answer("PointCard", "use_point_card_for_user", WebApiReply::ok(R"("msg":"已为你加上一小时")"));
    MyPointCardManagerScene* scene = openCards();
    ASSERT_NE(scene, nullptr);
    PointCardItem* row = scene->getCardList()->rowAt(0);
    ASSERT_NE(row, nullptr);

    // Cancelling sends nothing.
    click(row->getUseButton());
    pump.frames(2);
    DialogMessage* ask = shown<DialogMessage>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(webapi_test::messageOf(ask), "确定使用点卡“街机一小时”吗？");
    EXPECT_EQ(webapi_test::buttonTitles(ask), (std::vector<std::string>{"取消", "确定使用"}));
    // Button 0 is the cancelling one and button 1 the confirming one, in the order of the titles
    // just checked.
    click(ask->getButton(0));
    pump.frames(3);
    // A use sent all the same has reached the server by then.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_EQ(shown<DialogMessage>(), nullptr);
    EXPECT_TRUE(queriesOf("use_point_card_for_user").empty());

    // The server's new state, with card 41 moved from usable to used. It has to be in place before
    // the confirming click, because the page asks for its lists again after the use.
    api.answer("PointCard", "account_point_card_center", cardCentre({}, {card(41, "街机一小时", 1767225600)}));
    clearToasts();
    // The cancelled question changed nothing in the list, so the row fetched at the start still
    // stands for card 41.
    click(row->getUseButton());
    pump.frames(2);
    ask = shown<DialogMessage>();
    ASSERT_NE(ask, nullptr);
    click(ask->getButton(1));
    // The second list request comes after the use has been answered, so waiting for it covers the
    // use too.
    ASSERT_TRUE(pumpUntil([&] { return listRequests() == 2u; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    const auto used = queriesOf("use_point_card_for_user");
    ASSERT_EQ(used.size(), 1u);
    // rfind with position 0 matches only at the very start, so this tests a prefix. The parameters
    // behind id=41 are not compared.
    EXPECT_EQ(used[0].rfind("m=PointCard&a=use_point_card_for_user&deviceid=demo-device-1&logintoken=demo-token-1"
                            "&account_id=10001&id=41&",
                            0),
              0u)
        << used[0];
    // The whole list is compared, so a second toast, from the reload for instance, would fail here
    // as well.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"已为你加上一小时"}));
    EXPECT_EQ(uses, 1);
    // The card now sits in the used list, yet the page stays on the usable tab, which is therefore
    // empty.
    EXPECT_EQ(scene->getColumn()->getShownIndex(), 0);
    EXPECT_TRUE(scene->getCardList()->getCards().empty());
    EXPECT_EQ(scene->getColumn()->getTitles().size(), 2u) << "the titles are not added twice";
}

TEST_F(PointCardPageTest, ARefusedUseShowsTheServersTextAndAnnouncesNothing) {
    api.answer("PointCard", "account_point_card_center", cardCentre({card(41, "街机一小时", -1)}, {}));
    // The toast carries the refusal's code in brackets behind its text: code 1 gives "点卡已过期(1)".
    api.answer("PointCard", "use_point_card_for_user", WebApiReply::failure(1, "点卡已过期"));
    MyPointCardManagerScene* scene = openCards();
    ASSERT_NE(scene, nullptr);
    click(scene->getCardList()->rowAt(0)->getUseButton());
    pump.frames(2);
    DialogMessage* ask = shown<DialogMessage>();
    ASSERT_NE(ask, nullptr);
    clearToasts();
    click(ask->getButton(1));
    // First the request must be on record, then the waiting must end. Looking only at the waiting
    // could pass before the use was sent, and the checks for "nothing happened" would prove
    // nothing.
    ASSERT_TRUE(pumpUntil([&] { return !queriesOf("use_point_card_for_user").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"点卡已过期(1)"}));
    EXPECT_EQ(uses, 0);
    // Still the request made on opening: a refused use does not reload the lists.
    EXPECT_EQ(listRequests(), 1u);
}

TEST_F(PointCardPageTest, BackFromACardReturnsToTheShownTabThenLeaves) {
    api.answer("PointCard", "account_point_card_center", cardCentre({card(1, "a", -1)}, {}));
    MyPointCardManagerScene* scene = openCards();
    ASSERT_NE(scene, nullptr);
    // Starts from inside the list, so that the first Escape has a tab to go back to and the second
    // has the page to leave.
    FocusManager::setFocus(scene->getCardList()->rowAt(0)->getUseButton());
    pump.frames(1);
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(FocusManager::getFocusedWidget(), scene->getColumn()->buttonAt(0));
    // The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(runningPage(), static_cast<cocos2d::ZervaVirtualScene*>(scene));
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(runningPage(), root);
}

}  // namespace
