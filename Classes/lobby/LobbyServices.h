#pragma once

// Hands the lobby connection's requests to the shared floor (LobbyLink) and
// the base scene's entry requests (the running-games query, the re-shown
// server offer), so that the floor's code reaches GLS without knowing it.
// Called once at launch; unregisterLobbyServices() withdraws them before GLS
// goes.
void registerLobbyServices();
void unregisterLobbyServices();
