// One memory budget for a whole run: what all the files in hand hold together, however many are
// converted at once. The pixel budget (--max-pixels, the window's) bounds the pixels of the images of
// every file in hand together, and the bytes beside the pixels (records, and the canvases and frames
// of the animated writers) are bounded likewise (bytes_beside_pixels). A file that alone would go
// past a bound fails as it always has (the reader and the writers refuse it); one that fits alone
// waits for room before it takes more than the others have left.
//
// The rule that keeps the waiting from ever closing in a circle: a file waits only while it holds
// nothing. Its first claim waits, first come first served, until there is room for it. Once it holds
// something, a claim for more that finds no room is refused; the file gives back all it holds, and
// starts over (its reading again, from the beginning: nothing has been written yet) with a first claim
// of all it had asked for. A file never waits for a file that waits, so every wait ends.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "read_options.h"

class MemoryBudget {
public:
    // pixel_budget: the pixels all files in hand may hold together; the bytes beside them get
    // bytes_beside_pixels(pixel_budget).
    explicit MemoryBudget(int64_t pixel_budget);
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    int64_t pixel_budget() const { return m_total.pixels; }
    int64_t byte_budget() const { return m_total.bytes; }

    // For the tests and the benchmark: files waiting for their first claim now, and the most pixels
    // and bytes held at once.
    int waiting() const;
    int64_t most_pixels_held() const;
    int64_t most_bytes_held() const;

private:
    friend class FileMemory;
    struct Amount {
        int64_t pixels = 0;
        int64_t bytes = 0;
    };
    // A first claim: waits its turn and for room, then takes amount.
    void take_waiting(const Amount &amount);
    // A claim for more of one that holds: takes it when there is room now.
    bool take_now(const Amount &more);
    void give_back(const Amount &amount);
    bool fits(const Amount &more) const;

    const Amount m_total;
    mutable std::mutex m_lock;  // guards everything below
    std::condition_variable m_changed;
    Amount m_held;
    Amount m_most;
    uint64_t m_next_ticket = 0;  // first claims, numbered as they come
    uint64_t m_serving = 0;      // the first claim whose turn it is
    int m_waiting = 0;
};

// One file's share of a run's budget, on the thread that converts the file. Without a budget (null)
// every claim succeeds and nothing is shared. What it holds goes back when it ends.
class FileMemory : public MemoryShare {
public:
    explicit FileMemory(MemoryBudget *budget) : m_budget(budget) {}
    ~FileMemory() override;
    FileMemory(const FileMemory &) = delete;
    FileMemory &operator=(const FileMemory &) = delete;

    // Room to hold pixels pixels and bytes bytes in all. Holding nothing it waits for room; holding
    // something it never waits: false when there is no room now (start_over() then).
    bool cover(int64_t pixels, int64_t bytes) override;
    // The same, but false is no cause to start over (more threads for the frames, if there is room).
    bool cover_if_room(int64_t pixels, int64_t bytes);
    // Gives back what is held beyond pixels pixels and bytes bytes (a reading needed less than the
    // claim it started with).
    void keep_only(int64_t pixels, int64_t bytes);
    // Gives back everything after a refused claim; the next first claim asks for all that was asked
    // before (twice that when the file has started over before, within the budget), so that starting
    // over ends.
    void start_over();
    // Times the file started over (for the tests).
    int restarts() const { return m_restarts; }

private:
    using Amount = MemoryBudget::Amount;
    bool claim(int64_t pixels, int64_t bytes, bool refusal_restarts);

    MemoryBudget *const m_budget;
    Amount m_held;
    Amount m_asked;  // the most asked for since the last start (the claim refused, or any before it)
    Amount m_floor;  // the next first claim's least
    int m_restarts = 0;
};
