// The choice of the arena's playground or substitute: every entry the
// server offers in rows of three. An entry the user may use is written into
// the caller's setting and closes the dialog; one for sale opens the buy
// dialog, and once bought it is marked as owned for ever and the caller is
// told to reload its lists, while this dialog stays open for the pick.
//
// The list and the setting are the caller's and outlive the dialog; a
// reloaded list arrives as the pointer carried by the kind's refresh event.
#pragma once

#include <cstddef>
#include <vector>

#include "core/LivenessToken.h"
#include "ninja/NinjaPlaygroudDialogHorItem.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyPlaygroudOrSubstituteDialog;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

template <class Kind>
class NinjaGoodsChoiceDialog : public Dialog {
public:
    using Record = typename Kind::Record;
    using List = std::vector<Record>;
    using Row = NinjaGoodsHorItem<Kind>;
    using Cell = NinjaGoodsItem<Kind>;

    static NinjaGoodsChoiceDialog* create(cocos2d::Node* parent, List* list, ptc::ninja_playground_entity* config);
    ~NinjaGoodsChoiceDialog() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // Builds every row again from the list.
    void refreshList();

    cocos2d::ui::ListView* getListView() const { return listView; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Text* getTitle() const;
    List* getList() const { return list; }
    // The row of that index, or null.
    Row* getRow(size_t index) const;

protected:
    friend struct CreateNodeAccess;
    NinjaGoodsChoiceDialog(cocos2d::Node* parent, List* shown, ptc::ninja_playground_entity* setting)
        : Dialog(parent), parentNode(parent), config(setting), list(shown) {}

private:
    // The user may use an entry that is his for ever or for a time, and
    // one without any charge point.
    static bool isUsable(const Record& record);
    void onCellClicked(Cell* cell, size_t index);
    void onBought(Cell* cell, BuyPlaygroudOrSubstituteDialog* buy, size_t index);

    cocos2d::ui::ListView* listView = nullptr;
    cocos2d::Node* parentNode = nullptr;
    ptc::ninja_playground_entity* config = nullptr;
    cocos2d::ui::Layout* sheet = nullptr;
    List* list = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::EventListenerCustom* refreshListener = nullptr;
    LivenessToken alive;
};

using SelectPlaygroudDialog = NinjaGoodsChoiceDialog<PlaygroudGoods>;
using SelectSubstituteDialog = NinjaGoodsChoiceDialog<SubstituteGoods>;

extern template class NinjaGoodsChoiceDialog<PlaygroudGoods>;
extern template class NinjaGoodsChoiceDialog<SubstituteGoods>;
