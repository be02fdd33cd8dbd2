#include "tarnix/transport/Json.h"

#include <memory>

namespace Tarnix {
namespace transport {

bool parseJson(const std::string& text, Json::Value& out, std::string* error) {
    if (text.size() > kMaxJsonPayload) {
        if (error) *error = "json payload too large";
        return false;
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 64;
    builder["rejectDupKeys"] = false;
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errs;
    Json::Value value;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &value, &errs);
    } catch (const std::exception& e) {  // the stack limit is reported by throwing
        errs = e.what();
        ok = false;
    }
    if (!ok) {
        if (error) *error = errs.empty() ? "invalid json" : errs;
        return false;
    }
    out = std::move(value);
    return true;
}

std::string writeJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

}  // namespace transport
}  // namespace Tarnix
