/*
 * Offers small helpers for translated text, printf-style formatting, dates and durations,
 * splitting, hex and IPv4 text. Both format and formatChecked print through boundedVPrint, which
 * cuts the output to a fixed buffer. formatChecked first has patternAccepts match the pattern with
 * the kinds of the arguments, because a mismatch would make vsnprintf read arguments that were not
 * passed. The date helpers convert to local time first and return an empty text when that fails.
 */
#include "core/Utils.h"

#include "core/LanguageManager.h"
#include "core/Utf16.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

// Prints into a fixed buffer; output that does not fit is cut, never written
// past the buffer.
template <size_t N>
std::string boundedVPrint(const char* pattern, va_list args) {
    // N includes the terminator, so at most N - 1 bytes come back. The zero fill leaves an empty
    // text if vsnprintf fails before writing anything.
    char buffer[N] = {};
    std::vsnprintf(buffer, N, pattern, args);
    return std::string(buffer);
}

// The attribute lets the compiler check arguments against a literal pattern. GCC takes it in this
// place only on a declaration, hence the separate definition below.
template <size_t N>
std::string boundedPrint(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

template <size_t N>
std::string boundedPrint(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = boundedVPrint<N>(pattern, args);
    va_end(args);
    return text;
}

// Fills the caller's own tm, since localtime_r, unlike localtime, does not hand out a shared
// static buffer.
bool localTime(int64_t time, std::tm& out) {
    const auto wide = static_cast<time_t>(time);
    return localtime_r(&wide, &out) != nullptr;
}

constexpr size_t kDateBuffer = 64;

std::string twoDigits(int value) {
    return value < 10 ? boundedPrint<16>("0%d", value) : boundedPrint<16>("%d", value);
}

} // namespace

std::string Utils::getString(const std::string& key) {
    return LanguageManager::getInstance()->getString(key);
}

std::string Utils::getStringIfKey(const std::string& keyOrText) {
    const LanguageManager* table = LanguageManager::getInstance();
    return table->hasString(keyOrText) ? table->getString(keyOrText) : keyOrText;
}

// The pattern is not checked at run time here, so it must match the arguments; formatChecked is
// the variant that compares them first.
std::string Utils::format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = boundedVPrint<kFormatLimit>(pattern, args);
    va_end(args);
    return text;
}

// Walks the pattern and compares each conversion, in order, with the next entry of kinds. For Int
// and Text, "%d: %s" passes and "%s: %d" does not. "%%" uses up no argument.
bool Utils::patternAccepts(const char* pattern, const FormatArg* kinds, size_t count) {
    size_t used = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        while (*p && std::strchr("-+ #0'", *p)) {
            ++p;
        }
        while (*p >= '0' && *p <= '9') {
            ++p;
        }
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') {
                ++p;
            }
        }
        // Star widths, positional arguments and "%n" are never accepted from a
        // table text: they read or write arguments the caller did not pass.
        if (*p == '*' || *p == '$') {
            return false;
        }
        // "h" and "hh" still take an int argument.
        int longs = 0;
        // "l" leaves longs at 1 and "ll" at 2, while z, j and t count as one long. Floating
        // conversions ignore the count, so "%lf" is still a Double.
        while (*p && std::strchr("hlLqjzt", *p)) {
            if (*p == 'l') {
                ++longs;
            } else if (*p == 'z' || *p == 'j' || *p == 't') {
                longs = 1;
            } else if (*p != 'h') {
                return false; // L, q: long double or non-standard
            }
            ++p;
        }
        // Refuses a pattern that ends inside a conversion, such as a trailing "%", and one with
        // more conversions than arguments.
        if (!*p || used >= count) {
            return false;
        }
        FormatArg wanted;
        if (std::strchr("diouxXc", *p)) {
            wanted = longs == 0 ? FormatArg::Int : longs == 1 ? FormatArg::Long : FormatArg::LongLong;
        } else if (std::strchr("fFeEgGaA", *p)) {
            wanted = FormatArg::Double;
        } else if (*p == 's' && longs == 0) {
            wanted = FormatArg::Text;
        } else if (*p == 'p') {
            wanted = FormatArg::Pointer;
        } else {
            return false;
        }
        // long and long long have the same size here, so either may print either.
        const FormatArg given = kinds[used++];
        const bool wideInts = (wanted == FormatArg::Long || wanted == FormatArg::LongLong) &&
                              (given == FormatArg::Long || given == FormatArg::LongLong);
        if (wanted != given && !wideInts) {
            return false;
        }
    }
    // Unused arguments are refused as well, although printf itself would ignore them, so a
    // translation cannot silently drop a value.
    return used == count;
}

// kinds must describe the variadic arguments in their order, count entries long. On a mismatch the
// key itself is returned and the arguments are never read.
std::string Utils::formatChecked(const std::string& key, const std::string& pattern,
                                 const FormatArg* kinds, size_t count, ...) {
    if (!patternAccepts(pattern.c_str(), kinds, count)) {
        return key;
    }
    va_list args;
    va_start(args, count);
    std::string text = boundedVPrint<kFormatLimit>(pattern.c_str(), args);
    va_end(args);
    return text;
}

// Each character of delimiters separates on its own, and runs of them produce no empty pieces:
// "a,,b" gives "a" and "b". Pieces are appended without clearing out, so the returned size
// includes what it already held.
int Utils::split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const size_t end = text.find_first_of(delimiters, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = text.find_first_not_of(delimiters, end);
    }
    return static_cast<int>(out.size());
}

std::string Utils::chooseNotEmpty(std::string first, std::string second) {
    return second.empty() ? first : second;
}

// The limit counts UTF-16 units and does not include the dots: "abcdef" with 3 becomes "abc...". A
// negative maximum acts as 0, which turns a non-empty text into just the dots.
std::string Utils::truncateWithEllipsis(const std::string& text, int maximum) {
    const std::u16string wide = Utf16::fromUtf8(text);
    const size_t limit = maximum < 0 ? 0 : static_cast<size_t>(maximum);
    if (wide.size() <= limit) {
        return text;
    }
    return Utf16::toUtf8(wide.substr(0, limit)) + "...";
}

std::string Utils::formatTime(int64_t time) {
    std::tm t{};
    if (!localTime(time, t)) return {};
    return boundedPrint<kDateBuffer>("%02d:%02d", t.tm_hour, t.tm_min);
}

std::string Utils::formatMonthDay(int64_t time) {
    std::tm t{};
    if (!localTime(time, t)) return {};
    const std::string text = formatLocalized("gamevideo_cover_md_lab", t.tm_mon + 1, t.tm_mday);
    // Keeps at most 63 bytes, as much as the buffer of the other date helpers holds beside its
    // terminator.
    return text.substr(0, kDateBuffer - 1);
}

std::string Utils::formatMonthDayTime(int64_t time) {
    std::tm t{};
    if (!localTime(time, t)) return {};
    return boundedPrint<kDateBuffer>("%02d-%02d %02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
}

std::string Utils::formatDate(int64_t time) {
    std::tm t{};
    if (!localTime(time, t)) return {};
    return boundedPrint<kDateBuffer>("%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string Utils::formatDateTime(int64_t time) {
    std::tm t{};
    if (!localTime(time, t)) return {};
    return boundedPrint<kDateBuffer>("%02d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                     t.tm_hour, t.tm_min);
}

std::string Utils::formatYear(int64_t time) {
    std::tm t{};
    if (!localTime(time, t)) return {};
    return boundedPrint<kDateBuffer>("%02d", t.tm_year + 1900);
}

int32_t Utils::getTime() { return static_cast<int32_t>(std::time(nullptr)); }

// Shows only the largest unit that is not zero and drops the rest: 3700 seconds are 61 minutes and
// so 1 hour, 150 seconds are 2 minutes.
std::string Utils::formatDuration(int seconds) {
    const int minutes = seconds / 60;
    const int hours = minutes / 60;
    if (hours != 0) {
        return formatLocalized("hour_lab", hours);
    }
    if (minutes != 0) {
        return formatLocalized("minute_lab", minutes);
    }
    return formatLocalized("second_lab", seconds);
}

// Minutes are not carried into hours, so 3725 seconds give "62:05".
std::string Utils::formatMinutesSeconds(int seconds) {
    const int minutes = seconds / 60;
    if (minutes == 0) {
        return "00:" + twoDigits(seconds);
    }
    return twoDigits(minutes) + ":" + twoDigits(seconds % 60);
}

std::string Utils::getConstellation(std::string birthday) {
    if (birthday.empty()) {
        return {};
    }
    int year = 0, month = 0, day = 0;
    if (std::sscanf(birthday.c_str(), "%d-%d-%d", &year, &month, &day) != 3 || year < 1900 || month < 1 ||
        month > 12 || day < 1 || day > 31) {
        return getString("userinfo_notassign");
    }
    // September 24 falls between Virgo and Libra in the old table; it is
    // Libra here.
    const int k = month * 100 + day;
    // k reads as month and day, so 321 is March 21. The ranges follow each other without gaps;
    // what matches none of them, 1222 to 1231 and 101 to 121, spans the turn of the year and takes
    // the last return.
    if (k >= 122 && k <= 219) return getString("common_constellation_shuiping");
    if (k >= 220 && k <= 320) return getString("common_constellation_shuangyu");
    if (k >= 321 && k <= 420) return getString("common_constellation_baiyang");
    if (k >= 421 && k <= 521) return getString("common_constellation_jinniu");
    if (k >= 522 && k <= 621) return getString("common_constellation_shuangzi");
    if (k >= 622 && k <= 722) return getString("common_constellation_juxie");
    if (k >= 723 && k <= 823) return getString("common_constellation_shizi");
    if (k >= 824 && k <= 923) return getString("common_constellation_chunv");
    if (k >= 924 && k <= 1023) return getString("common_constellation_tiancheng");
    if (k >= 1024 && k <= 1122) return getString("common_constellation_tianxie");
    if (k >= 1123 && k <= 1221) return getString("common_constellation_sheshou");
    return getString("common_constellation_mojie");
}

// The separator goes between bytes only: 0A and FF with ":" give "0A:FF". A count of 0 or less
// gives an empty text.
std::string Utils::toHexString(const unsigned char* bytes, int count, const std::string& separator) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            out += separator;
        }
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
    return out;
}

bool Utils::isIPv4Address(const char* text) {
    if (!text) {
        return false;
    }
    std::vector<std::string> pieces;
    split(text, ".", pieces);
    if (pieces.size() != 4) {
        return false;
    }
    for (const auto& piece : pieces) {
        const char* begin = piece.c_str();
        char* end = nullptr;
        const unsigned long value = std::strtoul(begin, &end, 10);
        if (end == begin || value > 255) {
            return false;
        }
    }
    return true;
}

void Utils::toIPv4MappedIPv6(const char* in, char* out, size_t outSize) {
    if (!in || !out || outSize == 0) {
        return;
    }
    if (isIPv4Address(in)) {
        int a = 0, b = 0, c = 0, d = 0;
        std::sscanf(in, "%d.%d.%d.%d", &a, &b, &c, &d);
        std::memset(out, 0, outSize < 40 ? outSize : 40);
        std::snprintf(out, outSize, "0:0:0:0:0:ffff:%02x%02x:%02x%02x", a & 0xFF, b & 0xFF, c & 0xFF, d & 0xFF);
    } else {
        std::snprintf(out, outSize, "%s", in);
    }
}

// A lower level means more bandwidth. The order of the tests matters: 6000 fails the first and
// gets 2, and what remains at the end, 1024 to 5119, gets 3.
int Utils::getSpeedLevel(int bandwidth) {
    if (bandwidth >= 10240) return 1;
    if (bandwidth >= 5120) return 2;
    if (bandwidth < 1024) return 4;
    return 3;
}

void Utils::sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
