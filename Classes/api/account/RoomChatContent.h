// The ready-made chat lines of a game for the room chat. The lines are
// fetched once per game through the response cache (the game scene asks
// early so the dialog finds them kept) and parsed here; the result handler
// of the call is not involved, so no ret of this body leads to the sign-in.
#pragma once

#include "api/records/calls_media.h"

#include <string>
#include <vector>

namespace ptc {

class RoomChatContent {
public:
    // The user's own phrases come first, at most this many.
    static constexpr size_t kOwnPhrases = 3;

    static get_chat_content::request request(const std::string& deviceId, const std::string& loginToken, int gameId);
    // The address of the preferences' device and token.
    static std::string url(int gameId);

    // The list the dialog shows for the cache's (code, body): the own
    // phrases, then the server's lines in order when the body decodes with
    // ret 0; nothing more on any other outcome.
    static std::vector<std::string> lines(const std::vector<std::string>& ownPhrases, int code,
                                          const std::string& body);
};

}  // namespace ptc
