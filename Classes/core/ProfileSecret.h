#pragma once

#include <string>

// Protects preference values at rest: AES-256-GCM with a random key kept in
// "profile.key" (mode 0600) in the user's config folder. The preference key
// is bound in as associated data, so a value copied under another key does
// not open. Sealed values begin with kPrefix; anything else is a plain value
// left by an older build.
namespace ProfileSecret {

extern const char* const kPrefix;

bool isSealed(const std::string& stored);
// Empty result when the key file cannot be made or read (nothing is then
// stored in the clear instead).
std::string seal(const std::string& name, const std::string& plain);
// False when the value is not sealed, was sealed with another key file or
// was changed.
bool open(const std::string& name, const std::string& sealed, std::string& plain);
// Where the key lives; tests point it into their temporary home.
std::string keyFilePath();
// Forgets the key held in memory (the file stays); the next use reads it.
void forgetKey();

} // namespace ProfileSecret
