/*
 * Decodes a pushed notice and shows it as a toast, as a dialog or not at all. The choice depends
 * on the record's display type and, for two of the types, on whether the game scene is on screen
 * at that moment.
 */
#include "lobby/LobbyNotice.h"

#include <glog/logging.h>

#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace {

enum class Shown { Nothing, Toast, Dialog };

// The cast gives null when no scene runs or when it is of another class; both count as no game, so
// a type 2 or 3 notice then becomes a dialog.
bool gameOnScreen() {
    auto* page = dynamic_cast<ZervaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    return page && page->getSceneClassName() == "GameScene";
}

Shown shownAs(const ptc::toast_entity& notice) {
    const int type = notice.has_display_type() ? notice.display_type() : 0;
    switch (type) {
        case 0: return Shown::Toast;
        case 1: return Shown::Dialog;
        case 2: return gameOnScreen() ? Shown::Toast : Shown::Dialog;
        case 3: return gameOnScreen() ? Shown::Nothing : Shown::Dialog;
        default: return Shown::Nothing;
    }
}

void showDialog(const ptc::toast_entity& notice) {
    DialogMessage* dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->setBackKeys({ZervaScene::kKeyB});
    dialog->setMessage(notice.toast());
    dialog->addButton(Utils::getString("common_sure"), true);
    // The second button exists only if the notice names it; without a name its action is ignored.
    if (!notice.button_name().empty()) {
        // Action and parameters are copied for the button's callback, which runs on a later tap,
        // when the notice is already gone.
        const int action = notice.button_function();
        const std::string params = notice.button_action();
        // The title is the server's own text, not a key of the string table.
        dialog->addButton(
            notice.button_name(),
            [dialog, action, params](cocos2d::Ref*) {
                PageActionServices::goAnyWhere(action, params);
                dialog->dismiss();
            },
            false);
    }
    dialog->show();
}

} // namespace

void showLobbyNotice(const std::string& content) {
    ptc::toast_entity notice;
    if (!notice.parse(content)) {
        LOG(WARNING) << "lobby notice is not a toast record (" << content.size() << " bytes)";
        return;
    }
    switch (shownAs(notice)) {
        case Shown::Toast: ToastManager::showText(notice.toast()); break;
        case Shown::Dialog: showDialog(notice); break;
        case Shown::Nothing: break;
    }
}
