#pragma once

#include "ui/UILayout.h"

#include <string>

namespace cocos2d {
class Label;
class Sprite;
namespace ui {
class ImageView;
class ListView;
} // namespace ui
} // namespace cocos2d

// One row of a list of the user's controller layouts: the layout's name
// with a tick on the layout in use, or, with a grey "+", the row that adds
// a layout. Each row listens to "VGC_MANAGEMENT_SELECT_ITEM": the row named
// in the event becomes the layout in use (tick, green), the others go
// white.
class ListViewItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 465.0f;
    static constexpr float kHeight = 83.4f;
    static const cocos2d::Color4B kNormal;
    static const cocos2d::Color4B kSelected;
    static const cocos2d::Color4B kNewRow;

    static ListViewItemLayout* create();
    // The row that adds a layout.
    static ListViewItemLayout* createNewRow();

    bool init() override;

    std::string getLabelText() const;
    void setLabelText(const std::string& text);
    bool isNewRow() const;
    bool isTicked() const;
    // Tick and green label, or no tick and white label.
    void markSelected(bool selected);
    cocos2d::Label* getLabel() const { return label; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void onClick();

    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* selectFrame = nullptr;
    cocos2d::Sprite* tick = nullptr;
    cocos2d::Sprite* plus = nullptr;
    cocos2d::Label* label = nullptr;
};

// What the layout lists share: rows built from the store's list, with the
// "new" row at the end while fewer than ten layouts are shown.
namespace vgc_rows {

constexpr int kMaxRows = 10;

// Rows for the store's records, then the "new" row.
void fill(cocos2d::ui::ListView* list);
// Keeps at most ten rows and brings the "new" row back below ten (run each frame).
void keepLimit(cocos2d::ui::ListView* list);
// The row at that index, null past the end.
ListViewItemLayout* rowAt(cocos2d::ui::ListView* list, int index);
// A record was appended by the name dialog: its row replaces the "new"
// row, is made current and selected; a new "new" row follows.
void appendLastRecord(cocos2d::ui::ListView* list);
// Sets the labels of the rows that exist from the store's names.
void relabel(cocos2d::ui::ListView* list);
// Removes the row of the record at `index` and selects the row that moved
// up, or the one before when the last layout went.
void removeAndSelectNext(cocos2d::ui::ListView* list, int index);
// Announces the row as selected.
void select(ListViewItemLayout* row);
// Posts the selection of the current layout's row to the next pass of the
// loop; it acts only while the row is still on the screen.
void selectCurrentSoon(cocos2d::ui::ListView* list);
// The buy-VIP message over the running scene.
void showBuyVip();

} // namespace vgc_rows
