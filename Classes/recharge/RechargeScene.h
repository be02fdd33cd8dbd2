// Placeholder: the recharge page and its payment channels; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"
#include "api/records/commerce.h"

#include <string>

class RechargeScene : public ZervaScene {
public:
    static RechargeScene* create();
    static RechargeScene* create(int payType, std::string code);
    static RechargeScene* create(int payType, int mode, ptc::chargepoint_entity chargepoint);
    static RechargeScene* create(int chargepointId, int payType, int rmb, int mode, std::string name);

private:
    static RechargeScene* createPage();
};
