// The process-wide download of one partner channel's package into the
// temporary folder of the writable folder. It keeps no check data, verifies
// nothing and opens or runs nothing: the package stays where it landed.
// Operations run on the UI thread; the byte counters are written by the
// transfer worker's progress reports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "settings/FileTransfer.h"

class HttpFileDown;

class DownLoadApk {
public:
    static constexpr const char* kFinishEvent = "download_event_downloadfinish";
    static constexpr const char* kFailedEvent = "download_event_downloadfailed";

    static DownLoadApk* getInstance();
    // Tests only: the next getInstance() starts from scratch.
    static void destroyInstance();
    virtual ~DownLoadApk();

    // Keeps the address and starts its transfer, unless one is running.
    void download(std::string url);
    void startDownload(std::string url);
    // Received over total bytes, capped at 1; 0 when either is 0.
    float getProgress() const;
    bool isFinished() const;
    bool isDownloading() const;
    // The two names inside the temporary folder, from the kept address.
    std::string getFileName() const { return fileNameFor(url); }
    std::string getTempFileName() const { return fileNameFor(url) + ".tmp"; }
    const std::string& getUrl() const { return url; }
    // Stops and forgets the transfer; a started temporary file is removed.
    void cancel();
    // Nothing is started on this platform: the package stays where it is.
    void install() {}

    // Why the last download failed, kept until the next one starts or the
    // download is cancelled.
    FileTransfer::Failure getFailure() const { return failure; }
    // The failure in the player's words; empty when there is none.
    std::string describeFailure() const;

    // "zerva-changel-app2-" and the address's extension: its last "." and
    // the letters and digits right after it (a query or anything else after
    // them is left out of the name).
    static std::string fileNameFor(const std::string& url);

private:
    DownLoadApk();

    void onDownloadResult(int code, const std::string& path);
    void becomeIdle();
    void failLater(FileTransfer::Failure why);

    std::string url;
    std::shared_ptr<FileTransfer::Counters> counters = std::make_shared<FileTransfer::Counters>();
    HttpFileDown* request = nullptr;
    // The held request's completion has arrived.
    bool requestDone = false;
    FileTransfer::Failure failure = FileTransfer::Failure::None;
    int failureCode = 0;
    std::shared_ptr<DownLoadApk*> self;
};
