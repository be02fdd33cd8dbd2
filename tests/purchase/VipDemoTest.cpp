// The VIP page of the demo player, answered by the local service from the
// demo data: the price per month of each term, and a purchase whose charged
// balance and new term end reach the account, the success message and the
// page at once, as `scripts/run --local` shows them.
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "DemoServiceFixture.h"
#include "PurchaseTestSupport.h"
#include "account/VisitorRegisterTipsDialog.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/BuyVipDialogItem.h"
#include "purchase/BuyVipDetailLayer.h"
#include "purchase/BuyVipScene.h"
#include "purchase/VipPremissionBanelItem.h"
#include "purchase/VipPremissionModule.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/DialogMessage.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"

namespace {

using namespace purchase_test;
using Page = BuyVipDialog::Page;

class VipDemo : public localservice::DemoServiceFixture<PurchaseFixture> {
protected:
    BuyVipScene* openPage() {
        auto* page = BuyVipScene::create();
        cocos2d::Director::getInstance()->pushScene(page);
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return page;
    }
    // What the page's buy button opens.
    BuyVipDialog* openDialog(BuyVipScene* page) {
        if (BuyVipDialog* made = BuyVipDialog::create(page, false)) made->show();
        BuyVipDialog* dialog = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            dialog = shown<BuyVipDialog>();
            return dialog && !dialog->isLoading();
        }));
        pump.frames(2);
        return dialog;
    }
    // The price per month each card of the page shows, in order.
    std::vector<std::string> monthlyPrices(BuyVipDialog* dialog, Page page) const {
        std::vector<std::string> prices;
        for (BuyVipDialogItem* card : dialog->cardsOf(page)) {
            prices.push_back(card->getPriceRow()->isVisible() ? card->getPrice()->getString() : "-");
        }
        return prices;
    }
};

TEST_F(VipDemo, EveryTermShowsItsTotalSpreadOverItsMonths) {
    BuyVipScene* page = openPage();
    BuyVipDialog* dialog = openDialog(page);
    ASSERT_NE(dialog, nullptr);
    // 50, 135 and 480 gold for 1, 3 and 12 months; 30, 80 and 280 for VIP.
    EXPECT_EQ(monthlyPrices(dialog, Page::kSvipPage), (std::vector<std::string>{"50", "45", "40"}));
    EXPECT_EQ(monthlyPrices(dialog, Page::kVipPage), (std::vector<std::string>{"30", "26", "23"}));
}

// Each tier's banners as the demo lays them out: every column within the
// list's width (none cut at the panel's edge), every banner within its
// column, and every picture painted at its banner's proportions, so none is
// squeezed.
TEST_F(VipDemo, EachTiersBannersFitTheRowAndShowTheirPicturesUnsqueezed) {
    BuyVipScene* page = openPage();
    for (const bool svip : {true, false}) {
        SCOPED_TRACE(svip ? "SVIP" : "VIP");
        // A tier's pictures come while its layer is shown.
        FocusManager::setFocus(svip ? page->getSvipButton() : page->getVipButton());
        BuyVipDetailLayer* layer = svip ? page->getSvipLayer() : page->getVipLayer();
        ASSERT_TRUE(pumpUntil([&] { return !layer->getModules().empty() && layer->isVisible(); }));
        ASSERT_TRUE(pumpUntilNoWaiting());
        cocos2d::ui::ListView* list = layer->getListView();
        list->forceDoLayout();
        EXPECT_LE(list->getInnerContainerSize().width, list->getContentSize().width) << "a column is cut";
        std::vector<VipPremissionBanelItem*> banners;
        for (const auto& item : list->getItems()) {
            auto* column = dynamic_cast<VipPremissionModule*>(item);
            if (!column) continue;
            for (cocos2d::Node* child : column->getChildren()) {
                auto* banner = dynamic_cast<VipPremissionBanelItem*>(child);
                if (!banner) continue;
                const cocos2d::Rect box = banner->getBoundingBox();
                EXPECT_GE(box.getMinX(), 0);
                EXPECT_GE(box.getMinY(), 0);
                EXPECT_LE(box.getMaxX(), column->getContentSize().width) << banner->getBanner().pic_url();
                EXPECT_LE(box.getMaxY(), column->getContentSize().height) << banner->getBanner().pic_url();
                banners.push_back(banner);
            }
        }
        ASSERT_FALSE(banners.empty());
        ASSERT_TRUE(pumpUntil([&] {
            return std::all_of(banners.begin(), banners.end(), [](VipPremissionBanelItem* banner) {
                return !banner->getChildByTag(VipPremissionBanelItem::kTagPlaceholder)->isVisible();
            });
        })) << "every picture arrives";
        for (VipPremissionBanelItem* banner : banners) {
            const cocos2d::Size picture = banner->getVirtualRendererSize();
            const cocos2d::Size shown = banner->getContentSize();
            ASSERT_GT(picture.height, 0);
            EXPECT_NEAR(picture.width / picture.height, shown.width / shown.height, 0.02f)
                << banner->getBanner().pic_url() << " is squeezed";
        }
    }
}

TEST_F(VipDemo, ABoughtTermShowsItsChargedBalanceAndItsNewEndEverywhereAtOnce) {
    MyUser::setGold(300);
    MyUser::setVip(true);
    MyUser::setVipValidTime(1769817600);
    BuyVipScene* page = openPage();
    BuyVipDialog* dialog = openDialog(page);
    ASSERT_NE(dialog, nullptr);
    dialog->selectTab(Page::kVipPage);
    pump.frames(2);
    ASSERT_EQ(dialog->getSelectedChargepoint().name(), "VIP 1个月");
    click(dialog->getBuyButton());
    ASSERT_TRUE(pumpUntil([&] { return shown<BuyVipDialog>() == nullptr; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);

    // The service charged 30 gold and added a 31-day month from today.
    EXPECT_EQ(MyUser::getGold(), 270);
    const int ends = MyUser::getVipValidTime();
    EXPECT_GE(ends, static_cast<int>(std::time(nullptr)) + 31 * 86400 - 60);
    const std::string date = Utils::formatDate(ends);
    EXPECT_NE(date, Utils::formatDate(0));
    DialogMessage* done = nullptr;
    for (DialogMessage* message : messages()) {
        if (!dynamic_cast<VisitorRegisterTipsDialog*>(message)) done = message;
    }
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(webapi_test::messageOf(done), Utils::formatLocalized("buyvip_success_tips", "VIP 1个月", date.c_str()));
    // The page under the message says the new end without waiting for the lobby.
    EXPECT_EQ(piecesOf(page->getVipLine()).back(), Utils::formatLocalized("vip_expiration_time_lab", date.c_str()));
    done->dismiss();
    closeEveryDialog();
}

}  // namespace
