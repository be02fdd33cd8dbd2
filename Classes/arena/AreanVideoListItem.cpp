#include "arena/AreanVideoListItem.h"

#include <new>

#include "arena/AreanVideoListItemLayout.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "video/PlayGameShortVideoScene.h"

AreanVideoListItem* AreanVideoListItem::create() {
    return createNode<AreanVideoListItem>();
}

bool AreanVideoListItem::init() {
    if (!Layout::init()) return false;
    setContentSize(cocos2d::Size(900, 215));
    for (int i = 0; i < columns; ++i) {
        AreanVideoListItemLayout* cell = AreanVideoListItemLayout::create();
        if (!cell) return false;
        cell->setTag(i);
        cell->setAnchorPoint(cocos2d::Vec2::ZERO);
        cell->setPosition(cocos2d::Vec2(900.0f * static_cast<float>(i), 0));
        addChild(cell);
        cells.push_back(cell);
    }
    return true;
}

AreanVideoListItemLayout* AreanVideoListItem::getCell(int index) const {
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(index)] : nullptr;
}

void AreanVideoListItem::setData(std::vector<ptc::arena_video_entity> row) {
    for (int i = 0; i < columns; ++i) {
        AreanVideoListItemLayout* cell = cells[static_cast<size_t>(i)];
        if (i >= static_cast<int>(row.size())) {
            cell->setVisible(false);
            continue;
        }
        cell->setData(row[static_cast<size_t>(i)]);
        cell->addClickEventListener([this, row, i, cell](cocos2d::Ref*) { onCellClicked(row, i, cell); });
        cell->setVisible(true);
    }
}

void AreanVideoListItem::onCellClicked(std::vector<ptc::arena_video_entity> row, int index, cocos2d::ui::Widget* cell) {
    ui_thread::dispatch(kEnterItemEvent, cell);
    Utils::quitVRModeBeforeJump([row = std::move(row), index] { openPlayer(row, index); });
}

void AreanVideoListItem::openPlayer(std::vector<ptc::arena_video_entity> row, int index) {
    if (index < 0 || index >= static_cast<int>(row.size())) return;
    const std::string name = row[static_cast<size_t>(index)].game_name();
    if (auto* player = PlayGameShortVideoScene::create(std::move(row), index, name, 0)) {
        cocos2d::Director::getInstance()->pushScene(player);
    }
}
