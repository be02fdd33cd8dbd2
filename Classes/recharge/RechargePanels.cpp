/*
 * Turns payment-method keys into PayType numbers and supplies the pieces the recharge panels
 * share: a three-column grid, the focus link from its first column back to the method list, and
 * the page header. The grid and the focus link use the same kColumns, so a tile's index alone
 * tells whether it stands in the first column. Nothing here keeps state between calls.
 */
#include "recharge/RechargePanels.h"

#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "ui/GridView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace recharge {

int payTypeOfKey(const std::string& key) {
    if (key == "alipay") return kPayAlipay;
    if (key == "wxpay") return kPayWeChat;
    if (key == "mobile_recharge_card") return kPayPhoneCard;
    if (key == "zerva_taobao") return kPayShop;
    if (key == "zerva_recharge_card") return kPayExchangeCode;
    if (key == "qqpay") return kPayQQ;
    if (key == "paypal") return kPayPayPal;
    // Four keys fold into one type, so code that must tell these partners apart needs the key
    // itself.
    if (key == "pindrel_pay" || key == "kalvento_pay" || key == "vorbatv_pay" || key == "morvish_pay") {
        return kPayPartner;
    }
    if (key == "google_pay") return kPayGoogle;
    return kPayNone;
}

int amountPayKind(int payType) {
    switch (payType) {
        case kPayWeChat:
        case kPayQQ:
        case kPayPayPal:
        case kPayPartner:
        case kPayGoogle:
            return payType;
        // Phone card, shop, exchange code and kPayNone end here too: "mobile_recharge_card" is
        // type 2, and type 2 gives 0.
        default:
            return kPayAlipay;
    }
}

namespace {

constexpr int kRowButtonTag = 2;
constexpr int kColumns = 3;

}  // namespace

cocos2d::ui::Widget* columnButton(cocos2d::extension::TableView* methodList, int row) {
    // A row without a cell gives null, so callers must test the result. The cast also gives null
    // when the tagged child is absent or is no widget.
    cocos2d::extension::TableViewCell* cell = methodList && row >= 0 ? methodList->cellAtIndex(row) : nullptr;
    return cell ? dynamic_cast<cocos2d::ui::Widget*>(cell->getChildByTag(kRowButtonTag)) : nullptr;
}

GridView* threeColumnGrid(cocos2d::extension::TableViewDataSource* source,
                          cocos2d::extension::TableViewDelegate* delegate, const cocos2d::Size& size) {
    GridView* grid = GridView::create(source, size);
    grid->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    grid->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    grid->columns = kColumns;
    grid->setDelegate(delegate);
    grid->setAnchorPoint(cocos2d::Vec2::ZERO);
    grid->setPosition(cocos2d::Vec2::ZERO);
    return grid;
}

void linkFirstColumn(cocos2d::ui::Widget* tile, ssize_t index, cocos2d::extension::TableView* methodList, int row) {
    // Indexes 0, 3 and 6 are first-column tiles; 4 % 3 is 1, so tile 4 loses its left link. The
    // clearing matters for a reused tile, which may still carry the link of an earlier index.
    if (index % kColumns != 0) {
        tile->setLeftFocusWidget(nullptr);
    } else if (cocos2d::ui::Widget* button = columnButton(methodList, row)) {
        tile->setLeftFocusWidget(button);
    }
}

void addRechargeHeader(cocos2d::Node* page) {
    auto* back = cocos2d::ui::ImageView::create("scene_back_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    back->setPosition(cocos2d::Vec2(92, 974));
    page->addChild(back);
    auto* title = cocos2d::ui::Text::create(Utils::getString("recharge_scene_title"), "", 40);
    title->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    title->setPosition(cocos2d::Vec2(136, 974));
    page->addChild(title);
}

}  // namespace recharge
