#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "api/records/all.h"

// The user's interface skins for the whole process. Wearing a skin puts its
// sprite sheet (a sheet description and its texture, fetched through the
// image cache) into the engine's sprite-frame cache, where the pages that
// can wear a skin find its frames by name; at most one skin sheet is in at a
// time, and it never takes the place of a frame of the interface's own
// sheet. The service also lists the user's skins and tells the server which
// one the user wears; which skin to wear is its callers' business. UI
// thread only.
class SkinManagement {
public:
    using ListCallback = std::function<void(ptc::GetUserSkin::response*)>;
    using LoadCallback = std::function<void(const ptc::skin&)>;

    // A load whose files have not both arrived by then ends without its
    // callback (the waiting dialog closes, the worn sheet stays).
    static constexpr std::chrono::seconds kLoadDeadline{20};
    static constexpr const char* kDefaultSkinId = "default";

    static SkinManagement* getInstance();
    // Tests: the next getInstance() starts with no sheet loaded.
    static void destroyInstance();

    // The list behind a waiting dialog over the running scene; the callback
    // runs once with the answer when it came and its ret is 0. A refused
    // answer shows its msg as a toast, and the waiting request its message.
    void getUserSkinList(ListCallback callback);
    // Fetches the skin's picture and sheet behind a waiting dialog over the
    // running scene, replaces the worn sheet by this one and calls back with
    // a copy of the skin. A file that cannot be fetched (or an empty
    // address) ends the load without the callback.
    void loadSkin(const ptc::skin& skin, LoadCallback callback);
    // Takes the worn sheet's frames out again (nothing when none is worn).
    void unloadSkin();
    // Tells the server the user now wears skinId; the callback (may be
    // empty) runs when the server took it.
    void reportSelectedSkin(std::string skinId, std::function<void()> callback);

    // The local path of the worn sheet description; empty when none.
    const std::string& getLoadedSheet() const { return loadedSheet; }

private:
    struct PendingLoad;

    SkinManagement() = default;
    void finishLoad(const std::shared_ptr<PendingLoad>& load);

    std::string loadedSheet;
};
