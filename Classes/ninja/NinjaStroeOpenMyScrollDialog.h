// Placeholder: the dialog that opens one of the user's scrolls; it keeps the record it was opened with and shows
// nothing yet.
#pragma once

#include "api/records/ninja.h"
#include "ui/Dialog.h"

class NinjaStroeOpenMyScrollDialog : public Dialog {
public:
    static NinjaStroeOpenMyScrollDialog* create(const ptc::my_scroll_entity* record, int index);

    const ptc::my_scroll_entity& getRecord() const { return record; }
    int getIndex() const { return index; }

protected:
    NinjaStroeOpenMyScrollDialog(const ptc::my_scroll_entity& record, int index)
        : Dialog(nullptr), record(record), index(index) {}

private:
    ptc::my_scroll_entity record;
    int index;
};
