// The first page of the client and the page every sign-out returns to: the
// opening animation, the welcome pages and the login panel, one at a time in
// a layer multiplex (0 the opening or, signed out, the login panel; 1 the
// welcome pages; 2 the login panel after them).
#pragma once

#include "api/records/account.h"
#include "ui/ZervaScene.h"

class WelcomMultiplex;

class WelcomScene : public ZervaScene {
public:
    // Named arguments of the creates.
    static constexpr bool kToLoginPanel = true;
    static constexpr bool kVisitorUpgrade = true;

    // The launch's first page: the animation, then the start-up requests.
    static WelcomScene* create();
    // With true: the user signed out (or the login is no longer valid): the
    // current user is reset and the page opens on the login panel.
    static WelcomScene* create(bool toLoginPanel);
    // With true, true: a guest sent to sign in or register; the login
    // panel's register button opens registration mode 6.
    static WelcomScene* create(bool toLoginPanel, bool visitorUpgrade);

    bool init() override;

    // The back key on every layer: asks whether to leave the client.
    void confirmExit();

    // Copies a signed-in user's record into the current user, its caches
    // and the process-wide values it carries.
    static void onLoginSuccess(ptc::userinfo user);

    WelcomMultiplex* getMultiplex() const { return multiplex; }
    bool isToLoginPanel() const { return toLoginPanel; }
    bool isVisitorUpgrade() const { return visitorUpgrade; }

private:
    friend struct CreateNodeAccess;
    WelcomScene(bool toLoginPanel, bool visitorUpgrade);

    bool toLoginPanel = false;
    bool visitorUpgrade = false;
    WelcomMultiplex* multiplex = nullptr;
};
