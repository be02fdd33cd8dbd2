// The shop centre's three goods lists: rows and paging, price lines, the
// choice of a cell (purchase dialogs, toasts, QR dialog, router) and the
// purchase events that turn cells owned.
#include <string>
#include <utility>
#include <vector>

#include "ShopCentreSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "catalogue/GameShopAboutListItem.h"
#include "catalogue/GameShopAboutListItemLayout.h"
#include "catalogue/GameShopAboutListView.h"
#include "catalogue/GameShopHeadListItem.h"
#include "catalogue/GameShopHeadListView.h"
#include "catalogue/GameShopListItemLayout.h"
#include "catalogue/GameShopListLayer.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/GameShopSkipListItem.h"
#include "catalogue/GameShopSkipListItemLayout.h"
#include "catalogue/GameShopSkipListView.h"
#include "2d/CCClippingNode.h"
#include "core/NodeUtils.h"
#include "ui/AnyImageView.h"
#include "net/localserver/PageActionServices.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"
#include "userinfo/ShopDialog.h"
#include "userinfo/ShopSkipDialog.h"

namespace {

using namespace catalogue_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using cocos2d::ui::Widget;

// Records both effects that choosing a cell can have besides dialogs and toasts: calls to the
// router in routed, and the event "get_goods_type" in chosenEvents. Tests compare the two, because
// some goods cause one without the other and some neither.
class ShopCentreListsTest : public ShopCentreFixture {
protected:
    // The base class is set up first because the router and the listener are laid over what it
    // prepares; TearDown goes the opposite way.
    void SetUp() override {
        ShopCentreFixture::SetUp();
        PageActionServices::setRouter(
            [this](int action, const std::string& json) { routed.emplace_back(action, json); });
        cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "get_goods_type", [this](cocos2d::EventCustom*) { ++chosenEvents; });
    }
    void TearDown() override {
        // The listener and the router hold this fixture's pointer, while the director outlives the
        // test. Left in place, they would be called on a destroyed object in a later test.
        cocos2d::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners("get_goods_type");
        PageActionServices::resetAll();
        ShopCentreFixture::TearDown();
    }
    // Opens the shop at the tab of the id; its list once page 1 is handled.
    GameShopPagedList* openTab(int typeId) {
        // The tabs' answer has to be ready before the scene asks for it. The goods' answer is the
        // caller's task, also before this call.
        answerTabs(standardTabs());
        scene = GameShopListScene::create(typeId);
        push(scene);
        GameShopListLayer* layer = scene->getLayer();
        EXPECT_TRUE(pumpUntil([&] { return layer->shownView() != nullptr; }));
        GameShopPagedList* view = layer->shownView();
        // A null view makes this wait fail instead of crashing, because the EXPECT above does not
        // stop the function. The loading indicator goes after a failed page too, so a return from
        // here does not mean that goods arrived.
        EXPECT_TRUE(pumpUntil([&] { return view && view->getLoading() == nullptr; }));
        pump.frames(2);
        return view;
    }
    // Returns the newest toast's text, or an empty string when none appears within two seconds. As
    // it clears what it has read, two equal messages in a row are really two toasts.
    std::string toast() {
        if (!pumpUntil([] { return !dialogsOf<Toast>().empty(); }, std::chrono::seconds(2))) return "";
        const std::string text = webapi_test::textOf(dialogsOf<Toast>().back());
        // The next toast shows at once instead of queueing behind this one.
        for (Toast* shown : dialogsOf<Toast>()) shown->removeFromParent();
        ToastManager::destroyInstance();
        return text;
    }
    // Calls the cell's listener directly, past hit testing and focus. The about list's touch test
    // uses real touches instead, since there the place of the release matters.
    static void click(Widget* cell) { cell->getClickEventListener()(cell); }
    // The event carries a pointer to a local record. This works because the dispatch runs the
    // listeners before it returns; a listener that needs the goods later must copy them.
    static void announce(const char* event, const Json::Value& goods) {
        ptc::goods_entity record;
        ASSERT_TRUE(record.decode(goods));
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &record);
    }
    // Gives the column numbers of the visible cells. A row that does not exist gives the same
    // empty list as a row whose cells are all hidden, so an empty result alone does not prove that
    // the row is there.
    static std::vector<int> visibleCells(GameShopPagedList* view, int row) {
        std::vector<int> shown;
        GameShopRow* found = view->rowAt(row);
        for (int c = 0; found && c < found->getColumns(); ++c) {
            if (found->cellAt(c)->isVisible()) shown.push_back(c);
        }
        return shown;
    }
    GameShopListScene* scene = nullptr;
    std::vector<std::pair<int, std::string>> routed;
    int chosenEvents = 0;
};

// Fits many(), which calls it with a running number: goods 100, 101 and so on. Price and old price
// are both 80, so these goods have no discount.
Json::Value head(int i) { return ShopCentreFixture::headGoods(100 + i, 80, 80); }
// The first number is the goods id and the second the skin id. They differ on purpose: the cell's
// name is made from the skin id, 20 for the first one.
Json::Value skin(int i) { return ShopCentreFixture::skinGoods(200 + i, 20 + i, 100, 100); }

// ---------------------------------------------------------------- head list

TEST_F(ShopCentreListsTest, HeadListFillsRowZeroWithThreeGoodsAndEndsThePaging) {
    // The type ids used throughout are 11 for head goods, 12 for skins, 13 for the about list and
    // 4 for the shop link.
    answerGoods({{11, {many(3, head)}}});
    GameShopPagedList* view = openTab(11);
    ASSERT_NE(dynamic_cast<GameShopHeadListView*>(view), nullptr);
    EXPECT_NE(view->getChildByName(GameShopHeadListView::kListName), nullptr);
    EXPECT_EQ(view->getRowsFilled(), 1);
    EXPECT_EQ(visibleCells(view, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(visibleCells(view, 1).empty());
    EXPECT_TRUE(visibleCells(view, 2).empty());
    // Three goods are fewer than a full page of 24, which tells the list that nothing follows, so
    // loading more is switched off as well.
    EXPECT_FALSE(view->getHasMore());
    EXPECT_FALSE(view->getList()->isLoadMoreArmed());
    GameShopRow* row = view->rowAt(0);
    for (int c = 0; c < 3; ++c) {
        // INVALIDP blocks the direction. With a single filled row, up and down must not lead the
        // focus into the hidden placeholder rows.
        EXPECT_EQ(row->cellAt(c)->getDownFocusWidget(), Widget::INVALIDP) << c;
        EXPECT_EQ(row->cellAt(c)->getUpFocusWidget(), Widget::INVALIDP) << c;
    }
    // The links are set in both directions: left from the first cell reaches the tab, and right
    // from the tab comes back to that cell.
    EXPECT_EQ(row->cellAt(0)->getLeftFocusWidget(), scene->getLayer()->tabAt(0));
    EXPECT_EQ(scene->getLayer()->tabAt(0)->getRightFocusWidget(), row->cellAt(0));
    EXPECT_EQ(row->cellAt(0)->getPosition(), cocos2d::Vec2(0, 0));
    EXPECT_EQ(row->cellAt(1)->getPosition(), cocos2d::Vec2(336, 0));
    auto* cell = static_cast<GameShopListItemLayout*>(row->cellAt(0));
    EXPECT_EQ(cell->getNameText()->getString(), "头像框100");
    EXPECT_TRUE(cell->getAvatarMask()->isVisible()) << "the goods are tried on over the user's avatar";
    EXPECT_TRUE(cell->getPicture()->isVisible());
}

// 24 goods fill 24 / 4 = 6 rows and count as a full page. The 5 that follow make 29 goods: one
// more full row and a single cell in the eighth, index 7.
TEST_F(ShopCentreListsTest, HeadListPagesTwentyFourThenFiveGoodsInRowsOfFour) {
    Json::Value second(Json::arrayValue);
    // Ids 150 to 154 do not overlap with 100 to 123 of the first page.
    for (int i = 0; i < 5; ++i) second.append(head(50 + i));
    answerGoods({{11, {many(24, head), second}}});
    GameShopPagedList* view = openTab(11);
    EXPECT_EQ(view->getRowsFilled(), 6);
    EXPECT_EQ(view->getList()->getItems().size(), 6u);
    EXPECT_TRUE(view->getHasMore());
    // The page number already names the next page to ask for. It stays at 2 after the short page,
    // since no further page is expected.
    EXPECT_EQ(view->getPage(), 2);
    // While more goods may come, down is left open on the last filled row; after the last page it
    // is blocked there.
    EXPECT_NE(view->rowAt(5)->cellAt(3)->getDownFocusWidget(), Widget::INVALIDP) << "more may come";

    view->requestGoodsPage();
    ASSERT_TRUE(pumpUntil([&] { return view->getRowsFilled() == 8; }));
    EXPECT_EQ(visibleCells(view, 6), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(visibleCells(view, 7), (std::vector<int>{0}));
    EXPECT_FALSE(view->getHasMore());
    EXPECT_EQ(view->getPage(), 2);
    EXPECT_EQ(view->rowAt(7)->cellAt(0)->getDownFocusWidget(), Widget::INVALIDP);
    // With no more pages expected, the call must send nothing. Without that guard the same goods
    // would be asked for and appended again.
    view->requestGoodsPage();
    pump.frames(3);
    EXPECT_EQ(goodsRequests(11, 2), 1u) << "a page is asked for once";
}

// The four goods cover a real discount (80 instead of 100), an old price equal to the price, an
// old price left out of the answer, and goods with -1 for both prices.
TEST_F(ShopCentreListsTest, HeadCellsShowTheStruckOldPriceOnlyWhenThereIsOne) {
    Json::Value page(Json::arrayValue);
    page.append(headGoods(1, 80, 100));
    page.append(headGoods(2, 80, 80));
    page.append(headGoods(3, 80, kAbsent));
    page.append(headGoods(4, -1, -1));
    answerGoods({{11, {page}}});
    GameShopPagedList* view = openTab(11);
    auto cell = [&](int c) { return static_cast<GameShopListItemLayout*>(view->rowAt(0)->cellAt(c)); };

    GameShopListItemLayout* discounted = cell(0);
    EXPECT_EQ(discounted->getPrice()->getString(), "80");
    EXPECT_EQ(discounted->getOldPrice()->getString(), "100");
    EXPECT_TRUE(discounted->getOldPrice()->isVisible());
    EXPECT_TRUE(discounted->getOldPriceCoin()->isVisible());
    EXPECT_TRUE(discounted->getPriceCoin()->isVisible());
    EXPECT_TRUE(discounted->getStrikeLine()->isVisible());
    EXPECT_EQ(discounted->getPriceCoin()->getPosition(), cocos2d::Vec2(130, 38));
    EXPECT_EQ(discounted->getOldPriceCoin()->getPosition(), cocos2d::Vec2(256, 38));

    // An equal and an absent old price must look alike: the price moves to its plain place, and
    // neither the old price nor the strike line shows.
    for (int c : {1, 2}) {
        GameShopListItemLayout* plain = cell(c);
        EXPECT_EQ(plain->getPrice()->getString(), "80") << c;
        EXPECT_EQ(plain->getPrice()->getPosition(), cocos2d::Vec2(150, 22)) << c;
        EXPECT_TRUE(plain->getPriceCoin()->isVisible()) << c;
        EXPECT_FALSE(plain->getOldPrice()->isVisible()) << c << ": no old price of -1";
        EXPECT_FALSE(plain->getStrikeLine()->isVisible()) << c;
    }
    EXPECT_FALSE(cell(3)->getPrice()->isVisible()) << "not for sale";
    EXPECT_FALSE(cell(3)->getPriceCoin()->isVisible());
}

// The order of the checks is price and ownership: a weight of 3 means owned, a price of -1 means
// not for sale, and 0 is a valid price that still opens the purchase dialog.
TEST_F(ShopCentreListsTest, ChoosingHeadGoodsBuysOrTellsWhyNot) {
    Json::Value page(Json::arrayValue);
    page.append(headGoods(1, 80, 100));
    page.append(headGoods(2, 50, 50, 3));
    page.append(headGoods(3, -1, -1));
    page.append(headGoods(4, 0, 0));
    answerGoods({{11, {page}}});
    GameShopPagedList* view = openTab(11);
    GameShopRow* row = view->rowAt(0);

    click(row->cellAt(1));
    EXPECT_EQ(toast(), "您已拥有该商品");
    click(row->cellAt(2));
    EXPECT_EQ(toast(), "暂不出售");
    // Checked after both refusals, so it covers the owned goods and the unsold ones together.
    EXPECT_TRUE(dialogsOf<ShopDialog>().empty());
    click(row->cellAt(3));
    pump.frames(2);
    ASSERT_EQ(dialogsOf<ShopDialog>().size(), 1u) << "free goods are bought too";
    EXPECT_EQ(dialogsOf<ShopDialog>()[0]->getGoods().goods_info().id(), 4);
    // The first dialog has to be gone before the next click, or the count of one below could not
    // tell the new dialog from the old.
    dialogsOf<ShopDialog>()[0]->dismiss();
    pump.frames(2);
    click(row->cellAt(0));
    pump.frames(2);
    ASSERT_EQ(dialogsOf<ShopDialog>().size(), 1u);
    EXPECT_EQ(dialogsOf<ShopDialog>()[0]->getGoods().goods_info().id(), 1);
}

TEST_F(ShopCentreListsTest, APurchaseTurnsEveryCellOfThoseGoodsOwned) {
    Json::Value page(Json::arrayValue);
    // After the replacement in the next line the ids are 1, 11, 12, 13, 1. With four cells to a
    // row, the second copy of goods 1 lands in row 1, cell 0, so the purchase has to reach beyond
    // the row of the first copy. The last argument, 1, makes the cells show the new badge.
    for (int i = 0; i < 5; ++i) page.append(headGoods(i == 4 ? 1 : 10 + i, 80, 100, 1));
    page[0] = headGoods(1, 80, 100, 1);
    answerGoods({{11, {page}}});
    GameShopPagedList* view = openTab(11);
    auto* first = static_cast<GameShopListItemLayout*>(view->rowAt(0)->cellAt(0));
    auto* again = static_cast<GameShopListItemLayout*>(view->rowAt(1)->cellAt(0));
    auto* other = static_cast<GameShopListItemLayout*>(view->rowAt(0)->cellAt(1));
    ASSERT_TRUE(first->getNewBadge()->isVisible());

    // The listener has to test the event's data for null before it reads the goods.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("updata_title_status", nullptr);
    EXPECT_TRUE(first->getPrice()->isVisible()) << "an event without goods changes nothing";

    // The event brings its own record, so the cells are found by goods id and not by comparing
    // pointers.
    announce("updata_title_status", headGoods(1, 80, 100));
    for (GameShopListItemLayout* owned : {first, again}) {
        EXPECT_TRUE(owned->getOwnedText()->isVisible());
        EXPECT_FALSE(owned->getPrice()->isVisible());
        EXPECT_FALSE(owned->getOldPrice()->isVisible());
        EXPECT_FALSE(owned->getStrikeLine()->isVisible());
        EXPECT_FALSE(owned->getNewBadge()->isVisible());
        // The cell's record is updated along with its look. A click reads that record, and with
        // the old weight it would offer the same goods for sale again.
        EXPECT_EQ(owned->getGoods().chargepoint().type_weight(), 3);
    }
    EXPECT_FALSE(other->getOwnedText()->isVisible());
    click(again);
    EXPECT_EQ(toast(), "您已拥有该商品");
    EXPECT_TRUE(dialogsOf<ShopDialog>().empty());
}

TEST_F(ShopCentreListsTest, AFailedPageKeepsThePlaceholdersAndARefusedOneShowsItsMessage) {
    // An object with a negative ret is sent where a list of goods is expected, so the request
    // succeeds while the service refuses it.
    Json::Value refused;
    refused["ret"] = -1;
    refused["msg"] = "商城维护中";
    answerGoods({{11, {refused}}});
    GameShopPagedList* view = openTab(11);
    EXPECT_EQ(toast(), "商城维护中");
    // A refusal is not the same as an empty shop: the placeholder rows stay and the empty picture
    // is kept hidden.
    EXPECT_EQ(view->getRowsFilled(), 0);
    EXPECT_EQ(view->getList()->getItems().size(), 3u) << "the placeholder rows stay";
    EXPECT_FALSE(view->getEmptyImage()->isVisible());
    view->requestGoodsPage();
    pump.frames(3);
    EXPECT_EQ(goodsRequests(11), 1u) << "a refused page is not asked for again";
}

// Here the service answers properly with no goods. This is the case that removes the placeholder
// rows and shows the picture and its text, unlike a dropped or refused request.
TEST_F(ShopCentreListsTest, AnEmptyFirstPageShowsTheEmptyPicture) {
    answerGoods({{11, {Json::Value(Json::arrayValue)}}});
    GameShopPagedList* view = openTab(11);
    EXPECT_TRUE(view->getList()->getItems().empty());
    EXPECT_TRUE(view->getEmptyImage()->isVisible());
    EXPECT_TRUE(view->getEmptyText()->isVisible());
    EXPECT_EQ(view->getEmptyText()->getString(), "暂时没有商品，敬请期待");
}

TEST_F(ShopCentreListsTest, AFailedFirstPageKeepsTheEmptyRowsAndGoodsWithoutDescriptionStayBlank) {
    // The connection fails, so there is no message from the service to show. What counts is that
    // the page ends its loading state and is left as it was, with three empty rows.
    api.answer("Goods", "get_goods_by_type", webapitest::WebApiReply::dropped());
    GameShopPagedList* failed = openTab(11);
    EXPECT_EQ(failed->getLoading(), nullptr) << "the indicator goes";
    EXPECT_EQ(failed->getList()->getItems().size(), 3u) << "the placeholder rows stay";
    EXPECT_EQ(failed->getRowsFilled(), 0);
    EXPECT_FALSE(failed->getEmptyImage()->isVisible());
    // The first shop is taken off the stack before the second is opened, which gets its own answer
    // below and replaces the scene pointer.
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // Goods with a price point but no goods_info. The cell stays visible but hides its name, price
    // and picture, although a price of 30 was sent.
    Json::Value bare;
    bare["chargepoint"]["gold"] = 30;
    bare["chargepoint"]["origin_gold"] = 30;
    Json::Value page(Json::arrayValue);
    page.append(bare);
    answerGoods({{11, {page}}});
    GameShopPagedList* view = openTab(11);
    auto* cell = static_cast<GameShopListItemLayout*>(view->rowAt(0)->cellAt(0));
    ASSERT_TRUE(cell->isVisible());
    EXPECT_FALSE(cell->getNameText()->isVisible());
    EXPECT_FALSE(cell->getPrice()->isVisible());
    EXPECT_FALSE(cell->getPicture()->isVisible());
    EXPECT_TRUE(cell->getAvatarMask()->isVisible()) << "the frames and the avatar only";
    click(cell);
    pump.frames(2);
    // Price and ownership come from the price point alone: 30 is a valid price and the goods are
    // not owned, so the dialog opens.
    EXPECT_EQ(dialogsOf<ShopDialog>().size(), 1u) << "the click still acts on the price point";
}

// ---------------------------------------------------------------- about list

TEST_F(ShopCentreListsTest, AboutCellsOpenOnlyForAReleaseInsideTheListsBand) {
    Json::Value page(Json::arrayValue);
    page.append(otherGoods(1, "游戏一", 3, "{\"game_id\":7}"));
    page.append(otherGoods(2, "游戏二", 0, ""));
    answerGoods({{13, {page}}});
    GameShopPagedList* view = openTab(13);
    ASSERT_NE(dynamic_cast<GameShopAboutListView*>(view), nullptr);
    EXPECT_EQ(visibleCells(view, 0), (std::vector<int>{0, 1}));
    EXPECT_TRUE(visibleCells(view, 1).empty());
    Widget* cell = view->rowAt(0)->cellAt(0);
    const WorldFrame frame = NodeUtils::getWorldFrame(cell);
    // The press point is the middle of the cell in world coordinates, so it does not depend on
    // where the list is placed.
    const cocos2d::Vec2 inside((frame.left + frame.right) / 2, (frame.bottom + frame.top) / 2);
    // Both touches start on the cell and end outside the band, one on either side. Neither the
    // router nor the event may fire.
    for (float releaseY : {100.0f, 990.0f}) {
        touchDown(inside);
        touchUp(cocos2d::Vec2(inside.x, releaseY));
        pump.frames(1);
        EXPECT_TRUE(routed.empty()) << releaseY;
        EXPECT_EQ(chosenEvents, 0) << releaseY;
    }
    tap(inside);
    pump.frames(1);
    ASSERT_EQ(routed.size(), 1u);
    // The action number and the JSON text reach the router unchanged; the cell does not interpret
    // them.
    EXPECT_EQ(routed[0], std::make_pair(3, std::string("{\"game_id\":7}")));
    EXPECT_EQ(chosenEvents, 1);

    plugPad();
    FocusManager::setFocus(view->rowAt(0)->cellAt(1));
    padStroke(1004);
    pump.frames(1);
    EXPECT_EQ(chosenEvents, 2) << "the gamepad's A acts on the focused cell";
    // The second goods have action page 0, so routed keeps its one entry while the event count
    // rises to 2.
    EXPECT_EQ(routed.size(), 1u) << "action page 0 sends the event only";
}

// Goods of type 4 are handled entirely by the dialog. The link is taken from the url inside the
// action's JSON, the picture from qr_url of the goods, and neither the event nor the router is
// used.
TEST_F(ShopCentreListsTest, TheShopLinkTabOpensTheQrDialogAndTellsNobody) {
    Json::Value goods = otherGoods(1, "手柄", 0, "{\"url\":\"https://shop.test/pad\"}");
    goods["goods_info"]["qr_url"] = "https://shop.test/pad.png";
    Json::Value page(Json::arrayValue);
    page.append(goods);
    answerGoods({{4, {page}}});
    GameShopPagedList* view = openTab(4);
    click(view->rowAt(0)->cellAt(0));
    pump.frames(2);
    ASSERT_EQ(dialogsOf<TvShareVideoQrDialog>().size(), 1u);
    TvShareVideoQrDialog* dialog = dialogsOf<TvShareVideoQrDialog>()[0];
    EXPECT_EQ(dialog->getLink(), "https://shop.test/pad");
    EXPECT_EQ(dialog->getPictureUrl(), "https://shop.test/pad.png");
    EXPECT_EQ(dialog->getTitleText(), "官方淘宝店");
    EXPECT_FALSE(dialog->getTopTips().empty());
    EXPECT_FALSE(dialog->getBottomTips().empty());
    EXPECT_EQ(chosenEvents, 0);
    EXPECT_TRUE(routed.empty());
}

TEST_F(ShopCentreListsTest, BundleDiscountsAndNames) {
    struct Case {
        int gold;
        int origin;
        const char* chinese;
        const char* english;
    };
    // The discount is the price in tenths of the old price. 83 of 120 is 69.17 percent, and the
    // expected 7.0 shows rounding up to the next whole percent; rounding to the nearest tenth
    // would give 6.9. An old price of 0 or none at all, or one below the price, gives an empty
    // text, which also avoids a division by zero.
    const Case cases[] = {{85, 100, "8.5折", "85折"}, {60, 100, "6.0折", "60折"}, {83, 120, "7.0折", "70折"},
                          {80, 0, "", ""},           {80, kAbsent, "", ""},      {120, 100, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameShopAboutListItemLayout::discountOf(c.gold, c.origin), c.chinese) << c.gold << "/" << c.origin;
    }

    Json::Value page(Json::arrayValue);
    // The name has 17 characters; the cell keeps the first 16 and adds three dots. The short names
    // below stay whole.
    page.append(bundleGoods(1, "超级无敌豪华游戏礼包第一季全集合订", 85, 100));
    page.append(bundleGoods(2, "免费礼包", 80, 0));
    page.append(bundleGoods(3, "原价礼包", 80, 80));
    Json::Value kinds = standardTabs();
    // The third tab is turned into kind 4, which the cells take over and which the discount label
    // is checked under. openTab cannot be used here because it would answer with the unchanged
    // standard tabs.
    kinds[2]["type"] = 4;
    answerTabs(kinds);
    answerGoods({{13, {page}}});
    scene = GameShopListScene::create(13);
    push(scene);
    // The view is fetched anew on each try, since it is null until the tabs have arrived.
    ASSERT_TRUE(pumpUntil([&] {
        GameShopPagedList* shown = scene->getLayer()->shownView();
        return shown && shown->getRowsFilled() == 1;
    }));
    GameShopPagedList* view = scene->getLayer()->shownView();
    auto cell = [&](int c) { return static_cast<GameShopAboutListItemLayout*>(view->rowAt(0)->cellAt(c)); };
    EXPECT_EQ(cell(0)->getKind(), 4);
    EXPECT_TRUE(cell(0)->getDiscount()->isVisible());
    EXPECT_EQ(cell(0)->getDiscount()->getString(), "8.5折");
    EXPECT_EQ(cell(0)->getNameText()->getString(), "超级无敌豪华游戏礼包第一季全集合...");
    EXPECT_FALSE(cell(1)->getDiscount()->isVisible()) << "no origin price, no discount";
    EXPECT_EQ(cell(1)->getNameText()->getString(), "免费礼包");
    EXPECT_FALSE(cell(2)->getDiscount()->isVisible());
}

// ---------------------------------------------------------------- skin list

TEST_F(ShopCentreListsTest, SkinListLaysThreeSkinsInRowsOfTwo) {
    // Rows of two hold three skins as two and one, so two rows count as filled and the third stays
    // hidden. Three is again less than a full page, which ends the paging.
    answerGoods({{12, {many(3, skin)}}});
    GameShopPagedList* view = openTab(12);
    ASSERT_NE(dynamic_cast<GameShopSkipListView*>(view), nullptr);
    EXPECT_NE(view->getChildByName(GameShopSkipListView::kListName), nullptr);
    EXPECT_EQ(view->getRowsFilled(), 2);
    EXPECT_EQ(visibleCells(view, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(visibleCells(view, 1), (std::vector<int>{0}));
    EXPECT_TRUE(visibleCells(view, 2).empty());
    EXPECT_FALSE(view->getHasMore());
    EXPECT_EQ(view->rowAt(0)->cellAt(1)->getPosition(), cocos2d::Vec2(662, 0));
    auto* cell = static_cast<GameShopSkipListItemLayout*>(view->rowAt(0)->cellAt(0));
    EXPECT_EQ(cell->getNameText()->getString(), "皮肤20");
    EXPECT_EQ(cell->getPrice()->getString(), "100");
    EXPECT_FALSE(cell->getOldPrice()->isVisible());
}

// Goods 2 and 3 are different goods for the same skin, 8. Owning the skin must mark both,
// whichever goods it was bought through.
TEST_F(ShopCentreListsTest, SkinsNotForSaleShowNoPriceAndBoughtSkinsTurnOwned) {
    Json::Value page(Json::arrayValue);
    page.append(skinGoods(1, 7, -1, -1));
    page.append(skinGoods(2, 8, 80, 100));
    page.append(skinGoods(3, 8, 80, 100));
    answerGoods({{12, {page}}});
    GameShopPagedList* view = openTab(12);
    auto cell = [&](int row, int c) {
        return static_cast<GameShopSkipListItemLayout*>(view->rowAt(row)->cellAt(c));
    };
    EXPECT_FALSE(cell(0, 0)->getPrice()->isVisible());
    EXPECT_FALSE(cell(0, 0)->getOldPrice()->isVisible());
    click(cell(0, 0));
    EXPECT_EQ(toast(), "暂不出售");
    EXPECT_TRUE(cell(0, 1)->getStrikeBar()->isVisible());
    EXPECT_EQ(cell(0, 1)->getOldPrice()->getString(), "100");
    click(cell(0, 1));
    pump.frames(2);
    ASSERT_EQ(dialogsOf<ShopSkipDialog>().size(), 1u);
    // Closes the dialog without buying; the cells must not turn owned until the purchase event
    // arrives.
    dialogsOf<ShopSkipDialog>()[0]->dismiss();
    pump.frames(2);

    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("updata_skip_status", nullptr);
    EXPECT_FALSE(cell(0, 1)->getOwnedText()->isVisible());
    // Goods id 99 is not on the page, so a match can come only from skin id 8. This differs from
    // the head list, where the goods id decides. Skin 7 in the first cell must stay as it was.
    announce("updata_skip_status", skinGoods(99, 8, 80, 100));
    EXPECT_TRUE(cell(0, 1)->getOwnedText()->isVisible());
    EXPECT_TRUE(cell(1, 0)->getOwnedText()->isVisible()) << "every cell of that skin";
    EXPECT_FALSE(cell(0, 1)->getPrice()->isVisible());
    EXPECT_FALSE(cell(0, 1)->getStrikeBar()->isVisible());
    EXPECT_FALSE(cell(0, 0)->getOwnedText()->isVisible());
    // The second cell was never clicked before, so its refusal shows that the event updated its
    // record and not only its label.
    click(cell(1, 0));
    EXPECT_EQ(toast(), "您已拥有该商品");
}

}  // namespace
