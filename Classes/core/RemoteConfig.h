#pragma once

#include <json/value.h>

// The JSON document of the optional "RemoteConfig.json" in the writable
// folder; null until loaded.
class RemoteConfig {
public:
    static Json::Value* getInstance();
    static void destroyInstance();
    // A missing file is no error; a file that is not JSON is logged.
    static void load();
};
