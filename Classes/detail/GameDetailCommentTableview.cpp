// Placeholder: the comment page of the detail page.
#include "detail/GameDetailCommentTableview.h"

#include <new>

GameDetailCommentTableview* GameDetailCommentTableview::create(cocos2d::ui::Widget*, cocos2d::ui::Widget*,
                                                               cocos2d::ui::Widget*, cocos2d::ui::PageView*,
                                                               int gameId) {
    auto* list = new (std::nothrow) GameDetailCommentTableview(gameId);
    if (list && list->init()) {
        list->autorelease();
        return list;
    }
    delete list;
    return nullptr;
}

bool GameDetailCommentTableview::init() { return Widget::init(); }

void GameDetailCommentTableview::requestComments(int id) {
    gameId = id;
    ++requests;
}
