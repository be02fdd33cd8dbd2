// Heap allocations per thread of a whole program, for the window benches:
//
//   LD_PRELOAD=build/tests/game/bench/libzerva_allocation_counter.so
//   ZERVA_ALLOCATION_REPORT=<file> build/app/ZervaClient   (in its environment)
//
// Every malloc, calloc, realloc and aligned allocation is counted on the
// thread that makes it (operator new comes through malloc). About once a
// second the counts are written to the file as "<tid> <allocations>" lines
// after an "at <monotonic ns>" line, written beside and renamed over, so a
// reader takes two reports and divides by the time between them. A thread's
// name is its /proc/PID/task/TID/comm; one that has ended keeps its line.
//
// Nothing in here may allocate: it runs inside the allocator's entry
// points, on any thread, before and after the program's own start.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "LibcAllocator.h"

namespace {

constexpr int kSlots = 1024;

struct Slot {
    std::atomic<long> tid{0};
    std::atomic<std::uint64_t> count{0};
};

Slot slots[kSlots];
Slot overflow; // threads past the table's end share it
std::atomic<std::int64_t> nextReportNs{0};
std::atomic<bool> writing{false};
// The report's path, read once from the environment at the first report
// (getenv allocates nothing); empty: none is wanted.
char reportPath[4096];
char newPath[4096 + 8];
std::atomic<int> pathState{0}; // 0 unread, 1 none, 2 set

__thread Slot* threadSlot __attribute__((tls_model("initial-exec"))) = nullptr;

Slot* claimSlot() {
    const long tid = syscall(SYS_gettid);
    for (Slot& slot : slots) {
        long expected = 0;
        if (slot.tid.load(std::memory_order_relaxed) == 0 &&
            slot.tid.compare_exchange_strong(expected, tid, std::memory_order_acq_rel)) {
            return &slot;
        }
    }
    return &overflow;
}

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

char* putNumber(char* out, std::uint64_t value) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) *out++ = digits[--n];
    return out;
}

bool readPath() {
    int state = pathState.load(std::memory_order_acquire);
    if (state == 0) {
        const char* path = std::getenv("ZERVA_ALLOCATION_REPORT");
        const std::size_t length = path ? std::strlen(path) : 0;
        if (length == 0 || length >= sizeof reportPath) {
            state = 1;
        } else {
            std::memcpy(reportPath, path, length + 1);
            std::memcpy(newPath, path, length);
            std::memcpy(newPath + length, ".new", 5);
            state = 2;
        }
        pathState.store(state, std::memory_order_release);
    }
    return state == 2;
}

void writeReport(std::int64_t now) {
    static char text[(kSlots + 2) * 48];
    char* out = text;
    std::memcpy(out, "at ", 3);
    out = putNumber(out + 3, static_cast<std::uint64_t>(now));
    *out++ = '\n';
    for (const Slot& slot : slots) {
        const long tid = slot.tid.load(std::memory_order_acquire);
        if (tid == 0) break;
        out = putNumber(out, static_cast<std::uint64_t>(tid));
        *out++ = ' ';
        out = putNumber(out, slot.count.load(std::memory_order_relaxed));
        *out++ = '\n';
    }
    const std::uint64_t shared = overflow.count.load(std::memory_order_relaxed);
    if (shared) {
        std::memcpy(out, "others ", 7);
        out = putNumber(out + 7, shared);
        *out++ = '\n';
    }
    const int fd = open(newPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const char* at = text;
    while (at < out) {
        const ssize_t written = write(fd, at, static_cast<std::size_t>(out - at));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        at += written;
    }
    close(fd);
    if (at == out) rename(newPath, reportPath);
}

inline void count() {
    Slot* slot = threadSlot;
    if (!slot) slot = threadSlot = claimSlot();
    slot->count.fetch_add(1, std::memory_order_relaxed);
    const std::int64_t now = nowNs();
    if (now < nextReportNs.load(std::memory_order_relaxed)) return;
    if (writing.exchange(true, std::memory_order_acquire)) return;
    if (now >= nextReportNs.load(std::memory_order_relaxed)) {
        nextReportNs.store(now + 1000000000, std::memory_order_relaxed);
        const int saved = errno;
        if (readPath()) writeReport(now);
        errno = saved;
    }
    writing.store(false, std::memory_order_release);
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* valloc(std::size_t size) {
    count();
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void free(void* p) { __libc_free(p); }

} // extern "C"
