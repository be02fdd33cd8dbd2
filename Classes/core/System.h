#pragma once

#include <string>

// Hooks of the platform the client runs on.
class System {
public:
    // An advert entry was clicked: its picture and the touch (JSON text of
    // the press and release positions). Nothing is opened on the desktop.
    static void onAdvertClick(const std::string& picture, const std::string& touchJson);
};
