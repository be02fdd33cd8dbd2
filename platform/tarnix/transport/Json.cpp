#include "tarnix/transport/Json.h"

#include <memory>
#include <sstream>

namespace Tarnix {
namespace transport {

namespace {

// One reader and one writer per thread, made at the thread's first message:
// building them (their settings are a document of their own) cost more than
// the messages themselves.
Json::CharReader& reader() {
    thread_local const std::unique_ptr<Json::CharReader> made = [] {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        builder["stackLimit"] = 64;
        builder["rejectDupKeys"] = false;
        builder["failIfExtra"] = true;
        return std::unique_ptr<Json::CharReader>(builder.newCharReader());
    }();
    return *made;
}

Json::StreamWriter& writer() {
    thread_local const std::unique_ptr<Json::StreamWriter> made = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
    }();
    return *made;
}

} // namespace

bool parseJson(const std::string& text, Json::Value& out, std::string* error) {
    if (text.size() > kMaxJsonPayload) {
        if (error) *error = "json payload too large";
        return false;
    }
    std::string errs;
    Json::Value value;
    bool ok = false;
    try {
        ok = reader().parse(text.data(), text.data() + text.size(), &value, &errs);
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
    std::ostringstream out;
    writer().write(value, &out);
    return out.str();
}

}  // namespace transport
}  // namespace Tarnix
