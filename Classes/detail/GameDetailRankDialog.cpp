/*
 * Builds a dialog around a ranking the caller hands over: init sets the shade, back keys and
 * content and passes the list to the grid view, and onEnter then moves the focus. The grid also
 * gets a pointer to this dialog, so that a click on a player can dismiss it.
 */
#include "detail/GameDetailRankDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameDetailRankGridView.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"

using cocos2d::Vec2;

namespace {
constexpr int kPadB = 1005;
}

GameDetailRankDialog* GameDetailRankDialog::create(std::vector<ptc::game_user_entity> ranking) {
    return createNode<GameDetailRankDialog>(std::move(ranking));
}

bool GameDetailRankDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(kPadB, 0);
    cocos2d::ui::Layout* content = detail_widgets::listDialogContent(Utils::getString("gameinfo_rank_btn_title"));
    setContent(content);
    gridView = GameDetailRankGridView::create(this);
    if (!gridView) return false;
    gridView->setAnchorPoint(Vec2(0.5f, 0));
    gridView->setPosition(Vec2(574.5f, 98));
    gridView->setRankList(ranking);
    content->addChild(gridView);
    return true;
}

void GameDetailRankDialog::onEnter() {
    Dialog::onEnter();
    // A gamepad user starts on the first player.
    if (auto* first = dynamic_cast<cocos2d::ui::Widget*>(
            detail_widgets::itemAt(gridView->getGrid(), 0, GameDetailRankGridView::kBackgroundTag))) {
        // Skipped when no widget is found under the background tag, as dynamic_cast turns null
        // into null.
        FocusManager::setFocus(first);
    }
}
