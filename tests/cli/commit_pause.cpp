// The tests' seam of vantorel-cli-paused, the tool built for the tests of two processes meeting in
// one folder, which must be certain of the moment they meet, and for the runs that must take the way
// of file systems without unnamed files:
//  - when VANTOREL_TEST_COMMIT_PAUSE names a FIFO, the run's first output waits there, its name checked
//    under the folder's lock and the output not yet in place, until the test has opened the FIFO for
//    writing and closed it again;
//  - with VANTOREL_TEST_NAMED_TEMPORARIES set, every output is made in a named temporary and renamed
//    into place, as where the file system makes no file without a name.
// Without the variables nothing waits and nothing changes.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "test_seams.h"

namespace {

bool has_value(const char *value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

void add_test_seams(Run &run) {
    if (has_value(std::getenv("VANTOREL_TEST_NAMED_TEMPORARIES"))) run.outputs.set_named_temporaries_only();
    const char *fifo = std::getenv("VANTOREL_TEST_COMMIT_PAUSE");
    if (!has_value(fifo)) return;
    auto paused = std::make_shared<std::atomic<bool>>(false);
    run.outputs.set_before_commit([path = std::string(fifo), paused](const std::string &) {
        if (paused->exchange(true)) return;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        for (;;) {  // until the test closes its end
            char byte;
            const ssize_t got = read(fd, &byte, 1);
            if (got == 0 || (got < 0 && errno != EINTR)) break;
        }
        close(fd);
    });
}
