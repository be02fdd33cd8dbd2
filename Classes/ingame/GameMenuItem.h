#pragma once

#include <string>

#include "ingame/GMenuItem.h"

namespace cocos2d::ui {
class Text;
}

// The shared look of the in-game and spectator menu entries: a 621 x 70 row
// with a green bar while focused and a marker at its left edge while its
// sub-list holds the focus.
class GameMenuItem : public GMenuItem {
public:
    static constexpr float kWidth = 621;
    static constexpr float kHeight = 70;

    bool init() override;

protected:
    // The entry's white 36-point label at (22, 38) with the localized text of
    // `key`. Concrete entries call it from their init, after this init.
    cocos2d::ui::Text* addLabel(const std::string& key);
};
