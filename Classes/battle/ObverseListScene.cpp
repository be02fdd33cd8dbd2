// Placeholder: the list of running games that can be watched.
#include "battle/ObverseListScene.h"

#include <new>

ObverseListScene* ObverseListScene::create() { return createPage(); }
ObverseListScene* ObverseListScene::create(std::vector<int> /*regionIds*/, int /*gameId*/) { return createPage(); }

ObverseListScene* ObverseListScene::createPage() {
    auto* scene = new (std::nothrow) ObverseListScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
