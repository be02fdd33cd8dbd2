#pragma once

#include "api/records/messages.h"
#include "ui/UIWidget.h"

// Where a touch on a list cell was pressed and released, so that a release
// outside the band of the screen where the list shows its cells (y 112 to
// 980) opens nothing: the finger was on a part of the cell hidden under the
// page's header or footer. Clicks by keyboard or gamepad record no press and
// always pass.
class TouchBand {
public:
    static constexpr int kLowest = 112;
    static constexpr int kHighest = 980;

    // The cell's touch listener hands every event here.
    void record(cocos2d::ui::Widget* cell, cocos2d::ui::Widget::TouchEventType type);
    // Whether the click that follows may act; the record is cleared for
    // the next one either way.
    bool admitClick();
    void reset() { touch = ptc::touch_entity(); }

    const ptc::touch_entity& getRecord() const { return touch; }

private:
    ptc::touch_entity touch;
};
