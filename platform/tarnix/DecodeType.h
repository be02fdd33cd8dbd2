#pragma once
// Video decode types the program chooses between, and their display names
// (shown by the hidden menu).

#include <string>

namespace Tarnix {

enum DecodeType : int {
    DecodeType_Software = 0,   // libavcodec H.264 on the CPU
    DecodeType_Hardware = 1,   // a platform decoder when there is one, else software
    DecodeType_Auto = 3,       // let the layer pick per stream
    DecodeType_H265 = 300,     // libavcodec H.265 on the CPU
};

// "SOFTWARE", "HARDWARE", "AUTO", "H265"; any other value "UNKNOWN(<n>)".
std::string DecodeTypeName(int type);

}  // namespace Tarnix
