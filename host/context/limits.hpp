// How long one command of a game may run and how much memory its code may
// hold; plain values, set from the command line.
#pragma once

#include <cstddef>

namespace narvel {

struct Limits {
    double step_seconds = 10;                           // 0: no limit
    std::size_t memory_bytes = std::size_t(1024) << 20; // 0: no limit
    // LuaJIT under a step limit: keep the compiler on and watch compiled code
    // through LuaJIT's profiler. Off by default: the interpreter, where the
    // hook always gets its turn, is the proven way.
    bool keep_compiler = false;
};

} // namespace narvel
