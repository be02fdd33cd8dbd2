/*
 * Maps a decode type to its display name; an unlisted number stays readable, so 2 gives
 * "UNKNOWN(2)".
 */
#include "tarnix/DecodeType.h"

namespace Tarnix {

std::string DecodeTypeName(int type) {
    switch (type) {
        case DecodeType_Software: return "SOFTWARE";
        case DecodeType_Hardware: return "HARDWARE";
        case DecodeType_Auto: return "AUTO";
        case DecodeType_H265: return "H265";
        default: return "UNKNOWN(" + std::to_string(type) + ")";
    }
}

}  // namespace Tarnix
