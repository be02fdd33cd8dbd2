#pragma once
// What the FFmpeg decoders share.

#include <cstddef>
#include <cstdint>
#include <functional>

struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct AVBufferPool;

namespace Tarnix {

// FFmpeg prints every concealed slice as a warning; a damaged stream would
// flood the console. Only its errors stay. Safe to call from any thread.
void quietFFMpegLog();

// Finds and opens the decoder for `codecId` (an AVCodecID), with a packet and
// a frame for reuse; `configure` may set options before the open. Returns 0,
// or an FFmpeg error code with all three left null.
int openFFMpegDecoder(int codecId, const std::function<void(AVCodecContext*)>& configure, AVCodecContext*& context,
                      AVPacket*& packet, AVFrame*& frame);

// Makes `picture` a picture of that pixel format and size in buffers laid
// out as FFmpeg's own code wants them to write into: rows aligned for its
// widest vector code and every plane padded past its end, since the scaler
// stores whole blocks of pixels and would run past tightly packed rows. The
// buffers it has are kept when format and size are unchanged, so a stream
// allocates only when its size changes. False when no buffer could be had.
bool reusePicture(AVFrame* picture, int format, int width, int height);

// Reference-counted packet buffers from a pool, so handing a unit to the
// decoder allocates nothing once the stream runs (a plain packet would be
// copied into a fresh buffer every time). The pool grows in steps when a
// larger unit arrives.
class PacketPool {
public:
    PacketPool() = default;
    ~PacketPool();
    PacketPool(const PacketPool&) = delete;
    PacketPool& operator=(const PacketPool&) = delete;

    // Copies `size` bytes into a pooled buffer (with FFmpeg's padding) and
    // points `packet` at it. False when no buffer could be had.
    bool fill(AVPacket* packet, const std::uint8_t* data, int size);

private:
    AVBufferPool* pool_ = nullptr;
    std::size_t bufferSize_ = 0;
};

}  // namespace Tarnix
