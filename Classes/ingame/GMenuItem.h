#pragma once

#include <functional>

#include "ui/UILayout.h"

class GMenu;

// An entry of a GMenu. Its look follows the menu's focus: the focused entry,
// the entries whose open sub-list holds the focus, and the rest.
class GMenuItem : public cocos2d::ui::Layout {
public:
    enum MenuItemState { NORMAL = 0, FOCUSED = 1, OPENED = 2 };

    // The open sub-list is the entry's child under this tag.
    static constexpr int SUB_MENU_TAG = 450365;

    bool init() override;

    // Whether activating the entry opens a sub-list.
    virtual bool hasSubMenu() { return false; }
    // Runs the entry's action; true asks the menu to close.
    virtual bool activate() { return false; }

    void setStateCallback(std::function<void(MenuItemState)> callback) { stateCallback = std::move(callback); }
    void setState(MenuItemState state);

    void openSubMenu(GMenu* menu);
    cocos2d::Node* getSubMenu() const;
    void closeSubMenu();

    // Opens `entries` as this entry's sub-list, `entryWidth` wide, beside the
    // entry with its top edge level with the entry's; nothing when one is
    // already open. Always false, so the menu stays open.
    template <typename Entries>
    bool openSubMenuOf(float entryWidth, const Entries& entries);

private:
    void onFocusAnnounced(cocos2d::Node* focused);

    std::function<void(MenuItemState)> stateCallback;
};

// Announced by a menu whose entry just got the focus; the user data is that
// entry. Every entry on screen redraws its look from it.
extern const char* const GAME_MENU_UPDATE_STATUS;

#include "ingame/GMenu.h"

template <typename Entries>
bool GMenuItem::openSubMenuOf(float entryWidth, const Entries& entries) {
    if (getSubMenu()) return false;
    auto* menu = GMenu::create(this);
    if (!menu) return false;
    int count = 0;
    for (auto* entry : entries) {
        if (!entry) continue;
        menu->addItem(entry);
        ++count;
    }
    menu->linkFocusRing();
    menu->setBackGroundImage("game_menu_background.png", TextureResType::PLIST);
    menu->setBackGroundImageScale9Enabled(true);
    menu->setContentSize(cocos2d::Size(entryWidth, 70.0f * static_cast<float>(count)));
    menu->setAnchorPoint(cocos2d::Vec2(0, 1));
    const cocos2d::Size own = getContentSize();
    menu->setPosition(cocos2d::Vec2(own.width + 5, own.height));
    openSubMenu(menu);
    return false;
}
