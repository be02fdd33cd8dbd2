#pragma once

// The process-wide log switch. start(): every level from INFO; close():
// WARNING and above. The streaming library's sink receives every line.
class LogManager {
public:
    static LogManager* getInstance();
    static void destroyInstance();

    void init(const char* programName);
    void start();
    void close();

private:
    LogManager();
    bool sinkAdded_ = false;
};
