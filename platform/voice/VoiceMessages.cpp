#include "voice/VoiceMessages.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "voice/VoiceFile.h"

namespace gcloud_voice {

// What the audio threads and the transfer answers share with the caller.
struct VoiceMessages::Shared {
    mutable std::mutex lock;
    std::deque<Completion> completions;
    bool recording = false;
    std::string recordingPath;
    std::vector<std::int16_t> captured;
    std::vector<std::int16_t> playing;
    std::size_t playedUpTo = 0;
    std::string playingPath;
    bool isPlaying = false;
    std::function<void()> waker;
};

VoiceMessages::VoiceMessages() : shared(std::make_shared<Shared>()) {}
VoiceMessages::~VoiceMessages() = default;

void VoiceMessages::setTransfer(std::shared_ptr<IVoiceFileTransfer> service) { transfer = std::move(service); }

void VoiceMessages::setFileFolder(const std::string& path) { folder = path; }

bool VoiceMessages::allowed(const std::string& path) const {
    if (path.empty()) return false;
    if (folder.empty()) return true;
    namespace fs = std::filesystem;
    const fs::path inside = fs::weakly_canonical(fs::path(path));
    const fs::path root = fs::weakly_canonical(fs::path(folder));
    auto mismatch = std::mismatch(root.begin(), root.end(), inside.begin(), inside.end());
    // Inside: every part of the folder matched, and a file name follows.
    return mismatch.first == root.end() && mismatch.second != inside.end();
}

void VoiceMessages::queue(Completion completion) {
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->completions.push_back(std::move(completion));
    if (shared->waker) shared->waker();
}

bool VoiceMessages::hasOutcomes() const {
    std::lock_guard<std::mutex> guard(shared->lock);
    return !shared->completions.empty();
}

void VoiceMessages::setWaker(std::function<void()> waker) {
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->waker = std::move(waker);
}

int VoiceMessages::applyMessageKey(int) {
    // The key is the service's own; without a service there is none to apply.
    keyApplied = transfer != nullptr;
    queue({Completion::Key, keyApplied ? GV_ON_MESSAGE_KEY_APPLIED_SUCC : GV_ON_MESSAGE_KEY_APPLIED_ERR, {}, {}});
    return GCLOUD_VOICE_SUCC;
}

int VoiceMessages::startRecording(const std::string& path) {
    if (!keyApplied) return GCLOUD_VOICE_NEED_AUTHKEY;
    if (!allowed(path)) return GCLOUD_VOICE_PATH_ACCESS_ERR;
    std::lock_guard<std::mutex> guard(shared->lock);
    if (shared->recording) return GCLOUD_VOICE_RECORDING_ERR;
    shared->recording = true;
    shared->recordingPath = path;
    shared->captured.clear();
    return GCLOUD_VOICE_SUCC;
}

int VoiceMessages::stopRecording() {
    std::vector<std::int16_t> samples;
    std::string path;
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        if (!shared->recording) return GCLOUD_VOICE_RECORDING_ERR;
        shared->recording = false;
        samples.swap(shared->captured);
        path = shared->recordingPath;
    }
    // A release before the device's first samples came: nothing to keep.
    if (samples.empty()) return GCLOUD_VOICE_NOTHING_RECORDED_ERR;
    return voice_file::write(path, samples) ? GCLOUD_VOICE_SUCC : GCLOUD_VOICE_PATH_ACCESS_ERR;
}

void VoiceMessages::discardRecording() {
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->recording = false;
    shared->captured.clear();
}

int VoiceMessages::uploadRecordedFile(const std::string& path, int msTimeout) {
    if (!keyApplied) return GCLOUD_VOICE_NEED_AUTHKEY;
    if (!transfer) return GCLOUD_VOICE_NO_TRANSFER_ERR;
    if (!allowed(path) || !std::filesystem::is_regular_file(path)) return GCLOUD_VOICE_PATH_ACCESS_ERR;
    std::weak_ptr<Shared> target = shared;
    transfer->upload(path, msTimeout, [target, path](bool ok, const std::string& fileId) {
        auto alive = target.lock();
        if (!alive) return;
        std::lock_guard<std::mutex> guard(alive->lock);
        const bool done = ok && !fileId.empty();
        alive->completions.push_back(
            {Completion::Upload, done ? GV_ON_UPLOAD_RECORD_DONE : GV_ON_UPLOAD_RECORD_ERROR, path, done ? fileId : ""});
    });
    return GCLOUD_VOICE_SUCC;
}

int VoiceMessages::downloadRecordedFile(const std::string& fileId, const std::string& path, int msTimeout) {
    if (!keyApplied) return GCLOUD_VOICE_NEED_AUTHKEY;
    if (!transfer) return GCLOUD_VOICE_NO_TRANSFER_ERR;
    if (fileId.empty()) return GCLOUD_VOICE_PARAM_NULL;
    if (!allowed(path)) return GCLOUD_VOICE_PATH_ACCESS_ERR;
    std::weak_ptr<Shared> target = shared;
    transfer->download(fileId, msTimeout, [target, fileId, path](bool ok, const std::string& bytes) {
        auto alive = target.lock();
        if (!alive) return;
        // Only a small Ogg Opus file lands, whole, under its own name.
        bool stored = ok && voice_file::isAcceptableDownload(bytes);
        stored = stored && voice_file::writeWhole(path, bytes);
        std::lock_guard<std::mutex> guard(alive->lock);
        alive->completions.push_back(
            {Completion::Download, stored ? GV_ON_DOWNLOAD_RECORD_DONE : GV_ON_DOWNLOAD_RECORD_ERROR, path, fileId});
    });
    return GCLOUD_VOICE_SUCC;
}

int VoiceMessages::playRecordedFile(const std::string& path) {
    if (!allowed(path)) return GCLOUD_VOICE_PATH_ACCESS_ERR;
    std::vector<std::int16_t> samples;
    if (!voice_file::read(path, &samples)) return GCLOUD_VOICE_PLAY_ERR;
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->playing.swap(samples);
    shared->playedUpTo = 0;
    shared->playingPath = path;
    shared->isPlaying = true;
    return GCLOUD_VOICE_SUCC;
}

int VoiceMessages::stopPlayFile() {
    std::lock_guard<std::mutex> guard(shared->lock);
    shared->isPlaying = false;
    shared->playing.clear();
    shared->playedUpTo = 0;
    return GCLOUD_VOICE_SUCC;
}

int VoiceMessages::speechToText(const std::string& fileId, int msTimeout, int language) {
    if (!keyApplied) return GCLOUD_VOICE_NEED_AUTHKEY;
    if (!transfer) return GCLOUD_VOICE_NO_TRANSFER_ERR;
    if (fileId.empty()) return GCLOUD_VOICE_PARAM_NULL;
    std::weak_ptr<Shared> target = shared;
    transfer->speechToText(fileId, language, msTimeout, [target, fileId](bool ok, const std::string& text) {
        auto alive = target.lock();
        if (!alive) return;
        std::lock_guard<std::mutex> guard(alive->lock);
        alive->completions.push_back({Completion::Text, ok ? GV_ON_STT_SUCC : GV_ON_STT_ERR, fileId, ok ? text : ""});
    });
    return GCLOUD_VOICE_SUCC;
}

bool VoiceMessages::isRecording() const {
    std::lock_guard<std::mutex> guard(shared->lock);
    return shared->recording;
}

std::size_t VoiceMessages::capturedSamples() const {
    std::lock_guard<std::mutex> guard(shared->lock);
    return shared->captured.size();
}

bool VoiceMessages::isPlaying() const {
    std::lock_guard<std::mutex> guard(shared->lock);
    return shared->isPlaying;
}

void VoiceMessages::pushCaptured(const std::int16_t* samples, int count) {
    if (!samples || count <= 0) return;
    std::lock_guard<std::mutex> guard(shared->lock);
    if (shared->recording) shared->captured.insert(shared->captured.end(), samples, samples + count);
}

void VoiceMessages::pullPlayback(std::int16_t* samples, int count) {
    if (!samples || count <= 0) return;
    std::fill(samples, samples + count, std::int16_t{0});
    std::lock_guard<std::mutex> guard(shared->lock);
    if (!shared->isPlaying) return;
    const std::size_t left = shared->playing.size() - shared->playedUpTo;
    const std::size_t n = std::min(left, static_cast<std::size_t>(count));
    std::copy_n(shared->playing.begin() + static_cast<std::ptrdiff_t>(shared->playedUpTo), n, samples);
    shared->playedUpTo += n;
    if (shared->playedUpTo >= shared->playing.size()) {
        shared->isPlaying = false;
        shared->completions.push_back({Completion::Play, GV_ON_PLAYFILE_DONE, shared->playingPath, {}});
        if (shared->waker) shared->waker();
    }
}

void VoiceMessages::deliver(IGCloudVoiceNotify* notify) {
    std::deque<Completion> ready;
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        ready.swap(shared->completions);
    }
    if (!notify) return;
    for (const Completion& c : ready) {
        switch (c.kind) {
        case Completion::Key:
            notify->OnApplyMessageKey(c.code);
            break;
        case Completion::Upload:
            notify->OnUploadFile(c.code, c.first.c_str(), c.second.c_str());
            break;
        case Completion::Download:
            notify->OnDownloadFile(c.code, c.first.c_str(), c.second.c_str());
            break;
        case Completion::Play:
            notify->OnPlayRecordedFile(c.code, c.first.c_str());
            break;
        case Completion::Text:
            notify->OnSpeechToText(c.code, c.first.c_str(), c.second.c_str());
            break;
        }
    }
}

} // namespace gcloud_voice
