#include "vgc/CustomVGCSaveDialog.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "userinfo/EditDialogFrame.h"
#include "vgc/CustomVGCDialog.h"
#include "vgc/CustomVGCGameDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

#include <new>

USING_NS_CC;

namespace {

void coverCurrent() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* event :
         {CustomVGCDialog::kEventSave, CustomVGCDialog::kEventChangeToNormal, CustomVGCDialog::kEventExitAfterSave}) {
        dispatcher->dispatchCustomEvent(event, nullptr);
    }
}

void askToCover() {
    auto* message = DialogMessage::create(nullptr);
    if (!message) return;
    const std::string name = CustomVirtualGameControllerManagement::currentName();
    message->setMessage(Utils::formatLocalized("soft_controller_management_cover_warning", name.c_str()));
    // Covering a layout is for the player to choose: no button is lit; the
    // first arrow lights 取消.
    message->lightNoButton();
    message->setKeepingAnswer(message->addButton(
        Utils::getString("common_cancel"), [message](Ref*) { edit_dialog::closeSoon(message); }, false));
    message->addButton(Utils::getString("common_sure"),
                       [message](Ref*) {
                           coverCurrent();
                           // Gone first, so the message's closing finds nothing to show again.
                           vgc_rows::closeDialog(CustomVGCSaveDialog::kName);
                           edit_dialog::closeSoon(message);
                       },
                       false);
    // Cancel, B, Escape or a touch outside: back to the list.
    message->setDismissCallback([](Dialog*) {
        vgc_rows::setDialogShown(CustomVGCSaveDialog::kName, true);
        return true;
    });
    message->show();
}

} // namespace

CustomVGCSaveDialogItem* CustomVGCSaveDialogItem::create() {
    return createNode<CustomVGCSaveDialogItem>();
}

// The in-game row's look; selecting also makes the layout current.
bool CustomVGCSaveDialogItem::init() {
    return initRow(Size(CustomVGCGameDialogItem::kWidth, CustomVGCGameDialogItem::kHeight), 1.0f, true);
}

void CustomVGCSaveDialogItem::onClick() {
    if (!MyUser::isVip()) {
        vgc_rows::showGameBuyVip(CustomVGCSaveDialog::kName);
        return;
    }
    vgc_rows::setDialogShown(CustomVGCSaveDialog::kName, false);
    if (!isNewRow()) {
        // The picked layout is current and uploaded before the question.
        vgc_rows::select(this);
        askToCover();
        return;
    }
    auto* dialog = CustomVGCDialog::create();
    if (!dialog) return;
    dialog->setTitle(Utils::getString("soft_controller_management_list_in_save_name"));
    dialog->setTip(Utils::getString("soft_controller_management_dialog_new_tip"));
    // Saved or not, the save dialog's work ends with the name dialog.
    dialog->setDismissCallback([](Dialog*) {
        vgc_rows::closeDialog(CustomVGCSaveDialog::kName);
        return true;
    });
    dialog->show();
}

CustomVGCSaveDialog* CustomVGCSaveDialog::create() {
    return createNode<CustomVGCSaveDialog>();
}

bool CustomVGCSaveDialog::init() { return initList(kName, 624, 529.4f, CustomVGCSaveDialogItem::make); }
