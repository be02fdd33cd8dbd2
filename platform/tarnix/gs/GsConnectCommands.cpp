// Control messages: each call is one command frame ("op" and its
// arguments) on the priority lane.
#include "tarnix/gs/GsConnect.h"

#include "tarnix/gs/GsProtocol.h"

namespace Tarnix {

void GsConnect::sendCommand(const char* op, Json::Value args) {
    args["op"] = op;
    send(gs::kCommand, args, true);
}

void GsConnect::SwitchAVC(bool audio, bool video, bool control) {
    controlEnabled_ = control;
    Json::Value args(Json::objectValue);
    args["audio"] = audio;
    args["video"] = video;
    args["control"] = control;
    sendCommand("switch_avc", args);
}

void GsConnect::SendClientDecodeStatus() {
    Json::Value args(Json::objectValue);
    args["format"] = desc_.videoDecodeFormat;
    args["failed"] = desc_.videoDecodeFormat == 2;
    sendCommand("decode_status", args);
}

void GsConnect::RequestKeyFrame() {
    ++keyRequests_;
    sendCommand("key_frame");
}

// ---- game operations --------------------------------------------------------

void GsConnect::ChangePos(int position) {
    Json::Value a(Json::objectValue);
    a["position"] = position;
    sendCommand("change_pos", a);
}

void GsConnect::Kick(int playerId) {
    Json::Value a(Json::objectValue);
    a["player"] = playerId;
    sendCommand("kick", a);
}

void GsConnect::InsertCoin(int slot, int count) {
    Json::Value a(Json::objectValue);
    a["slot"] = slot;
    a["count"] = count;
    sendCommand("insert_coin", a);
}

void GsConnect::VolumeChange(int kind, int volume) {
    Json::Value a(Json::objectValue);
    a["kind"] = kind;
    a["volume"] = volume;
    sendCommand("volume", a);
}

void GsConnect::QueryPlayerStatusList(bool all, const std::vector<int>& ids) {
    Json::Value a(Json::objectValue);
    a["all"] = all;
    a["ids"] = Json::Value(Json::arrayValue);
    for (int id : ids) a["ids"].append(id);
    sendCommand("query_players", a);
}

void GsConnect::SaveVideo(int seconds) {
    Json::Value a(Json::objectValue);
    a["seconds"] = seconds;
    sendCommand("save_video", a);
}

void GsConnect::QueryGameBusiness() { sendCommand("query_business"); }

void GsConnect::UseGameBusiness(int id, int count) {
    Json::Value a(Json::objectValue);
    a["id"] = id;
    a["count"] = count;
    sendCommand("use_business", a);
}

void GsConnect::ResetVideoFPS(int fps) {
    Json::Value a(Json::objectValue);
    a["fps"] = fps;
    sendCommand("fps", a);
}

void GsConnect::ResetVideoBitrate(int kbps) {
    Json::Value a(Json::objectValue);
    a["kbps"] = kbps;
    sendCommand("bitrate", a);
}

void GsConnect::ResetVideoResolution(int width, int height) {
    Json::Value a(Json::objectValue);
    a["width"] = width;
    a["height"] = height;
    sendCommand("resolution", a);
}

}  // namespace Tarnix
