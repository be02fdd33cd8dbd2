#pragma once

// The pictures of the four player seats (sprite-sheet frames), plain and
// lit, and the seat's mark drawn over them.
namespace SeatPictures {

struct Seat {
    const char* normal;
    const char* lit;
    const char* mark;
};

inline constexpr Seat kSeats[4] = {
    {"ControllerManagement_1P.png", "ControllerManagement_1P_select.png", "1P"},
    {"ControllerManagement_2P.png", "ControllerManagement_2P_select.png", "2P"},
    {"ControllerManagement_3P.png", "ControllerManagement_3P_select.png", "3P"},
    {"ControllerManagement_4P.png", "ControllerManagement_4P_select.png", "4P"},
};

} // namespace SeatPictures
