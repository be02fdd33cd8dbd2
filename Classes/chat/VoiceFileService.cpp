/*
 * Turns each transfer the voice engine asks for into an HTTP request and its outcome into a call
 * of `done`. The two calls answered in JSON go through answerText(), while a download passes the
 * raw bytes on. On failure `done` gets false and an empty string, whether the request could not be
 * created or the answer was bad. installFromSettings() hooks an instance into the engine.
 */
#include "chat/VoiceFileService.h"

#include <glog/logging.h>

#include <json/value.h>

#include "core/CoreSettings.h"
#include "core/JsonDocument.h"
#include "core/NodeUtils.h"
#include "core/UrlCodec.h"
#include "net/HttpClient.h"
#include "voice/GCloudVoice.h"
#include "voice/VoiceFile.h"

namespace {

// An answer of the service: ret 0 and a non-empty text under `key`.
bool answerText(int code, const std::string& body, const char* key, std::string& value) {
    // Checked from the outside in, so that members are looked up only in an object; a missing key
    // reads as null and fails its type check. An empty text passes, and `value` is written only on
    // success.
    if (code != 0) return false;
    Json::Value root;
    if (!readJsonDocument(body, root, nullptr, 8) || !root.isObject()) return false;
    if (!root["ret"].isInt() || root["ret"].asInt() != 0 || !root[key].isString()) return false;
    value = root[key].asString();
    return true;
}

// Answer bodies of the JSON calls are small.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

} // namespace

// Trailing slashes go, so "BASE//" and "BASE" both join the paths with one slash.
VoiceFileService::VoiceFileService(std::string baseUrl) : base(std::move(baseUrl)) {
    while (!base.empty() && base.back() == '/') base.pop_back();
}

void VoiceFileService::upload(const std::string& path, int msTimeout,
                              std::function<void(bool, const std::string&)> done) {
    auto* request = HeadFileUpload::create(base + "/voice/upload", path, [done](int code, const std::string& body) {
        std::string fileId;
        // An empty id is refused here, as answerText() lets it pass.
        const bool ok = answerText(code, body, "fileid", fileId) && !fileId.empty();
        if (!ok) LOG(WARNING) << "Voice upload failed: " << code;
        done(ok, ok ? fileId : std::string());
    });
    // No request means no callback, so `done` is answered here, before upload() returns.
    if (!request) {
        done(false, std::string());
        return;
    }
    request->setRequireSuccessStatus(true);
    request->setTimeoutMs(msTimeout);
    HttpClient::start(request);
}

void VoiceFileService::download(const std::string& fileId, int msTimeout,
                                std::function<void(bool, const std::string&)> done) {
    // Encoded so that an id holding "&" or "=" stays one parameter.
    const std::string url = base + "/voice/download?fileid=" + UrlCodec::urlEncode(fileId);
    auto* request = HttpClient::getPage(
        url,
        [done](int code, const std::string& bytes) {
            if (code != 0) LOG(WARNING) << "Voice download failed: " << code;
            done(code == 0, code == 0 ? bytes : std::string());
        },
        msTimeout, gcloud_voice::voice_file::kMaxDownloadBytes);
    if (!request) {
        done(false, std::string());
        return;
    }
    HttpClient::start(request);
}

void VoiceFileService::speechToText(const std::string& fileId, int language, int msTimeout,
                                    std::function<void(bool, const std::string&)> done) {
    const std::string url = base + "/voice/stt?fileid=" + UrlCodec::urlEncode(fileId) +
                            "&language=" + std::to_string(language);
    auto* request = HttpClient::getPage(
        url,
        [done](int code, const std::string& body) {
            std::string text;
            const bool ok = answerText(code, body, "text", text);
            if (!ok) LOG(WARNING) << "Voice recognition failed: " << code;
            // An empty text with ret 0 counts as a success, unlike an empty id in upload().
            done(ok, text);
        },
        msTimeout, kMaxAnswerBytes);
    if (!request) {
        done(false, std::string());
        return;
    }
    HttpClient::start(request);
}

void VoiceFileService::installFromSettings() {
    gcloud_voice::GCloudVoiceEngine* engine = gcloud_voice::GetVoiceEngine();
    engine->setVoiceFileFolder(NodeUtils::getVoicePath());
    const std::string address = CoreSettings::getVoiceFileService();
    engine->setVoiceFileTransfer(address.empty() ? nullptr : std::make_shared<VoiceFileService>(address));
}
