#pragma once
// Voice messages on disk: mono Ogg Opus files, written from captured
// samples and read back for playback. Any thread; no state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gcloud_voice {
namespace voice_file {

// The rate recordings are captured at.
constexpr int kRecordRate = 16000;
// Opus always decodes at this rate.
constexpr int kDecodeRate = 48000;
// A downloaded voice message larger than this is refused.
constexpr std::size_t kMaxDownloadBytes = 1 << 20;

// Writes the mono samples as an Ogg Opus file (0600). The file appears whole
// or not at all (written beside it, then renamed); false on any failure, and
// for no samples (nothing is written then).
bool write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate = kRecordRate);

// The file's sound at kDecodeRate, mono (channels averaged); false when the
// file is missing or is not Ogg Opus.
bool read(const std::string& path, std::vector<std::int16_t>* samples);

// `bytes` as the whole of the file at `path`, which appears whole or not at
// all (written beside it, then renamed); false on any failure. Voice files
// are the user's alone: 0600, as every file these write.
bool writeWhole(const std::string& path, const std::string& bytes);

// True when the bytes are at most kMaxDownloadBytes and open as Ogg Opus.
bool isAcceptableDownload(const std::string& bytes);

} // namespace voice_file
} // namespace gcloud_voice
