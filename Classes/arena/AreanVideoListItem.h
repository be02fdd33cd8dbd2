#pragma once

#include <vector>

#include "api/records/media.h"
#include "ui/UILayout.h"

class AreanVideoListItemLayout;

// One row of the arena video scene: two video cells side by side, 900 wide
// each. A cell without a video hides.
class AreanVideoListItem : public cocos2d::ui::Layout {
public:
    static constexpr const char* kEnterItemEvent = "ENTER_ITEM";

    static AreanVideoListItem* create();

    bool init() override;
    void setData(std::vector<ptc::arena_video_entity> row);
    void onCellClicked(std::vector<ptc::arena_video_entity> row, int index, cocos2d::ui::Widget* cell);
    static void openPlayer(std::vector<ptc::arena_video_entity> row, int index);

    AreanVideoListItemLayout* getCell(int index) const;
    int getColumns() const { return columns; }

private:
    friend struct CreateNodeAccess;
    AreanVideoListItem() = default;

    int columns = 2;
    std::vector<AreanVideoListItemLayout*> cells;
};
