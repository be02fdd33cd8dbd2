#pragma once

#include <array>
#include <functional>
#include <memory>

#include "api/records/account.h"
#include "math/CCGeometry.h"
#include "math/Vec2.h"
#include "ui/WidgetsForward.h"

class BuyTitlteBtn;
class ChatMessageDialogFriendGridview;
class Dialog;

// The three relation tabs (friends, follows, fans) over a page view of
// their friend list panels, as the chat dialog's contacts panel and the
// friend picker show them. A tab gaining the focus shows its page in white
// over a highlighted underline, the others grey; a click shows its page and
// moves the focus to its first friend, whitening its own title only when
// the page holds one (an empty page leaves the button's own press colours).
struct RelationTabs {
    static constexpr int kCount = 3;

    struct Layout {
        std::array<float, kCount> tabX;
        float tabY;
        cocos2d::Size pageSize;
        cocos2d::Vec2 pageAnchor;
        cocos2d::Vec2 pagePosition;
    };

    cocos2d::ui::PageView* pages = nullptr;
    std::array<BuyTitlteBtn*, kCount> tabs{};
    std::array<cocos2d::ui::ImageView*, kCount> lines{};
    std::array<ChatMessageDialogFriendGridview*, kCount> grids{};
    // Runs after a tab took the focus (the chat dialog's focus area).
    std::function<void()> afterFocus;

    // Builds tabs, underlines and pages into `parent`; the pages hand the
    // picked friend to `onSelected`; `owner` goes when a page opens the
    // friends scene.
    static std::shared_ptr<RelationTabs> build(cocos2d::ui::Layout* parent, const Layout& look,
                                               std::function<void(ptc::userinfo)> onSelected, Dialog* owner);

    void onFocused(int index, cocos2d::ui::Widget* gained);
    void onClicked(int index);

private:
    void showPage(int index, bool whitenSelf);
};
