#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace Morvane {

// A text of at most N - 1 bytes in storage that never reallocates. Any thread may
// set it while another reads it: a reader retries until it sees a copy that no
// write overlapped, and writers take turns on a flag held only for the copy, so
// no reader ever makes a writer wait.
template <std::size_t N>
class FixedText {
    static_assert(N % 8 == 0 && N >= 8, "FixedText holds whole 8-byte words");

public:
    static constexpr std::size_t kCapacity = N - 1;

    FixedText() { Set(""); }
    explicit FixedText(const char* text) { Set(text); }
    FixedText(const FixedText&) = delete;
    FixedText& operator=(const FixedText&) = delete;

    void Set(const char* text)
    {
        char local[N] = {};
        if (text) {
            std::size_t n = strnlen(text, kCapacity);
            std::memcpy(local, text, n);
        }
        Store(local);
    }

    // printf-style formatting, cut to the capacity.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char local[N] = {};
        va_list args;
        va_start(args, format);
        std::vsnprintf(local, N, format, args);
        va_end(args);
        Store(local);
    }

    // Copies the text into out (always terminated); returns its length.
    std::size_t Get(char* out, std::size_t size) const
    {
        if (!out || size == 0) return 0;
        char local[N];
        Load(local);
        std::size_t n = strnlen(local, kCapacity);
        if (n >= size) n = size - 1;
        std::memcpy(out, local, n);
        out[n] = '\0';
        return n;
    }

    bool Equals(const char* text) const
    {
        char local[N];
        Load(local);
        return std::strncmp(local, text ? text : "", N) == 0;
    }

    bool Empty() const
    {
        char local[N];
        Load(local);
        return local[0] == '\0';
    }

private:
    static constexpr std::size_t kWords = N / 8;

    void Store(const char (&local)[N])
    {
        while (mWriting.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        std::uint32_t s = mSequence.load(std::memory_order_relaxed);
        mSequence.store(s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        for (std::size_t i = 0; i < kWords; ++i) {
            std::uint64_t w;
            std::memcpy(&w, local + i * 8, 8);
            mWords[i].store(w, std::memory_order_relaxed);
        }
        mSequence.store(s + 2, std::memory_order_release);
        mWriting.clear(std::memory_order_release);
    }

    void Load(char (&local)[N]) const
    {
        for (;;) {
            std::uint32_t before = mSequence.load(std::memory_order_acquire);
            if (before & 1u) {
                std::this_thread::yield();
                continue;
            }
            for (std::size_t i = 0; i < kWords; ++i) {
                std::uint64_t w = mWords[i].load(std::memory_order_relaxed);
                std::memcpy(local + i * 8, &w, 8);
            }
            std::atomic_thread_fence(std::memory_order_acquire);
            if (mSequence.load(std::memory_order_relaxed) == before) break;
        }
        local[N - 1] = '\0';
    }

    std::atomic<std::uint64_t> mWords[kWords] = {};
    std::atomic<std::uint32_t> mSequence{0};
    std::atomic_flag mWriting = ATOMIC_FLAG_INIT;
};

} // namespace Morvane
