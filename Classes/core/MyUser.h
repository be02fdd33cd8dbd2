/*
 * Holds one account for the whole process in static members, with getters that hand out copies and
 * setters that mostly just store. Records from the server come in through setSharedFields(), which
 * neither raises the updating flag nor dispatches, so its caller puts it between beginUpdate() and
 * endUpdate(). Fields outside that shared set are stored one by one by whoever has them. reset()
 * returns most of the state to its starting values and sends the same announcement as an ordinary
 * batch.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/account.h"
#include "api/records/media.h"

// The signed-in account as the interface shows it (UI thread only). Setters
// only store; a batch of changes between beginUpdate() and endUpdate() is
// announced once with "MyUser_EventCuscomName". Account id -1: nobody is
// signed in.
class MyUser {
public:
    // Carries no hint of what changed, and reset() sends it too, so a listener has to read the
    // fields again and cope with account id -1.
    static const char* const EventCuscomName;
    // Sent on each setBackgroundImage() call, inside or outside a batch, and by reset() with an
    // empty url stored.
    static const char* const BackgroundChangedEvent;

    static int getAccountId() { return accountId; }
    static void setAccountId(int value) { accountId = value; }
    // A copy, like the other text getters: the caller's string keeps its value when a later batch
    // replaces the field.
    static std::string getNickname() { return nickname; }
    static int getGender() { return gender; }
    static void setGender(int value) { gender = value; }
    static std::string getBirthday() { return birthday; }
    // Taken by value and moved into place, as in the other text setters: a temporary is not
    // copied, and a named string is copied once at the call.
    static void setBirthday(std::string value) { birthday = std::move(value); }
    static std::string getMotto() { return motto; }
    static void setMotto(std::string value) { motto = std::move(value); }
    static std::string getAvatar() { return avatar; }
    static void setAvatar(std::string value) { avatar = std::move(value); }
    static std::string getAccountTitleImage() { return accountTitleImage; }
    // Not among the values setSharedFields() stores, so a shared update leaves the former title
    // image in place until this is called.
    static void setAccountTitleImage(std::string value) { accountTitleImage = std::move(value); }
    static std::string getBackgroundImage() { return backgroundImage; }
    static void setPasswordSet(bool value) { passwordSet = value; }
    static int getBean() { return bean; }
    static void setBean(int value) { bean = value; }
    static int getCoin() { return coin; }
    static void setCoin(int value) { coin = value; }
    static int getGold() { return gold; }
    static void setGold(int value) { gold = value; }
    static std::string getBindEmail() { return bindEmail; }
    static void setBindEmail(std::string value) { bindEmail = std::move(value); }
    static std::string getBindPhone() { return bindPhone; }
    static void setBindPhone(std::string value) { bindPhone = std::move(value); }
    static std::string getWechatUnionId() { return wechatUnionId; }
    // The two WeChat values are also outside setSharedFields(); reset() empties them.
    static void setWechatUnionId(std::string value) { wechatUnionId = std::move(value); }
    static std::string getWechatNickname() { return wechatNickname; }
    static void setWechatNickname(std::string value) { wechatNickname = std::move(value); }
    static std::string getSafeQuestion() { return safeQuestion; }
    static void setSafeQuestion(std::string value) { safeQuestion = std::move(value); }
    static int getLevel() { return level; }
    static void setLevel(int value) { level = value; }
    static int getVipLevel() { return vipLevel; }
    static void setVipLevel(int value) { vipLevel = value; }
    static int getVipValidTime() { return vipValidTime; }
    // Stores the time only. The vip flag is not worked out from it, so a caller that changes one
    // must set the other as well.
    static void setVipValidTime(int value) { vipValidTime = value; }
    static bool isVip() { return vip; }
    static void setVip(bool value) { vip = value; }
    static int getSvipLevel() { return svipLevel; }
    static void setSvipLevel(int value) { svipLevel = value; }
    static int getSvipValidTime() { return svipValidTime; }
    static void setSvipValidTime(int value) { svipValidTime = value; }
    static bool isSvip() { return svip; }
    static void setSvip(bool value) { svip = value; }
    static void setVrValidTime(int value) { vrValidTime = value; }
    static void setVrValid(bool value) { vrValid = value; }
    static int getExp() { return exp; }
    static void setExp(int value) { exp = value; }
    static int getCurrLevelExp() { return currLevelExp; }
    static void setCurrLevelExp(int value) { currLevelExp = value; }
    static int getNextLevelExp() { return nextLevelExp; }
    static void setNextLevelExp(int value) { nextLevelExp = value; }
    static std::string getDeviceAlias() { return deviceAlias; }
    // The device values are not part of setSharedFields() and keep their text through a shared
    // update.
    static void setDeviceAlias(std::string value) { deviceAlias = std::move(value); }
    static std::string getDeviceModel() { return deviceModel; }
    static void setDeviceModel(std::string value) { deviceModel = std::move(value); }
    static int getLastLoginTime() { return lastLoginTime; }
    static void setLastLoginTime(int value) { lastLoginTime = value; }
    static int getFaithLevel() { return faithLevel; }
    static void setFaithLevel(int value) { faithLevel = value; }
    static std::string getFaithIcon() { return faithIcon; }
    static void setFaithIcon(std::string value) { faithIcon = std::move(value); }
    static int getFaithExp() { return faithExp; }
    // The three faith experience values outlive reset(), unlike the faith level and icon, so a
    // sign-in has to store them again even when they are 0.
    static void setFaithExp(int value) { faithExp = value; }
    static int getFaithLevelExp() { return faithLevelExp; }
    static void setFaithLevelExp(int value) { faithLevelExp = value; }
    static int getFaithNextExp() { return faithNextExp; }
    static void setFaithNextExp(int value) { faithNextExp = value; }
    static int getForbiddenSpeak() { return forbiddenSpeak; }
    // The ban values outlive reset(). A sign-in has to store 0 for an account without a ban, or
    // the number of the account before it would still be read.
    static void setForbiddenSpeak(int value) { forbiddenSpeak = value; }
    static void setForbiddenGame(int value) { forbiddenGame = value; }
    static void setForbiddenLogin(int value) { forbiddenLogin = value; }
    static std::string getForbiddenReason() { return forbiddenReason; }
    static void setForbiddenReason(std::string value) { forbiddenReason = std::move(value); }
    static std::string getImUserSig() { return imUserSig; }
    // Because reset() leaves the signature alone, the messaging sign-out hook can still read it
    // while it runs.
    static void setImUserSig(std::string value) { imUserSig = std::move(value); }

    // Set by the sign-in outside the announced batch: how the account can be
    // reached (read by the user information pages, with the text that says
    // whether they are shown and the switch word), and what a balance too
    // small for a purchase offers (read by the not-enough-money dialogs).
    static std::vector<ptc::contact_way_entity> getContactWays() { return contactWays; }
    // Replaces the whole list and merges nothing; an empty vector removes the former entries.
    static void setContactWays(std::vector<ptc::contact_way_entity> value) { contactWays = std::move(value); }
    static std::string getShowContactWay() { return showContactWay; }
    static void setShowContactWay(std::string value) { showContactWay = std::move(value); }
    static int getSwich() { return swich; }
    static void setSwich(int value) { swich = value; }
    static ptc::balance_action_entity getBalanceAction() { return balanceAction; }
    // Replaces the whole record. reset() puts a default-constructed one here, so readers get an
    // empty offer and not a null.
    static void setBalanceAction(ptc::balance_action_entity value) { balanceAction = std::move(value); }

    // Keeps at most the first 12 UTF-16 code units.
    static void setNickname(const std::string& nickname);
    // Stores and announces "zerva_custom_backgroud_action" at once.
    static void setBackgroundImage(const std::string& url);

    // The values every user record carries alike (the sign-in's, the device
    // information's, the lobby's push), set inside the batch the caller has
    // opened; the account id only when the record holds one above 0.
    template <class Record>
    static void setSharedFields(const Record& record);

    // Lets a reader tell a half-filled account from a finished one. It is also true while reset()
    // runs its hooks.
    static bool isUpdating() { return updating; }
    // A flag, not a counter, so batches do not nest: an inner endUpdate() already ends and
    // announces the outer batch, and the outer one then announces again.
    static void beginUpdate();
    // Must follow each beginUpdate() on every way out of the caller; otherwise isUpdating() stays
    // true and the stored values go unannounced.
    static void endUpdate();
    // Sign-out: clears the account (ban values, faith experience and the IM
    // signature stay until the next sign-in), empties the chat data and logs
    // out of instant messaging.
    static void reset();
    // How the chat data of the account is emptied at sign-out.
    static void setChatDataReset(std::function<void()> clear);
    // How instant messaging ends at sign-out (the messaging glue sets it).
    static void setImSignOut(std::function<void()> signOut);

private:
    // Only ids above 0 are taken from records, so -1 cannot come from setSharedFields(); it is the
    // starting value and what reset() puts back.
    static int accountId;
    static std::string nickname;
    static int gender;
    static std::string birthday;
    static std::string motto;
    static std::string avatar;
    static std::string accountTitleImage;
    static std::string backgroundImage;
    static bool passwordSet;
    static int bean;
    static int coin;
    static int gold;
    static std::string bindEmail;
    static std::string bindPhone;
    static std::string wechatUnionId;
    static std::string wechatNickname;
    static std::string safeQuestion;
    static int level;
    static int vipLevel;
    static int vipValidTime;
    // Kept apart from vipValidTime: it comes from the record's expiry flag, with no clock
    // consulted here. svip and vrValid work the same way.
    static bool vip;
    static int svipLevel;
    static int svipValidTime;
    static bool svip;
    static int vrValidTime;
    static bool vrValid;
    static int exp;
    static int currLevelExp;
    static int nextLevelExp;
    static std::string deviceAlias;
    static std::string deviceModel;
    static int lastLoginTime;
    static int faithLevel;
    static std::string faithIcon;
    static int faithExp;
    static int faithLevelExp;
    static int faithNextExp;
    static int forbiddenSpeak;
    static int forbiddenGame;
    static int forbiddenLogin;
    static std::string forbiddenReason;
    static std::string imUserSig;
    static std::vector<ptc::contact_way_entity> contactWays;
    static std::string showContactWay;
    static int swich;
    static ptc::balance_action_entity balanceAction;
    static bool updating;
    // One slot for each hook: registering again replaces the former function, and an empty
    // function switches that step off.
    static std::function<void()> chatDataReset;
    static std::function<void()> imSignOut;
};

// Works with any record type that has these accessors, and its body stays in the header so that
// each caller can instantiate it. Apart from the id, no field is tested for presence: whatever the
// accessor returns is stored over the old value. A partial record therefore needs field-by-field
// handling, as the purchase code does.
template <class Record>
void MyUser::setSharedFields(const Record& record) {
    // A record with id 57 makes 57 the current account; one with id 0 or no id leaves the current
    // id as it is, while its other values are still stored.
    if (record.has_id() && record.id() > 0) setAccountId(record.id());
    // Goes through the setter that limits the length, so the stored name may be shorter than the
    // record's.
    setNickname(record.nickname());
    setGender(record.gender());
    setBirthday(record.birthday());
    setMotto(record.motto());
    setAvatar(record.avatar());
    // Exactly 1 counts as set; 0 or another number gives false.
    setPasswordSet(record.is_set_password() == 1);
    setBean(record.bean());
    setCoin(record.coin());
    setGold(record.gold());
    setBindEmail(record.bind_email());
    setBindPhone(record.bind_phone());
    setSafeQuestion(record.safe_question());
    setLevel(record.level());
    setVipLevel(record.vip_level());
    setVipValidTime(record.vip_valid_time());
    // The record says "expired" and the field says "valid", so the sense is turned round: 0 stores
    // true, 1 stores false. The SVIP and VR flags below follow the same rule.
    setVip(record.is_vip_expire() == 0);
    setSvipLevel(record.svip_level());
    setSvipValidTime(record.svip_valid_time());
    setSvip(record.is_svip_expire() == 0);
    setVrValidTime(record.vr_valid_time());
    setVrValid(record.is_vr_expire() == 0);
    setExp(record.exp());
    setCurrLevelExp(record.curr_lvl_exp());
    setNextLevelExp(record.next_lvl_exp());
}
