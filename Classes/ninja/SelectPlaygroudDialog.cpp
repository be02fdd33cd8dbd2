/*
 * Turns a list of goods into rows of cells and a click on a cell into a pick or a purchase. The
 * rows come from the list pointer that create receives; while the dialog is on stage, a refresh
 * event can replace that pointer and have the rows rebuilt. A click follows the record in the
 * cell: a usable one goes into the setting and closes the dialog, another opens the buy dialog,
 * whose callback leads back into onBought. That callback can run late, so it asks the shared
 * liveness flag first.
 */
#include "ninja/SelectPlaygroudDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ninja/BuyPlaygroudOrSubstituteDialog.h"
#include "ninja/NinjaLooks.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

template <class Kind>
NinjaGoodsChoiceDialog<Kind>* NinjaGoodsChoiceDialog<Kind>::create(cocos2d::Node* parent, List* list,
                                                                   ptc::ninja_playground_entity* config) {
    return createNode<NinjaGoodsChoiceDialog<Kind>>(parent, list, config);
}

template <class Kind>
NinjaGoodsChoiceDialog<Kind>::~NinjaGoodsChoiceDialog() {
    // A purchase callback may still be waiting when the dialog dies; it then finds the flag false
    // and leaves this alone.
    alive.end();
}

template <class Kind>
bool NinjaGoodsChoiceDialog<Kind>::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    // Both kinds share the one title.
    sheet = ninja_looks::teamSheet(Utils::getString("ninja_select_playgroud_dialog_title"));
    setContent(sheet);

    listView = cocos2d::ui::ListView::create();
    listView->setAnchorPoint(Vec2::ZERO);
    listView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    listView->setScrollBarEnabled(true);
    listView->setContentSize(Kind::listSize());
    listView->setPosition(Kind::listPlace());
    sheet->addChild(listView);
    // Needs listView in place. A null or empty list is fine and leaves the view without rows.
    refreshList();

    cancelButton = ninja_looks::button("common_cancel");
    cancelButton->setAnchorPoint(Vec2(0.5f, 0));
    cancelButton->setPosition(Vec2(574.5f, 37));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    sheet->addChild(cancelButton);
    return true;
}

template <class Kind>
void NinjaGoodsChoiceDialog<Kind>::onEnter() {
    Dialog::onEnter();
    refreshListener = cocos2d::EventListenerCustom::create(Kind::kRefreshEvent, [this](cocos2d::EventCustom* event) {
        // The cast is unchecked: whoever sends the kind's refresh event must carry a List of that
        // same kind. Only the pointer is kept, so the list has to stay alive after the event.
        list = static_cast<List*>(event->getUserData());
        refreshList();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(refreshListener, this);
}

template <class Kind>
void NinjaGoodsChoiceDialog<Kind>::onExit() {
    Dialog::onExit();
    // Only this dialog's own listener goes: another node that follows the
    // same event keeps hearing it.
    if (refreshListener) getEventDispatcher()->removeEventListener(refreshListener);
    // The dispatcher may have freed the listener by now, so the pointer is cleared and a later
    // exit cannot remove it twice.
    refreshListener = nullptr;
}

template <class Kind>
cocos2d::ui::Text* NinjaGoodsChoiceDialog<Kind>::getTitle() const {
    return sheet ? dynamic_cast<cocos2d::ui::Text*>(sheet->getChildByName("title")) : nullptr;
}

template <class Kind>
typename NinjaGoodsChoiceDialog<Kind>::Row* NinjaGoodsChoiceDialog<Kind>::getRow(size_t index) const {
    if (!listView || index >= static_cast<size_t>(listView->getItems().size())) return nullptr;
    return dynamic_cast<Row*>(listView->getItems().at(static_cast<ssize_t>(index)));
}

template <class Kind>
void NinjaGoodsChoiceDialog<Kind>::refreshList() {
    listView->removeAllItems();
    const size_t count = list ? list->size() : 0;
    // Rounds up, so a part-filled last row counts too: with three cells a row, 7 entries give (7 +
    // 2) / 3 = 3 rows, and 0 entries give none.
    const size_t rows = (count + Row::kCells - 1) / Row::kCells;
    std::vector<Row*> built;
    for (size_t r = 0; r < rows; ++r) {
        Row* row = Row::create();
        if (!row) return;
        row->setTag(static_cast<int>(r));
        // Every rebuild puts the focus back on the first cell. Cell tags count from 1, not 0.
        if (r == 0) FocusManager::setFocus(row->getCell(1));
        List entries;
        for (size_t c = 0; c < static_cast<size_t>(Row::kCells); ++c) {
            // With three cells a row, r = 1 and c = 2 give entry 5, shown in the cell with tag 3.
            const size_t i = r * Row::kCells + c;
            if (i >= count) break;
            entries.push_back((*list)[i]);
            Cell* cell = row->getCell(static_cast<int>(c) + 1);
            cell->addClickEventListener([this, cell, i](cocos2d::Ref*) { onCellClicked(cell, i); });
        }
        row->setData(std::move(entries));
        listView->pushBackCustomItem(row);
        built.push_back(row);
    }
    // A second pass, since the row below does not exist yet while a row is built. Writing r + 1 <
    // size, not r < size - 1, keeps the unsigned bound from wrapping when there are no rows.
    for (size_t r = 0; r + 1 < built.size(); ++r) {
        for (int tag = 1; tag <= Row::kCells; ++tag) {
            Cell* below = built[r + 1]->getCell(tag);
            if (below && below->isVisible()) built[r]->getCell(tag)->setDownFocusWidget(below);
        }
    }
}

template <class Kind>
bool NinjaGoodsChoiceDialog<Kind>::isUsable(const Record& record) {
    const ptc::chargepoint_entity& price = record.chargepoint();
    return record.permanent() == 1 || record.valid_time() > 0 || (price.chargepoint_id() == -1 && price.id() == -1);
}

template <class Kind>
void NinjaGoodsChoiceDialog<Kind>::onCellClicked(Cell* cell, size_t index) {
    const Record record = cell->getData();
    if (isUsable(record)) {
        // Written before the event goes out, so that its listeners read the new choice. Without a
        // setting the click still announces and closes.
        if (config) Kind::pick(*config, record);
        ui_thread::dispatch(playgroud_events::kConfigChanged);
        dismissLater(this);
        return;
    }
    BuyPlaygroudOrSubstituteDialog* buy = BuyPlaygroudOrSubstituteDialog::create(parentNode, record.chargepoint());
    if (!buy) return;
    // The rows may be built again (a reload) before the purchase answers:
    // the cell is held so that marking it stays harmless.
    buy->setCallback([this, living = alive.share(), held = cocos2d::RefPtr<Cell>(cell), buy, index] {
        if (*living) onBought(held.get(), buy, index);
    });
    buy->show();
}

// The index dates from the click, and the list may have been swapped for a shorter one since,
// hence the bound check before the entry is marked. With permanent at 1 isUsable accepts the
// record, so the next click on the cell picks it.
template <class Kind>
void NinjaGoodsChoiceDialog<Kind>::onBought(Cell* cell, BuyPlaygroudOrSubstituteDialog* buy, size_t index) {
    Record record = cell->getData();
    Utils::reportAction(121, Utils::format(Kind::kBoughtFormat, Kind::id(record)));
    ui_thread::dispatch(playgroud_events::kGoodsBought);
    record.set_permanent(1);
    cell->setData(record);
    // The caller's list agrees until its reload comes.
    if (list && index < list->size()) (*list)[index].set_permanent(1);
    dismissLater(buy);
}

// The member bodies exist only in this file and the header declares both kinds extern, so a
// further kind needs a line here as well or it will not link.
template class NinjaGoodsChoiceDialog<PlaygroudGoods>;
template class NinjaGoodsChoiceDialog<SubstituteGoods>;
