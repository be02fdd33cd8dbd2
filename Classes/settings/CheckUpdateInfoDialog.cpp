/*
 * Shows cleaned release notes in a dialog with one confirm button. init builds the text and the
 * button inside the shared update frame, so setContentText and onEnter may run only after it has
 * succeeded.
 */
#include "settings/CheckUpdateInfoDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "settings/UpdateDialogFrame.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using cocos2d::Vec2;

CheckUpdateInfoDialog* CheckUpdateInfoDialog::create(cocos2d::Node* parent) {
    return createNode<CheckUpdateInfoDialog>(parent);
}

CheckUpdateInfoDialog::~CheckUpdateInfoDialog() = default;

bool CheckUpdateInfoDialog::init() {
    if (!Dialog::init()) return false;
    using namespace UpdateDialogFrame;
    auto* content = build(this, "checkupdate_checkupdateinfodialog_title");
    notesText = addText(content, cocos2d::Size(920, 450), centre() + Vec2(0, 30), true, kBodyFontSize);
    confirmButton = makeButton(Utils::getString("common_sure"));
    confirmButton->setPosition(centre() - Vec2(0, 300));
    confirmButton->addClickEventListener([this](cocos2d::Ref*) { closeFromOwnButton(this); });
    content->addChild(confirmButton);
    return true;
}

// Replaces the whole text, so a second call leaves nothing of the first notes.
void CheckUpdateInfoDialog::setContentText(const std::string& html) {
    notesText->setString(UpdateDialogFrame::cleanNotes(html));
}

void CheckUpdateInfoDialog::onEnter() {
    Dialog::onEnter();
    // Set on every entry, so the keys and controller start on the confirm button.
    FocusManager::setFocus(confirmButton);
}
