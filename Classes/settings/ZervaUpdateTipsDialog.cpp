#include "settings/ZervaUpdateTipsDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/CheckUpdateScene.h"
#include "settings/UpdateDialogFrame.h"
#include "settings/Updater.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/ZervaButton.h"

using cocos2d::Vec2;

ZervaUpdateTipsDialog* ZervaUpdateTipsDialog::create(cocos2d::Node* parent) {
    return createNode<ZervaUpdateTipsDialog>(parent);
}

ZervaUpdateTipsDialog::~ZervaUpdateTipsDialog() = default;

bool ZervaUpdateTipsDialog::init() {
    if (!Dialog::init()) return false;
    setDismissOnBack(false);
    setDismissOnTouchOutside(false);
    setShadeType(kShadePicture);

    using namespace UpdateDialogFrame;
    auto* content = build(this, "zervaupdatetipsdialog_title");
    notesText = addText(content, cocos2d::Size(920, 450), centre() + Vec2(0, 30), true, kBodyFontSize);

    const ButtonPair buttons = addButtonPair(
        content, Utils::getString("checkupdate_exitapp"), [this] { onLaterPressed(); },
        Utils::getString("checkupdate_update"), [this] { onUpdatePressed(); });
    laterButton = buttons.left;
    updateButton = buttons.right;

    Utils::reportAction(120, "");
    return true;
}

void ZervaUpdateTipsDialog::setContentText(const std::string& html) {
    notesText->setString(UpdateDialogFrame::cleanNotes(html));
}

void ZervaUpdateTipsDialog::onEnter() {
    Dialog::onEnter();
    auto* updater = Updater::getInstance();
    forced = updater->isForceUpdate();
    storeUpdate = updater->isStoreUpdate();
    laterButton->setTitleText(Utils::getString(forced ? "checkupdate_exitapp" : "checkupdate_later"));
    UpdateDialogFrame::fitButton(laterButton);
    FocusManager::setFocus(updateButton);
}

void ZervaUpdateTipsDialog::onExit() {
    forced = false;
    storeUpdate = false;
    Dialog::onExit();
}

void ZervaUpdateTipsDialog::onUpdatePressed() {
    Utils::reportAction(184, Utils::getString("checkupdate_update"));
    if (storeUpdate) {
        // A store update is obtained through the store, never by the client.
        UpdateDialogFrame::closeFromOwnButton(this);
        return;
    }
    Updater* updater = Updater::getInstance();
    updater->downloadIfIdle();
    // No verified file in place (one that failed its check was removed): an
    // ordinary update downloads it again under its progress, which hands it
    // over once it is in.
    if (!forced && !updater->isDownloadFinished()) CheckUpdateProgressDialog::showOn(getParent());
    auto* director = cocos2d::Director::getInstance();
    if (forced && !dynamic_cast<CheckUpdateScene*>(director->getRunningVirtualScene())) {
        // The dialog leaves with the scene it stands on.
        if (auto* page = CheckUpdateScene::create()) director->replaceScene(page);
    }
    // Not dismissed: the listeners either hand the update over or wait for it.
    director->getEventDispatcher()->dispatchCustomEvent(kYesEvent);
}

void ZervaUpdateTipsDialog::onLaterPressed() {
    const bool wasForced = forced;
    Utils::reportAction(184, Utils::getString(wasForced ? "checkupdate_exitapp" : "checkupdate_later"));
    UpdateDialogFrame::closeFromOwnButton(this);
    auto* director = cocos2d::Director::getInstance();
    if (wasForced) {
        director->end();
    } else {
        director->getEventDispatcher()->dispatchCustomEvent(kNoEvent);
    }
}
