#pragma once

// Registers the room and spectating pages with the page registry and gives
// the game scene its battle overlay; called once at launch.
void registerBattlePages();
