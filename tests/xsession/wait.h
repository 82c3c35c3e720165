#pragma once

#include <chrono>
#include <thread>

namespace xs {

// How long the harness waits by default for something a user would see.
// Long, because CI machines are shared and a program built with the
// sanitizers starts slowly; still, every wait ends.
inline constexpr std::chrono::milliseconds kPatience {20000};

// Asks `condition` every `interval` until it holds (true) or `timeout` has
// passed (false). The condition is asked at least once.
template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds timeout = kPatience,
               std::chrono::milliseconds interval = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

} // namespace xs
