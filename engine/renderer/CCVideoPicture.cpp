#include "renderer/CCVideoPicture.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace cocos2d {

bool reuseVideoPicture(AVFrame* picture, int format, int width, int height) {
    // 64: the rows of AVX-512 code, more than FFmpeg's own default of 32.
    constexpr int kRowAlign = 64;
    if (!picture) return false;
    if (picture->buf[0] && picture->format == format && picture->width == width && picture->height == height) {
        return true;
    }
    av_frame_unref(picture);
    picture->format = format;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture, kRowAlign) >= 0) return true;
    av_frame_unref(picture);
    return false;
}

} // namespace cocos2d
