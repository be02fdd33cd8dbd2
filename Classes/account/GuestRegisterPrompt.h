#pragma once

// The reminder a guest account gets after a purchase or a change of its
// profile: register now (the registration page, upgrading the guest), sign
// in with another account (after a warning that the guest account cannot be
// found again), or not now. Shown over the running scene.
namespace GuestRegisterPrompt {

void show();
// The warning before "sign in": on "common_sure" the guest is signed out
// and the welcome page opens on its login panel.
void askToSignIn();
void signOutToWelcome();

}  // namespace GuestRegisterPrompt
