#pragma once

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

#include <functional>
#include <string>

class CustomVGCDialog;
namespace cocos2d {
class Label;
class Sprite;
} // namespace cocos2d

// One row of a list of the user's controller layouts: the layout's name
// with a tick on the selected layout, or, with a grey "+", the row that
// adds a layout. Each row listens to "VGC_MANAGEMENT_SELECT_ITEM": the row
// named in the event is ticked and turns green, the other layout rows go
// white. The lists differ in their rows' size, in what a click does and in
// whether a selected row also becomes the layout in use.
class VgcLayoutRow : public cocos2d::ui::Layout {
public:
    static const cocos2d::Color4B kNormal;
    static const cocos2d::Color4B kSelected;
    static const cocos2d::Color4B kNewRow;

    std::string getLabelText() const;
    void setLabelText(const std::string& text);
    // Shows the "+" and the grey "new layout" text.
    void makeNewRow();
    bool isNewRow() const;
    bool isTicked() const;
    // Tick and green label, or no tick and white label.
    void markSelected(bool selected);
    bool selectionMakesCurrent() const { return makesCurrent; }
    cocos2d::Label* getLabel() const { return label; }

protected:
    // The background covers `backgroundShare` of the row, centred.
    bool initRow(const cocos2d::Size& size, float backgroundShare, bool selectionMakesCurrent);
    virtual void onClick() = 0;

    cocos2d::ui::ImageView* background = nullptr;

private:
    cocos2d::Sprite* tick = nullptr;
    cocos2d::Sprite* plus = nullptr;
    cocos2d::Label* label = nullptr;
    bool makesCurrent = false;
};

// What the layout lists share: rows built from the store's list, with the
// "new" row at the end while fewer than ten layouts are shown.
namespace vgc_rows {

constexpr int kMaxRows = 10;
using RowMaker = VgcLayoutRow* (*)();

// Rows for the store's records, then the "new" row.
void fill(cocos2d::ui::ListView* list, RowMaker make);
// Keeps at most ten rows and brings the "new" row back below ten (run each frame).
void keepLimit(cocos2d::ui::ListView* list, RowMaker make);
// keepLimit would change nothing: the pages' per-frame check leaves a
// resting loop alone while this holds.
bool withinLimit(cocos2d::ui::ListView* list);
// The row at that index, null past the end.
VgcLayoutRow* rowAt(cocos2d::ui::ListView* list, int index);
// A record was appended by the name dialog: its row replaces the "new"
// row, ticked (and made current where selecting does so) and selected; a
// new "new" row follows.
void appendLastRecord(cocos2d::ui::ListView* list, RowMaker make);
// Sets the labels of the rows that exist from the store's names.
void relabel(cocos2d::ui::ListView* list);
// Removes the row of the record at `index` and returns the row that takes
// the selection: the one that moved up, or the one before when the last
// layout row went. Null, and nothing removed, when the record has no row.
VgcLayoutRow* removeRow(cocos2d::ui::ListView* list, int index);
// The ticked layout row, null with none.
VgcLayoutRow* tickedRow(cocos2d::ui::ListView* list);
// Announces the row as selected.
void select(VgcLayoutRow* row);
// Posts the selection of the current layout's row to the next pass of the
// loop; it acts only while the row is still on the screen.
void selectCurrentSoon(cocos2d::ui::ListView* list);

// The name dialog's jobs, not yet shown.
CustomVGCDialog* newLayoutDialog();
CustomVGCDialog* renameDialog(const std::string& name);
// The frame of the layout dialogs (1150 x 785 with a title bar), no title.
cocos2d::ui::Layout* dialogFrame();
// A button of the shared pictures under a list, its localized title 36
// points, centred at `centre` in `parent`.
cocos2d::ui::Button* addListButton(cocos2d::Node* parent, const char* titleKey, const cocos2d::Vec2& centre,
                                   std::function<void()> onClick);

// The membership offer over the running scene; "buy" runs `buy`.
void offerVip(std::function<void()> buy);
// Outside a game: the buy-VIP page.
void showBuyVip();
// In a game: the dialog of that node name hides and the in-game
// membership dialog opens over it.
void showGameBuyVip(const char* dialogName);

// The dialog of that node name among the running scene's children.
cocos2d::Node* findDialog(const char* name);
void setDialogShown(const char* name, bool shown);
// Closes it at the end of the frame, when it is there.
void closeDialog(const char* name);

} // namespace vgc_rows
