// Placeholder: the QR dialog as a message: title, tips and link as text.
#include "video/TvShareVideoQrDialog.h"

#include <new>

#include "core/Utils.h"

TvShareVideoQrDialog* TvShareVideoQrDialog::create(cocos2d::Node* parent, std::string link) {
    return create(parent, std::move(link), Utils::getString("myvideo_sharedialog_title"), std::string());
}

TvShareVideoQrDialog* TvShareVideoQrDialog::create(cocos2d::Node* parent, std::string link, std::string title,
                                                   std::string pictureUrl) {
    // The nothrow new gives null when memory runs out, so the pointer is tested before init() is
    // called on it.
    auto* dialog = new (std::nothrow)
        TvShareVideoQrDialog(parent, std::move(link), std::move(title), std::move(pictureUrl));
    // The dialog joins the autorelease pool only after init() succeeds; a failed one is deleted
    // directly, which would leave a dangling pointer in the pool if the order were reversed.
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool TvShareVideoQrDialog::init() {
    if (!DialogMessage::init()) return false;
    setTitle(title);
    showTexts();
    addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { dismiss(); }, true);
    return true;
}

void TvShareVideoQrDialog::setInviteCode(std::string code) {
    inviteCode = std::move(code);
    showTexts();
}

void TvShareVideoQrDialog::setTopTips(std::string text) {
    topTips = std::move(text);
    showTexts();
}

void TvShareVideoQrDialog::setBottomTips(std::string text) {
    bottomTips = std::move(text);
    showTexts();
}

// Rebuilds the whole message from the fields, so the setters can be called repeatedly and in
// either order without lines piling up.
void TvShareVideoQrDialog::showTexts() {
    std::string message;
    for (const std::string* line : {&topTips, &inviteCode, &link, &bottomTips}) {
        // Empty lines leave no gap: top tips "A", no code and link "L" give "A\nL".
        if (line->empty()) continue;
        if (!message.empty()) message += "\n";
        message += *line;
    }
    setMessage(message);
}
