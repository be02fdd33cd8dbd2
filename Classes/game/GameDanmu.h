// Placeholder: the danmaku board that shows room chat as bullet text over a layout; records what it was asked to show.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lobby/GamePlayerSlot.h"

namespace cocos2d {
namespace ui {
class Layout;
}
} // namespace cocos2d

class GameDanmu {
public:
    // The board draws on `layout`, which outlives it.
    explicit GameDanmu(cocos2d::ui::Layout* layout) : layout(layout) {}

    void show(const GamePlayerSlot& sender, const std::string& text) { shown.emplace_back(sender, text); }

    cocos2d::ui::Layout* getLayout() const { return layout; }
    const std::vector<std::pair<GamePlayerSlot, std::string>>& getShown() const { return shown; }

private:
    cocos2d::ui::Layout* layout;
    std::vector<std::pair<GamePlayerSlot, std::string>> shown;
};
