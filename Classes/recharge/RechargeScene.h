// The recharge page: the payment methods the web API offers, the amounts or
// panel of the chosen one, and the user's gold balance. Opened plainly, with
// a method preselected (and a code for the exchange panel), or for one
// charge point that the page then buys or sends to the requested channel's
// order page. The opener pushes it.
#pragma once

#include <string>

#include "api/records/commerce.h"
#include "ui/ZervaScene.h"

class RechargeLayer;

class RechargeScene : public ZervaScene {
public:
    static RechargeScene* create();
    static RechargeScene* create(int payType, std::string code);
    static RechargeScene* create(int payType, int mode, ptc::chargepoint_entity chargepoint);
    static RechargeScene* create(int chargepointId, int payType, int rmb, int mode, std::string name);
    ~RechargeScene() override;

    bool init() override;
    void onEnter() override;

    RechargeLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    RechargeScene() = default;

    int payType = -1;
    int chargepointId = -1;
    int rmb = -1;
    int mode = 0;
    std::string name;
    std::string code;
    ptc::chargepoint_entity chargepoint;
    RechargeLayer* layer = nullptr;
};
