// What one key costs at the least on this machine: a process woken in poll() by the key,
// one read and one write of a small update, on a pseudo-terminal whose other side waits
// for the output as a terminal emulator does. Measured, not assumed: what the kernel
// charges for a wake-up and a system call differs from machine to machine (a virtual
// machine charges far more).
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// CPU seconds of the answering process per key, over `rounds` keys.
inline double key_floor_cpu(int rounds) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
    termios modes{};
    tcgetattr(slave, &modes);
    cfmakeraw(&modes);
    tcsetattr(slave, TCSANOW, &modes);
    static const char kUpdate[] = "\x1b[97m\x1b[44mx\x1b[39;49m\x1b(B\x1b[m";  // a letter's update
    pid_t child = fork();
    if (child == 0) {
        close(master);
        char key[16];
        for (;;) {
            pollfd fd{slave, POLLIN, 0};
            if (poll(&fd, 1, -1) < 0) continue;
            if (read(slave, key, sizeof key) <= 0) _exit(0);
            if (write(slave, kUpdate, sizeof kUpdate - 1) < 0) _exit(1);
        }
    }
    close(slave);
    auto cpu = [&] {
        std::ifstream file("/proc/" + std::to_string(child) + "/schedstat");
        double ns = 0;
        file >> ns;
        return ns / 1e9;
    };
    char reply[256];
    auto round = [&] {
        if (write(master, "a", 1) != 1) return false;
        for (size_t got = 0; got < sizeof kUpdate - 1;) {
            pollfd fd{master, POLLIN, 0};
            poll(&fd, 1, 1000);
            ssize_t n = read(master, reply, sizeof reply);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    };
    for (int i = 0; i < 20; ++i) round();  // settle
    const double start = cpu();
    bool ok = true;
    for (int i = 0; i < rounds && ok; ++i) ok = round();
    const double used = cpu() - start;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(master);
    return ok ? used / rounds : -1;
}
