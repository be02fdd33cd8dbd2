#pragma once

#include <string>
#include <vector>

#include "api/records/calls_arena.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class MyArenaVideoGridView;

// The saved battle videos of one account (-1: the signed-in user's own) as a
// grid of tiles. On the own page a tile opens the actions dialog (watch,
// share, rename, delete); on another user's page it plays the video. The
// scene owns the list; the grid, its tiles and the actions work on it.
class MyArenaVideoScene : public ZervaScene {
public:
    // fromShortVideos: opened from the user's own short videos page, which
    // it puts back in its place when it is left.
    static MyArenaVideoScene* create(int accountId, bool fromShortVideos);

    bool init() override;

    void onListResult(int code, const std::string& body, ptc::GetUserArenaVideoList::response* response);
    void onBack();

    int getAccountId() const { return accountId; }
    bool isFromShortVideos() const { return fromShortVideos; }
    const std::vector<ptc::arena_video_entity>& getVideos() const { return videos; }
    // The list the grid and the video actions change in place.
    std::vector<ptc::arena_video_entity>* editableVideos() { return &videos; }
    MyArenaVideoGridView* getGrid() const { return grid; }
    cocos2d::ui::Text* getTitle() const { return title; }
    // The page's title for the first video of the list: the named player's
    // page when the account fought in it, else the own page's title.
    static std::string titleFor(const ptc::arena_video_entity& first, int accountId);

private:
    friend struct ::CreateNodeAccess;
    MyArenaVideoScene(int account, bool fromShorts) : accountId(account), fromShortVideos(fromShorts) {}

    int accountId;
    bool fromShortVideos;
    std::vector<ptc::arena_video_entity> videos;
    MyArenaVideoGridView* grid = nullptr;
    cocos2d::ui::Text* title = nullptr;
};
