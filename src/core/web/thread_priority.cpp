#include "web/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ondrel {

void lowerThreadPriority() {
#if defined(__linux__)
    // On Linux a nice value belongs to the thread named by its id, not to the whole process.
    constexpr int backgroundNice = 5;
    const auto thread = id_t(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current < backgroundNice) setpriority(PRIO_PROCESS, thread, backgroundNice);
#endif
}

}  // namespace ondrel
