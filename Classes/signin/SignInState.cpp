/*
 * Defines one flag under two names: a write through either is seen through both.
 */
#include "signin/SignInState.h"

bool homeReloadPending = false;
bool& homepageRefreshFlag = homeReloadPending;
