#pragma once
// Background work (transfers, page work) runs a little below the user-interface thread, so a
// many-engine search can never take the cores from the window.
namespace ondrel {

// Lowers the calling thread's scheduling priority one step; does nothing where it cannot.
void lowerThreadPriority();

}  // namespace ondrel
