/*
 * Declares the button row, which keeps its own list of the buttons it lays out.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {
class Button;
}
} // namespace cocos2d

// A row of equally spaced standard buttons.
class LayoutButtons : public cocos2d::ui::Layout {
public:
    static LayoutButtons* create();

    cocos2d::ui::Button* addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus);
    // Also lays the row out again; a height of 0 or less becomes 128.
    void setContentSize(const cocos2d::Size& size) override;
    void layoutButtons();
    void onEnter() override;
    const std::vector<cocos2d::ui::Button*>& getButtons() const { return buttons; }

protected:
    friend struct ::CreateNodeAccess;
    LayoutButtons() = default;

    // In order from left to right. These are plain pointers; the buttons are held as children of
    // the row.
    std::vector<cocos2d::ui::Button*> buttons;
};
