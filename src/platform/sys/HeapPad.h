#pragma once

// How the program's heap gives memory back to the system. A printout of
// hundreds of results, the largest ward's list or a batch of slips grows
// the heap by tens of megabytes in small steps and frees it all at its end;
// the C library's default gives the top of the heap back at once, and the
// next such step has the system find and clear every page again (on the
// tabular report of 500 results, two thirds of its time). The program keeps
// a pad instead: it grows its heap in steps of the pad, and keeps that much
// free at its top for the next step. The pad is address space; it becomes
// memory only where a step writes, and what a step wrote stays the
// program's for the next one, up to the pad.

namespace sys {

/// Sets the heap's pad for the rest of the run (where the C library is
/// glibc; nothing elsewhere). Called once at the start, before the windows
/// are made.
void keepHeapPad();

} // namespace sys
