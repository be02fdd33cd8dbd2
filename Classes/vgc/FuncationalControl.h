#pragma once

#include "math/CCGeometry.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

#include <vector>

namespace cocos2d {
class EventListenerTouchAllAtOnce;
class Touch;
class Event;
} // namespace cocos2d

// The frame the editor lays over the control being edited: a border with
// corner marks exactly as large as the control. It changes nothing itself:
// a one-finger drag asks for a new position, a pinch for a scale step, and
// the controller answers with the position and size the control took
// ("..._POSITION_IN", "..._SIZE_IN"), which the frame then follows. A tap
// beside it ends the selection.
//
// Its touch listener sees every touch on the screen once the editor enables
// it; the frame decides by its own hit tests. The name is the one the
// layout editor has always used.
class FuncationalControl : public cocos2d::ui::Layout {
public:
    static constexpr const char* kEventScale = "VIRTUAL_GAME_CONTROLLER_SIZE_MSCALE";       // double*
    static constexpr const char* kEventPosition = "VIRTUAL_GAME_CONTROLLER_POSITION";      // Vec2*
    static constexpr const char* kEventWaitingEdit = "VIRTUAL_GAME_CONTROLLER_CHANGE_TO_WAITING_EDIT";
    static constexpr const char* kEventVisibleNormal = "VIRTUAL_GAME_CONTROLLER_NO_EDIT_TO_VISIBLE_NORMAL";
    static constexpr const char* kEventLastTouchUp = "VIRTUAL_GAME_CONTROLLER_LAST_TOUCH_UP";
    static constexpr const char* kEventSizeIn = "VIRTUAL_GAME_CONTROLLER_SIZE_IN";          // Size*
    static constexpr const char* kEventPositionIn = "VIRTUAL_GAME_CONTROLLER_POSITION_IN";  // Vec2*

    static FuncationalControl* create();

    ~FuncationalControl() override;
    void setContentSize(const cocos2d::Size& size) override;
    bool init() override;

    // The editor enables it while editing; the frame never changes it.
    cocos2d::EventListenerTouchAllAtOnce* getTouchListener() const { return touchListener; }
    int getTouchCount() const { return touchCount; }

private:
    void onTouchesBegan(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesMoved(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesEnded(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    void onTouchesCancelled(const std::vector<cocos2d::Touch*>& touches, cocos2d::Event* event);
    bool hits(const cocos2d::Vec2& point) const;
    void endSelection();

    double scaleRatio = 1.0;
    bool pinched = false;
    int touchCount = 0;
    cocos2d::Vec2 dragAnchor;
    cocos2d::Vec2 dragOffset;
    cocos2d::ui::ImageView* border = nullptr;
    cocos2d::ui::ImageView* cornerMarks = nullptr;
    cocos2d::EventListenerTouchAllAtOnce* touchListener = nullptr;
};
