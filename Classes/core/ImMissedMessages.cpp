#include "core/ImMissedMessages.h"

#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/ImArrivals.h"
#include "core/ImRecords.h"
#include "core/MyUser.h"
#include "tim/TimClient.h"

#include <glog/logging.h>

#include <algorithm>
#include <atomic>
#include <utility>

static_assert(ImMissedMessages::kAtMost == DBUtils::kKeptChatMessages, "a read back holds what the history keeps");
static_assert(ImMissedMessages::kPage <= static_cast<int>(ImArrivals::kSlice), "a page is filed in one turn");

namespace {

// One read: its link, and the conversations still to finish.
struct Read {
    std::weak_ptr<tim::Client> layer;
    ImMissedMessages::Link link;
    std::atomic<size_t> left{0};
};

void finish(const std::shared_ptr<Read>& read) {
    if (--read->left == 0 && read->link.done) read->link.done();
}

void readPage(const std::shared_ptr<Read>& read, const std::string& peer, int64_t after, int taken) {
    auto layer = read->layer.lock();
    // Replaced meanwhile: that sign-in reads what it missed itself.
    if (!layer || !read->link.isCurrent(layer)) return;
    layer->getHistory(peer, after, ImMissedMessages::kPage,
                      [read, peer, after, taken](int code, const std::string& desc,
                                                 const std::vector<tim::Message>& messages) {
                          if (code != 0) {
                              LOG(WARNING) << "TIM missed messages of " << peer << " not read [Code:" << code
                                           << "][Desc:" << desc << "]";
                              finish(read);
                              return;
                          }
                          int64_t last = after;
                          for (const tim::Message& message : messages) last = std::max(last, message.seq);
                          LOG(INFO) << "TIM " << messages.size() << " missed messages of " << peer << " read back";
                          read->link.file(ImRecords::recordsOf(messages, read->link.self, peer));
                          const int now = taken + static_cast<int>(messages.size());
                          // A short page is the end; a page that goes no
                          // further would be asked for again and again.
                          if (messages.size() == static_cast<size_t>(ImMissedMessages::kPage) && last > after &&
                              now < ImMissedMessages::kAtMost) {
                              readPage(read, peer, last, now);
                          } else {
                              finish(read);
                          }
                      });
}

} // namespace

std::map<int, int64_t> ImMissedMessages::newestHeld() {
    std::map<int, int64_t> newest;
    for (const auto& [partner, held] : ChatStore::get().partnerMessages) {
        for (const ptc::chat_message_entity& message : held) {
            newest[partner] = std::max(newest[partner], ChatStore::sequenceOf(message));
        }
    }
    return newest;
}

void ImMissedMessages::read(Link link) {
    // The store holds what arrived since the history last took it.
    ChatHistory::readNewestSequences(MyUser::getAccountId(), [link = std::move(link), newest = newestHeld()](
                                                                 std::map<int, int64_t> kept) mutable {
        for (const auto& [partner, seq] : kept) newest[partner] = std::max(newest[partner], seq);
        readSince(std::move(link), newest);
    });
}

void ImMissedMessages::readSince(Link link, const std::map<int, int64_t>& newest) {
    if (!link.layer || !link.isCurrent(link.layer)) return;
    auto read = std::make_shared<Read>();
    read->layer = link.layer;
    // Only the weak share is kept: a sign-out lets the layer go.
    link.layer.reset();
    read->link = std::move(link);
    std::vector<std::pair<std::string, int64_t>> asked;
    for (const auto& [partner, seq] : newest) {
        if (partner > 0 && seq > 0) asked.emplace_back(std::to_string(partner), seq);
    }
    // A conversation the client never had comes whole with the
    // conversations read.
    if (asked.empty()) {
        if (read->link.done) read->link.done();
        return;
    }
    read->left = asked.size();
    for (const auto& [peer, seq] : asked) readPage(read, peer, seq, 0);
}
