// Placeholder: the region list with measured latency and bandwidth.
#include "speedtest/SpeedScene.h"

#include <new>

SpeedScene* SpeedScene::create() { return createPage(); }

SpeedScene* SpeedScene::createPage() {
    auto* scene = new (std::nothrow) SpeedScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
