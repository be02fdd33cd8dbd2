/*
 * Creates autoreleased scene nodes sized to the director's window, or to a given size. Each
 * factory constructs the object and then runs its init, so the size is set before the caller
 * receives it.
 */
#include "2d/CCScene.h"

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"

namespace cocos2d {

Scene::Scene() {
    // Position places the scene's lower left corner, while the centred anchor still serves as the
    // pivot for scaling and rotation.
    ignoreAnchorPointForPosition_ = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() = default;

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Also reached when the allocation returned null, where delete does nothing.
    delete scene;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithSize(size)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// The window size is read once; nothing here follows a later change.
bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

// ---------------------------------------------------------------------------

ZervaVirtualScene::ZervaVirtualScene() = default;
ZervaVirtualScene::~ZervaVirtualScene() = default;

ZervaVirtualScene* ZervaVirtualScene::create() {
    auto* scene = new (std::nothrow) ZervaVirtualScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool ZervaVirtualScene::init() {
    // The base init runs first, so the values set below are the ones that remain.
    if (!ui::Layout::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace cocos2d
