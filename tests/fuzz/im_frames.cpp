// The messaging server's frames: length-prefixed JSON read as it arrives, in
// any split, then read as pushed messages and as answers.
#include "FuzzHarness.h"

#include "tim/Frame.h"
#include "tim/TimClient.h"

#include <json/value.h>

// Feeds the input to one FrameReader in two parts and passes each complete frame to three Client
// readers, whose results are dropped, so a run shows only crashes and the like.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tim::FrameReader reader;
    // Split where the first byte says, as the network would.
    const size_t split = size ? data[0] % (size + 1) : 0;
    reader.feed(reinterpret_cast<const char*>(data), split);
    for (int round = 0; round < 2; ++round) {
        Json::Value frame;
        tim::FrameReader::Result result;
        // One chunk may complete several frames, hence the loop. A frame object without "msgs"
        // gains a null member here, since operator[] on a non-const Json::Value inserts the key.
        while ((result = reader.next(frame)) == tim::FrameReader::Result::Frame) {
            (void)tim::Client::readMessages(frame["msgs"]);
            (void)tim::Client::readConversations(frame);
            (void)tim::Client::readProfiles(frame);
        }
        if (result == tim::FrameReader::Result::Bad) break;
        reader.feed(reinterpret_cast<const char*>(data) + split, size - split);
    }
    return 0;
}

namespace {
std::string framed(const std::string& body) {
    std::string frame;
    // Highest byte first: a 300-byte body gets the prefix 00 00 01 2c.
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((body.size() >> shift) & 0xff));
    return frame + body;
}
} // namespace

std::vector<std::string> fuzzSeeds() {
    // The later seeds are hostile: an array as sender, a time of 2^64-1, 1001 nested arrays, and a
    // bare prefix announcing 2147483647 bytes.
    return {
        framed(R"({"op":"message","msgs":[{"sender":"1002","time":5,"from_self":false,"elems":[{"type":1,"text":"a"}]}]})"),
        framed(R"({"op":"result","id":3,"code":0,"list":[{"type":1,"peer":"1002","unread":2,"msgs":[]}]})"),
        framed(R"({"op":"result","id":4,"code":0,"profiles":[{"user":"1","nickname":"n","face_url":"u"}]})"),
        framed(R"({"op":"message","msgs":[{"sender":["1002"],"time":18446744073709551615}]})"),
        framed("{\"x\":" + std::string(1001, '[') + std::string(1001, ']') + "}"),
        std::string("\x7f\xff\xff\xff", 4),
    };
}
