#include "core/SignInState.h"

bool homeReloadPending = false;
bool& homepageRefreshFlag = homeReloadPending;
bool splashFinished = true;
std::string registeredAccount;
std::string wechatBindUnionId;
std::string wechatBindUnionIdType;
