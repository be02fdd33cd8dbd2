#include "net/HttpWorker.h"

#include <chrono>
#include <memory>

#include <glog/logging.h>

#include "base/CCRefPtr.h"
#include "core/UiThread.h"
#include "net/Http.h"
#include "net/HttpSettings.h"

namespace {

// Longest wait in curl_multi_poll by default; add, cancel and shutdown wake
// it at once, so this only bounds how long a lost wake-up could delay the
// loop.
constexpr int kPollTimeoutMs = 1000;
// Pause after a failed multi handle was replaced.
constexpr int kFailureBackoffMs = 100;

std::mutex instanceLock;
HttpWorker* instance = nullptr;

// curl calls some refusals of the server's certificate a failed handshake
// (35): where the check of the certificate's signature fails outright (an
// authority of the same name but another key) OpenSSL's error is not the
// one curl looks for. The verification's own verdict says what happened.
bool certificateRefused(CURL* handle) {
    long verdict = 0;
    return curl_easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &verdict) == CURLE_OK && verdict != 0;
}

} // namespace

HttpWorker* HttpWorker::getInstance() {
    std::lock_guard<std::mutex> guard(instanceLock);
    if (!instance) instance = new HttpWorker();
    return instance;
}

void HttpWorker::destroyInstance() {
    HttpWorker* worker;
    {
        std::lock_guard<std::mutex> guard(instanceLock);
        worker = instance;
    }
    // The instance stays reachable while its thread stops: a file writer that
    // fails during the last pass queues its removal on this worker instead of
    // creating a new one.
    delete worker;
    std::lock_guard<std::mutex> guard(instanceLock);
    if (instance == worker) instance = nullptr;
}

HttpWorker::HttpWorker() : idleWaitMs_(kPollTimeoutMs) {
    curl_global_init(CURL_GLOBAL_ALL);
    thread = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
        wake();
    }
    heldChanged_.notify_all();
    if (thread.joinable()) thread.join();
    // Never set up and never removed: only the queue's references remain.
    for (Http* request : pendingAdd) request->release();
    pendingAdd.clear();
    for (const Removal& removal : pendingRemove) removal.request->release();
    pendingRemove.clear();
    curl_global_cleanup();
}

void HttpWorker::add(Http* request) {
    request->retain();
    std::lock_guard<std::mutex> guard(lock);
    pendingAdd.push_back(request);
    wake();
}

void HttpWorker::cancel(Http* request, int code) {
    request->retain();
    std::lock_guard<std::mutex> guard(lock);
    if (code >= 0) request->setCancelled(true);
    pendingRemove.push_back({request, code});
    wake();
}

std::size_t HttpWorker::transferCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return transfers.size();
}

std::size_t HttpWorker::pendingCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return pendingAdd.size() + pendingRemove.size();
}

void HttpWorker::wake() {
    if (multi_) curl_multi_wakeup(multi_);
}

void HttpWorker::hold() {
    std::lock_guard<std::mutex> guard(lock);
    held_ = true;
    wake();
}

void HttpWorker::letGo() {
    {
        std::lock_guard<std::mutex> guard(lock);
        held_ = false;
    }
    heldChanged_.notify_all();
}

bool HttpWorker::isHolding() const {
    std::lock_guard<std::mutex> guard(lock);
    return holding_;
}

void HttpWorker::waitWhileHeld() {
    std::unique_lock<std::mutex> guard(lock);
    holding_ = held_;
    heldChanged_.wait(guard, [this] { return !held_ || stop; });
    holding_ = false;
}

void HttpWorker::postFinish(Http* request, int code) {
    // The worker's reference travels with the task, which gives it back even
    // when it never runs (the director ended with it still queued).
    ui_thread::post([held = cocos2d::RefPtr<Http>::adopt(request), code] {
        if (!held->isCancelled()) held->finish(code);
    });
}

void HttpWorker::run() {
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard<std::mutex> guard(lock);
        multi_ = multi;
    }
    while (!stop) {
        waitWhileHeld();
        bool failed = multi == nullptr || simulateFailure_.exchange(false);
        if (!failed) {
            int running = 0;
            failed = curl_multi_perform(multi, &running) != CURLM_OK;
        }
        if (!failed) {
            // Removals that the writers asked for during perform are applied
            // before the done messages are read, so a download that failed
            // to write ends with its own code rather than the library's.
            applyPending(multi);
            readFinished(multi);
            endOverdue(multi);
            int ready = 0;
            waiting_ = true;
            failed = curl_multi_poll(multi, nullptr, 0, idleWaitMs_.load(), &ready) != CURLM_OK;
            waiting_ = false;
        }
        if (failed && !stop) {
            // A broken multi handle must not take every later request with
            // it: fail what it held and go on with a fresh one.
            LOG(ERROR) << "HttpWorker multi handle failed; transfers abandoned, handle recreated";
            failAll(multi);
            {
                std::lock_guard<std::mutex> guard(lock);
                multi_ = nullptr;
            }
            if (multi) curl_multi_cleanup(multi);
            multi = curl_multi_init();
            {
                std::lock_guard<std::mutex> guard(lock);
                multi_ = multi;
            }
            // A handle that keeps failing must not turn the loop into a spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(multi ? kFailureBackoffMs : kPollTimeoutMs));
        }
    }
    std::lock_guard<std::mutex> guard(lock);
    for (auto& [request, handle] : transfers) {
        if (multi && curl_multi_remove_handle(multi, handle) == CURLM_OK) curl_easy_cleanup(handle);
        request->release();
    }
    transfers.clear();
    multi_ = nullptr;
    if (multi) curl_multi_cleanup(multi);
}

void HttpWorker::applyPending(CURLM* multi) {
    std::lock_guard<std::mutex> guard(lock);
    for (Http* request : pendingAdd) {
        if (transfers.count(request)) {
            request->release();  // started twice: the running transfer keeps its reference
            continue;
        }
        CURL* handle = curl_easy_init();
        if (!handle) {
            postFinish(request, CURLE_OUT_OF_MEMORY);
            continue;
        }
        request->setup(handle);
        if (curl_multi_add_handle(multi, handle) != CURLM_OK) {
            curl_easy_cleanup(handle);
            postFinish(request, CURLE_FAILED_INIT);
            continue;
        }
        transfers[request] = handle;
    }
    pendingAdd.clear();

    for (const Removal& removal : pendingRemove) {
        Http* request = removal.request;
        auto it = transfers.find(request);
        if (it != transfers.end()) {
            if (curl_multi_remove_handle(multi, it->second) == CURLM_OK) curl_easy_cleanup(it->second);
            transfers.erase(it);
            if (request->isCancelled()) {
                request->close();
                request->release();
            } else {
                postFinish(request, removal.code);
            }
        }
        request->release();
    }
    pendingRemove.clear();
}

void HttpWorker::readFinished(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        const CURLcode result = message->data.result;
        char* privateData = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_PRIVATE, &privateData) != CURLE_OK || !privateData) continue;
        auto* request = reinterpret_cast<Http*>(privateData);

        std::lock_guard<std::mutex> guard(lock);
        auto it = transfers.find(request);
        if (it == transfers.end() || it->second != handle) continue;
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        request->setResponseCode(status);
        int code = result;
        if (code == CURLE_OK && request->requiresSuccessStatus() && (status < 200 || status > 299)) {
            code = CURLE_HTTP_RETURNED_ERROR;
        }
        if (code == CURLE_SSL_CONNECT_ERROR && certificateRefused(handle)) code = CURLE_PEER_FAILED_VERIFICATION;
        if (curl_multi_remove_handle(multi, handle) == CURLM_OK) curl_easy_cleanup(handle);
        transfers.erase(it);
        request->transferEnded();
        postFinish(request, code);
    }
}

void HttpWorker::endOverdue(CURLM* multi) {
    const auto now = HttpSettings::downloadClockNow();
    std::lock_guard<std::mutex> guard(lock);
    for (auto it = transfers.begin(); it != transfers.end();) {
        Http* request = it->first;
        // A cancelled one goes with its removal, which closes it.
        const int code = request->isCancelled() ? 0 : request->overdue(now);
        if (code == 0) {
            ++it;
            continue;
        }
        if (curl_multi_remove_handle(multi, it->second) == CURLM_OK) curl_easy_cleanup(it->second);
        it = transfers.erase(it);
        request->transferEnded();
        postFinish(request, code);
    }
}

void HttpWorker::failAll(CURLM* multi) {
    std::lock_guard<std::mutex> guard(lock);
    for (auto& [request, handle] : transfers) {
        if (multi && curl_multi_remove_handle(multi, handle) == CURLM_OK) curl_easy_cleanup(handle);
        if (request->isCancelled()) {
            request->close();
            request->release();
        } else {
            postFinish(request, kMultiFailureCode);
        }
    }
    transfers.clear();
}
