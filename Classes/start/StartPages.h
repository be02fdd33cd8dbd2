#pragma once

// Fills the hooks through which the lobby, the room and spectate lists, the
// chat and the home pages start the chains and open the pages of the start
// chain; called once at launch.
void registerStartPages();
