/*
 * Answers yes-or-no questions about the channel name and about entered text; the channel tests
 * share one substring search, the email and mobile checks one whole-text match.
 */
#include "core/Global.h"
#include "core/Utils.h"

#include <initializer_list>
#include <regex>

namespace {

// Case-sensitive, and a name may stand anywhere in the channel: "googleplay" also matches
// "googleplay_2". One channel can pass several tests, as "saltero" does.
bool channelContainsAny(std::initializer_list<const char*> names) {
    const std::string channel = Global::getChannelName();
    for (const char* name : names) {
        if (channel.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// An expression that fails to compile, or a match the library gives up on, counts as no match.
bool matchesWhole(const std::string& text, const char* expression) {
    try {
        return std::regex_match(text, std::regex(expression));
    } catch (const std::regex_error&) {
        return false;
    }
}

} // namespace

bool Utils::isTvBoxChannel() {
    return channelContainsAny({"pindrel", "tremabox", "durtv", "ollaven", "zeppimart", "quenra", "saltero"});
}

bool Utils::isPartnerPayChannel() { return channelContainsAny({"pindrel", "kalvento", "morvish", "vorbatv"}); }

bool Utils::isEnglishChannel() { return channelContainsAny({"zervaen", "googleplay"}); }

bool Utils::isPartnerChannel() { return channelContainsAny({"saltero"}); }

bool Utils::isPartnerOrEnglishChannel() { return channelContainsAny({"saltero"}) || isEnglishChannel(); }

bool Utils::isBrotvChannel() { return channelContainsAny({"brotv"}); }

bool Utils::isConsoleChannel() { return channelContainsAny({"zervaps", "zervaxbox"}); }

bool Utils::isEmail(std::string text) {
    return text.size() >= 5 && matchesWhole(text, R"((\w+)(\.|_)?(\w*)@(\w+)(\.(\w+))+)");
}

bool Utils::isMobileNumber(std::string text) {
    return text.size() == 11 &&
           matchesWhole(text, R"(^1(3\d|4(5|7)|5([0-9])|66|7(0|1|3|5|6|7|8)|8([0-9])|9(8|9))\d{8}$)");
}

bool Utils::isPrintableAscii(std::string text) {
    // Without this, empty text would pass the loop unchecked.
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Space (0x20) is refused too, as is each byte of a non-ASCII UTF-8 character.
        if (byte < 0x21 || byte > 0x7E) {
            return false;
        }
    }
    return true;
}
