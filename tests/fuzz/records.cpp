// Web API records from any text: the record model's text reader and the
// tolerant readers, as answers, stored texts and chat messages reach them;
// a video's bullet-comment timeline, a JSON text inside an answer; and the
// local database's judgement of a stored record's credentials.
#include "FuzzHarness.h"

#include "api/RecordModel.h"
#include "api/records/account.h"
#include "api/records/gameinfo.h"
#include "api/records/messages.h"
#include "core/RecordSecrets.h"
#include "ui/DanmakuTimeline.h"

#include <json/value.h>

namespace {

// decode lets the readers' own error through (the web API's result handler
// catches it); nothing else may escape.
template <class R>
void decodeAs(const Json::Value& root) {
    R record;
    try {
        if (record.decode(root)) (void)ptc::record::print(record);
    } catch (const Json::LogicError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzText(data, size);
    ptc::chat_message_entity chat;
    if (ptc::record::parseGuarded(chat, text)) (void)chat.toJsonString();
    ptc::userinfo user;
    ptc::record::parseGuarded(user, text);
    Json::Value root;
    if (ptc::record::readJsonText(text, root)) {
        decodeAs<ptc::userinfo>(root);
        decodeAs<ptc::gameinfo_entity>(root);
        decodeAs<ptc::chat_message_entity>(root);
        (void)ptc::jsonToString(root);
    }
    try {
        (void)ptc::userinfo::parseList(text);
    } catch (const Json::LogicError&) {
    }
    (void)danmaku_timeline::parse(text);
    (void)RecordSecrets::withoutSecrets(text);
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    return {
        R"({"from":1002,"text":"hello","timestamp":1700000000,"conversation":"1002"})",
        R"([{"id":7,"nickname":"n","avatar":"http://p/a.png","unreadnum":"3","lastmsgtime":5}])",
        R"({"id":"12abc","vip_level":2.0,"faith_icon_array":[{"icon":"x"}],"history_games":{}})",
        R"({"from":[1],"text":"x"})",
        R"({"from":1.5,"text":"x"})",
        std::string(1001, '[') + std::string(1001, ']'),
        R"({"from":18446744073709551616,"text":null,"timestamp":"9999999999999999999999"})",
        "// comment\n{\"text\":\"\\ud800\"}",
        R"([{"id":9001,"msg":"first","time":1},{"msg":"x","time":"2"},{"danmu_msg":"y","show_time":-3}])",
        R"([{"msg":"z","time":1e308},{"msg":["a"],"time":{}},{"msg":"w","time":"12abc"}])",
        R"({"id":1,"login\u005ftoken":"t","info":"{\"app\u005fkey\":\"k\"}"} "device_uuid":"d")",
        R"({"id":1,"wechat_unionid":"w","x":"[{\"login_token\":\"t\")",
        R"({"login_token\u)",
    };
}
