// The video and audio receive path: the I/O thread queues the units, the
// video thread decodes and renders them, the audio thread decodes and plays
// them, each with the devices the program handed over.
#include "tarnix/gs/GsConnect.h"

#include "tarnix/gs/GsClock.h"
#include "tarnix/gs/GsProtocol.h"

#include <glog/logging.h>

namespace Tarnix {

using gs::Clock;

void GsConnect::ResetDevices(I_AudioDecoder* decoder) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex_);
    audioDecoder_ = decoder;
}

void GsConnect::ResetDevices(I_AudioPlayer* player) {
    std::lock_guard<std::mutex> lock(audioDeviceMutex_);
    audioPlayer_ = player;
}

void GsConnect::ResetDevices(I_VideoDecoder* decoder) {
    std::lock_guard<std::mutex> lock(videoDeviceMutex_);
    videoDecoder_ = decoder;
}

void GsConnect::ResetDevices(I_VideoRender* render) {
    std::lock_guard<std::mutex> lock(videoDeviceMutex_);
    videoRender_ = render;
    // The program makes a render of the new size after a resolution change.
    std::lock_guard<std::mutex> size(sizeMutex_);
    if (pendingWidth_ > 0 && pendingHeight_ > 0) {
        renderWidth_ = pendingWidth_;
        renderHeight_ = pendingHeight_;
        pendingWidth_ = pendingHeight_ = 0;
    }
}

// ---- receiving (I/O thread) -------------------------------------------------

void GsConnect::onVideo(std::string& payload) {
    gs::VideoHeader header;
    if (!gs::decodeVideoHeader(payload, header)) return;
    ++unitsReceived_;
    std::lock_guard<std::mutex> lock(videoMutex_);
    if (videoQueue_.full()) {
        // The decoder fell behind: everything queued is late already. Drop it
        // and start again clean at the next key frame.
        framesDropped_ += static_cast<std::uint32_t>(videoQueue_.size());
        videoQueue_.clear();
        waitForKey_ = true;
    }
    Unit& unit = videoQueue_.pushSlot();
    unit.payload.swap(payload);
    unit.pts = header.pts;
    unit.key = header.key;
    unit.width = header.width;
    unit.height = header.height;
    videoReady_.notify_one();
}

void GsConnect::onAudio(std::string& payload) {
    if (payload.size() <= gs::kAudioHeaderSize) return;
    std::lock_guard<std::mutex> lock(audioMutex_);
    Unit dropped;
    // Late sound is worse than a gap: keep only the newest.
    if (audioQueue_.full()) audioQueue_.popInto(dropped);
    Unit& unit = audioQueue_.pushSlot();
    unit.payload.swap(payload);
    // The dropped frame's buffer goes back to the reader for a later frame.
    if (!dropped.payload.empty()) payload.swap(dropped.payload);
    unit.pts = gs::getU64(reinterpret_cast<const unsigned char*>(unit.payload.data()));
    audioReady_.notify_one();
}

// ---- the video thread -------------------------------------------------------

void GsConnect::videoLoop(Lifeline& life) {
    int sizeGiven[2] = {-1, -1};
    I_VideoDecoder* lastDecoder = nullptr;
    Unit unit;
    while (!workersStop_) {
        bool waitForKey;
        {
            std::unique_lock<std::mutex> lock(videoMutex_);
            videoReady_.wait(lock, [&] { return workersStop_ || !videoQueue_.empty(); });
            if (workersStop_) break;
            videoQueue_.popInto(unit);
            if (waitForKey_ && unit.key) waitForKey_ = false;
            waitForKey = waitForKey_;
        }
        bool askForKey = false;
        {
            std::lock_guard<std::mutex> devices(life.videoDevices);
            if (videoDecoder_ != lastDecoder) {
                lastDecoder = videoDecoder_;
                sizeGiven[0] = sizeGiven[1] = -1;
                if (!unit.key && !waitForKey) {
                    // A new decoder cannot start in the middle of a picture group.
                    std::lock_guard<std::mutex> lock(videoMutex_);
                    waitForKey_ = waitForKey = true;
                }
            }
            if (!videoDecoder_ || waitForKey) {
                ++framesDropped_;
                askForKey = videoDecoder_ != nullptr;
            } else if (!decodeVideoUnit(unit, sizeGiven, life)) {
                return;
            }
        }
        if (askForKey) askForKeyFrame();
    }
}

bool GsConnect::decodeVideoUnit(const Unit& unit, int (&sizeGiven)[2], Lifeline& life) {
    int width, height;
    {
        std::lock_guard<std::mutex> size(sizeMutex_);
        width = renderWidth_;
        height = renderHeight_;
    }
    if (sizeGiven[0] != width || sizeGiven[1] != height) {
        videoDecoder_->SetOutputSize(width, height);
        sizeGiven[0] = width;
        sizeGiven[1] = height;
    }
    Video_DATA_IN in;
    in.pData = reinterpret_cast<const std::uint8_t*>(unit.payload.data()) + gs::kVideoHeaderSize;
    in.nDataLen = static_cast<int>(unit.payload.size() - gs::kVideoHeaderSize);
    in.pts = static_cast<std::int64_t>(unit.pts);
    in.keyFrame = unit.key;
    Video_DATA_OUT out;
    // The devices are the program's: a picture one of them cannot take is
    // dropped, and the stream goes on.
    try {
        const int result = videoDecoder_->DecodeVideo(&in, &out);
        if (life.gone) return false;
        ++framesDecoded_;
        if (result == 0) {
            if (videoRender_) videoRender_->render(&out);
            if (life.gone) return false;
            ++framesShown_;
        } else if (result < 0) {
            ++framesDropped_;
        }
    } catch (const std::exception& e) {
        if (life.gone) return false;
        ++framesDropped_;
        LOG(ERROR) << "video frame dropped: " << e.what();
    }
    return true;
}

void GsConnect::askForKeyFrame() {
    const auto now = Clock::now();
    std::unique_lock<std::mutex> lock(videoMutex_);
    // One request per half second is enough; the server answers with the
    // next picture it sends.
    if (now - lastKeyRequest_ > std::chrono::milliseconds(500)) {
        lastKeyRequest_ = now;
        lock.unlock();
        RequestKeyFrame();
    }
}

// ---- the audio thread -------------------------------------------------------

void GsConnect::audioLoop(Lifeline& life) {
    Unit unit;
    while (!workersStop_) {
        {
            std::unique_lock<std::mutex> lock(audioMutex_);
            audioReady_.wait(lock, [&] { return workersStop_ || !audioQueue_.empty(); });
            if (workersStop_) break;
            audioQueue_.popInto(unit);
        }
        std::lock_guard<std::mutex> devices(life.audioDevices);
        if (audioDecoder_ && !playAudioUnit(unit, life)) return;
    }
}

bool GsConnect::playAudioUnit(const Unit& unit, Lifeline& life) {
    Audio_DATA_IN in;
    in.pData = reinterpret_cast<const std::uint8_t*>(unit.payload.data()) + gs::kAudioHeaderSize;
    in.nDataLen = static_cast<int>(unit.payload.size() - gs::kAudioHeaderSize);
    in.pts = static_cast<std::int64_t>(unit.pts);
    try {
        audioDecoder_->DecodeAudio(&in);
        if (life.gone) return false;
        Audio_DATA_OUT block;
        for (;;) {
            const bool more = audioDecoder_->ReadBlock(&block);
            if (life.gone) return false;
            if (!more) break;
            if (audioPlayer_) audioPlayer_->PlayAudio(&block);
            if (life.gone) return false;
            ++audioBlocks_;
        }
    } catch (const std::exception& e) {
        if (life.gone) return false;
        LOG(ERROR) << "audio block dropped: " << e.what();
    }
    return true;
}

}  // namespace Tarnix
