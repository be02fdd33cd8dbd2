#pragma once

#include "api/records/calls_social.h"

#include <json/value.h>

#include <string>
#include <utility>
#include <vector>

// The user's named layouts of the on-screen controller and the service's
// default layout, for the whole process. UI thread only.
//
// The list is loaded from the web API after each sign-in (clearConfigs,
// requestConfigs, requestDefaultConfig), changed in memory by the layout
// lists and the editor, and uploaded whole by saveToServer. The layout in
// use is a preference of the signed-in account, as the layouts are the
// account's (currentName, setCurrentName); the store reads it and sets it
// when it loads or migrates layouts.
//
// A user who has nothing on the server yet gets one layout: the old local
// file "vgcCustom/custom1.json" when there is one (deleted once the server
// has taken it), else the default layout. While the service's default is
// still on its way that layout waits for it: the two answers come in either
// order, and a new account's first layout must not depend on which is first.
class CustomVirtualGameControllerManagement {
public:
    // (name, layout JSON text).
    using Config = std::pair<std::string, std::string>;
    using ConfigList = std::vector<Config>;

    static constexpr int kTimeoutMs = 10000;
    static constexpr const char* kNoDefault = "NULL";
    static constexpr const char* kDefaultName = "Default";
    static constexpr const char* kDefaultLayoutFile = "vgc/vgc-default.json";
    static constexpr const char* kOldFolder = "vgcCustom/";
    static constexpr const char* kOldFile = "custom1.json";

    static CustomVirtualGameControllerManagement* getInstance();

    // The text of the default layout: the service's once it has arrived,
    // else the resource file (empty when that is missing).
    static std::string getDefaultConfigText();
    // The layout the client ships (the resource file; empty when missing).
    static std::string getBuiltInConfigText();
    // Lets the game-stream description read the layout in use: {name, text}
    // of the current record, {"NULL", ""} while the list is empty.
    static void registerLayoutSource();

    // The list itself: callers append at the end and rename in place; names
    // are unique by the callers' rule.
    ConfigList& getConfigList() { return configList; }
    // The layout of the first record of that name, else of the first record,
    // else (an empty list) the default layout.
    const std::string& getConfig(const std::string& name);
    int indexOfConfig(const std::string& name) const;
    bool hasConfig(const std::string& name) const;
    // Removes every record of that name; false when there is none. Saves nothing.
    bool removeConfig(const std::string& name);
    std::string getCurrentConfigName() const;
    // The name of the layout in use of the signed-in account (the plain
    // preference "OptionCurrentVirtualGameControllerConfig" without one); a
    // choice an older build kept for the whole client goes to the first
    // account that reads it.
    static std::string currentName();
    static void setCurrentName(const std::string& name);
    // The record in use, or the list's end.
    ConfigList::iterator getCurrentConfig();
    const Config& getDefaultConfig() const { return defaultConfig; }

    // Empties the list (the default record stays) and forgets a save that
    // waited for the upload in flight: it belonged to the list just dropped.
    void clearConfigs();
    void requestConfigs();
    void requestDefaultConfig();
    // Uploads the whole list. One upload at a time: a save asked while one
    // is in flight uploads the list as it is when that one has answered, so
    // an older list never lands last. A failed upload tells the user; the
    // next save sends the whole list again.
    void saveToServer();
    bool isUploading() const { return uploading; }

    // {"data":[{name: layout}, ...]}; a layout that is not JSON is null.
    void toJson(Json::Value& out) const;

    // The answers; public so that tests can feed them.
    void onConfigsLoaded(int code, const std::string& body, ptc::GetHandleSetting::response* response);
    void onDefaultConfigLoaded(int code, const std::string& body, ptc::GetDefaultHandleSetting::response* response);
    void onSaved(int code, const std::string& body);

    // A fresh store for each test.
    void resetForTesting();

private:
    CustomVirtualGameControllerManagement() = default;

    void migrate();
    // The migration, or its wait for the default's answer in flight.
    void migrateOnceDefaultKnown();
    void upload();
    static std::string oldFolder();

    ConfigList configList;
    Config defaultConfig{kNoDefault, ""};
    std::string fallbackText;  // what getConfig returns for an empty list
    bool uploading = false;
    bool savePending = false;
    // Saves asked so far, and the one the upload in flight carries.
    unsigned long savesAsked = 0;
    unsigned long uploadCarries = 0;
    // The save that carries the migrated old file, 0 when none waits: the
    // file goes only once the server has taken that save (or a later one).
    unsigned long oldFileSave = 0;
    // Default requests not answered yet, and whether a migration waits for them.
    int defaultsAwaited = 0;
    bool migrationWaits = false;
};
