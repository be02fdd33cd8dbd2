#include "video/GameShortVideoScene.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/PageHeader.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameShortVideoGridView.h"
#include "video/GameShortVideoListItem.h"

namespace {

constexpr int kActionGameVideos = 26;
constexpr int kActionProfileVideos = 10;

}  // namespace

GameShortVideoScene* GameShortVideoScene::create(std::vector<ptc::short_video_entity>* videos) {
    return createNode<GameShortVideoScene>(videos, false, std::string());
}

GameShortVideoScene* GameShortVideoScene::create(std::vector<ptc::short_video_entity>* videos, std::string title) {
    return createNode<GameShortVideoScene>(videos, true, std::move(title));
}

bool GameShortVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    addChild(page_header::backIcon());
    const bool any = videos && !videos->empty();
    if (any) {
        const std::string shown =
            title.empty() ? Utils::formatLocalized("gameshorvideo_scene_title", videos->front().game_name()) : title;
        addChild(page_header::title(shown));
        Utils::reportAction(profileMode ? kActionProfileVideos : kActionGameVideos, "");
    }
    grid = GameShortVideoGridView::create(videos, profileMode);
    if (!grid) return false;
    grid->setAnchorPoint(cocos2d::Vec2::ZERO);
    grid->setPosition(cocos2d::Vec2(30, 122));
    addChild(grid);
    if (any) {
        if (GameShortVideoListItem* first = grid->itemAt(0)) FocusManager::setFocus(first);
    }
    page_header::addKeyHints(this, {1004, 1005, 1016});
    return true;
}
