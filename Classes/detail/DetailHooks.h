// What the detail page opens of the subsystems above it: the video centre's
// players, grid and report dialog, the saves, the room dialog, the purchase
// and the web page. Each of them fills its part from its register function
// at launch; an empty hook opens nothing. UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/gameinfo.h"
#include "api/records/messages.h"

namespace cocos2d {
class Node;
class ZervaVirtualScene;
namespace ui {
class Widget;
}
}  // namespace cocos2d

class GameDetailVideoGridView;

// The video tab's grid, and the same node as the page view holds it.
struct DetailVideoGrid {
    GameDetailVideoGridView* grid = nullptr;
    cocos2d::ui::Widget* page = nullptr;
};

struct DetailHooks {
    using PageOf = std::function<cocos2d::ZervaVirtualScene*(const ptc::gameinfo_entity& game)>;

    // The carousel's video, full screen.
    std::function<cocos2d::ZervaVirtualScene*(const std::string& url)> makeVideoPlayer;
    // up: the video tab; left and right: the neighbours of the grid's first
    // and third columns.
    std::function<DetailVideoGrid(cocos2d::ui::Widget* up, cocos2d::ui::Widget* left, cocos2d::ui::Widget* right,
                                  cocos2d::ui::Widget* pageView)>
        makeVideoGrid;
    // Loads the grid's first page of the game's videos, unless it has a game.
    std::function<void(GameDetailVideoGridView* grid, int gameId)> loadVideos;
    // The reasons for reporting a comment; the chosen reason's id goes back.
    std::function<void(std::vector<ptc::report_reason_entity> reasons, std::function<void(int)> onReasonChosen)>
        showCommentReport;

    // The game's saves, at a serial (-1: the default one), and its save market.
    std::function<cocos2d::ZervaVirtualScene*(int gameId, int serialId)> makeSaveScene;
    PageOf makeSaveMarket;
    // The room dialog of a multiplayer start; it hands back the room's name
    // and password.
    std::function<void(cocos2d::Node* parent, std::function<void(std::string name, std::string password)>)>
        showRoomDialog;
    PageOf makeBuyGameScene;
    std::function<cocos2d::ZervaVirtualScene*(const std::string& url)> makeWebPage;
};

DetailHooks& detailHooks();
