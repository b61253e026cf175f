// Blocks of fresh memory mapped ahead: one shelf per block size, each holding at most one block,
// which a thread of its own fills again after every take. The shelves hand blocks over through
// atomics alone, so a take never waits, and a child forked from this process (whose copy has no
// such thread) simply maps its blocks itself.
#include "Prefault.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace kolm {

namespace {

void* Map(std::size_t n) {
    void* p = std::calloc(n, 1);
    if (!p) throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (std::uintptr_t(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(p) + n) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); // older kernels: no effect
#endif
    return p;
}

class TSupply {
public:
    TSupply() {
        try {
            FThread = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread: every block is mapped when it is asked for.
        }
    }
    TSupply(const TSupply&) = delete;
    TSupply& operator=(const TSupply&) = delete;

    void* Take(std::size_t n) {
        void* p = nullptr;
        if (TShelf* s = ShelfFor(n)) p = s->Ready.exchange(nullptr);
        Ask();
        return p ? p : Map(n);
    }

private:
    struct TShelf {
        std::atomic<std::size_t> Size{0}; // 0: not in use yet
        std::atomic<void*> Ready{nullptr};
    };

    // The shelf of blocks of n bytes, taken for them if need be; nullptr when every shelf serves
    // another size.
    TShelf* ShelfFor(std::size_t n) {
        for (TShelf& s : FShelves) {
            std::size_t size = s.Size.load();
            if (size == 0 && s.Size.compare_exchange_strong(size, n)) return &s;
            if (size == n) return &s;
        }
        return nullptr;
    }
    void Ask() {
        FAsked.fetch_add(1);
        FAsked.notify_one();
    }
    // Only this thread fills a shelf; a take only empties it.
    void Work() {
        for (;;) {
            const std::uint32_t seen = FAsked.load();
            for (TShelf& s : FShelves) {
                const std::size_t n = s.Size.load();
                if (n == 0 || s.Ready.load()) continue;
                try {
                    s.Ready.store(Map(n));
                } catch (const std::bad_alloc&) {
                    // The taker maps its block itself, and meets the shortage there.
                }
            }
            FAsked.wait(seen);
        }
    }

    std::array<TShelf, 4> FShelves;
    std::atomic<std::uint32_t> FAsked{0};
    std::thread FThread;
};

} // namespace

void* NewMappedBlock(std::size_t n, bool more) {
    if (!more) return Map(n);
    // Never destroyed: the thread lives as long as the process, and a process that ends (or a
    // child forked from it, which has no such thread) never waits for it.
    static TSupply* const supply = new TSupply;
    return supply->Take(n);
}

} // namespace kolm
