#pragma once
// The fuzz targets' one way to fail: say which property broke and abort, so that libFuzzer keeps
// the input and prints it. A plain assert would vanish from a build with NDEBUG.

#include <cstdio>
#include <cstdlib>

#define TQ_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
