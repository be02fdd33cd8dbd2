// The payment history: four tabs of past payments (coin spending, card
// exchanges, money payments, activity records), each paged from the web
// API. It always opens on the coin tab; the opener pushes it.
#pragma once

#include "ui/ZervaScene.h"

class PayHistoryLayer;

class PayHistoryScene : public ZervaScene {
public:
    static PayHistoryScene* create();
    bool init() override;

    PayHistoryLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    PayHistoryScene() = default;

    PayHistoryLayer* layer = nullptr;
};
