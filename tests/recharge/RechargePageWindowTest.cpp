// The recharge page in a real window (run under Xvfb with Mesa's software
// OpenGL) against the local service's demo list: the picture is written
// beside the test and checked at chosen points.
#include <algorithm>
#include <functional>
#include <string>

#include "RechargeTestSupport.h"
#include "2d/CCLabelAtlas.h"
#include "api_support/ScreenPixels.h"
#include "core/NodeUtils.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "recharge/PayHistoryBaseLayer.h"
#include "recharge/PayHistoryLayer.h"
#include "recharge/PayHistoryScene.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargeListItemLayout.h"
#include "recharge/RechargeSelectGoldLayer.h"
#include "recharge/RechargeScene.h"
#include "recharge/RechargeUsePhoneCardScene.h"
#include "recharge/TabColumn.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UITextField.h"

namespace {

using namespace recharge_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class RechargePageWindow : public webapi_test::InWindow<RechargeFixture> {
protected:
    RechargePageWindow() : InWindow("recharge page") {}
};

TEST_F(RechargePageWindow, TheColumnShowsTheMethodsAndTheBalanceWithItsCoin) {
    RechargeScene* page = open(RechargeScene::create());
    ASSERT_NE(page, nullptr);
    RechargeLayer* layer = page->getLayer();
    ASSERT_EQ(layer->getColumn()->getTitles().size(), 6u);
    captureTo(RECHARGE_PAGE_SCREENSHOT, 3);

    // The gold coin of the balance line (a yellow disc, "zerva_gcoin.png").
    cocos2d::ui::ImageView* coin = layer->getCoinIcon();
    const float coinX = coin->getPositionX() + coin->getContentSize().width / 2;
    const float coinY = coin->getPositionY() + coin->getContentSize().height / 2;
    EXPECT_TRUE(nearColour(at(coinX, coinY), {0xF1, 0xC4, 0x0F}, 24)) << "the coin";
    // The column's dark backing and its light right border.
    const Pixel column = at(60, 600);
    EXPECT_LT(column[0] + column[1] + column[2], 3 * 40) << "the column's backing";
    const Pixel border = at(461, 600);
    EXPECT_GT(border[0] + border[1] + border[2], column[0] + column[1] + column[2] + 30) << "the border";
    // The shown row's title is green: somewhere across the row's middle a
    // pixel is far greener than it is red or blue.
    cocos2d::ui::Button* first = layer->getColumn()->buttonAt(0);
    ASSERT_NE(first, nullptr);
    const cocos2d::Vec2 centre = first->convertToWorldSpace(
        cocos2d::Vec2(first->getContentSize().width / 2, first->getContentSize().height / 2));
    bool green = false;
    for (float x = centre.x - 80; x <= centre.x + 80 && !green; x += 1) {
        for (float y = centre.y - 8; y <= centre.y + 8 && !green; y += 1) {
            const Pixel p = at(x, y);
            green = p[1] > 120 && p[1] > p[0] + 60 && p[1] > p[2] + 60;
        }
    }
    EXPECT_TRUE(green) << "the first method's title in green";

    // The first method's grid: the focused first tile raised in its green
    // frame with its gold figures in gold, the next tile's in white.
    auto* grid = dynamic_cast<RechargeSelectGoldLayer*>(layer->getPanels()[0]);
    ASSERT_NE(grid, nullptr);
    RechargeListItemLayout* raised = grid->itemAt(0);
    RechargeListItemLayout* plain = grid->itemAt(1);
    ASSERT_TRUE(raised && plain && raised->isRaised() && !plain->isRaised());
    const auto anyIn = [this](cocos2d::Node* node, const std::function<bool(const Pixel&)>& fits) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        for (float x = frame.left + 1; x < frame.right - 1; x += 1) {
            for (float y = frame.bottom + 1; y < frame.top - 1; y += 1) {
                if (fits(at(x, y))) return true;
            }
        }
        return false;
    };
    const auto isGreen = [](const Pixel& p) { return p[1] > 200 && p[0] < 100 && p[2] < 120; };
    const auto isGold = [](const Pixel& p) { return p[0] > 200 && p[1] > 190 && p[2] < 120; };
    const auto isWhite = [](const Pixel& p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; };
    const WorldFrame frame = NodeUtils::getWorldFrame(raised->getSelectedBackground());
    bool framed = false;
    for (float x = frame.left - 4; x <= frame.left + 12 && !framed; x += 1) {
        framed = isGreen(at(x, (frame.bottom + frame.top) / 2));
    }
    EXPECT_TRUE(framed) << "the raised tile's green frame";
    EXPECT_TRUE(anyIn(raised->getShadowDigits(), isGold)) << "the raised tile's gold in gold";
    EXPECT_FALSE(anyIn(raised->getShadowDigits(), isWhite));
    EXPECT_TRUE(anyIn(plain->getDigits(), isWhite)) << "the next tile's gold in white";
}

// The phone card page with a China Telecom card typed whole (19 digits):
// the first digit is drawn at the input's left edge, and the operator's
// plate carries its name.
TEST_F(RechargePageWindow, TheCardPageDrawsTheFirstDigitAndTheOperatorsName) {
    RechargeUsePhoneCardScene* page = open(RechargeUsePhoneCardScene::create(15, 50));
    ASSERT_NE(page, nullptr);
    TextInput* number = page->getLayer()->getNumberInput();
    number->setString("1234567890123456789");
    captureTo(CARD_PAGE_SCREENSHOT, 3);

    const auto isWhite = [](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    const auto whiteIn = [this, &isWhite](float left, float right, float bottom, float top) {
        int count = 0;
        for (float x = left; x < right; x += 1) {
            for (float y = bottom; y < top; y += 1) count += isWhite(at(x, y));
        }
        return count;
    };
    // The "1" stands in the first few units inside the frame.
    const WorldFrame clip = NodeUtils::getWorldFrame(number->getClippingArea());
    EXPECT_GT(whiteIn(clip.left, clip.left + 24, clip.bottom, clip.top), 20) << "the card's first digit";
    const WorldFrame plate = NodeUtils::getWorldFrame(page->getLayer()->getOperatorPicture());
    EXPECT_GT(whiteIn(plate.left + 4, plate.right - 4, plate.bottom + 4, plate.top - 4), 200) << "中国电信 on its plate";
}

// The payment history's coin spending as the demo player's service keeps
// it: the words of the first and the second row are white alike, the first
// row no greyer than the second, which alone lies on the faint stripe.
TEST_F(RechargePageWindow, ThePaymentHistorysRowsReadAlike) {
    PayHistoryScene* page = open(PayHistoryScene::create());
    ASSERT_NE(page, nullptr);
    PayHistoryBaseLayer* coins = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (coins = page->getLayer()->tabAt(0)) != nullptr && coins->isLoaded(); }));
    ASSERT_GE(coins->recordCount(), 2u);
    pump.frames(2);
    captureTo(PAY_HISTORY_SCREENSHOT, 3);
    // The brightest pixel among the row's words, and the darkest of its
    // ground beside them.
    const auto rowLooks = [&](ssize_t row) {
        cocos2d::extension::TableViewCell* cell = coins->getTableView()->cellAtIndex(row);
        int brightest = 0;
        int ground = 3 * 255;
        const WorldFrame frame = NodeUtils::getWorldFrame(cell->getChildByTag(2));
        for (float x = frame.left; x < frame.right; x += 1.5f) {
            for (float y = frame.bottom + 6; y < frame.top - 6; y += 1.5f) {
                const Pixel p = at(x, y);
                brightest = std::max(brightest, p[0] + p[1] + p[2]);
                ground = std::min(ground, p[0] + p[1] + p[2]);
            }
        }
        return std::make_pair(brightest, ground);
    };
    const auto first = rowLooks(0);
    const auto second = rowLooks(1);
    EXPECT_GT(first.first, 3 * 225) << "the first row's words are white";
    EXPECT_GT(second.first, 3 * 225) << "the second row's words are white";
    EXPECT_GT(second.second, first.second) << "the second row's stripe";
}

}  // namespace
