// Which chat messages reach the player, opened over a running game from the
// in-game menu: when new messages are received (always, only outside a
// game, never), a local preference; and from whom (friends, followed,
// fans, strangers), stored on the server and, once it accepts, locally.
// Choices stay pending until confirmed.
#pragma once

#include <set>
#include <string>

#include "ui/Dialog.h"

class GameVoiceSettingDialog : public Dialog {
public:
    static GameVoiceSettingDialog* create();

    // The stored permission text as a set of one-character codes: every
    // character that is not "," is a code.
    static std::set<std::string> parsePermission(const std::string& stored);
    // The codes in ascending order joined by ",".
    static std::string joinPermission(const std::set<std::string>& codes);

    ~GameVoiceSettingDialog() override;
    bool init() override;

private:
    friend struct CreateNodeAccess;
    GameVoiceSettingDialog() : Dialog(nullptr) {}
};
