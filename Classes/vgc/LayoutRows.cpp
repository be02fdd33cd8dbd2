/*
 * Implements the layout row and the routines that keep a list of rows in line with the store. Row
 * i stands for record i, and a "new" row may follow the last one; relabelling and removal rely on
 * that order. A selection travels as a custom event with the row as its data: each row ticks or
 * unticks itself, so the sender needs no knowledge of the row ticked before. The remaining
 * functions build the dialogs around such lists and find, hide or close them by node name.
 */
#include "vgc/LayoutRows.h"

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "purchase/BuyVipScene.h"
#include "purchase/GameBuySVIPDialog.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "userinfo/EditDialogFrame.h"
#include "vgc/CustomVGCDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

USING_NS_CC;

const Color4B VgcLayoutRow::kNormal(255, 255, 255, 255);
const Color4B VgcLayoutRow::kSelected(35, 170, 55, 255);
const Color4B VgcLayoutRow::kNewRow(188, 188, 188, 255);

// To be called from a subclass's init, before any other method here, since those use the label and
// sprites without a check. Fails when a sprite frame is missing.
bool VgcLayoutRow::initRow(const Size& size, float backgroundShare, bool selectionMakesCurrent) {
    if (!Layout::init()) return false;
    makesCurrent = selectionMakesCurrent;
    setContentSize(size);
    setFocusEnabled(true);
    setTouchEnabled(true);

    background = ui::ImageView::create("rechargeitem_bk.png", ui::Widget::TextureResType::PLIST);
    background->setScale9Enabled(true);
    // With a row of 465 x 83.4 and a share of 0.9 the background is 418.5 x 75.06.
    background->setContentSize(Size(size.width * backgroundShare, size.height * backgroundShare));
    background->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(background);

    // Tick and plus share one spot, and at most one of them is to be visible. They and the label
    // sit at z-order 1, above the backgrounds.
    const Vec2 mark(65, size.height / 2);
    tick = Sprite::createWithSpriteFrameName("game_menu_tick.png");
    plus = Sprite::createWithSpriteFrameName("plus_gray_circular.png");
    for (Sprite* sprite : {tick, plus}) {
        if (!sprite) return false;
        sprite->setPosition(mark);
        sprite->setScale(1.2f);
        sprite->setVisible(false);
        addChild(sprite, 1);
    }

    label = Label::createWithSystemFont("", "", 40);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(98, size.height / 2));
    label->setTextColor(kNormal);
    addChild(label, 1);

    addClickEventListener([this](Ref*) { onClick(); });
    auto* listener = EventListenerCustom::create(CustomVGCDialog::kEventSelectItem, [this](EventCustom* event) {
        auto* selected = static_cast<VgcLayoutRow*>(event->getUserData());
        // Null data announces an added record, which is for the list's owner to handle, not for
        // the rows.
        if (!selected) return;
        if (selected == this) {
            // Done by the selected row alone, so the current name is set once per event.
            if (makesCurrent) CustomVirtualGameControllerManagement::setCurrentName(getLabelText());
            markSelected(true);
        } else if (!isNewRow()) {
            // The "new" row is passed over, because unticking would turn its grey label white.
            markSelected(false);
        }
    });
    // Tied to this node: the listener pauses while the row is off the stage and goes away with it.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

std::string VgcLayoutRow::getLabelText() const { return label->getString(); }

void VgcLayoutRow::setLabelText(const std::string& text) { label->setString(text); }

void VgcLayoutRow::makeNewRow() {
    plus->setVisible(true);
    tick->setVisible(false);
    setLabelText(Utils::getString("soft_controller_management_new"));
    label->setTextColor(kNewRow);
}

// The plus sprite's own visible flag is the only record of the row's kind. Hiding a parent dialog
// doesn't change that flag.
bool VgcLayoutRow::isNewRow() const { return plus->isVisible(); }

bool VgcLayoutRow::isTicked() const { return tick->isVisible(); }

// Not for the "new" row, whose grey colour it would overwrite.
void VgcLayoutRow::markSelected(bool selected) {
    tick->setVisible(selected);
    label->setTextColor(selected ? kSelected : kNormal);
}

namespace vgc_rows {

namespace {

VgcLayoutRow* layoutRow(RowMaker make, const std::string& name) {
    VgcLayoutRow* row = make();
    if (row) row->setLabelText(name);
    return row;
}

void appendNewRow(ui::ListView* list, RowMaker make) {
    if (VgcLayoutRow* row = make()) {
        row->makeNewRow();
        list->pushBackCustomItem(row);
    }
}

int rowCount(ui::ListView* list) { return static_cast<int>(list->getItems().size()); }

} // namespace

// Adds to whatever the list already holds. The limit is not applied here: ten records give eleven
// rows, and the next keepLimit drops the "new" one.
void fill(ui::ListView* list, RowMaker make) {
    for (const auto& record : CustomVirtualGameControllerManagement::getInstance()->getConfigList()) {
        if (auto* row = layoutRow(make, record.first)) list->pushBackCustomItem(row);
    }
    appendNewRow(list, make);
}

// A negative index also gives null, so callers may pass count - 1 for an empty list or index - 1
// for the first row.
VgcLayoutRow* rowAt(ui::ListView* list, int index) {
    if (index < 0 || index >= rowCount(list)) return nullptr;
    return dynamic_cast<VgcLayoutRow*>(list->getItem(static_cast<ssize_t>(index)));
}

// Four layouts and the "new" row hold, and so do ten rows of either kind. Five layouts without a
// "new" row don't, nor do eleven rows.
bool withinLimit(ui::ListView* list) {
    const int n = rowCount(list);
    if (n > kMaxRows) return false;
    VgcLayoutRow* last = rowAt(list, n - 1);
    return n >= kMaxRows || (last && last->isNewRow());
}

// Changes one row per call, so thirteen rows take three calls to come down to ten. When one of ten
// layouts is removed, nine rows remain without a "new" one, and the next call adds it.
void keepLimit(ui::ListView* list, RowMaker make) {
    const int n = rowCount(list);
    if (n > kMaxRows) {
        list->removeLastItem();
        list->forceDoLayout();
        list->jumpToBottom();
        return;
    }
    VgcLayoutRow* last = rowAt(list, n - 1);
    if ((!last || !last->isNewRow()) && n < kMaxRows) appendNewRow(list, make);
}

void select(VgcLayoutRow* row) {
    ui_thread::dispatch(CustomVGCDialog::kEventSelectItem, row);
}

// Three layouts and the "new" row become four layouts and a "new" row. From nine layouts the
// result is eleven rows for a moment, until keepLimit takes the last one off.
void appendLastRecord(ui::ListView* list, RowMaker make) {
    auto& records = CustomVirtualGameControllerManagement::getInstance()->getConfigList();
    if (records.empty()) return;
    auto* row = layoutRow(make, records.back().first);
    if (!row) return;
    row->markSelected(true);
    VgcLayoutRow* last = rowAt(list, rowCount(list) - 1);
    if (last && last->isNewRow()) list->removeLastItem();
    list->pushBackCustomItem(row);
    // The row listens from the end of this dispatch on: what its own
    // selection would do is done here.
    if (row->selectionMakesCurrent()) {
        CustomVirtualGameControllerManagement::setCurrentName(row->getLabelText());
    }
    appendNewRow(list, make);
    // Laid out now, so the bottom is that of the rows just added.
    list->forceDoLayout();
    list->jumpToBottom();
    // Unticks the row selected before and gives the list's owner the new name.
    select(row);
}

// Matches by position, not by name, as the old name is already gone from the store after a rename.
void relabel(ui::ListView* list) {
    const auto& records = CustomVirtualGameControllerManagement::getInstance()->getConfigList();
    for (size_t i = 0; i < records.size(); ++i) {
        VgcLayoutRow* row = rowAt(list, static_cast<int>(i));
        if (!row || row->isNewRow()) break;  // more records than rows
        row->setLabelText(records[i].first);
    }
}

// With rows A, B, C and "new", removing index 1 returns C, and removing index 2 returns B.
// Removing the only layout also returns null, though the row is gone. The removed pointer must not
// be used after removeItem, which may free it.
VgcLayoutRow* removeRow(ui::ListView* list, int index) {
    VgcLayoutRow* removed = rowAt(list, index);
    if (!removed || removed->isNewRow()) return nullptr;
    list->removeItem(static_cast<ssize_t>(index));
    VgcLayoutRow* next = rowAt(list, index);
    if (!next || next->isNewRow()) next = rowAt(list, index - 1);
    return next;
}

VgcLayoutRow* tickedRow(ui::ListView* list) {
    for (int i = 0; i < rowCount(list); ++i) {
        VgcLayoutRow* row = rowAt(list, i);
        if (row && !row->isNewRow() && row->isTicked()) return row;
    }
    return nullptr;
}

void selectCurrentSoon(ui::ListView* list) {
    const std::string current = CustomVirtualGameControllerManagement::currentName();
    for (int i = 0; i < rowCount(list); ++i) {
        VgcLayoutRow* row = rowAt(list, i);
        if (!row || row->isNewRow() || row->getLabelText() != current) continue;
        // The reference keeps the row alive until the posted call has run, even if its list is
        // destroyed first.
        ui_thread::post([hold = RefPtr<VgcLayoutRow>(row)] {
            // A list left before this pass frees nothing under us, and selects nothing.
            if (hold->isRunning()) select(hold.get());
        });
    }
}

CustomVGCDialog* newLayoutDialog() {
    auto* dialog = CustomVGCDialog::create();
    if (!dialog) return nullptr;
    dialog->setTitle(Utils::getString("soft_controller_management_dialog_name"));
    dialog->setTip(Utils::getString("soft_controller_management_dialog_new_tip"));
    dialog->setInputText(Utils::getString("soft_controller_management_default_name"));
    return dialog;
}

CustomVGCDialog* renameDialog(const std::string& name) {
    auto* dialog = CustomVGCDialog::create();
    if (!dialog) return nullptr;
    dialog->setTitle(Utils::getString("soft_controller_management_dialog_rename"));
    dialog->setTip(Utils::getString("soft_controller_management_dialog_rename_tip"));
    dialog->setOldName(name);
    dialog->setInputText(name);
    return dialog;
}

// A missing picture is left out and the frame still comes back, so callers need no null check for
// that. The bar is added second to draw over the background.
ui::Layout* dialogFrame() {
    const Size size(1150, 785);
    auto* content = ui::Layout::create();
    content->setContentSize(size);
    if (auto* frame = ui::Scale9Sprite::createWithSpriteFrameName("dialog_content_background.png")) {
        frame->setContentSize(size);
        frame->setAnchorPoint(Vec2::ZERO);
        content->addChild(frame);
    }
    if (auto* bar = ui::Scale9Sprite::createWithSpriteFrameName("dialog_title_background.png")) {
        bar->setContentSize(Size(size.width, 77));
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(Vec2(0, 682));
        content->addChild(bar);
    }
    return content;
}

// `onClick` must not be empty, since it is called without a check.
ui::Button* addListButton(Node* parent, const char* titleKey, const Vec2& centre, std::function<void()> onClick) {
    auto* button = ui::Button::create("button_normal.png", "button_select.png", "", ui::Widget::TextureResType::PLIST);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setPosition(centre);
    button->setFocusEnabled(true);
    button->addClickEventListener([onClick = std::move(onClick)](Ref*) { onClick(); });
    parent->addChild(button);
    return button;
}

void offerVip(std::function<void()> buy) {
    auto* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setMessage(Utils::getString("soft_controller_management_buy_vip_tip"));
    // Closing waits for the end of the frame because this callback belongs to a button of the
    // message itself. The message is captured as a plain pointer: an owning one held by its own
    // button would keep it alive for good.
    message->addButton(Utils::getString("common_cancel"), [message](Ref*) { edit_dialog::closeSoon(message); }, false);
    message->addButton(Utils::getString("soft_controller_management_buy_vip"),
                       [message, buy = std::move(buy)](Ref*) {
                           // The purchase opens first and the message closes afterwards. `buy`
                           // must not be empty.
                           buy();
                           edit_dialog::closeSoon(message);
                       },
                       false);
    message->show();
}

void showBuyVip() {
    offerVip([] {
        // Pushing keeps the present scene underneath, to return to when the page is popped.
        if (auto* scene = BuyVipScene::create()) Director::getInstance()->pushScene(scene);
    });
}

// Only the pointer to the name is kept until the click, so pass a string that lives that long,
// such as a literal. Cancelling leaves the dialog visible.
void showGameBuyVip(const char* dialogName) {
    offerVip([dialogName] {
        // The list stays hidden behind the purchase and after it.
        setDialogShown(dialogName, false);
        if (auto* dialog = GameBuySVIPDialog::create(nullptr, false)) dialog->show();
    });
}

// Looks at the scene's direct children only; a dialog nested deeper is not found.
Node* findDialog(const char* name) {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(name) : nullptr;
}

void setDialogShown(const char* name, bool shown) {
    if (Node* dialog = findDialog(name)) dialog->setVisible(shown);
}

void closeDialog(const char* name) {
    // A node of that name that isn't a Dialog is left alone, and so is a missing one.
    if (auto* dialog = dynamic_cast<Dialog*>(findDialog(name))) edit_dialog::closeSoon(dialog);
}

} // namespace vgc_rows
