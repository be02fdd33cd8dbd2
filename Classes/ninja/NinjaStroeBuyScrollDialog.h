// Placeholder: the dialog that buys a mystery scroll; it keeps the record it was opened with and shows
// nothing yet.
#pragma once

#include "api/records/ninja.h"
#include "ui/Dialog.h"

class NinjaStroeBuyScrollDialog : public Dialog {
public:
    static NinjaStroeBuyScrollDialog* create(const ptc::mystery_scroll_entity* record);

    const ptc::mystery_scroll_entity& getRecord() const { return record; }

protected:
    explicit NinjaStroeBuyScrollDialog(const ptc::mystery_scroll_entity& record) : Dialog(nullptr), record(record) {}

private:
    ptc::mystery_scroll_entity record;
};
