#pragma once

#include <functional>
#include <string>

namespace cocos2d {
class Node;
}

// Sends a checked private copy of a picture (PictureFileCheck) to the web
// API as the multipart upload of the account's identity and "image_data",
// while a waiting indicator covers `over` until the answer or the time
// limit. `over` is held until then, so `result` (UI thread, with the code
// and the body) may use it; the copy is deleted once the answer came.
namespace picture_upload {

void send(cocos2d::Node* over, const std::string& url, const std::string& checkedCopy, long timeoutMs,
          std::function<void(int code, const std::string& body)> result);

}  // namespace picture_upload
