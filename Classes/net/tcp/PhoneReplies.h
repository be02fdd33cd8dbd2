#pragma once

// The client's side of the phone messages, over the generated message
// records. Header-only, like PhoneMessage.h: the transport itself needs
// neither the JSON library nor the records.

#include "api/RecordModel.h"
#include "api/records/phone.h"
#include "net/tcp/PhonePairing.h"

#include <json/value.h>

#include <string>

namespace PhoneReplies {

constexpr int kSlotCount = 4;

// "LoginResult" codes besides 0: -2 the phone got no seat, all four were
// taken; kNotPairedCode the phone has not paired (see PhonePairing) and holds
// no seat.
constexpr int kNotPairedCode = -3;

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

// The key of the account's secrets in a paired phone's "LoginResult": the
// compact JSON object {"DeviceUUID","LoginToken","NewDeviceUUID"}, sealed
// for that phone (PhoneSeal).
constexpr const char* kSealedKey = "Sealed";

// The compact JSON that a paired phone unseals.
inline std::string identityText(const ClientFacts& facts) {
    Json::Value root;
    root["DeviceUUID"] = facts.deviceUuid;
    root["LoginToken"] = facts.loginToken;
    root["NewDeviceUUID"] = facts.newDeviceUuid;
    return ptc::record::writeCompact(root);
}

// The text of "LoginResult" for one connection, with every one of its eleven
// keys. The login token and the device ids never travel in the clear: their
// keys are empty, and a paired phone finds them sealed for it under
// kSealedKey. A stranger learns no account either ("AccountID" -1) and finds
// the nonce of its pairing under PhonePairing::kNonceKey.
inline std::string loginResultText(const PhonePairing& pairing, int connection, int code, int position,
                                   bool answersRequest, const ClientFacts& facts) {
    const bool paired = pairing.isPaired(connection);
    HelperLoginResult result;
    result.set_Type("LoginResult");
    result.set_Code(code);
    result.set_Position(position);
    result.set_Version(facts.versionCode);
    result.set_VersionName(facts.versionName);
    result.set_Channel(facts.channel);
    result.set_ResponseForRequest(answersRequest ? 1 : 0);
    result.set_AccountID(paired ? facts.accountId : -1);
    result.set_DeviceUUID("");
    result.set_NewDeviceUUID("");
    result.set_LoginToken("");
    Json::Value root;
    result.encode(root);
    if (paired) {
        root[kSealedKey] = pairing.sealFor(connection, identityText(facts));
    } else {
        root[PhonePairing::kNonceKey] = pairing.nonceOf(connection);
    }
    return ptc::record::writeCompact(root);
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
