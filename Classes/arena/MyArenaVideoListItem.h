#pragma once

#include <vector>

#include "api/records/media.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

class AnyImageView;
class LabelFadeout;

// One saved battle video, 840 x 190: the cover, the video's and the game's
// names, the thumbs-up count and the play count (or the state of a video
// the service is still processing).
//
// The tile reads its record through the page's list and its index rather
// than a pointer into the list: a page appended reallocates the list and a
// delete shifts it, while a tile may still be on screen.
class MyArenaVideoListItem : public video_cells::HighlightLayout {
public:
    static MyArenaVideoListItem* create();

    bool init() override;
    void onEnter() override;
    // Binds the tile to list[index] and fills it; nothing more for a missing
    // list or an index outside it.
    void setData(const std::vector<ptc::arena_video_entity>* list, int index);

    // The bound record, or null when the index lies outside the list now.
    const ptc::arena_video_entity* getVideo() const;
    int getIndex() const { return index; }
    AnyImageView* getCover() const { return cover; }
    LabelFadeout* getVideoName() const { return videoName; }
    LabelFadeout* getGameName() const { return gameName; }
    cocos2d::ui::Text* getThumbs() const { return thumbs; }
    cocos2d::ui::Text* getPlayState() const { return playState; }

private:
    friend struct CreateNodeAccess;
    MyArenaVideoListItem() = default;
    void showCounts(const ptc::arena_video_entity& video);

    const std::vector<ptc::arena_video_entity>* list = nullptr;
    int index = -1;
    AnyImageView* cover = nullptr;
    LabelFadeout* videoName = nullptr;
    LabelFadeout* gameName = nullptr;
    cocos2d::ui::Text* thumbs = nullptr;
    cocos2d::ui::Text* playState = nullptr;
};
