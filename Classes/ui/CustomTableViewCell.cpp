#include "ui/CustomTableViewCell.h"

#include <new>

CustomTableViewCell* CustomTableViewCell::create() {
    auto* cell = new (std::nothrow) CustomTableViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

void CustomTableViewCell::draw(cocos2d::Renderer*, const cocos2d::Mat4&, uint32_t) {}
