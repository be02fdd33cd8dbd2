#pragma once

#include "api/records/catalogue.h"
#include "ui/WidgetsForward.h"
#include "video/VideoCellParts.h"

class AnyImageView;

// One arena of the arena list, 410 x 290: its picture (covered by the
// waiting mark while the arena has not opened), its name and a red dot
// beside the name when something is new.
class ArenaListItemLayout : public video_cells::HighlightLayout {
public:
    static ArenaListItemLayout* create();

    bool init() override;
    void setData(ptc::game_entity arena);

    const ptc::game_entity& getArena() const { return arena; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::ImageView* getStatusOverlay() const { return statusOverlay; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::ImageView* getRedDot() const { return redDot; }
    cocos2d::ui::ImageView* getBackground() const { return highlightFrame; }

private:
    friend struct CreateNodeAccess;
    ArenaListItemLayout() = default;

    ptc::game_entity arena;
    AnyImageView* picture = nullptr;
    cocos2d::ui::ImageView* statusOverlay = nullptr;
    cocos2d::ui::ImageView* newMark = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::ImageView* redDot = nullptr;
};
