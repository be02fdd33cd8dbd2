/*
 * Extends the engine's list with paging, driven by the per-frame update. A delayed timer arms it,
 * and reaching the bottom end disarms it, appends the footer and calls the owner.
 */
#include "ui/ZervaListView.h"

#include "core/CreateNode.h"
#include "ui/LoadMoreLayout.h"

using namespace cocos2d;

namespace {
// A single key means that repeated arming reuses one timer instead of piling up several.
const char* const kArmKey = "zerva_list_arm_load_more";
constexpr float kFooterHeight = 58;
constexpr float kArmDelay = 1.5f;
} // namespace

ZervaListView* ZervaListView::create() {
    return createNode<ZervaListView>();
}

bool ZervaListView::init() {
    if (!ui::ListView::init()) return false;
    // A paged list grows by a page at each scroll to its end; the rows the
    // user has scrolled past are not drawn.
    setCullItemsOutOfView(true);
    return true;
}

void ZervaListView::onEnter() {
    ui::ListView::onEnter();
    scheduleUpdate();
}

void ZervaListView::onExit() {
    unscheduleUpdate();
    ui::ListView::onExit();
}

void ZervaListView::setLoadMoreEnabled(bool enabled) {
    if (!enabled) {
        loadMoreArmed = false;
        return;
    }
    loadMoreRequested = true;
    scheduleOnce([this](float) { loadMoreArmed = loadMoreRequested; }, kArmDelay, kArmKey);
}

void ZervaListView::removeLoadMoreFooter() {
    if (!footer) {
        return;
    }
    const ssize_t index = getIndex(footer);
    // A footer that is still a list item goes out through the list, which keeps its item indices
    // right; otherwise it is only detached from its parent.
    if (index >= 0) {
        removeItem(index);
    } else {
        footer->removeFromParentAndCleanup(true);
    }
    footer = nullptr;
}

bool ZervaListView::isUpdateIdle() const {
    if (!ui::ListView::isUpdateIdle()) return false;
    // This must stay the exact opposite of the condition in update, or the list could rest while a
    // page is due.
    return !loadMoreArmed || footer || getInnerContainer()->getPosition().y < 0;
}

void ZervaListView::update(float dt) {
    ui::ListView::update(dt);
    if (!loadMoreArmed) {
        return;
    }
    // Content 1000 high in a view of 400 has its container at y -600 at the top and at 0 at the
    // bottom end.
    if (getInnerContainer()->getPosition().y >= 0 && !footer) {
        // Disarming and adding the footer come before the callback, so the owner may remove the
        // footer or arm again inside it.
        loadMoreArmed = false;
        addFooter();
        if (onLoadMore) {
            onLoadMore();
        }
    }
}

void ZervaListView::addFooter() {
    auto* row = ui::Layout::create();
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setContentSize(Size(getContentSize().width, kFooterHeight));
    if (auto* content = LoadMoreLayout::create()) {
        content->setAnchorPoint(Vec2(0.5f, 0.5f));
        content->setPosition(Vec2(row->getContentSize().width / 2, row->getContentSize().height / 2));
        row->addChild(content);
    }
    pushBackCustomItem(row);
    footer = row;
}
