// The engine's calls: app info, the team room's join and quit, the
// switches, Poll delivering what the threads queued, and the message mode's
// calls passed on to VoiceMessages.
#include "voice/VoiceEngineImpl.h"

#include "voice/VoiceFile.h"

#include <glog/logging.h>

#include <limits>
#include <string>

namespace gcloud_voice {

namespace {

// Splits at the last colon, so a bracketed IPv6 address keeps its inner ones: "[::1]:8080" gives
// host "::1" and port 8080. The outputs may already be written when this returns false, so the
// caller has to reset them.
bool splitAddress(const std::string& address, std::string& host, int& port) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = address.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string digits = address.substr(colon + 1);
    // Five digits at most keep std::stoi within int, so it cannot throw. "99999" passes here and
    // is refused by the range check below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    return port > 0 && port < 65536;
}

} // namespace

using engine_detail::Clock;
using engine_detail::control;
using engine_detail::Notification;

GCloudVoiceEngine::Impl::~Impl() {
    stopEncoder();
    dropConnection();
    // QuitRoom can leave an attempt's thread running. It is waited for here, before the members it
    // may use are destroyed.
    if (connector.joinable()) connector.join();
    closeCapture();
    closePlayback();
    closeMessageDevices();
    // Comes last, once the room's and the message mode's devices are closed.
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

GCloudVoiceEngine::GCloudVoiceEngine() : impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
GCloudVoiceEngine::~GCloudVoiceEngine() = default;

// Has to succeed once before Init, which refuses to run until hasAppInfo is set.
int GCloudVoiceEngine::SetAppInfo(const char* appID, const char* appKey, const char* openID) {
    if (!appID || !appKey || !openID) return GCLOUD_VOICE_PARAM_NULL;
    impl->appId = appID;
    impl->openId = openID;
    impl->hasAppInfo = true;
    return GCLOUD_VOICE_SUCC;
}

// Sets the flag that JoinTeamRoom and ApplyMessageKey check first.
int GCloudVoiceEngine::Init() {
    if (!impl->hasAppInfo) return GCLOUD_VOICE_NEED_SETAPPINFO;
    impl->initialised = true;
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::SetNotify(IGCloudVoiceNotify* notify) {
    impl->notify = notify;
    return GCLOUD_VOICE_SUCC;
}

IGCloudVoiceNotify* GCloudVoiceEngine::GetNotify() const { return impl->notify; }

int GCloudVoiceEngine::SetMode(int mode) {
    return mode == RealTime || mode == Messages ? GCLOUD_VOICE_SUCC : GCLOUD_VOICE_MODE_STATE_ERR;
}

namespace {
// Turns null into an empty string, because building a std::string from a null pointer is
// undefined. SpeechToText therefore passes a null file ID on as empty, where the download call
// refuses it.
std::string textOf(const char* text) { return text ? text : ""; }
} // namespace

int GCloudVoiceEngine::ApplyMessageKey(int msTimeout) {
    if (!impl->initialised) return GCLOUD_VOICE_NEED_INIT;
    return impl->messages.applyMessageKey(msTimeout);
}
int GCloudVoiceEngine::StartRecording(const char* filePath) {
    if (!filePath) return GCLOUD_VOICE_PARAM_NULL;
    // The recording is set up before the microphone opens, and its own refusal is returned without
    // touching the device.
    const int code = impl->messages.startRecording(filePath);
    if (code != GCLOUD_VOICE_SUCC) return code;
    if (!impl->openMessageCapture()) {
        // No microphone, no sound: nothing is written.
        impl->messages.discardRecording();
        return GCLOUD_VOICE_OPENMIC_ERR;
    }
    return GCLOUD_VOICE_SUCC;
}
int GCloudVoiceEngine::StopRecording() {
    // The device first, so every sample it took is in the file.
    impl->closeMessageCapture();
    return impl->messages.stopRecording();
}
int GCloudVoiceEngine::UploadRecordedFile(const char* filePath, int msTimeout) {
    if (!filePath) return GCLOUD_VOICE_PARAM_NULL;
    return impl->messages.uploadRecordedFile(filePath, msTimeout);
}
int GCloudVoiceEngine::DownloadRecordedFile(const char* fileID, const char* downloadFilePath, int msTimeout) {
    if (!fileID || !downloadFilePath) return GCLOUD_VOICE_PARAM_NULL;
    return impl->messages.downloadRecordedFile(fileID, downloadFilePath, msTimeout);
}
int GCloudVoiceEngine::PlayRecordedFile(const char* downloadFilePath) {
    if (!downloadFilePath) return GCLOUD_VOICE_PARAM_NULL;
    const int code = impl->messages.playRecordedFile(downloadFilePath);
    if (code != GCLOUD_VOICE_SUCC) return code;
    if (!impl->openMessagePlayback()) {
        // The message side already counts as playing, so it is stopped again when no speaker
        // opens.
        impl->messages.stopPlayFile();
        return GCLOUD_VOICE_OPENSPEAKER_ERR;
    }
    return GCLOUD_VOICE_SUCC;
}
int GCloudVoiceEngine::StopPlayFile() {
    // The same order as in StopRecording: the device first, then the message side.
    impl->closeMessagePlayback();
    return impl->messages.stopPlayFile();
}
int GCloudVoiceEngine::SpeechToText(const char* fileID, int msTimeout, int language) {
    return impl->messages.speechToText(textOf(fileID), msTimeout, language);
}
void GCloudVoiceEngine::setVoiceFileTransfer(std::shared_ptr<IVoiceFileTransfer> transfer) {
    impl->messages.setTransfer(std::move(transfer));
}
void GCloudVoiceEngine::setVoiceFileFolder(const std::string& folder) { impl->messages.setFileFolder(folder); }
VoiceMessages& GCloudVoiceEngine::messages() { return impl->messages; }

int GCloudVoiceEngine::SetServerInfo(const char* address, const char* caFile) {
    // The old server is forgotten before the new address is looked at. A null or empty address is
    // thus a valid way to unset it, after which JoinTeamRoom returns GCLOUD_VOICE_JOIN_ERR.
    impl->host.clear();
    impl->port = 0;
    impl->caFile = caFile ? caFile : "";
    const std::string text = address ? address : "";
    if (text.empty()) return GCLOUD_VOICE_SUCC;
    if (!splitAddress(text, impl->host, impl->port)) {
        // splitAddress may have filled these in before it refused: "host:70000" leaves "host" and
        // 70000 behind. An empty host is what marks the server as unset.
        impl->host.clear();
        impl->port = 0;
        return GCLOUD_VOICE_PARAM_INVALID;
    }
    return GCLOUD_VOICE_SUCC;
}

// Success means only that the attempt has begun. The outcome comes later through Poll as
// OnJoinRoom, also when the time-out passes.
int GCloudVoiceEngine::JoinTeamRoom(const char* roomName, int msTimeout) {
    if (!impl->initialised) return GCLOUD_VOICE_NEED_INIT;
    if (!roomName || !*roomName) return GCLOUD_VOICE_PARAM_NULL;
    if (msTimeout < 1 || msTimeout > 60000) return GCLOUD_VOICE_PARAM_INVALID;
    if (impl->host.empty()) return GCLOUD_VOICE_JOIN_ERR;
    {
        std::lock_guard<std::mutex> guard(impl->lock);
        // One room at a time: a join under way or a room already joined must be left with QuitRoom
        // first.
        if (impl->state != Impl::State::Idle) return GCLOUD_VOICE_REALTIME_STATE_ERR;
    }
    impl->forgetMembers();
    impl->startJoin(roomName, msTimeout);
    impl->startEncoder();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::QuitRoom(const char* roomName, int msTimeout) {
    if (!roomName) return GCLOUD_VOICE_PARAM_NULL;
    std::shared_ptr<Tarnix::transport::Connection> old;
    {
        // The connection is taken out and the state set to Idle in one locked step. The sending
        // and waiting below then run without the lock, so they hold up no other thread that needs
        // it.
        std::lock_guard<std::mutex> guard(impl->lock);
        if (impl->state == Impl::State::Idle) return GCLOUD_VOICE_REALTIME_STATE_ERR;
        if (impl->room != roomName) return GCLOUD_VOICE_QUIT_ROOMNAME_ERR;
        old = std::move(impl->connection);
        impl->state = Impl::State::Idle;
        ++impl->generation;
        // Only queued here: OnQuitRoom is called from a later Poll, not from inside this call.
        impl->queue({Notification::Quit, GV_ON_QUITROOM_SUCC, impl->room, -1});
    }
    impl->stopEncoder();
    // Null when there was no connection to take over, as when the join had not finished. The flush
    // wait is clamped: a time-out of 5000 waits at most 200 ms, and -1 does not wait.
    if (old) {
        Json::Value quit;
        quit["room"] = roomName;
        old->send(protocol::kQuit, control(quit));
        // The goodbye is worth a short wait, never the whole time-out: the
        // server also sees the connection end.
        old->flush(std::chrono::milliseconds(std::clamp(msTimeout, 0, 200)));
        old->close();
    }
    // A connection still being made is not waited for here (an address
    // that never answers would hold the caller for the whole time-out): it
    // finds the room left and closes what it made; the next join or the
    // engine's end joins its thread.
    impl->forgetMembers();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::OpenMic() { return impl->turn(Impl::Switch::Mic, true); }
int GCloudVoiceEngine::CloseMic() { return impl->turn(Impl::Switch::Mic, false); }
int GCloudVoiceEngine::OpenSpeaker() { return impl->turn(Impl::Switch::Speaker, true); }
int GCloudVoiceEngine::CloseSpeaker() { return impl->turn(Impl::Switch::Speaker, false); }

// Runs the callbacks on the caller's thread. Whatever the other threads queued is delivered here,
// in the order it was queued.
int GCloudVoiceEngine::Poll() {
    std::deque<Notification> ready;
    bool timedOut = false;
    {
        std::lock_guard<std::mutex> guard(impl->lock);
        // The time-out is queued before the swap below, so this same Poll delivers it.
        if (impl->state == Impl::State::Joining && Clock::now() > impl->joinDeadline) {
            impl->queue({Notification::Join, GV_ON_JOINROOM_TIMEOUT, impl->room, -1});
            timedOut = true;
        }
        // Taking the whole queue in one swap lets the callbacks run without the lock. A callback
        // may then call QuitRoom or memberId, which lock it themselves, and what it queues waits
        // for the next Poll.
        ready.swap(impl->queued);
    }
    // Done after the lock is released, as in the destructor, which calls it without the lock too.
    if (timedOut) impl->dropConnection();
    // A voice message played to its end: its device goes.
    if (impl->messagePlaybackDevice && !impl->messages.isPlaying()) impl->closeMessagePlayback();
    // Read once, so a callback that calls SetNotify changes the target from the next Poll on. The
    // target is a plain pointer and must outlive its use here.
    IGCloudVoiceNotify* target = impl->notify;
    if (!target) {
        // Without a target the message mode's outcomes are dropped too.
        impl->messages.deliver(nullptr);
        return GCLOUD_VOICE_SUCC;
    }
    for (const Notification& n : ready) {
        switch (n.kind) {
        case Notification::Join: target->OnJoinRoom(n.code, n.room.c_str(), n.member); break;
        case Notification::Status: target->OnStatusUpdate(n.code, n.room.c_str(), n.member); break;
        case Notification::Quit: target->OnQuitRoom(n.code, n.room.c_str()); break;
        }
    }
    // The message mode's outcomes follow the room's.
    impl->messages.deliver(target);
    return GCLOUD_VOICE_SUCC;
}

void GCloudVoiceEngine::SetWaker(std::function<void()> waker) {
    // The message side gets its copy first, because the move below leaves `waker` unspecified.
    impl->messages.setWaker(waker);
    std::lock_guard<std::mutex> guard(impl->lock);
    impl->waker = std::move(waker);
}

// Tells the caller how long it may sleep before the next Poll: 0 means poll now, infinity means
// sleep until the waker is called.
double GCloudVoiceEngine::SecondsUntilPoll() const {
    if (impl->messages.hasOutcomes()) return 0;
    // A voice message played to its end leaves its device to the next Poll.
    if (impl->messagePlaybackDevice && !impl->messages.isPlaying()) return 0;
    std::lock_guard<std::mutex> guard(impl->lock);
    // Without a waker nothing could end a sleep, so the caller is told to keep polling.
    if (!impl->waker || !impl->queued.empty()) return 0;
    if (impl->state == Impl::State::Joining) {
        // Poll wants the clock to be strictly past the deadline, hence the extra millisecond: 2.5
        // seconds left gives 2.501. Waking exactly on the deadline could find nothing to report.
        const double left = std::chrono::duration<double>(impl->joinDeadline - Clock::now()).count();
        // Poll reports the time-out once the deadline has passed.
        return left > 0 ? left + 0.001 : 0;
    }
    return std::numeric_limits<double>::infinity();
}

// Closes the room's devices but does not leave the room. Message recording and playback devices
// are not closed here.
int GCloudVoiceEngine::Pause() {
    impl->paused = true;
    impl->closeCapture();
    impl->closePlayback();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::Resume() {
    impl->paused = false;
    // The switches decide what comes back, so a microphone that is switched off stays closed.
    if (impl->micOn.load()) impl->openCapture();
    if (impl->speakerOn.load()) impl->openPlayback();
    return GCLOUD_VOICE_SUCC;
}

int GCloudVoiceEngine::SetSpeakerVolume(int level) {
    // Out-of-range levels are pulled in, not refused: 150 becomes 100 and -5 becomes 0.
    impl->gain = std::clamp(level, 0, 100);
    return GCLOUD_VOICE_SUCC;
}

// Everything opened with the old choice is closed before the choice changes. The room's devices
// reopen according to their switches; the message mode's stay closed until the next StartRecording
// or PlayRecordedFile.
void GCloudVoiceEngine::setAudioDevices(AudioDevices devices) {
    impl->closeCapture();
    impl->closePlayback();
    impl->closeMessageDevices();
    impl->devices = devices;
    if (impl->micOn.load()) impl->openCapture();
    if (impl->speakerOn.load()) impl->openPlayback();
}

void GCloudVoiceEngine::pushCaptured(const std::int16_t* samples, int count) { impl->capture(samples, count); }

void GCloudVoiceEngine::pullPlayback(std::int16_t* samples, int count) { impl->play(samples, count); }

bool GCloudVoiceEngine::isInRoom() const { return impl->inRoom(); }

int GCloudVoiceEngine::memberId() const {
    // Locked because the member number shares the lock with the rest of the room's state.
    std::lock_guard<std::mutex> guard(impl->lock);
    return impl->member;
}

// The engine is built on the first call, which C++ makes safe from several threads at once, and
// destroyed at program exit. Callers must not delete the pointer.
GCloudVoiceEngine* GetVoiceEngine() {
    static GCloudVoiceEngine engine;
    return &engine;
}

} // namespace gcloud_voice

