#pragma once
// The message mode of the voice engine: a recording captured while the user
// holds to talk, kept as an Ogg Opus file, moved to and from the voice file
// service, turned into text there, and played back. The engine forwards its
// message calls here; the outcomes wait in a queue until the engine's Poll
// hands them to the notification target, on the caller's thread.
//
// Threads: the calls come from one thread (the UI thread); captured samples
// arrive and played samples leave on the audio devices' threads; transfer
// answers may come from any thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "voice/GCloudVoice.h"

namespace gcloud_voice {

// What moves voice files to and from the voice file service. The client
// installs one; every call answers exactly once, from any thread.
class IVoiceFileTransfer {
public:
    virtual ~IVoiceFileTransfer() = default;
    // Uploads the file; answers the service's file id.
    virtual void upload(const std::string& path, int msTimeout,
                        std::function<void(bool ok, const std::string& fileId)> done) = 0;
    // The bytes stored under the file id.
    virtual void download(const std::string& fileId, int msTimeout,
                          std::function<void(bool ok, const std::string& bytes)> done) = 0;
    // The text the service recognised in the file's speech.
    virtual void speechToText(const std::string& fileId, int language, int msTimeout,
                              std::function<void(bool ok, const std::string& text)> done) = 0;
};

class VoiceMessages {
public:
    VoiceMessages();
    ~VoiceMessages();
    VoiceMessages(const VoiceMessages&) = delete;
    VoiceMessages& operator=(const VoiceMessages&) = delete;

    void setTransfer(std::shared_ptr<IVoiceFileTransfer> transfer);
    // Files are read and written inside this folder only (empty: anywhere).
    void setFileFolder(const std::string& folder);

    int applyMessageKey(int msTimeout);
    int startRecording(const std::string& path);
    // Writes what the recording caught; GCLOUD_VOICE_NOTHING_RECORDED_ERR,
    // and no file, when it caught nothing.
    int stopRecording();
    // Ends the recording and keeps nothing of it.
    void discardRecording();
    int uploadRecordedFile(const std::string& path, int msTimeout);
    int downloadRecordedFile(const std::string& fileId, const std::string& path, int msTimeout);
    int playRecordedFile(const std::string& path);
    int stopPlayFile();
    int speechToText(const std::string& fileId, int msTimeout, int language);

    bool isRecording() const;
    bool isPlaying() const;
    // Samples the running recording holds so far.
    std::size_t capturedSamples() const;
    // Captured sound at the recording rate (16 kHz mono); kept while recording.
    void pushCaptured(const std::int16_t* samples, int count);
    // Played sound at the decode rate (48 kHz mono); silence when nothing plays.
    void pullPlayback(std::int16_t* samples, int count);

    // Hands the queued outcomes to the target, in the order they came.
    void deliver(IGCloudVoiceNotify* notify);
    // Whether outcomes wait for deliver(); and what is called (from any
    // thread) after one is queued.
    bool hasOutcomes() const;
    void setWaker(std::function<void()> waker);

private:
    struct Completion {
        enum Kind { Key, Upload, Download, Play, Text } kind;
        GCloudVoiceCompleteCode code;
        std::string first;
        std::string second;
    };
    bool allowed(const std::string& path) const;
    void queue(Completion completion);

    struct Shared;
    std::shared_ptr<Shared> shared;
    std::shared_ptr<IVoiceFileTransfer> transfer;
    std::string folder;
    bool keyApplied = false;
};

} // namespace gcloud_voice
