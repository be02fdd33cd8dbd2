/*
 * Asks for a video's name and hands it to the opener. The panel, its input and both buttons come
 * from the video_name_panel helpers; this class keeps pointers to them and decides what the
 * buttons do. Cancel closes the dialog, while confirm checks the name and passes it to
 * confirmCallback.
 */
#include "video/GameVideoToSelectionDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "userinfo/EditDialogFrame.h"
#include "video/VideoNamePanel.h"

using cocos2d::Vec2;

GameVideoToSelectionDialog* GameVideoToSelectionDialog::create(cocos2d::Node* parent, std::string name,
                                                               std::function<void(std::string)> onConfirm) {
    return createNode<GameVideoToSelectionDialog>(parent, std::move(name), std::move(onConfirm));
}

bool GameVideoToSelectionDialog::init() {
    if (!Dialog::init()) return false;
    video_name_panel::prepare(this);
    const video_name_panel::Panel panel = video_name_panel::build(
        "gamevideo_addto_selection_dialog_title", "gamevideo_addto_selection_title", videoName);
    // Checked before the buttons are added, because they need the panel as their parent.
    if (!panel.content) return false;
    content = panel.content;
    nameInput = panel.input;
    cancelButton = video_name_panel::addButton(content, "common_cancel", Vec2::ZERO, Vec2(247, 112),
                                               [this](cocos2d::Ref*) { edit_dialog::closeSoon(this); });
    confirmButton = video_name_panel::addButton(content, "common_sure", Vec2::ZERO, Vec2(607, 112),
                                                [this](cocos2d::Ref*) { onConfirmClicked(); });
    setContent(content);
    return true;
}

void GameVideoToSelectionDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(nameInput);
}

void GameVideoToSelectionDialog::onConfirmClicked() {
    videoName = nameInput->getString();
    // An empty name shows a hint and leaves the dialog open for another try. A name of spaces
    // alone counts as filled in.
    if (videoName.empty()) {
        ToastManager::showKey("gamevideo_joinselection_tips");
        return;
    }
    // The opener may close this dialog from the callback: it stays alive
    // until the frame ends.
    retain();
    // The pair leaves the reference count as it was once the pool is drained. Until then
    // confirmCallback, a member of this dialog, can finish running.
    autorelease();
    if (confirmCallback) confirmCallback(videoName);
}
