// The process-wide queue of advert records that fill the advert slots of the
// video and game lists (entries whose id is -1), first in, first out.
//
// This desktop build has no advert provider, so nothing fills the queue:
// every pop finds it empty and every slot is dropped. It stays locked all
// the same, since a platform provider would fill it from its own thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/records/media.h"

// One advert: six optional texts, as a provider hands them over.
struct AdvertRecord {
    std::optional<std::string> picture;      // the cover picture's address
    std::optional<std::string> text2;        // carried, not read
    std::optional<std::string> headline;     // the title line
    std::optional<std::string> text4;        // carried, not read
    std::optional<std::string> second_line;  // the line below the title
    std::optional<std::string> text6;        // carried, not read

    // A record makes an advert of a slot when it has a picture or a second line.
    bool usable() const { return !text(picture).empty() || !text(second_line).empty(); }
    static const std::string& text(const std::optional<std::string>& field);
};

// Any thread. The oldest record, removed; a record with every text absent
// when the queue is empty. A record with a picture announces it to the
// platform's advert-shown hook.
AdvertRecord popAdvertRecord();
// The hand-over point for a platform provider (and tests); any thread.
void pushAdvertRecord(AdvertRecord record);
void clearAdvertRecords();

// A page of a video list with its advert slots (id -1) filled from the
// queue, in order; a slot no usable record fills is dropped. Each filled
// slot is reported to the statistics with the list's flow code. UI thread.
std::vector<ptc::short_video_entity> fillVideoAdvertSlots(std::vector<ptc::short_video_entity> page, int shownFlow);

// The detail page's offer of a video advert for its idle-game reward: this
// build plays none and says so with a toast, whatever it is asked. UI thread.
void requestVideoAdvert(int placement, int reward, int gameId);

// The name the game lists have used for the queue.
using InfoListRecord = AdvertRecord;
struct InfoListQueue {
    static InfoListRecord popFront() { return popAdvertRecord(); }
    static void pushBack(InfoListRecord record) { pushAdvertRecord(std::move(record)); }
    static void clear() { clearAdvertRecords(); }
};
