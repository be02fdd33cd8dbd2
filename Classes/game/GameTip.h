// One line of advice with an icon, drawn over the controls picture. The
// picture makes one per tip of the game and moves them; the tip only hides
// itself for good once its holder is hidden.
#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

namespace cocos2d {
class Label;
}

class GameTip : public cocos2d::ui::Layout {
public:
    static constexpr float kHeight = 77.0f;

    static GameTip* create(const std::string& text);
    ~GameTip() override = default;

    bool init() override;
    void update(float dt) override;

    const std::string& getText() const { return text; }

private:
    friend struct ::CreateNodeAccess;
    explicit GameTip(const std::string& text) : text(text) {}
    bool hiddenAbove() const;

    const std::string text;
};
