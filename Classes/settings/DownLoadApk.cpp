#include "settings/DownLoadApk.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/NodeUtils.h"
#include "platform/CCFileUtils.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/HttpClient.h"

namespace {


DownLoadApk*& instanceSlot() {
    static DownLoadApk* instance = nullptr;
    return instance;
}

} // namespace

DownLoadApk* DownLoadApk::getInstance() {
    DownLoadApk*& instance = instanceSlot();
    if (!instance) instance = new (std::nothrow) DownLoadApk();
    return instance;
}

void DownLoadApk::destroyInstance() {
    DownLoadApk*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

DownLoadApk::DownLoadApk() : self(std::make_shared<DownLoadApk*>(this)) {}

DownLoadApk::~DownLoadApk() {
    self.reset();
    if (request) {
        HttpClient::cancel(request);
        request->release();
        request = nullptr;
    }
}

std::string DownLoadApk::fileNameFor(const std::string& url) {
    std::string name = "zerva-changel-app2-";
    const size_t dot = url.rfind('.');
    if (dot == std::string::npos) return name;
    // Only the extension's letters and digits reach the name, so an address
    // can never steer the file out of the folder or hide its kind.
    name += '.';
    for (size_t i = dot + 1; i < url.size() && std::isalnum(static_cast<unsigned char>(url[i])); ++i) name += url[i];
    return name;
}

void DownLoadApk::download(std::string address) {
    // A transfer that has not reported yet is running too.
    if (isDownloading() || (request && !requestDone)) return;
    url = address;
    startDownload(std::move(address));
}

void DownLoadApk::startDownload(std::string address) {
    url = std::move(address);
    if (request) {
        if (counters->partial() || !requestDone) return;
        request->release();
        request = nullptr;
    }
    failure = FileTransfer::Failure::None;
    failureCode = 0;
    if (!FileTransfer::isHttpsUrl(url)) {
        LOG(WARNING) << "A package address that is not https is not downloaded";
        failLater(FileTransfer::Failure::UnsafeAddress);
        return;
    }
    auto* files = cocos2d::FileUtils::getInstance();
    const std::string folder = NodeUtils::getTempPath();
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    std::weak_ptr<DownLoadApk*> alive = self;
    // The counters keep the last transfer's values until this one reports.
    request = FileTransfer::start(url, folder + getTempFileName(), counters, [alive](int code, const std::string& path) {
        if (auto owner = alive.lock()) (*owner)->onDownloadResult(code, path);
    });
    requestDone = false;
    if (!request) {
        failureCode = -1;
        failLater(FileTransfer::Failure::Transfer);
    }
}

float DownLoadApk::getProgress() const { return counters->progress(); }

bool DownLoadApk::isFinished() const { return counters->complete(); }

bool DownLoadApk::isDownloading() const { return counters->partial() && request != nullptr; }

void DownLoadApk::becomeIdle() {
    if (request) {
        request->release();
        request = nullptr;
    }
    requestDone = false;
    counters->set(0);
}

void DownLoadApk::failLater(FileTransfer::Failure why) {
    failure = why;
    becomeIdle();
    FileTransfer::postEvent(kFailedEvent);
}

std::string DownLoadApk::describeFailure() const {
    switch (failure) {
    case FileTransfer::Failure::None:
        return {};
    case FileTransfer::Failure::Refused:
        return Utils::formatLocalized("download_failed_refused", failureCode);
    case FileTransfer::Failure::File:
        return Utils::getString("download_failed_file");
    case FileTransfer::Failure::UnsafeAddress:
        return Utils::getString("download_unsafe_address");
    default:
        return FileTransfer::describeTransferFailure(failure, failureCode);
    }
}

void DownLoadApk::onDownloadResult(int code, const std::string& path) {
    requestDone = true;
    if (code != 0) {
        // The download layer has already removed the partial file.
        LOG(WARNING) << "Package download failed: " << code;
        const FileTransfer::TransferFailure failed = FileTransfer::failureOf(code, request);
        failure = failed.why;
        failureCode = failed.code;
        becomeIdle();
        ui_thread::dispatch(kFailedEvent);
        return;
    }
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed) || path.size() <= 4) {
        failLater(FileTransfer::Failure::File);
        return;
    }
    // Copied in pieces by the library; the temporary file stays as it is.
    std::filesystem::copy_file(path, path.substr(0, path.size() - 4), std::filesystem::copy_options::overwrite_existing,
                               failed);
    if (failed) {
        LOG(WARNING) << "The package cannot be written: " << failed.message();
        failLater(FileTransfer::Failure::File);
        return;
    }
    ui_thread::dispatch(kFinishEvent);
}

void DownLoadApk::cancel() {
    if (request) {
        HttpClient::cancel(request);
        request->release();
        request = nullptr;
        if (counters->received > 0) std::remove((NodeUtils::getTempPath() + getTempFileName()).c_str());
    }
    requestDone = false;
    failure = FileTransfer::Failure::None;
    failureCode = 0;
    url.clear();
    counters->set(0);
}
