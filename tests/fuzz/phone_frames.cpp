// Frames from phones that act as gamepads: the frame reader, the message
// reader, the records of the three messages a phone sends, the check of a
// pairing login's nonce and proof, and the authenticated messages of a
// paired phone with the check of their counter and mac.
#include "FuzzHarness.h"

#include "api/records/phone.h"
#include "net/tcp/PhoneFrame.h"
#include "net/tcp/PhoneMessage.h"
#include "net/tcp/PhonePairing.h"
#include "net/tcp/PhoneSeal.h"

namespace {

constexpr int kPairedPhone = -2;

// A pairing with one phone paired, whose frames the inputs try to pass for.
PhonePairing& pairedPairing() {
    static PhonePairing pairing;
    static const bool paired = [] {
        pairing.admit(kPairedPhone, "10.0.0.2", PhonePairing::Clock::now());
        std::string clientNonce;
        PhoneSeal::fromHex(pairing.nonceOf(kPairedPhone), clientNonce);
        PhoneSeal::Keys keys;
        const std::string phoneNonce(PhoneSeal::kNonceBytes, 'p');
        PhoneSeal::deriveKeys(pairing.currentCode(), clientNonce, phoneNonce, keys);
        return pairing.checkLogin(kPairedPhone, PhoneSeal::toHex(phoneNonce), PhoneSeal::proof(keys)) ==
               PhonePairing::Answer::Paired;
    }();
    (void)paired;
    return pairing;
}

void readMessage(const std::string& text, int depth) {
    PhoneMessage message;
    if (!PhoneMessages::parse(text, message)) return;
    HelperLoginRequest login;
    HelperJoystickState joystick;
    HelperSwapPosition swap;
    PhoneMessages::decode(message.root, login);
    PhoneMessages::decode(message.root, joystick);
    PhoneMessages::decode(message.root, swap);
    PhonePairing& pairing = pairedPairing();
    // Each input a stranger of its own: the last one's wrong proof would
    // have its host refused.
    pairing.forgetArrivals();
    pairing.admit(-1, "10.0.0.1", PhonePairing::Clock::now());
    pairing.checkLogin(-1, PhoneMessages::textOf(message.root, PhonePairing::kNonceKey),
                       PhoneMessages::textOf(message.root, PhonePairing::kProofKey));
    PhoneMessages::AuthenticatedFrame frame;
    if (message.type == PhoneMessageType::Authenticated && PhoneMessages::readAuthenticated(message.root, frame)) {
        pairing.acceptFrame(kPairedPhone, frame.counter, frame.message, frame.mac);
        // The message inside is read as the phone's own would be.
        if (depth == 0) readMessage(frame.message, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PhoneFrameReader reader(4096);
    reader.feed(data, static_cast<int>(size), [](const std::string& text) { readMessage(text, 0); });
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    std::vector<std::string> seeds;
    for (const char* text : {R"({"Type":"LoginRequest","Code":"123456","DeviceName":"p"})",
                             R"({"Type":"LoginRequest","PairingNonce":"00ff","PairingProof":"abcdefg"})",
                             R"({"Type":"Joystick","Keys":[1,2],"LX":0.5,"LY":-1,"Position":2})",
                             R"({"Type":"SwapPosition","Position":[1]})", R"({"Type":"RequestJoystickStatus"})",
                             R"({"Type":"Joystick","Keys":[1.5]})",
                             R"({"Counter":3,"Mac":"73e015f56414c07f9a10045b3e624f3d1ec8ffb9f3861a2930e48185672401fa",)"
                             R"("Message":"{\"Type\":\"Joystick\",\"Buttons\":4096}\n","Type":"Authenticated"})"}) {
        std::string frame;
        if (PhoneFrame::encode(text, frame)) seeds.push_back(frame);
    }
    seeds.push_back(std::string("\0\0\0\0", 4));
    return seeds;
}
