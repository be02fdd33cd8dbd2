#pragma once

#include "vgc/LayoutListDialog.h"

// One row of the save dialog: picking a layout makes it the layout in use
// and asks whether to cover it with the edited controller; the "new" row
// asks for a name to save the edited controller under.
class CustomVGCSaveDialogItem : public VgcLayoutRow {
public:
    static CustomVGCSaveDialogItem* create();
    static VgcLayoutRow* make() { return create(); }

    bool init() override;

protected:
    void onClick() override;
};

// The list the user picks, while editing the on-screen controller, the
// layout to save it as. It chooses the target, makes it the layout in use
// and sends the save events; the controller does the saving.
class CustomVGCSaveDialog : public LayoutListDialog {
public:
    static constexpr const char* kName = "CustomVGCSaveDialog";

    static CustomVGCSaveDialog* create();

    bool init() override;
};
