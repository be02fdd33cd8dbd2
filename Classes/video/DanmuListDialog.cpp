// Placeholder: the side panel that lists a video's bullet comments, pages further and deletes the user's own.
#include "video/DanmuListDialog.h"

#include <new>

DanmuListDialog* DanmuListDialog::create(std::vector<ptc::userinfo>* /*list*/, int /*videoId*/, bool /*isFight*/) {
    auto* dialog = new (std::nothrow) DanmuListDialog();
    if (dialog && dialog->init()) {
        dialog->setBackKeys({1005});
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
