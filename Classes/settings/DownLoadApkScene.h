// Placeholder: the download of an installer from the update flow; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

#include <string>

class DownLoadApkScene : public cocos2d::ZervaVirtualScene {
public:
    static DownLoadApkScene* create(std::string url, std::string desc);

private:
    static DownLoadApkScene* createPage();
};
