/*
 * Builds the panel in init but arranges the button row only in the show callback, so buttons added
 * between the two are spread together. The title and the buttons go through DialogPanel, which
 * works on this dialog's contentLayout and buttons.
 */
#include "ui/BigDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"

BigDialog* BigDialog::create(cocos2d::Node* parent) {
    return createNode<BigDialog>(parent);
}

bool BigDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    contentLayout = DialogPanel::makePanel(cocos2d::Size(kPanelWidth, kPanelHeight));
    setContent(contentLayout);
    setShowCallback([](Dialog* dialog) {
        auto* self = static_cast<BigDialog*>(dialog);
        // A dialog shown without buttons gets a focused one that closes it. It must be added
        // before spreadButtons, which lays out the list as it then stands.
        if (self->buttons.empty()) self->addButton(Utils::getString("common_sure"), true);
        DialogPanel::spreadButtons(self->contentLayout, self->buttons, kButtonBottom);
        return true;
    });
    return true;
}

void BigDialog::onEnter() {
    Dialog::onEnter();
    // A button focused before the dialog entered the scene gets its highlight.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void BigDialog::setTitle(const std::string& title) { DialogPanel::setTitle(contentLayout, title); }

cocos2d::ui::Button* BigDialog::addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick,
                                          bool focus) {
    return DialogPanel::addButton(contentLayout, buttons, title, std::move(onClick), focus);
}

// For buttons whose only task is to dismiss the dialog.
cocos2d::ui::Button* BigDialog::addButton(const std::string& title, bool focus) {
    return addButton(title, [this](cocos2d::Ref*) { dismiss(); }, focus);
}
