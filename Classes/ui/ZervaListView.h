#pragma once

#include <functional>

#include "ui/UIListView.h"

// The engine's list with paging: when the user has scrolled to the bottom
// end while paging is armed, a loading footer row is appended and the
// owner's onLoadMore runs once; the owner removes the footer when the page
// arrives and arms paging again when the server has more.
class ZervaListView : public cocos2d::ui::ListView {
public:
    static ZervaListView* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // true: arms paging 1.5 s later (the delay keeps a page that has just
    // been appended from asking for the next one at once); false: disarms
    // now, but leaves a pending arming as it is.
    void setLoadMoreEnabled(bool enabled);
    void removeLoadMoreFooter();

    bool isLoadMoreArmed() const { return loadMoreArmed; }
    cocos2d::ui::Layout* getLoadMoreFooter() const { return footer; }

    std::function<void()> onLoadMore;

protected:
    bool isUpdateIdle() const override;

private:
    void addFooter();

    bool loadMoreRequested = false;
    cocos2d::ui::Layout* footer = nullptr;
    bool loadMoreArmed = false;
};
