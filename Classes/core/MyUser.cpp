/*
 * Gives the account state its single static storage and defines the operations that announce a
 * change. A caller raises the updating flag with beginUpdate(), stores values through the setters,
 * and endUpdate() lowers the flag and dispatches one event for the batch. The background image
 * stands apart, with an event of its own on each store. Sign-out goes through reset(), which
 * empties the fields first, then the chat data, then calls the registered hooks, and announces
 * last.
 */
#include "core/MyUser.h"

#include "core/UiThread.h"
#include "core/Utf16.h"
#include "core/ChatStore.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

const char* const MyUser::EventCuscomName = "MyUser_EventCuscomName";
const char* const MyUser::BackgroundChangedEvent = "zerva_custom_backgroud_action";

int MyUser::accountId = -1;
std::string MyUser::nickname;
int MyUser::gender = 0;
std::string MyUser::birthday;
std::string MyUser::motto;
std::string MyUser::avatar;
std::string MyUser::accountTitleImage;
std::string MyUser::backgroundImage;
bool MyUser::passwordSet = false;
int MyUser::bean = 0;
int MyUser::coin = 0;
int MyUser::gold = 0;
std::string MyUser::bindEmail;
std::string MyUser::bindPhone;
std::string MyUser::wechatUnionId;
std::string MyUser::wechatNickname;
std::string MyUser::safeQuestion;
int MyUser::level = 0;
int MyUser::vipLevel = 0;
int MyUser::vipValidTime = 0;
bool MyUser::vip = false;
int MyUser::svipLevel = 0;
int MyUser::svipValidTime = 0;
bool MyUser::svip = false;
int MyUser::vrValidTime = 0;
bool MyUser::vrValid = false;
int MyUser::exp = 0;
int MyUser::currLevelExp = 0;
int MyUser::nextLevelExp = 0;
std::string MyUser::deviceAlias;
std::string MyUser::deviceModel;
int MyUser::lastLoginTime = 0;
int MyUser::faithLevel = 0;
std::string MyUser::faithIcon;
int MyUser::faithExp = 0;
int MyUser::faithLevelExp = 0;
int MyUser::faithNextExp = 0;
int MyUser::forbiddenSpeak = 0;
int MyUser::forbiddenGame = 0;
int MyUser::forbiddenLogin = 0;
std::string MyUser::forbiddenReason;
std::string MyUser::imUserSig;
std::vector<ptc::contact_way_entity> MyUser::contactWays;
std::string MyUser::showContactWay;
int MyUser::swich = 0;
ptc::balance_action_entity MyUser::balanceAction;
bool MyUser::updating = false;
std::function<void()> MyUser::chatDataReset;
std::function<void()> MyUser::imSignOut;

// The cut sits in the setter, so sign-in, pushes and reset() all pass through it. Characters
// outside the basic plane count as two units: six such emoji already fill the 12.
void MyUser::setNickname(const std::string& value) { nickname = Utf16::firstUnits(value, 12); }

void MyUser::setBackgroundImage(const std::string& url) {
    // Compares addresses, not text: an equal url held in another string is stored and announced
    // again.
    if (&url != &backgroundImage) {
        backgroundImage = url;
    }
    ui_thread::dispatch(BackgroundChangedEvent);
}

void MyUser::setChatDataReset(std::function<void()> clear) { chatDataReset = std::move(clear); }
void MyUser::setImSignOut(std::function<void()> signOut) { imSignOut = std::move(signOut); }

void MyUser::beginUpdate() { updating = true; }

void MyUser::endUpdate() {
    // Lowered before the dispatch, so a listener run by it already reads isUpdating() as false.
    updating = false;
    ui_thread::dispatch(EventCuscomName);
}

void MyUser::reset() {
    // Stays up until endUpdate() below, so the hooks called from here still see isUpdating() as
    // true.
    updating = true;
    accountId = -1;
    setNickname("");
    gender = 0;
    birthday.clear();
    motto.clear();
    avatar.clear();
    accountTitleImage.clear();
    passwordSet = false;
    bean = 0;
    coin = 0;
    gold = 0;
    bindEmail.clear();
    bindPhone.clear();
    wechatUnionId.clear();
    wechatNickname.clear();
    safeQuestion.clear();
    level = 0;
    vipLevel = 0;
    vipValidTime = 0;
    vip = false;
    svipLevel = 0;
    svipValidTime = 0;
    svip = false;
    vrValidTime = 0;
    vrValid = false;
    exp = 0;
    currLevelExp = 0;
    nextLevelExp = 0;
    deviceAlias.clear();
    deviceModel.clear();
    lastLoginTime = 0;
    faithLevel = 0;
    faithIcon.clear();
    contactWays.clear();
    showContactWay.clear();
    swich = 0;
    balanceAction = ptc::balance_action_entity();
    // Dispatches the background event in the middle of the reset; the fields above are already
    // emptied for a listener that reads them.
    setBackgroundImage("");
    // The chat store and the IM glue register how their account data is
    // emptied (partners, messages and states, then the chat start time with
    // the messaging sign-out).
    ChatStore::get().clear();
    // Both hooks are optional and stay registered afterwards, so they serve the next sign-out too.
    if (chatDataReset) {
        chatDataReset();
    }
    if (imSignOut) {
        imSignOut();
    }
    endUpdate();
}
