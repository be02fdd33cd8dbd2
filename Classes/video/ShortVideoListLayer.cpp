/*
 * Shows a vector of short videos in a table view and passes clicks on to the owner's callback.
 * setVideos stores the entries and reloads the table, which then asks this layer, its data source,
 * for the count and the cells. Cells and click handlers hold addresses of elements of the vector,
 * so changing it has to be followed by a reload. Focus changes of the items come back to
 * onItemFocusChanged, which moves the table's content.
 */
#include "video/ShortVideoListLayer.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/ShortVideoListItem.h"
#include "video/VideoCellParts.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

const Size kLayerSize(350, 834);
// Items are 190 high, which leaves a gap of 5 between neighbours.
const Size kCellSize(330, 195);
// The page's list area: cells reaching past these edges scroll into view.
constexpr float kBottomEdge = 121;
// Both edges are compared with world frames, not with positions inside this layer.
constexpr float kTopEdge = 867;
constexpr float kScrollMargin = 30;

}  // namespace

ShortVideoListLayer* ShortVideoListLayer::create(ClickCallback onVideoClicked, int listType) {
    return createNode<ShortVideoListLayer>(std::move(onVideoClicked), listType);
}

bool ShortVideoListLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(kLayerSize);
    background = video_cells::stretched(this, "rechargeitem_bk.png", true, kLayerSize, Vec2::ZERO);

    titleIcon = cocos2d::ui::ImageView::create();
    titleIcon->setAnchorPoint(Vec2::ZERO);
    titleIcon->setPosition(Vec2(19, 769));
    addChild(titleIcon);
    titleText = cocos2d::ui::Text::create("", "", 33);
    titleText->setTextColor(cocos2d::Color4B(35, 170, 55, 255));
    titleText->setAnchorPoint(Vec2::ZERO);
    titleText->setPosition(Vec2(64, 769));
    addChild(titleText);

    emptyTips = cocos2d::ui::Text::create(Utils::getString("gamevideo_list_empty_tips"), "", 30);
    emptyTips->setTextColor(cocos2d::Color4B::WHITE);
    emptyTips->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyTips->setPosition(Vec2(175, 417));
    emptyTips->setVisible(false);
    addChild(emptyTips);

    tableView = TableView::create(this, Size(330, 746));
    tableView->setAnchorPoint(Vec2::ZERO);
    tableView->setPosition(Vec2(10, 2));
    tableView->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    // Puts index 0 at the top; a table view otherwise fills from the bottom up.
    tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setDelegate(this);
    tableView->setContentOffset(Vec2::ZERO, false);
    addChild(tableView);
    return true;
}

void ShortVideoListLayer::setVideos(std::vector<ptc::MyShortGameVideo> list) {
    videos = std::move(list);
    // Decided before the buy-a-position entry is added, so that entry never hides the tip.
    emptyTips->setVisible(videos.empty());
    // A list holding just a placeholder gets no buy-a-position entry, while a single real video
    // does and ends up with two cells. canBuyPosition is read here, so a change shows only at the
    // next setVideos.
    const bool onlyArena = videos.size() == 1 && !short_video::isRealVideo(videos.front());
    if (listType == short_video::kSelectionList && !videos.empty() && canBuyPosition && !onlyArena) {
        // push_back may move the elements, so it must come before the reload that takes their
        // addresses.
        videos.push_back(short_video::placeholder(short_video::kBuyPositionMarker));
    }
    tableView->reloadData();
}

ShortVideoListItem* ShortVideoListLayer::itemAt(ssize_t index) {
    return video_cells::itemAt<ShortVideoListItem>(tableView, index);
}

ShortVideoListItem* ShortVideoListLayer::getFirstVideoItem() {
    if (videos.empty()) return nullptr;
    ShortVideoListItem* first = itemAt(0);
    // With an arena entry and a video this gives cell 1; with the arena entry alone, or a video
    // first, cell 0. The result is also null when the wanted cell is not on screen.
    if (first && first->getVideo() && videos.size() >= 2 && !short_video::isRealVideo(videos.front())) {
        return itemAt(1);
    }
    return first;
}

Size ShortVideoListLayer::cellSizeForTable(TableView*) { return kCellSize; }

ssize_t ShortVideoListLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(videos.size()); }

TableViewCell* ShortVideoListLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    const int type = listType;
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = video_cells::cellWithItem<ShortVideoListItem>(
        table, [type] { return ShortVideoListItem::create(type); }, Vec2::ZERO, Vec2::ZERO);
    auto* cell = made.first;
    auto* item = made.second;
    if (index < 0 || static_cast<size_t>(index) >= videos.size()) return cell;
    ptc::MyShortGameVideo* entry = &videos[static_cast<size_t>(index)];
    // A reused cell still carries its former entry, so the entry and both handlers are set anew
    // for each index.
    item->setVideo(entry, listType);
    item->onFocusChanged = [this, item](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        onItemFocusChanged(item, gained);
    };
    item->addClickEventListener([this, entry, item](cocos2d::Ref*) {
        if (onVideoClicked) onVideoClicked(entry, item);
    });
    return cell;
}

void ShortVideoListLayer::onItemFocusChanged(ShortVideoListItem* item, cocos2d::ui::Widget* gained) {
    // The handler runs on losing focus too; only gaining it scrolls.
    if (gained != item) return;
    const WorldFrame frame = NodeUtils::getWorldFrame(item);
    const Vec2 offset = tableView->getContentOffset();
    int moved = 0;
    if (frame.bottom <= kBottomEdge) {
        // A larger offset moves the content up. With a bottom of 100 and an offset of -200 this
        // gives 121 - 100 - 200 + 30 = -149: the cell rises by 51 to 151, the margin above the
        // edge. The minimum stops the content at its end.
        moved = std::min(static_cast<int>(kBottomEdge - frame.bottom + offset.y + kScrollMargin),
                         static_cast<int>(tableView->maxContainerOffset().y));
    } else if (frame.top >= kTopEdge) {
        // The mirror case: a top of 900 at offset -200 gives 867 - 900 - 200 - 30 = -263, which
        // lowers the cell's top to 837.
        moved = std::max(static_cast<int>(kTopEdge - frame.top + offset.y - kScrollMargin),
                         static_cast<int>(tableView->minContainerOffset().y));
    } else {
        return;
    }
    tableView->setContentOffset(Vec2(0, static_cast<float>(moved)), true);
}
