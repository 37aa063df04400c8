// What the benchmarks read about a process from /proc, and the machine's load.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// CPU seconds the process has run, from the scheduler's own count (nanoseconds): the time
// on a CPU, which waiting for a busy machine does not add to.
inline double cpu_seconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    file >> ns;
    return ns / 1e9;
}

// User plus system CPU seconds of the children this process has waited for, the
// children's children they waited for included.
inline double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A field of /proc/<pid>/status in kB (VmRSS, VmHWM), or -1.
inline long status_kb(pid_t pid, const std::string& name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

// The load averages, for the record beside figures that are timed on the wall clock.
inline void print_load(const char* when) {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    std::printf("  (load average %s: %.2f %.2f %.2f on %ld cores)\n", when, one, five, fifteen,
                sysconf(_SC_NPROCESSORS_ONLN));
}
