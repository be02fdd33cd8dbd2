#pragma once

#include <cstddef>
#include <string>

// AES-256-GCM over a key the caller holds, for the few places that keep or
// send a secret sealed: the preference store (ProfileSecret) and the phones'
// pairing (PhoneSeal). A sealed box is a fresh random IV, the ciphertext and
// the tag, as raw bytes; the associated data binds the box to its use, so a
// box copied into another place does not open.
namespace AesGcm {

constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 12;
constexpr size_t kTagSize = 16;

// Empty when the library fails or there is no randomness for the IV.
std::string seal(const unsigned char* key, const std::string& associated, const std::string& plain);
// False for a box too short to hold IV and tag, another key, other
// associated data or a changed byte; `plain` is untouched then.
bool open(const unsigned char* key, const std::string& associated, const std::string& box, std::string& plain);

} // namespace AesGcm
