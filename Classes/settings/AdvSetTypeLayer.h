#pragma once

#include <string>
#include <vector>

#include "ui/HorizRollItem.h"
#include "ui/UILayout.h"

namespace cocos2d::ui {
class ImageView;
class Text;
} // namespace cocos2d::ui

// One titled group of the advanced settings: a framed block of left/right
// rollers, one per option record, the first record on top. The roller of
// record i is the child with tag i. The records belong to the caller and
// must outlive the panel's rows.
class AdvSetTypeLayer : public cocos2d::ui::Layout {
public:
    static constexpr float kRowWidth = 1401;
    static constexpr float kRowHeight = 118;
    static constexpr float kRowX = 8;
    static constexpr float kPanelWidth = 1409;
    static constexpr float kExtraHeight = 114;
    static constexpr float kSeparatorX = 700;

    static AdvSetTypeLayer* create(std::string title, std::vector<HorizRollItem*> records);

    bool init() override;
    // Turns every roller to its record's default choice; each roller that
    // moves reports it to its record's change handler.
    void resetToDefaults();

    cocos2d::ui::Text* getTitleText() const { return titleText; }
    cocos2d::ui::ImageView* getBackground() const { return background; }

private:
    friend struct CreateNodeAccess;
    AdvSetTypeLayer(std::string title, std::vector<HorizRollItem*> records)
        : records(std::move(records)), title(std::move(title)) {}

    std::vector<HorizRollItem*> records;
    cocos2d::ui::Text* titleText = nullptr;
    std::string title;
    cocos2d::ui::ImageView* background = nullptr;
};
