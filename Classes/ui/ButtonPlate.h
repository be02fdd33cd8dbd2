#pragma once

namespace cocos2d::ui {
class Button;
}

// A button's plate (its nine-slice picture) stands round its title: a title
// wider than the picture widens the plate instead of running over its edges.
// Call again after the title changes.
namespace button_plate {

struct PlateSize {
    float minWidth;
    float height;
    float padding;  // kept on either side of the title
};

void fitToTitle(cocos2d::ui::Button* button, const PlateSize& size);

}  // namespace button_plate
