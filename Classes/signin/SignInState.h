#pragma once

// Process-wide flags of the sign-in and home pages. UI thread only.

// Set when the home page's index is out of date (the user's level changed,
// or the welcome scene opened on the login panel); the next entry of a home
// page requests the index again and clears it.
extern bool homeReloadPending;
extern bool& homepageRefreshFlag;
