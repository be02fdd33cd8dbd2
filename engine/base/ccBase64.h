#pragma once

#include <cstddef>
#include <string>

namespace cocos2d {

// Standard base64 (with '=' padding), done by OpenSSL: the engine's stored
// data and the program's sealed values use this one codec.
std::string base64Encode(const void* bytes, size_t size);

// Strict decoding: false, and `out` empty, for text that is not whole base64
// (a length not a multiple of four, a character outside the alphabet,
// padding anywhere but at the end).
bool base64Decode(const std::string& text, std::string& out);

} // namespace cocos2d
