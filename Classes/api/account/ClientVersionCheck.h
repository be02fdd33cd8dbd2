// The version check that the updater and the update scene send, and what
// their answers decide. The updater itself (downloads, events, preferences)
// builds on the decision.
#pragma once

#include "api/records/calls_account.h"

#include <string>

namespace ptc {

class ClientVersionCheck {
public:
    // Every key is set; before a sign-in the token is empty and goes out as
    // "logintoken=".
    static updateinfo::request request(const std::string& deviceId, const std::string& loginToken,
                                       const std::string& channelName, int versionCode);
    // The same from the preferences and the build's identity.
    static updateinfo::request request();

    enum class Outcome {
        Failed,   // a transport failure or an answer that did not decode
        Refused,  // ret other than 0: the updater resets itself
        Checked,  // ret 0: the fields below hold the verdict
    };

    struct Decision {
        Outcome outcome = Outcome::Failed;
        bool storeBuild = false;      // "store" 1: never download by itself
        bool updateAvailable = false; // the channel's latest version is newer than this build
        bool forced = false;          // "force_update" above 1
        std::string downloadUrl;
        bool startDownload = false;   // available, not a store build, and a usable network
    };

    // networkState as Global::getNetworkState: 0 and 3 start no download.
    static Decision decide(int code, const updateinfo::response* answer, int versionCode, int networkState);

    // The update scene's own check: true when it must reset the updater and
    // check again, false when the updater's kept answer already names the
    // same newer version or the answer says nothing usable.
    static bool sceneNeedsRecheck(int code, const updateinfo::response* answer, const updateinfo::response* kept,
                                  int versionCode);
};

}  // namespace ptc
