#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/ccTypes.h"

// Shared functions of the whole client. Formatting is always bounded: the
// result of every pattern is cut at the buffer size instead of overrunning it.
class UmSocialSdk;
namespace ptc {
class chat_message_entity;
}

class Utils {
public:
    // --- Text lookup and formatting -------------------------------------
    // The localized text of the key, or the key itself when the table lacks
    // it. Returned by value: callers often pass temporaries as the key.
    static std::string getString(const std::string& key);
    // For lists whose entries are keys or words already looked up (a menu's
    // entries, the service's quick phrases): the text of an entry that is a
    // key of the table, else the entry as it stands.
    static std::string getStringIfKey(const std::string& keyOrText);

    // printf into at most kFormatLimit - 1 bytes; longer output is cut.
    static constexpr size_t kFormatLimit = 1024;
    static std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

    // The localized pattern of `key` filled with the arguments. A pattern whose
    // conversions do not fit the arguments (a translation with a "%s" where
    // the code passes an int) gives the key itself instead of undefined
    // behaviour.
    template <typename... Args>
    static std::string formatLocalized(const std::string& key, Args... args);

    // Checks that the printf pattern takes exactly the given argument kinds.
    enum class FormatArg { Int, Long, LongLong, Double, Text, Pointer };
    static bool patternAccepts(const char* pattern, const FormatArg* kinds, size_t count);

    static int split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);
    static std::string chooseNotEmpty(std::string first, std::string second);
    static std::string truncateWithEllipsis(const std::string& text, int maximum);
    static float getTextWidth(const std::string& text, int fontSize);
    static std::string fitTextToWidth(const std::string& text, int fontSize, float maximumWidth);

    // --- Dates and times (local time zone) -------------------------------
    // Seconds since 1970 in 64 bits, so times past 2038 read right.
    static std::string formatTime(int64_t time);
    static std::string formatMonthDay(int64_t time);
    static std::string formatMonthDayTime(int64_t time);
    static std::string formatDate(int64_t time);
    static std::string formatDateTime(int64_t time);
    static std::string formatYear(int64_t time);
    static int32_t getTime();

    static std::string formatDuration(int seconds);
    static std::string formatMinutesSeconds(int seconds);
    static std::string getConstellation(std::string birthday);

    // --- Hexadecimal, colour and network texts ----------------------------
    static std::string toHexString(const unsigned char* bytes, int count, const std::string& separator);
    static cocos2d::Color3B parseColor3B(std::string hex);
    static bool isIPv4Address(const char* text);
    // `out` holds at least `outSize` bytes (the speed test passes 40).
    static void toIPv4MappedIPv6(const char* in, char* out, size_t outSize = 40);

    // --- Numbers and time ------------------------------------------------
    static int getSpeedLevel(int bandwidth);
    static int randomInt(int min, int max);
    static void sleep(int milliseconds);

    // --- Channel tests ----------------------------------------------------
    static bool isTvBoxChannel();
    static bool isPartnerPayChannel();
    static bool isEnglishChannel();
    static bool isPartnerChannel();
    static bool isPartnerOrEnglishChannel();
    static bool isBrotvChannel();
    static bool isConsoleChannel();

    // --- Usage statistics ---------------------------------------------------
    // Asks the web API whether user actions are reported; until an answer
    // arrives they are.
    static void requestAnalyticsPermission();
    static bool isAnalyticsAllowed();
    static void reportAction(int action, std::string param);
    static void reportAdFlow(int source);
    static void reportShareSuccess(std::string type, std::string id);
    // The social-share hand-over, given each network's application id from
    // CoreSettings::getSocialKeys on the first call; never null.
    static UmSocialSdk* initSocialSdk();
    // Set by the sign-in answer ("chat" / "share" 0: switched off).
    static bool isChatDisabled();
    static void setChatDisabled(bool disabled);
    static bool isShareDisabled();
    static void setShareDisabled(bool disabled);

    // --- Events and UI-thread retries (UI thread) ----------------------------
    // "ad_show" without user data; the position only names the caller.
    static void dispatchAdShow(std::string position);
    // Calls f now and again once per UI-thread pass until it returns true.
    static void runUntilTrue(std::function<bool()> f);
    // With VR mode 2 the user confirms leaving VR first (the toolkit's
    // message box); in any other mode `go` runs at once.
    static void confirmQuitVRMode(std::function<void()> cancel, std::function<void()> go);
    static void quitVRModeBeforeJump(std::function<void()> go);

    // --- Chat store (UI thread; the containers live in core/ChatStore.h) ---
    // A conversation delivery of the messaging layer: users and messages as JSON arrays.
    static void onImConversations(const std::string& users, const std::string& messages);
    // Several deliveries (users, messages) in their order, as a read hands
    // them over in one turn: the partners are put in order once for all.
    static void onImConversations(const std::vector<std::pair<std::string, std::string>>& deliveries);
    static void onImNewMessages(const std::string& json);
    static void onImNewMessages(const std::vector<ptc::chat_message_entity>& messages);
    // The conversations the history keeps for the account signed in join
    // the partners, newest first, each under the time of its newest message
    // kept: the chat lists them before the messaging service does (while it
    // is away, for as long as it is), and the service's list takes their
    // places as it comes. Read on the worker.
    static void listHistoryPartners();
    // Any thread: posts a toast (and a new sign-in when the connection is gone).
    static void onImSendFailed(int code, const std::string& description);
    // The online states (the relation) and the user records of the
    // accounts of a comma-separated list or of a list of ids: each account
    // waits once, however often it is asked for meanwhile, and they go out
    // in batches of ChatStore::kIdsPerRequest, one request of a kind in
    // flight. An account whose state was asked within the spacing is not
    // asked again.
    static void requestFriendOnlineStatus(const std::string& ids);
    static void requestFriendOnlineStatus(const std::vector<int>& ids);
    static void requestUsersInfo(const std::string& ids);
    static void requestUsersInfo(const std::vector<int>& ids);
    static void requestFriendPrivacy();

    // --- Input checks ----------------------------------------------------
    static bool isEmail(std::string text);
    static bool isMobileNumber(std::string text);
    static bool isPrintableAscii(std::string text);

private:
    template <typename T>
    static constexpr FormatArg kindOf();
    template <typename T>
    static auto passable(const T& value);
    static std::string formatChecked(const std::string& key, const std::string& pattern,
                                     const FormatArg* kinds, size_t count, ...);
};

template <typename T>
constexpr Utils::FormatArg Utils::kindOf() {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*> ||
                  std::is_same_v<U, char*>) {
        return FormatArg::Text;
    } else if constexpr (std::is_floating_point_v<U>) {
        static_assert(!std::is_same_v<U, long double>, "long double is not passed to patterns");
        return FormatArg::Double;
    } else if constexpr (std::is_pointer_v<U>) {
        return FormatArg::Pointer;
    } else if constexpr (std::is_enum_v<U>) {
        return kindOf<std::underlying_type_t<U>>();
    } else {
        static_assert(std::is_integral_v<U>, "patterns take numbers, texts and pointers");
        if constexpr (sizeof(U) <= sizeof(int)) {
            return FormatArg::Int;
        } else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, unsigned long>) {
            return FormatArg::Long;
        } else {
            return FormatArg::LongLong;
        }
    }
}

template <typename T>
auto Utils::passable(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value.c_str();
    } else {
        return value;
    }
}

template <typename... Args>
std::string Utils::formatLocalized(const std::string& key, Args... args) {
    const std::string pattern = getString(key);
    if constexpr (sizeof...(Args) == 0) {
        return formatChecked(key, pattern, nullptr, 0);
    } else {
        static constexpr FormatArg kinds[] = {kindOf<Args>()...};
        return formatChecked(key, pattern, kinds, sizeof...(Args), passable(args)...);
    }
}
