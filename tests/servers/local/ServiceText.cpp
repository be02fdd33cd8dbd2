/*
 * Writes log lines under one lock and serialises JSON without any.
 */
#include "ServiceText.h"

#include <json/writer.h>

#include <cstdio>
#include <mutex>

namespace localservice {

void say(const std::string& text) {
    static std::mutex mutex;
    const std::string line = "zerva-local-service: " + text + "\n";
    // The line is built beforehand, so threads wait only for output.
    std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    // Empty indentation also drops line breaks; the state journal is read back line by line.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

}  // namespace localservice
