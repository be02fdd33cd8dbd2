// Placeholder: the spectator view; its cover only.
#include "lobby/GameQueueObserve.h"

#include <glog/logging.h>

#include <new>

#include "ui/UIImageView.h"

GameQueueObserve* GameQueueObserve::create() {
    auto* view = new (std::nothrow) GameQueueObserve();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    // Reached with null after a failed allocation, which delete accepts, or with a view whose init
    // failed.
    delete view;
    return nullptr;
}

bool GameQueueObserve::init() {
    if (!Layout::init()) return false;
    setContentSize({640, 360});
    // A cover that cannot be created does not fail init.
    if (auto* cover = cocos2d::ui::ImageView::create("image/gamequeue_observe.png")) {
        // Without this the image view would keep the picture's own size and not stretch to 640 x
        // 360.
        cover->ignoreContentAdaptWithSize(false);
        cover->setContentSize({640, 360});
        cover->setAnchorPoint({0, 0});
        // The largest int as z-order keeps the cover above children added later with a lower one.
        addChild(cover, 2147483647);
    }
    return true;
}

void GameQueueObserve::start() { LOG(INFO) << "GameQueueObserve::start"; }
void GameQueueObserve::findGame() {}
void GameQueueObserve::stop() {}
void GameQueueObserve::watchFullScreen() {}
