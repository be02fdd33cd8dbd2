// The input sender: each event goes out as one numbered, time-stamped frame
// ahead of the media, written by the calling thread; a waiting mouse or
// cursor position takes the newest values in its place.
#include "tarnix/gs/GsConnect.h"

#include "tarnix/gs/GsClock.h"
#include "tarnix/gs/GsProtocol.h"
#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Json.h"
#include "tarnix/transport/JsonText.h"

namespace Tarnix {

using gs::monotonicUs;

namespace {

// Input kinds whose newest value is all that counts.
enum InputCoalescing { kOwnFrame = 0, kMousePosition = 1, kCursorPosition = 2 };

// An event's text with the given number, for a new frame or in place of a
// waiting one's.
template <typename Fields>
class InputText : public transport::Connection::Rewrite {
public:
    InputText(const char* kind, const Fields& fields) : kind_(kind), fields_(fields) {}
    void write(std::uint64_t seq, std::string& out) const {
        transport::JsonText json(out);
        json.object().field("kind", kind_);
        fields_(json);
        json.field("seq", seq).field("t", monotonicUs()).end();
    }
    void payload(std::uint64_t tag, std::string& out) override { write(tag, out); }

private:
    const char* kind_;
    const Fields& fields_;
};

void writeTouchPoints(transport::JsonText& json, const std::vector<TouchPointProp>& points) {
    json.array("points");
    for (const auto& p : points) {
        json.object().field("id", p.id).field("force", p.force).field("x", p.x).field("y", p.y);
        json.field("nx", p.nx).field("ny", p.ny).end();
    }
    json.end();
}

}  // namespace

// The one write of our frames (but the goodbye, which Stop flushes itself).
bool GsConnect::send(std::uint16_t type, const Json::Value& message, bool priority) {
    return sendText(type, transport::writeJson(message), priority);
}

bool GsConnect::sendText(std::uint16_t type, std::string_view text, bool priority, int coalesceKey,
                         std::uint64_t tag) {
    // No lock of ours around the write: the ticker, the video thread's key
    // frame requests and the input never wait for one another here.
    transport::Connection* link = link_.load(std::memory_order_acquire);
    if (!link || !link->send(type, text, priority ? transport::Lane::Priority : transport::Lane::Normal,
                             coalesceKey, tag)) {
        return false;
    }
    bytesSent_ += text.size() + transport::kFrameHeaderSize;
    return true;
}

template <typename Fields>
void GsConnect::sendInput(const char* kind, int coalesceKey, const Fields& fields) {
    if (!controlEnabled_) return;
    transport::Connection* link = link_.load(std::memory_order_acquire);
    if (!link) return;
    InputText<Fields> text(kind, fields);
    // Numbers follow the queue's order: one sender at a time.
    std::lock_guard<std::mutex> lock(inputMutex_);
    if (coalesceKey != kOwnFrame && link->replaceQueued(coalesceKey, text)) return;
    const std::uint32_t seq = ++inputSequence_;
    inputText_.clear();
    text.write(seq, inputText_);
    sendText(gs::kInput, inputText_, true, coalesceKey, seq);
}

// ---- input ----------------------------------------------------------------

GsConnect::InputMoment::InputMoment() { transport::holdWrites(); }

GsConnect::InputMoment::~InputMoment() { transport::releaseWrites(); }

void GsConnect::SendKeyEvent(KeyCode key, Action action) {
    sendInput("key", kOwnFrame, [&](transport::JsonText& json) { json.field("key", key).field("action", action); });
}

void GsConnect::SendMouseClick(int x, int y, Mouse button, Action action, int extra) {
    sendInput("mouse_click", kOwnFrame, [&](transport::JsonText& json) {
        json.field("x", x).field("y", y).field("button", button).field("action", action).field("extra", extra);
    });
}

void GsConnect::SendMousePos(int x, int y, int extra) {
    sendInput("mouse_pos", kMousePosition,
              [&](transport::JsonText& json) { json.field("x", x).field("y", y).field("extra", extra); });
}

void GsConnect::SendCursorPos(int x, int y, int extra) {
    sendInput("cursor_pos", kCursorPosition,
              [&](transport::JsonText& json) { json.field("x", x).field("y", y).field("extra", extra); });
}

void GsConnect::SendMouseWheel(int delta) {
    sendInput("wheel", kOwnFrame, [&](transport::JsonText& json) { json.field("delta", delta); });
}

void GsConnect::SendTouchPoint(int id, Action action, const std::vector<TouchPointProp>& points) {
    sendInput("touch", kOwnFrame, [&](transport::JsonText& json) {
        json.field("id", id).field("action", action);
        writeTouchPoints(json, points);
    });
}

void GsConnect::SendTouchMove(const std::vector<TouchPointProp>& points) {
    sendInput("touch_move", kOwnFrame, [&](transport::JsonText& json) { writeTouchPoints(json, points); });
}

void GsConnect::SendTouchCancel(const std::vector<TouchPointProp>& points) {
    sendInput("touch_cancel", kOwnFrame, [&](transport::JsonText& json) { writeTouchPoints(json, points); });
}

void GsConnect::SendGamePadEvent(int slot, const XINPUT_GAMEPAD& pad) {
    sendInput("gamepad", kOwnFrame, [&](transport::JsonText& json) {
        json.field("slot", slot).field("buttons", pad.wButtons).field("lt", pad.bLeftTrigger);
        json.field("rt", pad.bRightTrigger).field("lx", pad.sThumbLX).field("ly", pad.sThumbLY);
        json.field("rx", pad.sThumbRX).field("ry", pad.sThumbRY);
    });
}

void GsConnect::SendStringInput(const std::string& text) {
    sendInput("string", kOwnFrame, [&](transport::JsonText& json) { json.field("text", text); });
}

void GsConnect::SendNullEvent() {
    sendInput("null", kOwnFrame, [](transport::JsonText&) {});
}

}  // namespace Tarnix
