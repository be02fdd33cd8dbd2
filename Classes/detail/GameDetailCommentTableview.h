// Placeholder: the comment page of the detail page; an empty page until its subsystem builds it.
#pragma once

#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {
class PageView;
}
}  // namespace cocos2d

class GameDetailCommentTableview : public cocos2d::ui::Widget {
public:
    static GameDetailCommentTableview* create(cocos2d::ui::Widget* upWidget, cocos2d::ui::Widget* leftWidget,
                                              cocos2d::ui::Widget* rightWidget, cocos2d::ui::PageView* pageView,
                                              int gameId);

    bool init() override;

    // Asks for the next page of the game's comments.
    void requestComments(int gameId);
    // Below 1 until the list has been asked for a game's comments.
    int getGameId() const { return gameId; }
    int getRequestCount() const { return requests; }

private:
    explicit GameDetailCommentTableview(int id) : gameId(id) {}

    int gameId = -1;
    int requests = 0;
};
