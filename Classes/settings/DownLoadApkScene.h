// Placeholder: the download of an installer from the update flow; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

#include <string>

class DownLoadApkScene : public ZervaScene {
public:
    static DownLoadApkScene* create(std::string url, std::string desc);

private:
    static DownLoadApkScene* createPage();
};
