// One entry of the store's category column: the category's name, a red dot
// while it has news, a highlight while it holds the focus. A click selects
// it (green name, the others grey), shows its page and tells the server the
// news were seen; resting the gamepad focus on it for 0.8 s selects it too,
// and a focus moving into the column from a page lands on the selected one.
#pragma once

#include "api/records/calls_shop.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Sprite;
}  // namespace cocos2d

// The store's selection events.
constexpr char kNinjaStoreUpdate[] = "NINJASTROESCENE_UPDATE";                      // int* index
constexpr char kNinjaStoreChangeFocused[] = "NINJASTROESCENE_CHANGE_FOCUSED";       // the selected entry
constexpr char kNinjaStoreFindFocused[] = "NINJASTROESCENE_FIND_FOCUSED";           // none
constexpr char kNinjaStoreFocusToRight[] = "NINJASTROESCENE_CHANGE_FOCUS_TO_RIGHT";  // none

class NinjaStoreCategorySeries : public cocos2d::ui::Layout {
public:
    static constexpr int kNameTag = 121;
    static constexpr int kRedDotTag = 101;
    // How long the gamepad focus rests on an entry before it is selected.
    static constexpr float kRestSeconds = 0.8f;

    static NinjaStoreCategorySeries* create(const ptc::ninja_store_category_entity& category, int index);
    bool init() override;

    bool isSelected() const;
    int getIndex() const { return index; }
    const ptc::ninja_store_category_entity& getCategory() const { return category; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::Sprite* getRedDot() const { return redDot; }
    cocos2d::ui::ImageView* getHighlight() const { return highlight; }

protected:
    friend struct CreateNodeAccess;
    NinjaStoreCategorySeries(const ptc::ninja_store_category_entity& category, int index)
        : category(category), index(index) {}

private:
    void onClick();
    void onFocus(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained);

    const cocos2d::Color3B selectedColour{37, 171, 48};
    ptc::ninja_store_category_entity category;
    int index;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::Sprite* redDot = nullptr;
    cocos2d::ui::ImageView* highlight = nullptr;
};
