#pragma once

#include <string>

#include "ui/UIButton.h"

namespace cocos2d {
namespace ui {
class Text;
}
} // namespace cocos2d

// One key of the soft keypad: a button with a title and a subtitle that
// turn white while the key is highlighted.
class SoftPadKey : public cocos2d::ui::Button {
public:
    static SoftPadKey* create();

    bool init() override;
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

    void setTexts(const std::string& title, const std::string& subtitle);
    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Text* getSubtitle() const { return subtitle; }

private:
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* subtitle = nullptr;
};
