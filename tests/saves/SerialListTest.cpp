// The page a save is copied from to another serial: which serials it
// offers, how wide its table is, how the focus keeps a card in view and how
// a copy succeeds or fails.
#include "SavesTestSupport.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "extension/CCTableView.h"
#include "saves/SerialListScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"

namespace saves_test {
namespace {

using SerialListTest = SavesFixture;

// Decodes the JSON into entities directly, so the page gets its serials as an argument and no list
// request is involved. The order of the array is kept, which the check on the order of
// getTargets() relies on.
std::vector<ptc::serial_entity> serialsOf(const Json::Value& list) {
    std::vector<ptc::serial_entity> serials;
    for (const Json::Value& json : list) {
        ptc::serial_entity serial;
        serial.decode(json);
        serials.push_back(serial);
    }
    return serials;
}

// The save's own serial 1, then `bought` bought market serials (ids 10...),
// with a bought non-market and a market serial not bought among them.
Json::Value serials(int bought) {
    Json::Value list(Json::arrayValue);
    list.append(serialJson(1, 900, 1));
    Json::Value notBought = serialJson(2, 800, 0);
    notBought["is_sale"] = 1;
    list.append(notBought);
    Json::Value notMarket = serialJson(3, 700, 0);
    notMarket["is_buy"] = 1;
    list.append(notMarket);
    for (int i = 0; i < bought; ++i) {
        // With `bought` 3 this gives ids 10, 11 and 12 with default times 600, 599 and 598, so the
        // list's order and a newest-first order agree.
        Json::Value serial = serialJson(10 + i, 600 - i, 0);
        serial["is_buy"] = 1;
        serial["is_sale"] = 1;
        // Marked new on purpose: the check that a card's new flag stays hidden would prove nothing
        // with serials that aren't new.
        serial["is_new_serial"] = 1;
        list.append(serial);
    }
    // Serial 1 gets the same bought and market marks as the real targets. That leaves being the
    // save's own serial as the reason for it to be left out.
    Json::Value own = list[0];
    own["is_buy"] = 1;
    own["is_sale"] = 1;
    list[0] = own;
    return list;
}

// Id 100 is also what serialJson gives the first save of serial 1, so the save and its serial fit
// together. The copy's query shows both as from_serialid=1 and from_saveid=100.
ptc::save_entity theSave() {
    ptc::save_entity save;
    save.decode(saveJson(100, 1));
    return save;
}

// Pushes the page without pumping; the callers run a frame before they look at its table.
SerialListScene* open(cocos2d::Director* director, int bought) {
    SerialListScene* page = SerialListScene::create(kGameId, serialsOf(serials(bought)), theSave());
    director->pushScene(page);
    return page;
}

TEST_F(SerialListTest, OnlyOtherBoughtMarketSerialsAreOfferedInOrder) {
    SerialListScene* page = open(director(), 3);
    pump.frames(1);
    std::vector<int> ids;
    for (const auto& serial : page->getTargets()) ids.push_back(serial.id());
    EXPECT_EQ((std::vector<int>{10, 11, 12}), ids);
    const auto cards = descendantsOf<SaveSerialListItemLayout>(page->getTable());
    for (SaveSerialListItemLayout* card : cards) {
        if (card->isVisible()) {
            EXPECT_FALSE(card->getNewFlag()->isVisible());
        }
    }
}

TEST_F(SerialListTest, FewTargetsCentreANarrowTableAndManyScroll) {
    const float width = director()->getVisibleSize().width;
    SerialListScene* three = open(director(), 3);
    pump.frames(1);
    // Three targets give a table of 1470. In the fixture's 1920-wide design it starts at (1920 -
    // 1470) / 2 = 225.
    EXPECT_FLOAT_EQ(1470, three->getTable()->getViewSize().width);
    EXPECT_FLOAT_EQ((width - 1470) / 2, three->getTable()->getPositionX());
    // The table counts two cells more than there are targets, so a cell index isn't to be taken
    // for an index into getTargets().
    EXPECT_EQ(5, three->numberOfCellsInTableView(three->getTable()));
    director()->popScene();
    SerialListScene* five = open(director(), 5);
    pump.frames(1);
    EXPECT_FLOAT_EQ(width, five->getTable()->getViewSize().width);
    EXPECT_FLOAT_EQ(397, five->getTable()->getViewSize().height);
    EXPECT_FLOAT_EQ(0, five->getTable()->getPositionX());
}

TEST_F(SerialListTest, FocusOnACutCardScrollsItIntoView) {
    SerialListScene* page = open(director(), 6);
    pump.frames(1);
    const float width = director()->getVisibleSize().width;
    SaveSerialListItemLayout* last = nullptr;
    // Waits for a visible card whose right edge lies past the screen. If several do, the last one
    // walked is kept.
    ASSERT_TRUE(pumpUntil([&] {
        for (SaveSerialListItemLayout* card : descendantsOf<SaveSerialListItemLayout>(page->getTable())) {
            if (card->isVisible() && FocusManager::getWorldFrame(card).right > width) last = card;
        }
        return last != nullptr;
    }));
    FocusManager::setFocus(last);
    pump.advance(1.0);
    // The card comes to rest 90 inside the right edge, at 1830 of 1920; at the left edge the
    // margin is 85.
    EXPECT_NEAR(width - 90, FocusManager::getWorldFrame(last).right, 1.0f);
    // And back to the first card, cut at the left now.
    SaveSerialListItemLayout* first = nullptr;
    // Looked up again by its serial's id, because a table view reuses its cells and a card kept
    // from before the scroll could now show another serial.
    for (SaveSerialListItemLayout* card : descendantsOf<SaveSerialListItemLayout>(page->getTable())) {
        if (card->isVisible() && card->getSerial().id() == 10) first = card;
    }
    ASSERT_NE(nullptr, first);
    // Makes sure the card really is cut; otherwise the focus below would have nothing to scroll.
    ASSERT_LT(FocusManager::getWorldFrame(first).left, 0);
    FocusManager::setFocus(first);
    pump.advance(1.0);
    EXPECT_NEAR(85, FocusManager::getWorldFrame(first).left, 1.0f);
}

TEST_F(SerialListTest, ACopySucceedsByPoppingAndARefusalOffersTheSameCopyAgain) {
    SerialListScene* page = open(director(), 2);
    pump.frames(1);
    api.answerOnce(kModule, "copy_game_save", webapitest::WebApiReply::failure(5, "目标存档位已满"));
    // Index 1 of the targets 10 and 11 is serial 11, the to_serialid expected in the query below.
    page->onSerialClicked(page->getTargets()[1]);
    ASSERT_TRUE(pumpUntil([&] { return callsOf("copy_game_save").size() == 1; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(1);
    // A refusal shows twice: the toast has the bare text, the dialog has the text with the code in
    // brackets.
    EXPECT_EQ(std::vector<std::string>{"目标存档位已满"}, toastTexts());
    ASSERT_EQ(1u, messages().size());
    EXPECT_EQ("目标存档位已满(5)", webapi_test::messageOf(messages().front()));
    EXPECT_EQ(page, director()->getRunningVirtualScene());

    // The refusal above was served for one call, so the retry needs its own answer, set before the
    // button is pressed.
    api.answerOnce(kModule, "copy_game_save", webapitest::WebApiTestServer::success());
    pressFocused(messages().front()->getButton(0));  // retry, focused
    ASSERT_TRUE(pumpUntil([&] { return callsOf("copy_game_save").size() == 2; }));
    const auto calls = callsOf("copy_game_save");
    EXPECT_EQ(calls[0].query, calls[1].query);
    EXPECT_NE(std::string::npos, calls[0].query.find("gameid=7&from_serialid=1&from_saveid=100&to_serialid=11"));
    EXPECT_TRUE(pumpUntilRunning(root));
}

}  // namespace
}  // namespace saves_test
