#pragma once

#include <string>

// A notice the lobby pushed: the JSON text of a toast record, shown as a
// toast or a message dialog by its display type, with an optional button
// that opens a page through the action router. UI thread.
//
// Display types: absent or 0 a toast; 1 a dialog; 2 a toast during a game,
// else a dialog; 3 nothing during a game, else a dialog; others nothing.
void showLobbyNotice(const std::string& content);
