/*
 * Takes one client update from the version check to the hand-over of a checked file. A good check
 * stores the answer and may start download(), which announces a file already verified, digests a
 * leftover one or transfers a new one to a temporary name. That file gets its final name only once
 * the worker's digest matches. Late callbacks are held off by three guards: a weak pointer for a
 * deleted updater, generation for forgotten checks and digests, and transferSerial for transfers
 * given up. State is stored before the event about it goes out, because listeners read it back
 * through the getters.
 */
#include "settings/Updater.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <new>

#include <glog/logging.h>

#include "api/account/ClientVersionCheck.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "core/MD5.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "net/HttpClient.h"
#include "platform/CCFileUtils.h"
#include "platform/System.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/UpdateFileDialog.h"

namespace {

using FileTransfer::postEvent;

// Hands out a reference to the one static pointer, so clearing it in destroyInstance() makes the
// next getInstance() build a new updater.
Updater*& instanceSlot() {
    static Updater* instance = nullptr;
    return instance;
}

// False for a missing path and for anything but a regular file, such as a folder; both outputs are
// then left untouched.
bool fileFacts(const std::string& path, uintmax_t& size, int64_t& modified) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = static_cast<uintmax_t>(info.st_size);
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005, so two writes within
    // one second can still be told apart.
    modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return true;
}

bool isHexDigest(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        // Without the cast a char above 127 could be negative, which isxdigit() does not accept.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// isHexDigest() admits capitals, but digests are compared with ==, so the announced one is lowered
// first.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A file of 3000000000 bytes gives 2147483647 instead of wrapping to a negative count.
int32_t clampedSize(uintmax_t size) { return size > 0x7fffffff ? 0x7fffffff : static_cast<int32_t>(size); }

// The result is dropped on purpose of use: a file that is already gone needs no handling by the
// callers.
void removeFile(const std::string& path) { std::remove(path.c_str()); }

} // namespace

Updater* Updater::getInstance() {
    Updater*& instance = instanceSlot();
    if (!instance) instance = new (std::nothrow) Updater();
    return instance;
}

void Updater::destroyInstance() {
    Updater*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

// self holds the updater's address without owning the updater. Callbacks keep weak copies of it,
// and their lock() fails once the destructor has dropped it.
Updater::Updater() : self(std::make_shared<Updater*>(this)) {
    // The update file goes to a folder of our own that no other user can
    // read or change between its check and its hand-over.
    updateDirectory = cocos2d::FileUtils::getInstance()->getWritablePath() + "Update/";
}

Updater::~Updater() {
    if (request) {
        HttpClient::cancel(request);
        request->release();
        request = nullptr;
    }
    self.reset();
}

// Works byte by byte, so the length stays: "a/b c.zip" becomes "a_b_c.zip".
std::string Updater::safeNamePiece(const std::string& piece) {
    std::string safe = piece;
    for (char& c : safe) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '.' && c != '_' && c != '-') c = '_';
    }
    return safe;
}

void Updater::check() {
    if (checking || newVersion) return;
    ptc::updateinfo::request query = ptc::ClientVersionCheck::request();
    // Set before the send: set afterwards, it would undo the clearing by an answer that came
    // inside send() and block later checks.
    checking = true;
    std::weak_ptr<Updater*> alive = self;
    // A check sent at generation 3 is ignored once reset() has made it 4.
    const uint64_t sent = generation;
    query.send(
        [alive, sent](int code, const std::string&, ptc::updateinfo::response* answer) {
            auto owner = alive.lock();
            if (!owner) return;
            Updater* updater = *owner;
            // Forgotten by a reset while in flight (which ended the flight).
            if (updater->generation == sent) updater->onCheckResult(code, answer);
        },
        kCheckTimeoutMs);
}

// A failed check leaves an earlier answer and its flags as they were, a refused one wipes them
// through reset(), and any other outcome replaces the stored answer.
void Updater::onCheckResult(int code, const ptc::updateinfo::response* answer) {
    const auto decision =
        ptc::ClientVersionCheck::decide(code, answer, Global::getVersionCode(), Global::getNetworkState());
    // An answer that did not decode is a failure too, not a success.
    lastCheckCode = code != 0 ? code : (answer ? 0 : -1);
    // Cleared ahead of the branches, so that after each outcome, and already from a listener of
    // the finish event, check() can be sent again.
    checking = false;
    if (decision.outcome == ptc::ClientVersionCheck::Outcome::Failed) {
        LOG(WARNING) << "Update check failed: " << lastCheckCode;
        postEvent(kCheckFinishEvent);
        return;
    }
    // From here on the answer is dereferenced, so decide() has to report a null one as Failed.
    const ptc::updateinfo::response kept = *answer;
    if (decision.outcome == ptc::ClientVersionCheck::Outcome::Refused) {
        LOG(WARNING) << "Update check refused: " << answer->ret();
        // lastCheckCode survives the reset: getUpdateInfo() then returns it together with an empty
        // answer.
        reset();
        postEvent(kCheckFinishEvent);
        return;
    }
    updateInfo = kept;
    checkDone = true;
    storeUpdate = decision.storeBuild;
    if (decision.updateAvailable) {
        newVersion = true;
        forceUpdate = decision.forced;
        downloadUrl = decision.downloadUrl;
        LOG(INFO) << "Newer client " << updateInfo.ver().latest().name() << " (" << updateInfo.ver().latest().ver()
                  << ")" << (forceUpdate ? ", forced" : "") << (storeUpdate ? ", through the store" : "");
        // The welcome pages compare it with the running version after the update.
        UserProfile::getInstance()->setCustomPreVersionName(Global::getVersionName());
        // Must follow the assignments above: download() does nothing without checkDone and
        // newVersion, and the file name is built from downloadUrl and the stored digest.
        if (decision.startDownload) download();
    }
    postEvent(kCheckFinishEvent);
}

int Updater::getUpdateInfo(ptc::updateinfo::response& out) const {
    out = updateInfo;
    return lastCheckCode;
}

std::string Updater::announcedDigest() const { return updateInfo.ver().latest().md5(); }

bool Updater::hasUsableDigest() const { return isHexDigest(announcedDigest()); }

// Tests the address startTransfer() fetches. downloadUrl, by contrast, only serves to name the
// file.
bool Updater::hasSafeAddress() const { return FileTransfer::isHttpsUrl(updateInfo.ver().latest().url()); }

// An address ending in "/app.zip" with digest D gives "zervaclient2-app.zip-D.zip". The digest in
// the name keeps the files of different releases apart, and the cleaning keeps slashes out, so the
// file stays inside the update folder.
std::string Updater::getFileName() const {
    const size_t slash = downloadUrl.rfind('/');
    const std::string last = slash == std::string::npos ? std::string() : downloadUrl.substr(slash + 1);
    const size_t dot = downloadUrl.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : downloadUrl.substr(dot);
    return "zervaclient2-" + safeNamePiece(last) + "-" + safeNamePiece(announcedDigest()) +
           safeNamePiece(extension);
}

std::string Updater::getTempFileName() const { return getFileName() + ".tmp"; }

bool Updater::isDownloading() const { return counters->partial() && request != nullptr; }

// The counters can be complete while the digest is still being taken; the verdict is what tells a
// checked file from one that has merely arrived.
bool Updater::isDownloadFinished() const { return counters->complete() && verifyFile(); }

bool Updater::isDownloadComplete() const { return counters->complete(); }

float Updater::getProgress() const { return counters->progress(); }

// The path carries the announced digest, so a verdict does not fit a release with another one.
// reset() keeps the verdict, so a file verified earlier counts again as soon as a new check
// announces the same release.
bool Updater::verifyFile() const {
    if (!checkDone || !newVersion || !hasUsableDigest()) return false;
    const std::string path = getFilePath();
    if (verdict.path != path) return false;
    uintmax_t size = 0;
    int64_t modified = 0;
    return fileFacts(path, size, modified) && size == verdict.size && modified == verdict.modified;
}

// Only records the file in place, so it may be called only after a digest match. If the file
// cannot be examined the verdict stays empty, and its empty path equals no file path.
void Updater::keepVerdict() {
    verdict = Verdict();
    uintmax_t size = 0;
    int64_t modified = 0;
    if (!fileFacts(getFilePath(), size, modified)) return;
    verdict.path = getFilePath();
    verdict.size = size;
    verdict.modified = modified;
}

// Takes the size from the verdict, so keepVerdict() has to come first. The counters are set before
// the event because its listeners may ask for the progress.
void Updater::announceFinished() {
    counters->set(clampedSize(verdict.size));
    ui_thread::dispatch(kDownloadFinishEvent);
}

// Releases the request without cancelling it: a transfer that still runs must be cancelled by the
// caller first, as stopDownload() does. The failure and the result of the check are left alone.
void Updater::becomeIdle() {
    if (request) {
        request->release();
        request = nullptr;
    }
    requestDone = false;
    verifying = false;
    counters->set(0);
}

// becomeIdle() does not touch the reason, so listeners of the event can still read it.
void Updater::postFailure(Failure why, int code) {
    failure = why;
    failureCode = code;
    becomeIdle();
    postEvent(kDownloadFailedEvent);
}

std::string Updater::describeDownloadFailure() const {
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::Stalled:
    case Failure::TooSlow:
    case Failure::Transfer:
        return FileTransfer::describeTransferFailure(failure, failureCode);
    case Failure::Refused:
        return Utils::formatLocalized("checkupdate_failed_refused", failureCode);
    case Failure::File:
        return Utils::getString("checkupdate_failed_file");
    case Failure::Digest:
        return Utils::getString("checkupdate_failed_digest");
    case Failure::Unverifiable:
        return Utils::getString("checkupdate_unverifiable");
    case Failure::UnsafeAddress:
        return Utils::getString("checkupdate_unsafe_address");
    }
    return {};
}

// Can be called repeatedly: while a digest or a transfer runs, it changes nothing. The tests after
// that go from a file already verified, through the reasons not to fetch, to a leftover file and
// finally a new transfer.
void Updater::download() {
    LOG(INFO) << "ISDOWNING...." << (isDownloading() ? "TRUE" : "FALSE")
              << " DOWNLOAD FINISH=" << (isDownloadFinished() ? "TRUE" : "FALSE");
    if (verifying) return;
    // After a successful transfer the finished request is still held, since announceFinished()
    // does not release it. It is let go here to make room for a new one.
    if (request) {
        if (!requestDone) return;  // running, also before its first progress report
        request->release();
        request = nullptr;
        requestDone = false;
    }
    if (verifyFile()) {
        announceFinished();
        return;
    }
    // Ends without an event: with no newer version known there is no download to report on.
    if (!checkDone || !newVersion) return;
    if (!hasUsableDigest()) {
        // Without a digest to check against, no file is fetched: it could
        // never be told from an altered one.
        LOG(WARNING) << "The update announces no usable digest; nothing is downloaded";
        postFailure(Failure::Unverifiable);
        return;
    }
    if (!hasSafeAddress()) {
        LOG(WARNING) << "The update address is not https; nothing is downloaded";
        postFailure(Failure::UnsafeAddress);
        return;
    }
    uintmax_t size = 0;
    int64_t modified = 0;
    if (fileFacts(getFilePath(), size, modified)) {
        // Left by an earlier run: announced as soon as its digest matches.
        digestOnWorker(getFilePath(), &Updater::onFinalDigest);
        return;
    }
    startTransfer();
}

// The worker gets copies of all it needs and touches no member of the updater; the weak pointer is
// locked only back on the UI thread, where `done` runs. The generation at the start goes along so
// that `done` can recognise a digest from before a reset.
void Updater::digestOnWorker(const std::string& path, void (Updater::*done)(uint64_t, bool)) {
    verifying = true;
    std::weak_ptr<Updater*> alive = self;
    const uint64_t started = generation;
    const std::string expected = lowerCase(announcedDigest());
    WorkThread::getInstance()->post([alive, started, expected, path, done] {
        std::string digest;
        // A file that cannot be read counts as a mismatch.
        const bool match = MD5::hexDigestOfFile(path, digest) && digest == expected;
        ui_thread::post([alive, started, match, done] {
            if (auto owner = alive.lock()) ((*owner)->*done)(started, match);
        });
    });
}

void Updater::onFinalDigest(uint64_t started, bool match) {
    // Leaves before verifying is touched: reset() has cleared it, and a newer digest may have set
    // it again since.
    if (started != generation) return;
    verifying = false;
    if (match) {
        keepVerdict();
        announceFinished();
        return;
    }
    LOG(WARNING) << "The update file in place does not match its digest; downloading it again";
    // Removed before the transfer, so that if this one fails the next download() does not find and
    // digest the same bad file again.
    removeFile(getFilePath());
    startTransfer();
}

// Expects the digest and address tests of download() to have passed. They still hold after a
// leftover file was digested, because check() does not replace the answer while newVersion is set.
void Updater::startTransfer() {
    auto* files = cocos2d::FileUtils::getInstance();
    if (!files->isDirectoryExist(updateDirectory)) files->createDirectory(updateDirectory);
    ::chmod(updateDirectory.c_str(), 0700);
    // Clears the count of the previous attempt, which pages polling the progress would otherwise
    // still show.
    counters->set(0);
    failure = Failure::None;
    failureCode = 0;
    std::weak_ptr<Updater*> alive = self;
    // Only the running transfer is heard: one given up (稍后再说, a reset)
    // ends unheard, whatever the next one does.
    const uint64_t transfer = ++transferSerial;
    request = FileTransfer::start(updateInfo.ver().latest().url(), updateDirectory + getTempFileName(), counters,
                                  [alive, transfer](int code, const std::string& path) {
                                      auto owner = alive.lock();
                                      if (owner && (*owner)->transferSerial == transfer) {
                                          (*owner)->onDownloadResult(code, path);
                                      }
                                  });
    requestDone = false;
    // With no request there is no transfer whose end could be reported, so the failure is posted
    // here with -1 as its code.
    if (!request) postFailure(Failure::Transfer, -1);
}

void Updater::onDownloadResult(int code, const std::string& path) {
    // From now on stopDownload() leaves the file alone, and download() may replace the request
    // once no digest is running.
    requestDone = true;
    if (code != 0) {
        // The download layer has already removed the partial file.
        LOG(WARNING) << "Update download failed: " << code;
        // Reads the request, so it has to come before becomeIdle() releases it.
        const FileTransfer::TransferFailure failed = FileTransfer::failureOf(code, request);
        failure = failed.why;
        failureCode = failed.code;
        becomeIdle();
        ui_thread::dispatch(kDownloadFailedEvent);
        return;
    }
    uintmax_t size = 0;
    int64_t modified = 0;
    // A transfer can report success and still leave no regular file at the path; that is a file
    // failure, not a transfer failure.
    if (!fileFacts(path, size, modified)) {
        postFailure(Failure::File);
        return;
    }
    digestOnWorker(path, &Updater::onTempDigest);
}

void Updater::onTempDigest(uint64_t started, bool match) {
    // A reset has already removed the temporary file and may have been followed by another
    // download, so nothing here may be touched.
    if (started != generation) return;
    verifying = false;
    const std::string temp = updateDirectory + getTempFileName();
    if (!match) {
        LOG(WARNING) << "The downloaded update does not match its digest; it is removed";
        removeFile(temp);
        postFailure(Failure::Digest);
        return;
    }
    // Both names lie in the same folder, so the rename moves no data and the final name never
    // shows a half-written file.
    if (std::rename(temp.c_str(), getFilePath().c_str()) != 0) {
        LOG(WARNING) << "The update file cannot be put in place";
        removeFile(temp);
        postFailure(Failure::File);
        return;
    }
    // After the rename, because the verdict is taken from the final path.
    keepVerdict();
    announceFinished();
}

// Does nothing without a running transfer. The generation stays as it is, so only the transfer is
// forgotten and not the check.
void Updater::stopDownload() {
    if (!request || requestDone) return;
    LOG(INFO) << "The update download is stopped by the player";
    // Raised before the cancel, so that a result delivered during it is already ignored.
    ++transferSerial;
    HttpClient::cancel(request);
    // Partial: never left behind (the worker removes what it still writes).
    removeFile(updateDirectory + getTempFileName());
    becomeIdle();
}

void Updater::reset() {
    ++generation;
    ++transferSerial;
    if (request) {
        // The name is built from downloadUrl and the stored digest, so it must be taken before
        // both are cleared below. The request is also held while its file is being digested, so
        // that file is removed here too.
        const std::string temp = updateDirectory + getTempFileName();
        HttpClient::cancel(request);
        request->release();
        request = nullptr;
        // Partial or not yet verified: never left behind.
        removeFile(temp);
    }
    requestDone = false;
    verifying = false;
    installPending = false;
    failure = Failure::None;
    failureCode = 0;
    checking = false;
    checkDone = false;
    newVersion = false;
    forceUpdate = false;
    downloadUrl.clear();
    counters->set(0);
    updateInfo = ptc::updateinfo::response();
}

// The digest is taken directly on the calling thread, so the call lasts as long as reading the
// whole file.
void Updater::install() {
    // Asked again (立即更新 once more) while the desktop answers: one hand-over.
    if (handingOver) return;
    // Kept as a copy for the callback: a reset before the desktop answers would change what
    // getFilePath() returns.
    const std::string path = getFilePath();
    std::string digest;
    // Checked once more right before the hand-over: the kept verdict only
    // compares size and time.
    if (!verifyFile() || !MD5::hexDigestOfFile(path, digest) || digest != lowerCase(announcedDigest())) {
        LOG(WARNING) << "The update file changed since it was checked; it is removed and not handed over";
        // Without a verdict the next download() fetches the file anew instead of announcing it.
        verdict = Verdict();
        removeFile(path);
        // Set before the failure is posted, so its listeners can see that a hand-over is waiting.
        // It stays through the next download, until a successful install() or a reset.
        installPending = true;
        postFailure(Failure::Digest);
        // Whoever asked for it (the prompt, the update page, a progress that
        // has just closed) may have no progress open to hear the failure:
        // after the event, the notice comes unless one told it.
        ui_thread::post([] { CheckUpdateProgressDialog::tellFailure(); });
        return;
    }
    installPending = false;
    // Set before the desktop is asked: an answer that came inside the call would otherwise be
    // overwritten and block later hand-overs.
    handingOver = true;
    // This desktop has no installer to start: the verified file is shown in
    // its folder for the user to take, never run by the client. The client
    // stays until the player knows where the file is.
    std::weak_ptr<Updater*> alive = self;
    const auto told = [alive, path](bool shown) {
        if (auto owner = alive.lock()) (*owner)->onRevealed(path, shown);
    };
    // A request that could not even be made takes the same path as a refusal, so handingOver is
    // cleared and the notice appears.
    if (!System::revealFile(path, told)) told(false);
}

// Cleared for both answers, so install() can be asked again while the notice stands.
void Updater::onRevealed(const std::string& path, bool shown) {
    handingOver = false;
    if (shown) {
        cocos2d::Director::getInstance()->end();
        return;
    }
    LOG(WARNING) << "The update folder could not be shown; the player is told where the file is";
    UpdateFileDialog::tell(path);
}

// A call while a digest is being taken is harmless, as download() then returns by itself.
void Updater::downloadIfIdle() {
    if (!isDownloading()) download();
}
