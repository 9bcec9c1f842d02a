/*
 * Blocks the ending signals so that one detached thread can wait for them, clean up, have the
 * registered console print what is left, and end the process by the same signal.
 */
#include "ending_signals.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <system_error>
#include <thread>

#include "temporaries.h"

namespace {

// The console that a signal ending the run prints to, while there is one.
std::mutex ending_lock;
Console *ending_console = nullptr;

[[noreturn]] void take_ending_signals(sigset_t signals) {
    int number = 0;
    while (sigwait(&signals, &number) != 0) {
    }
    std::lock_guard<std::mutex> hold(ending_lock);
    // Comes before the removal, so that a conversion losing its temporary gets no failure line.
    if (ending_console != nullptr) ending_console->begin_ending();
    remove_all_temporaries();
    if (ending_console != nullptr) {
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        ending_console->print_all_on_ending();
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, number);
    // The thread inherited the signal blocked: raise() would only leave it pending and return.
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    raise(number);
    // Reached only if raise() returns; SIGINT (2) gives 130.
    _exit(128 + number);
}

}  // namespace

void take_ending_signals_on_a_thread() {
    remove_temporaries_on_signals();
    sigset_t signals;
    sigemptyset(&signals);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, number);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        std::thread(take_ending_signals, signals).detach();
    } catch (const std::system_error &) {
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
}

void print_on_ending(Console *console) {
    // Blocks for good once a signal was taken, as that thread keeps the lock: the caller cannot go
    // on to destroy the console in use.
    std::lock_guard<std::mutex> hold(ending_lock);
    ending_console = console;
}
