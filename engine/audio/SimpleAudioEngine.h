#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CocosDenshion {

// Short sound effects (and one background track) for the interface. Files
// of any format FFmpeg reads are decoded once into 44.1 kHz stereo and
// mixed on SDL's audio thread. Without a sound device effects still get
// an id and are simply not heard; a file that cannot be decoded gives id 0.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();

    unsigned int playEffect(const std::string& filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void stopEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);
    bool isEffectPlaying(unsigned int soundId) const;

    void preloadBackgroundMusic(const std::string& filePath) { preloadEffect(filePath); }
    void playBackgroundMusic(const std::string& filePath, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    // Decodes a file into 44.1 kHz interleaved stereo 16-bit samples; empty
    // when it cannot. Public for tests.
    static std::vector<int16_t> decodeFile(const std::string& fullPath);
    static const int kSampleRate = 44100;

    // Mixes the playing voices into out (frames x 2 samples); the audio
    // thread's callback. Public for tests.
    void mix(int16_t* out, size_t frames);

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    std::shared_ptr<const std::vector<int16_t>> load(const std::string& filePath);
    bool ensureDevice();

    struct Voice {
        std::shared_ptr<const std::vector<int16_t>> samples;
        size_t position = 0; // in frames
        bool loop = false;
        bool paused = false;
        float gain = 1.0f;
        float left = 1.0f, right = 1.0f;
        bool music = false;
    };

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const std::vector<int16_t>>> cache_;
    std::map<unsigned int, Voice> voices_;
    unsigned int nextId_ = 1;
    unsigned int musicId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    uint32_t device_ = 0;
    bool triedDevice_ = false;
};

} // namespace CocosDenshion
