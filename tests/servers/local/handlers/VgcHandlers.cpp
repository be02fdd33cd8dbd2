// On-screen controller layouts: the service's default layout, and each
// account's own layouts, kept as the client last uploaded them.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>
#include <string>

namespace localservice {

namespace {

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// The uploaded document: {"data": [{name: layout}, ...]}.
bool isLayoutList(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value document;
    return reader->parse(text.data(), text.data() + text.size(), &document, nullptr) && document.isObject() &&
           document["data"].isArray();
}

Json::Value defaultLayout(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["data"] = compact(call.data("vgc")["default_layout"]);
    return body;
}

Json::Value layouts(Call& call) {
    if (!call.user()) return loginExpired();
    const long long id = idOf(call.user());
    const std::string key = std::to_string(id);
    const Json::Value& saved = call.data("vgc")["layouts"];
    const Json::Value* document = saved.isObject() ? saved.find(key.data(), key.data() + key.size()) : nullptr;
    Json::Value body = ok();
    // An account that never uploaded has no "setting": the client then makes its first layout.
    if (document && document->isString()) {
        body["setting"]["account_id"] = static_cast<Json::Int64>(id);
        body["setting"]["setting"] = *document;
    }
    return body;
}

Json::Value upload(Call& call) {
    if (!call.user()) return loginExpired();
    const std::string setting = call.param("setting");
    if (!isLayoutList(setting)) return failure(1, "setting is not a list of layouts");
    call.data("vgc")["layouts"][std::to_string(idOf(call.user()))] = setting;
    return ok();
}

void installVgc(LocalService& service) {
    service.handle("setting", "get_default_handle_setting", defaultLayout);
    service.handle("setting", "get_handle_setting", layouts);
    service.handle("setting", "set_handle_setting", upload);
}

} // namespace

LOCAL_SERVICE_HANDLERS("vgc", installVgc);

} // namespace localservice
