// The payment-method types of the recharge page, its checkout and its
// amount grids: one numbering, keyed by the method's "payment_method".
#pragma once

#include <string>

#include <sys/types.h>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class GridView;
namespace cocos2d {
class Node;
namespace extension {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace extension
}  // namespace cocos2d

namespace recharge {

enum PayType : int {
    kPayNone = -1,
    kPayAlipay = 0,
    kPayWeChat = 1,
    kPayPhoneCard = 2,
    kPayShop = 3,
    kPayExchangeCode = 4,
    kPayQQ = 5,
    kPayPayPal = 6,
    kPayPartner = 7,
    kPayGoogle = 8,
};

// Operator codes of phone recharge cards (the pay_channel_id of a channel).
enum PhoneCardOperator : int { kChinaMobile = 13, kChinaUnicom = 14, kChinaTelecom = 15 };

// The type of a method key; kPayNone for a key the client does not know.
int payTypeOfKey(const std::string& key);

// The order page an amount of this method opens: the method's own type for
// the channels with order pages, else Alipay's.
int amountPayKind(int payType);

// The button of a row of a tab column's table (the cell's child of tag 2),
// or null while that row has no cell.
cocos2d::ui::Widget* columnButton(cocos2d::extension::TableView* methodList, int row);

// A grid of three columns, filled from the top, of the panels' tiles.
GridView* threeColumnGrid(cocos2d::extension::TableViewDataSource* source,
                          cocos2d::extension::TableViewDelegate* delegate, const cocos2d::Size& size);
// A tile of the first column leads left to its method's row (left as it was
// while the row has no cell); any other tile has no left neighbour.
void linkFirstColumn(cocos2d::ui::Widget* tile, ssize_t index, cocos2d::extension::TableView* methodList, int row);

// The back icon and the recharge title at the top left of the recharge
// road's full-screen pages.
void addRechargeHeader(cocos2d::Node* page);

}  // namespace recharge
