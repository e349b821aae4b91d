#pragma once
// The one thread that carries every exchange of the program over a libcurl multi handle: one
// connection cache, one DNS cache, shared TLS sessions. At most connectionCap() exchanges are
// open at once; the rest wait in a queue in the order they came. An exchange that finds no
// descriptor, socket or memory to start with goes back to the front of the queue and out again
// when another one has ended: a local shortage delays a request, it does not fail it.
#include <cstddef>

#include "web/transfer.h"

namespace ondrel {

// The most exchanges open at once under an open-file limit: room is left for the program's
// own files and for libcurl's.
size_t connectionCapFor(unsigned long long openFileLimit);

// Raises the soft open-file limit to the hard one, so that many engines at once find sockets.
void raiseOpenFileLimit();

// Tells the loop, when it runs, that a cancellation was set: it removes the exchanges that
// watch it at once.
void noticeCancellation();

}  // namespace ondrel
