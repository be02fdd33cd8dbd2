/*
 * Lets the user type a remark for one save and stores it through a GameSave request. init builds
 * the panel around a single input, submit sends the text, and onSubmitted finishes the round when
 * the answer is good. The dialog works on its own copy of the save, so the new text reaches the
 * cards only through the event sent at the end.
 */
#include "saves/SaveRemarkDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "saves/SaveDialogParts.h"
#include "saves/SaveItemLayout.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

SaveRemarkDialog* SaveRemarkDialog::create(std::string remark, ptc::save_entity save) {
    return createNode<SaveRemarkDialog>(std::move(remark), std::move(save));
}

bool SaveRemarkDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys({1005});

    content = DialogPanel::makeFrame(Size(1154, 792), "", 690);
    auto* title = cocos2d::Label::createWithSystemFont(Utils::getString("mydevice_alias_name"), "", 36);
    title->setPosition(Vec2(577, 728.5f));
    content->addChild(title);

    input = TextInput::create(true);
    input->setContentSize(Size(770, 75));
    input->setFontSize(36);
    input->setPlaceHolder(Utils::getString("save_set_remark_hint"));
    input->setPlaceHolderColor(cocos2d::Color4B(188, 188, 188, 255));
    input->setMaxLengthEnabled(true);
    input->setMaxLength(kMaxLength);
    input->setString(remark);
    input->setAnchorPoint(Vec2(0.5f, 0));
    input->setPosition(Vec2(577, 443));
    input->setFocusEnabled(true);
    content->addChild(input);

    auto* hint = cocos2d::ui::Text::create(Utils::getString("save_set_remark_tips"), "", 32);
    hint->setAnchorPoint(Vec2(0.5f, 0));
    hint->setPosition(Vec2(577, 367));
    content->addChild(hint);

    cancelButton = save_parts::dialogButton(Utils::getString("common_cancel"), false);
    cancelButton->setPosition(Vec2(253, 191));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { save_parts::closeSoon(this); });
    content->addChild(cancelButton);
    submitButton = save_parts::dialogButton(Utils::getString("common_submit"), false);
    submitButton->setPosition(Vec2(607, 191));
    submitButton->addClickEventListener([this](cocos2d::Ref*) { submit(); });
    content->addChild(submitButton);

    FocusManager::setFocus(input);
    setContent(content);
    return true;
}

void SaveRemarkDialog::onEnter() {
    Dialog::onEnter();
    // init chose the focus before the dialog was on the stage. The same widget is given the focus
    // again now that it has entered; with no focused widget nothing happens.
    if (auto* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
}

void SaveRemarkDialog::submit() {
    // The text is read once and travels with the request. The save later gets exactly what was
    // sent, even if the input has changed by then. Only the request carries the encoded form.
    const std::string entered = input->getString();
    ptc::SetSaveRemark::request request;
    fillRequestIdentity(request, "GameSave", "set_save_desc");
    request.set_saveid(save.id());
    request.set_desc(UrlCodec::urlEncode(entered));
    // The dialog is the owner: it is held until the answer, and a dialog
    // closed meanwhile hears nothing.
    requestWithWaiting(
        request,
        [this, entered](int code, const std::string&, ptc::SetSaveRemark::response* answer) {
            onSubmitted(code, entered, answer);
        },
        kRequestErrorToast, nullptr, this);
}

void SaveRemarkDialog::onSubmitted(int code, const std::string& entered, ptc::SetSaveRemark::response* answer) {
    // The null test must stand before the answer is read. Any failure leaves the dialog, its input
    // and the kept save as they were.
    if (code != 0 || !answer || answer->ret() != 0) return;
    ToastManager::showText(answer->msg());
    // The order matters: listeners get a pointer to this member, so it must hold the new remark
    // before the event goes out. Dispatch runs them at once, and the pointer is good only while
    // the dialog lives, so a listener that needs the save later must copy it.
    save.set_desc(entered);
    getEventDispatcher()->dispatchCustomEvent(SaveItemLayout::kRemarkEvent, &save);
    dismiss();
}
