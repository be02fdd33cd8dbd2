#pragma once

#include <string>

#include "2d/CCLayer.h"
#include "core/CreateNode.h"

namespace cocos2d {
class Event;
class Touch;
namespace extension {
class ScrollView;
}
namespace ui {
class Scale9Sprite;
}
} // namespace cocos2d

// A scroll indicator with a draggable thumb beside one engine scroll view.
// Each frame it sizes and places the thumb from the view's content; a drag
// on the thumb moves the content, a touch on the track beside it jumps.
class ScrollBar : public cocos2d::Layer {
public:
    enum Direction { VERTICAL = 1, HORIZONTAL = 2 };

    // Image files; a name that is no file is looked up as a sprite frame of
    // the same base name. Null when either image cannot be loaded.
    static ScrollBar* create(const std::string& trackImage, const std::string& thumbImage,
                             cocos2d::extension::ScrollView* view, int direction);
    static ScrollBar* create(cocos2d::ui::Scale9Sprite* track, cocos2d::ui::Scale9Sprite* thumb,
                             cocos2d::extension::ScrollView* view, int direction);

    ~ScrollBar() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

    cocos2d::ui::Scale9Sprite* getTrack() const { return track; }
    cocos2d::ui::Scale9Sprite* getThumb() const { return thumb; }
    bool isDragging() const { return dragging; }

private:
    friend struct ::CreateNodeAccess;
    ScrollBar() = default;
    bool initWithSprites(cocos2d::ui::Scale9Sprite* track, cocos2d::ui::Scale9Sprite* thumb,
                         cocos2d::extension::ScrollView* view, int direction);
    void updateThumbSize();
    // Content offset for a thumb moved by `travel` from where the touch began.
    float offsetForThumbTravel(float travel) const;
    bool vertical() const { return direction == VERTICAL; }

    // Retained: the bar reads the view every frame and may outlive it in the
    // tree when an owner removes the view first.
    cocos2d::extension::ScrollView* view = nullptr;
    cocos2d::ui::Scale9Sprite* track = nullptr;
    cocos2d::ui::Scale9Sprite* thumb = nullptr;
    int direction = VERTICAL;
    cocos2d::Size contentSize;
    cocos2d::Size viewSize;
    // What the last update placed the thumb for: while the view shows the
    // same, the update has nothing to do.
    cocos2d::Vec2 placedOffset;
    cocos2d::Size placedViewSize;
    bool placed = false;
    bool dragging = false;
    cocos2d::Vec2 touchStart;
    cocos2d::Vec2 thumbStart;
    cocos2d::Vec2 offsetStart;
};
