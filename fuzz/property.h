#pragma once

#include <cstdio>
#include <cstdlib>

namespace vufelor::fuzz {

// A broken property is a finding: say which one, then crash so that libFuzzer keeps the input.
[[noreturn]] inline void Broken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

} // namespace vufelor::fuzz

#define FUZZ_REQUIRE(property)                                                                     \
    ((property) ? void() : ::vufelor::fuzz::Broken(#property, __FILE__, __LINE__))
