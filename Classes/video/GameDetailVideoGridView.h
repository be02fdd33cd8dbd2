// Placeholder: the short videos of one game, page 1 of the detail page; an empty page until its subsystem builds it.
#pragma once

#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {
class PageView;
}
}  // namespace cocos2d

class GameDetailVideoGridView : public cocos2d::ui::Widget {
public:
    static constexpr float kWidth = 1310;
    static constexpr float kHeight = 734;

    static GameDetailVideoGridView* create(cocos2d::ui::Widget* upWidget, cocos2d::ui::Widget* leftWidget,
                                           cocos2d::ui::Widget* rightWidget, cocos2d::ui::Widget* pageView);

    bool init() override;

    // Loads the next page of the game's videos; the first call sets the game.
    void requestNextPage(int gameId);
    // Below 1 until the grid has been asked for a game's videos.
    int getGameId() const { return gameId; }
    int getRequestCount() const { return requests; }

private:
    GameDetailVideoGridView() = default;

    int gameId = -1;
    int requests = 0;
};
