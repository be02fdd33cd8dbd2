/*
 * The tests push JSON text of phones through parsing, record decoding and reply building, and
 * compare the results with tables of expected outcomes. On the way in, a text is first sorted by
 * its type, then read either as an authenticated frame or as a typed record. On the way out,
 * records print themselves as JSON, a swap request becomes a result code with a move, and a login
 * reply depends on whether its connection is paired. Only the login reply test builds up state
 * over several calls: a connection must be admitted before it has a nonce, and must prove the code
 * before secrets can be sealed for it.
 */
#include "net/tcp/PhoneMessage.h"
#include "net/tcp/PhoneReplies.h"
#include "net/tcp/PhoneSeal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text that does not parse is a non-fatal failure here, so the caller goes on with whatever root
// holds. The false argument tells the reader not to collect comments.
Json::Value readJson(const std::string& text) {
    Json::Value root;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, root, false)) << text;
    return root;
}

} // namespace

// Acceptance needs a JSON object whose Type is a string that matches a phone's type exactly, case
// included. LoginResult is refused because it is the type of a reply, not of a request. The
// Authenticated case passes without Message and Mac, since those fields are checked only later, by
// readAuthenticated.
TEST(PhoneMessages, ParseKnowsThePhonesTypesAndDropsEverythingElse) {
    struct Case {
        const char* text;
        bool accepted;
        PhoneMessageType type;
    } cases[] = {
        {R"({"Type":"LoginRequest","Version":"3"})", true, PhoneMessageType::LoginRequest},
        {R"({"Type":"Joystick","Buttons":4096})", true, PhoneMessageType::Joystick},
        {R"({"Type":"SwapPosition","NewPosition":2})", true, PhoneMessageType::SwapPosition},
        {"{\"Type\":\"RequestJoystickStatus\"}\n", true, PhoneMessageType::RequestJoystickStatus},
        {"// the legacy reader allows comments\n{\"Type\":\"Joystick\"}", true, PhoneMessageType::Joystick},
        {R"({"Type":"Authenticated","Counter":1})", true, PhoneMessageType::Authenticated},
        {"", false, {}},
        {"{\"Type\":\"Joystick\"", false, {}},
        {"\"Joystick\"", false, {}},
        {R"([{"Type":"Joystick"}])", false, {}},
        {R"({"Buttons":1})", false, {}},
        {R"({"Type":null})", false, {}},
        {R"({"Type":5})", false, {}},
        {R"({"Type":"joystick"})", false, {}},
        {R"({"Type":"LoginResult"})", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PhoneMessage message;
        ASSERT_EQ(PhoneMessages::parse(c.text, message), c.accepted);
        // For refused texts the table's type is just the zero value of the enum and means nothing,
        // so it is not compared.
        if (c.accepted) {
            EXPECT_EQ(message.type, c.type);
        }
    }
}

// Counters run from 1 to 18446744073709551615, the largest 64-bit unsigned value. Nothing is
// converted: 7.0 is refused because it is written as a real number, and so are "7" and true, which
// the tolerant records would take. Message and Mac must be strings but may be empty; judging the
// mac is not this reader's job.
TEST(PhoneMessages, AnAuthenticatedMessageReadsOnlyWithAWholeCounterAboveZeroAndTexts) {
    const struct Case {
        const char* text;
        bool read;
    } cases[] = {
        {R"({"Type":"Authenticated","Counter":7,"Message":"{}\n","Mac":"ab"})", true},
        {R"({"Type":"Authenticated","Counter":18446744073709551615,"Message":"","Mac":""})", true},
        {R"({"Type":"Authenticated","Counter":0,"Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":-1,"Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":7.5,"Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":7.0,"Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":"7","Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":true,"Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":1e30,"Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Message":"m","Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":7,"Message":{"Type":"Joystick"},"Mac":"ab"})", false},
        {R"({"Type":"Authenticated","Counter":7,"Message":"m","Mac":12})", false},
        {R"({"Type":"Authenticated","Counter":7,"Message":"m"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PhoneMessages::AuthenticatedFrame frame;
        EXPECT_EQ(PhoneMessages::readAuthenticated(readJson(c.text), frame), c.read);
    }
    PhoneMessages::AuthenticatedFrame frame;
    ASSERT_TRUE(PhoneMessages::readAuthenticated(readJson(cases[0].text), frame));
    EXPECT_EQ(frame.counter, 7u);
    // The \n in the raw literal is a JSON escape, so the frame must hold a real line feed, not a
    // backslash and an n.
    EXPECT_EQ(frame.message, "{}\n");
    EXPECT_EQ(frame.mac, "ab");
    // A value that is no object has to be refused before any key is looked up, as jsoncpp does not
    // allow a string to be indexed by key.
    EXPECT_FALSE(PhoneMessages::readAuthenticated(Json::Value("text"), frame));
}

// Scalars are converted to the field's type: 12 becomes "12", "255" becomes 255 and true becomes
// 1. A null counts as an absent field, and an absent integer reads as -1.
TEST(PhoneMessages, RecordsDecodeThePhonesMessagesTolerantly) {
    HelperLoginRequest login;
    ASSERT_TRUE(PhoneMessages::decode(readJson(R"({"Type":"LoginRequest","Version":12,"Name":null})"), login));
    EXPECT_EQ(login.Version(), "12");
    EXPECT_EQ(login.Type(), "LoginRequest");
    EXPECT_FALSE(login.has_Name());
    EXPECT_TRUE(login.parse(R"({"Type":"LoginRequest","VersionName":"1.2.0"})"));
    EXPECT_EQ(login.VersionName(), "1.2.0");

    HelperJoystickState pad;
    ASSERT_TRUE(PhoneMessages::decode(readJson(R"({"Type":"Joystick","LeftTrigger":"255","ThumbLX":true})"), pad));
    EXPECT_FALSE(pad.has_Buttons());
    EXPECT_EQ(pad.Buttons(), -1);
    EXPECT_EQ(pad.LeftTrigger(), 255);
    EXPECT_EQ(pad.ThumbLX(), 1);
    ASSERT_TRUE(PhoneMessages::decode(readJson(R"({"Type":"Joystick","Buttons":3149824})"), pad));
    // 3149824 is 0x301000, three separate bits, so the mask must arrive whole and not cut to 16
    // bits.
    EXPECT_EQ(pad.Buttons(), 0x100000 | 0x200000 | 0x1000);

    // Values the readers cannot convert drop the whole message and leave no
    // half-read record behind.
    for (const char* text : {R"({"Type":"Joystick","Buttons":1.5})", R"({"Type":"Joystick","ThumbRY":[1]})",
                             R"({"Type":"Joystick","Buttons":1,"ThumbLY":{}})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(PhoneMessages::decode(readJson(text), pad));
        // The pad still holds Buttons from the decode above when the loop starts, so the first
        // case shows that a failure clears old values. The last case has a valid Buttons beside
        // the bad ThumbLY and shows that no part of the failed message stays either.
        EXPECT_FALSE(pad.has_Buttons());
    }
    EXPECT_FALSE(PhoneMessages::decode(readJson("[1]"), pad));

    HelperSwapPosition swap;
    ASSERT_TRUE(PhoneMessages::decode(readJson(R"({"Type":"SwapPosition","Position1":2,"Position2":"3"})"), swap));
    EXPECT_EQ(swap.NewPosition(), -1);
    EXPECT_EQ(swap.Position2(), 3);
}

// A record with nothing set still prints every key, with -1 for integers and an empty string for
// texts, so a phone can rely on finding them all.
TEST(PhoneMessages, ThePrintedLoginResultHoldsAllElevenKeysAndEndsWithALineFeed) {
    const std::string text = HelperLoginResult().toJsonString();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // Every text value is empty here, so a space could only come from the formatting.
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact";
    const Json::Value root = readJson(text);
    const std::vector<std::string> ints = {"AccountID", "Code", "Position", "ResponseForRequest", "Version"};
    const std::vector<std::string> texts = {"Channel", "DeviceUUID", "LoginToken", "NewDeviceUUID", "Type",
                                            "VersionName"};
    // Five integers and six texts make eleven; with the two loops below this also rules out an
    // extra key.
    EXPECT_EQ(root.size(), 11u);
    for (const auto& key : ints) {
        ASSERT_TRUE(root[key].isInt()) << key;
        EXPECT_EQ(root[key].asInt(), -1) << key;
    }
    for (const auto& key : texts) {
        ASSERT_TRUE(root[key].isString()) << key;
        EXPECT_EQ(root[key].asString(), "") << key;
    }
    // Keys in ascending order, as the phones have always received them.
    EXPECT_EQ(text.rfind("{\"AccountID\":-1,\"Channel\":\"\",", 0), 0u) << text;
}

// Without entries the Joysticks key is left out altogether rather than printed as an empty array.
TEST(PhoneMessages, TheStatusMessageListsTheSlotsOnlyWhenThereAreEntries) {
    HelperJoystickStatusResponse status;
    status.set_Type("ResponseJoystickStatus");
    status.set_MyPosition(2);
    EXPECT_FALSE(readJson(status.toJsonString()).isMember("Joysticks"));

    const struct {
        const char* name;
        int type;
    } slots[] = {{"Pad", 1}, {"Pad", 1}, {"Phone", 3}, {"--", 0}};
    // The two equal pads must stay two entries, each with its own position. An entry of type 0
    // carries "--" as name and fingerprint and is still listed, so the array index always equals
    // the position.
    for (int i = 0; i < 4; ++i) {
        HelperJoystickStatusEntry entry;
        entry.set_Name(slots[i].name);
        entry.set_Fingerprint(slots[i].type == 0 ? "--" : "fp");
        entry.set_Position(i);
        entry.set_Type(slots[i].type);
        status.mutable_Joysticks().push_back(entry);
    }
    const Json::Value root = readJson(status.toJsonString());
    EXPECT_EQ(root["Type"].asString(), "ResponseJoystickStatus");
    EXPECT_EQ(root["MyPosition"].asInt(), 2);
    ASSERT_EQ(root["Joysticks"].size(), 4u);
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        EXPECT_EQ(root["Joysticks"][i]["Position"].asInt(), static_cast<int>(i));
        EXPECT_EQ(root["Joysticks"][i]["Type"].asInt(), slots[i].type);
    }
    EXPECT_EQ(root["Joysticks"][3]["Name"].asString(), "--");
}

// Slots are 0 to 3. Code -1 means a slot out of range or not given, -2 that both slots are the
// same, 0 that the swap goes ahead. With NewPosition the phone moves from its own slot: from slot
// 1 to 3 gives from 1, to 3 and position 3, while a refusal reports the slot it keeps. A
// NewPosition of -1 counts as absent, and Position1 and Position2 decide; position is then -1, and
// the phone needs no slot of its own.
TEST(PhoneReplies, SwapRequestsFollowTheSlotRules) {
    struct Case {
        const char* text;
        int myPosition;
        int code, position, from, to;
    } cases[] = {
        {R"({"NewPosition":4})", 1, -1, 1, -1, -1},
        {R"({"NewPosition":-2})", 1, -1, 1, -1, -1},
        {R"({"NewPosition":1})", 1, -2, 1, -1, -1},
        {R"({"NewPosition":3})", 1, 0, 3, 1, 3},
        {R"({"NewPosition":2})", -1, -1, -1, -1, -1}, // a phone without a slot moves nothing
        {R"({"NewPosition":-1,"Position1":2,"Position2":2})", 0, -2, -1, -1, -1},
        {R"({"Position1":0,"Position2":0})", 0, -2, -1, -1, -1},
        {R"({"Position1":4,"Position2":0})", 0, -1, -1, -1, -1},
        {R"({"Position1":0})", 0, -1, -1, -1, -1},
        {R"({"Position1":3,"Position2":0})", -1, 0, -1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HelperSwapPosition request;
        // The texts carry no Type: a record parses without one, as the type is checked by
        // PhoneMessages::parse.
        ASSERT_TRUE(request.parse(c.text));
        const auto decision = PhoneReplies::decideSwap(request, c.myPosition);
        EXPECT_EQ(decision.code, c.code);
        EXPECT_EQ(decision.position, c.position);
        EXPECT_EQ(decision.from, c.from);
        EXPECT_EQ(decision.to, c.to);
    }
}

// Connection -11 is admitted but stays a stranger, while -12 goes through the whole pairing, so
// both kinds of reply come from the same facts.
TEST(PhoneReplies, LoginResultsCarryTheAccountOnlyToAPairedPhoneAndItsSecretsOnlySealed) {
    PhonePairing pairing;
    const auto now = PhonePairing::Clock::now();
    ASSERT_TRUE(pairing.admit(-11, "10.0.0.11", now).admitted);
    ASSERT_TRUE(pairing.admit(-12, "10.0.0.12", now).admitted);
    std::string clientNonce, phoneNonce = PhoneSeal::randomBytes(PhoneSeal::kNonceBytes);
    // Nonces travel as hexadecimal, but the key derivation takes raw bytes, hence the conversion
    // here and the one back for checkLogin.
    ASSERT_TRUE(PhoneSeal::fromHex(pairing.nonceOf(-12), clientNonce));
    PhoneSeal::Keys keys;
    // The code has to be read before checkLogin, because a successful pairing spends it. The keys
    // are kept to open the sealed part later, as the phone would.
    ASSERT_TRUE(PhoneSeal::deriveKeys(pairing.currentCode(), clientNonce, phoneNonce, keys));
    ASSERT_EQ(pairing.checkLogin(-12, PhoneSeal::toHex(phoneNonce), PhoneSeal::proof(keys)),
              PhonePairing::Answer::Paired);

    PhoneReplies::ClientFacts facts;
    facts.versionCode = 205;
    facts.versionName = "2.0.5";
    facts.channel = "zerva";
    facts.accountId = 4711;
    facts.deviceUuid = "device";
    facts.newDeviceUuid = "second";
    facts.loginToken = "secret-token";

    const std::string strangerText =
        PhoneReplies::loginResultText(pairing, -11, PhoneReplies::kNotPairedCode, -1, false, facts);
    // The search is case-sensitive, so the key DeviceUUID does not match the value "device".
    for (const char* secret : {"secret-token", "device", "second", "4711"}) {
        EXPECT_EQ(strangerText.find(secret), std::string::npos) << secret;
    }
    const Json::Value stranger = readJson(strangerText);
    EXPECT_EQ(stranger.size(), 12u) << "the eleven keys and the nonce";
    EXPECT_EQ(stranger["Type"].asString(), "LoginResult");
    EXPECT_EQ(stranger["Code"].asInt(), -3);
    EXPECT_EQ(stranger["Position"].asInt(), -1);
    EXPECT_EQ(stranger["ResponseForRequest"].asInt(), 0);
    EXPECT_EQ(stranger["Version"].asInt(), 205);
    EXPECT_EQ(stranger["VersionName"].asString(), "2.0.5");
    EXPECT_EQ(stranger["Channel"].asString(), "zerva");
    EXPECT_EQ(stranger["AccountID"].asInt(), -1);
    // The stranger gets its connection's nonce, which it needs along with the code to derive keys
    // and make a proof at its next login.
    EXPECT_EQ(stranger[PhonePairing::kNonceKey].asString(), pairing.nonceOf(-11));
    EXPECT_FALSE(stranger.isMember(PhoneReplies::kSealedKey));
    EXPECT_EQ(strangerText.back(), '\n');

    const std::string pairedText = PhoneReplies::loginResultText(pairing, -12, -2, -1, true, facts);
    // The account number is not in this list, as a paired phone receives it in the clear.
    for (const char* secret : {"secret-token", "device", "second"}) {
        EXPECT_EQ(pairedText.find(secret), std::string::npos) << secret;
    }
    const Json::Value paired = readJson(pairedText);
    // Twelve keys with the sealed one among them also means that the nonce is no longer sent.
    EXPECT_EQ(paired.size(), 12u) << "the eleven keys and the sealed secrets";
    EXPECT_EQ(paired["Code"].asInt(), -2);
    EXPECT_EQ(paired["ResponseForRequest"].asInt(), 1);
    EXPECT_EQ(paired["AccountID"].asInt(), 4711);
    // The secrets' own keys stay in the reply with empty values, so the fixed set of eleven is
    // complete for paired phones too.
    for (const char* key : {"LoginToken", "DeviceUUID", "NewDeviceUUID"}) {
        ASSERT_TRUE(paired[key].isString()) << key;
        EXPECT_EQ(paired[key].asString(), "") << key;
    }
    std::string plain;
    // The sealed value opens to a JSON object of its own, which holds the real token and both
    // device identifiers under the same key names.
    ASSERT_TRUE(PhoneSeal::open(keys, paired[PhoneReplies::kSealedKey].asString(), plain));
    const Json::Value identity = readJson(plain);
    EXPECT_EQ(identity["LoginToken"].asString(), "secret-token");
    EXPECT_EQ(identity["DeviceUUID"].asString(), "device");
    EXPECT_EQ(identity["NewDeviceUUID"].asString(), "second");
}
