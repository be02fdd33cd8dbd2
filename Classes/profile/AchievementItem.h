#pragma once

#include <string>

#include "ui/UILayout.h"

class AnyImageView;

// One achievement cell of the profile page: the badge clipped round, with
// its frame picture on top.
class AchievementItem : public cocos2d::ui::Layout {
public:
    static AchievementItem* create();
    bool init() override;

    // Loads the badge, then the frame, through the image cache.
    void setImages(const std::string& iconAddress, const std::string& frameAddress);

    AnyImageView* getIcon() const { return icon; }
    AnyImageView* getFrame() const { return frame; }

private:
    AnyImageView* icon = nullptr;
    AnyImageView* frame = nullptr;
};
