#pragma once

#include <functional>

#include "ui/UIListView.h"

// The vertical list of every menu over a running or watched game: the
// in-game menu, the spectator panel and the sub-lists their entries open.
// It keeps its entries' looks in step with the keyboard/gamepad focus and
// turns a click into the entry's activation.
class GMenu : public cocos2d::ui::ListView {
public:
    // leftFocusWidget: for a sub-list the entry that opens it (pressing left
    // in the sub-list returns there); null for a top-level menu.
    static GMenu* create(cocos2d::ui::Widget* leftFocusWidget);

    bool init() override;

    // Appends an entry below the others and makes its click activate it.
    void addItem(cocos2d::ui::Widget* item);
    // Wraps the focus from the last entry to the first and back.
    void linkFocusRing();

    void setCloseCallback(std::function<void()> callback) { closeCallback = std::move(callback); }
    std::function<void()> getCloseCallback() const { return closeCallback; }

private:
    friend struct CreateNodeAccess;
    explicit GMenu(cocos2d::ui::Widget* leftFocusWidget) : leftFocusWidget(leftFocusWidget) {}

    bool isOwnEntry(cocos2d::ui::Widget* widget);
    void onFocusChanged(cocos2d::ui::Widget* gained);
    void onItemClicked(cocos2d::ui::Widget* item);
    void close();

    cocos2d::ui::Widget* leftFocusWidget;
    std::function<void()> closeCallback;
};
