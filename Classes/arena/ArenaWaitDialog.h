// The dialog that shows while the lobby matches the user for an arena game:
// the game and its first server (with the count of further servers), a
// looping loading animation, and two buttons: leave the queues of every
// chosen server, or close the dialog and keep waiting. It closes itself when
// a game server is assigned or the lobby reports no running arena match.
// Only one shows at a time.
#pragma once

#include <string>

#include "ui/Dialog.h"

class GLSEventData;

class ArenaWaitDialog : public Dialog {
public:
    static ArenaWaitDialog* create(int firstServerId, int serverCount, std::string gameName);

    ~ArenaWaitDialog() override;
    bool init() override;
    void onExit() override;

    // Puts the dialog on screen unless another wait dialog shows already.
    virtual void show();
    virtual void dismiss();

    // Whether a wait dialog that `show` put on screen is open.
    static bool isShowingAny() { return anyShowing; }

    int getFirstServerId() const { return firstServerId; }
    int getServerCount() const { return serverCount; }
    const std::string& getGameName() const { return gameName; }
    // "<server>[<count>]" as the game line names it.
    const std::string& getServerText() const { return serverText; }

    void onQuitQueue();
    void onMinimize();

protected:
    friend struct CreateNodeAccess;
    ArenaWaitDialog(int firstServer, int servers, std::string name)
        : Dialog(nullptr), firstServerId(firstServer), serverCount(servers), gameName(std::move(name)) {}

private:
    void onLobbyEvent(GLSEventData* data);
    // Clears the process-wide flag, but only when this dialog set it: a
    // refused second dialog that goes away must not let a third one stack
    // over the first.
    void releaseShowing();

    static bool anyShowing;

    int firstServerId;
    int serverCount;
    std::string gameName;
    std::string serverText;
    bool ownsShowing = false;
};
