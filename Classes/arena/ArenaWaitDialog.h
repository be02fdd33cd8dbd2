// Placeholder: the arena's waiting dialog while the lobby matches the user;
// an empty dialog until its subsystem builds it.
#pragma once

#include <string>

#include "ui/Dialog.h"

class ArenaWaitDialog : public Dialog {
public:
    static ArenaWaitDialog* create(int firstServerId, int serverCount, std::string gameName);

    int getFirstServerId() const { return firstServerId; }
    int getServerCount() const { return serverCount; }
    const std::string& getGameName() const { return gameName; }

protected:
    ArenaWaitDialog(int firstServer, int servers, std::string name)
        : Dialog(nullptr), firstServerId(firstServer), serverCount(servers), gameName(std::move(name)) {}

private:
    int firstServerId;
    int serverCount;
    std::string gameName;
};
