#include "video/VideoPages.h"

#include "video/GameVideoListScene.h"
#include "video/MyShortVideoScene.h"
#include "ui/PageRegistry.h"

void registerVideoPages() {
    // 37: the user's short videos; 38: the video centre at one tab.
    registerPage(37, [](const PageParams&) { return MyShortVideoScene::create(); });
    registerPage(38, [](const PageParams& p) { return GameVideoListScene::create(p.params.video_sub()); });
}
