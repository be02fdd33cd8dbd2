// One big star of the level-up dialog: the star with a light stripe that
// sweeps across it, clipped to the star's shape. The custom event
// "light_start_action" starts the sweep on every big star on screen at
// once; it then repeats every 1.8 seconds.
#pragma once

#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

class BigStarLayout : public cocos2d::ui::Layout {
public:
    static constexpr const char* kLightStartEvent = "light_start_action";
    static constexpr float kShineInterval = 1.8f;
    static constexpr float kSweepSeconds = 2.0f;
    static constexpr float kWidth = 147;
    static constexpr float kHeight = 139;
    // Where the stripe starts and ends its sweep (upper left to lower right).
    static const cocos2d::Vec2 kLightStart;
    static const cocos2d::Vec2 kLightEnd;

    static BigStarLayout* create();

    void onEnter() override;
    void onExit() override;
    bool init() override;

    cocos2d::ui::ImageView* getLightImage() const { return lightImage; }
    // How many sweeps have started.
    int getShineCount() const { return shines; }

protected:
    friend struct ::CreateNodeAccess;
    BigStarLayout() = default;

private:
    void shine();

    cocos2d::ui::ImageView* lightImage = nullptr;
    cocos2d::EventListenerCustom* listener = nullptr;
    int shines = 0;
};
