#include "video/VideoPages.h"

#include <memory>
#include <vector>

#include "base/CCDirector.h"
#include "core/Utils.h"
#include "net/HttpSettings.h"
#include "ui/PageRegistry.h"
#include "ui/UIVideoPlayer.h"
#include "ui/ZervaScene.h"
#include "video/GameVideoListScene.h"
#include "video/MyShortVideoScene.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

// The record of a pending video: an arena video for "fight", a short video
// for "compete" and "video".
PlayGameShortVideoScene* playerFor(const ZervaVideoRequest& request) {
    if (!request.video) return nullptr;
    if (request.type == "fight") {
        const auto video = std::static_pointer_cast<ptc::arena_video_entity>(request.video);
        return PlayGameShortVideoScene::create(std::vector<ptc::arena_video_entity>{*video}, 0, video->game_name());
    }
    const int kind = request.type == "compete" ? PlayGameShortVideoScene::kCompete : PlayGameShortVideoScene::kShort;
    const auto video = std::static_pointer_cast<ptc::short_video_entity>(request.video);
    return PlayGameShortVideoScene::create(std::vector<ptc::short_video_entity>{*video}, 0, kind);
}

}  // namespace

void registerVideoPages() {
    // 37: the user's short videos; 38: the video centre at one tab.
    registerPage(37, [](const PageParams&) { return MyShortVideoScene::create(); });
    registerPage(38, [](const PageParams& p) { return GameVideoListScene::create(p.params.video_sub()); });
    // Videos come from the service's hosts: trust what its web API trusts.
    cocos2d::experimental::ui::VideoPlayer::setCaFileProvider([] { return HttpSettings::getCaFile(); });
    ZervaScene::hooks().openMyShortVideoScene = [] {
        Utils::quitVRModeBeforeJump([] {
            if (auto* page = MyShortVideoScene::create()) cocos2d::Director::getInstance()->pushScene(page);
        });
    };
    ZervaScene::hooks().playVideo = [](const ZervaVideoRequest& request) {
        if (auto* player = playerFor(request)) cocos2d::Director::getInstance()->pushScene(player);
    };
}
