/*
 * Turns what a nurse types into a database record: a doctor, exam, diet, dosage, service, station
 * or procedure. SearchListing picks the query by kind, mostly shows a pick list, and copies the
 * chosen row into the member record of that kind, which the caller reads after a true answer.
 * Exams go through SearchExamCatalogue, which skips the list when the text already settles the
 * choice. A false answer leaves the records as they were, so they may still hold an earlier
 * choice. A connection must be set before a search.
 */
#include "components/clsCodeSearch.h"

#include "components/frmCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

#include <stdexcept>

namespace {
constexpr ComponentMember kCodeSearchMembers[] = {
    {"MTS_Server", InvokePropertyGet | InvokePropertyLet},
    {"SearchMode", InvokePropertyGet | InvokePropertyLet},
    {"Initialize_Classes", InvokeMethod},
    {"Connection", InvokePropertyGet | InvokePropertySet},
    {"CompanyName", InvokePropertyGet | InvokePropertyLet},
    {"SearchListing", InvokeMethod},
    {"DietRecord", InvokePropertyGet},
    {"DoctorRecord", InvokePropertyGet},
    {"OtherRevenueRecord", InvokePropertyGet},
    {"HSExamRecord", InvokePropertyGet},
    {"DosageRecord", InvokePropertyGet},
    {"ServiceRecord", InvokePropertyGet},
    {"OtherSectionID", InvokePropertyGet | InvokePropertyLet},
    {"LabExamRecord", InvokePropertyGet},
    {"XrayExamRecord", InvokePropertyGet},
    {"UltrasoundRecord", InvokePropertyGet},
    {"CTExamRecord", InvokePropertyGet},
    {"NuclearExamRecord", InvokePropertyGet},
    {"PTExamRecord", InvokePropertyGet},
    {"RTSExamRecord", InvokePropertyGet},
    {"StationRecord", InvokePropertyGet},
};
} // namespace

std::span<const ComponentMember> clsCodeSearch::members() const
{
    return kCodeSearchMembers;
}

void clsCodeSearch::Initialize_Classes()
{
    m_classesInitialized = true;
}

// Picks a rate by its letter, ignoring case and surrounding blanks: " c " becomes "C", index 2,
// RateC. An empty text, several characters or a letter past I ("J" is index 9) give 0, which a
// caller cannot tell from a stored rate of 0.
double clsRates::rate(const QString &letter) const
{
    const QString upper = letter.trimmed().toUpper();
    if (upper.size() != 1)
        return 0;
    // The order must follow the alphabet, since the letter's distance from A is the index.
    const double rates[] = {RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI};
    const int index = upper.at(0).unicode() - u'A';
    return index >= 0 && index < 9 ? rates[index] : 0;
}

namespace {

/// The rate columns a rated listing selects after its name and code.
const QString kRateColumns = QStringLiteral(
    "isnull(RateA, 0) AS RateA, isnull(RateB, 0) AS RateB, isnull(RateC, 0) AS RateC, isnull(RateD, 0) AS RateD, "
    "isnull(RateE, 0) AS RateE, isnull(RateF, 0) AS RateF, isnull(RateG, 0) AS RateG, isnull(RateH, 0) AS RateH, "
    "isnull(RateI, 0) AS RateI, isnull(FixRate, 'Y') AS FixRate");

// Reads by column name, so the query must have selected kRateColumns, at whatever position.
// Through the isnull in those columns a missing rate arrives as 0 and a missing FixRate as "Y".
void readRates(const db::Recordset &rows, int row, clsRates &rates)
{
    const auto value = [&](const char *name) { return rows.value(row, QLatin1String(name)).toDouble(); };
    rates.RateA = value("RateA");
    rates.RateB = value("RateB");
    rates.RateC = value("RateC");
    rates.RateD = value("RateD");
    rates.RateE = value("RateE");
    rates.RateF = value("RateF");
    rates.RateG = value("RateG");
    rates.RateH = value("RateH");
    rates.RateI = value("RateI");
    rates.FixRate = rows.value(row, QStringLiteral("FixRate")).toString().trimmed();
}

/// Shows the pick list of a listing; answers the row picked, -1 for none.
int pick(frmCodeSearch &list, const QString &text)
{
    list.Search(text);
    ui::showModal(list);
    // The answer is an index into this list's own Rows(), so callers must read the record from the
    // same list object while it is alive.
    return list.Chosen();
}

/// An exam catalogue of the department entry form: its kind, the caption of
/// its pick list, its table and key column (fixed here, never input).
struct ExamCatalogue
{
    int kind;
    const char *caption;
    const char *table;
    const char *key;
};

// A new exam kind needs a row here and its own case in the switch of SearchExamCatalogue; without
// the case its result would land in the RTS record.
constexpr ExamCatalogue kExamCatalogues[] = {
    {clsCodeSearch::ListCTExams, "Search CT Scan Exam", "BUILD_FILE..tbCoCTExam", "CTExamID"},
    {clsCodeSearch::ListLabExams, "Search Laboratory Exam", "BUILD_FILE..tbCoLabExam", "LabExamID"},
    {clsCodeSearch::ListNuclearExams, "Search Nuclear Medicine Exam", "BUILD_FILE..tbCoNucExam", "NucExamID"},
    {clsCodeSearch::ListPTExams, "Search Rehabilitation Exam", "BUILD_FILE..tbCoPTExam", "PTExamID"},
    {clsCodeSearch::ListRTSExams, "Search Pulmonary Exam", "BUILD_FILE..tbCoRTSExam", "RTSExamID"},
    {clsCodeSearch::ListUltrasoundExams, "Search Ultrasound Exam", "BUILD_FILE..tbCoUltraExam", "UltraExamID"},
    {clsCodeSearch::ListXrayExams, "Search X-Ray Exam", "BUILD_FILE..tbCoXrayExam", "XrayExamID"},
};

// Answers nullptr for a kind outside the table. SearchListing uses this both to reject unknown
// kinds and to route exams away from its own branches.
const ExamCatalogue *examCatalogue(int kind)
{
    for (const ExamCatalogue &catalogue : kExamCatalogues) {
        if (catalogue.kind == kind)
            return &catalogue;
    }
    return nullptr;
}

/// The exam a typed text stands for without a choice: the one whose code it
/// is, else the only one found; -1 when the nurse must choose.
int evidentRow(const db::Recordset &rows, const QString &typed)
{
    // Column 1 holds the code. The exact code is looked for before the rows are counted, because a
    // typed code can also begin the names of other exams: "ct1" selects the row coded "CT1" even
    // when three rows were found.
    for (int row = 0; row < rows.recordCount(); ++row) {
        if (rows.value(row, 1).toString().trimmed().compare(typed, Qt::CaseInsensitive) == 0)
            return row;
    }
    return rows.recordCount() == 1 ? 0 : -1;
}

} // namespace

// Precondition: `kind` is one of kExamCatalogues, since the lookup result is dereferenced
// unchecked. SearchListing makes sure of that before it calls.
bool clsCodeSearch::SearchExamCatalogue(const QString &text, int kind, db::Connection &database)
{
    const ExamCatalogue &catalogue = *examCatalogue(kind);
    const bool laboratory = kind == ListLabExams;
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // constant table, while the typed text is bound to the question marks. The name must stay in
    // column 0 and the code in column 1, where evidentRow and the reads below expect them. Only
    // the laboratory query asks for LabSectionID.
    const QString statement = QStringLiteral("SELECT Description, %1, ").arg(QLatin1String(catalogue.key)) + kRateColumns
                              + (laboratory ? QStringLiteral(", LabSectionID") : QString())
                              + QStringLiteral(" FROM %1 WHERE Status = 'A' AND (Description LIKE ? + '%' OR %2 = ?) "
                                               "ORDER BY Description")
                                    .arg(QLatin1String(catalogue.table), QLatin1String(catalogue.key));
    // One search serves both the first lookup and the pick list, so both follow the same rules.
    // The typed text goes in twice: prepared by likeText for the pattern on the name, and as it is
    // for the comparison with the code.
    const auto search = [&database, statement](const QString &typed) {
        return database.query(statement, {db::likeText(typed), typed});
    };
    const QString typed = text.trimmed();
    db::Recordset rows = search(typed);
    if (rows.isEmpty()) {
        // The nurse pressed Enter on a code the catalogue lacks: without a
        // word she would wait for a row that never comes.
        ui::MsgBox(QStringLiteral("No examination matches the code or name \"%1\".").arg(typed), ui::vbInformation,
                   QStringLiteral("Notification"));
        return false;
    }
    // Works on the rows already read, so a clear match costs no second query and opens no window.
    int row = evidentRow(rows, typed);
    if (row < 0) {
        frmCodeSearch list(QLatin1String(catalogue.caption), search);
        row = pick(list, typed);
        if (row < 0)
            return false;
        // The list has its own rows, perhaps for a different text typed there, and the picked
        // index counts in those. Keeping the first result would read the wrong exam.
        rows = list.Rows();
    }
    const QString name = rows.value(row, 0).toString();
    const QString code = rows.value(row, 1).toString();
    // The name field is passed separately because each record type calls it differently; code and
    // rates have the same names in all of them. It captures by reference, so it uses the row and
    // rows settled above.
    const auto fill = [&](auto &record, QString &nameField) {
        record.ResultCode = code;
        nameField = name;
        readRates(rows, row, record);
    };
    switch (kind) {
    case ListLabExams:
        fill(m_labExamRecord, m_labExamRecord.LabExam);
        // The section exists only in the laboratory query, so it is read here and not in the
        // shared fill.
        m_labExamRecord.LabSectionID = rows.value(row, QStringLiteral("LabSectionID")).toString();
        break;
    case ListXrayExams:
        fill(m_xrayExamRecord, m_xrayExamRecord.XrayExam);
        break;
    case ListUltrasoundExams:
        fill(m_ultrasoundRecord, m_ultrasoundRecord.UltraExam);
        break;
    case ListCTExams:
        fill(m_ctExamRecord, m_ctExamRecord.CTExam);
        break;
    case ListNuclearExams:
        fill(m_nuclearExamRecord, m_nuclearExamRecord.NuclearExam);
        break;
    case ListPTExams:
        fill(m_ptExamRecord, m_ptExamRecord.PTExam);
        break;
    // Of the kinds in kExamCatalogues only ListRTSExams is left for this branch.
    default:
        fill(m_rtsExamRecord, m_rtsExamRecord.RTSExam);
        break;
    }
    return true;
}

// Looks up an active doctor by exact code, without a window. False means no such doctor, and
// m_doctorRecord then keeps its earlier content; a missing connection raises db::DbError instead.
bool clsCodeSearch::FindDoctor(const QString &code)
{
    db::Connection *database = connection();
    if (!database)
        throw db::DbError(QStringLiteral("The code-search component has no database connection."),
                          QStringLiteral("clsCodeSearch"));
    const db::Recordset rows = database->query(
        QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor "
                       "WHERE Status = 'A' AND DoctorID = ?"),
        {code.trimmed()});
    if (rows.eof())
        return false;
    // The code is column 0 here, but column 1 in the doctor list of SearchListing, so the two sets
    // of column numbers must not be interchanged.
    m_doctorRecord.ResultCode = rows.value(0, 0).toString().trimmed();
    m_doctorRecord.LastName = rows.value(0, 1).toString();
    m_doctorRecord.FirstName = rows.value(0, 2).toString();
    m_doctorRecord.MiddleName = rows.value(0, 3).toString();
    return true;
}

// Settles a doctor code that was typed but not yet looked up. On true the doctor is in
// m_doctorRecord; the text of the box itself is not changed here. `boxName` only serves the
// message.
bool clsCodeSearch::TakeOpenDoctorCode(QLineEdit *box, const QString &boxName)
{
    const QString code = box->text().trimmed();
    // The list opens only if the exact code is unknown, with the code as its search text. Closing
    // it without a choice leads to the message below.
    if (FindDoctor(code) || SearchListing(code, ListDoctors))
        return true;
    ui::MsgBox(QStringLiteral("No doctor has the code %1 typed in %2. Please choose the doctor with Enter or the "
                              "search button.")
                   .arg(code, boxName),
               ui::vbInformation, QStringLiteral("Notification"));
    // Focus and selection put the nurse back on the rejected code, so that her next keystroke
    // replaces it.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

bool clsCodeSearch::SearchListing(const QString &text, int kind)
{
    // Unknown kinds are refused first, even without a connection. The diet search at the end
    // relies on this: it has no test of its own and takes whatever kind is left.
    if (kind != ListDiets && kind != ListDoctors && kind != ListOtherRevenue && kind != ListDosages
        && kind != ListHSExams && kind != ListServices && kind != ListStations && !examCatalogue(kind))
        throw std::invalid_argument("The code search has no listing of kind " + std::to_string(kind) + ".");
    db::Connection *database = connection();
    if (!database)
        throw db::DbError(QStringLiteral("The code-search component has no database connection."),
                          QStringLiteral("clsCodeSearch"));
    // Exams leave here, before the branches below that always open a list.
    if (examCatalogue(kind))
        return SearchExamCatalogue(text, kind, *database);
    if (kind == ListDoctors) {
        // Doctors by their name as the forms show it, "LAST, FIRST", or by
        // the start of their code, which the doctors' code boxes hold.
        frmCodeSearch list(QStringLiteral("Search Doctor"), [database](const QString &typed) {
            // The pattern runs over the joined name, so "CRUZ, A" finds "CRUZ, ANA", while
            // "CRUZ,A" without the blank does not. Codes match by their beginning too, which is
            // why likeText is applied to both values. The name parts are also selected singly,
            // because the joined text cannot be split back reliably.
            return database->query(
                QStringLiteral("SELECT isnull(LastName,'') + ', ' + isnull(FirstName,'') AS Doctor, DoctorID, "
                               "LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor "
                               "WHERE Status = 'A' AND (isnull(LastName,'') + ', ' + isnull(FirstName,'') LIKE ? + '%' "
                               "OR DoctorID LIKE ? + '%') "
                               "ORDER BY LastName, FirstName"),
                {db::likeText(typed), db::likeText(typed)});
        });
        const int row = pick(list, text);
        if (row < 0)
            return false;
        const db::Recordset &rows = list.Rows();
        // Column 0 is the joined name made for display, so the record is filled from column 1
        // onwards.
        m_doctorRecord.ResultCode = rows.value(row, 1).toString().trimmed();
        m_doctorRecord.LastName = rows.value(row, 2).toString();
        m_doctorRecord.FirstName = rows.value(row, 3).toString();
        m_doctorRecord.MiddleName = rows.value(row, 4).toString();
        return true;
    }
    if (kind == ListOtherRevenue) {
        // The caller must set OtherSectionID first, as it limits the procedures found. The lambda
        // holds a copy, so every search made in this list uses the same section.
        const QString section = m_otherSectionID;
        frmCodeSearch list(QStringLiteral("Search Procedure"), [database, section](const QString &typed) {
            return database->query(QStringLiteral("SELECT OtherRevenue, OtherRevenueID, ") + kRateColumns
                                       + QStringLiteral(" FROM BUILD_FILE..tbCoOtherRevenue WHERE SectionID = ? AND "
                                                        "Status = 'A' AND (OtherRevenue LIKE ? + '%' OR "
                                                        "OtherRevenueID = ?) ORDER BY OtherRevenue"),
                                   {section, db::likeText(typed), typed});
        });
        const int row = pick(list, text);
        if (row < 0)
            return false;
        const db::Recordset &rows = list.Rows();
        m_otherRevenueRecord.OtherRevenue = rows.value(row, 0).toString();
        m_otherRevenueRecord.ResultCode = rows.value(row, 1).toString();
        // The rate columns follow name and code in the query and are found by name, so their
        // position does not matter.
        readRates(rows, row, m_otherRevenueRecord);
        return true;
    }
    if (kind == ListHSExams) {
        frmCodeSearch list(QStringLiteral("Search Heart Station Exam"), [database](const QString &typed) {
            // Heart station exams carry the same rates as the catalogues above, but are not in
            // kExamCatalogues, so the list opens even when a single exam matches.
            return database->query(QStringLiteral("SELECT Description, HSExamID, ") + kRateColumns
                                       + QStringLiteral(" FROM BUILD_FILE..tbCoHSExam WHERE Status = 'A' AND "
                                                        "(Description LIKE ? + '%' OR HSExamID = ?) ORDER BY Description"),
                                   {db::likeText(typed), typed});
        });
        const int row = pick(list, text);
        if (row < 0)
            return false;
        const db::Recordset &rows = list.Rows();
        m_hsExamRecord.HSExam = rows.value(row, 0).toString();
        m_hsExamRecord.ResultCode = rows.value(row, 1).toString();
        readRates(rows, row, m_hsExamRecord);
        return true;
    }
    if (kind == ListDosages) {
        frmCodeSearch list(QStringLiteral("Search Dosage"), [database](const QString &typed) {
            // A dosage without a frequency counts as 1; a stored 0 stays 0.
            return database->query(QStringLiteral("SELECT Dosage, DosageID, isnull(Frequency, 1) AS Frequency "
                                                  "FROM BUILD_FILE..tbCoDosage WHERE Status = 'A' AND "
                                                  "(Dosage LIKE ? + '%' OR DosageID = ?) ORDER BY Dosage"),
                                   {db::likeText(typed), typed});
        });
        const int row = pick(list, text);
        if (row < 0)
            return false;
        const db::Recordset &rows = list.Rows();
        m_dosageRecord.Dosage = rows.value(row, 0).toString();
        m_dosageRecord.ResultCode = rows.value(row, 1).toString();
        m_dosageRecord.Frequency = rows.value(row, 2).toDouble();
        return true;
    }
    if (kind == ListServices) {
        // A service by the start of its name or by its exact code.
        frmCodeSearch list(QStringLiteral("Search Service"), [database](const QString &typed) {
            return database->query(QStringLiteral("SELECT Service, ServiceID FROM BUILD_FILE..tbCoService WHERE "
                                                  "Status = 'A' AND (Service LIKE ? + '%' OR ServiceID = ?) "
                                                  "ORDER BY Service"),
                                   {db::likeText(typed), typed});
        });
        const int row = pick(list, text);
        if (row < 0)
            return false;
        // The query returns just name and code, so there are no rates to read for a service.
        m_serviceRecord.Service = list.Rows().value(row, 0).toString();
        m_serviceRecord.ResultCode = list.Rows().value(row, 1).toString();
        return true;
    }
    if (kind == ListStations) {
        frmCodeSearch list(QStringLiteral("Search Station"), [database](const QString &typed) {
            // A station whose status is null is listed as active. The other listings compare
            // Status directly, and there a null drops the row.
            return database->query(QStringLiteral("SELECT Station, StationID FROM BUILD_FILE..tbCoStation "
                                                  "WHERE isnull(STATUS, 'A') = 'A' AND (Station LIKE ? + '%' OR "
                                                  "StationID = ?) ORDER BY Station"),
                                   {db::likeText(typed), typed});
        });
        const int row = pick(list, text);
        if (row < 0)
            return false;
        const db::Recordset &rows = list.Rows();
        m_stationRecord.Station = rows.value(row, 0).toString();
        m_stationRecord.ResultCode = rows.value(row, 1).toString();
        return true;
    }
    // Only ListDiets gets this far. Diets are searched by name alone, so there is one value to
    // bind and typing a DietID finds nothing unless a diet's name begins with it.
    frmCodeSearch list(QStringLiteral("Search Diet"), [database](const QString &typed) {
        return database->query(QStringLiteral("SELECT Diet, DietID, Remarks FROM BUILD_FILE..tbCoDiet "
                                              "WHERE Status = 'A' AND Diet LIKE ? + '%' ORDER BY Diet"),
                               {db::likeText(typed)});
    });
    // As in the other branches, -1 means nothing was picked, and the method returns before it
    // touches the record.
    const int row = pick(list, text);
    if (row < 0)
        return false;
    const db::Recordset &rows = list.Rows();
    m_dietRecord.Diet = rows.value(row, 0).toString();
    m_dietRecord.ResultCode = rows.value(row, 1).toString();
    m_dietRecord.Remarks = rows.value(row, 2).toString();
    return true;
}
