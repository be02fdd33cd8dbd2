#include "signin/SigninHooks.h"

// The one shared set, built with empty hooks on the first call.
SigninHooks& signinHooks() {
    static SigninHooks hooks;
    return hooks;
}
