// The video lists' suites: the catalogue suites' pumped page (pictures,
// texts, focus in key mode, a gamepad, touches) against the test web API,
// which answers the video centre's tabs and pages, a game's videos and a
// challenge ranking from the tables below.
#pragma once

#include <json/value.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CatalogueTestSupport.h"

namespace video_test {

class VideoListFixture : public catalogue_test::CatalogueFixture {
public:
    // A video of the centre's lists.
    static Json::Value video(int id, const std::string& name);
    static std::string text(const Json::Value& value) { return compact(value); }

protected:
    void SetUp() override;
    void TearDown() override;

    // The service's tables, read by the server thread.
    struct Tables {
        std::vector<std::pair<std::string, std::string>> tabs;  // title, type
        std::map<std::string, int> entriesByType;               // default 30
        std::set<int> advertSlots;                              // positions in every page whose id is -1
        int byScore = 3;
        int byTime = 4;
        int rankingEntries = 25;
        std::string cover;  // every video's picture, when set
        std::set<int> vipUploaders;  // the videos (by id) whose uploader is a member
    };
    void edit(const std::function<void(Tables&)>& change);

    // The web API requests of a video action so far.
    std::vector<webapitest::WebApiRequest> videoCalls(const std::string& action) const {
        return requestsOf("video", action);
    }
    // The statistics' advert flow codes reported so far.
    std::vector<int> advertFlows() const;

private:
    void install();

    mutable std::mutex lock;
    Tables tables;
};

}  // namespace video_test
