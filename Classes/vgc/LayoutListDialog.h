#pragma once

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"
#include "vgc/LayoutRows.h"

#include <memory>
#include <string>

// What the in-game layout list and the save dialog share: the frame with
// its title, the rows of the store with the "new" row and their ten-row
// limit, the selection of the current layout's row on the pass after
// entry, and the answers to the name dialog's events. The selected name
// starts as the current layout's name.
class LayoutListDialog : public Dialog {
public:
    void onEnter() override;
    void update(float delta) override;

    cocos2d::ui::ListView* getList() const { return list; }
    const std::string& getSelectedName() const { return *selected; }

protected:
    LayoutListDialog() : Dialog(nullptr) {}

    // The list's top-left corner at (92, listTop) in the frame.
    bool initList(const char* nodeName, float listTop, float listHeight, vgc_rows::RowMaker rowMaker);
    // A row was selected and the selected name is its label; the store is
    // saved after this.
    virtual void onSelected() {}

    cocos2d::ui::Layout* frame = nullptr;
    cocos2d::ui::ListView* list = nullptr;
    // Shared with the flows that outlive a frame of this dialog.
    std::shared_ptr<std::string> selected;

private:
    vgc_rows::RowMaker make = nullptr;
};
