/*
 * Builds a set of tab buttons with a page view of friend grids, and keeps the shown page, title
 * colours and underlines in step. build adds the widgets to the caller's parent, and the returned
 * object only points at them. Focus and click on a tab both go through showPage, but a focus
 * whitens the title there, while a click goes on to move the focus into the grid.
 */
#include "chat/RelationTabs.h"

#include "chat/ChatMessageDialogFriendGridview.h"
#include "core/Utils.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIPageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const char* const kTitles[RelationTabs::kCount] = {"my_friend_lab", "my_flow_lab", "my_fans_lab"};
const cocos2d::Color3B kGrey(188, 188, 188);
constexpr char kSelectedLine[] = "buygame_type_select_bk.png";
constexpr char kNormalLine[] = "buygame_type_normal_bk.png";

} // namespace

// The caller must keep the returned pointer: the callbacks hold only weak ones, so once it is
// dropped the tabs stay on screen but no longer react. The widgets belong to the parent, so the
// object must not be used after they are gone.
std::shared_ptr<RelationTabs> RelationTabs::build(cocos2d::ui::Layout* parent, const Layout& look,
                                                  std::function<void(ptc::userinfo)> onSelected, Dialog* owner) {
    auto tabs = std::make_shared<RelationTabs>();
    tabs->pages = cocos2d::ui::PageView::create();
    tabs->pages->ignoreContentAdaptWithSize(false);
    tabs->pages->setContentSize(look.pageSize);
    tabs->pages->setAnchorPoint(look.pageAnchor);
    tabs->pages->setPosition(look.pagePosition);
    parent->addChild(tabs->pages);
    // The widgets' callbacks hold the tabs' state; it holds no widget.
    std::weak_ptr<RelationTabs> weak = tabs;
    for (int i = 0; i < kCount; ++i) {
        BuyTitlteBtn* tab = BuyTitlteBtn::create("", "", "", Widget::TextureResType::LOCAL);
        tab->ignoreContentAdaptWithSize(false);
        tab->setContentSize(Size(325, 76));
        tab->setAnchorPoint(Vec2::ZERO);
        tab->setPosition(Vec2(look.tabX[static_cast<size_t>(i)], look.tabY));
        tab->setTitleText(Utils::getString(kTitles[i]));
        tab->setTitleFontSize(36);
        tab->setTitleColor(cocos2d::Color3B::WHITE);
        tab->onFocusChanged = [weak, i](Widget*, Widget* gained) {
            if (auto state = weak.lock()) state->onFocused(i, gained);
        };
        tab->addClickEventListener([weak, i](cocos2d::Ref*) {
            if (auto state = weak.lock()) state->onClicked(i);
        });
        if (i > 0) tab->setLeftFocusWidget(tabs->tabs[static_cast<size_t>(i - 1)]);
        parent->addChild(tab);
        tabs->tabs[static_cast<size_t>(i)] = tab;

        auto* line = cocos2d::ui::ImageView::create(i == 0 ? kSelectedLine : kNormalLine,
                                                    Widget::TextureResType::PLIST);
        line->setScale9Enabled(true);
        line->ignoreContentAdaptWithSize(false);
        line->setContentSize(Size(325, 16));
        line->setAnchorPoint(Vec2::ZERO);
        // Same corner as the tab and added after it, so the line covers the lowest 16 of the tab's
        // 76 units.
        line->setPosition(tab->getPosition());
        parent->addChild(line);
        tabs->lines[static_cast<size_t>(i)] = line;

        // Pages count from 0 but the grid's kind from 1: friends are page 0 and kind 1, fans page
        // 2 and kind 3.
        ChatMessageDialogFriendGridview* grid =
            ChatMessageDialogFriendGridview::create(i + 1, tab, onSelected, owner);
        grid->setAnchorPoint(Vec2::ZERO);
        grid->setPosition(Vec2::ZERO);
        tabs->pages->addPage(grid);
        tabs->grids[static_cast<size_t>(i)] = grid;
    }
    tabs->pages->setCurrentPageIndex(0);
    return tabs;
}

// Without whitenSelf the selected title keeps the colour it had, which may be grey from an earlier
// switch; the others turn grey either way.
void RelationTabs::showPage(int index, bool whitenSelf) {
    pages->setCurrentPageIndex(index);
    for (int i = 0; i < kCount; ++i) {
        const bool selected = i == index;
        if (!selected) tabs[static_cast<size_t>(i)]->setTitleColor(kGrey);
        if (selected && whitenSelf) tabs[static_cast<size_t>(i)]->setTitleColor(cocos2d::Color3B::WHITE);
        lines[static_cast<size_t>(i)]->loadTexture(selected ? kSelectedLine : kNormalLine,
                                                   Widget::TextureResType::PLIST);
    }
}

void RelationTabs::onFocused(int index, Widget* gained) {
    // The callback also runs when this tab loses the focus to another widget, which must not bring
    // its page back.
    if (gained != tabs[static_cast<size_t>(index)]) return;
    showPage(index, true);
    if (afterFocus) afterFocus();
}

void RelationTabs::onClicked(int index) {
    showPage(index, false);
    // The page is shown first, so the focus moves into the grid on view. The title turns white
    // only on a nonzero result.
    if (grids[static_cast<size_t>(index)]->focusFirstFriend() != 0) {
        tabs[static_cast<size_t>(index)]->setTitleColor(cocos2d::Color3B::WHITE);
    }
}
