// The message mode of the voice engine with a voice file store of the test's
// own behind the transfer seam: a held recording of a 440 Hz tone is
// written, uploaded, recognised, downloaded and played back at its pitch;
// every outcome waits for the delivery; the refusals; failed transfers and
// downloads that are not small Ogg Opus files write nothing.
#include "voice/VoiceMessages.h"
#include "testing/Patience.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ToneShare.h"
#include "voice/GCloudVoice.h"
#include "voice/VoiceFile.h"

namespace {

using namespace gcloud_voice;
namespace fs = std::filesystem;

// The voice file service as the engine sees it: files by id, a scripted
// recognition, refusals on demand. Answers at once or when released.
class FileStore : public IVoiceFileTransfer {
public:
    // The two transfers and the recognition all build a reply and hand it to answer(), which
    // decides when it runs. The file is opened inside the reply, not in this call, so an upload
    // held back reads whatever is at the path when release() runs. The int argument is ignored: no
    // reply here ever times out by itself.
    void upload(const std::string& path, int, std::function<void(bool, const std::string&)> done) override {
        answer([this, path, done] {
            if (refuseUpload) return done(false, "");
            std::ifstream in(path, std::ios::binary);
            // The number comes from the map's size before the insertion, so the first upload into
            // an empty store is file-1 and the next file-2. An entry a test plants in the map
            // directly counts too.
            const std::string id = "file-" + std::to_string(files.size() + 1);
            files[id] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            done(true, id);
        });
    }
    // Hands back the stored bytes without looking at them, so a planted error page arrives as a
    // successful transfer and only the receiver's own check can refuse it.
    void download(const std::string& id, int, std::function<void(bool, const std::string&)> done) override {
        answer([this, id, done] {
            auto f = files.find(id);
            if (f == files.end()) return done(false, "");
            done(true, f->second);
        });
    }
    void speechToText(const std::string& id, int language, int,
                      std::function<void(bool, const std::string&)> done) override {
        answer([this, id, language, done] {
            // Noted before the refusal is decided, so a refused request leaves its language here
            // as well.
            languages.push_back(language);
            if (refuseText || !files.count(id)) return done(false, "");
            done(true, "晚上一起玩");
        });
    }
    // When not holding, the reply runs inside the caller's own call, so done has been called
    // before upload, download or speechToText returns. When holding, it waits in the queue until
    // release().
    void answer(std::function<void()> reply) {
        if (holding) {
            held.push_back(std::move(reply));
        } else {
            reply();
        }
    }
    void release() {
        // The queue is moved out before the replies run, so a reply that makes a new request while
        // holding is on appends to an empty queue instead of the vector being walked. The clear()
        // is needed because a moved-from vector has no guaranteed content.
        auto replies = std::move(held);
        held.clear();
        for (auto& reply : replies) reply();
    }

    std::map<std::string, std::string> files;
    std::vector<int> languages;
    std::vector<std::function<void()>> held;
    bool holding = false;
    bool refuseUpload = false;
    bool refuseText = false;
};

// Turns each message callback into one line of text with the code as a number, so a test can
// compare content, order and count of the outcomes in one vector. The room callbacks are required
// by the interface but play no part in these tests.
struct Heard : IGCloudVoiceNotify {
    void OnJoinRoom(GCloudVoiceCompleteCode, const char*, int) override {}
    void OnStatusUpdate(GCloudVoiceCompleteCode, const char*, int) override {}
    void OnQuitRoom(GCloudVoiceCompleteCode, const char*) override {}
    void OnApplyMessageKey(GCloudVoiceCompleteCode code) override { log.push_back("key " + std::to_string(code)); }
    void OnUploadFile(GCloudVoiceCompleteCode code, const char* path, const char* id) override {
        // Only the file name is kept, because the folder differs with each process and test. The
        // id is appended as a C string and so must not be null; a failure with an empty id leaves
        // a line that ends in a space, as in "upload 12 1700000000-0 ".
        log.push_back("upload " + std::to_string(code) + " " + fs::path(path).filename().string() + " " + id);
    }
    void OnDownloadFile(GCloudVoiceCompleteCode code, const char* path, const char* id) override {
        log.push_back("download " + std::to_string(code) + " " + fs::path(path).filename().string() + " " + id);
    }
    void OnPlayRecordedFile(GCloudVoiceCompleteCode code, const char* path) override {
        log.push_back("played " + std::to_string(code) + " " + fs::path(path).filename().string());
    }
    void OnSpeechToText(GCloudVoiceCompleteCode code, const char* id, const char* text) override {
        log.push_back("text " + std::to_string(code) + " " + id + " " + text);
    }
    std::vector<std::string> log;
};

class VoiceMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's files.
        folder = fs::temp_directory_path() / ("zerva-voice-messages-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only the Voice subfolder is given to the engine. Its parent belongs to the test too, so
        // it can serve as the place outside that must be refused, and it holds the raw device
        // files.
        fs::create_directories(folder / "Voice");
        voice = std::make_unique<VoiceMessages>();
        voice->setTransfer(store);
        voice->setFileFolder((folder / "Voice").string());
    }
    void TearDown() override {
        // The voice goes first, while its folder still exists. A test may already have destroyed
        // it, and resetting an empty pointer does nothing.
        voice.reset();
        fs::remove_all(folder);
    }
    // Joins without normalising, so "../escaped" stays in the path as Voice/../escaped, which the
    // refusal test relies on.
    std::string inVoice(const std::string& name) const { return (folder / "Voice" / name).string(); }
    std::vector<std::string> delivered() {
        // Clearing first makes the result exactly what this one delivery handed over. Calling it
        // and dropping the result empties the queue of outcomes a test does not care about.
        heard.log.clear();
        voice->deliver(&heard);
        return heard.log;
    }
    // Two seconds of a 440 Hz tone captured in 20 ms pieces.
    void speak() {
        // 100 pieces of 320 samples are 32000 samples, two seconds at 16 kHz. They are pushed in
        // one burst, since no device sets the pace.
        for (int piece = 0; piece < 100; ++piece) {
            std::vector<std::int16_t> samples(320);
            for (int i = 0; i < 320; ++i) {
                // The phase runs on across the pieces: piece 1 starts at sample 320, not at 0.
                // Restarting the sine in each piece would put a jump at the joins and spread
                // energy away from 440 Hz.
                const int n = piece * 320 + i;
                samples[static_cast<size_t>(i)] =
                    static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * n / voice_file::kRecordRate));
            }
            voice->pushCaptured(samples.data(), 320);
        }
    }

    fs::path folder;
    // Shared, so a test can script refusals or plant files while the voice or an engine uses the
    // same store.
    std::shared_ptr<FileStore> store = std::make_shared<FileStore>();
    // Held by pointer so that a test can destroy it halfway, with a reply still outstanding.
    std::unique_ptr<VoiceMessages> voice;
    Heard heard;
};

TEST_F(VoiceMessagesTest, AHeldToneIsStoredRecognisedFetchedAndPlayedAtItsPitch) {
    ASSERT_EQ(voice->applyMessageKey(10000), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(delivered(), std::vector<std::string>{"key 8"});

    ASSERT_EQ(voice->startRecording(inVoice("1700000000-0")), GCLOUD_VOICE_SUCC);
    EXPECT_TRUE(voice->isRecording());
    speak();
    ASSERT_EQ(voice->stopRecording(), GCLOUD_VOICE_SUCC);
    // Sound after the stop is not kept.
    speak();
    // No delivery has run since the stop: the file is written by stopRecording itself, and only
    // the transfers report later.
    ASSERT_TRUE(fs::exists(inVoice("1700000000-0")));

    // Holding splits the request from its answer. The log is cleared after the request and the
    // answer then arrives through release(), so a callback made directly from the reply would show
    // up in the log.
    store->holding = true;
    ASSERT_EQ(voice->uploadRecordedFile(inVoice("1700000000-0"), 60000), GCLOUD_VOICE_SUCC);
    heard.log.clear();
    store->holding = false;
    store->release();
    // Nothing reaches the target outside the delivery.
    EXPECT_TRUE(heard.log.empty());
    EXPECT_EQ(delivered(), std::vector<std::string>{"upload 11 1700000000-0 file-1"});

    ASSERT_EQ(voice->speechToText("file-1", 60000, 0), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(delivered(), std::vector<std::string>{"text 15 file-1 晚上一起玩"});
    EXPECT_EQ(store->languages, std::vector<int>{0});

    // The download gets a name of its own, so the playback below reads the fetched bytes and not
    // the original recording.
    const std::string copy = inVoice("0123456789abcdef0123456789abcdef");
    ASSERT_EQ(voice->downloadRecordedFile("file-1", copy, 60000), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(delivered(), std::vector<std::string>{"download 13 0123456789abcdef0123456789abcdef file-1"});

    ASSERT_EQ(voice->playRecordedFile(copy), GCLOUD_VOICE_SUCC);
    std::vector<std::int16_t> played;
    std::vector<std::int16_t> buffer(960);
    // The bound ends the loop if playback never does: 200 blocks of 960 samples are four seconds
    // at 48 kHz, twice the message's length.
    for (int i = 0; i < 200 && voice->isPlaying(); ++i) {
        voice->pullPlayback(buffer.data(), 960);
        played.insert(played.end(), buffer.begin(), buffer.end());
    }
    EXPECT_FALSE(voice->isPlaying());
    // This is also where sound pushed after the stop would show, as it would double the length to
    // four seconds. The last block counts in full, padding included; the tolerance of 0.05 s is
    // 2400 samples, or two and a half blocks.
    EXPECT_NEAR(static_cast<double>(played.size()) / voice_file::kDecodeRate, 2.0, 0.05);
    // Samples 24000 to 72000 are the second from 0.5 s to 1.5 s, clear of the codec's start and
    // end.
    const std::vector<std::int16_t> middle(played.begin() + 24000, played.begin() + 72000);
    EXPECT_GT(voice_test::toneShare(middle, 440, voice_file::kDecodeRate), 0.8);
    EXPECT_EQ(delivered(), std::vector<std::string>{"played 21 0123456789abcdef0123456789abcdef"});
    // Afterwards the speaker gets silence.
    voice->pullPlayback(buffer.data(), 960);
    // The buffer still holds the last block pulled, so the count reaches 960 only if the idle pull
    // writes zeros over all of it.
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0), 960);
}

// The engine's own devices through SDL's disk driver: the microphone reads
// a 440 Hz tone from one file at 16 kHz while a recording runs, the
// speaker writes what a played message holds to another at 48 kHz.
TEST_F(VoiceMessagesTest, ThroughSdlsDiskDriverARecordedToneIsWrittenAndPlayedBack) {
    const fs::path in = folder / "mic.raw";
    const fs::path out = folder / "speaker.raw";
    {
        // Four seconds of tone, well above the one second the recording waits for.
        std::vector<std::int16_t> spoken(static_cast<size_t>(voice_file::kRecordRate) * 4);
        for (size_t i = 0; i < spoken.size(); ++i) {
            spoken[i] = static_cast<std::int16_t>(
                8000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / voice_file::kRecordRate));
        }
        // The enclosing block closes the stream, so all samples are on disk before the driver
        // opens the file.
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(spoken.data()), static_cast<std::streamsize>(spoken.size() * 2));
    }
    // The variables must be in place before the engine opens a device, because SDL picks its
    // driver and the driver its files from them at that time.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        GCloudVoiceEngine engine;
        ASSERT_EQ(engine.SetAppInfo("disk", "disk-key", "open"), GCLOUD_VOICE_SUCC);
        ASSERT_EQ(engine.Init(), GCLOUD_VOICE_SUCC);
        engine.setVoiceFileFolder((folder / "Voice").string());
        engine.setVoiceFileTransfer(store);
        engine.SetNotify(&heard);
        ASSERT_EQ(engine.ApplyMessageKey(10000), GCLOUD_VOICE_SUCC);
        const std::string recording = inVoice("1700000000-1");
        // No Poll has run yet: the key already counts for the calls that need it, while its notice
        // still waits in the queue.
        ASSERT_EQ(engine.StartRecording(recording.c_str()), GCLOUD_VOICE_SUCC);
        // One deadline covers both waits, the recording and the playback after it.
        const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
        // Running into the deadline is no failure here; a recording that came out too short is
        // caught by the length check on the decoded samples.
        while (engine.messages().capturedSamples() < static_cast<size_t>(voice_file::kRecordRate) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(engine.StopRecording(), GCLOUD_VOICE_SUCC);
        std::vector<std::int16_t> recorded;
        ASSERT_TRUE(voice_file::read(recording, &recorded));
        // More than 24000 samples must be there, which guarantees that the 12000 of the tail
        // exist.
        ASSERT_GT(recorded.size(), static_cast<size_t>(voice_file::kDecodeRate) / 2);
        const std::vector<std::int16_t> tail(recorded.end() - voice_file::kDecodeRate / 4, recorded.end());
        EXPECT_GT(voice_test::toneShare(tail, 440, voice_file::kDecodeRate), 0.8);

        heard.log.clear();
        ASSERT_EQ(engine.PlayRecordedFile(recording.c_str()), GCLOUD_VOICE_SUCC);
        bool played = false;
        while (!played && std::chrono::steady_clock::now() < deadline) {
            engine.Poll();
            // Searched for, not compared with the whole log, because the first Poll also delivers
            // the key's outcome left over from before the recording.
            played = std::find(heard.log.begin(), heard.log.end(), "played 21 1700000000-1") != heard.log.end();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(played);
        // Takes the target away before the engine is destroyed at the end of the block.
        engine.SetNotify(nullptr);
    }
    std::ifstream file(out, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // An odd last byte is dropped by the division. The bytes are copied because a char buffer may
    // not be read as 16-bit samples in place.
    std::vector<std::int16_t> speaker(bytes.size() / 2);
    std::memcpy(speaker.data(), bytes.data(), speaker.size() * 2);
    // The speaker heard the tone: its loudest quarter second is at 440 Hz.
    ASSERT_GT(speaker.size(), static_cast<size_t>(voice_file::kDecodeRate) / 2);
    // The message may start anywhere in the speaker's file, with silence around it, so the test
    // looks for the window with the most energy instead of a fixed position.
    size_t loudest = 0;
    double best = -1;
    const size_t window = voice_file::kDecodeRate / 4;
    // Windows of 12000 samples overlap by half, starting at 0, 6000, 12000 and so on, so a tone
    // that straddles one window's edge lies further inside the next. The length check above
    // guarantees at least one window.
    for (size_t at = 0; at + window <= speaker.size(); at += window / 2) {
        double energy = 0;
        // Summed as double: 12000 squares of samples near 8000 reach the order of 10 to the 11th,
        // beyond a 32-bit integer.
        for (size_t i = at; i < at + window; ++i) energy += static_cast<double>(speaker[i]) * speaker[i];
        if (energy > best) {
            best = energy;
            loudest = at;
        }
    }
    const std::vector<std::int16_t> loud(speaker.begin() + static_cast<std::ptrdiff_t>(loudest),
                                         speaker.begin() + static_cast<std::ptrdiff_t>(loudest + window));
    // toneShare gives 0 for silence, so a speaker that never played anything fails here.
    EXPECT_GT(voice_test::toneShare(loud, 440, voice_file::kDecodeRate), 0.8);
    // The environment belongs to the whole process, so later tests would otherwise open the disk
    // driver on files that are gone.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(VoiceMessagesTest, CallsOutOfTurnOrOutsideTheVoiceFolderAreRefused) {
    const std::string inside = inVoice("1700000000-0");
    // The path is a valid one here, so the missing key alone is the reason for these four
    // refusals.
    EXPECT_EQ(voice->startRecording(inside), GCLOUD_VOICE_NEED_AUTHKEY);
    EXPECT_EQ(voice->uploadRecordedFile(inside, 1000), GCLOUD_VOICE_NEED_AUTHKEY);
    EXPECT_EQ(voice->downloadRecordedFile("file-1", inside, 1000), GCLOUD_VOICE_NEED_AUTHKEY);
    EXPECT_EQ(voice->speechToText("file-1", 1000, 0), GCLOUD_VOICE_NEED_AUTHKEY);
    voice->applyMessageKey(1000);
    // Empties the queue of the key's outcome, so that the empty delivery near the end proves that
    // the refused calls queued nothing.
    delivered();

    struct Case {
        const char* name;
        std::string path;
    };
    // The first path begins with the Voice folder's own text, so comparing prefixes alone would
    // accept it.
    const Case outside[] = {
        {"climbing out", inVoice("../escaped")},
        {"another folder", (folder / "elsewhere").string()},
        {"the folder itself", (folder / "Voice").string()},
        {"empty", ""},
    };
    for (const Case& c : outside) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(voice->startRecording(c.path), GCLOUD_VOICE_PATH_ACCESS_ERR);
        EXPECT_EQ(voice->downloadRecordedFile("file-1", c.path, 1000), GCLOUD_VOICE_PATH_ACCESS_ERR);
        EXPECT_EQ(voice->playRecordedFile(c.path), GCLOUD_VOICE_PATH_ACCESS_ERR);
    }
    EXPECT_FALSE(fs::exists(folder / "escaped"));

    // Also shows that none of the refused starts above left a recording running.
    EXPECT_EQ(voice->stopRecording(), GCLOUD_VOICE_RECORDING_ERR) << "not recording";
    ASSERT_EQ(voice->startRecording(inside), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(voice->startRecording(inside), GCLOUD_VOICE_RECORDING_ERR) << "already recording";
    EXPECT_EQ(voice->uploadRecordedFile(inVoice("never-recorded"), 1000), GCLOUD_VOICE_PATH_ACCESS_ERR);
    EXPECT_EQ(voice->downloadRecordedFile("", inside, 1000), GCLOUD_VOICE_PARAM_NULL);
    EXPECT_EQ(voice->speechToText("", 1000, 0), GCLOUD_VOICE_PARAM_NULL);
    // The temporary stream is closed at the end of the statement, so the file is complete when it
    // is played. Its path is allowed; its content is what fails, and the call says so at once
    // instead of through a notice.
    std::ofstream(inVoice("not-voice")) << "<html>";
    EXPECT_EQ(voice->playRecordedFile(inVoice("not-voice")), GCLOUD_VOICE_PLAY_ERR);
    EXPECT_TRUE(delivered().empty());

    // Without a voice file service there is no key and no transfer.
    VoiceMessages offline;
    // This instance was given no transfer. The failure arrives through the delivery like any other
    // outcome, and the key stays missing afterwards.
    offline.applyMessageKey(1000);
    heard.log.clear();
    offline.deliver(&heard);
    EXPECT_EQ(heard.log, std::vector<std::string>{"key 9"});
    EXPECT_EQ(offline.startRecording(inside), GCLOUD_VOICE_NEED_AUTHKEY);
}

// Every way a recording can end without sound ends in a refusal and no file,
// never in the encoder: released before the microphone's first samples,
// stopped a second time, or a microphone that would not open.
TEST_F(VoiceMessagesTest, ARecordingWithoutSoundIsRefusedAndWritesNothing) {
    voice->applyMessageKey(1000);
    delivered();
    const std::string silent = inVoice("1700000000-0");
    ASSERT_EQ(voice->startRecording(silent), GCLOUD_VOICE_SUCC);
    // The stop is refused for want of samples but still ends the recording, which is why the
    // second stop gets a different code.
    EXPECT_EQ(voice->stopRecording(), GCLOUD_VOICE_NOTHING_RECORDED_ERR);
    EXPECT_FALSE(voice->isRecording());
    EXPECT_EQ(voice->stopRecording(), GCLOUD_VOICE_RECORDING_ERR) << "stopped twice";
    // Sound after the stop belongs to no recording.
    voice->pushCaptured(std::vector<std::int16_t>(320, 100).data(), 320);
    EXPECT_EQ(voice->stopRecording(), GCLOUD_VOICE_RECORDING_ERR);
    // The upload's path refusal confirms that the silent recording left no file.
    EXPECT_EQ(voice->uploadRecordedFile(silent, 1000), GCLOUD_VOICE_PATH_ACCESS_ERR);

    // The next recording starts afresh and keeps what it caught.
    const std::string spoken = inVoice("1700000000-1");
    ASSERT_EQ(voice->startRecording(spoken), GCLOUD_VOICE_SUCC);
    speak();
    ASSERT_EQ(voice->stopRecording(), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(voice->stopRecording(), GCLOUD_VOICE_RECORDING_ERR) << "stopped twice";
    EXPECT_TRUE(fs::exists(spoken));

    // SDL's disk driver with no file to read from: the microphone does not open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", (folder / "no-such-microphone").c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "speaker.raw").c_str(), 1);
    {
        GCloudVoiceEngine engine;
        ASSERT_EQ(engine.SetAppInfo("disk", "disk-key", "open"), GCLOUD_VOICE_SUCC);
        ASSERT_EQ(engine.Init(), GCLOUD_VOICE_SUCC);
        engine.setVoiceFileFolder((folder / "Voice").string());
        engine.setVoiceFileTransfer(store);
        ASSERT_EQ(engine.ApplyMessageKey(1000), GCLOUD_VOICE_SUCC);
        const std::string unheard = inVoice("1700000000-2");
        EXPECT_EQ(engine.StartRecording(unheard.c_str()), GCLOUD_VOICE_OPENMIC_ERR);
        // The failed start must undo itself: a recording flag left set would make the next start
        // fail as already recording.
        EXPECT_FALSE(engine.messages().isRecording());
        EXPECT_EQ(engine.StopRecording(), GCLOUD_VOICE_RECORDING_ERR);
        EXPECT_FALSE(fs::exists(unheard));
        // The .part name is where a write in progress would show, so neither a finished nor a
        // half-written file remains.
        EXPECT_FALSE(fs::exists(unheard + ".part"));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_FALSE(fs::exists(silent));
    EXPECT_FALSE(fs::exists(silent + ".part"));
}

TEST_F(VoiceMessagesTest, FailedTransfersReportTheirFailureCodesAndWriteNothing) {
    voice->applyMessageKey(1000);
    ASSERT_EQ(voice->startRecording(inVoice("1700000000-0")), GCLOUD_VOICE_SUCC);
    speak();
    ASSERT_EQ(voice->stopRecording(), GCLOUD_VOICE_SUCC);
    delivered();

    store->refuseUpload = true;
    // Success here means only that the request was accepted; how the transfer ended comes with the
    // delivery, as code 12 with an empty id.
    ASSERT_EQ(voice->uploadRecordedFile(inVoice("1700000000-0"), 1000), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(delivered(), std::vector<std::string>{"upload 12 1700000000-0 "});
    store->refuseText = true;
    ASSERT_EQ(voice->speechToText("file-9", 1000, 0), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(delivered(), std::vector<std::string>{"text 16 file-9 "});

    std::string big = "OggS";
    // One byte over the bound and beginning like an Ogg file, so a look at the first four bytes
    // would not refuse it.
    big.resize(voice_file::kMaxDownloadBytes + 1, 'x');
    const std::pair<const char*, std::string> bad[] = {
        {"an error page", "<html>404</html>"},
        {"over one MiB", big},
    };
    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        // The store reports this transfer as successful, so the failure code must come from the
        // voice's own check of the bytes. The unknown id further down fails in the store itself
        // and ends in the same code.
        store->files["odd"] = bytes;
        ASSERT_EQ(voice->downloadRecordedFile("odd", inVoice("copy"), 1000), GCLOUD_VOICE_SUCC);
        EXPECT_EQ(delivered(), std::vector<std::string>{"download 14 copy odd"});
        EXPECT_FALSE(fs::exists(inVoice("copy")));
        EXPECT_FALSE(fs::exists(inVoice("copy.part")));
    }
    ASSERT_EQ(voice->downloadRecordedFile("unknown", inVoice("copy"), 1000), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(delivered(), std::vector<std::string>{"download 14 copy unknown"});

    // An answer after the engine went is dropped.
    store->holding = true;
    ASSERT_EQ(voice->speechToText("file-1", 1000, 0), GCLOUD_VOICE_SUCC);
    // The store still holds a callback made by this object. Running it after the destruction must
    // touch nothing of the object; there is no value to compare, the test only has to get through
    // the release.
    voice.reset();
    store->release();
}

TEST_F(VoiceMessagesTest, TheEngineOffersTheMessageModeAndDeliversItsOutcomesOnPoll) {
    GCloudVoiceEngine engine;
    // No sound device is opened in this mode; the test pushes the captured samples itself.
    engine.setAudioDevices(AudioDevices::External);
    engine.setVoiceFileTransfer(store);
    engine.setVoiceFileFolder((folder / "Voice").string());
    EXPECT_EQ(engine.SetMode(Messages), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(engine.SetMode(1), GCLOUD_VOICE_MODE_STATE_ERR);
    EXPECT_EQ(engine.ApplyMessageKey(1000), GCLOUD_VOICE_NEED_INIT);
    ASSERT_EQ(engine.SetAppInfo("app", "key", "10001"), GCLOUD_VOICE_SUCC);
    ASSERT_EQ(engine.Init(), GCLOUD_VOICE_SUCC);
    engine.SetNotify(&heard);
    ASSERT_EQ(engine.ApplyMessageKey(1000), GCLOUD_VOICE_SUCC);
    // The target is already set, so an outcome reported from within the call would be in the log
    // by now.
    EXPECT_TRUE(heard.log.empty());
    engine.Poll();
    EXPECT_EQ(heard.log, std::vector<std::string>{"key 8"});

    EXPECT_EQ(engine.StartRecording(nullptr), GCLOUD_VOICE_PARAM_NULL);
    ASSERT_EQ(engine.StartRecording(inVoice("1700000000-0").c_str()), GCLOUD_VOICE_SUCC);
    // One second of zeros at 16 kHz. Silence is a recording like any other; only a recording with
    // no samples at all is refused.
    std::vector<std::int16_t> quiet(16000, 0);
    engine.messages().pushCaptured(quiet.data(), static_cast<int>(quiet.size()));
    ASSERT_EQ(engine.StopRecording(), GCLOUD_VOICE_SUCC);
    ASSERT_EQ(engine.UploadRecordedFile(inVoice("1700000000-0").c_str(), 1000), GCLOUD_VOICE_SUCC);
    // The log still holds the key's line, which would break the exact comparison after the next
    // Poll.
    heard.log.clear();
    engine.Poll();
    EXPECT_EQ(heard.log, std::vector<std::string>{"upload 11 1700000000-0 file-1"});
    EXPECT_EQ(engine.DownloadRecordedFile("file-1", nullptr, 1000), GCLOUD_VOICE_PARAM_NULL);
    // Nothing is playing at this point, and stopping still counts as success.
    EXPECT_EQ(engine.StopPlayFile(), GCLOUD_VOICE_SUCC);
}

} // namespace
