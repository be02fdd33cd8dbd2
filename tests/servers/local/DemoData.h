#pragma once

// The demo data folder: one JSON fixture per subsystem ("catalogue.json"
// holds the catalogue's games and categories). Each file is an object whose
// members are the subsystem's own data, plus these members that the service
// reads for every file:
//
//   "about"    a text for the reader
//   "answers"  {"Module/action": answer body, ...}: calls answered with a
//              fixed body (until a handler of the same subsystem answers
//              the pair); checked against the client's records
//   "shapes"   {"path": "ptc::record", ...}: which record the data at the
//              path has, checked by the tests. A path is member names joined
//              by "."; "*" stands for every member of an object, "[]" after
//              a name for every element of its list, and a list at the end
//              of the path means each of its elements:
//              {"games": "ptc::game_entity", "accounts[].user": "ptc::userinfo"}
//   "media"    what the media server serves, made at build time:
//              "pictures": [{"file": "games/g1001_cover.jpg", "width": W,
//                            "height": H, "colour": "#RRGGBB", "text": "TITLE"}]
//                          (under /pictures/, painted: .jpg or .png by name;
//                          a list of texts paints a strip of equal frames;
//                          "text_at": "bottom" the texts in their lower
//                          thirds; "shape": "ring" a clear .png but its rim)
//              "videos":   [{"file": "videos/v.mp4", "pattern": "testsrc2",
//                            "seconds": 4}] (under /, made with ffmpeg)
//              "downloads":[{"file": "downloads/x.exe", "size": BYTES}]
//                          (under /, bytes made up as they are sent)
//   "lobby"    {"regions": [Tarnix::GlsRegionStatus as JSON], "games":
//              [{"game_id", "game_name", "short_game_name"}], "queue_members":
//              {"REGION": [Tarnix::GlsQueueMember]}, "watchable":
//              [Tarnix::GlsObservableGameList::ObservableGame],
//              "arena_opponent": a Tarnix::GlsPlayerEntry or a list of
//              them}: the lobby's queues, games, who waits in a region, the
//              games one may watch (streamed by the service's game server)
//              and who an arena match meets (the first who is not the
//              player himself)
//
// Every text "{media}" in a fixture becomes the media server's address
// ("http://127.0.0.1:PORT"), so pictures and videos resolve wherever the
// service runs; "{media_tls}" becomes the address of the same files over
// https under the service's test authority ("https://127.0.0.1:PORT").

#include <json/value.h>

#include <map>
#include <utility>
#include <string>
#include <vector>

namespace localservice {

struct FixtureFile {
    std::string subsystem;  // the file name without ".json"
    std::string path;
    Json::Value data;
};

class DemoData {
public:
    // Reads every "*.json" of the folder, in name order. False (with the
    // file and the reason) when a file is missing, not JSON or not an object,
    // or when two files answer the same call.
    bool load(const std::string& folder, const std::string& mediaUrl, std::string* error,
              const std::string& secureMediaUrl = std::string());

    const std::vector<FixtureFile>& files() const { return files_; }

    // The members that every file may have besides its own data.
    static bool isReservedMember(const std::string& name);

    // The values at a "shapes" path (see above), with the path of each.
    static std::vector<std::pair<std::string, const Json::Value*>> select(const Json::Value& root,
                                                                           const std::string& path);

    // Every "{media}" in the texts of value replaced by mediaUrl, and every
    // "{media_tls}" by secureMediaUrl.
    static void resolveMedia(Json::Value& value, const std::string& mediaUrl,
                             const std::string& secureMediaUrl = std::string());

private:
    std::vector<FixtureFile> files_;
};

} // namespace localservice
