#pragma once
// CORVID_UNTRACED marks a function of plain arithmetic over a whole buffer (a checksum, a
// merge of flag bytes, an encoder's search for its cheapest code, longest run or match) that the
// fuzzer's coverage instrumentation should leave alone. Such a loop has no branch worth
// steering towards, yet a fuzz build calls the comparison hooks for every byte, which made them
// the larger part of a target's time. The function is kept out of line, since its body inlined
// into a traced caller would be traced with it. Other compilers leave it as it is.

#if defined(__clang__)
#define CORVID_UNTRACED __attribute__((no_sanitize("coverage"), noinline))
#else
#define CORVID_UNTRACED
#endif
