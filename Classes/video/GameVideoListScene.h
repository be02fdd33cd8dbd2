#pragma once

#include <string>

#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class GameVideoListLayer;

// The video centre: the shared game videos by category, the category tabs
// on the left and the selected tab's grid on the right. Opened with a tab
// type, the tab of that type takes the first focus.
class GameVideoListScene : public ZervaScene {
public:
    static constexpr const char* kLeaveEvent = "share_video_center";

    static GameVideoListScene* create();
    static GameVideoListScene* create(std::string tabType);

    bool init() override;
    void onEnter() override;

    GameVideoListLayer* getLayer() const { return layer; }

private:
    friend struct ::CreateNodeAccess;
    explicit GameVideoListScene(std::string type) : tabType(std::move(type)) {}

    // Back from the grid: the focus goes to the selected tab first.
    bool returnToColumn();

    std::string tabType;
    GameVideoListLayer* layer = nullptr;
    // The cell a video was opened from: it takes the focus again on return.
    cocos2d::RefPtr<cocos2d::ui::Widget> focusOnReturn;
};
