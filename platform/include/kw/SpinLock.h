// A lock for short critical sections that threads hardly ever contend for, such as taking and giving
// back pooled records a million times in a row on one thread: two atomic operations where a mutex
// costs two library calls. Meets the standard Lockable requirements (std::lock_guard works with it).
#pragma once

#include <atomic>
#include <thread>

namespace kw {

class SpinLock {
public:
    void lock() {
        while (m_flag.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

} // namespace kw
