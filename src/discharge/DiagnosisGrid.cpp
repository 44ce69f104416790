#include "discharge/DiagnosisGrid.h"

#include "components/ICDCodeSearch.h"
#include "components/KeyPress.h"
#include "discharge/CaseRateTag.h"
#include "discharge/frmSpecificProcedure.h"
#include "lookups/CaseRateCatalogue.h"
#include "lookups/CaseRateLookups.h"
#include "lookups/frmPHICRVS.h"
#include "platform/db/Batch.h"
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

std::vector<PostedOperation> postedOperations(const db::Recordset &rows)
{
    constexpr QString PostedOperation::*fields[] = {
        &PostedOperation::rvs,         &PostedOperation::description,     &PostedOperation::ruv,
        &PostedOperation::operationDate, &PostedOperation::hospitalFee, &PostedOperation::professionalFee,
        &PostedOperation::caseRate,
    };
    const int read = std::min(rows.fieldCount(), int(std::size(fields)));
    std::vector<PostedOperation> operations(std::size_t(rows.recordCount()));
    for (int r = 0; r < rows.recordCount(); ++r) {
        for (int f = 0; f < read; ++f)
            operations[std::size_t(r)].*fields[f] = ui::displayText(rows.value(r, f));
    }
    return operations;
}

ui::LineColumns<DiagnosisGrid::Line> DiagnosisGrid::columns(bool descriptionLayout)
{
    ui::LineColumns<Line> table{
        // The kept ICD description is the line's: its column shows nothing.
        {{kDescriptionKept, QString(), 0}},
        {{kICD, QStringLiteral("ICD"), 1000}, &Line::icd},
        {{kRVS, QStringLiteral("RVS Code"), 1000}, &Line::rvs},
        {{kDescription, QStringLiteral("Description/Diagnosis"), 4300}, &Line::description},
        {{kRUV, QStringLiteral("RUV Pts."), 1000}, &Line::ruv},
        {{kCaseRate, QStringLiteral("Case Rate/Subgroup"), 4000}, &Line::caseRate},
        {{kHospitalFee, QStringLiteral("Hosp. Fee"), 1000}, &Line::hospitalFee},
        {{kProfessionalFee, QStringLiteral("Prof. Fee"), 1000}, &Line::professionalFee},
        {{kOperationDate, QStringLiteral("Operation Date"), 2000}, &Line::operationDate},
    };
    if (descriptionLayout) {
        if (modStart::Parameters().HBPSSearchRVS()) {
            table[kDescription].caption = QStringLiteral("ICD Description");
            table[kRUV].caption = QStringLiteral("RVS Description");
        } else {
            table[kRVS].width = 0;
        }
        table[kDescription].width = 5750;
        table[kRUV].width = 5750;
        for (int c = kCaseRate; c <= kOperationDate; ++c)
            table[c].width = 0;
    }
    return table;
}

DiagnosisGrid::DiagnosisGrid(Parts parts, State state, QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_state(state),
      m_lines(ui::EntryLines<Line>::over(*m_parts.grid, columns()))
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

void DiagnosisGrid::layOutColumns(bool descriptionLayout)
{
    ui::FlexGrid &grid = *m_parts.grid;
    ui::layOutColumns(grid, columns(descriptionLayout), 3);
    m_lines->reset();
    grid.setRow(1);
    grid.setCol(kICD);
}

QString DiagnosisGrid::Line::*DiagnosisGrid::fieldOfColumn(int col)
{
    if (col == kDescriptionKept)
        return &Line::keptDescription;
    for (const ui::LineColumn<Line> &column : columns()) {
        if (column.index == col)
            return column.field;
    }
    return nullptr;
}

void DiagnosisGrid::put(int row, const Line &line)
{
    m_lines->put(row, line);
    caseRateTag::setTag(*m_parts.grid, row, line.tag);
}

void DiagnosisGrid::setTag(int row, Tag tag)
{
    change(row, [&](Line &line) { line.tag = tag; });
    caseRateTag::setTag(*m_parts.grid, row, tag);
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
    const auto field = fieldOfColumn(col);
    return field ? line(m_parts.grid->Row()).*field : QString();
}

void DiagnosisGrid::setRowText(int col, const QString &text)
{
    if (const auto field = fieldOfColumn(col))
        change(m_parts.grid->Row(), [&](Line &line) { line.*field = text; });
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
    const Line &kept = line(row);
    if (!kept.rvs.isEmpty())
        return answers.packageByRVS(kept.rvs);
    return kept.icd.isEmpty() ? QString() : answers.packageByICD(kept.icd);
}

void DiagnosisGrid::writeFees(int row, const QString &package, int caseType, modStart::CaseRateAnswers &answers)
{
    const bool known = !package.isEmpty();
    change(row, [&](Line &line) {
        line.hospitalFee = known ? caseRateFeeText(answers.hospitalFee(package, caseType)) : QString();
        line.professionalFee = known ? caseRateFeeText(answers.professionalFee(package, caseType)) : QString();
    });
}

void DiagnosisGrid::colorCaseRateText(int row)
{
    const QString &name = line(row).caseRate;
    const bool package = !name.isEmpty() && name != noCaseRateText();
    m_parts.grid->setCellForeColor(row, kCaseRate, package ? detail::kPackageColor : detail::kNoPackageColor);
}

bool DiagnosisGrid::isPosted(const QString &rvs) const
{
    if (!m_parts.postedOperations)
        return false;
    for (const PostedOperation &operation : *m_parts.postedOperations) {
        if (operation.rvs == rvs)
            return true;
    }
    return false;
}

namespace {

QStringList postedCodes(const std::vector<PostedOperation> *operations)
{
    QStringList codes;
    if (operations) {
        for (const PostedOperation &operation : *operations)
            codes << operation.rvs;
    }
    return codes;
}

} // namespace

// ---- Loading -------------------------------------------------------------

void DiagnosisGrid::askStoredDiagnoses(db::Batch &batch, const QString &idNum)
{
    batch.call(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {idNum});
    batch.add(modStart::CaseRateCatalogue::storedCodesQuestion(idNum));
}

void DiagnosisGrid::LoadICDDiagnoses()
{
    db::Batch batch(db::shared());
    askStoredDiagnoses(batch, m_idNum);
    const QList<db::Recordset> answers =
        batch.answerEach({"stored diagnoses", "questions", QStringLiteral("STATION..Nurse_GetICDDiagnosis")});
    LoadICDDiagnoses(answers.at(0), answers.at(1));
}

void DiagnosisGrid::LoadICDDiagnoses(const db::Recordset &stored, const db::Recordset &storedCodes)
{
    ui::FlexGrid &grid = *m_parts.grid;
    m_catalogue.reset();
    m_storedCodes = storedCodes;
    m_loadStatements = 2;
    const bool any = !stored.eof();
    if (!any) {
        setCase1Caption(false);
    } else {
        // The procedure's rows are the lines, its columns the fields from
        // the ICD code on; fields it does not fill stay empty.
        grid.setRows(stored.recordCount() + 1);
        for (int r = 0; r < stored.recordCount(); ++r) {
            change(r + 1, [&](Line &line) {
                for (int f = 0; f < stored.fieldCount(); ++f) {
                    if (const auto field = m_lines->fieldOf(kICD + f))
                        line.*field = ui::displayText(stored.value(r, f));
                }
            });
        }
    }
    if (grid.Rows() < 11)
        grid.setRows(10);
    if (!any)
        return;

    // Everything the lines ask of the case-rate tables, read at once.
    QStringList icdCodes;
    for (const Line &line : lines())
        icdCodes << line.icd;
    // Kept for the posted operations, which go below with the same answers.
    m_catalogue = std::make_unique<modStart::CaseRateCatalogue>(m_idNum, storedCodes, icdCodes,
                                                                postedCodes(m_parts.postedOperations));
    modStart::CaseRateCatalogue &answers = *m_catalogue;
    m_loadStatements += answers.statements();

    if (!zorv())
        setCase1Caption(false);
    for (int i = 1; i < grid.Rows(); ++i) {
        const QString code = line(i).icd;
        if (code.isEmpty())
            continue;
        const QString package = answers.packageByICD(code);
        change(i, [&](Line &line) {
            line.caseRate = answers.packageName(package);
            line.hospitalFee = caseRateFeeText(answers.hospitalFee(package, modStart::kFirstCaseRate));
            line.professionalFee = caseRateFeeText(answers.professionalFee(package, modStart::kFirstCaseRate));
            QString description = answers.storedICDDescription(code, m_idNum);
            if (description.isEmpty())
                description = package.isEmpty() ? answers.icdDescription(code) : answers.caseRateICDDescription(code);
            line.description = description;
            line.keptDescription = description;
            if (line.caseRate.isEmpty())
                line.caseRate = noCaseRateText();
        });
        colorCaseRateText(i);
        if (!zorv())
            ApplyStoredDiagnosisDetails(code, i, answers);
    }
    grid.setCol(kICD);
}

void DiagnosisGrid::ApplyStoredDiagnosisDetails(const QString &code, int row, modStart::CaseRateAnswers &answers)
{
    const std::optional<modStart::StoredDiagnosisCodes> stored = answers.storedByICD(code, m_idNum);
    if (!stored)
        return;
    const QString rvs = stored->RVS;
    if (!rvs.isEmpty()) {
        // An operation no longer posted leaves the row as a diagnosis, untagged.
        if (!isPosted(rvs))
            return;
        change(row, [&](Line &line) {
            line.rvs = rvs;
            const QString storedDescription = answers.storedRVSDescription(rvs, m_idNum);
            line.description = storedDescription.isEmpty() ? answers.rvsDescription(rvs) : storedDescription;
            line.ruv = answers.rvsUnit(rvs);
            line.caseRate = answers.rvsPackageName(rvs);
        });
        colorCaseRateText(row);
        writeFees(row, answers.packageByRVS(rvs), modStart::kFirstCaseRate, answers);
    }
    const Tag tag = caseRateTag::tagOfCaseType(stored->CaseType);
    if (tag == Tag::First) {
        setCase1Caption(true);
        setTag(row, Tag::First);
    } else if (tag == Tag::Second) {
        setTag(row, Tag::Second);
        setCase2Enabled(true);
        const QString package = rvs.isEmpty() ? answers.packageByICD(line(row).icd) : answers.packageByRVS(rvs);
        writeFees(row, package, modStart::kSecondCaseRate, answers);
    }
}

void DiagnosisGrid::AddPostedProcedures()
{
    ui::FlexGrid &grid = *m_parts.grid;
    if (!m_parts.postedOperations)
        return;
    const std::vector<PostedOperation> &posted = *m_parts.postedOperations;
    // The load's answers serve once: a later call reads them anew.
    std::unique_ptr<modStart::CaseRateCatalogue> answers = std::move(m_catalogue);
    const std::optional<db::Recordset> storedCodes = std::exchange(m_storedCodes, std::nullopt);
    if (!answers) {
        answers = storedCodes ? std::make_unique<modStart::CaseRateCatalogue>(m_idNum, *storedCodes, QStringList{},
                                                                              postedCodes(&posted))
                              : std::make_unique<modStart::CaseRateCatalogue>(m_idNum, QStringList{}, postedCodes(&posted));
        m_loadStatements += answers->statements();
    }

    int n = 1;
    while (n < grid.Rows() && !line(n).icd.isEmpty())
        ++n;
    for (const PostedOperation &operation : posted) {
        const QString &code = operation.rvs;
        if (code.isEmpty())
            continue;
        bool listed = false;
        for (const Line &shown : lines())
            listed = listed || shown.rvs == code;
        if (listed)
            continue;
        if (n >= grid.Rows())
            grid.setRows(n + 1);
        if (n == grid.Rows() - 1)
            grid.setRows(grid.Rows() + 1);
        change(n, [&](Line &line) {
            line.rvs = code;
            if (editor()) {
                line.description = operation.description;
                line.ruv = operation.ruv;
            } else {
                line.ruv = operation.description;
            }
            line.caseRate = answers->rvsPackageName(code);
            // The amounts posted, not the package's.
            line.hospitalFee = caseRateFeeText(operation.hospitalFee);
            line.professionalFee = caseRateFeeText(operation.professionalFee);
        });
        colorCaseRateText(n);
        ApplyStoredCaseTypeTag(QString(), code, n, *answers);
        ++n;
    }
    grid.setCol(kICD);
    emit rowsChanged();
}

void DiagnosisGrid::ApplyStoredCaseTypeTag(const QString &icd, const QString &rvs, int row,
                                           modStart::CaseRateAnswers &answers)
{
    std::optional<modStart::StoredDiagnosisCodes> stored;
    if (!icd.isEmpty())
        stored = answers.storedByICD(icd, m_idNum);
    else if (!rvs.isEmpty())
        stored = answers.storedByRVS(rvs, m_idNum);
    if (!stored)
        return;
    const Tag tag = caseRateTag::tagOfCaseType(stored->CaseType);
    if (tag == Tag::First) {
        setTag(row, Tag::First);
        setCase1Caption(true);
    } else if (tag == Tag::Second) {
        setTag(row, Tag::Second);
        setCase2Enabled(true);
        const QString package =
            stored->RVS.isEmpty() ? answers.packageByICD(line(row).icd) : answers.packageByRVS(stored->RVS);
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
    box.setText(m_lines->text(row, col));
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
    const ui::FlexGrid &grid = *m_parts.grid;
    if (m_parts.entry->isVisible() && m_parts.entry->text() != m_lines->text(grid.Row(), grid.Col()))
        ClearDiagnosisRow();
}

void DiagnosisGrid::txtDiagEntry_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != Qt::Key_Return)
        return;
    // No click reaches the grid while a code is being looked up.
    detail::GridDisabled disabled(m_parts.grid);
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
    // view; the diagnosis's own goes to the line's kept description.
    const bool operationRow = !line(r).rvs.isEmpty() && !zorv();
    const auto describe = [&](const QString &text) {
        change(r, [&](Line &line) { (operationRow ? line.keptDescription : line.description) = text; });
    };
    if (editor()) {
        // The editor keeps no description of its own on an operation row.
        if (!operationRow)
            describe(package.isEmpty() ? answers.icdDescription(code).trimmed() : description);
    } else if (!package.isEmpty()) {
        frmSpecificDiagnosis dialog(*this, grid.window());
        if (modStart::LoadSubDescriptions(description, code, modStart::kProbeSubDescriptions, *dialog.flxDiagnoses)) {
            dialog.txtICD->setText(code);
            dialog.SplitDiagnosis(description, code);
            ui::showModal(dialog);
        } else {
            describe(description);
        }
    } else {
        describe(answers.icdDescription(code).trimmed());
    }
    if (m_state.blnCanceled && *m_state.blnCanceled)
        return;

    if (!zorv() && line(r).rvs.isEmpty()) {
        dropTagOfRow(r);
        grid.setCol(kICD);
        if (!package.isEmpty()) {
            if (line(r).description.isEmpty())
                return;
            change(r, [&](Line &line) { line.caseRate = answers.packageName(package); });
            writeFees(r, package, modStart::kFirstCaseRate, answers);
            grid.setCellForeColor(r, kCaseRate, detail::kPackageColor);
        } else {
            change(r, [&](Line &line) {
                line.caseRate = noCaseRateText();
                line.hospitalFee.clear();
                line.professionalFee.clear();
            });
            grid.setCellForeColor(r, kCaseRate, detail::kNoPackageColor);
        }
        grid.setCol(kICD);
    }
    change(r, [&](Line &line) { line.icd = code; });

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
    releaseTag(line(row).tag);
    setTag(row, Tag::None);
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
        change(r, [&](Line &line) {
            line.rvs = text;
            line.ruv = description;
        });
        m_parts.entry->hide();
        grid.setCol(kDescription);
    } else {
        frmPHICRVS &search = ui::form<frmPHICRVS>();
        search.SetKey(text);
        ui::showModal(search);
        const QString code = frmPHICRVS::PHICCode();
        change(r, [&](Line &line) {
            line.rvs = code;
            line.ruv = frmPHICRVS::PHICDescription();
        });
        if (!code.isEmpty()) {
            m_parts.entry->hide();
            grid.setCol(kDescription);
        }
        ui::unload<frmPHICRVS>();
    }
    const QString code = line(r).rvs;
    if (IsRVSCodeListed(code, r)) {
        modStart::ShowCustomMessage(code.toUpper() + QStringLiteral(" already exists. Please double-check the code."));
        change(r, [&](Line &line) {
            line.rvs.clear();
            line.ruv.clear();
        });
    }
}

bool DiagnosisGrid::isListed(QString Line::*field, const QString &code, int row) const
{
    const std::vector<Line> &shown = lines();
    for (int r = 1; r <= int(shown.size()); ++r) {
        const QString &listed = shown[std::size_t(r - 1)].*field;
        if (r != row && !listed.isEmpty() && listed.compare(code, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DiagnosisGrid::IsICDCodeListed(const QString &code, int row) const
{
    return isListed(&Line::icd, code, row);
}

bool DiagnosisGrid::IsRVSCodeListed(const QString &code, int row) const
{
    return isListed(&Line::rvs, code, row);
}

void DiagnosisGrid::ClearDiagnosisRow()
{
    ui::FlexGrid &grid = *m_parts.grid;
    const int r = grid.Row();
    const int col = grid.Col();
    if (col == kICD) {
        change(r, [](Line &line) {
            line.icd.clear();
            line.keptDescription.clear();
        });
        if (line(r).rvs.isEmpty() || zorv()) {
            grid.setCellForeColor(r, kDescription, detail::kBlackText);
            change(r, [](Line &line) { line.description.clear(); });
            if (!zorv()) {
                change(r, [](Line &line) {
                    for (QString Line::*field : {&Line::ruv, &Line::caseRate, &Line::hospitalFee, &Line::professionalFee,
                                                 &Line::operationDate})
                        (line.*field).clear();
                });
                releaseTag(line(r).tag);
                if (m_parts.case2Doctors && !HasSecondCaseRatePackage()) {
                    m_parts.case2Doctors->set(1, &FeeLine::doctorId, QString());
                    m_parts.case2Doctors->set(1, &FeeLine::doctorName, QString());
                }
                grid.setRow(r);
                setTag(r, Tag::None);
            }
        }
        grid.setCol(kICD);
    } else if (col == kRVS) {
        change(r, [](Line &line) {
            line.rvs.clear();
            line.ruv.clear();
        });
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
    const Line &clicked = line(row);
    const bool described = !clicked.description.isEmpty() || (zorv() && !clicked.ruv.isEmpty());
    const QString packageName = clicked.caseRate;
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
    m_items[3]->setVisible(!editor() && !clicked.icd.isEmpty());
    m_items[4]->setVisible(!editor() && !clicked.rvs.isEmpty());
    m_items[2]->setVisible(clicked.tag != Tag::None);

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
        const Tag tag = line(r).tag;
        if (r == clicked) {
            if (tag != Tag::First)
                clearAmounts(m_parts.case1Doctors, false);
            if (tag == Tag::Second) {
                setCase2Enabled(false);
                clearAmounts(m_parts.case2Doctors, false);
            }
            setTag(r, Tag::First);
            setCase1Caption(true);
        } else {
            if (tag == Tag::Second)
                continue;
            setTag(r, Tag::None);
        }
        if (!line(r).rvs.isEmpty() || !line(r).icd.isEmpty())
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
        const QString name = line(clicked).caseRate.toUpper();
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
        const Tag tag = line(r).tag;
        if (r == clicked) {
            if (tag != Tag::Second) {
                setCase2Enabled(true);
                clearAmounts(m_parts.case2Doctors, false);
            }
            if (tag == Tag::First) {
                setCase1Caption(false);
                clearAmounts(m_parts.case1Doctors, false);
            }
            setTag(r, Tag::Second);
            writeFees(r, clickedPackage, modStart::kSecondCaseRate, answers);
        } else {
            if (tag == Tag::First)
                continue;
            setTag(r, Tag::None);
            writeFees(r, packageOfRow(r, answers), modStart::kFirstCaseRate, answers);
        }
    }
}

void DiagnosisGrid::untag(int row)
{
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    releaseTag(line(row).tag);
    setTag(row, Tag::None);
    writeFees(row, packageOfRow(row, answers), modStart::kFirstCaseRate, answers);
}

void DiagnosisGrid::editICDDescription(int row)
{
    ui::FlexGrid &grid = *m_parts.grid;
    modStart::CaseRateAnswers &answers = modStart::liveCaseRateAnswers();
    const Line &edited = line(row);
    const QString code = edited.icd;
    frmSpecificDiagnosis dialog(*this, grid.window());
    dialog.txtICD->setText(code.trimmed());
    const bool kept = !edited.rvs.isEmpty() && !zorv();
    dialog.txtFinal->setText((kept ? edited.keptDescription : edited.description).trimmed());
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
    const Line &edited = line(row);
    const QString code = edited.rvs.trimmed();
    frmSpecificProcedure dialog(*this, grid.window());
    dialog.txtRVS->setText(code);
    dialog.txtOriginalProcedure->setText(modStart::liveCaseRateAnswers().rvsDescription(code));
    dialog.txtProcedure->setText((zorv() ? edited.ruv : edited.description).trimmed());
    dialog.txtProcedure->end(false);
    grid.setRow(row);
    ui::showModal(dialog);
}

void DiagnosisGrid::ShowCaseRateTotals()
{
    qint32 case1 = 0;
    qint32 case2 = 0;
    double hospital = 0;
    double professional = 0;
    for (const Line &line : lines()) {
        const Tag tag = line.tag;
        if (tag == Tag::None)
            continue;
        const double pf = detail::feeValue(line.professionalFee);
        hospital += detail::feeValue(line.hospitalFee);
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
