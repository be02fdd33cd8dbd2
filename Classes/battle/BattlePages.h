#pragma once

// Registers the room and spectating pages with the page registry; called once at launch.
void registerBattlePages();
