#pragma once

// The client's side of the phone messages, over the generated message
// records. Header-only, like PhoneMessage.h: the transport itself needs
// neither the JSON library nor the records.

#include "api/records/phone.h"
#include "net/tcp/PhonePairing.h"

#include <string>

namespace PhoneReplies {

constexpr int kSlotCount = 4;

// What the client tells a phone about itself in "LoginResult"; the phone
// controller fills it from the version file, the preferences and the user.
struct ClientFacts {
    int versionCode = -1;
    std::string versionName;
    std::string channel;
    int accountId = -1;
    std::string deviceUuid;
    std::string newDeviceUuid;
    std::string loginToken;
};

// "LoginResult" for one connection. Every field is what the phone expects,
// except that the login token goes only to a phone that paired with the code
// shown on this screen; any other phone on the network gets an empty one and
// still works as a gamepad. `code` is -2 when the phone got no slot.
inline HelperLoginResult loginResult(const PhonePairing& pairing, int connection, int code, int position,
                                     bool answersRequest, const ClientFacts& facts) {
    HelperLoginResult result;
    result.set_Type("LoginResult");
    result.set_Code(code);
    result.set_Position(position);
    result.set_Version(facts.versionCode);
    result.set_VersionName(facts.versionName);
    result.set_Channel(facts.channel);
    result.set_ResponseForRequest(answersRequest ? 1 : 0);
    result.set_AccountID(facts.accountId);
    result.set_DeviceUUID(facts.deviceUuid);
    result.set_NewDeviceUUID(facts.newDeviceUuid);
    result.set_LoginToken(pairing.tokenFor(connection, facts.loginToken));
    return result;
}

// The outcome of one "SwapPosition". When `code` is 0 the controllers of the
// slots `from` and `to` exchange places.
struct SwapDecision {
    int code = 0;     // 0 done, -1 a slot outside 0..3, -2 nothing to exchange
    int position = -1; // the answer's "Position"
    int from = -1;
    int to = -1;
};

inline bool isSlot(int value) {
    return value >= 0 && value < kSlotCount;
}

// `myPosition` is the asking phone's slot, -1 when it holds none.
inline SwapDecision decideSwap(const HelperSwapPosition& request, int myPosition) {
    SwapDecision decision;
    const int wanted = request.NewPosition();
    if (wanted != -1) {
        // The phone moves itself. One without a slot has nothing to move:
        // that counts as a slot outside 0..3.
        decision.position = myPosition;
        if (!isSlot(wanted) || !isSlot(myPosition)) {
            decision.code = -1;
        } else if (wanted == myPosition) {
            decision.code = -2;
        } else {
            decision = SwapDecision{0, wanted, myPosition, wanted};
        }
        return decision;
    }
    const int first = request.Position1();
    const int second = request.Position2();
    if (!isSlot(first) || !isSlot(second)) {
        decision.code = -1;
    } else if (first == second) {
        decision.code = -2;
    } else {
        decision = SwapDecision{0, -1, first, second};
    }
    return decision;
}

} // namespace PhoneReplies
