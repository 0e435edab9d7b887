#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include "app/toolkit/save_leftovers.h"

namespace vektoria {

namespace {

std::array<std::array<char, PATH_MAX>, kLeftovers> gLeftover{};
std::array<volatile std::sig_atomic_t, kLeftovers> gLeftoverArmed{};
constexpr std::array<int, 3> kEndingSignals{SIGTERM, SIGHUP, SIGINT};

extern "C" void RemoveLeftoverAndEnd(int signal) {
    for (size_t i = 0; i < kLeftovers; ++i) {
        if (!gLeftoverArmed[i]) continue;
        // Pairs with the fence in ArmLeftover: the path is read only after
        // the flag that says it is complete.
        std::atomic_signal_fence(std::memory_order_acquire);
        ::unlink(gLeftover[i].data());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallLeftoverHandlers() {
    static const bool installed = [] {
        for (int sig : kEndingSignals) {
            struct sigaction now {};
            // A signal the program's caller chose to ignore stays ignored.
            if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
            struct sigaction ours {};
            ours.sa_handler = RemoveLeftoverAndEnd;
            sigemptyset(&ours.sa_mask);
            ::sigaction(sig, &ours, nullptr);
        }
        return true;
    }();
    (void)installed;
}

}  // namespace

void ArmLeftover(Leftover which, const LeftoverPath& path) {
    std::array<char, PATH_MAX>& slot = gLeftover[which];
    if (static_cast<size_t>(path.size()) >= slot.size()) return;
    InstallLeftoverHandlers();
    gLeftoverArmed[which] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // disarmed before the path changes
    std::memcpy(slot.data(), path.constData(), static_cast<size_t>(path.size()) + 1);
    // The whole path is written before the handler can see it armed: a
    // volatile flag alone does not keep the compiler from moving the copy
    // past it.
    std::atomic_signal_fence(std::memory_order_release);
    gLeftoverArmed[which] = 1;
}

void DisarmLeftover(Leftover which) { gLeftoverArmed[which] = 0; }

}  // namespace vektoria
