#pragma once

#include <string>

// Process-wide flags of the sign-in and home pages. UI thread only.

// Set when the home page's index is out of date (the user's level changed,
// or the welcome scene opened on the login panel); the next entry of a home
// page requests the index again and clears it.
extern bool homeReloadPending;
extern bool& homepageRefreshFlag;

// False while the welcome scene's opening animation runs (true before the
// first one and from its last frame on). A sign-in step that finishes
// earlier parks its next step until one second after that frame.
extern bool splashFinished;

// The account name the registration scene leaves for the login panel before
// it pops back; the panel shows it on entry and empties it on exit.
extern std::string registeredAccount;

// A WeChat identity no account owns yet ("website" for a QR-code sign-in,
// "app" for the WeChat app): sent with the next account sign-in, which binds
// it, and read by the registration scene. Emptied after the first successful
// sign-in that sent it, by the registration scene when it goes, and when the
// welcome scene opens signed out: left set, it would bind that person's
// WeChat to whichever account signs in here next.
extern std::string wechatBindUnionId;
extern std::string wechatBindUnionIdType;
