// Finds, places and removes the status tooltips on the account-status
// overlay. The first sits 50 points in from the top right corner; a further
// one takes the next free cell, column by column from the right.
#pragma once

#include <string>
#include <vector>

#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

class TooltipManage {
public:
    explicit TooltipManage(cocos2d::Node* owner) : owner(owner) {}
    virtual ~TooltipManage() = default;

    cocos2d::ui::Widget* find(const std::string& name) const;
    // Places the tooltip and adds it to the owner; not added when no cell is free.
    void add(cocos2d::ui::Widget* tooltip);
    void removeAll();

    const std::vector<cocos2d::ui::Widget*>& all() const { return tooltips; }

private:
    cocos2d::Node* owner;
    // Held by the owner as its children.
    std::vector<cocos2d::ui::Widget*> tooltips;
};
