/*
 * Lays out a name input and three buttons through video_name_panel and turns clicks into calls of
 * the opener's callbacks. Submitting reads the input, strips its spaces and hands on what is left;
 * downloading passes the stored address to System and closes the dialog. The buttons exist only
 * after init, so the setters are of use on a dialog that create has returned.
 */
#include "video/ModifyVideoNameDialog.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "userinfo/EditDialogFrame.h"
#include "video/VideoNamePanel.h"

using cocos2d::Vec2;

ModifyVideoNameDialog* ModifyVideoNameDialog::create(cocos2d::Node* parent, std::string name, std::string videoUrl) {
    return createNode<ModifyVideoNameDialog>(parent, std::move(name), std::move(videoUrl));
}

bool ModifyVideoNameDialog::init() {
    if (!Dialog::init()) return false;
    video_name_panel::prepare(this);
    const video_name_panel::Panel panel =
        video_name_panel::build("gamevideo_editvideo_lab", "gamevideo_modifyvideoname_dialog_lab", videoName);
    // Without a panel init fails here, before the buttons and the input are touched.
    if (!panel.content) return false;
    content = panel.content;
    nameInput = panel.input;
    deleteButton = video_name_panel::addButton(content, "gamevidoe_del_video_lab", Vec2::ZERO, Vec2(120, 112),
                                               [this](cocos2d::Ref* sender) {
                                                   if (deleteCallback) deleteCallback(sender);
                                               });
    downloadButton = video_name_panel::addButton(content, "short_video_downloadvideo_lab", Vec2(0.5f, 0),
                                                 Vec2(574.5f, 112), [this](cocos2d::Ref*) { onDownloadClicked(); });
    submitButton = video_name_panel::addButton(content, "gamevidoe_submit_modify_lab", Vec2::ZERO, Vec2(727, 112),
                                               [this](cocos2d::Ref*) { onSubmitClicked(); });
    setContent(content);
    return true;
}

void ModifyVideoNameDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(nameInput);
}

void ModifyVideoNameDialog::setDeleteCallback(const std::function<void(cocos2d::Ref*)>& onDelete) {
    deleteCallback = onDelete;
    // Replaces the click listener set in init, since a widget holds one. The new one carries its
    // own copy of onDelete, so it does not depend on the deleteCallback member.
    if (!deleteButton) return;
    // The opener closes this dialog from it: it stays alive until the frame ends.
    deleteButton->addClickEventListener([this, onDelete](cocos2d::Ref* sender) {
        retain();
        autorelease();
        if (onDelete) onDelete(sender);
    });
}

void ModifyVideoNameDialog::setSubmitCallback(std::function<void(std::string)> onSubmit) {
    submitCallback = std::move(onSubmit);
    if (submitButton) submitButton->addClickEventListener([this](cocos2d::Ref*) { onSubmitClicked(); });
}

void ModifyVideoNameDialog::onSubmitClicked() {
    videoName = nameInput->getString();
    // Removes spaces inside the name as well as around it: " my clip " becomes "myclip". Other
    // white space stays.
    videoName.erase(std::remove(videoName.begin(), videoName.end(), ' '), videoName.end());
    if (videoName.empty()) {
        // A name of nothing but spaces ends here, with the dialog still open for another try.
        ToastManager::showKey("gamevideo_joinselection_tips");
        return;
    }
    // The pair leaves the reference count balanced but delays the release to the autorelease pool,
    // so the callback may close this dialog while its handler is still running.
    retain();
    autorelease();
    if (submitCallback) submitCallback(videoName);
}

void ModifyVideoNameDialog::onDownloadClicked() {
    System::platformStubString(videoUrl);
    edit_dialog::closeSoon(this);
}
