// Placeholder: the picture of the game's controls shown while a stream starts; a plain image view that remembers the picture it was asked for.
#pragma once

#include <string>

#include "ui/AnyImageView.h"

class GameSceneParam;

class GameControlImage : public AnyImageView {
public:
    static GameControlImage* create(GameSceneParam* param);

    // Shows the picture at `address`.
    void loadPicture(const std::string& address);
    const std::string& getPicture() const { return picture; }

private:
    explicit GameControlImage(GameSceneParam* param) : AnyImageView(false), param(param) {}
    GameSceneParam* param;
    std::string picture;
};
