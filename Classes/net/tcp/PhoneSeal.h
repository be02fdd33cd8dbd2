#pragma once

#include <cstdint>
#include <string>

// The cryptography of a phone's pairing. The pairing code travels only in the
// QR code on this screen. Both ends derive three keys from it and the two
// nonces of the connection, so that nobody else on the network, however much
// of the connection he records or relays, learns the code, passes for the
// phone that scanned it, reads what the client seals for that phone or slips
// a message of his own in among the phone's:
//
//   keys   = HKDF-SHA256(key = code, salt = client nonce || phone nonce,
//                        info = kKeyInfo), 96 bytes: the proof key, the seal
//            key, then the frame key
//   proof  = HMAC-SHA256(proof key, kProofMessage): the phone's "PairingProof"
//   sealed = AES-256-GCM(seal key, associated data kSealLabel, text): IV,
//            ciphertext and tag
//   mac    = HMAC-SHA256(frame key, kFrameLabel || counter as 8 bytes, high
//            byte first || message text): the "Mac" of each message a paired
//            phone sends, whose counter only ever grows
//
// (HKDF's output is the same whatever length is asked for, up to that
// length: the first two keys are those of a 64-byte derivation.) Nonces
// (kNonceBytes each), proofs, macs and sealed texts travel as lower-case
// hexadecimal text.
namespace PhoneSeal {

constexpr size_t kNonceBytes = 16;
constexpr size_t kKeyBytes = 32;
constexpr const char* kKeyInfo = "zerva phone pairing 1";
constexpr const char* kProofMessage = "zerva phone login";
constexpr const char* kSealLabel = "zerva phone identity";
constexpr const char* kFrameLabel = "zerva phone frame";

// Raw bytes, kKeyBytes each.
struct Keys {
    std::string proof;
    std::string seal;
    std::string frame;
};

// Empty when the system has no randomness to give.
std::string randomBytes(size_t count);
std::string toHex(const std::string& bytes);
// False for an odd length or anything but hexadecimal digits.
bool fromHex(const std::string& text, std::string& bytes);

// RFC 5869 with SHA-256; false when the library fails.
bool hkdf(const std::string& key, const std::string& salt, const std::string& info, size_t length,
          std::string& out);
// HMAC-SHA256, raw 32 bytes.
std::string hmac(const std::string& key, const std::string& message);

// Nonces as raw bytes; false when one is not kNonceBytes long or the code is
// empty.
bool deriveKeys(const std::string& code, const std::string& clientNonce, const std::string& phoneNonce,
                Keys& keys);
// The proof a phone that knows the code sends, as hexadecimal text.
std::string proof(const Keys& keys);
// Compares in time that depends only on the lengths, so an answer's timing
// tells nothing about how much of a guess was right.
bool sameText(const std::string& a, const std::string& b);

// The mac of one message of a paired phone, as hexadecimal text; empty when
// the library fails.
std::string frameMac(const Keys& keys, uint64_t counter, const std::string& message);

// Hexadecimal text; empty when the library fails.
std::string seal(const Keys& keys, const std::string& plain);
bool open(const Keys& keys, const std::string& sealedHex, std::string& plain);

} // namespace PhoneSeal
