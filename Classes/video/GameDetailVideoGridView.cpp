// Placeholder: the short videos of one game.
#include "video/GameDetailVideoGridView.h"

#include <new>

GameDetailVideoGridView* GameDetailVideoGridView::create(cocos2d::ui::Widget*, cocos2d::ui::Widget*,
                                                         cocos2d::ui::Widget*, cocos2d::ui::Widget*) {
    auto* grid = new (std::nothrow) GameDetailVideoGridView();
    if (grid && grid->init()) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

bool GameDetailVideoGridView::init() {
    if (!Widget::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(kWidth, kHeight));
    return true;
}

void GameDetailVideoGridView::requestNextPage(int id) {
    gameId = id;
    ++requests;
}
