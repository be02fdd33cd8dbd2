#pragma once

#include <string>

#include "settings/TextInputLabItem.h"
#include "ui/Dialog.h"

// What the three test value dialogs share: a black panel of 960 x 216 with
// one input row for one integer preference, cancel and sure. Sure stores
// the row; cancel, B, Esc and a touch outside close without storing. A
// value above 0 replaces the measured or chosen one, 0 or below none.
class TestValueDialog : public Dialog {
public:
    static constexpr float kWidth = 960;
    static constexpr float kHeight = 216;

    TextInputLabItem* getRow() const { return row; }

protected:
    TestValueDialog() : Dialog(nullptr) {}

    bool build(const char* captionKey, TextInputLabItem::IntSetter setter, TextInputLabItem::IntGetter getter);

    TextInputLabItem* row = nullptr;
};

// The bandwidth reported with every speed result instead of the measured one.
class ReportTestSpeedDialog : public TestValueDialog {
public:
    static ReportTestSpeedDialog* create();
    bool init() override;
};

// The bitrate of the game stream, applied at once to a running game.
class SetTestBitRateDialog : public TestValueDialog {
public:
    static SetTestBitRateDialog* create();
    bool init() override;
};

// The frame rate asked for when the next game starts.
class SetTestFPSDialog : public TestValueDialog {
public:
    static SetTestFPSDialog* create();
    bool init() override;
};
