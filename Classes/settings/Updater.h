// The process-wide client updater: asks the web API whether a newer client
// exists, fetches the announced update file in the background, checks it
// against the announced MD5 digest and hands the verified file over to the
// desktop. It has no window but the notice of where the file lies: it
// announces its results as custom events on the UI thread and the pages
// poll its flags.
//
// Every operation runs on the UI thread; only the byte counters are written
// by the transfer worker (progress) and the digest is taken on the
// delayed-task worker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/records/calls_account.h"
#include "settings/FileTransfer.h"

class HttpFileDown;

class Updater {
public:
    static constexpr const char* kCheckFinishEvent = "updater_event_checkfinish";
    static constexpr const char* kDownloadFinishEvent = "updater_event_downloadfinish";
    static constexpr const char* kDownloadFailedEvent = "updater_event_downloadfailed";
    static constexpr int kCheckTimeoutMs = 10000;

    static Updater* getInstance();
    // Tests only: the next getInstance() starts from scratch.
    static void destroyInstance();
    virtual ~Updater();

    // Sends the version check unless one is in flight or a newer version is
    // already known.
    void check();
    bool isChecked() const { return checkDone; }
    bool hasNewVersion() const { return newVersion; }
    bool isForceUpdate() const { return forceUpdate; }
    bool isStoreUpdate() const { return storeUpdate; }
    // Copies the last answer into `out`; returns the last check's code (0
    // until the first answer, and after a successful one).
    int getUpdateInfo(ptc::updateinfo::response& out) const;

    // Starts the update download, or announces a verified file at once.
    void download();
    void downloadIfIdle();
    bool isDownloading() const;
    // The whole file is there and matched the digest (the kept verdict: no
    // file is read, only its size and time compared).
    bool isDownloadFinished() const;
    // The byte counters say the whole file came, digest or not.
    bool isDownloadComplete() const;
    // Received over total bytes, capped at 1; 0 before the first report.
    float getProgress() const;

    // The file names inside getUpdateDirectory().
    std::string getFileName() const;
    std::string getTempFileName() const;
    // The private "Update/" folder of the writable folder, with its "/".
    const std::string& getUpdateDirectory() const { return updateDirectory; }
    std::string getFilePath() const { return updateDirectory + getFileName(); }
    // The announced digest is 32 hexadecimal digits: without one nothing is
    // fetched or handed over.
    bool hasUsableDigest() const;
    // The announced address is https: a file fetched in the clear could be
    // swapped on the way along with the digest that came the same way.
    bool hasSafeAddress() const;
    // A verified update file lies in place (the kept verdict).
    bool verifyFile() const;

    // Why the last download failed, kept until the next one starts.
    using Failure = FileTransfer::Failure;
    Failure getDownloadFailure() const { return failure; }
    // The transfer's code (Transfer) or the answer's HTTP status (Refused).
    int getDownloadFailureCode() const { return failureCode; }
    // The failure in the player's words; empty when there is none.
    std::string describeDownloadFailure() const;

    // Ends a running download as the player asked (稍后再说): its partial
    // file is removed and what the check found stays, so 立即更新 starts it
    // again. A finished transfer (its file being checked) is left to end.
    void stopDownload();
    // Cancels a running download, removes its temporary file and forgets the check.
    void reset();
    void cancel() { reset(); }
    // Digests the file once more, shows its folder on the desktop and ends
    // the client. Where the desktop cannot show the folder, a notice tells
    // the file's path and the client ends once the player closes it. A file
    // that no longer matches is removed and reported as a failed download
    // instead, told to the player wherever he asked for the hand-over (the
    // failure's notice, with 重试); the client then stays.
    void install();
    // A hand-over the player asked for was stopped by a file that failed its
    // check: the file the next download brings is to be handed over, forced
    // update or not.
    bool isInstallPending() const { return installPending; }

    // Cleans one piece of a file name: letters, digits, ".", "_" and "-"
    // stay, anything else becomes "_".
    static std::string safeNamePiece(const std::string& piece);

private:
    Updater();

    void onCheckResult(int code, const ptc::updateinfo::response* answer);
    void startTransfer();
    void onDownloadResult(int code, const std::string& path);
    void onTempDigest(uint64_t generation, bool match);
    void onFinalDigest(uint64_t generation, bool match);
    void onRevealed(const std::string& path, bool shown);
    void becomeIdle();
    void announceFinished();
    void postFailure(Failure why, int code = 0);
    void keepVerdict();
    std::string announcedDigest() const;
    void digestOnWorker(const std::string& path, void (Updater::*done)(uint64_t, bool));

    bool storeUpdate = false;
    bool checking = false;
    bool checkDone = false;
    bool newVersion = false;
    bool forceUpdate = false;
    std::string downloadUrl;
    std::shared_ptr<FileTransfer::Counters> counters = std::make_shared<FileTransfer::Counters>();
    int32_t lastCheckCode = 0;
    ptc::updateinfo::response updateInfo;
    HttpFileDown* request = nullptr;
    bool requestDone = false;
    // A digest is being taken on the worker; a download waits for it.
    bool verifying = false;
    // The desktop was asked to show the folder and has not answered yet.
    bool handingOver = false;
    bool installPending = false;
    Failure failure = Failure::None;
    int failureCode = 0;
    std::string updateDirectory;

    // The kept verdict: the verified file's path, size and modification time.
    struct Verdict {
        std::string path;
        uintmax_t size = 0;
        int64_t modified = 0;
    } verdict;

    // Bumped by reset(), so answers of a forgotten check or digest are dropped.
    uint64_t generation = 0;
    // Bumped by each transfer's start and by its end as given up.
    uint64_t transferSerial = 0;
    // Expires with the updater; late callbacks find it gone.
    std::shared_ptr<Updater*> self;
};
