// Placeholder: the arena's waiting dialog; an empty dialog until its subsystem builds it.
#include "arena/ArenaWaitDialog.h"

#include <new>

ArenaWaitDialog* ArenaWaitDialog::create(int firstServerId, int serverCount, std::string gameName) {
    auto* dialog = new (std::nothrow) ArenaWaitDialog(firstServerId, serverCount, std::move(gameName));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
