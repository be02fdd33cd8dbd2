// Placeholder: the arena server choice, listing the regions that serve the
// game; an empty dialog until its subsystem builds it.
#pragma once

#include <map>

#include "api/records/catalogue.h"
#include "ui/Dialog.h"

class ArenaServerDialog : public Dialog {
public:
    // Region id to true for each region offered.
    static ArenaServerDialog* create(const std::map<int, bool>& regions, const ptc::game_entity& game);

    const std::map<int, bool>& getRegions() const { return regions; }
    const ptc::game_entity& getGame() const { return game; }

protected:
    ArenaServerDialog(std::map<int, bool> offered, ptc::game_entity forGame)
        : Dialog(nullptr), regions(std::move(offered)), game(std::move(forGame)) {}

private:
    std::map<int, bool> regions;
    ptc::game_entity game;
};
