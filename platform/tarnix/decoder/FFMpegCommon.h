#pragma once
// What the FFmpeg decoders share.

#include <functional>

struct AVCodecContext;
struct AVPacket;
struct AVFrame;

namespace Tarnix {

// FFmpeg prints every concealed slice as a warning; a damaged stream would
// flood the console. Only its errors stay. Safe to call from any thread.
void quietFFMpegLog();

// Finds and opens the decoder for `codecId` (an AVCodecID), with a packet and
// a frame for reuse; `configure` may set options before the open. Returns 0,
// or an FFmpeg error code with all three left null.
int openFFMpegDecoder(int codecId, const std::function<void(AVCodecContext*)>& configure, AVCodecContext*& context,
                      AVPacket*& packet, AVFrame*& frame);

}  // namespace Tarnix
