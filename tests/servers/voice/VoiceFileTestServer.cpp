/*
 * Plays the voice file service over HttpTestServer: three paths are bound to member functions, and
 * what one upload stores under a new id the other two look up by that id. Handlers, switches and
 * readers share the file map and the scripted refusals, and take the same lock, so a test may
 * change the script while the server runs. Uploaded files are cut out of the form body by
 * multipartField, which keeps no state. The handlers must be set before the HTTP server starts.
 */
#include "voice/VoiceFileTestServer.h"

namespace zerva_test {

using testserver::HttpTestReply;
using testserver::HttpTestRequest;

// Walks the body from delimiter to delimiter and looks for the name in each part's own headers. A
// missing boundary, a part without a blank line after its headers, or one with no delimiter after
// it gives "", the same as a part that is not there or is empty.
std::string multipartField(const HttpTestRequest& request, const std::string& name) {
    const std::string type = request.header("Content-Type");
    const std::string::size_type at = type.find("boundary=");
    if (at == std::string::npos) return "";
    std::string boundary = type.substr(at + 9);
    // A boundary may stand in quotes: for "abc" with its quotes the second one is at index 4, so
    // substr(1, 3) leaves abc.
    if (!boundary.empty() && boundary.front() == '"') boundary = boundary.substr(1, boundary.find('"', 1) - 1);
    const std::string delimiter = "--" + boundary;
    const std::string& body = request.body;
    std::string::size_type part = body.find(delimiter);
    while (part != std::string::npos) {
        const std::string::size_type headersEnd = body.find("\r\n\r\n", part);
        if (headersEnd == std::string::npos) return "";
        const std::string headers = body.substr(part, headersEnd - part);
        // The line break before a delimiter belongs to the delimiter, not to the content, so it is
        // part of the search and stays out of the returned bytes.
        const std::string::size_type next = body.find("\r\n" + delimiter, headersEnd);
        if (next == std::string::npos) return "";
        if (headers.find("name=\"" + name + "\"") != std::string::npos) {
            // Skips the 4 bytes of the blank line: with headersEnd 60 and next 100 the content is
            // the 36 bytes from 64 on.
            return body.substr(headersEnd + 4, next - headersEnd - 4);
        }
        // Steps over the line break only, so that part stands on the next delimiter again, as it
        // did at the first one.
        part = next + 2;
    }
    return "";
}

bool VoiceFileTestServer::start(int port) {
    http.setHandler("/voice/upload", [this](const HttpTestRequest& r) { return upload(r); });
    http.setHandler("/voice/download", [this](const HttpTestRequest& r) { return download(r); });
    http.setHandler("/voice/stt", [this](const HttpTestRequest& r) { return recognise(r); });
    return http.start("127.0.0.1", port);
}

void VoiceFileTestServer::setRecognisedText(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock);
    recognised = text;
}

void VoiceFileTestServer::refuseUploads(Refusal refusal) {
    std::lock_guard<std::mutex> guard(lock);
    uploadRefusal = refusal;
}

void VoiceFileTestServer::refuseDownloads(bool refuse) {
    std::lock_guard<std::mutex> guard(lock);
    downloadRefused = refuse;
}

void VoiceFileTestServer::refuseRecognition(Refusal refusal) {
    std::lock_guard<std::mutex> guard(lock);
    recognitionRefusal = refusal;
}

// Replaces a file already kept under the id. lastFileId() does not change, as it tells of uploads
// only.
void VoiceFileTestServer::store(const std::string& fileId, const std::string& bytes) {
    std::lock_guard<std::mutex> guard(lock);
    files[fileId] = bytes;
}

std::string VoiceFileTestServer::stored(const std::string& fileId) const {
    std::lock_guard<std::mutex> guard(lock);
    auto found = files.find(fileId);
    return found == files.end() ? std::string() : found->second;
}

std::string VoiceFileTestServer::lastFileId() const {
    std::lock_guard<std::mutex> guard(lock);
    return lastId;
}

std::string VoiceFileTestServer::lastLanguage() const {
    std::lock_guard<std::mutex> guard(lock);
    return language;
}

// The refusals come before anything is stored: a refused upload uses up no number and leaves
// lastFileId() as it was. An empty file gets the same 400 as a missing one, since multipartField
// returns "" for both.
HttpTestReply VoiceFileTestServer::upload(const HttpTestRequest& request) {
    std::lock_guard<std::mutex> guard(lock);
    if (uploadRefusal == Refusal::Status) return HttpTestReply::text(500, "busy");
    if (uploadRefusal == Refusal::Answer) return HttpTestReply::text(200, "{\"ret\":1,\"msg\":\"refused\"}");
    const std::string file = multipartField(request, "image_data");
    if (request.method != "POST" || file.empty()) return HttpTestReply::text(400, "{\"ret\":2}");
    // The counter grows first, so the first id is voice-1.
    lastId = "voice-" + std::to_string(++counter);
    files[lastId] = file;
    return HttpTestReply::text(200, "{\"ret\":0,\"fileid\":\"" + lastId + "\"}");
}

HttpTestReply VoiceFileTestServer::download(const HttpTestRequest& request) {
    std::lock_guard<std::mutex> guard(lock);
    auto found = files.find(request.queryValue("fileid"));
    // A scripted refusal and an unknown id look the same to the client.
    if (downloadRefused || found == files.end()) return HttpTestReply::text(404, "not found");
    HttpTestReply reply = HttpTestReply::text(200, found->second);
    reply.headers = {{"Content-Type", "audio/ogg"}};
    return reply;
}

HttpTestReply VoiceFileTestServer::recognise(const HttpTestRequest& request) {
    std::lock_guard<std::mutex> guard(lock);
    // Noted before the refusals, so lastLanguage() also tells what a refused request asked for.
    language = request.queryValue("language");
    if (recognitionRefusal == Refusal::Status) return HttpTestReply::text(500, "busy");
    // An id that holds no file is answered like Refusal::Answer: HTTP 200 with ret 1. The file's
    // content plays no part in the text that is returned.
    if (recognitionRefusal == Refusal::Answer || !files.count(request.queryValue("fileid"))) {
        return HttpTestReply::text(200, "{\"ret\":1}");
    }
    return HttpTestReply::text(200, "{\"ret\":0,\"text\":\"" + recognised + "\"}");
}

} // namespace zerva_test
