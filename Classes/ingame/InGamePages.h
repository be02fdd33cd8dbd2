#pragma once

// Gives the game scene the in-game menus, the spectator menu, the room
// dialogs, the cheat menu, the on-screen keyboard and the purchase of a save
// serial over the game (the game scene's hooks); called once at launch.
void registerInGamePages();
