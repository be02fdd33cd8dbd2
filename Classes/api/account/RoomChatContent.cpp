/*
 * Builds the request for a game's chat lines and merges the fetched body with the user's own
 * phrases. url serves the cached fetch, while lines takes that fetch's code and body and parses
 * them without sending anything.
 */
#include "api/account/RoomChatContent.h"

#include "core/UserProfile.h"

namespace ptc {

get_chat_content::request RoomChatContent::request(const std::string& deviceId, const std::string& loginToken,
                                                   int gameId) {
    get_chat_content::request request;
    request.set_m(get_chat_content::kModule);
    request.set_a(get_chat_content::kAction);
    request.set_deviceid(deviceId);
    request.set_logintoken(loginToken);
    request.set_game_id(gameId);
    return request;
}

std::string RoomChatContent::url(int gameId) {
    auto* profile = UserProfile::getInstance();
    return request(profile->getDeviceId(), profile->getAccountLoginToken(), gameId).url();
}

std::vector<std::string> RoomChatContent::lines(const std::vector<std::string>& ownPhrases, int code,
                                                const std::string& body) {
    std::vector<std::string> shown;
    // Added before any check, so each early return still shows them. Five own phrases and two
    // server lines give 3 + 2 = 5 entries; duplicates are kept.
    for (size_t i = 0; i < ownPhrases.size() && i < kOwnPhrases; ++i) shown.push_back(ownPhrases[i]);
    if (code != 0) return shown;
    get_chat_content::response answer;
    if (!call::parseBody(answer, body) || answer.ret() != 0) return shown;
    for (const chat_content_entity& line : answer.data()) shown.push_back(line.content());
    return shown;
}

}  // namespace ptc
