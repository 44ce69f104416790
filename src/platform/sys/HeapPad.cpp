#include "platform/sys/HeapPad.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sys {

void keepHeapPad()
{
#if defined(__GLIBC__)
    // 64 MB: the tabular report of 500 results grows the heap by about that
    // much; with a quarter of it the report still spent half its time on
    // the pages given back and taken again.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

} // namespace sys
