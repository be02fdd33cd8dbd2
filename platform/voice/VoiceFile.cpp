#include "voice/VoiceFile.h"

#include <opus/opusenc.h>
#include <opus/opusfile.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gcloud_voice {
namespace voice_file {

namespace {

struct CommentsDeleter {
    void operator()(OggOpusComments* comments) const { ope_comments_destroy(comments); }
};
struct EncoderDeleter {
    void operator()(OggOpusEnc* encoder) const { ope_encoder_destroy(encoder); }
};
struct FileDeleter {
    void operator()(OggOpusFile* file) const { op_free(file); }
};

// The file at `path` emptied, or made, as the user's alone; -1 on failure.
int openPrivate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) ::fchmod(fd, 0600);
    return fd;
}

} // namespace

bool writeWhole(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".part";
    const int fd = openPrivate(partial);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

bool write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    // An encoder drained without a sample is a state libopusenc does not
    // expect: it reads memory it never set and may abort the process. A
    // recording without sound is no file at all.
    if (path.empty() || sampleRate <= 0 || samples.empty()) return false;
    std::unique_ptr<OggOpusComments, CommentsDeleter> comments(ope_comments_create());
    if (!comments) return false;
    const std::string partial = path + ".part";
    // The encoder opens the file by name and keeps the mode it finds.
    const int made = openPrivate(partial);
    if (made < 0) return false;
    ::close(made);
    int error = OPE_OK;
    std::unique_ptr<OggOpusEnc, EncoderDeleter> encoder(
        ope_encoder_create_file(partial.c_str(), comments.get(), sampleRate, 1, 0, &error));
    if (!encoder || error != OPE_OK) return false;
    // Drained only once it took the samples: an encoder that refused them
    // is in no state to finish a stream, and is only destroyed.
    bool ok = ope_encoder_write(encoder.get(), samples.data(), static_cast<int>(samples.size())) == OPE_OK;
    ok = ok && ope_encoder_drain(encoder.get()) == OPE_OK;
    encoder.reset();
    if (!ok || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

bool read(const std::string& path, std::vector<std::int16_t>* samples) {
    int error = 0;
    std::unique_ptr<OggOpusFile, FileDeleter> file(op_open_file(path.c_str(), &error));
    if (!file || error != 0) return false;
    samples->clear();
    // 120 ms at 48 kHz, the longest Opus packet, for up to eight channels.
    constexpr int kChunk = 5760 * 8;
    std::vector<opus_int16> chunk(kChunk);
    for (;;) {
        int link = 0;
        const int got = op_read(file.get(), chunk.data(), kChunk, &link);
        if (got == 0) break;
        if (got < 0) {
            if (got == OP_HOLE) continue;
            return false;
        }
        const int channels = op_channel_count(file.get(), link);
        for (int i = 0; i < got; ++i) {
            int sum = 0;
            for (int c = 0; c < channels; ++c) sum += chunk[static_cast<size_t>(i * channels + c)];
            samples->push_back(static_cast<std::int16_t>(sum / channels));
        }
    }
    return true;
}

bool isAcceptableDownload(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > kMaxDownloadBytes) return false;
    int error = 0;
    std::unique_ptr<OggOpusFile, FileDeleter> file(
        op_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error));
    return file && error == 0;
}

} // namespace voice_file
} // namespace gcloud_voice
