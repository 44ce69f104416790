// The sound test plays a file through Qt's sound effect, whose sample cache
// loads on a thread of its own. When the program ends while that thread is
// still tidying up, the cache's loader objects are never freed: a leak of the
// library at exit, not of this program, and it comes and goes with the
// machine's load. The leak check of the sanitizer build leaves out what that
// library allocates; the full stacks it needs to see the library's frames
// cost little in this small test program.
#include "support/Sanitizers.h"

#ifdef STATION_ADDRESS_SANITIZER
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6Multimedia.so\n";
}
#endif
