// The server-drawn looks of a store button: its normal and pressed pictures
// come from the image cache. The downloads belong to the owner of this
// object, which withdraws them when it goes (or reloads), so a late picture
// never reaches a freed button and no button holds a reference on itself.
#pragma once

#include <functional>
#include <string>

#include "ui/WidgetsForward.h"

class NinjaStoreButtonPictures {
public:
    NinjaStoreButtonPictures() = default;
    NinjaStoreButtonPictures(const NinjaStoreButtonPictures&) = delete;
    NinjaStoreButtonPictures& operator=(const NinjaStoreButtonPictures&) = delete;
    ~NinjaStoreButtonPictures() { withdraw(); }

    // Loads both pictures into `button` (an empty address is not asked for);
    // `onNormal` runs once the normal picture is on the button. A cached
    // picture arrives before load() returns.
    void load(cocos2d::ui::Button* button, const std::string& normalUrl, const std::string& focusUrl,
              std::function<void()> onNormal = nullptr);
    // Forgets the downloads still running.
    void withdraw();

private:
    struct Download {
        std::string url;
        int listener = 0;
    };
    void start(Download& download, const std::string& url, std::function<void(const std::string&)> onFile);

    Download normal;
    Download focus;
};
