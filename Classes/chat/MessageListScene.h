#pragma once

#include "ui/ZervaScene.h"

class MessageListLayer;

// The page of the service's messages to the user; B leaves it.
class MessageListScene : public ZervaScene {
public:
    static MessageListScene* create();

    bool init() override;

    MessageListLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    MessageListScene() = default;

    MessageListLayer* layer = nullptr;
};
