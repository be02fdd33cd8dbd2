// The ninja store with the user's scrolls shown, in a real window (under
// Xvfb with Mesa's software OpenGL): the picture is written beside the test
// and checked at chosen points.
#include "NinjaTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/UserProfile.h"
#include "ninja/NinjaStoreCategorySeries.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStoreScene.h"
#include "ui/FocusManager.h"

namespace ninja_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class NinjaStoreWindow : public webapi_test::InWindow<NinjaFixture> {
protected:
    NinjaStoreWindow() : InWindow("ninja store") {}
};

cocos2d::Vec2 pointIn(cocos2d::Node* node, float fx, float fy) {
    const cocos2d::Size size = node->getContentSize();
    return node->convertToWorldSpace(cocos2d::Vec2(size.width * fx, size.height * fy));
}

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
    ASSERT_TRUE(pumpUntil([&] { return store->getPage(1) != nullptr; }));
    auto* page = dynamic_cast<NinjaStoreMyScroll*>(store->getPage(0));
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, page->getList());
    page->getList()->forceDoLayout();
    auto* row = static_cast<NinjaStoreMyScrollListItem*>(page->getList()->getItems().at(0));
    cocos2d::Node* picture = row->itemAt(1)->getChildByTag(ninja_store::kPicture);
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
    const cocos2d::Vec2 rim = pointIn(entries[0], 0.5f, 0.0f) + cocos2d::Vec2(0, 1);
    EXPECT_TRUE(nearColour(at(rim.x, rim.y), Pixel{0x2B, 0xBF, 0x43}, 40)) << "the highlight's green rim, scaled to the window";
}

}  // namespace
}  // namespace ninja_test
