#pragma once

#include <memory>
#include <string>

#include "voice/VoiceMessages.h"

// The voice engine's file transfer over our HTTP transport (TLS verified)
// to the voice message file service at a base address:
//   POST BASE/voice/upload        multipart, the file as "image_data" with
//                                 the account's identity; answers
//                                 {"ret":0,"fileid":"..."}
//   GET  BASE/voice/download?fileid=ID          the file's bytes
//   GET  BASE/voice/stt?fileid=ID&language=N    {"ret":0,"text":"..."}
// A download is read into memory and bounded to the size of a voice
// message; anything larger ends as a failure. Calls are made on the UI
// thread and answer there.
class VoiceFileService : public gcloud_voice::IVoiceFileTransfer {
public:
    explicit VoiceFileService(std::string baseUrl);

    void upload(const std::string& path, int msTimeout,
                std::function<void(bool ok, const std::string& fileId)> done) override;
    void download(const std::string& fileId, int msTimeout,
                  std::function<void(bool ok, const std::string& bytes)> done) override;
    void speechToText(const std::string& fileId, int language, int msTimeout,
                      std::function<void(bool ok, const std::string& text)> done) override;

    // Gives the process's voice engine the service of the settings' address
    // and the voice folder; with no address the engine keeps none, so its
    // transfers fail with their own codes.
    static void installFromSettings();

private:
    std::string base;
};
