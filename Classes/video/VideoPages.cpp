/*
 * Connects the video scenes to the rest of the program, which reaches them through hooks and page
 * numbers rather than by their classes. registerVideoPages() is the single entry: it fills the
 * detail and profile hooks, registers the two pages, and sets the scene hooks that push a player
 * or the user's own videos. Nothing is built at that point; each lambda creates its scene, grid or
 * dialog when it is called.
 */
#include "video/VideoPages.h"

#include <memory>
#include <vector>

#include "base/CCDirector.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "net/HttpSettings.h"
#include "profile/ProfileHooks.h"
#include "ui/PageRegistry.h"
#include "ui/UIVideoPlayer.h"
#include "ui/ZervaScene.h"
#include "video/GameDetailShortVideoScene.h"
#include "video/GameDetailVideoGridView.h"
#include "video/GameShortVideoScene.h"
#include "video/GameVideoListScene.h"
#include "video/MyShortVideoScene.h"
#include "video/PlayGameShortVideoScene.h"
#include "video/ReportCommentDialog.h"

namespace {

// The record of a pending video: an arena video for "fight", a short video
// for "compete" and "video".
PlayGameShortVideoScene* playerFor(const ZervaVideoRequest& request) {
    // No record means no player, and the playVideo hook then leaves the current scene as it is.
    if (!request.video) return nullptr;
    if (request.type == "fight") {
        // The cast is not checked at run time, so the request's type must match the record that
        // video really points to.
        const auto video = std::static_pointer_cast<ptc::arena_video_entity>(request.video);
        return PlayGameShortVideoScene::create(std::vector<ptc::arena_video_entity>{*video}, 0, video->game_name());
    }
    // Each type other than "fight" and "compete" is played as a short video, not just "video".
    const int kind = request.type == "compete" ? PlayGameShortVideoScene::kCompete : PlayGameShortVideoScene::kShort;
    const auto video = std::static_pointer_cast<ptc::short_video_entity>(request.video);
    return PlayGameShortVideoScene::create(std::vector<ptc::short_video_entity>{*video}, 0, kind);
}

// The detail page's carousel video, video tab and comment report.
void fillDetailHooks() {
    DetailHooks& hooks = detailHooks();
    hooks.makeVideoPlayer = [](const std::string& url) { return GameDetailShortVideoScene::create(url); };
    hooks.makeVideoGrid = [](cocos2d::ui::Widget* up, cocos2d::ui::Widget* left, cocos2d::ui::Widget* right,
                             cocos2d::ui::Widget* pageView) {
        GameDetailVideoGridView* grid = GameDetailVideoGridView::create(up, left, right, pageView);
        // Both fields refer to the same grid object.
        return DetailVideoGrid{grid, grid};
    };
    hooks.loadVideos = [](GameDetailVideoGridView* grid, int gameId) {
        // A grid that already has a game id of 1 or more is left alone, so calling this again for
        // it requests nothing.
        if (grid->getGameId() < 1) grid->requestNextPage(gameId);
    };
    hooks.showCommentReport = [](std::vector<ptc::report_reason_entity> reasons, std::function<void(int)> chosen) {
        if (auto* dialog = ReportCommentDialog::create(nullptr, std::move(reasons), std::move(chosen))) dialog->show();
    };
}

// A profile's videos: its short videos and arena videos played, its list.
void fillProfileHooks() {
    ProfileHooks& hooks = profileHooks();
    hooks.makeShortVideoPlayer = [](std::vector<ptc::short_video_entity>* list, int index) {
        // The caller's list is passed on by pointer and not copied here, unlike the arena list
        // below, which is handed over by value.
        return PlayGameShortVideoScene::create(list, index, 0);
    };
    hooks.makeArenaVideoPlayer = [](std::vector<ptc::arena_video_entity> list, int index, std::string name) {
        return PlayGameShortVideoScene::create(std::move(list), index, std::move(name));
    };
    hooks.makeVideoList = [](std::vector<ptc::short_video_entity>* list, std::string title) {
        return GameShortVideoScene::create(list, std::move(title));
    };
}

}  // namespace

void registerVideoPages() {
    fillDetailHooks();
    fillProfileHooks();
    // 37: the user's short videos; 38: the video centre at one tab.
    registerPage(37, [](const PageParams&) { return MyShortVideoScene::create(); });
    registerPage(38, [](const PageParams& p) { return GameVideoListScene::create(p.params.video_sub()); });
    // Videos come from the service's hosts: trust what its web API trusts.
    cocos2d::experimental::ui::VideoPlayer::setCaFileProvider([] { return HttpSettings::getCaFile(); });
    ZervaScene::hooks().openMyShortVideoScene = [] {
        // The page is created inside the callback, so it does not exist until Utils runs the jump.
        Utils::quitVRModeBeforeJump([] {
            if (auto* page = MyShortVideoScene::create()) cocos2d::Director::getInstance()->pushScene(page);
        });
    };
    ZervaScene::hooks().playVideo = [](const ZervaVideoRequest& request) {
        // pushScene() keeps the running scene beneath the player, so popping the player returns to
        // it.
        if (auto* player = playerFor(request)) cocos2d::Director::getInstance()->pushScene(player);
    };
}
