// Placeholder: another player's profile page; an empty page until its subsystem builds it.
#pragma once

#include "api/records/all.h"
#include "ui/ZervaScene.h"

class UserProfileScene : public ZervaScene {
public:
    static UserProfileScene* create(int accountId);
    // The page dressed in a given skin; mode 1 is the try-on of a shop skin
    // with the charge point that buys it.
    static UserProfileScene* create(int accountId, int mode, ptc::skin skin, ptc::chargepoint_entity chargepoint);

    int getAccountId() const { return accountId; }
    int getMode() const { return mode; }
    const ptc::skin& getSkin() const { return skin; }
    const ptc::chargepoint_entity& getChargepoint() const { return chargepoint; }

private:
    static UserProfileScene* createPage();

    int accountId = 0;
    int mode = 0;
    ptc::skin skin;
    ptc::chargepoint_entity chargepoint;
};
