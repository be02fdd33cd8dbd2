// The ninja store with the user's scrolls shown, and with its daily lucky
// draw, in a real window (under Xvfb with Mesa's software OpenGL): the
// pictures are written beside the test and checked at chosen points.
#include "NinjaTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/UserProfile.h"
#include "ninja/NinjaStoreCategorySeries.h"
#include "ninja/NinjaStoreDailyLucky.h"
#include "ninja/NinjaStoreDailyLuckyButton.h"
#include "ui/UIButton.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStoreScene.h"
#include "ui/FocusManager.h"

namespace ninja_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pointIn;

// The base is the plain ninja fixture, not the one of the scene tests, so each test here turns the
// guide off and prepares the clear_reddot answer itself.
class NinjaStoreWindow : public webapi_test::InWindow<NinjaFixture> {
protected:
    NinjaStoreWindow() : InWindow("ninja store") {}
};

TEST_F(NinjaStoreWindow, TheColumnAndTheScrollsOfTheFirstCategory) {
    UserProfile::getInstance()->setCustomIsFirestEnterNinjaStoreDialog(false);
    Json::Value scrolls;
    for (int i = 0; i < 5; ++i) {
        Json::Value scroll;
        scroll["id"] = 100 + i;
        scroll["pic"] = pictureUrl("scroll" + std::to_string(i), 307, 410);
        scrolls["scroll"].append(scroll);
    }
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    // The elements of a braced list in a range-for must share one type. That is why the second
    // text is wrapped in std::string: a bare literal would make a different tuple and not compile.
    for (const auto& [name, type, info] : {std::make_tuple("我的卷轴", 4, jsonText(scrolls)),
                                           std::make_tuple("神秘卷轴", 3, std::string(R"({"scroll":[]})"))}) {
        Json::Value category;
        category["name"] = name;
        category["type"] = type;
        category["info"] = info;
        answer["data"].append(category);
    }
    api.answer("G16", "market", webapitest::WebApiReply::json(jsonText(answer)));
    api.answer("G16", "clear_reddot", webapitest::WebApiReply::ok());

    auto* store = NinjaStoreScene::create();
    director()->pushScene(store);
    // Waits for the second page, so that both categories are built before page 0 is read.
    ASSERT_TRUE(pumpUntil([&] { return store->getPage(1) != nullptr; }));
    auto* page = dynamic_cast<NinjaStoreMyScroll*>(store->getPage(0));
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, page->getList());
    // The sample point is worked out from the picture's place in the list, so the rows must be
    // laid out first.
    page->getList()->forceDoLayout();
    auto* row = static_cast<NinjaStoreMyScrollListItem*>(page->getList()->getItems().at(0));
    cocos2d::Node* picture = row->itemAt(1)->getChildByTag(ninja_store::kPicture);
    // A hit means only that the request has reached the server. The 20 frames that follow leave
    // time for the picture to be received and drawn before the capture.
    ASSERT_TRUE(pumpUntil([&] { return pictures.hits("/pictures/scroll0.png") > 0; }));
    pump.frames(20);
    captureTo(NINJA_STORE_SCREENSHOT, 3);

    // The scroll's picture (the picture server's solid orange).
    const cocos2d::Vec2 scroll = pointIn(picture, 0.5f, 0.5f);
    EXPECT_TRUE(nearColour(at(scroll.x, scroll.y), Pixel{200, 80, 40}, 24)) << "the first scroll's picture";
    // The left column's dark background, below the entries.
    EXPECT_TRUE(nearColour(at(230, 300), Pixel{0x11, 0x13, 0x18}, 16)) << "the column";
    // The selected, focused first entry: its highlight's green rim.
    const auto entries = webapi_test::childrenOf<NinjaStoreCategorySeries>(store->getCategoryContainer());
    ASSERT_EQ(entries[0], FocusManager::getFocusedWidget());
    // y grows upwards in cocos2d, so this is the middle of the entry's bottom edge, moved one unit
    // inwards to land on the rim. The thin line gets a wider colour allowance, 40 against 24 for
    // the picture, since scaling blends it with its surroundings.
    const cocos2d::Vec2 rim = pointIn(entries[0], 0.5f, 0.0f) + cocos2d::Vec2(0, 1);
    EXPECT_TRUE(nearColour(at(rim.x, rim.y), Pixel{0x2B, 0xBF, 0x43}, 40)) << "the highlight's green rim, scaled to the window";
}

TEST_F(NinjaStoreWindow, TheDailyLuckyDrawsBoardAndButtons) {
    UserProfile::getInstance()->setCustomIsFirestEnterNinjaStoreDialog(false);
    Json::Value board;
    // Of the board's own pictures only the middle one is given. With no background picture, the
    // ground around the ring stays free for the last check.
    board["middle"] = pictureUrl("middle", 751, 336);
    for (int i = 0; i < 16; ++i) {
        Json::Value prize;
        prize["type"] = 9;
        prize["name"] = "奖品" + std::to_string(i);
        prize["pic"] = pictureUrl("prize" + std::to_string(i), 172, 148);
        board["prize"].append(prize);
    }
    for (const char* button : {"one_times", "ten_times", "freshen"}) {
        board[button]["normal"] = pictureUrl(std::string(button) + "_normal", 260, 90);
        board[button]["chargepoint_info"]["gold"] = 10;
    }
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    Json::Value category;
    category["name"] = "每日抽奖";
    category["type"] = 1;
    category["info"] = jsonText(board);
    answer["data"].append(category);
    api.answer("G16", "market", webapitest::WebApiReply::json(jsonText(answer)));
    api.answer("G16", "clear_reddot", webapitest::WebApiReply::ok());

    auto* store = NinjaStoreScene::create();
    director()->pushScene(store);
    // dynamic_cast gives null both for a page not built yet and for one of another type, so after
    // this wait the static_cast below is sound.
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<NinjaStoreDailyLucky*>(store->getPage(0)) != nullptr; }));
    auto* page = static_cast<NinjaStoreDailyLucky*>(store->getPage(0));
    NinjaStoreDailyLuckyButton* one = page->getButton(NinjaStoreDailyLucky::kOneButton);
    // A width above 0 shows that the button has its texture. The wait for prize15, the last of the
    // 16 prizes, shows only that its request has arrived, so the frames are still needed.
    ASSERT_TRUE(pumpUntil([&] { return one->getButton()->getNormalTextureSize().width > 0; }));
    ASSERT_TRUE(pumpUntil([&] { return pictures.hits("/pictures/prize15.png") > 0; }));
    pump.frames(20);
    captureTo(NINJA_DRAW_SCREENSHOT, 3);

    // A prize card's picture and a draw button's picture: the picture server's solid orange.
    const cocos2d::Vec2 card = page->convertToWorldSpace(NinjaStoreDailyLucky::slotCentre(7) + cocos2d::Vec2(0, 20));
    EXPECT_TRUE(nearColour(at(card.x, card.y), Pixel{200, 80, 40}, 24)) << "the prize on slot 7";
    const cocos2d::Vec2 button = pointIn(one->getButton(), 0.5f, 0.5f);
    EXPECT_TRUE(nearColour(at(button.x, button.y), Pixel{200, 80, 40}, 24)) << "the draw-once button";
    // Between the ring and the centre panel: the page's own dark ground (no background picture).
    const cocos2d::Vec2 gap = page->convertToWorldSpace(cocos2d::Vec2(730, 905));
    // The check says only that the point is not the orange of the served pictures; it does not fix
    // the ground's own colour.
    EXPECT_FALSE(nearColour(at(gap.x, gap.y), Pixel{200, 80, 40}, 24)) << "no picture above the ring";
}

}  // namespace
}  // namespace ninja_test
