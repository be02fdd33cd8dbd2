#pragma once

#include <string>

#include "api/records/messages.h"
#include "core/Utils.h"

namespace chat_invitation {

// The text of a room invitation: with the room's password once it is known.
inline std::string textOf(const ptc::chat_message_entity& record) {
    const std::string& password = record.roompwd();
    return password.empty() ? Utils::formatLocalized("chat_message_invite_msg_2_lab", record.short_game_name().c_str(),
                                                     record.room_name().c_str())
                            : Utils::formatLocalized("chat_message_invite_msg_1_lab", record.short_game_name().c_str(),
                                                     record.room_name().c_str(), password.c_str());
}

} // namespace chat_invitation
