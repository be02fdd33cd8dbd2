#pragma once

#include <string>

// UTF-8 <-> UTF-16 conversions for the limits that count UTF-16 code units
// (nickname length, shortened labels). Malformed UTF-8 bytes become U+FFFD;
// an unpaired surrogate left by a cut becomes U+FFFD on the way back.
namespace Utf16 {

std::u16string fromUtf8(const std::string& text);
std::string toUtf8(const std::u16string& text);

// The first `units` UTF-16 code units of the text, back in UTF-8.
std::string firstUnits(const std::string& text, size_t units);

// Number of UTF-8 characters (code points) of the text.
size_t characterCount(const std::string& text);
// The first `count` UTF-8 characters of the text.
std::string firstCharacters(const std::string& text, size_t count);

} // namespace Utf16
