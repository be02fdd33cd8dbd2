#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {
class ListView;
}
} // namespace cocos2d

// One page at a time under a bar of tab buttons; a change slides the new
// page in from the side matching its direction and tells the owner.
class TabWidget : public cocos2d::ui::Layout {
public:
    enum BarPosition { kBarTop = 0, kBarBottom = 1, kBarLeft = 2, kBarRight = 3 };
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kSlideShare = 0.3f;
    // A plain name for the animation switch at call sites.
    static constexpr bool kAnimated = true;

    using TabChanged = std::function<void(int oldIndex, int newIndex)>;

    static TabWidget* create();

    bool init() override;
    void setContentSize(const cocos2d::Size& size) override;

    int barPosition = kBarTop;
    bool selectOnFocus = false;
    int itemsMargin = 0;

    void setBarOffset(int offset) { barOffset = offset; }
    void setSpacing(int value) { spacing = value; }
    void setTabChangedCallback(TabChanged callback) { tabChanged = std::move(callback); }

    void addTab(cocos2d::ui::Widget* tab, cocos2d::Node* page);
    void setSelectedIndex(int index, bool animated);
    int getTabCount() const { return static_cast<int>(tabs.size()); }
    int getSelectedIndex() const { return selectedIndex; }
    cocos2d::Node* getPage(int index) const;
    cocos2d::ui::Widget* getTab(int index) const;
    bool isTab(cocos2d::ui::Widget* widget) const;
    cocos2d::ui::ListView* getBar() const { return bar; }

protected:
    friend struct ::CreateNodeAccess;
    TabWidget();
    ~TabWidget() override;

private:
    void relayout();
    cocos2d::Vec2 pageOrigin() const;

    std::vector<std::pair<cocos2d::ui::Widget*, cocos2d::Node*>> tabs;
    cocos2d::ui::ListView* bar = nullptr;
    int barOffset = 0;
    int spacing = 0;
    int selectedIndex = -1;
    float barWidth = 0;
    float barHeight = 0;
    TabChanged tabChanged;
};
