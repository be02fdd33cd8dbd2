/*
 * Sets up the dialog of a game's last players: init builds the titled content and places in it a
 * grid view, which requests the players itself when it enters the scene.
 */
#include "detail/GameDetailLastPlayDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameDetailLastPlayGridView.h"
#include "ui/DetailWidgets.h"

namespace {
constexpr int kPadB = 1005;
}

GameDetailLastPlayDialog* GameDetailLastPlayDialog::create(int gameId) {
    return createNode<GameDetailLastPlayDialog>(gameId);
}

bool GameDetailLastPlayDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(kPadB, 0);
    cocos2d::ui::Layout* content = detail_widgets::listDialogContent(Utils::getString("gameinfo_lastplay_lab"));
    setContent(content);
    // The grid view gets the dialog so that pressing a player can dismiss it.
    gridView = GameDetailLastPlayGridView::create(this, gameId);
    if (!gridView) return false;
    gridView->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    gridView->setPosition(cocos2d::Vec2(574.5f, 98));
    content->addChild(gridView);
    return true;
}
