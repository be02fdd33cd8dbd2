#pragma once
// Test voice message file service on 127.0.0.1 (plain HTTP: the client
// takes loopback addresses): uploads are kept in memory under file ids it
// hands out, downloads answer them, and speech recognition answers a
// scripted text. Each of the three can be made to refuse.
//
//   POST /voice/upload       multipart, the file as "image_data"
//                            -> {"ret":0,"fileid":"voice-N"}
//   GET  /voice/download?fileid=ID            -> the bytes, 404 unknown
//   GET  /voice/stt?fileid=ID&language=N      -> {"ret":0,"text":"..."}

#include <map>
#include <mutex>
#include <string>

#include "http/HttpTestServer.h"

namespace zerva_test {

class VoiceFileTestServer {
public:
    enum class Refusal { None, Status, Answer }; // HTTP 500, or ret 1

    // Listens at `port` (0: one the system picks).
    bool start(int port = 0);
    void stop() { http.stop(); }
    std::string baseUrl() const { return http.baseUrl(); }

    void setRecognisedText(const std::string& text);
    void refuseUploads(Refusal refusal);
    void refuseDownloads(bool refuse);
    void refuseRecognition(Refusal refusal);
    // Puts a file under an id of the test's choosing.
    void store(const std::string& fileId, const std::string& bytes);

    // The file kept under the id ("" when none).
    std::string stored(const std::string& fileId) const;
    std::string lastFileId() const;
    int uploads() const { return http.hits("/voice/upload"); }
    int downloads() const { return http.hits("/voice/download"); }
    int recognitions() const { return http.hits("/voice/stt"); }
    // The language the last recognition asked for ("" before one).
    std::string lastLanguage() const;

    testserver::HttpTestServer http;

private:
    testserver::HttpTestReply upload(const testserver::HttpTestRequest& request);
    testserver::HttpTestReply download(const testserver::HttpTestRequest& request);
    testserver::HttpTestReply recognise(const testserver::HttpTestRequest& request);

    mutable std::mutex lock;
    std::map<std::string, std::string> files;
    std::string recognised = "你好";
    std::string language;
    std::string lastId;
    int counter = 0;
    Refusal uploadRefusal = Refusal::None;
    Refusal recognitionRefusal = Refusal::None;
    bool downloadRefused = false;
};

// The content of the multipart part named `name` ("" when there is none).
std::string multipartField(const testserver::HttpTestRequest& request, const std::string& name);

} // namespace zerva_test
