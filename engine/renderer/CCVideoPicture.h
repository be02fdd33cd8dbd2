#pragma once
// Buffers for the pictures libswscale writes.

struct AVFrame;

namespace cocos2d {

// Makes `picture` a picture of that pixel format and size in buffers laid
// out as FFmpeg's own code wants them to write into: rows aligned for its
// widest vector code and every plane padded past its end, since the scaler
// stores whole blocks of pixels and would run past tightly packed rows. The
// buffers it has are kept when format and size are unchanged, so a stream
// allocates only when its size changes. False when no buffer could be had.
bool reuseVideoPicture(AVFrame* picture, int format, int width, int height);

} // namespace cocos2d
