// Decoders of the streaming layer paired with the game layer's outputs, so
// the game layer and the queue for watching games hand the connection the
// same kinds.
#include "platform/System.h"

#include "tarnix/decoder/FFMpegAACDecoder.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"
#include "voice/GCloudVoice.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// One mutex covers all three functions, so a reader cannot pair one caller's video maker with
// another caller's videoKind.
struct SinkMakers {
    std::mutex mutex;
    System::VideoSinkMaker video;
    System::AudioSinkMaker audio;
    System::VideoKind videoKind;
};

SinkMakers& sinkMakers() {
    static SinkMakers makers;
    return makers;
}

} // namespace

// Replaces all three together. An empty maker means later outputs carry a decoder but no sink;
// outputs already created keep theirs.
void System::setStreamSinkMakers(VideoSinkMaker video, AudioSinkMaker audio, VideoKind videoKind) {
    auto& makers = sinkMakers();
    std::lock_guard<std::mutex> lock(makers.mutex);
    makers.video = std::move(video);
    makers.audio = std::move(audio);
    makers.videoKind = std::move(videoKind);
}

System::AudioOutput System::createAudioOutput(int& error) {
    AudioSinkMaker makeSink;
    {
        // The maker is copied under the lock and called after its release, so a slow maker blocks
        // nobody and one that calls setStreamSinkMakers() does not deadlock.
        auto& makers = sinkMakers();
        std::lock_guard<std::mutex> lock(makers.mutex);
        makeSink = makers.audio;
    }
    AudioOutput output;
    // The pair is returned whatever the decoder reports: error is not examined here, so checking
    // it is up to the caller.
    output.first = std::make_shared<Tarnix::FFMpegAACDecoder>(Tarnix::OutAudioType_PCM16, error);
    if (makeSink) {
        output.second = std::shared_ptr<Tarnix::I_AudioPlayer>(makeSink());
    }
    return output;
}

System::VideoOutput System::createVideoOutput(int codec, int width, int height, int decoderThreads, int& error) {
    VideoSinkMaker makeSink;
    VideoKind kindOfSink;
    {
        auto& makers = sinkMakers();
        std::lock_guard<std::mutex> lock(makers.mutex);
        makeSink = makers.video;
        kindOfSink = makers.videoKind;
    }
    // Zero and negative counts become 1; a plain cast would turn -1 into 4294967295 threads.
    const unsigned threads = decoderThreads < 1 ? 1u : static_cast<unsigned>(decoderThreads);
    // The decoder must produce the format the sink takes, so the sink's kind is asked first. RGBA
    // applies when either the maker or the kind function is empty.
    const auto kind = makeSink && kindOfSink ? static_cast<Tarnix::OutVideoType>(kindOfSink()) : Tarnix::OutVideoType_RGBA;
    VideoOutput output;
    // 300 selects H265; every other codec value falls to H264.
    if (codec == 300) {
        output.first = std::make_shared<Tarnix::FFMpegH265Decoder>(kind, threads, error);
    } else {
        output.first = std::make_shared<Tarnix::FFMpegH264Decoder>(kind, threads, error);
    }
    if (makeSink) output.second = makeSink(width, height);
    return output;
}

namespace {
// Written on the UI thread, read by the sound output's producer.
std::atomic<int> lastVolume{100};
std::atomic<int> gameVolume{100};
std::atomic<int> voiceVolume{100};
// Limits a level to 0..100: 130 gives 100, -5 gives 0.
int clampedLevel(int level) { return std::max(0, std::min(100, level)); }
} // namespace

int System::getVolume() { return lastVolume.load(); }
int System::getGameVolume() { return gameVolume.load(); }
int System::getVoiceVolume() { return voiceVolume.load(); }

// lastVolume follows whichever setter ran last: game 80, then voice 30, makes getVolume() return
// 30 while getGameVolume() stays 80.
void System::setGameVolume(int level) {
    gameVolume = clampedLevel(level);
    lastVolume = clampedLevel(level);
}

void System::setVoiceVolume(int level) {
    voiceVolume = clampedLevel(level);
    lastVolume = clampedLevel(level);
    // The voice level is also pushed to the voice engine, whereas the game level is only stored
    // for its readers.
    gcloud_voice::GetVoiceEngine()->SetSpeakerVolume(clampedLevel(level));
}
