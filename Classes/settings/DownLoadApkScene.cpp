// Placeholder: the download of an installer from the update flow.
#include "settings/DownLoadApkScene.h"

#include <new>

DownLoadApkScene* DownLoadApkScene::create(std::string /*url*/, std::string /*desc*/) { return createPage(); }

DownLoadApkScene* DownLoadApkScene::createPage() {
    auto* scene = new (std::nothrow) DownLoadApkScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
