// The VIP privilege pages: the list from the test web API, the preselected
// row and the list's scroll to it, the page of the focused row on the right,
// and the system browser that a click opens once per click.
#include <cmath>
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "base/CCDirector.h"
#include "platform/System.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/VipPrerogativeLayer.h"
#include "purchase/VipPrerogativeListItem.h"
#include "purchase/VipPrerogativeScene.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

namespace {

using namespace purchase_test;

std::string pagesBody(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        list += (i ? "," : "") + std::string("{\"page_info_id\":") + std::to_string(40 + i) +
                ",\"name\":\"p" + std::to_string(i) + "\",\"img_url\":\"\",\"html_url\":\"https://vip" +
                std::to_string(i) + ".zerva.test/page?i=" + std::to_string(i) + "\"}";
    }
    return "{\"ret\":0,\"msg\":\"ok\",\"content\":[" + list + "]}";
}

class VipPages : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        System::setSpawner([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        System::setSpawner(nullptr);
        PurchaseFixture::TearDown();
    }
    VipPrerogativeLayer* open(int pageId, int pages = 10) {
        api.answer("VipPage", "get_vip_page_info", pagesBody(pages));
        VipPrerogativeScene* scene = VipPrerogativeScene::create(pageId);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        VipPrerogativeLayer* layer = scene->getLayer();
        EXPECT_TRUE(pumpUntil([&] { return !layer->getPages().empty(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return layer;
    }
    VipPrerogativeListItem* row(VipPrerogativeLayer* layer, size_t i) {
        return dynamic_cast<VipPrerogativeListItem*>(layer->getListView()->getItems().at(i));
    }

    std::vector<std::string> spawned;
};

TEST_F(VipPages, ThePreselectedRowTakesTheFocusAndTheListScrollsToIt) {
    struct Case {
        int pageId;
        int index;
        float percent;  // -1: no scroll
    };
    // Index 6 of ten: (6 x 155 + 145 - 818) / (1540 - 818) = 257 / 722.
    const Case cases[] = {{46, 6, 257.0f / 722.0f * 100.0f}, {43, 3, -1}, {-1, 0, -1}, {99, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageId);
        VipPrerogativeLayer* layer = open(c.pageId);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getCurrentIndex(), c.index);
        EXPECT_EQ(layer->getFocusItem(), row(layer, c.index));
        EXPECT_EQ(FocusManager::getFocusedWidget(), row(layer, c.index));
        EXPECT_EQ(row(layer, c.index)->isSelected(), c.pageId == 40 + c.index);
        EXPECT_NEAR(layer->getPreselectScrollPercent(), c.percent, 0.01f);
        if (c.percent > 0) {
            EXPECT_NEAR(c.percent, 35.6f, 0.05f);
        }
        EXPECT_EQ(layer->getShownPage().page_info_id(), 40 + c.index);
        EXPECT_EQ(layer->getPageHost()->getString(), "vip" + std::to_string(c.index) + ".zerva.test");
        EXPECT_TRUE(spawned.empty()) << "nothing opens in the browser by itself";
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(2);
    }
    // The request asks no type.
    const std::string query = queriesOf("get_vip_page_info").at(0);
    EXPECT_EQ(query.find("type="), std::string::npos) << query;
}

TEST_F(VipPages, AClickOpensThePageOnceAndTheFocusRestOnlyShowsIt) {
    VipPrerogativeLayer* layer = open(-1, 4);
    ASSERT_NE(layer, nullptr);
    click(row(layer, 2));
    pump.frames(1);
    EXPECT_EQ(spawned, std::vector<std::string>{"https://vip2.zerva.test/page?i=2"});
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getBuyButton());

    // Resting on a row shows its page after a while, in the window only.
    FocusManager::setFocus(row(layer, 3));
    EXPECT_EQ(layer->getPendingPage().page_info_id(), 43);
    ASSERT_TRUE(pumpUntil([&] { return layer->getShownPage().page_info_id() == 43; }));
    EXPECT_EQ(spawned.size(), 1u);

    // A on the focused row opens it.
    keysInUse();
    padStroke(1004);
    EXPECT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned.back(), "https://vip3.zerva.test/page?i=3");
    // Up and down on the buy button stay on it.
    release(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getBuyButton());
}

TEST_F(VipPages, TheBuyButtonOpensThePurchaseOverThePageBelowAndLeaves) {
    VipPrerogativeLayer* layer = open(-1, 2);
    ASSERT_NE(layer, nullptr);
    api.answer("money", "svip_vip_chargepoints", R"({"ret":0,"msg":"ok","vip_info":{}})");
    click(layer->getBuyButton());
    ASSERT_TRUE(pumpUntil([&] { return runningPage() == root; }));
    BuyVipDialog* dialog = shown<BuyVipDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isSvipOnly());
}

}  // namespace
