/*
 * Builds the in-game layout list and reacts to its clicks. A row click opens the VIP offer,
 * selects the layout or asks for a new layout's name, and the three buttons act on the name held
 * in selected. Each question covers the list: the list is hidden first, and the covering dialog's
 * dismiss callback shows it again, finding it by name rather than by pointer. The layout store is
 * changed directly, and the rest of the game hears of it through the change-use event.
 */
#include "vgc/CustomVGCGameDialog.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "userinfo/EditDialogFrame.h"
#include "vgc/CustomVGCDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

#include <glog/logging.h>

#include <new>

USING_NS_CC;

namespace {

CustomVirtualGameControllerManagement* store() { return CustomVirtualGameControllerManagement::getInstance(); }

// The payload is the address of a std::string when a row has been selected, and null after a use,
// a deletion or the closing of the list. A listener has to tell the two cases apart.
void changeUse(void* name) {
    ui_thread::dispatch(CustomVGCGameDialog::kEventChangeUse, name);
}

// The list comes back when the dialog over it closes.
bool showList(Dialog*) {
    vgc_rows::setDialogShown(CustomVGCGameDialog::kName, true);
    return true;
}

} // namespace

CustomVGCGameDialogItem* CustomVGCGameDialogItem::create() {
    return createNode<CustomVGCGameDialogItem>();
}

// The false keeps selection apart from use: clicking a row here leaves the current layout as it
// is, where the save dialog's rows pass true and switch it.
bool CustomVGCGameDialogItem::init() { return initRow(Size(kWidth, kHeight), 1.0f, false); }

// The VIP check comes before the row kind is looked at, so it covers the "new" row too. The name
// dialog is tested for null before the list is hidden, as without a dialog there would be no
// dismissal to bring the list back.
void CustomVGCGameDialogItem::onClick() {
    if (!MyUser::isVip()) {
        vgc_rows::showGameBuyVip(CustomVGCGameDialog::kName);
        return;
    }
    if (!isNewRow()) {
        vgc_rows::select(this);
        return;
    }
    auto* dialog = vgc_rows::newLayoutDialog();
    if (!dialog) return;
    vgc_rows::setDialogShown(CustomVGCGameDialog::kName, false);
    dialog->setDismissCallback(showList);
    dialog->show();
}

CustomVGCGameDialog* CustomVGCGameDialog::create() {
    return createNode<CustomVGCGameDialog>();
}

bool CustomVGCGameDialog::init() {
    if (!initList(kName, 634, 477, CustomVGCGameDialogItem::make)) return false;
    setDismissCallback([](Dialog*) {
        changeUse(nullptr);
        return true;
    });
    // The order fixes the indexes getButton takes: 0 deletes, 1 renames, 2 uses. dx is the offset
    // from the middle at x 575, so the buttons stand at x 216, 575 and 934.
    const struct {
        const char* key;
        float dx;
        void (CustomVGCGameDialog::*action)();
    } specs[] = {{"soft_controller_management_delete", -359, &CustomVGCGameDialog::onDelete},
                 {"soft_controller_management_rename", 0, &CustomVGCGameDialog::onRename},
                 {"soft_controller_management_use", 359, &CustomVGCGameDialog::onUse}};
    for (const auto& spec : specs) {
        const auto action = spec.action;
        buttons.push_back(vgc_rows::addListButton(frame, spec.key, Vec2(575 + spec.dx, 94),
                                                  [this, action] { (this->*action)(); }));
    }
    return true;
}

// The event carries the address of a local copy, which is valid only until this method returns.
void CustomVGCGameDialog::onSelected() {
    std::string name = *selected;
    changeUse(&name);
}

// The name is stored before the event goes out, so a listener that asks for currentName() gets the
// new choice.
void CustomVGCGameDialog::onUse() {
    CustomVirtualGameControllerManagement::setCurrentName(*selected);
    changeUse(nullptr);
    edit_dialog::closeSoon(this);
}

void CustomVGCGameDialog::onRename() {
    auto* dialog = vgc_rows::renameDialog(*selected);
    if (!dialog) return;
    setVisible(false);
    dialog->setDismissCallback(showList);
    dialog->show();
}

void CustomVGCGameDialog::onDelete() {
    // The last layout must stay: deleting needs another row to select and, if the deleted layout
    // was in use, another name to make current.
    if (store()->getConfigList().size() == 1) {
        ToastManager::showKey("soft_controller_management_cannot_delete_tip");
        return;
    }
    auto* message = DialogMessage::create(nullptr);
    if (!message) return;
    setVisible(false);
    message->setMessage(Utils::formatLocalized("soft_controller_management_dialog_delete", selected->c_str()));
    // Deleting is for the player to choose: no button is lit; the first
    // arrow lights 取消.
    message->lightNoButton();
    message->setKeepingAnswer(message->addButton(
        Utils::getString("common_cancel"), [message](Ref*) { edit_dialog::closeSoon(message); }, false));
    // The message finds the list by its name: it may outlive it.
    message->addButton(Utils::getString("common_sure"),
                       [message, name = selected](Ref*) {
                           // Copied by value, because selecting the next row further down can
                           // change the string behind selected. The index is taken before
                           // removeConfig, since afterwards the name is no longer found.
                           const std::string deleted = *name;
                           const int index = store()->indexOfConfig(deleted);
                           if (!store()->removeConfig(deleted)) {
                               LOG(WARNING) << "delete config false.";
                           } else {
                               auto* list = dynamic_cast<CustomVGCGameDialog*>(
                                   vgc_rows::findDialog(CustomVGCGameDialog::kName));
                               VgcLayoutRow* next = list ? vgc_rows::removeRow(list->getList(), index) : nullptr;
                               if (next) {
                                   // Only a deleted layout that was in use passes its role on;
                                   // deleting another one leaves the current name alone. This runs
                                   // before select, so the upload and the event follow a settled
                                   // choice.
                                   if (CustomVirtualGameControllerManagement::currentName() == deleted) {
                                       CustomVirtualGameControllerManagement::setCurrentName(next->getLabelText());
                                   }
                                   vgc_rows::select(next);  // which uploads the list
                               } else {
                                   // A layout past the rows shown: no row changes, the list still goes up.
                                   store()->saveToServer();
                               }
                               changeUse(nullptr);
                           }
                           edit_dialog::closeSoon(message);
                       },
                       false);
    message->setDismissCallback(showList);
    message->show();
}
