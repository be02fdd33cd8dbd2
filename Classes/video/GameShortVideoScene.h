#pragma once

#include <string>
#include <vector>

#include "api/records/media.h"
#include "ui/ZervaScene.h"

class GameShortVideoGridView;

// The short videos of one game, two to a row. Opened from the video
// centre with the first page of the game's videos, it loads the following
// pages itself; opened from a profile with a title, it shows that player's
// videos with their games' names and loads nothing. The list belongs to the
// opener, which keeps it alive while the page is open; later pages are
// appended to it.
class GameShortVideoScene : public ZervaScene {
public:
    static GameShortVideoScene* create(std::vector<ptc::short_video_entity>* videos);
    static GameShortVideoScene* create(std::vector<ptc::short_video_entity>* videos, std::string title);

    bool init() override;

    GameShortVideoGridView* getGrid() const { return grid; }

private:
    friend struct CreateNodeAccess;
    GameShortVideoScene(std::vector<ptc::short_video_entity>* videos, bool profileMode, std::string title)
        : profileMode(profileMode), title(std::move(title)), videos(videos) {}

    bool profileMode;
    std::string title;
    std::vector<ptc::short_video_entity>* videos;
    GameShortVideoGridView* grid = nullptr;
};
