#pragma once

// Registers the user info page with the page registry; called once at launch.
void registerUserInfoPages();
