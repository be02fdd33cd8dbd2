#pragma once

// Red-dot ("new") marks of regions, games and save serials, kept across
// restarts in the user defaults. Game and serial marks read 2 when never set,
// so an unmarked item is told apart from one marked false.
class ReddotManager {
public:
    static const char* const RegionStatusKey;       // region id
    static const char* const NewGameStatusKey;      // game id
    static const char* const NewSerialStatusKey;    // game id
    static const char* const SerialOfGameStatusKey; // game id, serial id

    static ReddotManager* getInstance();
    static void destroyInstance();

    int getRegionStatus(int regionId);
    void SetRegionStatus(int regionId, bool on);
    int getNewGameStatus(int gameId);
    void setNewGameStatus(int gameId, bool on);
    int getNewSerialStatus(int gameId);
    void setNewSerialStatus(int gameId, bool on);
    void setNewSerialStatusOfSerial(int gameId, int serialId, bool on);

private:
    ReddotManager() = default;
};
