// The arena's playground and substitute: the setting dialog with the two
// chosen entries and its save, the two choice dialogs with their rows of
// cells, their status bars, picks and purchases, on a pumped director with
// touches and the gamepad against the test web API, whose shop keeps the
// account's playgrounds and substitutes and marks a bought one permanent.
#include "NinjaTeamTestSupport.h"

#include <json/value.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "base/CCController.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Utils.h"
#include "detail/GameDetailMaskBtn.h"
#include "ninja/BuyPlaygroudOrSubstituteDialog.h"
#include "ninja/NinjaArenaSelectPlaygroudSubstituteDialog.h"
#include "ninja/NinjaSelectRoleScene.h"
#include "ninja/SelectPlaygroudDialog.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace ninja_test {
namespace {

using cocos2d::Vec2;

// What the shop holds of one entry: owned for ever, for a time (seconds
// left), the server's status text and the price (gold -1: none given;
// priced false: no charge point ids at all).
struct Goods {
    // The constructor is not explicit, so short braces serve as entries in the lists below: {4} is
    // entry 4 for sale at 300 with no discount, {1, 1} is permanent, and {2, 0, 3600} has an hour
    // left.
    Goods(int id_, int permanent_ = 0, long long validTime_ = 0, std::string str_ = "", int gold_ = 300,
          int originGold_ = 300, bool priced_ = true)
        : id(id_), permanent(permanent_), validTime(validTime_), str(std::move(str_)), gold(gold_),
          originGold(originGold_), priced(priced_) {}
    int id;
    int permanent;
    long long validTime;
    std::string str;
    int gold;
    int originGold;
    // When false both charge point ids are sent as -1 while the price stays, which separates "has
    // a price" from "can be bought".
    bool priced;
};

// Builds the entry the way the service sends it. The first letter of idKey picks the kind, b for a
// playground and otherwise a substitute. The other values derive from the id, so tests can predict
// them: entry 2 has g_index 20 and charge point 7002.
Json::Value goodsJson(const char* idKey, const char* nameKey, const Goods& goods) {
    Json::Value json;
    json[idKey] = goods.id;
    json[nameKey] = std::string(idKey[0] == 'b' ? "场地" : "替身") + std::to_string(goods.id);
    json["g_index"] = goods.id * 10;
    json["pic"] = "";
    json["permanent"] = goods.permanent;
    json["valid_time"] = Json::Int64(goods.validTime);
    json["str"] = goods.str;
    Json::Value point;
    point["id"] = goods.priced ? 7000 + goods.id : -1;
    point["chargepoint_id"] = goods.priced ? 7000 + goods.id : -1;
    point["name"] = json[nameKey];
    point["type_name"] = idKey[0] == 'b' ? "场地" : "替身";
    // A negative price leaves the member out instead of sending -1, so the record has to fall back
    // on its own default. The old price is sent regardless.
    if (goods.gold >= 0) point["gold"] = goods.gold;
    point["origin_gold"] = goods.originGold;
    json["chargepoint"] = point;
    return json;
}

// Maps a kind of goods to its JSON keys, so one templated helper serves both. The primary template
// has no body, and using a kind without a specialisation fails to compile.
template <class Kind>
struct KindJson;
template <>
struct KindJson<PlaygroudGoods> {
    static constexpr const char* kId = "bg_id";
    static constexpr const char* kName = "name";
    static constexpr const char* kList = "bg";
};
template <>
struct KindJson<SubstituteGoods> {
    static constexpr const char* kId = "sub_id";
    static constexpr const char* kName = "sub_name";
    static constexpr const char* kList = "sub";
};

// The picture a view shows or is about to fetch (empty: none was asked for).
std::string askedFor(AnyImageView* view) {
    // A request already made takes precedence; the pending address counts only while nothing has
    // been requested. That makes the check independent of whether the view has started its
    // download yet.
    return view->getRequestUrl().empty() ? view->getPendingUrl() : view->getRequestUrl();
}

// Goes through JSON and decode, so the records in the tests get the same defaults as ones from the
// server. A failed decode marks the test as failed but still returns the record.
template <class Kind>
typename Kind::Record recordOf(const Goods& goods) {
    typename Kind::Record record;
    EXPECT_TRUE(record.decode(goodsJson(KindJson<Kind>::kId, KindJson<Kind>::kName, goods)));
    return record;
}

template <class Kind>
std::vector<typename Kind::Record> recordsOf(const std::vector<Goods>& goods) {
    std::vector<typename Kind::Record> records;
    for (const Goods& one : goods) records.push_back(recordOf<Kind>(one));
    return records;
}

// The account's goods as the service keeps them: "select_ninjas" lists
// them, a paid purchase makes its entry permanent, "save_setting" answers
// with the ret it is given. The handlers run on the server's threads.
class Shop {
public:
    // Replaces both lists under the lock, because a request may be read on a server thread at the
    // same moment. Purchases made earlier are forgotten with the old lists.
    void set(const std::vector<Goods>& playgrounds, const std::vector<Goods>& substitutes) {
        std::lock_guard<std::mutex> lock(mutex_);
        bg_ = Json::Value(Json::arrayValue);
        sub_ = Json::Value(Json::arrayValue);
        for (const Goods& goods : playgrounds) bg_.append(goodsJson("bg_id", "name", goods));
        for (const Goods& goods : substitutes) sub_.append(goodsJson("sub_id", "sub_name", goods));
    }
    void setListRet(int ret) {
        std::lock_guard<std::mutex> lock(mutex_);
        listRet_ = ret;
    }
    void setPurchaseRet(int ret) {
        std::lock_guard<std::mutex> lock(mutex_);
        purchaseRet_ = ret;
    }
    void setSaveRet(int ret) {
        std::lock_guard<std::mutex> lock(mutex_);
        saveRet_ = ret;
    }

    // Sends the lists as they stand now, including entries a purchase has since made permanent, so
    // a reload after buying shows the new state. The ninjas and the setting are empty; a ret other
    // than 0 yields a failure with the text "no".
    webapitest::WebApiReply list(const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (listRet_ != 0) return webapitest::WebApiReply::failure(listRet_, "no");
        Json::Value answer;
        answer["ret"] = 0;
        answer["msg"] = "ok";
        answer["info"]["ninjas"] = Json::Value(Json::arrayValue);
        answer["info"]["bg"] = bg_;
        answer["info"]["sub"] = sub_;
        answer["info"]["setting"] = Json::Value(Json::objectValue);
        return webapitest::WebApiReply::json(jsonText(answer));
    }
    webapitest::WebApiReply purchase(const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (purchaseRet_ != 0) return webapitest::WebApiReply::failure(purchaseRet_, "金币不足");
        const long long id = request.intParam("chargepointid", -1);
        // The charge point is looked up in both lists, and entries with the same number share one:
        // 7002 belongs to playground 2 and to substitute 2, so both become permanent if both are
        // held.
        for (Json::Value* list : {&bg_, &sub_}) {
            for (Json::Value& goods : *list) {
                if (goods["chargepoint"]["chargepoint_id"].asInt64() == id) goods["permanent"] = 1;
            }
        }
        return webapitest::WebApiReply::ok(R"("content":{"account_point_card":0})");
    }
    // The ids sent are not stored or checked here; tests read them from the recorded calls.
    webapitest::WebApiReply save(const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (saveRet_ != 0) return webapitest::WebApiReply::failure(saveRet_, "no");
        return webapitest::WebApiReply::ok();
    }

private:
    // Guards the two lists and the three ret values, which the test's thread sets and the handlers
    // read. Every public method takes it for its whole body.
    std::mutex mutex_;
    Json::Value bg_{Json::arrayValue};
    Json::Value sub_{Json::arrayValue};
    int listRet_ = 0;
    int purchaseRet_ = 0;
    int saveRet_ = 0;
};

struct StatusCase {
    const char* name;
    Goods goods;
    const char* text;  // null: the price in gold
    // Looked at only when text is null: whether the old price appears with a line through it.
    bool struck;
};

class NinjaPlaygroundTest : public NinjaFixture {
protected:
    void SetUp() override {
        NinjaFixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it is checked
        // here before the api and the director are used.
        if (HasFatalFailure()) return;
        api.handle("G16", "select_ninjas", [this](const webapitest::WebApiRequest& r) { return shop.list(r); });
        api.handle("G16", "save_setting", [this](const webapitest::WebApiRequest& r) { return shop.save(r); });
        api.handle("money", "purchase", [this](const webapitest::WebApiRequest& r) { return shop.purchase(r); });
        // Counts both events for the whole test. The listeners have a fixed priority and belong to
        // no node, so closing a dialog does not remove them; they are also a check that a dialog
        // takes away no listeners but its own.
        for (const char* name : {playgroud_events::kConfigChanged, playgroud_events::kGoodsBought}) {
            auto* listener =
                cocos2d::EventListenerCustom::create(name, [this, name](cocos2d::EventCustom*) { ++heard[name]; });
            director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 5);
            counters.push_back(listener);
        }
    }
    void TearDown() override {
        // Fixed-priority listeners stay in the dispatcher until removed, and these capture the
        // fixture. They go before the base class tears down, while the director still has its
        // dispatcher.
        for (cocos2d::EventListenerCustom* listener : counters) director()->getEventDispatcher()->removeEventListener(listener);
        NinjaFixture::TearDown();
    }

    // Hands over pointers to the caller's list and to the fixture's setting. A pick is written
    // into the setting and a purchase into the list, so a local list must live until the dialog
    // has closed.
    template <class Kind>
    NinjaGoodsChoiceDialog<Kind>* openChoice(std::vector<typename Kind::Record>* list) {
        auto* dialog = NinjaGoodsChoiceDialog<Kind>::create(root, list, &setting);
        EXPECT_NE(nullptr, dialog);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Opens the setting dialog on the fixture's own lists and setting, which start out empty
    // unless a test fills them. Picks made through it therefore stay in the fixture after it
    // closes.
    NinjaArenaSelectPlaygroudSubstituteDialog* openArena() {
        auto* dialog = NinjaArenaSelectPlaygroudSubstituteDialog::create(root, &backgrounds, &substitutes, &setting);
        EXPECT_NE(nullptr, dialog);
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    template <class D>
    void waitGone() {
        // The assertion leaves only this helper, so the calling test carries on after a failure.
        // It looks for the dialog by type and does not tell two of the same type apart.
        ASSERT_TRUE(pumpUntil([] { return standing<D>() == nullptr; }));
    }
    template <class Kind>
    typename NinjaGoodsChoiceDialog<Kind>::Cell* cellOf(NinjaGoodsChoiceDialog<Kind>* dialog, size_t row, int tag) {
        // Rows count from 0 and cell tags from 1 to 3, so the fourth entry is row 1, tag 1. A
        // missing row gives null instead of a crash.
        auto* shown = dialog->getRow(row);
        return shown ? shown->getCell(tag) : nullptr;
    }
    BuyPlaygroudOrSubstituteDialog* waitForBuyDialog() {
        BuyPlaygroudOrSubstituteDialog* buy = nullptr;
        // The dialog opens some frames after the click, so the pointer is assigned inside the
        // predicate. It stays null if none appears, which callers have to check.
        EXPECT_TRUE(pumpUntil([&] { return (buy = standing<BuyPlaygroudOrSubstituteDialog>()) != nullptr; }));
        return buy;
    }
    // A purchase through the buy dialog that the cell opened; waits until
    // its answer has been handled.
    void buyThrough(cocos2d::Node* cell) {
        click(cell);
        BuyPlaygroudOrSubstituteDialog* buy = waitForBuyDialog();
        ASSERT_NE(nullptr, buy);
        // The number of calls is taken before pressing, because the log also holds earlier
        // purchases of the same test. The request reaching the server is not enough: the answer is
        // handled once the waiting dialog has gone. The buy dialog may still stand afterwards if
        // the purchase was refused.
        const size_t before = callsOf("money", "purchase").size();
        click(buy->getBuyButton());
        ASSERT_TRUE(pumpUntil([&] { return callsOf("money", "purchase").size() > before; }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
    }

    template <class Kind>
    void checkStatusBars(const std::vector<StatusCase>& cases);
    // A focused widget of the page under the dialogs.
    cocos2d::ui::Widget* focusOnPage() {
        auto* button = cocos2d::ui::Button::create("button_normal.png", "", "", cocos2d::ui::Widget::TextureResType::PLIST);
        button->setFocusEnabled(true);
        button->setPosition(Vec2(100, 100));
        root->addChild(button);
        FocusManager::setFocus(button);
        pump.frames(1);
        return button;
    }

    Shop shop;
    // Stands for the record of whoever opens the dialogs. They write picks into it directly,
    // before anything is sent to the server.
    ptc::ninja_playground_entity setting;
    std::vector<ptc::ninja_bg_entity> backgrounds;
    std::vector<ptc::ninja_sub_entity> substitutes;
    // Calls by event name. Reading a name with the index operator adds an entry of 0, so checks
    // that the map is empty must come before such a read or after a clear.
    std::map<std::string, int> heard;
    std::vector<cocos2d::EventListenerCustom*> counters;
};

// ----- the cells -----------------------------------------------------------------


template <class Kind>
void NinjaPlaygroundTest::checkStatusBars(const std::vector<StatusCase>& cases) {
    // Shows one entry per case in a single dialog, so the case index is also the position: case 6
    // is in row 6 / 3 = 2 with tag 6 % 3 + 1 = 1. The order of the cases must match the order of
    // the list.
    std::vector<Goods> goods;
    for (const StatusCase& c : cases) goods.push_back(c.goods);
    std::vector<typename Kind::Record> list = recordsOf<Kind>(goods);
    NinjaGoodsChoiceDialog<Kind>* dialog = openChoice<Kind>(&list);
    ASSERT_NE(nullptr, dialog);
    for (size_t i = 0; i < cases.size(); ++i) {
        const StatusCase& c = cases[i];
        SCOPED_TRACE(c.name);
        auto* cell = dialog->getRow(i / 3)->getCell(static_cast<int>(i % 3) + 1);
        ASSERT_NE(nullptr, cell);
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(Kind::name(list[i]), cell->getNameLabel()->getString());
        cocos2d::ui::Text* label = cell->getStatusLabel();
        const float labelWidth = label->getContentSize().width;
        // A non-null text covers everything that is not a price, the empty bar of a timed entry
        // included. An empty text has no width worth comparing, so the placement is checked only
        // for the others.
        if (c.text) {
            EXPECT_EQ(c.text, label->getString());
            EXPECT_FALSE(cell->getCoinIcon()->isVisible());
            EXPECT_EQ(cocos2d::Color4B::WHITE, label->getTextColor());
            if (*c.text) {
                // The label starts at the box's left edge and the box is exactly as wide as the
                // label, so centring the box centres the text. A hidden coin that still counted
                // towards the width would push the text to the left.
                EXPECT_FLOAT_EQ(0, label->getPositionX());
                EXPECT_FLOAT_EQ(labelWidth, cell->getStatusBox()->getContentSize().width) << "centred on the bar";
            }
            EXPECT_TRUE(cell->getStruckPrice().empty());
            continue;
        }
        EXPECT_EQ(Utils::format("%d", c.goods.gold), label->getString());
        EXPECT_EQ(cocos2d::Color4B(249, 228, 61, 255), label->getTextColor());
        EXPECT_TRUE(cell->getCoinIcon()->isVisible());
        // The coin follows the price with a gap of 2. Without a struck price the box then measures
        // label + 2 + coin.
        EXPECT_FLOAT_EQ(label->getPositionX() + labelWidth + 2, cell->getCoinIcon()->getPositionX());
        const float coinWidth = cell->getCoinIcon()->getContentSize().width;
        if (!c.struck) {
            EXPECT_TRUE(cell->getStruckPrice().empty());
            EXPECT_FLOAT_EQ(0, label->getPositionX());
            EXPECT_FLOAT_EQ(labelWidth + 2 + coinWidth, cell->getStatusBox()->getContentSize().width);
            continue;
        }
        const auto& struck = cell->getStruckPrice();
        // The struck price consists of three nodes in this order: the caption, the old price and
        // the line. The size is asserted because all three are indexed below.
        ASSERT_EQ(3u, struck.size());
        auto* before = dynamic_cast<cocos2d::ui::Text*>(struck[0]);
        auto* full = dynamic_cast<cocos2d::ui::Text*>(struck[1]);
        ASSERT_TRUE(before && full);
        EXPECT_EQ(Utils::getString("orgin_lab"), before->getString());
        EXPECT_EQ(Utils::format("%d", c.goods.originGold), full->getString());
        EXPECT_EQ(cocos2d::Color4B(188, 188, 188, 255), full->getTextColor());
        const float fullWidth = full->getContentSize().width;
        // The line is 8 wider than the old price and sits over its middle. With a caption 40 wide
        // and an old price 30 wide, the line is 38 wide at x 55, and the current price starts at
        // 40 + 30 + 2 = 72.
        EXPECT_FLOAT_EQ(fullWidth + 8, struck[2]->getContentSize().width) << "the line through the full price";
        EXPECT_FLOAT_EQ(before->getContentSize().width + fullWidth * 0.5f, struck[2]->getPositionX());
        EXPECT_FLOAT_EQ(before->getContentSize().width + fullWidth + 2, label->getPositionX()) << "the price after it";
    }
    // The dialog holds a pointer to the local list, so it has to be gone before this function
    // returns.
    click(dialog->getCancelButton());
    waitGone<NinjaGoodsChoiceDialog<Kind>>();
}

TEST_F(NinjaPlaygroundTest, EachCellsStatusBarShowsTheFirstCaseThatApplies) {
    // Each of the first four cases also carries values that a later rule would show, so swapping
    // two rules changes a text: entry 1 has a server text, time left and a discount, yet shows as
    // permanent. The last three fix the strike to a price strictly below the old one: 200 against
    // 400, but not 300 against 300 or 200.
    const std::vector<StatusCase> cases = {
        {"permanent beats text, time and price", {1, 1, 3600, "剩余1天", 200, 400}, "永久", false},
        {"a server text beats time and price", {2, 0, 3600, "剩余1天", 200, 400}, "剩余1天", false},
        {"timed shows an empty bar", {3, 0, 3600, "", 200, 400}, "", false},
        {"gold -1 shows the default text", {4, 0, 0, "", -1, 400}, "默认", false},
        {"the full price", {5, 0, 0, "", 300, 300}, nullptr, false},
        {"a price above the old one", {6, 0, 0, "", 300, 200}, nullptr, false},
        {"a discount strikes the full price", {7, 0, 0, "", 200, 400}, nullptr, true},
    };
    checkStatusBars<PlaygroudGoods>(cases);
    checkStatusBars<SubstituteGoods>(cases);
}

TEST_F(NinjaPlaygroundTest, RowsOfEachKindHoldThreeCellsAtTheirSizesShownFromTheLeft) {
    std::vector<ptc::ninja_sub_entity> sub = recordsOf<SubstituteGoods>({{1}});
    SelectSubstituteDialog* subChoice = openChoice<SubstituteGoods>(&sub);
    EXPECT_EQ(cocos2d::Size(1028, 482), subChoice->getListView()->getContentSize());
    EXPECT_EQ(Vec2(62, 173), subChoice->getListView()->getPosition());
    // Three cells of 342 fill the row's 1026 exactly. One record still builds a whole row, with
    // the cells that have no record hidden, so getCell(2) exists and can be asked.
    auto* only = subChoice->getRow(0);
    EXPECT_EQ(cocos2d::Size(1026, 384), only->getContentSize());
    EXPECT_EQ(cocos2d::Size(342, 384), only->getCell(1)->getContentSize());
    EXPECT_EQ(cocos2d::Size(310, 310), only->getCell(1)->getSelectFrame()->getContentSize());
    EXPECT_EQ(Vec2(171, 204), only->getCell(1)->getPicture()->getPosition());
    EXPECT_TRUE(only->getCell(1)->isVisible());
    EXPECT_FALSE(only->getCell(2)->isVisible());
    // The focused cell wears its frame (no touch has put the input in touch mode yet).
    EXPECT_EQ(only->getCell(1), FocusManager::getFocusedWidget());
    EXPECT_TRUE(only->getCell(1)->getSelectFrame()->isVisible());
    EXPECT_FALSE(only->getCell(2)->getSelectFrame()->isVisible());
    padStroke(1005);
    waitGone<SelectSubstituteDialog>();

    // Five records give a full row and a second one with two shown cells and a hidden third.
    std::vector<ptc::ninja_bg_entity> bg = recordsOf<PlaygroudGoods>({{1}, {2}, {3}, {4}, {5}});
    SelectPlaygroudDialog* playgrounds = openChoice<PlaygroudGoods>(&bg);
    EXPECT_EQ(cocos2d::Size(1026, 484), playgrounds->getListView()->getContentSize());
    EXPECT_EQ(Vec2(53, 173), playgrounds->getListView()->getPosition());
    ASSERT_EQ(2u, playgrounds->getListView()->getItems().size());
    auto* second = playgrounds->getRow(1);
    EXPECT_EQ(cocos2d::Size(1026, 225), second->getContentSize());
    // Playground cells are 348 wide but placed 342 apart, so neighbours overlap by 6 and the third
    // ends at 684 + 348 = 1032, slightly past the row's 1026.
    const float lefts[] = {0, 342, 684};
    for (int tag = 1; tag <= 3; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_FLOAT_EQ(lefts[tag - 1], second->getCell(tag)->getPositionX());
        EXPECT_EQ(cocos2d::Size(348, 225), second->getCell(tag)->getContentSize());
        EXPECT_EQ(tag < 3, second->getCell(tag)->isVisible()) << "two records show two cells";
    }
    EXPECT_EQ(cocos2d::Size(300, 150), second->getCell(1)->getPicture()->getContentSize());
    EXPECT_EQ(Vec2(174, 128), second->getCell(1)->getPicture()->getPosition());
    click(playgrounds->getCancelButton());
    waitGone<SelectPlaygroudDialog>();
}

// ----- the choice dialogs ------------------------------------------------------

TEST_F(NinjaPlaygroundTest, AnEmptyListShowsTheSharedTitleAndCancelAndMovesNoFocus) {
    // Gives the page a focus to lose. An empty dialog has no cell to focus, so nothing is focused
    // while it is open, and the page's button must have the focus again once it closes.
    cocos2d::ui::Widget* before = focusOnPage();
    std::vector<ptc::ninja_bg_entity> bg;
    std::vector<ptc::ninja_sub_entity> sub;
    SelectPlaygroudDialog* playgrounds = openChoice<PlaygroudGoods>(&bg);
    EXPECT_EQ(Utils::getString("ninja_select_playgroud_dialog_title"), playgrounds->getTitle()->getString());
    EXPECT_TRUE(playgrounds->getListView()->getItems().empty());
    EXPECT_EQ("取消", playgrounds->getCancelButton()->getTitleText());
    EXPECT_EQ(nullptr, FocusManager::getFocusedWidget()) << "nothing in the dialog took the focus";
    padStroke(1005);
    waitGone<SelectPlaygroudDialog>();
    EXPECT_EQ(before, FocusManager::getFocusedWidget()) << "the page's focus stayed where it was";

    SelectSubstituteDialog* subChoice = openChoice<SubstituteGoods>(&sub);
    EXPECT_EQ(Utils::getString("ninja_select_playgroud_dialog_title"), subChoice->getTitle()->getString())
        << "both kinds share the title";
    EXPECT_TRUE(subChoice->getListView()->getItems().empty());
    click(subChoice->getCancelButton());
    waitGone<SelectSubstituteDialog>();
    // Nothing has read the map by name so far, so an empty map proves that neither event was sent.
    EXPECT_TRUE(heard.empty()) << "cancel tells the caller nothing";
}

TEST_F(NinjaPlaygroundTest, FourEntriesGiveTwoRowsWithOneDownLinkAndTheFocusOnTheFirstCell) {
    // The fourth entry is permanent, so confirming on it picks it at once and does not lead to the
    // buy dialog.
    std::vector<ptc::ninja_bg_entity> bg = recordsOf<PlaygroudGoods>({{1}, {2}, {3}, {4, 1}});
    setting.set_bg_id(3);
    SelectPlaygroudDialog* dialog = openChoice<PlaygroudGoods>(&bg);
    ASSERT_EQ(2u, dialog->getListView()->getItems().size());
    EXPECT_EQ(0, dialog->getRow(0)->getTag());
    EXPECT_EQ(1, dialog->getRow(1)->getTag());
    // Only the cell with a visible cell below it has a link down: row 1 shows entry 4 alone, so
    // the second and third cells of row 0 lead nowhere and the focus cannot land on a hidden cell.
    EXPECT_EQ(cellOf(dialog, 1, 1), cellOf(dialog, 0, 1)->getDownFocusWidget());
    EXPECT_EQ(nullptr, cellOf(dialog, 0, 2)->getDownFocusWidget());
    EXPECT_EQ(nullptr, cellOf(dialog, 0, 3)->getDownFocusWidget());
    EXPECT_EQ(nullptr, cellOf(dialog, 1, 1)->getDownFocusWidget());
    EXPECT_EQ(cellOf(dialog, 0, 1), FocusManager::getFocusedWidget()) << "whatever the setting holds";
    // The gamepad goes down the link.
    padStroke(static_cast<int>(cocos2d::Controller::Key::BUTTON_DPAD_DOWN));
    EXPECT_EQ(cellOf(dialog, 1, 1), FocusManager::getFocusedWidget());
    // Enter picks the focused entry, as a click does.
    pressFocused(cellOf(dialog, 1, 1));
    waitGone<SelectPlaygroudDialog>();
    EXPECT_EQ(4, setting.bg_id());
    // The pick stores the entry's g_index beside its id; goodsJson made it 4 * 10 = 40.
    EXPECT_EQ(40, setting.bg_g_index());
}

struct PickCase {
    const char* name;
    Goods goods;
    bool picks;  // false: the buy dialog opens
};

// Checks the fields of the picked kind and that those of the other kind are still unset, which
// catches a pick written into the wrong pair. It needs a setting that was fresh before the pick.
template <class Kind>
void expectPicked(const ptc::ninja_playground_entity& setting, int id);
template <>
void expectPicked<PlaygroudGoods>(const ptc::ninja_playground_entity& setting, int id) {
    EXPECT_EQ(id, setting.bg_id());
    EXPECT_EQ(id * 10, setting.bg_g_index());
    EXPECT_FALSE(setting.has_sub_id());
    EXPECT_FALSE(setting.has_sub_g_index());
}
template <>
void expectPicked<SubstituteGoods>(const ptc::ninja_playground_entity& setting, int id) {
    EXPECT_EQ(id, setting.sub_id());
    EXPECT_EQ(id * 10, setting.sub_g_index());
    EXPECT_FALSE(setting.has_bg_id());
    EXPECT_FALSE(setting.has_bg_g_index());
}

TEST_F(NinjaPlaygroundTest, AUsableEntryIsWrittenIntoTheSettingAndAnyOtherOpensTheBuyDialog) {
    // An entry can be used when it is permanent, has time left or has no charge point to buy it
    // from. The last two cases show that the charge point decides and not the price: with gold -1
    // the cell reads as default, yet a click still opens the buy dialog.
    const std::vector<PickCase> cases = {
        {"permanent", {1, 1}, true},
        {"timed", {2, 0, 3600}, true},
        {"a price but no charge point", {3, 0, 0, "", 300, 300, false}, true},
        {"for sale", {4}, false},
        {"the default text but a charge point", {5, 0, 0, "", -1, 300}, false},
    };
    // The first argument is passed for its type alone, which decltype recovers, so the same steps
    // run for both kinds. An assertion that fails inside leaves only the lambda, not the test.
    const auto run = [&](auto kind, const char* dialogName) {
        using Kind = decltype(kind);
        for (const PickCase& c : cases) {
            SCOPED_TRACE(std::string(dialogName) + ": " + c.name);
            // Both are reset for each case: expectPicked requires the other kind's ids to be
            // unset, and the event count must be that of a single pick.
            setting = ptc::ninja_playground_entity();
            heard.clear();
            std::vector<typename Kind::Record> list = recordsOf<Kind>({c.goods});
            NinjaGoodsChoiceDialog<Kind>* dialog = this->template openChoice<Kind>(&list);
            click(cellOf(dialog, 0, 1));
            if (c.picks) {
                ASSERT_TRUE(pumpUntil([] { return standing<NinjaGoodsChoiceDialog<Kind>>() == nullptr; }));
                expectPicked<Kind>(setting, c.goods.id);
                EXPECT_EQ(1, heard[playgroud_events::kConfigChanged]);
                continue;
            }
            BuyPlaygroudOrSubstituteDialog* buy = waitForBuyDialog();
            ASSERT_NE(nullptr, buy);
            EXPECT_EQ(list[0].chargepoint().name(), buy->getNameText()->getString());
            // Opening the buy dialog must not touch the setting; the entry can be picked only
            // after it has been bought.
            EXPECT_FALSE(setting.has_bg_id() || setting.has_sub_id()) << "nothing picked";
            // Closing the buy dialog without buying leaves the choice as it was.
            click(buy->getCancelButton());
            ASSERT_TRUE(pumpUntil([] { return standing<BuyPlaygroudOrSubstituteDialog>() == nullptr; }));
            EXPECT_EQ(dialog, standing<NinjaGoodsChoiceDialog<Kind>>());
            EXPECT_EQ(0, list[0].permanent());
            EXPECT_TRUE(heard.empty());
            // The choice stays open after the buy dialog was cancelled, so it is closed here
            // before the next case opens one of the same type and the local list goes out of
            // scope.
            click(dialog->getCancelButton());
            ASSERT_TRUE(pumpUntil([] { return standing<NinjaGoodsChoiceDialog<Kind>>() == nullptr; }));
        }
    };
    run(PlaygroudGoods(), "playground");
    run(SubstituteGoods(), "substitute");
    EXPECT_TRUE(callsOf("money", "purchase").empty());
}

TEST_F(NinjaPlaygroundTest, ABoughtEntryShowsPermanentAtOnceAndASecondClickPicksIt) {
    // Discounted on purpose, so that the cell starts with a struck price whose three nodes have to
    // disappear after the purchase.
    const Goods discounted{2, 0, 0, "", 200, 400};
    const auto run = [&](auto kind, const std::string& report) {
        using Kind = decltype(kind);
        SCOPED_TRACE(report);
        setting = ptc::ninja_playground_entity();
        heard.clear();
        std::vector<typename Kind::Record> list = recordsOf<Kind>({{1, 1}, discounted});
        NinjaGoodsChoiceDialog<Kind>* dialog = this->template openChoice<Kind>(&list);
        // The same cell pointer is used before and after the purchase, so the test also relies on
        // the cell being updated in place and not rebuilt.
        auto* cell = cellOf(dialog, 0, 2);
        ASSERT_EQ(3u, cell->getStruckPrice().size());

        // Too little gold: the recharge prompt, and nothing changes here.
        shop.setPurchaseRet(BuyPlaygroudOrSubstituteDialog::kBalanceTooLow);
        buyThrough(cell);
        ASSERT_TRUE(pumpUntil([this] { return !messages().empty(); }));
        // After the refusal the cell still shows the price, the record is not permanent and no
        // event was sent. The buy dialog stays open behind the recharge prompt.
        EXPECT_EQ("200", cell->getStatusLabel()->getString());
        EXPECT_EQ(0, list[1].permanent());
        EXPECT_TRUE(heard.empty());
        padStroke(1005);  // the prompt
        ASSERT_TRUE(pumpUntil([this] { return messages().empty(); }));
        BuyPlaygroudOrSubstituteDialog* buy = standing<BuyPlaygroudOrSubstituteDialog>();
        ASSERT_NE(nullptr, buy) << "kept for a second try";

        shop.setPurchaseRet(0);
        click(buy->getBuyButton());
        ASSERT_TRUE(pumpUntil([] { return standing<BuyPlaygroudOrSubstituteDialog>() == nullptr; }));
        // The purchase's waiting dialog takes every touch until it goes.
        ASSERT_TRUE(pumpUntilNoWaiting());
        EXPECT_EQ("永久", cell->getStatusLabel()->getString());
        EXPECT_TRUE(cell->getStruckPrice().empty()) << "no struck price left";
        EXPECT_FALSE(cell->getCoinIcon()->isVisible());
        // The struck price's nodes must be removed and not just hidden, otherwise they would still
        // count among the children.
        EXPECT_EQ(2u, cell->getStatusBox()->getChildrenCount()) << "only the label and the hidden coin";
        EXPECT_EQ(1, list[1].permanent()) << "the caller's list agrees";
        // Buying and picking are separate events: the purchase announces the goods, and the
        // setting stays as it was until the second click.
        EXPECT_EQ(1, heard[playgroud_events::kGoodsBought]);
        EXPECT_EQ(0, heard[playgroud_events::kConfigChanged]);
        EXPECT_EQ(dialog, standing<NinjaGoodsChoiceDialog<Kind>>()) << "still open for the pick";
        ASSERT_TRUE(pumpUntil([&] {
            const auto sent = reports();
            return std::find(sent.begin(), sent.end(), std::make_pair(121, report)) != sent.end();
        }));

        click(cell);
        ASSERT_TRUE(pumpUntil([] { return standing<NinjaGoodsChoiceDialog<Kind>>() == nullptr; }));
        expectPicked<Kind>(setting, 2);
        EXPECT_EQ(nullptr, standing<BuyPlaygroudOrSubstituteDialog>()) << "no second purchase";
    };
    run(PlaygroudGoods(), "playgroud_id=2");
    run(SubstituteGoods(), "sub_id=2");
    // Two attempts for each of two kinds, the refused one included, make four calls. The picking
    // clicks added none.
    EXPECT_EQ(4u, callsOf("money", "purchase").size());
    EXPECT_EQ("gold", callsOf("money", "purchase").back().param("money"));
    EXPECT_EQ("7002", callsOf("money", "purchase").back().param("chargepointid"));
}

TEST_F(NinjaPlaygroundTest, TheRefreshEventRebuildsTheRowsFromTheVectorItCarriesWhileTheDialogIsOpen) {
    std::vector<ptc::ninja_bg_entity> bg = recordsOf<PlaygroudGoods>({{1}, {2}, {3}, {4}});
    // The dialog keeps the pointer it receives with the event, so this vector has to live until
    // the dialog has closed.
    std::vector<ptc::ninja_bg_entity> reloaded = recordsOf<PlaygroudGoods>({{8, 1}, {9}});
    SelectPlaygroudDialog* dialog = openChoice<PlaygroudGoods>(&bg);
    // Moves the focus to the second row, which the shorter list no longer has. The rebuild
    // therefore has to put the focus on a cell that still exists.
    FocusManager::setFocus(cellOf(dialog, 1, 1));
    // Another node that follows the same event.
    int foreign = 0;
    auto* other = cocos2d::EventListenerCustom::create(PlaygroudGoods::kRefreshEvent,
                                                       [&](cocos2d::EventCustom*) { ++foreign; });
    // This listener captures a local by reference and belongs to no node, so it has to be removed
    // by hand before the test returns.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(other, 7);
    // The substitute's event is not this dialog's.
    std::vector<ptc::ninja_sub_entity> subs = recordsOf<SubstituteGoods>({{1}});
    // The payload is a bare pointer without a type, so the kinds are told apart by event name
    // alone. The playground dialog must ignore this event; reading substitutes as playgrounds
    // would be undefined behaviour.
    director()->getEventDispatcher()->dispatchCustomEvent(SubstituteGoods::kRefreshEvent, &subs);
    EXPECT_EQ(2u, dialog->getListView()->getItems().size());

    director()->getEventDispatcher()->dispatchCustomEvent(PlaygroudGoods::kRefreshEvent, &reloaded);
    // Custom events are delivered during the dispatch call, so the new list can be checked without
    // pumping. Four entries in two rows became two entries in one.
    EXPECT_EQ(&reloaded, dialog->getList());
    ASSERT_EQ(1u, dialog->getListView()->getItems().size());
    EXPECT_EQ("场地8", cellOf(dialog, 0, 1)->getNameLabel()->getString());
    EXPECT_EQ("永久", cellOf(dialog, 0, 1)->getStatusLabel()->getString());
    EXPECT_FALSE(cellOf(dialog, 0, 3)->isVisible());
    EXPECT_EQ(cellOf(dialog, 0, 1), FocusManager::getFocusedWidget()) << "the focus is back on the first cell";
    click(cellOf(dialog, 0, 1));
    waitGone<SelectPlaygroudDialog>();
    EXPECT_EQ(8, setting.bg_id()) << "picked from the new vector";

    // Gone: the event reaches only the other node.
    director()->getEventDispatcher()->dispatchCustomEvent(PlaygroudGoods::kRefreshEvent, &bg);
    // One count from the refresh while the dialog was open and one from the refresh after it
    // closed. The substitute's event has another name and does not count.
    EXPECT_EQ(2, foreign) << "its listener outlived the dialog's";
    director()->getEventDispatcher()->removeEventListener(other);
}

// ----- the setting dialog ------------------------------------------------------

class NinjaArenaPlaygroundTest : public NinjaPlaygroundTest {
protected:
    void SetUp() override {
        NinjaPlaygroundTest::SetUp();
        // As in the base class, a set-up that failed fatally must not be followed by work that
        // relies on it.
        if (HasFatalFailure()) return;
        playgroundPic = pictureUrl("playground-2", 600, 300);
        substitutePic = pictureUrl("substitute-3", 300, 300);
    }
    // The caller's lists: playgrounds 1 to 3 (2 twice, the first with a
    // picture), substitutes 1 to 3 (3 with a picture).
    void fillLists() {
        // The two entries with id 2 differ only in picture and name, set on the records below, so
        // a test can tell which of them a lookup returned. Entry 3 is not owned and sits in the
        // second row as the fourth entry.
        backgrounds = recordsOf<PlaygroudGoods>({{1, 1}, {2, 1}, {2, 1}, {3}});
        backgrounds[1].set_pic(playgroundPic);
        backgrounds[2].set_name("后来的场地2");
        substitutes = recordsOf<SubstituteGoods>({{1, 1}, {2}, {3, 1}});
        substitutes[2].set_pic(substitutePic);
    }
    std::string playgroundPic, substitutePic;
};

TEST_F(NinjaArenaPlaygroundTest, TheSettingsEntriesShowWithTheFirstOfDuplicatesAndNoMatchKeepsTheDefaults) {
    fillLists();
    struct {
        const char* name;
        int bgId, subId;
        const char* playground;
        const char* substitute;
    } const cases[] = {
        {"both match (the first of two)", 2, 3, "场地2", "替身3"},
        {"neither matches", 5, 9, "", ""},
        {"only the substitute", 9, 1, "", "替身1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setting = ptc::ninja_playground_entity();
        setting.set_bg_id(c.bgId);
        setting.set_sub_id(c.subId);
        NinjaArenaSelectPlaygroudSubstituteDialog* dialog = openArena();
        EXPECT_EQ(Utils::getString("ninaj_select_playgroud_sub_dialog_title"), dialog->getTitle()->getString());
        EXPECT_EQ(c.playground, dialog->getPlaygroundName()->getString());
        EXPECT_EQ(c.substitute, dialog->getSubstituteName()->getString());
        // The only playground matched in these cases is the first entry 2, which has the picture.
        // Substitute 1 matches without one, so the next check goes by the id and not by the name.
        EXPECT_EQ(*c.playground ? playgroundPic : "", askedFor(dialog->getPlaygroundPicture()));
        EXPECT_EQ(c.subId == 3 ? substitutePic : "", askedFor(dialog->getSubstitutePicture()));
        // The focus starts on the save button, not on one of the two entries.
        EXPECT_EQ(dialog->getSaveButton(), FocusManager::getFocusedWidget());
        EXPECT_EQ("确定", dialog->getSaveButton()->getTitleText());
        padStroke(1005);
        waitGone<NinjaArenaSelectPlaygroudSubstituteDialog>();
    }
    EXPECT_TRUE(callsOf("G16", "save_setting").empty()) << "closing saves nothing";
}

TEST_F(NinjaArenaPlaygroundTest, APickShowsAtOnceAndOnlyTheSaveButtonSendsBothIds) {
    fillLists();
    setting.set_bg_id(1);
    setting.set_sub_id(1);
    NinjaArenaSelectPlaygroudSubstituteDialog* dialog = openArena();
    click(dialog->getPlaygroundButton());
    SelectPlaygroudDialog* playgrounds = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (playgrounds = standing<SelectPlaygroudDialog>()) != nullptr; }));
    // The choice works on the caller's vector itself and not on a copy, so a purchase made there
    // shows up in the caller's list as well.
    EXPECT_EQ(&backgrounds, playgrounds->getList()) << "the caller's own list";
    // Tag 2 is the second entry, the first of the two with id 2. The name and picture expected
    // below are that entry's.
    click(cellOf(playgrounds, 0, 2));
    waitGone<SelectPlaygroudDialog>();
    EXPECT_EQ("场地2", dialog->getPlaygroundName()->getString()) << "shown at once";
    EXPECT_EQ(playgroundPic, askedFor(dialog->getPlaygroundPicture()));
    EXPECT_EQ(2, setting.bg_id()) << "the caller's record holds the pick";

    click(dialog->getSubstituteButton());
    SelectSubstituteDialog* subChoice = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (subChoice = standing<SelectSubstituteDialog>()) != nullptr; }));
    EXPECT_EQ(&substitutes, subChoice->getList());
    click(cellOf(subChoice, 0, 3));
    waitGone<SelectSubstituteDialog>();
    EXPECT_EQ("替身3", dialog->getSubstituteName()->getString());
    pump.frames(3);
    EXPECT_TRUE(callsOf("G16", "save_setting").empty()) << "nothing sent before the save";

    // A refusal keeps the dialog; the second press goes through.
    shop.setSaveRet(-3);
    click(dialog->getSaveButton());
    // The refused save shows the server's text with its ret in brackets. The wait for the waiting
    // dialog comes next because the save button cannot be pressed underneath it.
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(std::vector<std::string>({"no(-3)"}), toasts());
    EXPECT_EQ(dialog, standing<NinjaArenaSelectPlaygroudSubstituteDialog>());
    // Clearing the refusal lets the later comparison require exactly one toast, that of the
    // successful save.
    clearToasts();

    shop.setSaveRet(0);
    click(dialog->getSaveButton());
    waitGone<NinjaArenaSelectPlaygroudSubstituteDialog>();
    const auto saves = callsOf("G16", "save_setting");
    // The refused request counts too. Both ids are read from the last call: the playground and the
    // substitute go out together although they were picked in separate dialogs.
    ASSERT_EQ(2u, saves.size());
    EXPECT_EQ("2", saves.back().param("bg_id"));
    EXPECT_EQ("3", saves.back().param("sub_id"));
    EXPECT_EQ(webapi_test::kToken, saves.back().param("logintoken"));
    ASSERT_TRUE(pumpUntil([this] { return toasts() == std::vector<std::string>({"编队保存成功"}); }));
    // The report joins both ids in one string and is awaited, since it may arrive after the dialog
    // has closed.
    ASSERT_TRUE(pumpUntil([this] {
        const auto sent = reports();
        return std::find(sent.begin(), sent.end(), std::make_pair(119, std::string("playgroud=2-sub_id=3"))) != sent.end();
    }));
}

TEST_F(NinjaArenaPlaygroundTest, AnEmptySettingStillSendsBothIds) {
    // The lists are not filled and the setting has no ids. Both parameters are still sent, with -1
    // for a missing id, so the service does not have to deal with an absent one.
    NinjaArenaSelectPlaygroudSubstituteDialog* dialog = openArena();
    EXPECT_EQ("", dialog->getPlaygroundName()->getString());
    click(dialog->getSaveButton());
    waitGone<NinjaArenaSelectPlaygroudSubstituteDialog>();
    const auto saves = callsOf("G16", "save_setting");
    ASSERT_EQ(1u, saves.size());
    EXPECT_EQ("-1", saves[0].param("bg_id"));
    EXPECT_EQ("-1", saves[0].param("sub_id"));
}

TEST_F(NinjaArenaPlaygroundTest, OnePurchaseReloadsTheListsOnceAndTheOpenChoiceDialogTakesTheNewOnes) {
    fillLists();
    setting.set_bg_id(1);
    setting.set_sub_id(1);
    // The server's lists: substitute 2 for sale, and a new substitute 4.
    shop.set({{1, 1}, {2, 1}, {3}}, {{1, 1}, {2}, {3, 1}, {4}});
    NinjaArenaSelectPlaygroudSubstituteDialog* dialog = openArena();
    click(dialog->getSubstituteButton());
    SelectSubstituteDialog* subChoice = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (subChoice = standing<SelectSubstituteDialog>()) != nullptr; }));
    // Buys substitute 2 through charge point 7002. The shop marks playground 2 by the same number,
    // which changes nothing here as it is permanent already.
    buyThrough(cellOf(subChoice, 0, 2));
    // The list's address is the signal: the choice leaves the caller's vector once the reload has
    // been answered and the refresh event has brought the new one.
    ASSERT_TRUE(pumpUntil([&] { return subChoice->getList() != &substitutes; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(1u, callsOf("G16", "select_ninjas").size()) << "one reload";
    EXPECT_EQ(dialog->getSubstitutes(), subChoice->getList()) << "the setting dialog's own copy";
    ASSERT_EQ(4u, dialog->getSubstitutes()->size());
    EXPECT_EQ(1, (*dialog->getSubstitutes())[1].permanent()) << "the server's answer after the purchase";
    // The reload brought a fourth substitute, so the open dialog was rebuilt with a second row and
    // did not merely repaint the bought cell.
    EXPECT_EQ(2u, subChoice->getListView()->getItems().size()) << "four substitutes, two rows";
    EXPECT_EQ("永久", cellOf(subChoice, 0, 2)->getStatusLabel()->getString());
    // The purchase marks the entry in the caller's vector before the reload, but the reloaded
    // entries go into the setting dialog's copy. The caller thus keeps three substitutes with the
    // second one permanent.
    EXPECT_EQ(3u, substitutes.size()) << "the caller's list is left alone";
    EXPECT_EQ(1, substitutes[1].permanent()) << "marked by the purchase";
    EXPECT_EQ("替身1", dialog->getSubstituteName()->getString()) << "the shown choice stays";

    click(subChoice->getCancelButton());
    waitGone<SelectSubstituteDialog>();
    click(dialog->getPlaygroundButton());
    SelectPlaygroudDialog* playgrounds = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (playgrounds = standing<SelectPlaygroudDialog>()) != nullptr; }));
    // The reload replaces both lists even though only a substitute was bought, so a playground
    // choice opened later gets the copy as well. It holds three entries in one row, while the
    // caller's four would need two.
    EXPECT_EQ(dialog->getBackgrounds(), playgrounds->getList());
    EXPECT_NE(&backgrounds, playgrounds->getList());
    EXPECT_EQ(1u, playgrounds->getListView()->getItems().size());
}

TEST_F(NinjaArenaPlaygroundTest, AFailedReloadKeepsTheListsAndSendsNoRefresh) {
    fillLists();
    // Only the reload is refused; the purchase before it succeeds. This separates what the
    // purchase itself changes from what the reload brings.
    shop.setListRet(-2);
    NinjaArenaSelectPlaygroudSubstituteDialog* dialog = openArena();
    click(dialog->getPlaygroundButton());
    SelectPlaygroudDialog* playgrounds = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (playgrounds = standing<SelectPlaygroudDialog>()) != nullptr; }));
    // Row 1, tag 1 is the fourth entry of the caller's list, playground 3, the one there that is
    // for sale.
    buyThrough(cellOf(playgrounds, 1, 1));
    // The refusal's toast waits behind the purchase's.
    ASSERT_TRUE(pumpUntil([this] {
        const std::vector<std::string> shown = toasts();
        return std::find(shown.begin(), shown.end(), "no(-2)") != shown.end();
    }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(1u, callsOf("G16", "select_ninjas").size());
    // Both dialogs still point at the caller's vector, so the bought cell can be permanent only
    // through the mark the purchase left there, not through a server list.
    EXPECT_EQ(&backgrounds, dialog->getBackgrounds());
    EXPECT_EQ(&backgrounds, playgrounds->getList());
    EXPECT_EQ("永久", cellOf(playgrounds, 1, 1)->getStatusLabel()->getString());
}

TEST_F(NinjaArenaPlaygroundTest, BClosesWithoutSavingAndTheReopenedDialogShowsThePicks) {
    fillLists();
    NinjaArenaSelectPlaygroudSubstituteDialog* dialog = openArena();
    click(dialog->getSubstituteButton());
    SelectSubstituteDialog* subChoice = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (subChoice = standing<SelectSubstituteDialog>()) != nullptr; }));
    click(cellOf(subChoice, 0, 3));
    waitGone<SelectSubstituteDialog>();
    padStroke(1005);
    waitGone<NinjaArenaSelectPlaygroudSubstituteDialog>();
    // Closing with B undoes nothing: the pick was written into the caller's record when it was
    // made, and only the request to the server is left out.
    EXPECT_EQ(3, setting.sub_id());
    EXPECT_EQ(30, setting.sub_g_index());

    dialog = openArena();
    EXPECT_EQ("替身3", dialog->getSubstituteName()->getString());
    EXPECT_EQ(substitutePic, askedFor(dialog->getSubstitutePicture()));
    // The dialog's listeners left with it: a pick event reaches the new one only.
    director()->getEventDispatcher()->dispatchCustomEvent(playgroud_events::kConfigChanged);
    // One count from the pick and one from the event sent by hand just above. Closing the first
    // dialog must not have removed other listeners of this event name.
    EXPECT_EQ(2, heard[playgroud_events::kConfigChanged]) << "the fixture's own listener survived";
    padStroke(1005);
    waitGone<NinjaArenaSelectPlaygroudSubstituteDialog>();
    EXPECT_TRUE(callsOf("G16", "save_setting").empty());
}

// ----- from the role selection ---------------------------------------------------

class NinjaRolePlaygroundTest : public NinjaTeamFixture {};

TEST_F(NinjaRolePlaygroundTest, TheRoleSelectionOpensTheSettingOnItsListsAndAPickIsTheScenes) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    // Goods of both kinds are built by the shared helper, but the answer is fixed: this fixture
    // has no Shop, so nothing changes after a purchase or a save. Substitute 2 has an hour left
    // and can be picked without buying.
    answer["info"]["ninjas"].append(roleJson(1, 1, 0, 3, skinsOf(1, 1)));
    for (const Goods& goods : {Goods(1, 1), Goods(2, 1)}) answer["info"]["bg"].append(goodsJson("bg_id", "name", goods));
    for (const Goods& goods : {Goods(1, 1), Goods(2, 0, 3600)}) {
        answer["info"]["sub"].append(goodsJson("sub_id", "sub_name", goods));
    }
    answer["info"]["setting"]["bg_id"] = 2;
    answer["info"]["setting"]["sub_id"] = 1;
    api.answer("G16", "select_ninjas", jsonText(answer));
    NinjaSelectRoleScene* scene = openSelection();
    ASSERT_EQ(2u, scene->getBackgrounds().size());

    click(scene->getSubstituteButton());
    NinjaArenaSelectPlaygroudSubstituteDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = standing<NinjaArenaSelectPlaygroudSubstituteDialog>()) != nullptr; }));
    // Casting to an untyped pointer compares plain addresses whatever the constness on either
    // side. Equal addresses mean that the dialog works on the scene's own lists and setting.
    EXPECT_EQ(static_cast<const void*>(&scene->getBackgrounds()), dialog->getBackgrounds());
    EXPECT_EQ(static_cast<const void*>(&scene->getSetting()), dialog->getSetting());
    EXPECT_EQ("场地2", dialog->getPlaygroundName()->getString());
    EXPECT_EQ("替身1", dialog->getSubstituteName()->getString());

    click(dialog->getSubstituteButton());
    SelectSubstituteDialog* subChoice = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (subChoice = standing<SelectSubstituteDialog>()) != nullptr; }));
    EXPECT_EQ(scene, subChoice->getDialogParent()) << "the choice stands on the scene, beside the setting dialog";
    // The setting dialog learns of the pick although the choice is its sibling and not its child;
    // it then shows the new name without being opened again.
    click(subChoice->getRow(0)->getCell(2));
    ASSERT_TRUE(pumpUntil([] { return standing<SelectSubstituteDialog>() == nullptr; }));
    EXPECT_EQ("替身2", dialog->getSubstituteName()->getString());
    padStroke(1005);
    ASSERT_TRUE(pumpUntil([] { return standing<NinjaArenaSelectPlaygroudSubstituteDialog>() == nullptr; }));
    // The pick outlives the closed dialog because it went into the scene's record, with the
    // g_index 2 * 10 = 20 beside the id. No request was sent for it.
    EXPECT_EQ(2, scene->getSetting().sub_id()) << "the scene's setting holds the pick, unsaved";
    EXPECT_EQ(20, scene->getSetting().sub_g_index());
    EXPECT_TRUE(callsOf("G16", "save_setting").empty());
}

}  // namespace
}  // namespace ninja_test
