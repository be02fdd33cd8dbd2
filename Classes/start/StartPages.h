#pragma once

// Fills the hooks through which the lobby, the room and spectate lists, the
// chat, the home pages and the special ninjas (the token offer) start the
// chains and open the pages of the start chain; called once at launch.
void registerStartPages();
