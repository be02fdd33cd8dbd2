#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {

// A vertical picker wheel: a column of item widgets that comes to rest with
// one item, the selection, centred on the picker's middle line. Items near
// the line are drawn larger and more opaque. Each item has its own
// selection callback. The picker does not clip; its owner's frame does.
class VerticalGallery : public Layout {
public:
    using Callback = std::function<void(int, Widget*)>;

    static VerticalGallery* create();
    ~VerticalGallery() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void insertItem(int index, Widget* item, Callback callback);
    void removeItem(int index);
    void removeAllItems();
    void scrollToIndex(int index, float duration);
    void selectNext(float duration);
    void selectPrevious(float duration);
    int getSelectedIndex() const { return selectedIndex; }
    int getItemCount() const { return static_cast<int>(items.size()); }
    Widget* getItem(int index) const;
    void setNormalScale(float x, float y);
    void setSelectedScale(float x, float y);
    bool isScrolling() const { return scrollDuration > 0; }
    Layout* getContainer() const { return container; }

    Callback onSelected;

private:
    struct Item {
        Widget* widget = nullptr;
        Callback callback;
    };

    void onTouch(TouchEventType type);
    Vec2 centringOffset(int index) const;
    float heightBelow(int index) const;
    void restackFrom(int index);
    void takeOut(int index);
    void emphasise();
    // Where the items stood for their emphasis: while neither it nor a
    // scroll changes, the per-frame update has nothing to do.
    std::vector<float> emphasisPlaces() const;
    int landingItem(float line) const;

    bool clearing = false;
    Layout* container = nullptr;
    std::vector<std::unique_ptr<Item>> items;
    int selectedIndex = 0;
    float scrollDuration = 0;
    float scrollTime = 0;
    float scrollDirection = 0;
    float startSpeed = 0;
    float acceleration = 0;
    Vec2 normalScale = Vec2(1, 1);
    Vec2 selectedScale = Vec2(1.1f, 1.1f);
    uint8_t normalOpacity = 200;
    uint8_t selectedOpacity = 255;
    float emphasisRange = 0.5f;
    Vec2 dragStart;
    Vec2 touchStart;
    std::vector<float> emphasised;
};

} // namespace ui
} // namespace cocos2d
