#pragma once

#include "extension/CCTableViewCell.h"

// The cell of the program's lists and grids: a plain holder of the widget
// it shows. It draws nothing of its own, so a list costs only what its
// widgets draw.
class CustomTableViewCell : public cocos2d::extension::TableViewCell {
public:
    static CustomTableViewCell* create();

    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;
};
