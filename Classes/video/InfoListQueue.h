// Placeholder: the process-wide queue of advert records that fill the advert slots of the game lists; nothing fills it until the video pages' adverts are built.
#pragma once

#include <array>
#include <string>

// One advert: texts[0] its picture address, texts[2] its title; texts[4]
// set marks a record without picture that still counts.
struct InfoListRecord {
    std::array<std::string, 6> texts;
};

// Any thread: the queue holds its own lock.
class InfoListQueue {
public:
    // The first record, removed; an empty record when there is none.
    static InfoListRecord popFront();
    static void pushBack(InfoListRecord record);
    static void clear();
};
