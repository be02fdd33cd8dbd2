/*
 * Builds a page of back icon, title and grid. create moves its arguments into the new node, and
 * init reads them from there.
 */
#include "video/GameChallengeVideoScene.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/PageHeader.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameChallengeVideoGridView.h"

GameChallengeVideoScene* GameChallengeVideoScene::create(std::string type, int stage, std::string stageTitle) {
    return createNode<GameChallengeVideoScene>(std::move(type), stage, std::move(stageTitle));
}

bool GameChallengeVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    addChild(page_header::backIcon());
    addChild(page_header::title(stageTitle));
    grid = GameChallengeVideoGridView::create(type, stage, stageTitle);
    // Without a grid init fails, before the lines below would call through a null pointer.
    if (!grid) return false;
    grid->setAnchorPoint(cocos2d::Vec2::ZERO);
    grid->setPosition(cocos2d::Vec2(30, 122));
    addChild(grid);
    page_header::addKeyHints(this, {1004, 1005, 1016});
    return true;
}
