// The lobby's and the game server's frames: the framed transport's decoder,
// the bounded JSON reader and every lobby event's record.
#include "FuzzHarness.h"

#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/RecordJson.h"
#include "tarnix/transport/Frame.h"
#include "tarnix/transport/Json.h"

// Unpacks fuzz bytes into transport frames, reads each payload as a JSON message, and turns its
// data member into the record type its code selects and back into JSON text. A frame that fails a
// check is skipped and the next one is still tried.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tarnix;
    transport::FrameDecoder decoder(64 * 1024);
    std::vector<transport::Frame> frames;
    decoder.feed(reinterpret_cast<const char*>(data), size, frames);
    for (const transport::Frame& frame : frames) {
        Json::Value message;
        // Member lookup by name needs an object: jsoncpp raises an error for an array or number,
        // so this test comes first.
        if (!transport::parseJson(frame.payload, message) || !message.isObject()) continue;
        const Json::Value& code = message["code"];
        // Keeps asInt from raising on text such as the seed whose code is "five".
        if (!code.isInt()) continue;
        const Json::Value& payload = message["data"];
        withGlsPayloadType(code.asInt(), [&](auto tag) {
            using T = typename decltype(tag)::type;
            T record{};
            record::fromJson(payload, record);
            (void)transport::writeJson(record::toJson(record));
        });
    }
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    using Tarnix::transport::encodeFrame;
    std::vector<std::string> seeds;
    // Codes 0, 3, 6 up to 63: 22 seeds sharing one payload.
    for (int code = 0; code < 64; code += 3) {
        seeds.push_back(encodeFrame(1, R"({"code":)" + std::to_string(code) +
                                           R"(,"data":{"regionId":1,"list":[{"a":1}],"name":"x","tcpPort":4242}})"));
    }
    seeds.push_back(encodeFrame(1, R"({"code":"five"})"));
    seeds.push_back(encodeFrame(1, "{not json"));
    seeds.push_back(std::string("\xff\xff\xff\xff\x01\x04", 6));
    return seeds;
}
