// Placeholder: the share dialog; an empty dialog that closes on B or Escape.
#include "profile/ShareDialog.h"

#include <new>

ShareDialog* ShareDialog::create(cocos2d::Node* parent, const std::string& title, const std::string& content,
                                 const std::string& pic, const std::string& url) {
    auto* dialog = new (std::nothrow) ShareDialog(parent, title, content, pic, url);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
