/*
 * Parses with a jsoncpp reader built for the one call and turns both of its ways to fail, a false
 * return and a throw, into one result with a reason.
 */
#include "core/JsonDocument.h"

#include <json/reader.h>

#include <memory>

bool readJsonDocument(const std::string& text, Json::Value& root, std::string* error, int maxDepth) {
    root = Json::Value();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = maxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& e) {
        // The library reports nesting beyond the stack limit by throwing.
        errors = e.what();
    }
    if (!ok) {
        // A failed parse can leave the values read before the error in root, so it is emptied
        // again.
        root = Json::Value();
        if (error) *error = errors.empty() ? "not JSON" : errors;
    }
    return ok;
}
