/*
 * The empty draw override leaves the cell's picture entirely to its child nodes.
 */
#include "ui/CustomTableViewCell.h"

#include <new>

#include "core/CreateNode.h"

CustomTableViewCell* CustomTableViewCell::create() {
    return createNode<CustomTableViewCell>();
}

void CustomTableViewCell::draw(cocos2d::Renderer*, const cocos2d::Mat4&, uint32_t) {}
