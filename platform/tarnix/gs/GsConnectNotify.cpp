// The server's notifications (I/O thread): each code's "ints", "texts" and
// "lists" read into the record the receiver expects for it.
#include "tarnix/gs/GsConnect.h"

#include <cstdint>

namespace Tarnix {

namespace {

// Reads the "ints" and "texts" arrays of a notify frame; anything missing or
// of the wrong kind reads as 0 or empty, so a short frame never overruns.
class NotifyReader {
public:
    explicit NotifyReader(const Json::Value& m) : ints_(m["ints"]), texts_(m["texts"]), lists_(m["lists"]) {}
    int i() { return intAt(ints_, ni_++); }
    std::string s() { return textAt(texts_, ns_++); }
    template <int N>
    void fill(int (&out)[N]) {
        for (int k = 0; k < N; ++k) out[k] = i();
    }
    const Json::Value& list(Json::ArrayIndex index) const {
        static const Json::Value empty(Json::arrayValue);
        return lists_.isArray() && index < lists_.size() && lists_[index].isArray() ? lists_[index] : empty;
    }
    static int intAt(const Json::Value& a, Json::ArrayIndex k) {
        return a.isArray() && k < a.size() && a[k].isInt() ? a[k].asInt() : 0;
    }
    static std::string textAt(const Json::Value& a, Json::ArrayIndex k) {
        return a.isArray() && k < a.size() && a[k].isString() ? a[k].asString() : std::string();
    }

private:
    const Json::Value& ints_;
    const Json::Value& texts_;
    const Json::Value& lists_;
    Json::ArrayIndex ni_ = 0;
    Json::ArrayIndex ns_ = 0;
};

// A list element is an object with its own "ints" and "texts".
template <typename Record, typename Fill>
std::vector<Record> readRecords(const Json::Value& list, Fill fill) {
    std::vector<Record> out;
    for (const auto& item : list) {
        if (!item.isObject()) continue;
        NotifyReader r(item);
        Record record;
        fill(r, record);
        out.push_back(std::move(record));
    }
    return out;
}

// ---- one reader per record shape; the order of the reads is the wire's ----

template <int N>
void readInts(NotifyReader& r, GsIntsRecord<N>& v) {
    r.fill(v.values);
}

void readText(NotifyReader& r, GsTextRecord& t) { t.text = r.s(); }

void readByte(NotifyReader& r, std::uint8_t& b) { b = static_cast<std::uint8_t>(r.i()); }

void readPlayer(NotifyReader& r, GsPlayerRecord& p) {
    r.fill(p.ids);
    p.name = r.s();
    r.fill(p.values);
}

void readPlayerLists(NotifyReader& r, GsPlayerLists& lists) {
    lists.players = readRecords<GsPlayerRecord>(r.list(0), readPlayer);
    lists.spectators = readRecords<GsPlayerRecord>(r.list(1), readPlayer);
}

void readPositionResult(NotifyReader& r, GsPositionResult& v) {
    r.fill(v.values);
    v.text = r.s();
}

void readRoomMember(NotifyReader& r, GsRoomMember& v) {
    r.fill(v.head);
    v.name = r.s();
    r.fill(v.values);
    r.fill(v.change);
    v.otherName = r.s();
    r.fill(v.otherValues);
}

void readMember(NotifyReader& r, GsMemberRecord& v) {
    v.id = r.i();
    v.name = r.s();
    r.fill(v.values);
}

void readItemResult(NotifyReader& r, GsItemResult& v) {
    r.fill(v.values);
    v.text = r.s();
    v.last = r.i();
}

void readVideoSaved(NotifyReader& r, GsVideoSaved& v) {
    v.result = r.i();
    v.name = r.s();
    v.length = r.i();
    v.url = r.s();
    v.last = r.i();
}

void readIntList(NotifyReader& r, GsIntList& v) {
    r.fill(v.values);
    for (const auto& item : r.list(0)) v.list.push_back(item.isInt() ? item.asInt() : 0);
}

void readTwoTexts(NotifyReader& r, GsTwoTexts& v) {
    v.first = r.s();
    v.second = r.s();
}

void readRecord27(NotifyReader& item, GsRecord27& rec) {
    rec.id = item.i();
    rec.text = item.s();
    item.fill(rec.values);
    for (auto& n : rec.numbers) n = static_cast<std::uint8_t>(item.i());
}

void readRecords27(NotifyReader& r, std::vector<GsRecord27>& records) {
    records = readRecords<GsRecord27>(r.list(0), readRecord27);
}

// Reads the code's record and hands it to the receiver.
template <typename Record, typename Emit>
void give(int code, NotifyReader& r, void (*read)(NotifyReader&, Record&), Emit& emit) {
    Record record{};
    read(r, record);
    emit(code, &record);
}

// The notifications that only carry a record for the receiver. Codes we have
// no payload shape for (9, 24, future ones) stay inside.
template <typename Emit>
void emitRecord(int code, NotifyReader& r, Emit& emit) {
    switch (code) {
    case GsNotify_InsertCoin: give(code, r, readInts<6>, emit); break;
    case GsNotify_Players: give(code, r, readPlayerLists, emit); break;
    case GsNotify_Rumble: give(code, r, readInts<3>, emit); break;
    case 10: case 11: case 12: case 13: give(code, r, readText, emit); break;
    case GsNotify_Byte: give(code, r, readByte, emit); break;
    case GsNotify_FourInts: give(code, r, readInts<4>, emit); break;
    case GsNotify_KickResult: give(code, r, readInts<2>, emit); break;
    case GsNotify_PositionResult: give(code, r, readPositionResult, emit); break;
    case GsNotify_RoomMember: give(code, r, readRoomMember, emit); break;
    case 19: case 20: give(code, r, readMember, emit); break;
    case GsNotify_ItemResult: give(code, r, readItemResult, emit); break;
    case GsNotify_VideoSaved: give(code, r, readVideoSaved, emit); break;
    case GsNotify_IntList: give(code, r, readIntList, emit); break;
    case GsNotify_TwoTexts: give(code, r, readTwoTexts, emit); break;
    case GsNotify_Records27: give(code, r, readRecords27, emit); break;
    default: break;
    }
}

}  // namespace

void GsConnect::onNotify(const Json::Value& m) {
    if (!m["code"].isInt()) return;
    const int code = m["code"].asInt();
    NotifyReader r(m);
    switch (code) {
    case GsNotify_Kicked: {
        int reason = r.i(), value = r.i();
        endStream(reason, value, r.s());
        break;
    }
    case GsNotify_Connecting:
    case GsNotify_Connected:
    case GsNotify_Running:
        emit(code, nullptr);
        break;
    case GsNotify_StartStep:
    case GsNotify_NetworkDelay:
    case GsNotify_DecodeType: {
        int value = r.i();
        emit(code, &value);
        break;
    }
    case GsNotify_Resolution: {
        GsIntsRecord<4> v;
        r.fill(v.values);
        if (v.values[2] > 0 && v.values[3] > 0 && v.values[2] <= 8192 && v.values[3] <= 8192) {
            std::lock_guard<std::mutex> lock(sizeMutex_);
            pendingWidth_ = v.values[2];
            pendingHeight_ = v.values[3];
        }
        emit(code, &v);
        break;
    }
    default: {
        auto toReceiver = [this](int c, void* data) { emit(c, data); };
        emitRecord(code, r, toReceiver);
        break;
    }
    }
}

}  // namespace Tarnix
