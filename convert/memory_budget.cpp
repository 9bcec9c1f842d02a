#include "memory_budget.h"

#include <malloc.h>

#include <algorithm>

namespace {

// Bytes are claimed in steps of this many, so that the records of a file (claimed block by block)
// take the lock seldom.
constexpr int64_t kByteStep = int64_t(64) << 10;

int64_t step_up(int64_t bytes) { return (bytes + kByteStep - 1) / kByteStep * kByteStep; }

// A file that held this much gives its freed memory back to the system at its end.
constexpr int64_t kTrimAfter = int64_t(1) << 20;

}  // namespace

MemoryBudget::MemoryBudget(int64_t pixel_budget) : m_total{pixel_budget, bytes_beside_pixels(pixel_budget)} {}

int MemoryBudget::waiting() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_waiting;
}

int64_t MemoryBudget::most_pixels_held() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_most.pixels;
}

int64_t MemoryBudget::most_bytes_held() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_most.bytes;
}

bool MemoryBudget::fits(const Amount &more) const {
    return m_held.pixels + more.pixels <= m_total.pixels && m_held.bytes + more.bytes <= m_total.bytes;
}

void MemoryBudget::take_waiting(const Amount &amount) {
    std::unique_lock<std::mutex> hold(m_lock);
    const uint64_t ticket = m_next_ticket++;
    ++m_waiting;
    m_changed.wait(hold, [&] { return m_serving == ticket && fits(amount); });
    --m_waiting;
    ++m_serving;
    m_held.pixels += amount.pixels;
    m_held.bytes += amount.bytes;
    m_most.pixels = std::max(m_most.pixels, m_held.pixels);
    m_most.bytes = std::max(m_most.bytes, m_held.bytes);
    hold.unlock();
    m_changed.notify_all();  // the next in turn may fit too
}

bool MemoryBudget::take_now(const Amount &more) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!fits(more)) return false;
    m_held.pixels += more.pixels;
    m_held.bytes += more.bytes;
    m_most.pixels = std::max(m_most.pixels, m_held.pixels);
    m_most.bytes = std::max(m_most.bytes, m_held.bytes);
    return true;
}

void MemoryBudget::give_back(const Amount &amount) {
    if (amount.pixels == 0 && amount.bytes == 0) return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_held.pixels -= amount.pixels;
        m_held.bytes -= amount.bytes;
    }
    m_changed.notify_all();
}

FileMemory::~FileMemory() {
    if (m_budget == nullptr) return;
    // The memory the file held is free now, but the allocator keeps it for the thread that freed it
    // (an arena per thread): at many jobs every thread would keep the most its files ever held, and
    // the run the sum of those. Given back to the system before the room goes to other files, the run
    // holds what its files hold.
    // (Not under AddressSanitizer, whose allocator is not glibc's: trimming glibc's idle arenas there
    // upsets glibc's count of their threads, which aborts a thread at its end.)
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    if (m_held.pixels + m_held.bytes >= kTrimAfter) malloc_trim(0);
#endif
    m_budget->give_back(m_held);
}

bool FileMemory::cover(int64_t pixels, int64_t bytes) { return claim(pixels, bytes, true); }

bool FileMemory::cover_if_room(int64_t pixels, int64_t bytes) { return claim(pixels, bytes, false); }

bool FileMemory::claim(int64_t pixels, int64_t bytes, bool refusal_restarts) {
    if (m_budget == nullptr) return true;
    // A file's own bound is the budget (it refuses what would go past it); a claim never asks for more,
    // which could never be had.
    const Amount &total = m_budget->m_total;
    const Amount want{std::min(pixels, total.pixels), std::min(step_up(bytes), total.bytes)};
    if (want.pixels <= m_held.pixels && want.bytes <= m_held.bytes) return true;
    if (m_held.pixels == 0 && m_held.bytes == 0) {
        const Amount first{std::max(want.pixels, m_floor.pixels), std::max(want.bytes, m_floor.bytes)};
        m_budget->take_waiting(first);
        m_held = first;
        return true;
    }
    const Amount more{std::max<int64_t>(0, want.pixels - m_held.pixels), std::max<int64_t>(0, want.bytes - m_held.bytes)};
    if (m_budget->take_now(more)) {
        m_held.pixels += more.pixels;
        m_held.bytes += more.bytes;
        return true;
    }
    if (refusal_restarts) {
        m_asked.pixels = std::max(m_asked.pixels, want.pixels);
        m_asked.bytes = std::max(m_asked.bytes, want.bytes);
    }
    return false;
}

void FileMemory::keep_only(int64_t pixels, int64_t bytes) {
    if (m_budget == nullptr) return;
    const Amount kept{std::min(m_held.pixels, pixels), std::min(m_held.bytes, step_up(bytes))};
    m_budget->give_back(Amount{m_held.pixels - kept.pixels, m_held.bytes - kept.bytes});
    m_held = kept;
}

void FileMemory::start_over() {
    if (m_budget == nullptr) return;
    const Amount &total = m_budget->m_total;
    const Amount asked{std::max(m_asked.pixels, m_held.pixels), std::max(m_asked.bytes, m_held.bytes)};
    // The first time, what was asked; after that at least twice the last start's claim, so that a file
    // of many images starts over a few times at most.
    m_floor = m_restarts == 0 ? asked
                              : Amount{std::max(asked.pixels, std::min(total.pixels, 2 * m_floor.pixels)),
                                       std::max(asked.bytes, std::min(total.bytes, 2 * m_floor.bytes))};
    m_budget->give_back(m_held);
    m_held = Amount{};
    m_asked = Amount{};
    ++m_restarts;
}
