#pragma once

#include <cstdlib>

// A broken property is a finding like a crash: stop at once so that libFuzzer
// keeps the input.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}
