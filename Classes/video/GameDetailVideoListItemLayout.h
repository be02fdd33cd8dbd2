#pragma once

#include "api/records/media.h"
#include "video/VideoCellParts.h"

// One cell of a game detail page's video grid: a shared video with its
// uploader and thumbs, or an advert with its label in the top left corner.
class GameDetailVideoListItemLayout : public video_cells::HighlightLayout {
public:
    static constexpr float kWidth = 417;
    static constexpr float kHeight = 333;

    static GameDetailVideoListItemLayout* create();

    bool init() override;

    void fill(ptc::short_video_entity* video);

    const video_cells::Parts& getParts() const { return parts; }
    ptc::short_video_entity* getVideo() const { return video; }
    int getGameId() const { return gameId; }

private:
    friend struct CreateNodeAccess;
    GameDetailVideoListItemLayout() = default;

    video_cells::Parts parts;
    ptc::short_video_entity* video = nullptr;
    int gameId = -1;
};
