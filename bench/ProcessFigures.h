#pragma once

// Process-wide figures for the one-shot modes that bench/compare.sh times from outside: CPU time
// of every thread so far, and the resident size now (to tell the work's peak from the idle size).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace benchfigures {

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// VmRSS of this process in KiB; 0 when it cannot be read.
inline long ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(status);
    return kib;
}

}  // namespace benchfigures
