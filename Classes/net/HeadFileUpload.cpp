#include "net/HeadFileUpload.h"

#include <new>

#include "net/NetEnvironment.h"

namespace {

void addTextPart(curl_mime* form, const char* name, const std::string& value) {
    curl_mimepart* part = curl_mime_addpart(form);
    if (!part) return;
    curl_mime_name(part, name);
    curl_mime_data(part, value.data(), value.size());
}

} // namespace

HeadFileUpload* HeadFileUpload::create(const std::string& url, const std::string& filePath,
                                       const HttpClient::Callback& callback) {
    auto* request = new (std::nothrow) HeadFileUpload(url, filePath, callback);
    if (request) request->autorelease();
    return request;
}

HeadFileUpload::HeadFileUpload(const std::string& url, const std::string& filePath,
                               const HttpClient::Callback& callback)
    : url(url),
      filePath(filePath),
      loginToken(NetEnvironment::accountLoginToken()),
      deviceId(NetEnvironment::deviceId()),
      deviceUuid2(NetEnvironment::deviceUuid2()),
      callback(callback) {}

HeadFileUpload::~HeadFileUpload() {
    // The worker has cleaned the transfer's handle up before its last
    // reference goes, so the form is no longer in use.
    curl_mime_free(form);
}

void HeadFileUpload::setup(CURL* handle) {
    setCommonOptions(handle, url);
    collectAnswer(handle, &response);
    curl_mime_free(form);
    form = curl_mime_init(handle);
    if (form) {
        addTextPart(form, "logintoken", loginToken);
        addTextPart(form, "deviceid", deviceId);
        addTextPart(form, "device_uuid2", deviceUuid2);
        if (!filePath.empty()) {
            curl_mimepart* part = curl_mime_addpart(form);
            if (part) {
                curl_mime_name(part, "image_data");
                // A missing file is reported by the transfer (read error).
                curl_mime_filedata(part, NetEnvironment::toFileSystemPath(filePath).c_str());
                curl_mime_type(part, "application/octet-stream");
            }
        }
        curl_easy_setopt(handle, CURLOPT_MIMEPOST, form);
    }
    if (timeoutMs > 0) curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &HeadFileUpload::onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
}

void HeadFileUpload::finish(int code) {
    if (callback) callback(code, response);
}

int HeadFileUpload::onProgress(void* request, curl_off_t, curl_off_t, curl_off_t uploadTotal,
                               curl_off_t uploadNow) {
    auto* upload = static_cast<HeadFileUpload*>(request);
    upload->reportProgress(upload->lastPercent, upload->progressCallback, uploadTotal, uploadNow);
    return 0;
}
