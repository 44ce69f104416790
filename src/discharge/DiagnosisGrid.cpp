#include "discharge/DiagnosisGrid.h"

#include "components/ICDCodeSearch.h"
#include "components/KeyPress.h"
#include "discharge/CaseRateTag.h"
#include "discharge/frmSpecificProcedure.h"
#include "lookups/CaseRateCatalogue.h"
#include "lookups/CaseRateLookups.h"
#include "lookups/frmPHICRVS.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace dischargeOrder {

namespace DiagnosisGrid_detail {

constexpr qint64 kPackageColor = 0xFF0000; // blue
constexpr qint64 kNoPackageColor = 0x0000FF; // red
constexpr qint64 kBlackText = 0;

/// A fee cell's number: commas removed, anything that is no number 0.
double feeValue(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const double value = digits.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

QString caption(bool firstTagged)
{
    return firstTagged ? QStringLiteral("Case Rate 1 Doctor:") : QStringLiteral("Attending Doctor:");
}

/// Enables the grid again however the key's handling ends.
struct GridDisabled
{
    explicit GridDisabled(QWidget *grid) : grid(grid) { grid->setEnabled(false); }
    ~GridDisabled() { grid->setEnabled(true); }
    QWidget *grid;
};

} // namespace DiagnosisGrid_detail

using caseRateTag::Tag;
namespace detail = DiagnosisGrid_detail;

QString caseRateFeeText(const QString &amount)
{
    return ui::formatNumber(detail::feeValue(amount), QStringLiteral("#,###"));
}

DiagnosisGrid::DiagnosisGrid(Parts parts, State state, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_state(state)
{
    m_menu = new QMenu(m_parts.grid);
    m_menu->setObjectName(QStringLiteral("mnuPop"));
    const char *const names[] = {"mnuCase1", "mnuCase2", "mnuUntag", "mnuEdit", "mnuEditRVS"};
    const char *const captions[] = {"PHIC First Case Rate", "PHIC Second Case Rate", "Untag", "Edit ICD Description",
                                    "Edit RVS Description"};
    for (int i = 0; i < 5; ++i) {
        m_items[i] = m_menu->addAction(QLatin1String(captions[i]));
        m_items[i]->setObjectName(QLatin1String(names[i]));
    }
}

DiagnosisGrid::~DiagnosisGrid() = default;

bool DiagnosisGrid::zorv() const
{
    return !editor() && modStart::ClientName == QLatin1String("ZORV");
}

bool DiagnosisGrid::searchesRVS() const
{
    return !editor() && modStart::Parameters().HBPSSearchRVS();
}

void DiagnosisGrid::notify(const QString &text, int icon) const
{
    if (editor())
        ui::MsgBox(text, icon, QStringLiteral("Notification"));
    else
        modStart::ShowCustomMessage(text);
}

void DiagnosisGrid::layOutColumns()
{
    ui::FlexGrid &grid = *m_parts.grid;
    grid.Clear();
    grid.setCols(9);
    grid.setRows(3);
    const int widths[] = {0, 1000, 1000, 4300, 1000, 4000, 1000, 1000, 2000};
    const char *const headers[] = {"", "ICD", "RVS Code", "Description/Diagnosis", "RUV Pts.", "Case Rate/Subgroup",
                                   "Hosp. Fee", "Prof. Fee", "Operation Date"};
    for (int c = 0; c < 9; ++c) {
        grid.setColWidth(c, widths[c]);
        grid.setTextMatrix(0, c, QLatin1String(headers[c]));
    }
    grid.setRow(1);
    grid.setCol(kICD);
}

bool DiagnosisGrid::isEditable() const
{
    return !m_parts.editLock || m_parts.editLock->isEnabled();
}

void DiagnosisGrid::refuseLocked() const
{
    ui::MsgBox(lockedText(), ui::vbInformation, QStringLiteral("Notification"));
}

QString DiagnosisGrid::rowText(int col) const
{
    return m_parts.grid->TextMatrix(m_parts.grid->Row(), col);
}

void DiagnosisGrid::setRowText(int col, const QString &text)
{
    m_parts.grid->setTextMatrix(m_parts.grid->Row(), col, text);
}

void DiagnosisGrid::cancelEntry()
{
    if (m_state.blnCanceled)
        *m_state.blnCanceled = true;
}

void DiagnosisGrid::setCase1Caption(bool tagged)
{
    if (m_parts.lblCase1)
        m_parts.lblCase1->setText(detail::caption(tagged));
}

void DiagnosisGrid::clearAmounts(FeeList *doctors, bool firstRowOnly)
{
    if (doctors)
        doctors->clearAmounts(firstRowOnly);
}

void DiagnosisGrid::setCase2Enabled(bool on)
{
    if (m_parts.case2Doctors)
        m_parts.case2Doctors->grid().setEnabled(on);
}

QString DiagnosisGrid::packageOfRow(int row, modStart::CaseRateAnswers &answers) const
{
    const QString rvs = m_parts.grid->TextMatrix(row, kRVS);
    if (!rvs.isEmpty())
        return answers.packageByRVS(rvs);
    const QString icd = m_parts.grid->TextMatrix(row, kICD);
    return icd.isEmpty() ? QString() : answers.packageByICD(icd);
}

void DiagnosisGrid::writeFees(int row, const QString &package, int caseType, modStart::CaseRateAnswers &answers)
{
    const bool known = !package.isEmpty();
    m_parts.grid->setTextMatrix(row, kHospitalFee, known ? caseRateFeeText(answers.hospitalFee(package, caseType)) : QString());
    m_parts.grid->setTextMatrix(row, kProfessionalFee,
                                known ? caseRateFeeText(answers.professionalFee(package, caseType)) : QString());
}

void DiagnosisGrid::colorCaseRateText(int row)
{
    const QString name = m_parts.grid->TextMatrix(row, kCaseRate);
    const bool package = !name.isEmpty() && name != noCaseRateText();
    m_parts.grid->setCellForeColor(row, kCaseRate, package ? detail::kPackageColor : detail::kNoPackageColor);
}

bool DiagnosisGrid::isPosted(const QString &rvs) const
{
    const ui::FlexGrid *posted = m_parts.postedProcedures;
    if (!posted)
        return false;
    for (int r = 1; r < posted->Rows(); ++r) {
        if (posted->TextMatrix(r, 0) == rvs)
            return true;
    }
    return false;
}

// ---- Loading -------------------------------------------------------------

void DiagnosisGrid::LoadICDDiagnoses()
{
    ui::FlexGrid &grid = *m_parts.grid;
    m_catalogue.reset();
    const db::Recordset stored =
        db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {m_idNum});
    m_loadStatements = 1;
    const bool any = !stored.eof();
    if (!any) {
        setCase1Caption(false);
    } else {
        // The procedure's rows are the data rows, its columns from column 1
        // (the ICD code first); columns it does not fill stay empty.
        grid.setRows(stored.recordCount() + 1);
        for (int r = 0; r < stored.recordCount(); ++r) {
            for (int f = 0; f < stored.fieldCount() && f + 1 < grid.Cols(); ++f)
                grid.setTextMatrix(r + 1, f + 1, ui::displayText(stored.value(r, f)));
        }
    }
    if (grid.Rows() < 11)
        grid.setRows(10);
    if (!any)
        return;

    // Everything the rows ask of the case-rate tables, read at once.
    QStringList icdCodes;
    for (int r = 1; r < grid.Rows(); ++r)
        icdCodes << grid.TextMatrix(r, kICD);
    QStringList rvsCodes;
    if (m_parts.postedProcedures) {
        for (int r = 1; r < m_parts.postedProcedures->Rows(); ++r)
            rvsCodes << m_parts.postedProcedures->TextMatrix(r, 0);
    }
    // Kept for the posted operations, which go below with the same answers.
    m_catalogue = std::make_unique<modStart::CaseRateCatalogue>(m_idNum, icdCodes, rvsCodes);
    modStart::CaseRateCatalogue &answers = *m_catalogue;
    m_loadStatements += answers.statements();

    if (!zorv())
        setCase1Caption(false);
    for (int i = 1; i < grid.Rows(); ++i) {
        const QString code = grid.TextMatrix(i, kICD);
        if (code.isEmpty())
            continue;
        const QString package = answers.packageByICD(code);
        grid.setTextMatrix(i, kCaseRate, answers.packageName(package));
        grid.setTextMatrix(i, kHospitalFee, caseRateFeeText(answers.hospitalFee(package, modStart::kFirstCaseRate)));
        grid.setTextMatrix(i, kProfessionalFee,
                           caseRateFeeText(answers.professionalFee(package, modStart::kFirstCaseRate)));
        QString description = answers.storedICDDescription(code, m_idNum);
        if (description.isEmpty())
            description = package.isEmpty() ? answers.icdDescription(code) : answers.caseRateICDDescription(code);
        grid.setTextMatrix(i, kDescription, description);
        grid.setTextMatrix(i, kDescriptionKept, description);
        if (grid.TextMatrix(i, kCaseRate).isEmpty())
            grid.setTextMatrix(i, kCaseRate, noCaseRateText());
        colorCaseRateText(i);
        if (!zorv())
            applyStoredDetails(code, i, answers);
    }
    grid.setCol(kICD);
}

void DiagnosisGrid::applyStoredDetails(const QString &code, int row, modStart::CaseRateAnswers &answers)
{
    ui::FlexGrid &grid = *m_parts.grid;
    const std::optional<modStart::StoredDiagnosisCodes> stored = answers.storedByICD(code, m_idNum);
    if (!stored)
        return;
    const QString rvs = stored->RVS;
    if (!rvs.isEmpty()) {
        // An operation no longer posted leaves the row as a diagnosis, untagged.
        if (!isPosted(rvs))
            return;
        grid.setTextMatrix(row, kRVS, rvs);
        const QString storedDescription = answers.storedRVSDescription(rvs, m_idNum);
        grid.setTextMatrix(row, kDescription, storedDescription.isEmpty() ? answers.rvsDescription(rvs) : storedDescription);
        grid.setTextMatrix(row, kRUV, answers.rvsUnit(rvs));
        grid.setTextMatrix(row, kCaseRate, answers.rvsPackageName(rvs));
        colorCaseRateText(row);
        writeFees(row, answers.packageByRVS(rvs), modStart::kFirstCaseRate, answers);
    }
    const Tag tag = caseRateTag::tagOfCaseType(stored->CaseType);
    if (tag == Tag::First) {
        setCase1Caption(true);
        caseRateTag::setTag(grid, row, Tag::First);
    } else if (tag == Tag::Second) {
        caseRateTag::setTag(grid, row, Tag::Second);
        setCase2Enabled(true);
        const QString package = rvs.isEmpty() ? answers.packageByICD(grid.TextMatrix(row, kICD)) : answers.packageByRVS(rvs);
        writeFees(row, package, modStart::kSecondCaseRate, answers);
    }
}

void DiagnosisGrid::AddPostedProcedures()
{
    ui::FlexGrid &grid = *m_parts.grid;
    const ui::FlexGrid *posted = m_parts.postedProcedures;
    if (!posted)
        return;
    std::unique_ptr<modStart::CaseRateCatalogue> answers = std::move(m_catalogue);
    if (!answers) {
        QStringList rvsCodes;
        for (int r = 1; r < posted->Rows(); ++r)
            rvsCodes << posted->TextMatrix(r, 0);
        answers = std::make_unique<modStart::CaseRateCatalogue>(m_idNum, QStringList{}, rvsCodes);
        m_loadStatements += answers->statements();
    }

    int n = 1;
    while (n < grid.Rows() && !grid.TextMatrix(n, kICD).isEmpty())
        ++n;
    for (int j = 1; j < posted->Rows(); ++j) {
        const QString code = posted->TextMatrix(j, 0);
        if (code.isEmpty())
            continue;
        bool listed = false;
        for (int r = 1; r < grid.Rows() && !listed; ++r)
            listed = grid.TextMatrix(r, kRVS) == code;
        if (listed)
            continue;
        if (n >= grid.Rows())
            grid.setRows(n + 1);
        if (n == grid.Rows() - 1)
            grid.setRows(grid.Rows() + 1);
        grid.setTextMatrix(n, kRVS, code);
        if (editor()) {
            grid.setTextMatrix(n, kDescription, posted->TextMatrix(j, 1));
            grid.setTextMatrix(n, kRUV, posted->TextMatrix(j, 2));
        } else {
            grid.setTextMatrix(n, kRUV, posted->TextMatrix(j, 1));
        }
        grid.setTextMatrix(n, kCaseRate, answers->rvsPackageName(code));
        colorCaseRateText(n);
        // The amounts posted, not the package's.
        grid.setTextMatrix(n, kHospitalFee, caseRateFeeText(posted->TextMatrix(j, 4)));
        grid.setTextMatrix(n, kProfessionalFee, caseRateFeeText(posted->TextMatrix(j, 5)));
        applyStoredTag(QString(), code, n, *answers);
        ++n;
    }
    grid.setCol(kICD);
    emit rowsChanged();
}

void DiagnosisGrid::applyStoredTag(const QString &icd, const QString &rvs, int row, modStart::CaseRateAnswers &answers)
{
    std::optional<modStart::StoredDiagnosisCodes> stored;
    if (!icd.isEmpty())
        stored = answers.storedByICD(icd, m_idNum);
    else if (!rvs.isEmpty())
        stored = answers.storedByRVS(rvs, m_idNum);
    if (!stored)
        return;
    ui::FlexGrid &grid = *m_parts.grid;
    const Tag tag = caseRateTag::tagOfCaseType(stored->CaseType);
    if (tag == Tag::First) {
        caseRateTag::setTag(grid, row, Tag::First);
        setCase1Caption(true);
    } else if (tag == Tag::Second) {
        caseRateTag::setTag(grid, row, Tag::Second);
        setCase2Enabled(true);
        const QString package = stored->RVS.isEmpty() ? answers.packageByICD(grid.TextMatrix(row, kICD))
                                                      : answers.packageByRVS(stored->RVS);
        writeFees(row, package, modStart::kSecondCaseRate, answers);
    }
}

// ---- Entry ---------------------------------------------------------------

void DiagnosisGrid::mshflxICD_Click()
{
    if (!isEditable()) {
        refuseLocked();
        return;
    }
    ui::FlexGrid &grid = *m_parts.grid;
    const int row = grid.Row();
    const int col = grid.Col();
    if (row >= 1 && (col == kICD || (col == kRVS && searchesRVS()))) {
        PositionDiagEntryBox(col, row);
        m_parts.entry->setFocus();
        m_parts.entry->end(false);
    } else {
        m_parts.entry->hide();
    }
}

void DiagnosisGrid::PositionDiagEntryBox(int col, int row)
{
    ui::FlexGrid &grid = *m_parts.grid;
    QLineEdit &box = *m_parts.entry;
    const QRect cell = grid.cellRect(row, col);
    if (!cell.isEmpty()) {
        const QPoint at = grid.mapTo(box.parentWidget(), cell.topLeft());
        box.setGeometry(at.x(), at.y(), qMax(1, cell.width() - 1), cell.height());
    }
    box.show();
    box.raise();
    box.setText(grid.TextMatrix(row, col));
}

void DiagnosisGrid::searchRow(int row)
{
    if (!isEditable()) {
        refuseLocked();
        return;
    }
    ui::FlexGrid &grid = *m_parts.grid;
    if (row < 1 || row >= grid.Rows())
        return;
    grid.setCol(kICD);
    grid.setRow(row);
    m_parts.entry->clear();
    m_parts.entry->hide();
    int key = Qt::Key_Return;
    txtDiagEntry_KeyDown(key, 0);
    grid.setCol(kDescription);
}

void DiagnosisGrid::txtDiagEntry_KeyPress(int &KeyAscii)
{
    if (modStart::KeyPressHelper)
        KeyAscii = modStart::KeyPressHelper->AllUppers(KeyAscii);
    else if (KeyAscii > 0)
        KeyAscii = QChar(char16_t(KeyAscii)).toUpper().unicode();
}

void DiagnosisGrid::txtDiagEntry_KeyUp(int &KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    if (m_parts.entry->isVisible() && m_parts.entry->text() != m_parts.grid->Text())
        ClearDiagnosisRow();
}

void DiagnosisGrid::txtDiagEntry_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != Qt::Key_Return)
        return;
    // No click reaches the grid while a code is being looked up.
    detail::GridDisabled disabled(m_parts.grid);
    try {
        const QString text = m_parts.entry->text();
        if (!text.isEmpty() && text.size() < 3) {
            notify(editor() ? QStringLiteral("Please enter at least three characters for the keyword.")
                            : QStringLiteral("Please enter at least three characters for the search keyword."),
                   ui::vbInformation);
            return;
        }
        const int row = m_parts.grid->Row();
        const int col = m_parts.grid->Col();
        if (col == kICD)
            enterICD(row);
        else if (col == kRVS && searchesRVS())
            enterRVS(row);
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void DiagnosisGrid::enterICD(int r)
{
    if (!modStart::ICDSearch)
        throw std::runtime_error("The ICD code search is not available.");
    ICDCodeSearch &search = *modStart::ICDSearch;
    search.clsICD().isphilhealth = true;
    search.clsICD().SetNoSimilarSound = true;
    if (!search.ValidateICDCode(m_parts.entry->text(), QStringLiteral("Diagnosis")))
        return;
    const QString code = search.ICDCode().trimmed();
    if (IsICDCodeListed(code, r)) {
        if (editor())
            notify(modStart::liveCaseRateAnswers().icdDescription(code).toUpper() +
                       QStringLiteral(" diagnosis is already selected. Please double-check the code."),
                   ui::vbInformation);
        else
            modStart::ShowCustomMessage(code.toUpper() + QStringLiteral(" is already selected. Please double-check the code."));
        return;
    }
    if (m_state.blnCanceled)
        *m_state.blnCanceled = false;

    ui::FlexGrid &grid = *m_parts.grid;
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    const QString description = answers.caseRateICDDescription(code).trimmed();
    const QString package = answers.packageByICD(code);
    // A row that holds an operation keeps the operation's description in
    // view; the diagnosis's own goes into the hidden column.
    const int descriptionCol = !grid.TextMatrix(r, kRVS).isEmpty() && !zorv() ? kDescriptionKept : kDescription;
    if (editor()) {
        // The editor keeps no description of its own on an operation row.
        if (descriptionCol == kDescription)
            grid.setTextMatrix(r, kDescription, package.isEmpty() ? answers.icdDescription(code).trimmed() : description);
    } else if (!package.isEmpty()) {
        frmSpecificDiagnosis dialog(*this, grid.window());
        if (modStart::LoadSubDescriptions(description, code, modStart::kProbeSubDescriptions, *dialog.flxDiagnoses)) {
            dialog.txtICD->setText(code);
            dialog.SplitDiagnosis(description, code);
            ui::showModal(dialog);
        } else {
            grid.setTextMatrix(r, descriptionCol, description);
        }
    } else {
        grid.setTextMatrix(r, descriptionCol, answers.icdDescription(code).trimmed());
    }
    if (m_state.blnCanceled && *m_state.blnCanceled)
        return;

    if (!zorv() && grid.TextMatrix(r, kRVS).isEmpty()) {
        dropTagOfRow(r);
        grid.setCol(kICD);
        if (!package.isEmpty()) {
            if (grid.TextMatrix(r, kDescription).isEmpty())
                return;
            grid.setTextMatrix(r, kCaseRate, answers.packageName(package));
            writeFees(r, package, modStart::kFirstCaseRate, answers);
            grid.setCellForeColor(r, kCaseRate, detail::kPackageColor);
        } else {
            grid.setTextMatrix(r, kCaseRate, noCaseRateText());
            grid.setTextMatrix(r, kHospitalFee, QString());
            grid.setTextMatrix(r, kProfessionalFee, QString());
            grid.setCellForeColor(r, kCaseRate, detail::kNoPackageColor);
        }
        grid.setCol(kICD);
    }
    grid.setTextMatrix(r, kICD, code);

    // An empty row always follows the entries. A code entered on any other
    // row stays where the nurse put it.
    if (r == grid.Rows() - 1) {
        grid.setRows(grid.Rows() + 1);
        if (grid.Rows() > 10)
            grid.setTopRow(grid.Rows() - 8);
        emit rowsChanged();
    }
    m_parts.entry->hide();
    grid.setCol(kDescription);
    if (!zorv())
        ShowCaseRateTotals();
}

void DiagnosisGrid::dropTagOfRow(int row)
{
    releaseTag(caseRateTag::tagOf(*m_parts.grid, row, kICD));
    caseRateTag::setTag(*m_parts.grid, row, Tag::None);
}

void DiagnosisGrid::releaseTag(Tag tag)
{
    if (tag == Tag::First) {
        setCase1Caption(false);
        clearAmounts(m_parts.case1Doctors, true);
    } else if (tag == Tag::Second) {
        setCase2Enabled(false);
        clearAmounts(m_parts.case2Doctors, true);
    }
}

void DiagnosisGrid::enterRVS(int r)
{
    ui::FlexGrid &grid = *m_parts.grid;
    const QString text = m_parts.entry->text();
    const QString description = modStart::liveCaseRateAnswers().rvsDescription(text);
    if (!description.isEmpty()) {
        grid.setTextMatrix(r, kRVS, text);
        grid.setTextMatrix(r, kRUV, description);
        if (!grid.TextMatrix(r, kRUV).isEmpty()) {
            m_parts.entry->hide();
            grid.setCol(kDescription);
        }
    } else {
        frmPHICRVS &search = ui::form<frmPHICRVS>();
        search.SetKey(text);
        ui::showModal(search);
        const QString code = frmPHICRVS::PHICCode();
        grid.setTextMatrix(r, kRVS, code);
        grid.setTextMatrix(r, kRUV, frmPHICRVS::PHICDescription());
        if (!code.isEmpty()) {
            m_parts.entry->hide();
            grid.setCol(kDescription);
        }
        ui::unload<frmPHICRVS>();
    }
    const QString code = grid.TextMatrix(r, kRVS);
    if (IsRVSCodeListed(code, r)) {
        modStart::ShowCustomMessage(code.toUpper() + QStringLiteral(" already exists. Please double-check the code."));
        grid.setTextMatrix(r, kRVS, QString());
        grid.setTextMatrix(r, kRUV, QString());
    }
}

bool DiagnosisGrid::isListed(int col, const QString &code, int row) const
{
    for (int r = 1; r < m_parts.grid->Rows(); ++r) {
        const QString listed = m_parts.grid->TextMatrix(r, col);
        if (r != row && !listed.isEmpty() && listed.compare(code, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DiagnosisGrid::IsICDCodeListed(const QString &code, int row) const
{
    return isListed(kICD, code, row);
}

bool DiagnosisGrid::IsRVSCodeListed(const QString &code, int row) const
{
    return isListed(kRVS, code, row);
}

void DiagnosisGrid::ClearDiagnosisRow()
{
    ui::FlexGrid &grid = *m_parts.grid;
    const int r = grid.Row();
    const int col = grid.Col();
    if (col == kICD) {
        grid.setTextMatrix(r, kICD, QString());
        grid.setTextMatrix(r, kDescriptionKept, QString());
        if (grid.TextMatrix(r, kRVS).isEmpty() || zorv()) {
            grid.setCellForeColor(r, kDescription, detail::kBlackText);
            grid.setTextMatrix(r, kDescription, QString());
            if (!zorv()) {
                for (int c = kRUV; c <= kOperationDate; ++c)
                    grid.setTextMatrix(r, c, QString());
                releaseTag(caseRateTag::tagOf(grid, r, kICD));
                if (m_parts.case2Doctors && !HasSecondCaseRatePackage()) {
                    m_parts.case2Doctors->set(1, &FeeLine::doctorId, QString());
                    m_parts.case2Doctors->set(1, &FeeLine::doctorName, QString());
                }
                grid.setRow(r);
                caseRateTag::setTag(grid, r, Tag::None);
            }
        }
        grid.setCol(kICD);
    } else if (col == kRVS) {
        grid.setTextMatrix(r, kRVS, QString());
        grid.setTextMatrix(r, kRUV, QString());
    }
    if (!zorv())
        ShowCaseRateTotals();
    grid.setRow(r);
}

bool DiagnosisGrid::HasSecondCaseRatePackage()
{
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    for (int r = 1; r < m_parts.grid->Rows(); ++r) {
        // A row without codes has no package, and no package allows nothing.
        const QString package = packageOfRow(r, answers);
        if (!package.isEmpty() && answers.secondCaseRateAllowed(package))
            return true;
    }
    return false;
}

void DiagnosisGrid::mshflxICD_Scroll()
{
    m_parts.entry->hide();
}

// ---- Tags and totals ------------------------------------------------------

void DiagnosisGrid::mshflxICD_MouseDown(int Button, int Shift, int x, int y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (Button != ui::vbRightButton)
        return;
    ui::FlexGrid &grid = *m_parts.grid;
    m_parts.entry->hide();
    grid.setFocus();
    const int row = grid.MouseRow();
    if (row < 0)
        return;
    grid.setRow(row);
    if (row == 0)
        return;
    const bool described = !grid.TextMatrix(row, kDescription).isEmpty() ||
                           (zorv() && !grid.TextMatrix(row, kRUV).isEmpty());
    const QString packageName = grid.TextMatrix(row, kCaseRate);
    const bool hasPackage = !packageName.isEmpty() && packageName.compare(QStringLiteral("No Case Rate."), Qt::CaseInsensitive) != 0;
    if (editor()) {
        if (!described) {
            notify(QStringLiteral("Invalid selection. Please select final diagnosis."), ui::vbInformation);
            return;
        }
        if (!hasPackage) {
            notify(QStringLiteral("Selected final diagnosis has no corresponding case rate."), ui::vbInformation);
            return;
        }
        grid.setCol(kDescription);
    }
    if (!described)
        return;
    // The tags work whatever the order's state: whether a retagged order
    // can be stored is for Save and Send to say, which the order's status
    // opens or locks.

    const bool caseRates = editor() || !modStart::Parameters().HideCaseRateOptions();
    m_items[0]->setVisible(caseRates && hasPackage);
    m_items[1]->setVisible(caseRates && hasPackage);
    // The editor opens no description dialog.
    m_items[3]->setVisible(!editor() && !grid.TextMatrix(row, kICD).isEmpty());
    m_items[4]->setVisible(!editor() && !grid.TextMatrix(row, kRVS).isEmpty());
    m_items[2]->setVisible(!caseRateTag::isWhite(grid, row, kDescription));

    int choice = 5;
    if (QAction *picked = ui::PopupMenu(*m_menu)) {
        for (int i = 0; i < 5; ++i) {
            if (picked == m_items[i])
                choice = i;
        }
    }
    for (QLineEdit *box : m_parts.feeBoxes)
        box->hide();
    applyMenuChoice(choice, row);
}

void DiagnosisGrid::applyMenuChoice(int choice, int row)
{
    ui::FlexGrid &grid = *m_parts.grid;
    grid.setRow(row);
    switch (choice) {
    case 0:
        tagFirst(row);
        break;
    case 1:
        tagSecond(row);
        break;
    case 2:
        untag(row);
        break;
    case 3:
        editICDDescription(row);
        grid.setCol(kICD);
        return;
    case 4:
        editRVSDescription(row);
        return;
    default:
        break;
    }
    grid.setRow(row);
    grid.setCol(kICD);
    ShowCaseRateTotals();
}

void DiagnosisGrid::tagFirst(int clicked)
{
    ui::FlexGrid &grid = *m_parts.grid;
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    for (int r = 1; r < grid.Rows(); ++r) {
        const Tag tag = caseRateTag::tagOf(grid, r);
        if (r == clicked) {
            if (tag != Tag::First)
                clearAmounts(m_parts.case1Doctors, false);
            if (tag == Tag::Second) {
                setCase2Enabled(false);
                clearAmounts(m_parts.case2Doctors, false);
            }
            caseRateTag::setTag(grid, r, Tag::First);
            setCase1Caption(true);
        } else {
            if (tag == Tag::Second)
                continue;
            caseRateTag::setTag(grid, r, Tag::None);
        }
        if (!grid.TextMatrix(r, kRVS).isEmpty() || !grid.TextMatrix(r, kICD).isEmpty())
            writeFees(r, packageOfRow(r, answers), modStart::kFirstCaseRate, answers);
    }
}

void DiagnosisGrid::tagSecond(int clicked)
{
    ui::FlexGrid &grid = *m_parts.grid;
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    const QString clickedPackage = packageOfRow(clicked, answers);
    // A refused row changes no row: the tags and fees stay as they were.
    if (clickedPackage.isEmpty() || !answers.secondCaseRateAllowed(clickedPackage)) {
        const QString name = grid.TextMatrix(clicked, kCaseRate).toUpper();
        if (editor())
            notify(QStringLiteral("Case rate ") + name + QStringLiteral(" is not allowed for PHIC Case 2.") + ui::kCrLf +
                       QStringLiteral("This won't be included in PHIC computation."),
                   ui::vbCritical);
        else
            notify(QStringLiteral("Case rate ") + name + QStringLiteral(" is not allowed for PHIC Second Case Rate."),
                   ui::vbInformation);
        return;
    }
    for (int r = 1; r < grid.Rows(); ++r) {
        const Tag tag = caseRateTag::tagOf(grid, r);
        if (r == clicked) {
            if (tag != Tag::Second) {
                setCase2Enabled(true);
                clearAmounts(m_parts.case2Doctors, false);
            }
            if (tag == Tag::First) {
                setCase1Caption(false);
                clearAmounts(m_parts.case1Doctors, false);
            }
            caseRateTag::setTag(grid, r, Tag::Second);
            writeFees(r, clickedPackage, modStart::kSecondCaseRate, answers);
        } else {
            if (tag == Tag::First)
                continue;
            caseRateTag::setTag(grid, r, Tag::None);
            writeFees(r, packageOfRow(r, answers), modStart::kFirstCaseRate, answers);
        }
    }
}

void DiagnosisGrid::untag(int row)
{
    ui::FlexGrid &grid = *m_parts.grid;
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    releaseTag(caseRateTag::tagOf(grid, row));
    caseRateTag::setTag(grid, row, Tag::None);
    writeFees(row, packageOfRow(row, answers), modStart::kFirstCaseRate, answers);
}

void DiagnosisGrid::editICDDescription(int row)
{
    ui::FlexGrid &grid = *m_parts.grid;
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    const QString code = grid.TextMatrix(row, kICD);
    frmSpecificDiagnosis dialog(*this, grid.window());
    dialog.txtICD->setText(code.trimmed());
    const bool kept = !grid.TextMatrix(row, kRVS).isEmpty() && !zorv();
    dialog.txtFinal->setText(grid.TextMatrix(row, kept ? kDescriptionKept : kDescription).trimmed());
    if (!answers.packageByICD(code).isEmpty())
        dialog.SplitDiagnosis(answers.caseRateICDDescription(code).trimmed(), code);
    else
        dialog.SetDiagnosis(answers.icdDescription(code).trimmed());
    grid.setRow(row);
    ui::showModal(dialog);
}

void DiagnosisGrid::editRVSDescription(int row)
{
    ui::FlexGrid &grid = *m_parts.grid;
    const QString code = grid.TextMatrix(row, kRVS).trimmed();
    frmSpecificProcedure dialog(*this, grid.window());
    dialog.txtRVS->setText(code);
    dialog.txtOriginalProcedure->setText(modStart::liveCaseRateAnswers().rvsDescription(code));
    dialog.txtProcedure->setText(grid.TextMatrix(row, zorv() ? kRUV : kDescription).trimmed());
    dialog.txtProcedure->end(false);
    grid.setRow(row);
    ui::showModal(dialog);
}

void DiagnosisGrid::ShowCaseRateTotals()
{
    ui::FlexGrid &grid = *m_parts.grid;
    qint32 case1 = 0;
    qint32 case2 = 0;
    double hospital = 0;
    double professional = 0;
    const int col = qMax(0, grid.Col());
    for (int r = 1; r < grid.Rows(); ++r) {
        const Tag tag = caseRateTag::tagOf(grid, r, col);
        if (tag == Tag::None)
            continue;
        const double pf = detail::feeValue(grid.TextMatrix(r, kProfessionalFee));
        hospital += detail::feeValue(grid.TextMatrix(r, kHospitalFee));
        professional += pf;
        // Whole pesos, a half going to the even neighbour.
        const qint32 whole = qint32(std::nearbyint(pf));
        if (tag == Tag::First)
            case1 = whole;
        else
            case2 = whole;
    }
    if (m_state.lngCase1PF)
        *m_state.lngCase1PF = case1;
    if (m_state.lngCase2PF)
        *m_state.lngCase2PF = case2;
    if (m_parts.lblHF)
        m_parts.lblHF->setText(ui::formatNumber(hospital, QStringLiteral("#,###")));
    if (m_parts.lblPF)
        m_parts.lblPF->setText(ui::formatNumber(professional, QStringLiteral("#,###")));
}

} // namespace dischargeOrder
