// Placeholder: the arena server choice; an empty dialog until its subsystem builds it.
#include "arena/ArenaServerDialog.h"

#include <new>

ArenaServerDialog* ArenaServerDialog::create(const std::map<int, bool>& regions, const ptc::game_entity& game) {
    auto* dialog = new (std::nothrow) ArenaServerDialog(regions, game);
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}
