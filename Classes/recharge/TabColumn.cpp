#include "recharge/TabColumn.h"

#include <new>
#include <utility>

#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "extension/CCTableViewCell.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/TableCells.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

const cocos2d::Color3B TabColumn::kShownColour(35, 175, 55);
const cocos2d::Color3B TabColumn::kOtherColour(153, 153, 153);

namespace {

const char* const kRestKey = "TabColumn::showRested";

ImageView* stretched(const std::string& picture, const Size& size, const Vec2& position) {
    ImageView* image = ImageView::create(picture, Widget::TextureResType::LOCAL);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(position);
    image->setSwallowTouches(false);
    return image;
}

}  // namespace

TabColumn* TabColumn::create(const std::string& title, Hooks hooks, const Size& buttonSize) {
    return createNodeWith<TabColumn>(
        [&](TabColumn* node) { return node->initWithTitle(title); }, std::move(hooks), buttonSize);
}

TabColumn::~TabColumn() {
    // The table outlives nothing of ours, but a cell it still draws must not
    // ask a freed data source.
    if (table) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

bool TabColumn::initWithTitle(const std::string& title) {
    if (!Node::init()) return false;
    setContentSize(Size(kWidth, 1080));
    addChild(stretched("image/gamelist_cat_tableview_bk.png", Size(kWidth, 1080), Vec2::ZERO));
    addChild(stretched("image/gamelist_cat_tableview_righ_line.png", Size(2, 1080), Vec2(kWidth, 0)));

    table = TableView::create(this, Size(kWidth, 799));
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    table->setBounceable(false);
    table->setAnchorPoint(Vec2::ZERO);
    table->setPosition(Vec2(0, 153.5f));
    addChild(table);

    titleText = page_header::add(this, title);
    return true;
}

void TabColumn::setTitles(std::vector<std::string> newTitles) {
    titles = std::move(newTitles);
    unschedule(kRestKey);
    pending = -1;
    shownButton = nullptr;
    if (table) table->reloadData();
}

void TabColumn::setShownIndex(int index) {
    shown = index;
    reloadKeepingFocus();
}

bool TabColumn::isRestPending() const { return isScheduled(kRestKey); }

Button* TabColumn::buttonAt(int index) const {
    if (!table || index < 0) return nullptr;
    return table_cells::widgetAt<Button>(table, index, kTabTag);
}

TableViewCell* TabColumn::tableCellAtIndex(TableView* view, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = table_cells::cellWith<Button>(view, kTabTag, [this] {
        Button* tab = Button::create("", "cat_select_bk.png", "", Widget::TextureResType::PLIST);
        tab->setTitleFontSize(36);
        tab->setAnchorPoint(Vec2(0.5f, 0.5f));
        tab->setScale9Enabled(true);
        tab->ignoreContentAdaptWithSize(false);
        tab->setContentSize(buttonSize);
        tab->setPosition(Vec2(230, 25));
        tab->setFocusEnabled(true);
        return tab;
    });
    TableViewCell* cell = made.first;
    Button* button = made.second;
    if (index < 0 || static_cast<size_t>(index) >= titles.size()) return cell;
    const int position = static_cast<int>(index);
    // The focus never leaves the column to the left, above the first tab or
    // below the last.
    button->setUpFocusWidget(position == 0 ? button : nullptr);
    button->setDownFocusWidget(static_cast<size_t>(index) + 1 == titles.size() ? button : nullptr);
    button->setLeftFocusWidget(button);
    button->setName(titles[static_cast<size_t>(index)]);
    button->setTitleText(titles[static_cast<size_t>(index)]);
    button->onFocusChanged = [this, position, button](Widget*, Widget* gained) {
        onTabFocused(position, button, gained);
    };
    button->addClickEventListener([this, position](cocos2d::Ref*) { onTabClicked(position); });
    if (position == shown) {
        shownButton = button;
        button->setTitleColor(kShownColour);
    } else {
        // A recycled button that showed the chosen tab shows another one now.
        if (shownButton == button) shownButton = nullptr;
        button->setTitleColor(kOtherColour);
    }
    button->setSwallowTouches(false);
    return cell;
}

void TabColumn::onTabFocused(int index, Button* button, Widget* gained) {
    if (gained != button) return;
    unschedule(kRestKey);
    pending = index;
    if (index == shown) return;
    scheduleOnce([this](float) { showRested(); }, kRestSeconds, kRestKey);
}

void TabColumn::showRested() {
    if (pending < 0 || pending == shown || static_cast<size_t>(pending) >= titles.size()) return;
    showTab(pending, false);
    // The titles are recoloured in place: a rebuild would move the focus.
    recolour(buttonAt(shown));
}

void TabColumn::onTabClicked(int index) {
    unschedule(kRestKey);
    select(index, true);
}

void TabColumn::select(int index, bool focusIn) {
    if (index < 0 || static_cast<size_t>(index) >= titles.size()) return;
    unschedule(kRestKey);
    pending = index;
    if (index != shown) {
        showTab(index, true);
        reloadKeepingFocus();
    }
    if (focusIn && hooks.focusContent) hooks.focusContent(index);
}

void TabColumn::showTab(int index, bool byClick) {
    shown = index;
    if (hooks.show) hooks.show(index, byClick);
}

void TabColumn::recolour(Button* nowShown) {
    if (shownButton && shownButton != nowShown) shownButton->setTitleColor(kOtherColour);
    if (nowShown) nowShown->setTitleColor(kShownColour);
    shownButton = nowShown;
}

void TabColumn::reloadKeepingFocus() {
    if (!table) return;
    Widget* focused = FocusManager::getFocusedWidget();
    int focusedTab = -1;
    for (size_t i = 0; i < titles.size() && focused; ++i) {
        if (buttonAt(static_cast<int>(i)) == focused) focusedTab = static_cast<int>(i);
    }
    const Vec2 offset = table->getContentOffset();
    table->reloadData();
    table->setContentOffset(offset, false);
    if (focusedTab >= 0) {
        if (Button* again = buttonAt(focusedTab)) FocusManager::setFocus(again);
    }
}

bool TabColumn::takeBack() {
    Widget* focused = FocusManager::getFocusedWidget();
    if (focused && NodeUtils::getWorldFrame(focused).left <= kWidth) return false;
    Button* button = buttonAt(shown);
    if (!button) return false;
    unschedule(kRestKey);
    pending = shown;
    FocusManager::setFocus(button);
    return true;
}
