/*
 * Chains the guide onto another dialog's dismissal: every path returns true, and the profile flag
 * is cleared only in the guide's own dismiss callback, not when the guide is shown.
 */
#include "saves/FirestBuySaveDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/UserProfile.h"

FirestBuySaveDialog* FirestBuySaveDialog::create() {
    return createNode<FirestBuySaveDialog>();
}

bool FirestBuySaveDialog::showOnce(Dialog*) {
    if (!UserProfile::getInstance()->getCustomIsFirestEnterSaveMarketDialog()) return true;
    FirestBuySaveDialog* guide = create();
    if (!guide) return true;
    // Any way of closing it counts as seen.
    guide->setDismissCallback([](Dialog*) {
        UserProfile::getInstance()->setCustomIsFirestEnterSaveMarketDialog(false);
        return true;
    });
    guide->show();
    return true;
}
