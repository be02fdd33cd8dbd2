#include "StateFolder.h"

#include "http/TestCertificates.h"

#include <json/reader.h>
#include <json/writer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace localservice {

namespace {

constexpr auto kSavePause = std::chrono::milliseconds(500);

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

} // namespace

bool readJsonFile(const std::string& path, Json::Value* value, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot read " + path);
    Json::CharReaderBuilder builder;
    std::string reason;
    if (!Json::parseFromStream(builder, in, value, &reason)) return fail(error, path + ": " + reason);
    return true;
}

bool writeJsonFile(const std::string& path, const Json::Value& value, std::string* error) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Json::writeString(builder, value) << "\n";
        if (!out) return fail(error, "cannot write " + temporary);
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return ec ? fail(error, "cannot write " + path + ": " + ec.message()) : true;
}

StateFolder::StateFolder(std::string path) : path_(std::move(path)) {}

StateFolder::~StateFolder() { stop(); }

bool StateFolder::open(std::string* error) {
    if (!used()) return true;
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (!std::filesystem::is_directory(path_, ec)) return fail(error, "cannot make the state folder " + path_);
    if (!testserver::keepSharedTestAuthorityIn(path_, error)) return false;
    const std::string ports = path_ + "/ports.json";
    if (std::filesystem::exists(ports, ec) && !readJsonFile(ports, &ports_, error)) return false;
    const std::string state = path_ + "/state.json";
    if (std::filesystem::exists(state, ec) && !readJsonFile(state, &saved_, error)) return false;
    if (!saved_.isNull() && !saved_.isObject()) return fail(error, state + " holds no object");
    return true;
}

int StateFolder::port(const char* server) const {
    const Json::Value& port = ports_.isObject() ? ports_[server] : Json::Value::nullSingleton();
    return port.isInt() && port.asInt() > 0 && port.asInt() < 65536 ? port.asInt() : 0;
}

bool StateFolder::writePorts(const Json::Value& ports, std::string* error) {
    if (!used()) return true;
    ports_ = ports;
    return writeJsonFile(path_ + "/ports.json", ports, error);
}

void StateFolder::startSaving(std::function<Json::Value()> snapshot) {
    if (!used() || saver_.joinable()) return;
    snapshot_ = std::move(snapshot);
    stopping_ = false;
    saver_ = std::thread([this] { saveLoop(); });
}

void StateFolder::changed() {
    if (!saver_.joinable()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    dirty_ = true;
    wake_.notify_all();
}

void StateFolder::stop() {
    if (!saver_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    saver_.join();
    save();
}

void StateFolder::saveLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        wake_.wait(lock, [this] { return dirty_ || stopping_; });
        if (stopping_) break;
        lock.unlock();
        save();
        lock.lock();
        // Changes that come meanwhile are saved together after the pause.
        wake_.wait_for(lock, kSavePause, [this] { return stopping_; });
    }
}

bool StateFolder::save() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!dirty_) return true;
        dirty_ = false;
    }
    std::string error;
    if (writeJsonFile(path_ + "/state.json", snapshot_(), &error)) return true;
    std::cerr << "zerva-local-service: " << error << std::endl;
    return false;
}

}  // namespace localservice
