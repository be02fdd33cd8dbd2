#pragma once

#include <optional>
#include <string>

// The credentials a user record may carry and that the local database never
// keeps: the login token, the device id it goes with (a device id alone signs
// its guest account in), the WeChat identity that the WeChat sign-in takes,
// and the advertising partner's app key. The chat pages read names and
// pictures; none of these, wherever in the record it stands.
//
// A record is judged by the names its JSON reader sees, escapes resolved
// ("login\u005ftoken" is the login token), at any depth, and inside texts
// that hold a JSON document of their own. A text that does not read as JSON
// cannot be rewritten member by member: when it names a credential anywhere,
// nothing of it may be kept.
namespace RecordSecrets {

extern const char* const kMembers[4];

// The JSON text as it may be kept: unchanged when it holds no credential,
// written again without them when it held some, none when it does not read
// as JSON and names one.
std::optional<std::string> withoutSecrets(const std::string& json);

// Whether the text names a credential anywhere once JSON's escapes are
// resolved (and those of JSON texts inside it), whether or not it reads.
bool namesASecret(const std::string& text);

} // namespace RecordSecrets
