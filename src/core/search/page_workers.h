#pragma once
// The threads that do the work a fetched page asks for (conversion, cutting, stripping): as
// many as there are cores, shared by every engine of every search, never the transfer loop's
// thread, and a little below the user-interface thread.
#include <functional>

namespace ondrel {

// Runs `work` on one of the page threads, in the order posted as threads come free.
void postPageWork(std::function<void()> work);

}  // namespace ondrel
