#pragma once

#include <string>
#include <vector>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The explanation strip under the first tab of the multi-player invitation
// list: the service's tip pictures stacked vertically, one page at a time.
// The arrows, the keyboard's arrow keys and the D-pad step through them while
// the strip has the focus, and stepping past either end wraps round.
class GameLanTipsLoopLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1300;
    static constexpr float kHeight = 855;

    static GameLanTipsLoopLayout* create(std::vector<std::string> tips);

    ~GameLanTipsLoopLayout() override;
    bool init() override;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    void showNext();
    void showPrevious();

    const std::vector<std::string>& getTips() const { return tips; }
    // The page the page view last reported; steps start from it.
    int getCurrentPage() const { return currentPage; }
    cocos2d::ui::ImageView* getUpArrow() const { return upArrow; }
    cocos2d::ui::ImageView* getDownArrow() const { return downArrow; }
    cocos2d::ui::ImageView* getSelectionFrame() const { return selectionFrame; }
    cocos2d::ui::PageView* getPageView() const { return pageView; }

private:
    friend struct CreateNodeAccess;
    explicit GameLanTipsLoopLayout(std::vector<std::string> pictures) : tips(std::move(pictures)) {}
    void onPageReported();
    void installKeys();

    std::vector<std::string> tips;
    int currentPage = 0;
    cocos2d::ui::ImageView* selectionFrame = nullptr;
    cocos2d::ui::ImageView* upArrow = nullptr;
    cocos2d::ui::ImageView* downArrow = nullptr;
    cocos2d::ui::PageView* pageView = nullptr;
};
