#include "userinfo/PictureUpload.h"

#include <chrono>

#include "2d/CCNode.h"
#include "base/CCRefPtr.h"
#include "net/HttpClient.h"
#include "ui/DialogWaiting.h"
#include "userinfo/PictureFileCheck.h"

namespace picture_upload {

void send(cocos2d::Node* over, const std::string& url, const std::string& checkedCopy, long timeoutMs,
          std::function<void(int code, const std::string& body)> result) {
    // Copies of `start` pass through the waiting dialog's worker, so it
    // holds `over` only as a pointer; it runs on the UI thread, where the
    // upload's callback takes its own reference (the waiting dialog holds
    // `over` until then).
    auto start = [over, url, checkedCopy, timeoutMs, result](std::function<void()> done) {
        cocos2d::RefPtr<cocos2d::Node> held(over);
        HeadFileUpload* request =
            HeadFileUpload::create(url, checkedCopy, [held, checkedCopy, result, done](int code, const std::string& body) {
                PictureFileCheck::removeCopy(checkedCopy);
                if (result) result(code, body);
                done();
            });
        if (!request) {
            PictureFileCheck::removeCopy(checkedCopy);
            done();
            return;
        }
        request->setTimeoutMs(timeoutMs);
        HttpClient::start(request);
    };
    DialogWaiting* waiting = DialogWaiting::create(over);
    if (!waiting) {
        start([] {});
        return;
    }
    waiting->setTask([start, timeoutMs] {
        DialogWaiting::runOnUiThreadAndWait(start, std::chrono::milliseconds(timeoutMs + 5000));
    });
    waiting->show();
}

}  // namespace picture_upload
