/*
 * Creates the shared searcher on demand and resets the search dialogs' globals.
 */
#include "lookups/modStartSearch.h"

#include "lookups/clsSearcher.h"

namespace modStart {

clsSearcher &Searcher()
{
    if (!SearcherObject)
        SearcherObject = std::make_shared<clsSearcher>();
    return *SearcherObject;
}

void resetSearchGlobalsForTests()
{
#define X(type, name) name = type{};
    // SearcherObject becomes null too, so the next Searcher() call makes a new one.
    MODSTART_SEARCH_GLOBALS(X)
#undef X
}

} // namespace modStart
