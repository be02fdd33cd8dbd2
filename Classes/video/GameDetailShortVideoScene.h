// Placeholder: the full-screen player of one game video opened from the detail page's carousel; an empty page until its subsystem builds it.
#pragma once

#include <string>

#include "ui/ZervaScene.h"

class GameDetailShortVideoScene : public ZervaScene {
public:
    static GameDetailShortVideoScene* create(std::string videoUrl);

    void onEnter() override;

    const std::string& getVideoUrl() const { return videoUrl; }

private:
    explicit GameDetailShortVideoScene(std::string url) : videoUrl(std::move(url)) {}

    std::string videoUrl;
};
