/*
 * Draws one dot per page and moves the highlight when the page view reports a turn. init counts
 * the pages, tags each dot with its page index and selects the current one; onPageEvent then
 * resets the old dot, selects the new one and calls the owner's callback. Pages must be in the
 * view before create, as the dots are not counted again.
 */
#include "ui/PageIndicator.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UIImageView.h"

using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {
const char* const kNormal = "pageIndicator_normal.png";
const char* const kSelected = "pageIndicator_select.png";
} // namespace

PageIndicator* PageIndicator::create(cocos2d::ui::PageView* pageView, PageEvent callback) {
    return createNode<PageIndicator>(pageView, std::move(callback));
}

bool PageIndicator::init() {
    if (!cocos2d::Layer::init() || !pageView) return false;
    const int count = static_cast<int>(pageView->getItems().size());
    // The listener captures this, so the indicator has to live as long as the view sends events.
    pageView->addEventListener([this](cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type) {
        onPageEvent(sender, type);
    });
    if (count > 0) {
        background = ImageView::create("pageIndicator_bk.png", Widget::TextureResType::PLIST);
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2::ZERO);
        background->setScale9Enabled(true);
        // Added first to lie behind the dots, and hidden until a selected dot gives the width to
        // size it by.
        background->setVisible(false);
        background->ignoreContentAdaptWithSize(false);
        addChild(background);
    }
    for (int i = 0; i < count; ++i) {
        auto* dot = ImageView::create(kNormal, Widget::TextureResType::PLIST);
        // The tag is the page index, by which select finds the dot.
        dot->setTag(i);
        dot->setAnchorPoint(Vec2::ZERO);
        dot->setPosition(Vec2(static_cast<float>(i * 24 + 15), 3));
        addChild(dot);
    }
    if (count > 0) {
        const int current = static_cast<int>(pageView->getCurrentPageIndex());
        select(current < 0 ? 0 : current);
    }
    if (selectedDot) {
        const float n = static_cast<float>(count);
        const float dotWidth = selectedDot->getContentSize().width;
        background->setVisible(true);
        // 15 at each end and 10 between dots: 5 dots 14 wide give 70 + 30 + 40 = 140. The last dot
        // starts at 4 * 24 + 15 = 111 and ends at 125.
        background->setContentSize(cocos2d::Size(n * dotWidth + 30 + (n * 10 - 10), 20));
    }
    return true;
}

void PageIndicator::select(int index) {
    auto* dot = dynamic_cast<ImageView*>(getChildByTag(index));
    // An index without a dot leaves selectedDot as it was.
    if (!dot) return;
    dot->loadTexture(kSelected, Widget::TextureResType::PLIST);
    selectedDot = dot;
}

void PageIndicator::onPageEvent(cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type) {
    // Reset comes before select, which overwrites selectedDot; the other way round the old dot
    // would stay lit.
    if (selectedDot) selectedDot->loadTexture(kNormal, Widget::TextureResType::PLIST);
    if (selectedDot || pageView->getItems().size() > 0) select(static_cast<int>(pageView->getCurrentPageIndex()));
    // Called last, so the owner sees the dots already moved.
    if (pageEvent) pageEvent(sender, type);
}
