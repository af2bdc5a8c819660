#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. A broken one stops the run with a
// message, so libFuzzer keeps the input and the corpus replay test fails.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
