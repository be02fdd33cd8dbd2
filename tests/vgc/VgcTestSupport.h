// A pumped page for the on-screen controls, with fingers that go down, move
// and lift, and a recorder of what the controls report.
#pragma once

#include "UiTestSupport.h"
#include "vgc/GameControllerDef.h"

#include <ostream>
#include <vector>

namespace vgc_test {

using Def = cocos2d::ui::GameControllerDef;

// One report of a control: (object, event, value).
struct Report {
    int object;
    int event;
    float value;
    bool operator==(const Report& other) const {
        return object == other.object && event == other.event && value == other.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Report& report) {
    return out << "(" << report.object << ", " << report.event << ", " << report.value << ")";
}

class ControlsTest : public UiTest {
protected:
    Def::WidgetCallback recorder() {
        return [this](Def::OBJECT object, Def::EVENT event, float value) {
            reports.push_back({object, event, value});
        };
    }
    Def::AxisCallback axisRecorder() {
        return [this](Def::OBJECT x, Def::EVENT xEvent, float xValue, Def::OBJECT y, Def::EVENT yEvent, float yValue) {
            reports.push_back({x, xEvent, xValue});
            reports.push_back({y, yEvent, yValue});
        };
    }

    // Each call dispatches at once (one frame).
    void down(int finger, const cocos2d::Vec2& at);
    void move(int finger, const cocos2d::Vec2& to);
    void up(int finger, const cocos2d::Vec2& at);

    std::vector<Report> reports;
};

} // namespace vgc_test
