// Opens one of the user's scrolls from the store's my-scrolls page: the
// scroll's picture and description and one button. The opening is sent
// behind a waiting dialog; once the server accepts, the page hears which
// scroll is gone ("NINJASTOREOPEN_SCROLL_SUCCESS" with its index) and the
// scroll opening dialog shows what it held.
#pragma once

#include "api/records/ninja.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class NinjaStroeOpenMyScrollDialog : public Dialog {
public:
    static NinjaStroeOpenMyScrollDialog* create(const ptc::my_scroll_entity* record, int index);
    bool init() override;

    const ptc::my_scroll_entity& getRecord() const { return record; }
    int getIndex() const { return index; }
    cocos2d::ui::Button* getOpenButton() const { return openButton; }

protected:
    friend struct ::CreateNodeAccess;
    NinjaStroeOpenMyScrollDialog(const ptc::my_scroll_entity& record, int index)
        : Dialog(nullptr), record(record), index(index) {}

private:
    void open();

    ptc::my_scroll_entity record;
    int index;
    cocos2d::ui::Button* openButton = nullptr;
};
