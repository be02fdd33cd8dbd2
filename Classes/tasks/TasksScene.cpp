// Placeholder: the task list and its rewards.
#include "tasks/TasksScene.h"

#include <new>

TasksScene* TasksScene::create() { return createPage(); }

TasksScene* TasksScene::createPage() {
    auto* scene = new (std::nothrow) TasksScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
