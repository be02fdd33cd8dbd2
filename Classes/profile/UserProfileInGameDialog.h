// Placeholder: a player's card over a running game (his relation buttons,
// chat entry and "more" list); an empty dialog until it is built.
#pragma once

#include "api/records/all.h"
#include "ui/BigDialog.h"

class UserProfileInGameDialog : public BigDialog {
public:
    static UserProfileInGameDialog* create(ptc::userinfo user);

    const ptc::userinfo& getUser() const { return user; }

private:
    explicit UserProfileInGameDialog(ptc::userinfo record) : BigDialog(nullptr), user(std::move(record)) {}

    ptc::userinfo user;
};
