// The store's item pages: the user's scrolls, the day's soul chips and the
// mystery scrolls for sale. Each page decodes its category's JSON text into
// one vertical list whose rows hold a fixed number of item buttons; a page
// whose text does not decode stays blank. A click on an item opens its buy
// or open dialog; the pages change afterwards only through the dialogs'
// events (an opened scroll leaves its page, bought chips reprice their ninja).
#pragma once

#include <functional>
#include <string>

#include "api/records/calls_shop.h"
#include "api/records/ninja.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/WidgetsForward.h"

class NinjaStroeCoinLayout;

// Custom events the store's dialogs send to the pages.
constexpr char kNinjaStoreOpenScrollSuccess[] = "NINJASTOREOPEN_SCROLL_SUCCESS";  // int* index
constexpr char kNinjaStoreBuyChipSuccess[] = "NINJASTORE_BUY_CHIP_SUCCESS";      // ptc::NinjaStoreBuySoul::response*

namespace ninja_store {

// Child tags inside an item.
enum ItemPart : int { kChipBackground = 1, kPicture = 2, kPrice = 3 };

// A row of `Count` items tagged 1..Count, laid out left to right.
template <class Item, int Count>
class Row : public cocos2d::ui::Layout {
public:
    static constexpr int kItems = Count;
    bool init() override;
    Item* itemAt(int tag) const { return static_cast<Item*>(getChildByTag(tag)); }
};

// Refills the rows of `list` in place with `total` records, `perRow` to a
// row: fill(row, first, count) gives the row records [first, first + count)
// and hides the rest; rows are added (made by newRow) or removed only for
// the difference, and only then is a new layout asked for.
void refillRows(cocos2d::ui::ListView* list, int total, int perRow,
                const std::function<cocos2d::ui::Layout*()>& newRow,
                const std::function<void(cocos2d::ui::Layout* row, int first, int count)>& fill);

// A soul offer's price: gold before coins, never a full price beside it;
// no positive amount hides the line.
void showChipPrice(NinjaStroeCoinLayout* line, const ptc::buy_price_entity& price);

// The lists' common set-up: 1350 x 815 at (42, 122), hidden rows off screen.
bool initList(cocos2d::ui::ListView* list);

}  // namespace ninja_store

// ----- my scrolls -----------------------------------------------------------

class NinjaStoreMyScrollItem : public cocos2d::ui::Button {
public:
    static NinjaStoreMyScrollItem* create();
    bool init() override;
    // Null hides the item and keeps what it had.
    void setData(const ptc::my_scroll_entity* record, int index);

    const ptc::my_scroll_entity& getRecord() const { return record; }
    int getIndex() const { return index; }

protected:
    friend struct CreateNodeAccess;
    NinjaStoreMyScrollItem() = default;

private:
    ptc::my_scroll_entity record;
    int index = -1;
};

class NinjaStoreMyScrollListItem : public ninja_store::Row<NinjaStoreMyScrollItem, 4> {
public:
    static NinjaStoreMyScrollListItem* create();
};

class NinjaStoreMyScrollList : public cocos2d::ui::ListView {
public:
    static NinjaStoreMyScrollList* create();
    bool init() override;
    void setData(const ptc::my_scroll_page_entity& page);
};

class NinjaStoreMyScroll : public cocos2d::ui::Layout {
public:
    static NinjaStoreMyScroll* create(const std::string& json);
    bool init() override;

    // Null on a page whose text did not decode or held no scroll.
    NinjaStoreMyScrollList* getList() const { return list; }
    cocos2d::ui::ImageView* getEmptyPicture() const { return emptyPicture; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }

protected:
    friend struct CreateNodeAccess;
    explicit NinjaStoreMyScroll(std::string json) : json(std::move(json)) {}

private:
    std::string json;
    NinjaStoreMyScrollList* list = nullptr;
    cocos2d::ui::ImageView* emptyPicture = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
};

// ----- the day's soul chips -------------------------------------------------

class NinjaStoreSoulItem : public cocos2d::ui::Button {
public:
    static NinjaStoreSoulItem* create();
    bool init() override;
    void setData(const ptc::ninja_info_entity* record, int goldOneId, int goldTenId, int coinOneId, int coinTenId);

    const ptc::ninja_info_entity& getRecord() const { return record; }
    NinjaStroeCoinLayout* getPrice() const;

protected:
    friend struct CreateNodeAccess;
    NinjaStoreSoulItem() = default;

private:
    void showPrice();

    ptc::ninja_info_entity record;
    int goldOneId = -1;
    int goldTenId = -1;
    int coinOneId = -1;
    int coinTenId = -1;
};

class NinjaStoreSoulListItem : public ninja_store::Row<NinjaStoreSoulItem, 5> {
public:
    static NinjaStoreSoulListItem* create();
    void setData(const ptc::ninja_info_entity* r1, const ptc::ninja_info_entity* r2,
                 const ptc::ninja_info_entity* r3, const ptc::ninja_info_entity* r4,
                 const ptc::ninja_info_entity* r5, int goldOneId, int goldTenId, int coinOneId, int coinTenId);
};

class NinjaStoreSoulList : public cocos2d::ui::ListView {
public:
    static NinjaStoreSoulList* create();
    bool init() override;
    void setData(const ptc::daily_ninja_soul_entity& page);
};

class NinjaStoreDailyNinjaSoul : public cocos2d::ui::Layout {
public:
    static NinjaStoreDailyNinjaSoul* create(const std::string& json);
    bool init() override;
    NinjaStoreSoulList* getList() const { return list; }

protected:
    friend struct CreateNodeAccess;
    explicit NinjaStoreDailyNinjaSoul(std::string json) : json(std::move(json)) {}

private:
    std::string json;
    NinjaStoreSoulList* list = nullptr;
};

// ----- mystery scrolls for sale --------------------------------------------

class NinjaStoreScrollItem : public cocos2d::ui::Button {
public:
    static NinjaStoreScrollItem* create();
    bool init() override;
    void setData(const ptc::mystery_scroll_entity* record);

    const ptc::mystery_scroll_entity& getRecord() const { return record; }
    NinjaStroeCoinLayout* getPrice() const;

protected:
    friend struct CreateNodeAccess;
    NinjaStoreScrollItem() = default;

private:
    ptc::mystery_scroll_entity record;
};

class NinjaStoreScrollListItem : public ninja_store::Row<NinjaStoreScrollItem, 4> {
public:
    static NinjaStoreScrollListItem* create();
};

class NinjaStoreScrollList : public cocos2d::ui::ListView {
public:
    static NinjaStoreScrollList* create();
    bool init() override;
    void setData(const ptc::mystery_scroll_page_entity& page);
};

class NinjaStoreMysteryScroll : public cocos2d::ui::Layout {
public:
    static NinjaStoreMysteryScroll* create(const std::string& json);
    bool init() override;
    NinjaStoreScrollList* getList() const { return list; }

protected:
    friend struct CreateNodeAccess;
    explicit NinjaStoreMysteryScroll(std::string json) : json(std::move(json)) {}

private:
    std::string json;
    NinjaStoreScrollList* list = nullptr;
};
