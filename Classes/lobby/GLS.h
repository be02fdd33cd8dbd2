#pragma once

#include <vector>

// Process-wide owner of the lobby and queue server connection. This first
// form only exists so the application can create and release it; the
// connection and its operations come with the lobby glue itself.
class GLS {
public:
    static GLS* getInstance();
    static void destroyInstance();

    // Without a lobby connection there is nothing to ask yet.
    void requestRunningGame();
    void queryAccountStatus(std::vector<int> accountIds);

private:
    GLS();
    ~GLS();
};
