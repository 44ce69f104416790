#pragma once

// The searcher the discharge forms share, and what the search dialogs keep
// from one showing to the next. Each search dialog is one object for the
// whole run: its window is made afresh at every showing, but the values its
// callers set (query, caption, search text) and read back (the chosen code
// and description) live on in the object, so a caller reads them after the
// window has closed.

#include <QString>

#include <memory>

class clsSearcher;

namespace modStart {

/// frmSearcher's properties.
struct SearcherDialogValues
{
    QString Query;
    QString Criteria;
    QString SearchCaption;
    bool Valid = false;
    QString Code;
    QString Description;
};

/// frmSearch's properties and its diet-remarks switch.
struct SearchDialogValues
{
    QString SearchCaption;
    QString Query;
    QString Criteria;
    QString ResultCode;
    bool Valid = false;
    bool blnSearchRemarks = false;
};

/// frmPHICRVS's search key and chosen procedure.
struct PHICRVSValues
{
    QString key;
    QString code;
    QString description;
    QString unit;
};

// X(type, name): the globals of the search dialogs, each starting empty.
#define MODSTART_SEARCH_GLOBALS(X) \
    X(std::shared_ptr<clsSearcher>, SearcherObject) \
    X(SearcherDialogValues, frmSearcherValues) \
    X(SearchDialogValues, frmSearchValues) \
    X(PHICRVSValues, frmPHICRVSValues)

#define X(type, name) inline type name{};
MODSTART_SEARCH_GLOBALS(X)
#undef X

/// The searcher of the receiving-hospital search: made on first use and
/// kept for the run, so its last code and description stay readable.
clsSearcher &Searcher();

/// Puts every global of the list above back to its start (tests only).
void resetSearchGlobalsForTests();

} // namespace modStart
