#pragma once

#include <QString>

/// Picks one row of a code table from a typed key: looks the key up itself
/// and answers at once when exactly one row matches, says so when none
/// does, and lets the nurse choose in the search dialog (frmSearcher) when
/// several do. Each search answers true when a row was accepted; `Code` and
/// `Description` then hold it, and otherwise keep the last accepted row.
/// A failure is reported through the common error handler and answers false.
class clsSearcher
{
public:
    QString Code;
    QString Description;

    /// Receiving hospitals, by the start of their name. An empty key lists
    /// every hospital in the dialog at once.
    bool SearchHospital(const QString &key);
    /// Admission types, through the admission program's search procedure.
    bool SearchAdmissionType(const QString &key);
    /// Vessels, by the start of their name; the dialog lists every vessel
    /// by code, whatever is typed there.
    bool SearchVessel(const QString &key);

    /// How one search runs: its direct query (with one "?" for the key),
    /// the columns of code and description, what no row says, and the
    /// dialog's caption and query template.
    struct Kind
    {
        const char *directQuery;
        const char *codeField;
        const char *descriptionField;
        const char *noRowMessage;
        const char *caption;
        const char *dialogTemplate;
        bool emptyKeyOpensDialog;
        /// The direct query matches the key as the start of a name (LIKE),
        /// so the key's own "%", "_" and "[" are escaped.
        bool keyStartsAName;
    };

private:
    bool search(const Kind &kind, const QString &key);
};
