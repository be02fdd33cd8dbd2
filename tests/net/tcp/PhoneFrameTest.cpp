#include "net/tcp/PhoneFrame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string frameOf(const std::string& text) {
    std::string frame;
    frame.push_back(static_cast<char>((text.size() >> 8) & 0xff));
    frame.push_back(static_cast<char>(text.size() & 0xff));
    return frame + text;
}

std::string header(int length) {
    return std::string{static_cast<char>(length >> 8), static_cast<char>(length & 0xff)};
}

struct Collected {
    std::vector<std::string> texts;
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& text) { texts.push_back(text); };
    }
};

PhoneFrameReader::Status feedString(PhoneFrameReader& reader, const std::string& bytes, Collected& out) {
    return reader.feed(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), out.sink());
}

} // namespace

TEST(PhoneFrame, EncodeWritesTheBigEndianLengthAndRefusesWhatCannotGoWhole) {
    struct Case {
        size_t length;
        bool accepted;
        uint8_t high, low;
    } cases[] = {
        {0, false, 0, 0},
        {1, true, 0x00, 0x01},
        {258, true, 0x01, 0x02},
        {static_cast<size_t>(PhoneFrame::kMaxSendText), true, 0x27, 0xFE},
        {static_cast<size_t>(PhoneFrame::kMaxSendText) + 1, false, 0, 0},
        {70000, false, 0, 0}, // would wrap the 16-bit length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'j');
        std::string frame = "untouched";
        ASSERT_EQ(PhoneFrame::encode(text, frame), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(frame, "untouched");
            continue;
        }
        ASSERT_EQ(frame.size(), c.length + 2);
        EXPECT_EQ(static_cast<uint8_t>(frame[0]), c.high);
        EXPECT_EQ(static_cast<uint8_t>(frame[1]), c.low);
        EXPECT_EQ(frame.substr(2), text);
    }
}

// However the stream is cut into reads, each text comes out once, whole and
// in order, including headers split between reads and many frames per read.
TEST(PhoneFrameReader, ReassemblesFramesAcrossAnyCutOfTheStream) {
    const std::vector<std::string> texts = {
        "{\"Type\":\"Joystick\"}\n", "a", std::string(4095, 'b'), std::string(10240, 'c'),
        "{\"Type\":\"RequestJoystickStatus\"}\n", std::string(300, 'd')};
    std::string stream;
    for (const auto& text : texts) stream += frameOf(text);
    for (size_t chunk : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(4096), stream.size()}) {
        SCOPED_TRACE(chunk);
        PhoneFrameReader reader;
        Collected out;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            ASSERT_EQ(feedString(reader, stream.substr(at, chunk), out), PhoneFrameReader::Status::Ok);
        }
        EXPECT_EQ(out.texts, texts);
    }
}

TEST(PhoneFrameReader, TextEndsAtItsFirstZeroByte) {
    PhoneFrameReader reader;
    Collected out;
    const std::string withZero = std::string("{\"Type\":\"x\"}\n") + '\0' + "junk";
    ASSERT_EQ(feedString(reader, frameOf(withZero) + frameOf("next"), out), PhoneFrameReader::Status::Ok);
    EXPECT_EQ(out.texts, (std::vector<std::string>{"{\"Type\":\"x\"}\n", "next"}));
}

// An oversized length means the stream is out of step: the frames before it
// count, nothing after it does, ever.
TEST(PhoneFrameReader, OversizedLengthsBreakTheStream) {
    struct Case {
        const char* name;
        std::string bad;
    } cases[] = {
        {"one past the buffer", header(PhoneFrame::kReceiveCapacity + 1)},
        {"largest header", header(0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhoneFrameReader reader;
        Collected out;
        EXPECT_EQ(feedString(reader, frameOf("before") + c.bad + frameOf("after"), out),
                  PhoneFrameReader::Status::TooLong);
        EXPECT_EQ(out.texts, std::vector<std::string>{"before"});
        EXPECT_EQ(feedString(reader, frameOf("later"), out), PhoneFrameReader::Status::TooLong);
        EXPECT_EQ(out.texts.size(), 1u);
        reader.reset();
        EXPECT_EQ(feedString(reader, frameOf("fresh"), out), PhoneFrameReader::Status::Ok);
        EXPECT_EQ(out.texts.back(), "fresh");
    }
}

// A frame of length 0 carries nothing: an empty text, and the next header is
// read right after it, however the reads cut the stream.
TEST(PhoneFrameReader, AFrameOfLengthZeroIsAnEmptyTextAndTheStreamGoesOn) {
    const std::string stream = frameOf("before") + header(0) + header(0) + frameOf("after");
    for (size_t chunk : {size_t(1), size_t(2), size_t(3), stream.size()}) {
        SCOPED_TRACE(chunk);
        PhoneFrameReader reader;
        Collected out;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            ASSERT_EQ(feedString(reader, stream.substr(at, chunk), out), PhoneFrameReader::Status::Ok);
        }
        EXPECT_EQ(out.texts, (std::vector<std::string>{"before", "", "", "after"}));
    }
}

TEST(PhoneFrameReader, AHandlerExceptionDropsOnlyThatText) {
    PhoneFrameReader reader;
    std::vector<std::string> handled;
    auto handler = [&](const std::string& text) {
        if (text == "bad") throw std::runtime_error("handler failed");
        handled.push_back(text);
    };
    const std::string stream = frameOf("one") + frameOf("bad") + frameOf("two");
    EXPECT_EQ(reader.feed(reinterpret_cast<const uint8_t*>(stream.data()), static_cast<int>(stream.size()), handler),
              PhoneFrameReader::Status::Ok);
    EXPECT_EQ(handled, (std::vector<std::string>{"one", "two"}));
}
