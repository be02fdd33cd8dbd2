#pragma once

#include "ui/WidgetsForward.h"
#include "vgc/LayoutListDialog.h"

#include <vector>

// One row of the in-game layout list: a click selects its layout (VIP
// users) or, on the "new" row, asks for the new layout's name.
class CustomVGCGameDialogItem : public VgcLayoutRow {
public:
    static constexpr float kWidth = 957.0f;
    static constexpr float kHeight = 75.0f;

    static CustomVGCGameDialogItem* create();
    static VgcLayoutRow* make() { return create(); }

    bool init() override;

protected:
    void onClick() override;
};

// The list in which the user, in a game, picks the layout the on-screen
// controller uses, renames or deletes one, or adds one. Selecting a row
// uploads the list; only "use", a rename or a delete change the layout in
// use.
class CustomVGCGameDialog : public LayoutListDialog {
public:
    static constexpr const char* kName = "CustomVGCGameDialog";
    static constexpr const char* kEventChangeUse = "VGC_MANAGEMENT_CHANGE_USE";

    static CustomVGCGameDialog* create();

    bool init() override;

    // The three buttons under the list: delete, rename, use.
    cocos2d::ui::Button* getButton(int index) const { return buttons.at(static_cast<size_t>(index)); }
    void onDelete();
    void onRename();
    void onUse();

protected:
    void onSelected() override;

private:
    std::vector<cocos2d::ui::Button*> buttons;
};
