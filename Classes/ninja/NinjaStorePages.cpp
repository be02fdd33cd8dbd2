/*
 * Turns a store category's JSON text into a page with one list, whose rows hold four or five item
 * buttons. Data runs from the page's init, which parses the text, through the list's setData and
 * ninja_store::refillRows down to each item's setData, which copies its record and so no longer
 * needs the parsed page. A click hands the item's own record to a dialog. Custom events bring the
 * results back: the user's scroll page drops an opened scroll and refills its list, and a soul
 * item takes the new prices of its ninja. An item's init must have added the tagged children
 * before setData looks them up.
 */
#include "core/CreateNode.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaStorePages.h"

#include <new>
#include <utility>
#include <vector>

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/Utils.h"
#include "ninja/NinjaStroeBuyChipDialog.h"
#include "ninja/NinjaStroeBuyScrollDialog.h"
#include "ninja/NinjaStroeOpenMyScrollDialog.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

const Size kPageSize(1460, 1080);
const Size kListSize(1350, 815);
const Vec2 kListPlace(42, 122);
// The row widths are filled exactly by the items and the steps in Row::init: 3 * 331 + 317 = 1310
// for scrolls and 4 * 265 + 250 = 1310 for soul chips. A change to an item size or a step has to
// keep these sums.
const Size kScrollRowSize(1310, 435);
const Size kSoulRowSize(1310, 377);
const Size kScrollItemSize(317, 420);
const Size kSoulItemSize(250, 362);

// Every item is a button whose frame textures stretch to its size.
bool initItemButton(cocos2d::ui::Button* item, const Size& size) {
    // The size must stop following the texture before it is set, or the button would keep its
    // texture's own size. The result is true in all cases, so that an item's init can chain this
    // call after Button::init in one condition.
    item->loadTextures("image/gamelist_item_normal.png", "image/gamelist_item_select.png");
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(size);
    return true;
}

// Pictures and prices share z-order 0, so they draw in the order in which they are added, not by
// tag: an item adds what lies below first.
AnyImageView* addPicture(cocos2d::ui::Widget* item, int tag, const Size& size, const Vec2& centre) {
    AnyImageView* picture = AnyImageView::create();
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(centre);
    item->addChild(picture, 0, tag);
    return picture;
}

NinjaStroeCoinLayout* addPrice(cocos2d::ui::Widget* item, const Vec2& centre) {
    NinjaStroeCoinLayout* price = NinjaStroeCoinLayout::create();
    price->setAnchorPoint(Vec2(0.5f, 0.5f));
    price->setPosition(centre);
    item->addChild(price, 0, ninja_store::kPrice);
    return price;
}

// Relies on the item's init having added an AnyImageView under kPicture; the cast does not check
// it.
void loadPicture(cocos2d::ui::Widget* item, const std::string& url) {
    static_cast<AnyImageView*>(item->getChildByTag(ninja_store::kPicture))->loadImage(url, nullptr, true);
}

// Gives null past the end, which the items' setData takes as "hide this slot"; index must not be
// negative. The pointer goes into the vector itself, so it holds only until the vector changes,
// and the items copy the record at once.
template <class T>
const T* at(const std::vector<T>& records, int index) {
    return index < static_cast<int>(records.size()) ? &records[index] : nullptr;
}

}  // namespace

namespace ninja_store {

// Count alone picks the layout: 5 gives the soul chips' sizes, and another count gets those of the
// scrolls. Items are anchored at the middle of their left edge, so item 3 of a scroll row starts
// at x = 331 * 2 = 662 and is centred vertically.
template <class Item, int Count>
bool Row<Item, Count>::init() {
    if (!Layout::init()) return false;
    const bool soul = Count == 5;
    setContentSize(soul ? kSoulRowSize : kScrollRowSize);
    const float step = soul ? 265 : 331;
    for (int tag = 1; tag <= Count; ++tag) {
        Item* item = Item::create();
        // A row with a gap must not come into use, because the lists call setData on what itemAt
        // returns without a check.
        if (!item) return false;
        item->setAnchorPoint(Vec2(0, 0.5f));
        item->setPosition(Vec2(step * (tag - 1), getContentSize().height / 2));
        addChild(item, 0, tag);
    }
    return true;
}

// Row::init is defined here and not in the header, so each pair of item and count needs its own
// instantiation; a new kind of row without such a line would not link.
template class Row<NinjaStoreMyScrollItem, 4>;
template class Row<NinjaStoreSoulItem, 5>;
template class Row<NinjaStoreScrollItem, 4>;

void refillRows(cocos2d::ui::ListView* list, int total, int perRow,
                const std::function<cocos2d::ui::Layout*()>& newRow,
                const std::function<void(cocos2d::ui::Layout* row, int first, int count)>& fill) {
    bool changed = false;
    // Rounds up: 9 records at 4 to a row need (9 + 3) / 4 = 3 rows, and 0 records need 3 / 4 = 0,
    // which empties the list.
    const int rowsNeeded = (total + perRow - 1) / perRow;
    // Surplus rows go before the refill, so that each remaining row has at least one record and
    // total - first stays positive below.
    while (static_cast<int>(list->getItems().size()) > rowsNeeded) {
        list->removeLastItem();
        changed = true;
    }
    for (int r = 0; r < static_cast<int>(list->getItems().size()); ++r) {
        const int first = r * perRow;
        // With 9 records the third row gets first = 8 and count = min(4, 1) = 1. Existing rows
        // keep their widgets and only change their data.
        fill(static_cast<cocos2d::ui::Layout*>(list->getItems().at(r)), first, std::min(perRow, total - first));
    }
    for (int r = static_cast<int>(list->getItems().size()); r < rowsNeeded; ++r) {
        cocos2d::ui::Layout* row = newRow();
        // Without a row the refill stops short: the list keeps the rows it has and the records
        // behind them are not shown.
        if (!row) break;
        const int first = r * perRow;
        fill(row, first, std::min(perRow, total - first));
        list->addChild(row);
        changed = true;
    }
    if (changed) list->requestDoLayout();
}

// The arguments of setPrice are coins, gold, full price in coins and full price in gold, with -1
// for an amount that is not to be shown. A price of 30 gold and 500 coins gives (-1, 30, -1, -1).
void showChipPrice(NinjaStroeCoinLayout* line, const ptc::buy_price_entity& price) {
    if (price.gold() > 0) {
        line->setPrice(-1, price.gold(), -1, -1);
    } else if (price.coin() > 0) {
        line->setPrice(price.coin(), -1, -1, -1);
    } else {
        line->setPrice(-1, -1, -1, -1);
    }
}

bool initList(cocos2d::ui::ListView* list) {
    list->setContentSize(kListSize);
    list->setVisibleFalseWhenCannotSee(true);
    list->setStayPosition(true);
    list->setAnchorPoint(Vec2::ZERO);
    list->setPosition(kListPlace);
    return true;
}

}  // namespace ninja_store

// ----- my scrolls -----------------------------------------------------------

NinjaStoreMyScrollItem* NinjaStoreMyScrollItem::create() { return createNode<NinjaStoreMyScrollItem>(); }

bool NinjaStoreMyScrollItem::init() {
    // Button::init has to come first, since the textures and the size are set on what it creates.
    if (!Button::init() || !initItemButton(this, kScrollItemSize)) return false;
    addPicture(this, ninja_store::kPicture, Size(307, 410), Vec2(158.5f, 210));
    addClickEventListener([this](cocos2d::Ref*) {
        // The record and the index are read at the click, so the dialog gets what the last setData
        // left here, also after the rows have moved up.
        if (auto* dialog = NinjaStroeOpenMyScrollDialog::create(&record, index)) dialog->show();
    });
    return true;
}

void NinjaStoreMyScrollItem::setData(const ptc::my_scroll_entity* scroll, int at) {
    if (!scroll) {
        setVisible(false);
        return;
    }
    loadPicture(this, scroll->pic());
    setVisible(true);
    record = *scroll;
    // The index is the scroll's place in the whole page, not in its row; the page's listener
    // erases by it when the scroll has been opened.
    index = at;
}

NinjaStoreMyScrollListItem* NinjaStoreMyScrollListItem::create() {
    return createNode<NinjaStoreMyScrollListItem>();
}

NinjaStoreMyScrollList* NinjaStoreMyScrollList::create() { return createNode<NinjaStoreMyScrollList>(); }

bool NinjaStoreMyScrollList::init() { return ListView::init() && ninja_store::initList(this); }

void NinjaStoreMyScrollList::setData(const ptc::my_scroll_page_entity& page) {
    const auto& scrolls = page.scroll();
    // The callbacks may hold the page by reference because refillRows calls them before it returns
    // and does not keep them.
    ninja_store::refillRows(
        this, static_cast<int>(scrolls.size()), NinjaStoreMyScrollListItem::kItems,
        [] { return NinjaStoreMyScrollListItem::create(); },
        [&scrolls](cocos2d::ui::Layout* row, int first, int) {
            auto* items = static_cast<NinjaStoreMyScrollListItem*>(row);
            // Walks all slots of the row and not just the filled ones, so that slots past the last
            // record are hidden. Tags start at 1, hence k + 1.
            for (int k = 0; k < NinjaStoreMyScrollListItem::kItems; ++k) {
                items->itemAt(k + 1)->setData(at(scrolls, first + k), first + k);
            }
        });
}

NinjaStoreMyScroll* NinjaStoreMyScroll::create(const std::string& json) {
    return createNode<NinjaStoreMyScroll>(json);
}

bool NinjaStoreMyScroll::init() {
    if (!Layout::init()) return false;
    setContentSize(kPageSize);
    ptc::my_scroll_page_entity page;
    // Still a success: the page exists but stays blank, and the list and both empty-page widgets
    // remain null.
    if (!page.parse(json)) return true;

    emptyPicture = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyPicture->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyPicture->setPosition(Vec2(730, 650));
    addChild(emptyPicture);
    emptyText = cocos2d::ui::Text::create(Utils::getString("ninja_store_no_my_scrolls"), "", 36);
    emptyText->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyText->setPosition(Vec2(730, 350));
    addChild(emptyText);
    // An empty page shows the picture and the text, and needs neither a list nor the listener, as
    // no scroll on it can be opened.
    if (page.scroll().empty()) return true;

    emptyPicture->setVisible(false);
    emptyText->setVisible(false);
    list = NinjaStoreMyScrollList::create();
    if (!list) return false;
    list->setData(page);
    addChild(list);

    // The listener keeps the page's list of scrolls from here on: an opened
    // scroll leaves it, and the rows behind it move up.
    auto* opened = cocos2d::EventListenerCustom::create(
        kNinjaStoreOpenScrollSuccess,
        [page, list = list, picture = emptyPicture, text = emptyText](cocos2d::EventCustom* event) mutable {
            const auto* index = static_cast<const int*>(event->getUserData());
            // The index comes from outside the page, so a null or out-of-range one is dropped
            // before it reaches erase.
            if (!index || *index < 0 || *index >= static_cast<int>(page.scroll().size())) return;
            // Erasing and refilling renumbers the items. With 9 scrolls, opening index 2 leaves 8:
            // the former index 3 becomes 2, and the third row is removed.
            page.mutable_scroll().erase(page.mutable_scroll().begin() + *index);
            list->setData(page);
            // When the last scroll has gone, the list has no rows left and the two empty-page
            // widgets take its place.
            const bool none = page.scroll().empty();
            picture->setVisible(none);
            text->setVisible(none);
        });
    // Binds the listener to the page, so it is removed together with it; the captured list,
    // picture and text are the page's children and stay valid as long as the listener can run.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(opened, this);
    return true;
}

// ----- the day's soul chips -------------------------------------------------

NinjaStoreSoulItem* NinjaStoreSoulItem::create() { return createNode<NinjaStoreSoulItem>(); }

bool NinjaStoreSoulItem::init() {
    if (!Button::init() || !initItemButton(this, kSoulItemSize)) return false;
    // The chip backdrop goes in before the ninja's picture of the same size and place, so the
    // picture draws over it; the price comes last and lies on top.
    AnyImageView* chip = addPicture(this, ninja_store::kChipBackground, Size(240, 352), Vec2(125, 181));
    chip->loadTexture("image/ninja_background_chip.png");
    addPicture(this, ninja_store::kPicture, Size(240, 352), Vec2(125, 181));
    addPrice(this, Vec2(125, 30));
    addClickEventListener([this](cocos2d::Ref*) {
        // Passes the record as it stands at the click, including prices that an earlier purchase
        // has changed.
        auto* dialog = NinjaStroeBuyChipDialog::create(&record, goldOneId, goldTenId, coinOneId, coinTenId);
        if (dialog) dialog->show();
    });
    // Every item hears every purchase; only the bought ninja takes the new prices.
    auto* bought = cocos2d::EventListenerCustom::create(kNinjaStoreBuyChipSuccess, [this](cocos2d::EventCustom* event) {
        const auto* answer = static_cast<const ptc::NinjaStoreBuySoul::response*>(event->getUserData());
        if (!answer) return;
        const ptc::ninja_price_entity& price = answer->data().ninja_price();
        if (price.ninja_id() != record.id()) return;
        // Both prices are stored, although the item itself shows only the price for one; the price
        // for ten goes to the next dialog with the record.
        record.set_buy_one(price.buy_one());
        record.set_buy_ten(price.buy_ten());
        showPrice();
    });
    // The listener captures the item itself, so it must not outlive it; bound to the item, it goes
    // when refillRows removes the row.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(bought, this);
    return true;
}

NinjaStroeCoinLayout* NinjaStoreSoulItem::getPrice() const {
    return static_cast<NinjaStroeCoinLayout*>(getChildByTag(ninja_store::kPrice));
}

void NinjaStoreSoulItem::showPrice() { ninja_store::showChipPrice(getPrice(), record.buy_one()); }

void NinjaStoreSoulItem::setData(const ptc::ninja_info_entity* offer, int goldOne, int goldTen, int coinOne,
                                 int coinTen) {
    if (!offer) {
        setVisible(false);
        return;
    }
    loadPicture(this, offer->img());
    // The record must be copied before showPrice, which reads the price from it and not from the
    // offer.
    record = *offer;
    showPrice();
    setVisible(true);
    goldOneId = goldOne;
    goldTenId = goldTen;
    coinOneId = coinOne;
    coinTenId = coinTen;
}

NinjaStoreSoulListItem* NinjaStoreSoulListItem::create() { return createNode<NinjaStoreSoulListItem>(); }

void NinjaStoreSoulListItem::setData(const ptc::ninja_info_entity* r1, const ptc::ninja_info_entity* r2,
                                     const ptc::ninja_info_entity* r3, const ptc::ninja_info_entity* r4,
                                     const ptc::ninja_info_entity* r5, int goldOneId, int goldTenId, int coinOneId,
                                     int coinTenId) {
    const ptc::ninja_info_entity* offers[] = {r1, r2, r3, r4, r5};
    // The four charge point ids belong to the page, so all items of a row get the same ones; a
    // null offer hides its item.
    for (int k = 0; k < kItems; ++k) itemAt(k + 1)->setData(offers[k], goldOneId, goldTenId, coinOneId, coinTenId);
}

NinjaStoreSoulList* NinjaStoreSoulList::create() { return createNode<NinjaStoreSoulList>(); }

bool NinjaStoreSoulList::init() { return ListView::init() && ninja_store::initList(this); }

void NinjaStoreSoulList::setData(const ptc::daily_ninja_soul_entity& page) {
    const auto& offers = page.ninja_infos();
    ninja_store::refillRows(
        this, static_cast<int>(offers.size()), NinjaStoreSoulListItem::kItems,
        [] { return NinjaStoreSoulListItem::create(); },
        [&offers, &page](cocos2d::ui::Layout* row, int first, int) {
            // Each row takes five offers from first on. With 7 offers the second row starts at 5,
            // gets offers 5 and 6, and receives null for the other three slots.
            static_cast<NinjaStoreSoulListItem*>(row)->setData(
                at(offers, first), at(offers, first + 1), at(offers, first + 2), at(offers, first + 3),
                at(offers, first + 4), page.gold_one_chargepoint_id(), page.gold_ten_chargepoint_id(),
                page.coin_one_chargepoint_id(), page.coin_ten_chargepoint_id());
        });
}

NinjaStoreDailyNinjaSoul* NinjaStoreDailyNinjaSoul::create(const std::string& json) {
    return createNode<NinjaStoreDailyNinjaSoul>(json);
}

bool NinjaStoreDailyNinjaSoul::init() {
    if (!Layout::init()) return false;
    setContentSize(kPageSize);
    ptc::daily_ninja_soul_entity page;
    // Text that does not decode leaves a blank page with a null list, which still counts as a
    // success.
    if (!page.parse(json)) return true;
    list = NinjaStoreSoulList::create();
    if (!list) return false;
    list->setData(page);
    addChild(list);
    return true;
}

// ----- mystery scrolls for sale --------------------------------------------

NinjaStoreScrollItem* NinjaStoreScrollItem::create() { return createNode<NinjaStoreScrollItem>(); }

bool NinjaStoreScrollItem::init() {
    if (!Button::init() || !initItemButton(this, kScrollItemSize)) return false;
    addPicture(this, ninja_store::kPicture, Size(307, 410), Vec2(158.5f, 210));
    addPrice(this, Vec2(158.5f, 40));
    addClickEventListener([this](cocos2d::Ref*) {
        if (auto* dialog = NinjaStroeBuyScrollDialog::create(&record)) dialog->show();
    });
    return true;
}

NinjaStroeCoinLayout* NinjaStoreScrollItem::getPrice() const {
    return static_cast<NinjaStroeCoinLayout*>(getChildByTag(ninja_store::kPrice));
}

void NinjaStoreScrollItem::setData(const ptc::mystery_scroll_entity* scroll) {
    if (!scroll) {
        setVisible(false);
        return;
    }
    loadPicture(this, scroll->pic());
    // One currency, gold before coins, with its full price.
    const ptc::chargepoint_entity& price = scroll->chargepoint();
    // The full price goes in the slot of the same currency: 80 gold with a full price of 100 gives
    // (-1, 80, -1, 100). Without a positive amount all four are -1.
    if (price.gold() > 0) {
        getPrice()->setPrice(-1, price.gold(), -1, price.origin_gold());
    } else if (price.coin() > 0) {
        getPrice()->setPrice(price.coin(), -1, price.origin_coin(), -1);
    } else {
        getPrice()->setPrice(-1, -1, -1, -1);
    }
    setVisible(true);
    // The click handler reads this copy, so the item does not depend on the page record after the
    // refill.
    record = *scroll;
}

NinjaStoreScrollListItem* NinjaStoreScrollListItem::create() {
    return createNode<NinjaStoreScrollListItem>();
}

NinjaStoreScrollList* NinjaStoreScrollList::create() { return createNode<NinjaStoreScrollList>(); }

bool NinjaStoreScrollList::init() { return ListView::init() && ninja_store::initList(this); }

void NinjaStoreScrollList::setData(const ptc::mystery_scroll_page_entity& page) {
    const auto& scrolls = page.scroll();
    ninja_store::refillRows(
        this, static_cast<int>(scrolls.size()), NinjaStoreScrollListItem::kItems,
        [] { return NinjaStoreScrollListItem::create(); },
        [&scrolls](cocos2d::ui::Layout* row, int first, int) {
            auto* items = static_cast<NinjaStoreScrollListItem*>(row);
            // Runs over the whole row, so that a reused row hides the slots for which no scroll is
            // left.
            for (int k = 0; k < NinjaStoreScrollListItem::kItems; ++k) items->itemAt(k + 1)->setData(at(scrolls, first + k));
        });
}

NinjaStoreMysteryScroll* NinjaStoreMysteryScroll::create(const std::string& json) {
    return createNode<NinjaStoreMysteryScroll>(json);
}

bool NinjaStoreMysteryScroll::init() {
    if (!Layout::init()) return false;
    setContentSize(kPageSize);
    ptc::mystery_scroll_page_entity page;
    if (!page.parse(json)) return true;
    list = NinjaStoreScrollList::create();
    if (!list) return false;
    // The parsed page is local to init; that is enough, because the items have copied their
    // records when setData returns.
    list->setData(page);
    addChild(list);
    return true;
}
