/*
 * Loads a folder of JSON fixtures into files_ and finds values inside such data by a dotted path.
 * load reads the files in name order, checks the kinds of their known members, refuses a call
 * answered by two files, and then has resolveMedia write the real media addresses into the
 * strings. select works on any JSON root and returns pointers into it with the place of each
 * value, so the root must outlive the result and stay unchanged meanwhile.
 */
#include "DemoData.h"

#include <json/reader.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace localservice {

namespace {

const char kMediaMarker[] = "{media}";
const char kSecureMediaMarker[] = "{media_tls}";

// Every marker in the text replaced by the address; whether one was.
bool replaceAll(std::string& text, const std::string& marker, const std::string& address) {
    bool changed = false;
    // The search goes on behind the inserted address, so an address that itself contains the
    // marker cannot keep the loop running forever.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + address.size())) {
        text.replace(at, marker.size(), address);
        changed = true;
    }
    return changed;
}

// Returns false so that a caller can set the message and leave in one statement; a null error
// drops the message.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

} // namespace

bool DemoData::isReservedMember(const std::string& name) {
    return name == "about" || name == "answers" || name == "shapes" || name == "media" || name == "lobby";
}

// Walks the path one step at a time, keeping every value reached so far. For
// {"users":[{"id":1},{"id":2}]} the path "users[].id" gives "users[0].id" and "users[1].id"; "*"
// stands for every member of an object. Values that lack a step drop out silently, so a path that
// matches nothing gives an empty result.
std::vector<std::pair<std::string, const Json::Value*>> DemoData::select(const Json::Value& root,
                                                                         const std::string& path) {
    std::vector<std::pair<std::string, const Json::Value*>> current{{"", &root}};
    std::istringstream steps(path);
    std::string step;
    while (std::getline(steps, step, '.')) {
        // The suffix needs a name in front of it: "users[]" and "*[]" open the lists they reach,
        // but a bare "[]" is looked up as a member name.
        const bool eachElement = step.size() > 2 && step.compare(step.size() - 2, 2, "[]") == 0;
        if (eachElement) step.erase(step.size() - 2);
        std::vector<std::pair<std::string, const Json::Value*>> next;
        for (const auto& [where, value] : current) {
            if (!value->isObject()) continue;
            if (step == "*") {
                for (const std::string& name : value->getMemberNames()) {
                    next.emplace_back(where + "." + name, &(*value)[name]);
                }
            } else if (value->isMember(step)) {
                next.emplace_back(where + "." + step, &(*value)[step]);
            }
        }
        if (eachElement) {
            std::vector<std::pair<std::string, const Json::Value*>> elements;
            for (const auto& [where, value] : next) {
                if (!value->isArray()) continue;
                for (Json::ArrayIndex i = 0; i < value->size(); ++i) {
                    elements.emplace_back(where + "[" + std::to_string(i) + "]", &(*value)[i]);
                }
            }
            next = std::move(elements);
        }
        current = std::move(next);
    }
    // A list at the end of the path: its elements.
    std::vector<std::pair<std::string, const Json::Value*>> out;
    // Each step put a dot before its name, so substr(1) cuts the leading one. One level of list is
    // opened here, so "users" and "users[]" give the same rows unless the elements are lists
    // themselves.
    for (const auto& [where, value] : current) {
        if (value->isArray()) {
            for (Json::ArrayIndex i = 0; i < value->size(); ++i) {
                out.emplace_back(where.substr(1) + "[" + std::to_string(i) + "]", &(*value)[i]);
            }
        } else {
            out.emplace_back(where.substr(1), value);
        }
    }
    return out;
}

void DemoData::resolveMedia(Json::Value& value, const std::string& mediaUrl, const std::string& secureMediaUrl) {
    if (value.isString()) {
        std::string text = value.asString();
        const bool secure = replaceAll(text, kSecureMediaMarker, secureMediaUrl);
        // The plain marker is replaced before secure is tested: the other way round, || would skip
        // the call and leave "{media}" in a string that holds both markers.
        if (replaceAll(text, kMediaMarker, mediaUrl) || secure) value = text;
    } else if (value.isArray() || value.isObject()) {
        for (auto& item : value) resolveMedia(item, mediaUrl, secureMediaUrl);
    }
}

// Returns false at the first bad file; files_ then holds the files accepted before it, and nothing
// from an earlier load.
bool DemoData::load(const std::string& folder, const std::string& mediaUrl, std::string* error,
                    const std::string& secureMediaUrl) {
    files_.clear();
    std::error_code ec;
    std::vector<std::filesystem::path> paths;
    // Subfolders are not entered. A folder that cannot be opened yields no entries, and ec, tested
    // after the loop, says why.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    if (ec) return fail(error, folder + ": " + ec.message());
    if (paths.empty()) return fail(error, folder + ": no fixture (*.json)");
    // Directory order is unspecified; sorting fixes the order of files_ and which of two clashing
    // files is named in the error.
    std::sort(paths.begin(), paths.end());

    std::map<std::string, std::string> answeredBy;  // "m/a" -> file
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        Json::CharReaderBuilder builder;
        builder["allowComments"] = false;
        FixtureFile file;
        file.subsystem = path.stem().string();
        file.path = path.string();
        std::string errors;
        if (!in || !Json::parseFromStream(builder, in, &file.data, &errors)) {
            return fail(error, file.path + ": not JSON: " + errors);
        }
        if (!file.data.isObject()) return fail(error, file.path + ": not a JSON object");
        // Read through a const view: looking must not add members.
        const Json::Value& root = file.data;
        for (const char* member : {"answers", "shapes", "media", "lobby"}) {
            const Json::Value& value = root[member];
            if (!value.isNull() && !value.isObject()) {
                return fail(error, file.path + ": \"" + member + "\" is not an object");
            }
        }
        // This must follow the loop above: once "media" is known to be null or an object, it can
        // be indexed by name, which JsonCpp treats as an error on other kinds. A missing "media"
        // reads as null and passes.
        for (const char* list : {"pictures", "videos", "downloads"}) {
            const Json::Value& value = root["media"][list];
            if (!value.isNull() && !value.isArray()) {
                return fail(error, file.path + ": \"media\" \"" + list + "\" is not a list");
            }
        }
        const Json::Value& shapes = root["shapes"];
        for (const std::string& path : shapes.getMemberNames()) {
            if (!shapes[path].isString()) {
                return fail(error, file.path + ": the shape of " + path + " is not a record name");
            }
        }
        const Json::Value& answers = root["answers"];
        for (const std::string& call : answers.getMemberNames()) {
            if (call.find('/') == std::string::npos) {
                return fail(error, file.path + ": answer \"" + call + "\" is not \"Module/action\"");
            }
            // emplace keeps the first owner of a call. If a.json and b.json both answer
            // "User/info", loading stops at b.json with a message that names a.json.
            auto [it, fresh] = answeredBy.emplace(call, file.subsystem);
            if (!fresh) return fail(error, file.path + ": " + call + " is answered by " + it->second + ".json too");
        }
        // Replacing text inside strings changes no value's kind, so the kind checks above still
        // hold for the stored data.
        resolveMedia(file.data, mediaUrl, secureMediaUrl);
        files_.push_back(std::move(file));
    }
    return true;
}

} // namespace localservice
