#pragma once
// Team voice over our own voice server: the engine the game scene talks to
// and the notifications it delivers. Names follow the voice SDK the client
// was written against, so the scene reads as it did there.
//
// Threads: every call is made on one thread (the UI thread); the engine
// calls the notification target only from inside Poll on that thread. Its
// own threads (audio devices, encoder, connection) never call out.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gcloud_voice {

class IVoiceFileTransfer;
class VoiceMessages;

// Return codes of the engine's calls.
enum GCloudVoiceErrno {
    GCLOUD_VOICE_SUCC = 0,
    GCLOUD_VOICE_PARAM_NULL = 0x1001,     // a name or text is missing
    GCLOUD_VOICE_NEED_SETAPPINFO = 0x1002,
    GCLOUD_VOICE_INIT_ERR = 0x1003,
    GCLOUD_VOICE_MODE_STATE_ERR = 0x1005, // a mode this engine does not offer
    GCLOUD_VOICE_PARAM_INVALID = 0x1006,
    GCLOUD_VOICE_NEED_INIT = 0x1009,
    GCLOUD_VOICE_REALTIME_STATE_ERR = 0x2001, // not in (or already in) a room
    GCLOUD_VOICE_JOIN_ERR = 0x2002,           // no voice server configured
    GCLOUD_VOICE_QUIT_ROOMNAME_ERR = 0x2003,  // not the room joined
    GCLOUD_VOICE_OPENMIC_NOTANCHOR_ERR = 0x2004,
    GCLOUD_VOICE_OPENMIC_ERR = 0x3001,     // no capture device
    GCLOUD_VOICE_OPENSPEAKER_ERR = 0x3002, // no playback device
    // Message mode.
    GCLOUD_VOICE_NEED_AUTHKEY = 0x3003,      // no message key applied yet
    GCLOUD_VOICE_PATH_ACCESS_ERR = 0x3004,   // outside the voice folder, or unreadable
    GCLOUD_VOICE_RECORDING_ERR = 0x3005,     // already recording, or not recording
    GCLOUD_VOICE_NO_TRANSFER_ERR = 0x3006,   // no voice file service configured
    GCLOUD_VOICE_PLAY_ERR = 0x3007,          // not an Ogg Opus file
    GCLOUD_VOICE_NOTHING_RECORDED_ERR = 0x3008, // stopped before the microphone gave a sample: no file
};

// Completion codes of the notifications.
enum GCloudVoiceCompleteCode {
    GV_ON_JOINROOM_SUCC = 1,
    GV_ON_JOINROOM_TIMEOUT = 2,
    GV_ON_JOINROOM_SVR_ERR = 3, // the server refused or could not be reached
    GV_ON_NET_ERR = 5,          // the connection dropped while in the room
    GV_ON_QUITROOM_SUCC = 6,
    GV_ON_ROOM_OFFLINE = 7,
    GV_ON_MESSAGE_KEY_APPLIED_SUCC = 8,
    GV_ON_MESSAGE_KEY_APPLIED_ERR = 9,
    GV_ON_UPLOAD_RECORD_DONE = 11,
    GV_ON_UPLOAD_RECORD_ERROR = 12,
    GV_ON_DOWNLOAD_RECORD_DONE = 13,
    GV_ON_DOWNLOAD_RECORD_ERROR = 14,
    GV_ON_STT_SUCC = 15,
    GV_ON_STT_ERR = 16,
    GV_ON_PLAYFILE_DONE = 21,
};

enum GCloudVoiceMode { RealTime = 0, Messages = 2 };

// What a member's status update carries.
enum GCloudVoiceMemberStatus { kMemberJoined = 1, kMemberLeft = 2 };

class IGCloudVoiceNotify {
public:
    virtual ~IGCloudVoiceNotify() = default;
    virtual void OnJoinRoom(GCloudVoiceCompleteCode code, const char* roomName, int memberID) = 0;
    virtual void OnStatusUpdate(GCloudVoiceCompleteCode status, const char* roomName, int memberID) = 0;
    virtual void OnQuitRoom(GCloudVoiceCompleteCode code, const char* roomName) = 0;
    // The SDK's messages and translation; nothing of it is used here.
    virtual void OnUploadFile(GCloudVoiceCompleteCode, const char*, const char*) {}
    virtual void OnDownloadFile(GCloudVoiceCompleteCode, const char*, const char*) {}
    virtual void OnPlayRecordedFile(GCloudVoiceCompleteCode, const char*) {}
    virtual void OnApplyMessageKey(GCloudVoiceCompleteCode) {}
    virtual void OnSpeechToText(GCloudVoiceCompleteCode, const char*, const char*) {}
    virtual void OnRecording(const unsigned char*, unsigned int) {}
    virtual void OnStreamSpeechToText(GCloudVoiceCompleteCode, int, const char*) {}
    virtual void OnMemberVoice(const unsigned int*, unsigned int) {}
};

// Where the engine's sound comes from and goes to.
enum class AudioDevices {
    Sdl,      // SDL's capture and playback devices (the default)
    External, // the caller pushes captured and pulls played samples
};

class GCloudVoiceEngine {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kFrameSamples = 960; // 20 ms, mono

    GCloudVoiceEngine();
    ~GCloudVoiceEngine();
    GCloudVoiceEngine(const GCloudVoiceEngine&) = delete;
    GCloudVoiceEngine& operator=(const GCloudVoiceEngine&) = delete;

    // The application's identity and the user's open id. Only the app id
    // and the open id ever travel; the key stays here.
    int SetAppInfo(const char* appID, const char* appKey, const char* openID);
    int Init();
    int SetNotify(IGCloudVoiceNotify* notify);
    // The target notifications go to now (null: none).
    IGCloudVoiceNotify* GetNotify() const;
    int SetMode(int mode);
    // The voice server, "host:port" (empty: no voice; a join returns
    // GCLOUD_VOICE_JOIN_ERR), and the PEM file of the authorities that
    // sign it (empty: the system's store).
    int SetServerInfo(const char* address, const char* caFile = "");

    // Starts joining a team room; the outcome arrives as OnJoinRoom from a
    // later Poll. 0 when the join started.
    int JoinTeamRoom(const char* roomName, int msTimeout);
    // Leaves the room (OnQuitRoom from a later Poll). 0 when it was the
    // room joined or being joined.
    int QuitRoom(const char* roomName, int msTimeout);
    int OpenMic();
    int CloseMic();
    int OpenSpeaker();
    int CloseSpeaker();
    // Delivers the queued notifications, on the caller's thread.
    int Poll();
    // Called (from any thread, must not block) whenever a notification is
    // queued for a later Poll: a caller that rests between its polls is
    // woken by it. Empty removes it.
    void SetWaker(std::function<void()> waker);
    // Seconds the caller may wait before its next Poll has anything to do:
    // 0 while notifications wait (or, without a waker, always: nothing could
    // end the wait), the time to a join's deadline while joining, infinity
    // otherwise.
    double SecondsUntilPoll() const;
    // The application went to the background and back: the devices close
    // and open again, the room stays.
    int Pause();
    int Resume();
    // Playback level, 0 to 100 (the platform's voice volume).
    int SetSpeakerVolume(int level);

    // Message mode (SetMode(Messages)): voice messages recorded to and
    // played from files, moved by the voice file service. Outcomes arrive
    // from a later Poll: OnApplyMessageKey, OnUploadFile (11 done),
    // OnDownloadFile (13 done), OnSpeechToText (15 recognised),
    // OnPlayRecordedFile (21 played to the end).
    int ApplyMessageKey(int msTimeout);
    int StartRecording(const char* filePath);
    int StopRecording();
    int UploadRecordedFile(const char* filePath, int msTimeout);
    int DownloadRecordedFile(const char* fileID, const char* downloadFilePath, int msTimeout);
    int PlayRecordedFile(const char* downloadFilePath);
    int StopPlayFile();
    int SpeechToText(const char* fileID, int msTimeout, int language);
    // The service behind uploads, downloads and recognition (none: those
    // calls fail), and the one folder message files may be in.
    void setVoiceFileTransfer(std::shared_ptr<IVoiceFileTransfer> transfer);
    void setVoiceFileFolder(const std::string& folder);
    // The message mode itself, for tests and the device glue.
    VoiceMessages& messages();

    // Tests, benchmarks and the disk-driver run.
    void setAudioDevices(AudioDevices devices);
    // External devices: captured samples in (48 kHz mono), played samples
    // out (silence where nothing arrived). Any thread, one at a time each.
    void pushCaptured(const std::int16_t* samples, int count);
    void pullPlayback(std::int16_t* samples, int count);
    bool isInRoom() const;
    int memberId() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The process's engine.
GCloudVoiceEngine* GetVoiceEngine();

} // namespace gcloud_voice
