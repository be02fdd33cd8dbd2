/*
 * Stacks a page header, the video grid and the key hints. The title is made first and left empty
 * because the grid takes the label at creation; if the grid cannot be created, init fails.
 */
#include "arena/ArenaVideoScene.h"

#include <new>

#include "arena/AreanVideoListGridView.h"
#include "arena/ArenaParts.h"
#include "core/CreateNode.h"
#include "ui/PageHeader.h"
#include "ui/UIText.h"

ArenaVideoScene* ArenaVideoScene::create(int gameId) {
    return createNode<ArenaVideoScene>(gameId);
}

bool ArenaVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    title = page_header::add(this, "");
    grid = AreanVideoListGridView::create(gameId, title);
    if (!grid) return false;
    grid->setAnchorPoint(cocos2d::Vec2::ZERO);
    grid->setPosition(cocos2d::Vec2(60, 122));
    addChild(grid);
    arena_parts::addKeyHints(this);
    return true;
}
