#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/records/calls_account.h"
#include "api/records/calls_arena.h"
#include "api/records/calls_catalogue.h"
#include "api/records/messages.h"
#include "core/EndCallbacks.h"
#include "core/LivenessToken.h"
#include "lobby/GamePlayerSlot.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/lobby/GlsRecords.h"

// The stream settings the lobby advised after the speed and CPU score
// report: `h264` is the first settings group, `h265` the second.
using CpuScoreAdvice = Tarnix::GlsScoreReportResult;
// How a joined room's game server is reached: the lobby's join answer.
using JoinRoomRecord = Tarnix::GlsJoinRoomResult;
using GlsRoomRecord = Tarnix::GlsRoomRecord;

// What the game layer hands the game-server connection for one start.
struct GameStartInfo {
    GameStartInfo();

    Tarnix::GsConnect::Description desc;
    int startTimeout = 120;      // seconds
    int udpPacketTimeout = 300;  // for GsConnect::SetUDPPacketTimeout
    int serverId = -1;           // server region of the game
    int roomId = -1;             // positive once built
    int controller = 0;          // the game's, for a start from the lobby's assignment
    int category = 0;            // the same
    int adviceValue = -1;        // last value of the applied advice group
};

// Everything one streamed game needs, from the first pre-start check to the
// end of play. A pre-start chain fills one inside its parameter object; the
// game scene keeps a copy until the game ends.
//
// A copy gets a liveness token of its own (web callbacks of the source never
// reach it), so the record is copied, never assigned. UI thread, except
// while a pre-start chain fills it one item at a time.
class GameSceneParam {
public:
    // The custom event of input-view changes and its three user-data texts.
    static constexpr const char* EventCuscomName = "GAMESCENEPARAM::EVENTCUSCOMNAME";
    static constexpr const char* kGlobalMenuVisible = "GAMESCENEPARAM::GLOBALMENUVISIBLE";
    static constexpr const char* kVirtualKeyboardVisible = "GAMESCENEPARAM::VIRTUALKEYBOARDVISIBLE";
    static constexpr const char* kInputViewStackVisible = "GAMESCENEPARAM::INPUTVIEWSTACKVISIBLE";
    // Kinds of input view on the stack.
    static constexpr int kInputViewGlobalMenu = 1;
    static constexpr int kInputViewKeyboard = 3;

    GameSceneParam();
    // Every member, and a fresh liveness token.
    GameSceneParam(const GameSceneParam& other) = default;
    // Assignment would share the source's token.
    GameSceneParam& operator=(const GameSceneParam&) = delete;
    ~GameSceneParam();

    // ---- What the chains hand in --------------------------------------------
    void setGsInfo(const Tarnix::GlsConnectGSInfo& info) { gsInfo = info; }
    void setObservableGame(const Tarnix::GlsObservableGameList::ObservableGame& game) { observableGame = game; }
    void setObserveGsInfo(const Tarnix::GlsObserveGameResult::ObserveGsInfo& info) { observeGsInfo = info; }
    void setGameInfo(const ptc::get_gameinfo::response& response);
    void setBattlePosition(const ptc::GameBattleHeadPosition::response& response) { battlePosition = response; }
    void setSerialList(const ptc::get_my_serial_list::response& response) { serialList = response; }
    void setCpuScoreAdvice(CpuScoreAdvice advice) { cpuScoreAdvice = std::move(advice); }
    void setRoomInfo(const GlsRoomRecord& room) { roomInfo = room; }
    void setJoinRoomInfo(const JoinRoomRecord& join) { joinRoomInfo = join; }
    // The same setters under the names some chain builders use.
    void setGameSave(const ptc::get_my_serial_list::response& response) { setSerialList(response); }
    void setBattlePlayerPosition(const ptc::GameBattleHeadPosition::response& response) {
        setBattlePosition(response);
    }
    void setCpuScore(const CpuScoreAdvice& advice) { setCpuScoreAdvice(advice); }

    // ---- Start information --------------------------------------------------
    // Built once from the room, the watched game or the assigned game server
    // (the first one set), the game record and the preferences; afterwards
    // the same information. While no source names a room it is built anew
    // on every call.
    GameStartInfo& buildStartInfo();
    void resetStartInfo();
    // The start information as it stands, for the game scene's changes to
    // it during play (time-outs, spectating); no rebuild.
    GameStartInfo& currentStartInfo() { return startInfo; }
    // The room id buildStartInfo would choose, without building.
    int getGameRoomId() const;
    int getRoomInfoId() const { return roomInfo.roomId; }
    // The id of the running game: the room's, else the joined room's, else
    // the watched game's.
    int getRunningGameId() const;
    std::string getRegionName() const;
    int getRoomTime() const;  // seconds
    int getCurrentBitrate() const { return currentBitrate; }
    void setCurrentBitrate(int bitrate) { currentBitrate = bitrate; }
    // The bitrate in use, or the start information's while none is set.
    int getBitrate() const { return currentBitrate >= 0 ? currentBitrate : startInfo.desc.bitrate; }
    void setVideoDecodeFormat(int format) { startInfo.desc.videoDecodeFormat = format; }
    // The bitrate of the game for a quality level on the start's region and codec.
    int computeBitrate(int quality) const;
    Tarnix::GlsConnectGSInfo getGsInfo() const { return gsInfo; }
    int getGsInfoInt() const { return gsInfo.battleValue; }
    int getGsInfoInt2() const { return gsInfo.battleRematchValue; }
    // The battle game of the assignment, which a rematch queues for again.
    int getGsInfoFightGameId() const { return gsInfo.battleRematchValue; }
    ptc::GameBattleHeadPosition::response getBattlePosition() const { return battlePosition; }
    // The chat record inviting a friend into this game's room; empty for
    // ordinary games (modes 1 and 2).
    ptc::chat_message_entity buildInviteMessage() const;

    // ---- The game record ----------------------------------------------------
    ptc::get_gameinfo::response getGameInfo() const { return gameInfo; }
    std::string getGameName() const { return game().game_name(); }
    // The seats of the game: the room's as the lobby gave them (a room may
    // have more seats than the game record names), else the watched game's,
    // else the game record's max_player.
    int getMaxPlayer() const;
    std::string getControlPic() const { return game().control_pic(); }
    std::string getRoomPic() const { return game().room_pic(); }
    std::string getLoadingPic() const;
    std::vector<ptc::chargepoint_entity> getChargepoints() const { return game().chargepoints(); }
    // The recording lengths the game offers; {15} when it names none.
    std::vector<int> getRecordTimes() const;
    float getLeftTrialTime() const { return static_cast<float>(game().left_trial_time()); }
    float getGameLeftTrialTime() const { return getLeftTrialTime(); }
    void setExpired(bool expired) { gameInfo.mutable_game().set_expired(expired ? 1 : 0); }
    // Asks the web API for the game record and stores it, then runs `done`
    // (UI thread; nothing for an id of 0 or less, nothing after a failure,
    // which shows a toast).
    void requestGameInfo(int gameId, std::function<void()> done);

    bool getCheatCheck() const { return cheatCheck; }
    void setCheatCheck(bool check) { cheatCheck = check; }
    int getLastCheatItemId() const { return lastCheatItemId; }
    void setLastCheatItemId(int id) { lastCheatItemId = id; }
    int getCheatMenuCount() const { return static_cast<int>(game().cheat_info().menu().size()); }
    // Null out of range. The pointers stay valid until the game record changes.
    const ptc::cheat_menu_entity* getCheatMenu(int index) const;
    const ptc::cheat_menu_entity* findCheatMenuOfItem(int itemId) const;
    const ptc::cheat_item_entity* findCheatItem(int itemId) const;
    // Bytes of the save the start plays, 0 when it plays none or it is unknown.
    int64_t getChosenSaveSize() const;

    // ---- What kind of game (by the start information's mode) ---------------
    bool isNormalGame() const { return mode() == 1 || mode() == 2; }
    bool isRoomGame() const { return mode() == 3 || mode() == 4; }
    bool isRoomMode() const { return isRoomGame(); }
    bool isBattleGame() const { return mode() == 5; }
    bool isBattle() const { return isBattleGame(); }
    bool isObserving() const { return startInfo.desc.spectating == 1; }
    bool isRoomLocked() const { return roomInfo.roomId > 0 && roomInfo.hasPassword; }
    bool isCategoryTwo() const { return game().category() == 2; }
    bool hasCheatMenu() const;
    bool isGameExpired() const { return game().category() != 2 && game().expired() > 0; }
    bool needsSvip() const { return game().svip_level() > 0; }
    bool needsVipOnly() const { return game().vip_level() >= 1 && game().svip_level() < 1; }
    bool isVipGame() const { return needsVipOnly(); }
    bool canRecordVideo() const;
    bool isShareMode() const { return game().share_mode() == 1; }
    // Played on the game's trial time.
    bool isInTrial() const;
    bool isGameTrial() const { return isInTrial(); }
    // Played on a save serial's trial time (a charge point of the assignment).
    bool isChargepointPlay() const;
    bool isSaveTrial() const { return isChargepointPlay(); }
    bool isChargepointBought() const;
    int getChargepointLeftTime() const;
    int getSaveLeftTrialTime() const { return getChargepointLeftTime(); }
    ptc::serial_entity getChargepointSerial() const;
    ptc::serial_entity getTrialSerial() const { return getChargepointSerial(); }
    void markChargepointBought();

    // ---- Players and watchers ----------------------------------------------
    // Copies; an empty slot when none matches.
    GamePlayerSlot getPlayer(int position) const;
    GamePlayerSlot getPlayerByAccount(int accountId) const;
    const std::vector<GamePlayerSlot>& getPlayers() const { return players; }
    // Takes out the first slot of the given slot's account.
    void removePlayer(const GamePlayerSlot& slot);
    // A free seat, first among the game's seats, else among the room's; -1
    // when every seat is taken.
    int getFreePosition() const;
    int countSeatedPlayers() const;
    std::string getRoomName() const;
    // Completes the slots from the web API (profiles, then the battle data
    // of an arena game) and runs `done` on the UI thread; a failure logs and
    // ends without `done`.
    void updateUserInfo(std::function<void()> done);
    // The game server's player notifications.
    void updateRoomPlayers(const std::vector<GameRoomMember>& members);
    void updatePlayerStatusList(const std::vector<GamePlayerStatus>& players,
                                const std::vector<GamePlayerStatus>& watchers);
    void onPlayerEvent(const GamePlayerEvent& event);
    void removePlayerOnLeave(int accountId, int flag);
    void switchToPlayer(int result, int fromPosition, int toPosition);
    void setMyStatus(int statusA, int statusB);
    void refreshMyLevels();

    // ---- Input views over the game -------------------------------------------
    void setGlobalMenuVisible(bool visible);
    bool isGlobalMenuVisible() const { return globalMenuVisible; }
    void setVirtualKeyboardVisible(bool visible);
    bool isVirtualKeyboardVisible() const { return virtualKeyboardVisible; }
    bool isInputViewOnTop(int kind) const { return !inputViewStack.empty() && inputViewStack.back() == kind; }
    const std::vector<int>& getInputViewStack() const { return inputViewStack; }

    // Reads true until this record goes; work that outlives its holder keeps
    // it and checks it on the UI thread.
    LivenessToken::Share liveness() const { return aliveToken.share(); }
    // Runs `gone` when this record goes, on the thread that drops it (the UI
    // thread); dropping the subscription first takes it out unrun.
    EndCallbacks::Subscription whenGone(std::function<void()> gone) { return goneCallbacks.add(std::move(gone)); }

    // For the tests and chain builders that read what a chain filled in.
    const GlsRoomRecord& getRoomInfo() const { return roomInfo; }
    const JoinRoomRecord& getJoinRoomInfo() const { return joinRoomInfo; }
    const Tarnix::GlsObservableGameList::ObservableGame& getObservableGame() const { return observableGame; }
    const Tarnix::GlsObserveGameResult::ObserveGsInfo& getObserveGsInfo() const { return observeGsInfo; }
    const ptc::get_my_serial_list::response& getSerialList() const { return serialList; }
    const CpuScoreAdvice& getCpuScoreAdvice() const { return cpuScoreAdvice; }
    const GameStartInfo& getStartInfo() const { return startInfo; }

private:
    const ptc::gameinfo_entity& game() const { return gameInfo.game(); }
    int mode() const { return startInfo.desc.gameMode; }
    // The room's game brief from the game record.
    void fillRoomGame();
    // Where a start connects, chosen by buildStartInfo.
    enum class StartSource { None, Room, Watch, GameServer };
    void applyCodecAdvice(Tarnix::GsConnect::Description& desc);
    void fillAssignedStart(Tarnix::GsConnect::Description& desc);
    // The serial of the assignment's charge point, null when there is none.
    const ptc::serial_entity* chargepointSerial() const;
    void updateInputViewStack(int kind, bool visible);
    void requestBattleInfo(std::function<void()> done);
    // The slot of the account (valid ones only) taken out of the list.
    bool takePlayer(int accountId, GamePlayerSlot& out);
    bool takePlayerAt(int position, GamePlayerSlot& out);

    LivenessToken aliveToken;
    EndCallbacks goneCallbacks;
    GameStartInfo startInfo;
    GlsRoomRecord roomInfo;
    JoinRoomRecord joinRoomInfo;
    Tarnix::GlsObservableGameList::ObservableGame observableGame;
    Tarnix::GlsObserveGameResult::ObserveGsInfo observeGsInfo;
    Tarnix::GlsConnectGSInfo gsInfo;
    ptc::GameBattleHeadPosition::response battlePosition;
    CpuScoreAdvice cpuScoreAdvice;
    std::vector<GamePlayerSlot> players;
    int currentBitrate = -1;
    ptc::get_gameinfo::response gameInfo;
    ptc::get_my_serial_list::response serialList;
    bool cheatCheck = false;
    int lastCheatItemId = -1;
    bool virtualKeyboardVisible = false;
    bool globalMenuVisible = false;
    std::vector<int> inputViewStack;
};
