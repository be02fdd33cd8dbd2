// The pairing of phones: its cryptography against the standards and the
// documented derivation, and who pairs, waits, expires and makes room.
#include "net/tcp/PeerShare.h"
#include "net/tcp/PhonePairing.h"
#include "net/tcp/PhoneSeal.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

using namespace std::chrono_literals;
using Answer = PhonePairing::Answer;

namespace {

constexpr const char* kHost = "192.168.1.20";
constexpr const char* kOtherHost = "192.168.1.21";
constexpr const char* kThirdHost = "192.168.1.22";

std::string unhex(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(PhoneSeal::fromHex(text, bytes)) << text;
    return bytes;
}

// What a phone that read `code` sends, and the keys it keeps.
struct Login {
    std::string nonce;
    std::string proof;
    PhoneSeal::Keys keys;
};

Login loginWith(const PhonePairing& pairing, int connection, const std::string& code) {
    Login login;
    const std::string phoneNonce = PhoneSeal::randomBytes(PhoneSeal::kNonceBytes);
    EXPECT_TRUE(PhoneSeal::deriveKeys(code, unhex(pairing.nonceOf(connection)), phoneNonce, login.keys));
    login.nonce = PhoneSeal::toHex(phoneNonce);
    login.proof = PhoneSeal::proof(login.keys);
    return login;
}

Answer tryCode(PhonePairing& pairing, int connection, const std::string& code) {
    const Login login = loginWith(pairing, connection, code);
    return pairing.checkLogin(connection, login.nonce, login.proof);
}

// Admitted and paired with the code on screen; the phone's keys.
PhoneSeal::Keys pairedPhone(PhonePairing& pairing, int connection, PhonePairing::Clock::time_point now) {
    EXPECT_TRUE(pairing.admit(connection, kHost, now).admitted);
    const Login login = loginWith(pairing, connection, pairing.currentCode());
    EXPECT_EQ(pairing.checkLogin(connection, login.nonce, login.proof), Answer::Paired);
    return login.keys;
}

class PhonePairingTest : public ::testing::Test {
protected:
    PhonePairing::Clock::time_point now = PhonePairing::Clock::time_point() + 1h;
    PhonePairing pairing{PhonePairing::Options{4, 8, 5s}};
};

} // namespace

TEST(PhoneSeal, FollowsTheStandardsAndTheDocumentedDerivation) {
    // RFC 5869, test case 1.
    std::string okm;
    ASSERT_TRUE(PhoneSeal::hkdf(std::string(22, '\x0b'), unhex("000102030405060708090a0b0c"),
                                unhex("f0f1f2f3f4f5f6f7f8f9"), 42, okm));
    EXPECT_EQ(PhoneSeal::toHex(okm),
              "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
    // RFC 4231, test case 2.
    EXPECT_EQ(PhoneSeal::toHex(PhoneSeal::hmac("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

    // The keys and proof of a phone app, computed apart from this code.
    PhoneSeal::Keys keys;
    ASSERT_TRUE(PhoneSeal::deriveKeys("ABCDEFGHIJKLMN", unhex("000102030405060708090a0b0c0d0e0f"),
                                      unhex("101112131415161718191a1b1c1d1e1f"), keys));
    EXPECT_EQ(PhoneSeal::toHex(keys.seal), "58d3eb046a080e1b49ab8b7b280005dee09ccee44f22a597510c66c129c7cfed");
    EXPECT_EQ(PhoneSeal::proof(keys), "64a1d9a9f66b35261b7d4b862ccd1c53ceeece9e7f7e8591f15e961c9dc881f0");
    EXPECT_EQ(PhoneSeal::toHex(keys.frame), "7181e581bbf17c5a5b56319f61f251c0c20d04e821a3acc9632a7a15b290d555");
    EXPECT_EQ(PhoneSeal::frameMac(keys, 7, "{\"Type\":\"Joystick\",\"Buttons\":4096}\n"),
              "73e015f56414c07f9a10045b3e624f3d1ec8ffb9f3861a2930e48185672401fa");

    const std::string nonce(PhoneSeal::kNonceBytes, 'n');
    EXPECT_FALSE(PhoneSeal::deriveKeys("", nonce, nonce, keys)) << "no code, no keys";
    EXPECT_FALSE(PhoneSeal::deriveKeys("CODE", nonce.substr(1), nonce, keys));
    EXPECT_FALSE(PhoneSeal::deriveKeys("CODE", nonce, nonce + "x", keys));
    std::string bytes = "kept";
    for (const char* bad : {"abc", "zz", "0g", "-1"}) EXPECT_FALSE(PhoneSeal::fromHex(bad, bytes)) << bad;
    EXPECT_EQ(bytes, "kept");
    ASSERT_TRUE(PhoneSeal::fromHex("00FFa0", bytes));
    EXPECT_EQ(bytes, std::string("\x00\xff\xa0", 3));
}

TEST(PhoneSeal, ASealedTextOpensOnlyWithItsKeyAndUnchanged) {
    PhoneSeal::Keys keys, other;
    const std::string nonce(PhoneSeal::kNonceBytes, 'n');
    ASSERT_TRUE(PhoneSeal::deriveKeys("CODE-ONE", nonce, nonce, keys));
    ASSERT_TRUE(PhoneSeal::deriveKeys("CODE-TWO", nonce, nonce, other));
    const std::string secret = R"({"LoginToken":"token"})";
    const std::string sealed = PhoneSeal::seal(keys, secret);
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("token"), std::string::npos);
    EXPECT_NE(PhoneSeal::seal(keys, secret), sealed) << "a fresh IV each time";

    std::string plain;
    ASSERT_TRUE(PhoneSeal::open(keys, sealed, plain));
    EXPECT_EQ(plain, secret);
    std::string changed = sealed;
    changed[30] = changed[30] == '0' ? '1' : '0';
    const struct {
        const char* what;
        const PhoneSeal::Keys& key;
        std::string text;
    } refused[] = {
        {"another key", other, sealed},
        {"a changed byte", keys, changed},
        {"cut short", keys, sealed.substr(0, sealed.size() - 2)},
        {"shorter than IV and tag", keys, sealed.substr(0, 40)},
        {"not hexadecimal", keys, "x" + sealed.substr(1)},
    };
    for (const auto& c : refused) {
        plain = "untouched";
        EXPECT_FALSE(PhoneSeal::open(c.key, c.text, plain)) << c.what;
        EXPECT_EQ(plain, "untouched") << c.what;
    }
}

TEST_F(PhonePairingTest, CodesAreUrlSafeFreshAndShortEnoughForTheQrCode) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        PhonePairing other;
        const std::string code = other.currentCode();
        EXPECT_EQ(code.size(), static_cast<size_t>(PhonePairing::kCodeLength));
        EXPECT_EQ(code.find_first_not_of(PhonePairing::kCodeAlphabet), std::string::npos) << code;
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(pairing.qrText("/?p=ZervaGame#10_0_0_5#6000#Windows"),
              "/?p=ZervaGame#10_0_0_5#6000#Windows#" + pairing.currentCode());
}

TEST_F(PhonePairingTest, OnlyAProofMadeWithTheCodeOnScreenPairsAndTheCodeIsSpent) {
    ASSERT_TRUE(pairing.admit(-7, kHost, now).admitted);
    ASSERT_TRUE(pairing.admit(-8, kHost, now).admitted);
    EXPECT_EQ(pairing.nonceOf(-7).size(), 2 * PhoneSeal::kNonceBytes);
    EXPECT_NE(pairing.nonceOf(-7), pairing.nonceOf(-8)) << "a nonce of its own for each connection";
    const std::string code = pairing.currentCode();

    EXPECT_EQ(tryCode(pairing, -7, code.substr(1) + "A"), Answer::WrongProof);
    EXPECT_FALSE(pairing.isPaired(-7));
    EXPECT_EQ(pairing.sealFor(-7, "secret"), "");

    const Login owner = loginWith(pairing, -8, code);
    EXPECT_EQ(pairing.checkLogin(-8, owner.nonce, owner.proof), Answer::Paired);
    EXPECT_TRUE(pairing.isPaired(-8));
    std::string plain;
    ASSERT_TRUE(PhoneSeal::open(owner.keys, pairing.sealFor(-8, "secret"), plain));
    EXPECT_EQ(plain, "secret");
    EXPECT_EQ(pairing.checkLogin(-8, "", ""), Answer::Paired) << "paired once, paired";

    EXPECT_NE(pairing.currentCode(), code) << "the code on screen is spent";
    ASSERT_TRUE(pairing.admit(-9, kOtherHost, now).admitted);
    EXPECT_EQ(tryCode(pairing, -9, code), Answer::WrongProof);
    ASSERT_TRUE(pairing.admit(-10, kThirdHost, now).admitted);
    EXPECT_EQ(tryCode(pairing, -10, pairing.currentCode()), Answer::Paired);

    pairing.forget(-8);
    EXPECT_EQ(pairing.sealFor(-8, "secret"), "");
    EXPECT_EQ(pairing.checkLogin(-8, owner.nonce, owner.proof), Answer::Close) << "gone means forgotten";
}

// An app that has not scanned logs in without a proof, and may ask again;
// a proof is judged once.
TEST_F(PhonePairingTest, AStrangerHasThreeLoginsToPairAndOneProof) {
    ASSERT_TRUE(pairing.admit(-3, kHost, now).admitted);
    EXPECT_EQ(pairing.checkLogin(-3, "", ""), Answer::NotPaired) << "an app that has not scanned";
    EXPECT_EQ(pairing.checkLogin(-3, "", ""), Answer::NotPaired);
    EXPECT_EQ(pairing.checkLogin(-3, "", ""), Answer::Close);
    EXPECT_EQ(pairing.checkLogin(-3, "", ""), Answer::Close);

    ASSERT_TRUE(pairing.admit(-4, kHost, now).admitted);
    EXPECT_EQ(pairing.checkLogin(-4, "", ""), Answer::NotPaired);
    EXPECT_EQ(pairing.checkLogin(-4, "", ""), Answer::NotPaired);
    EXPECT_EQ(tryCode(pairing, -4, pairing.currentCode()), Answer::Paired) << "the last try may still pair";
}

// A login that carries anything of a pairing proves the code or ends: its
// connection is forgotten at once, whatever form the proof took.
TEST_F(PhonePairingTest, AProofThatDoesNotCheckOutEndsItsConnectionAtOnceWhateverItsForm) {
    using Form = std::pair<std::string, std::string>; // nonce, proof
    // Each from the proof of the code on screen and of another code, both
    // for the connection's own nonce.
    const struct Case {
        const char* what;
        std::function<Form(const Login& right, const Login& other)> form;
    } cases[] = {
        {"another code", [](const Login&, const Login& other) { return Form{other.nonce, other.proof}; }},
        {"a proof changed",
         [](const Login& right, const Login&) { return Form{right.nonce, right.proof.substr(2) + "00"}; }},
        {"a proof cut short",
         [](const Login& right, const Login&) { return Form{right.nonce, right.proof.substr(2)}; }},
        {"a proof without a nonce", [](const Login& right, const Login&) { return Form{"", right.proof}; }},
        {"a nonce without a proof", [](const Login& right, const Login&) { return Form{right.nonce, ""}; }},
        {"a nonce cut short",
         [](const Login& right, const Login&) { return Form{right.nonce.substr(2), right.proof}; }},
        {"not hexadecimal",
         [](const Login& right, const Login&) { return Form{"zz" + right.nonce.substr(2), right.proof}; }},
    };
    const std::string code = pairing.currentCode();
    int next = -10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A host of its own each: a host whose proofs failed twice waits.
        const int id = next--;
        ASSERT_TRUE(pairing.admit(id, "10.0.4." + std::to_string(-id), now).admitted);
        const Form form = c.form(loginWith(pairing, id, code), loginWith(pairing, id, "ANOTHER-CODE"));
        EXPECT_EQ(pairing.checkLogin(id, form.first, form.second), Answer::WrongProof);
        EXPECT_EQ(pairing.connectionCount(), 0) << "it holds no stranger's place";
        EXPECT_EQ(pairing.nonceOf(id), "");
        EXPECT_EQ(pairing.sealFor(id, "secret"), "");
        EXPECT_EQ(pairing.checkLogin(id, "", ""), Answer::Close) << "forgotten";
    }
    ASSERT_TRUE(pairing.admit(-2, kHost, now).admitted);
    EXPECT_EQ(tryCode(pairing, -2, code), Answer::Paired) << "the code stays good for the phone that read it";
}

TEST_F(PhonePairingTest, StrangersAreBoundedAndTheOldestMakesRoomPairedPhonesDoNotCount) {
    PhonePairing small{PhonePairing::Options{4, 3, 5s}};
    for (int id = -1; id >= -3; --id) {
        const auto admission = small.admit(id, kHost, now - id * 1s);
        EXPECT_TRUE(admission.admitted);
        EXPECT_EQ(admission.evicted, 0);
    }
    EXPECT_EQ(small.admit(-4, kHost, now + 10s).evicted, -1);
    EXPECT_EQ(tryCode(small, -2, small.currentCode()), Answer::Paired);
    EXPECT_EQ(small.admit(-5, kHost, now + 11s).evicted, 0) << "a paired phone is no stranger: there is room";
    const auto next = small.admit(-6, kHost, now + 12s);
    EXPECT_TRUE(next.admitted);
    EXPECT_EQ(next.evicted, -3) << "the oldest stranger, not the paired phone";
    EXPECT_EQ(small.connectionCount(), 4);
    EXPECT_TRUE(small.isPaired(-2));
    EXPECT_EQ(small.admit(0, kHost, now).admitted, false) << "0 names no connection";
}

TEST_F(PhonePairingTest, AtMostFourPhonesPair) {
    for (int id = -1; id >= -4; --id) {
        ASSERT_TRUE(pairing.admit(id, kHost, now).admitted);
        ASSERT_EQ(tryCode(pairing, id, pairing.currentCode()), Answer::Paired) << id;
    }
    ASSERT_TRUE(pairing.admit(-5, kHost, now).admitted);
    const std::string code = pairing.currentCode();
    EXPECT_EQ(tryCode(pairing, -5, code), Answer::Full);
    EXPECT_EQ(pairing.currentCode(), code) << "a code that paired nobody is not spent";
    EXPECT_FALSE(pairing.isPaired(-5));
    EXPECT_EQ(pairing.pairedCount(), 4);
    pairing.forget(-1);
    EXPECT_EQ(tryCode(pairing, -5, code), Answer::Paired);
}

TEST_F(PhonePairingTest, StrangersExpireAtTheirPairingTimeHoweverTheyTalkPairedPhonesNever) {
    ASSERT_TRUE(pairing.admit(-1, kHost, now).admitted);
    ASSERT_TRUE(pairing.admit(-2, kHost, now + 2s).admitted);
    ASSERT_TRUE(pairing.admit(-3, kHost, now).admitted);
    ASSERT_EQ(tryCode(pairing, -3, pairing.currentCode()), Answer::Paired);
    EXPECT_EQ(pairing.checkLogin(-1, "", ""), Answer::NotPaired);
    EXPECT_EQ(pairing.checkLogin(-2, "", ""), Answer::NotPaired); // talking buys no time

    EXPECT_TRUE(pairing.takeExpired(now + 4s).empty());
    EXPECT_EQ(pairing.takeExpired(now + 5s), std::vector<int>{-1});
    EXPECT_TRUE(pairing.takeExpired(now + 6s).empty());
    EXPECT_EQ(pairing.takeExpired(now + 7s), std::vector<int>{-2});
    EXPECT_TRUE(pairing.takeExpired(now + 1h).empty());
    EXPECT_EQ(pairing.connectionCount(), 1);
    EXPECT_TRUE(pairing.isPaired(-3));
}

TEST(PeerShare, TheHostThatHoldsTheMostMakesRoomWithItsOldest) {
    using Entries = std::vector<PeerShare::Entry>;
    const struct Case {
        const char* what;
        Entries entries;
        std::string newcomer;
        int victim; // index
    } cases[] = {
        {"nobody waits", {}, "a", -1},
        {"one host alone: its oldest", {{1, "a", 5}, {2, "a", 3}, {3, "a", 9}}, "a", 1},
        {"a flood and a phone elsewhere", {{1, "flood", 2}, {2, "flood", 4}, {3, "other", 1}}, "phone", 0},
        {"the newcomer's host ties: the oldest of both", {{1, "a", 1}, {2, "b", 2}, {3, "b", 3}}, "a", 0},
        {"the phone is never the flood's victim", {{1, "phone", 1}, {2, "flood", 2}, {3, "flood", 3}}, "flood", 1},
        {"the newcomer counts with its host", {{1, "a", 1}, {2, "a", 2}, {3, "b", 3}, {4, "b", 4}}, "b", 2},
        {"as many each: the oldest of all", {{1, "a", 7}, {2, "b", 6}, {3, "c", 8}}, "d", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PeerShare::victim(c.entries, c.newcomer), c.victim);
    }
}

TEST(PeerShare, TheHostThatCameMostOftenLatelyMakesRoomFirst) {
    using Entries = std::vector<PeerShare::Entry>;
    const struct Case {
        const char* what;
        Entries entries;
        std::vector<std::string> arrivals; // the newcomer's last
        int victim;                        // index
    } cases[] = {
        {"nobody waits", {}, {"a"}, -1},
        {"one connection from each of a flood's hosts: the flood's",
         {{1, "phone", 1}, {2, "f1", 2}, {3, "f2", 3}},
         {"f1", "f2", "f1", "f2", "phone", "f1", "f2", "f3"},
         1},
        {"the phone's host holds more, the flood's came more", {{1, "phone", 1}, {2, "phone", 2}, {3, "f1", 3}},
         {"phone", "phone", "f1", "f1", "f1", "f1"}, 2},
        {"as often: the host that holds the most", {{1, "a", 1}, {2, "b", 2}, {3, "b", 3}}, {"a", "b", "b", "a", "c"}, 1},
        {"as often, as many: the oldest of all", {{1, "a", 7}, {2, "b", 6}}, {"a", "b", "c"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeerShare::Arrivals recent;
        for (const std::string& host : c.arrivals) recent.add(host);
        EXPECT_EQ(PeerShare::victim(c.entries, c.arrivals.back(), recent), c.victim);
    }

    // Only the latest arrivals count.
    PeerShare::Arrivals recent;
    for (int i = 0; i < 10; ++i) recent.add("old");
    for (size_t i = 0; i < PeerShare::Arrivals::kRemembered - 3; ++i) recent.add("new-" + std::to_string(i % 300));
    EXPECT_EQ(recent.of("old"), 3);
    EXPECT_EQ(recent.of("new-7"), 4);
    EXPECT_EQ(recent.of("never"), 0);
}

// A flood does not come evenly from its hosts: while the one host that got
// through keeps the listen queue full, the kernel holds the others back for
// seconds, and the latest arrivals, thousands a second, are nearly all that
// one's. A host held back, its connection waiting, still makes room before
// a phone that came again; what it did fades with time, not with the
// others' arrivals.
TEST(PeerShare, AFloodHostHeldBackByTheKernelStillMakesRoomBeforeAPhoneThatCameAgain) {
    using namespace std::chrono_literals;
    using Arrivals = PeerShare::Arrivals;
    Arrivals recent;
    Arrivals::Clock::time_point at = Arrivals::Clock::now();
    for (int i = 0; i < 16 * 200; ++i, at += 3ms) recent.add("f" + std::to_string(i % 16), at);
    recent.add("phone", at);
    recent.add("f3", at); // the connection that waits
    for (size_t i = 0; i < 10 * Arrivals::kRemembered; ++i, at += 100us) recent.add("f7", at);
    recent.add("phone", at);
    recent.add("f9", at);
    ASSERT_GT(recent.of("phone"), recent.of("f3")) << "the latest arrivals alone would take the phone's";
    const std::vector<PeerShare::Entry> waiting = {{1, "phone", 1}, {2, "f3", 2}};
    EXPECT_EQ(PeerShare::victim(waiting, "f9", recent), 1);

    for (size_t i = 0; i < 2 * Arrivals::kRemembered; ++i) recent.add("elsewhere", at + i * (Arrivals::kHalfLife / 64));
    EXPECT_EQ(recent.weight("f3"), 0) << "a host long gone";
    EXPECT_EQ(recent.weight("phone"), 0);
}

// A flood spread over sixteen hosts, one silent stranger from each at a time,
// still pushes out only its own: each of its hosts comes again and again, the
// phone's once.
TEST_F(PhonePairingTest, AFloodFromSixteenHostsPushesOutOnlyItsOwnStrangers) {
    int next = -100;
    const auto flood = [&](int count) {
        std::vector<int> evicted;
        for (int i = 0; i < count; ++i) {
            const int id = next--;
            const auto admission = pairing.admit(id, "10.0.1." + std::to_string(-id % 16), now);
            EXPECT_TRUE(admission.admitted);
            evicted.push_back(admission.evicted);
        }
        return evicted;
    };
    flood(64);
    const auto phone = pairing.admit(-1, kHost, now);
    ASSERT_TRUE(phone.admitted);
    EXPECT_LT(phone.evicted, -1) << "one of the flood's";
    for (const int id : flood(200)) EXPECT_LT(id, -1) << "never the phone";
    EXPECT_EQ(tryCode(pairing, -1, pairing.currentCode()), Answer::Paired);
    EXPECT_EQ(pairing.connectionCount(), 8) << "the phone and seven of the flood, as it waited";
}

// The port closes most of a flood's connections before they come to be
// admitted, those of the hosts that came most often first: the strangers
// here are the few of each host that came through. Those turned away count
// for their hosts too, so a phone that came back a few times is still not
// the one that makes room.
TEST_F(PhonePairingTest, ConnectionsTurnedAwayAtThePortCountForTheirHosts) {
    for (int visit = 1; visit <= 3; ++visit) {
        ASSERT_TRUE(pairing.admit(-visit, kHost, now).admitted);
        pairing.forget(-visit);
    }
    int next = -100;
    for (int host = 0; host < 7; ++host) {
        const std::string address = "10.0.2." + std::to_string(host);
        for (int i = 0; i < 100; ++i) pairing.turnedAway(address);
        ASSERT_EQ(pairing.admit(next--, address, now).evicted, 0);
    }
    ASSERT_EQ(pairing.admit(-10, kHost, now).evicted, 0) << "room for eight strangers";
    for (int host = 0; host < 7; ++host) {
        const auto admission = pairing.admit(next--, "10.0.2." + std::to_string(host), now);
        EXPECT_LE(admission.evicted, -100) << "one of the flood's, never the phone";
    }
    EXPECT_EQ(tryCode(pairing, -10, pairing.currentCode()), Answer::Paired);
}

// A port closed and opened again starts with no history: a phone that
// paired often before is not the busier host beside a flood that starts now.
TEST_F(PhonePairingTest, APortOpenedAgainForgetsTheHostsThatCameBefore) {
    for (int visit = 1; visit <= 20; ++visit) {
        ASSERT_TRUE(pairing.admit(-visit, kHost, now).admitted);
        pairing.forget(-visit);
    }
    pairing.forgetArrivals();
    int next = -100;
    for (int host = 0; host < 7; ++host) {
        const std::string address = "10.0.3." + std::to_string(host);
        for (int i = 0; i < 3; ++i) pairing.turnedAway(address);
        ASSERT_EQ(pairing.admit(next--, address, now).evicted, 0);
    }
    ASSERT_EQ(pairing.admit(-50, kHost, now).evicted, 0);
    EXPECT_LE(pairing.admit(next--, "10.0.3.0", now).evicted, -100) << "one of the flood's, not the phone";
}

// A stranger that proved the code but found every phone's place taken is
// the user's own: newcomers, who have said nothing, never push it out, and
// while every waiting stranger is such, they are refused.
TEST_F(PhonePairingTest, AStrangerThatProvedTheCodeIsNeverPushedOutByANewcomer) {
    PhonePairing small{PhonePairing::Options{1, 3, 5s}};
    pairedPhone(small, -10, now);
    ASSERT_TRUE(small.admit(-1, kHost, now).admitted);
    const std::string shown = small.currentCode();
    EXPECT_EQ(tryCode(small, -1, shown), Answer::Full);
    ASSERT_TRUE(small.admit(-2, kHost, now).admitted);
    ASSERT_TRUE(small.admit(-3, kHost, now).admitted);
    EXPECT_EQ(small.checkLogin(-3, "", ""), Answer::NotPaired) << "an app that has not scanned proved nothing";
    EXPECT_EQ(small.admit(-4, kHost, now).evicted, -2) << "the oldest that has not proved the code";
    EXPECT_EQ(small.admit(-5, kHost, now).evicted, -3);
    EXPECT_EQ(tryCode(small, -4, shown), Answer::Full);
    EXPECT_EQ(tryCode(small, -5, shown), Answer::Full);

    const auto refused = small.admit(-6, kHost, now);
    EXPECT_FALSE(refused.admitted) << "everybody waiting has proved the code";
    EXPECT_EQ(refused.evicted, 0);
    EXPECT_EQ(small.nonceOf(-6), "");
    EXPECT_EQ(small.connectionCount(), 4);
    small.forget(-10);
    EXPECT_EQ(tryCode(small, -1, shown), Answer::Paired) << "the code on screen, at the second try";
    EXPECT_TRUE(small.admit(-7, kHost, now).admitted) << "room again";
    EXPECT_EQ(small.connectionCount(), 4);
}

// A host that floods the port pushes out only its own strangers, so a phone
// elsewhere on the network is admitted, stays and pairs.
TEST_F(PhonePairingTest, AFloodingHostPushesOutOnlyItsOwnStrangers) {
    PhonePairing small{PhonePairing::Options{4, 3, 5s}};
    int next = -100;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(small.admit(next--, "10.0.0.66", now).evicted, 0);
    const auto phone = small.admit(-1, kHost, now);
    ASSERT_TRUE(phone.admitted);
    EXPECT_EQ(phone.evicted, -100) << "the flood's oldest";
    std::vector<int> evicted;
    for (int i = 0; i < 50; ++i) evicted.push_back(small.admit(next--, "10.0.0.66", now).evicted);
    for (const int id : evicted) EXPECT_LT(id, -1) << "never the phone";
    EXPECT_EQ(tryCode(small, -1, small.currentCode()), Answer::Paired);
    EXPECT_EQ(small.connectionCount(), 3) << "the phone and the flood's last two";
}

// Eight connections of one host answer their greetings with wrong proofs
// and come back, each a second and a half a second: none holds a stranger's
// place, the host is refused for longer each time its proofs fail, and a
// phone elsewhere pairs at its first try while the host keeps trying.
TEST_F(PhonePairingTest, EightWrongProofsFromOneHostHoldNoPlaceAndTheHostIsSlowed) {
    constexpr int kConnections = 8;
    const std::string host = "10.0.7.7";
    int next = -100;
    int connections = 0;
    int guesses = 0;
    PhonePairing::Clock::time_point at = now;
    // The eight come back; those let in guess once all are in.
    const auto round = [&] {
        std::vector<int> in;
        for (int i = 0; i < kConnections; ++i, ++connections) {
            const int id = next--;
            if (pairing.admit(id, host, at).admitted) in.push_back(id);
        }
        for (const int id : in) {
            EXPECT_NE(tryCode(pairing, id, "WRONG-GUESS"), Answer::Paired);
            ++guesses;
        }
    };
    int phone = -1;
    const auto phonePairs = [&] {
        SCOPED_TRACE(phone);
        const auto admission = pairing.admit(phone, kHost, at);
        ASSERT_TRUE(admission.admitted);
        EXPECT_EQ(admission.evicted, 0);
        EXPECT_EQ(tryCode(pairing, phone, pairing.currentCode()), Answer::Paired) << "at its first try";
        pairing.forget(phone--); // and leaves
    };
    round();
    EXPECT_EQ(guesses, kConnections);
    EXPECT_EQ(pairing.connectionCount(), 0) << "no wrong proof holds a place";
    phonePairs();
    for (int rounds = 1; rounds <= 150; ++rounds) {
        at += 667ms;
        pairing.takeExpired(at);
        round();
        if (rounds % 15 == 0) phonePairs();
    }
    EXPECT_EQ(connections, 151 * kConnections) << "the host kept trying";
    EXPECT_GT(guesses, kConnections) << "its refusals end";
    EXPECT_LE(guesses, 3 * kConnections) << "it came back 150 times and was let in once or twice more";
}

// A host's first failed proof costs it nothing more; from the second on it
// is refused, for a second doubling with each failure up to a minute. What
// it did fades for every half-life that it has been let in since, and
// another host is never refused for it.
TEST_F(PhonePairingTest, AHostWhoseProofsFailIsRefusedForAWhileThatDoublesAndFades) {
    const std::string host = "10.0.8.8";
    int next = -100;
    PhonePairing::Clock::time_point at = now;
    // The host is admitted at `at`, guesses wrong, and is refused for
    // `refusal`: not a millisecond less, nor more.
    const auto failsAndWaits = [&](PhonePairing::Clock::duration refusal) {
        ASSERT_TRUE(pairing.admit(next, host, at).admitted);
        ASSERT_EQ(tryCode(pairing, next--, "WRONG"), Answer::WrongProof);
        if (refusal > 0s) {
            EXPECT_FALSE(pairing.admit(next--, host, at + refusal - 1ms).admitted);
            EXPECT_TRUE(pairing.admit(-1, kHost, at + refusal - 1ms).admitted) << "a phone elsewhere is not refused";
            pairing.forget(-1);
        }
        at += refusal;
    };
    const PhonePairing::Clock::duration refusals[] = {0s, 1s, 2s, 4s, 8s, 16s, 32s, 60s, 60s};
    for (const auto refusal : refusals) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::seconds>(refusal).count());
        failsAndWaits(refusal);
    }
    // Nine failures, halved by the half-life let in since: four, and one more.
    at += PhonePairing::kFailuresHalfLife;
    failsAndWaits(8s);
    at += 10min;
    failsAndWaits(0s);
    failsAndWaits(1s);
    // A port opened again starts with no history.
    pairing.forgetArrivals();
    failsAndWaits(0s);
}

// A guesser spread over more hosts than are remembered costs no more memory:
// the host that failed longest ago is forgotten.
TEST_F(PhonePairingTest, HostsWhoseProofsFailedAreRememberedUpToABound) {
    const auto host = [](size_t i) {
        return "10." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256) + ".1";
    };
    int next = -100;
    PhonePairing::Clock::time_point at = now;
    for (size_t i = 0; i <= PhonePairing::kFailingHostsRemembered; ++i, at += 1us) {
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(pairing.admit(next, host(i), at).admitted) << i;
            ASSERT_EQ(tryCode(pairing, next--, "WRONG"), Answer::WrongProof);
        }
    }
    EXPECT_TRUE(pairing.admit(next--, host(0), at).admitted) << "forgotten";
    EXPECT_FALSE(pairing.admit(next--, host(1), at).admitted);
    EXPECT_FALSE(pairing.admit(next--, host(PhonePairing::kFailingHostsRemembered), at).admitted);
}

TEST_F(PhonePairingTest, ASilentStrangerExpiresAtItsGreetingTimeOneThatLoggedInAtItsPairingTime) {
    PhonePairing timed{PhonePairing::Options{4, 8, 5s, 2s}};
    ASSERT_TRUE(timed.admit(-1, kHost, now).admitted);
    ASSERT_TRUE(timed.admit(-2, kHost, now).admitted);
    ASSERT_TRUE(timed.admit(-3, kHost, now + 1s).admitted);
    EXPECT_EQ(timed.checkLogin(-2, "", ""), Answer::NotPaired);
    EXPECT_EQ(timed.checkLogin(-3, "", ""), Answer::NotPaired);

    EXPECT_TRUE(timed.takeExpired(now + 1999ms).empty());
    EXPECT_EQ(timed.takeExpired(now + 2s), std::vector<int>{-1}) << "never said a word";
    EXPECT_TRUE(timed.takeExpired(now + 4s).empty()) << "the others logged in";
    EXPECT_EQ(timed.takeExpired(now + 5s), std::vector<int>{-2});
    EXPECT_EQ(timed.takeExpired(now + 6s), std::vector<int>{-3});
}

// Each later message of a paired phone carries the mac of its frame key over
// a counter that only grows: a message of anyone else, one changed on the
// way, and one of the phone's sent again are refused.
TEST_F(PhonePairingTest, OnlyThePairedPhonesOwnNewMessagesAreAccepted) {
    using Frame = PhonePairing::Frame;
    const PhoneSeal::Keys keys = pairedPhone(pairing, -1, now);
    const PhoneSeal::Keys other = pairedPhone(pairing, -2, now);
    ASSERT_TRUE(pairing.admit(-3, kHost, now).admitted);
    const std::string press = R"({"Type":"Joystick","Buttons":4096})";
    const std::string release = R"({"Type":"Joystick","Buttons":0})";
    const auto mac = [](const PhoneSeal::Keys& k, uint64_t counter, const std::string& text) {
        return PhoneSeal::frameMac(k, counter, text);
    };
    const struct Case {
        const char* what;
        int connection;
        uint64_t counter;
        std::string message;
        std::string mac;
        Frame expected;
    } cases[] = {
        {"the phone's first", -1, 1, press, mac(keys, 1, press), Frame::Accepted},
        {"the same again", -1, 1, press, mac(keys, 1, press), Frame::Replayed},
        {"the next, a gap is no harm", -1, 5, release, mac(keys, 5, release), Frame::Accepted},
        {"an older counter", -1, 4, press, mac(keys, 4, press), Frame::Replayed},
        {"a newer counter on an old mac", -1, 6, press, mac(keys, 1, press), Frame::Forged},
        {"a changed message", -1, 6, press, mac(keys, 6, release), Frame::Forged},
        {"no mac", -1, 6, press, "", Frame::Forged},
        {"another phone's key", -1, 6, press, mac(other, 6, press), Frame::Forged},
        {"a stranger", -3, 1, press, mac(keys, 1, press), Frame::NotPaired},
        {"nobody", -9, 1, press, mac(keys, 1, press), Frame::NotPaired},
        {"the other phone counts for itself", -2, 1, press, mac(other, 1, press), Frame::Accepted},
        {"and the first goes on", -1, 6, press, mac(keys, 6, press), Frame::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pairing.acceptFrame(c.connection, c.counter, c.message, c.mac), c.expected);
    }
    pairing.forget(-1);
    EXPECT_EQ(pairing.acceptFrame(-1, 7, press, mac(keys, 7, press)), Frame::NotPaired) << "gone means forgotten";
}
