// Frames from phones that act as gamepads: the frame reader, the message
// reader, the records of the three messages a phone sends and the check of
// a pairing login's nonce and proof.
#include "FuzzHarness.h"

#include "api/records/phone.h"
#include "net/tcp/PhoneFrame.h"
#include "net/tcp/PhoneMessage.h"
#include "net/tcp/PhonePairing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PhonePairing pairing;
    PhoneFrameReader reader(4096);
    reader.feed(data, static_cast<int>(size), [](const std::string& text) {
        PhoneMessage message;
        if (!PhoneMessages::parse(text, message)) return;
        HelperLoginRequest login;
        HelperJoystickState joystick;
        HelperSwapPosition swap;
        PhoneMessages::decode(message.root, login);
        PhoneMessages::decode(message.root, joystick);
        PhoneMessages::decode(message.root, swap);
        pairing.admit(-1, "10.0.0.1", PhonePairing::Clock::now());
        pairing.checkLogin(-1, PhoneMessages::textOf(message.root, PhonePairing::kNonceKey),
                           PhoneMessages::textOf(message.root, PhonePairing::kProofKey));
    });
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    std::vector<std::string> seeds;
    for (const char* text : {R"({"Type":"LoginRequest","Code":"123456","DeviceName":"p"})",
                             R"({"Type":"LoginRequest","PairingNonce":"00ff","PairingProof":"abcdefg"})",
                             R"({"Type":"Joystick","Keys":[1,2],"LX":0.5,"LY":-1,"Position":2})",
                             R"({"Type":"SwapPosition","Position":[1]})", R"({"Type":"RequestJoystickStatus"})",
                             R"({"Type":"Joystick","Keys":[1.5]})"}) {
        std::string frame;
        if (PhoneFrame::encode(text, frame)) seeds.push_back(frame);
    }
    seeds.push_back(std::string("\0\0\0\0", 4));
    return seeds;
}
