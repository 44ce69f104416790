#include "charges/frmSearchRecievable.h"

#include "charges/frmCharge.h"
#include "components/KeyPress.h"
#include "components/clsPatientSearch.h"
#include "lookups/PatientValue.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "results/frmDischargeViewing.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace frmSearchRecievable_detail {

// The list's header: a blank marker column, then the six fields of a stay.
const QString kListFormat = QStringLiteral(
    "  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     |<Discharged Date    "
    "|<Billing Date       ");

enum ListColumn { colHospNum = 1, colIdNum = 2, colName = 3, colAdmitted = 4, colDischarged = 5, colBilled = 6 };

// A field as the list shows it: the three dates in the hospital's date
// text, the numbers and the name as stored (an admission number such as
// "000123" reads as a date too, so the column decides, never the text), a
// null as nothing.
QString listText(const QVariant &field, bool isDate)
{
    if (field.isNull())
        return {};
    if (!isDate)
        return field.toString();
    QDateTime when;
    if (field.typeId() == QMetaType::QDateTime || field.typeId() == QMetaType::QDate)
        when = field.toDateTime();
    else if (const auto parsed = db::parseSqlDateTime(field.toString()))
        when = *parsed;
    return when.isValid() ? QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : field.toString();
}

QDateTime listDate(const QVariant &field)
{
    if (field.typeId() == QMetaType::QDateTime || field.typeId() == QMetaType::QDate)
        return field.toDateTime();
    const auto parsed = db::parseSqlDateTime(field.toString());
    return parsed ? *parsed : QDateTime();
}

// The cash-basis procedure takes the stay's number as a number: its leading
// digits, without leading zeros or the out-patient "B" ("000123B" -> "123").
QString numberOfStay(const QString &idNum)
{
    const QString trimmed = idNum.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit())
        ++digits;
    const QString leading = trimmed.left(digits);
    qsizetype zeros = 0;
    while (zeros + 1 < leading.size() && leading.at(zeros) == u'0')
        ++zeros;
    return leading.isEmpty() ? QStringLiteral("0") : leading.mid(zeros);
}

// An out-patient visit's number ends in "B"; the procedure must be told the
// class, since the number it is given has lost the letter.
QString classOfStay(const QString &idNum)
{
    return idNum.trimmed().endsWith(u'B') ? QStringLiteral("O") : QStringLiteral("I");
}

const QString kCashBasisProcedure = QStringLiteral("Station..sp_Nurse_Check_Patient_If_CashBasis");

QVariantList cashBasisArguments(const QString &idNum)
{
    return {numberOfStay(idNum), classOfStay(idNum)};
}

// Billing's answer for each stay: the hospital's procedure is asked with the
// stay's number read as a number and its class; any row means cash basis.
// The question goes to the procedure, stay by stay, because where billing
// keeps the answer is the hospital's own affair; the calls go to the server
// together, as one batch, each answering its own result in the order asked.
// A procedure that answers other than one result per call cannot be read
// that way: then each stay is asked on its own.
std::vector<bool> cashBasisOf(const QStringList &idNums)
{
    db::Connection &database = db::shared();
    db::Batch batch(database);
    for (const QString &idNum : idNums)
        batch.call(kCashBasisProcedure, cashBasisArguments(idNum));
    const QList<db::Recordset> answers = batch.runResults();
    std::vector<bool> cash;
    cash.reserve(size_t(idNums.size()));
    if (answers.size() == idNums.size()) {
        for (const db::Recordset &rows : answers)
            cash.push_back(!rows.eof());
        return cash;
    }
    for (const QString &idNum : idNums)
        cash.push_back(!database.callProcedure(kCashBasisProcedure, cashBasisArguments(idNum)).eof());
    return cash;
}

QFrame *swatch(QWidget *parent, const char *name, const QColor &color)
{
    auto *shape = ui::make<QFrame>(parent, name);
    shape->setFrameShape(QFrame::Box);
    shape->setFixedSize(28, 14);
    shape->setAutoFillBackground(true);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, color);
    shape->setPalette(palette);
    return shape;
}

} // namespace frmSearchRecievable_detail

using namespace frmSearchRecievable_detail;

frmSearchRecievable::frmSearchRecievable(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearchRecievable"));
    setWindowTitle(QStringLiteral("Search Patient"));
    setEscapeCloses(true);

    Label1[0] = ui::make<QLabel>(this, "Label1(0)", QStringLiteral("Patient Searching"));
    QFont heading = Label1[0]->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1[0]->setFont(heading);
    Label6 = ui::make<QLabel>(this, "Label6", QStringLiteral("Search Category"));
    const char *searchNames[] = {"txtSearch(0)", "txtSearch(1)", "txtSearch(2)"};
    const char *searchCaptions[] = {"Last Name :", "Hospital Number :", "Admission Number :"};
    QList<QLabel *> searchLabels;
    for (int index = 0; index < 3; ++index) {
        txtSearch[index] = ui::make<QLineEdit>(this, searchNames[index]);
        txtSearch[index]->installEventFilter(this);
        auto *label = ui::make<QLabel>(this, QStringLiteral("lblSearch(%1)").arg(index),
                                       QLatin1String(searchCaptions[index]));
        label->setBuddy(txtSearch[index]);
        searchLabels << label;
        ui::connect(txtSearch[index], &QLineEdit::textChanged, this, [this, index] { txtSearch_Change(index); },
                    QStringLiteral("frmSearchRecievable.txtSearch_Change"));
        ui::connect(ui::KeyHook::on(txtSearch[index]), &ui::KeyHook::KeyPress, this,
                    [this, index](int &keyAscii) { txtSearch_KeyPress(index, keyAscii); },
                    QStringLiteral("frmSearchRecievable.txtSearch_KeyPress"));
    }
    cmdSearch = ui::make<QPushButton>(this, "cmdSearch", QStringLiteral("&Search"));
    cmdSearch->setAutoDefault(false);
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    cmdClose->setAutoDefault(false);
    setCancelButton(cmdClose);

    auto *fraPatientType = ui::make<QGroupBox>(this, "fraPatientType", QStringLiteral("Patient Type"));
    optPatientType[0] = ui::make<QRadioButton>(fraPatientType, "optPatientType(0)", QStringLiteral("In Patient"));
    optPatientType[0]->setChecked(true);

    mshflexList = ui::make<ui::FlexGrid>(this, "mshflexList");
    mshflexList->setRowSelection(true);
    ProgressBar1 = ui::make<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    lblMessage = ui::make<QLabel>(this, "lblMessage", QStringLiteral("Loading..."));
    ProgressBar1->hide();
    lblMessage->hide();

    Shape1 = swatch(this, "Shape1", ui::colorFromNumber(ui::vbBlue));
    Label1[2] = ui::make<QLabel>(this, "Label1(2)", QStringLiteral("Billed Patient"));
    Shape2 = swatch(this, "Shape2", ui::colorFromNumber(ui::vbRed));
    Label1[1] = ui::make<QLabel>(this, "Label1(1)", QStringLiteral("Cash Basis Patient"));

    using namespace ui::layout;
    Column {
        Label1[0],
        Row { Column { Label6,
                       Grid { searchLabels[0], txtSearch[0], br,
                              searchLabels[1], txtSearch[1], br,
                              searchLabels[2], txtSearch[2] } },
              Group(fraPatientType, Column { optPatientType[0], st }), st, Column { cmdSearch, cmdClose, st } },
        grow(mshflexList),
        Row { Shape1, Label1[2], Space{16}, Shape2, Label1[1], st, lblMessage, ProgressBar1 },
    }.attachTo(this);
    resize(1000, 560);

    // The apostrophe never reaches a box: the list call puts the texts
    // between quotes on the hospital's server.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(this, &ui::Form::Load, this, &frmSearchRecievable::Form_Load);
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmSearchRecievable::cmdSearch_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmSearchRecievable::cmdClose_Click);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmSearchRecievable::mshflexList_DblClick);
    ui::connect(mshflexList, &ui::FlexGrid::KeyDown, this, &frmSearchRecievable::mshflexList_KeyDown);
    ui::connect(optPatientType[0], &QRadioButton::clicked, this, [this] { optPatientType_Click(0); },
                QStringLiteral("frmSearchRecievable.optPatientType_Click"));
}

void frmSearchRecievable::Form_Load()
{
    const bool receivable = !DischargeMode;
    for (QWidget *legend : {static_cast<QWidget *>(Shape1), static_cast<QWidget *>(Shape2),
                            static_cast<QWidget *>(Label1[2]), static_cast<QWidget *>(Label1[1])})
        legend->setVisible(receivable);
    setWindowTitle(DischargeMode ? QStringLiteral("Search Patient - Previous Records") : QStringLiteral("Search Patient"));
    cmdSearch->setEnabled(false);
    cmdSearch_Click();
}

void frmSearchRecievable::cmdSearch_Click()
{
    LoadSearchResults();
}

void frmSearchRecievable::cmdClose_Click()
{
    ui::Forms::Unload(this);
}

void frmSearchRecievable::txtSearch_Change(int index)
{
    cmdSearch->setEnabled(!txtSearch[index]->text().isEmpty());
}

void frmSearchRecievable::txtSearch_GotFocus(int index)
{
    // One criterion at a time.
    for (int other = 0; other < 3; ++other) {
        if (other != index)
            txtSearch[other]->clear();
    }
}

void frmSearchRecievable::txtSearch_KeyPress(int index, int &keyAscii)
{
    if (keyAscii == ui::keyEnter) {
        keyAscii = 0;
        cmdSearch_Click();
        return;
    }
    if (index != 0 || keyAscii < 32)
        return;
    // Names are kept in capitals and hold no digits.
    const KeyPress fallback;
    const KeyPress &keys = modStart::KeyPressHelper ? *modStart::KeyPressHelper : fallback;
    keyAscii = keys.isNumber(keyAscii) ? 0 : keys.AllUppers(keyAscii);
}

bool frmSearchRecievable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int index = 0; index < 3; ++index) {
            if (watched == txtSearch[index])
                ui::guard(QStringLiteral("frmSearchRecievable.txtSearch_GotFocus"),
                          [this, index] { txtSearch_GotFocus(index); });
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmSearchRecievable::layOutGrid(bool afterSearch)
{
    mshflexList->Clear();
    mshflexList->setRows(2);
    mshflexList->setFormatString(kListFormat);
    mshflexList->setCols(7);
    const double unit = ui::pixelsToTwipsX(mshflexList->width()) / 13.0;
    if (afterSearch) {
        mshflexList->setColWidth(0, 0);
        mshflexList->setColWidth(colHospNum, int(unit + 200));
        mshflexList->setColWidth(colIdNum, int(unit + 200));
        mshflexList->setColWidth(colName, 3500);
        for (int col : {colAdmitted, colDischarged, colBilled})
            mshflexList->setColWidth(col, 1700);
    } else {
        mshflexList->setColWidth(0, 300);
        mshflexList->setColWidth(colHospNum, int(unit + 350));
        mshflexList->setColWidth(colIdNum, int(unit + 350));
        mshflexList->setColWidth(colName, 4 * mshflexList->ColWidth(colHospNum));
        for (int col : {colAdmitted, colDischarged, colBilled})
            mshflexList->setColWidth(col, mshflexList->ColWidth(colHospNum) + 1050);
    }
}

void frmSearchRecievable::LoadSearchResults()
{
    mshflexList->setEnabled(true);
    mshflexList->setRedraw(false);
    layOutGrid(true);
    m_listed.clear();
    const QString procedure = DischargeMode ? QStringLiteral("STATION..NurseDischargedPatient")
                                            : QStringLiteral("STATION..NurseReceivablePatient");
    // The criteria go as typed, untrimmed, each a bound value; the last
    // name is the start of a LIKE pattern, so its own wildcards match only
    // themselves.
    const db::Recordset rows = db::shared().callProcedure(
        procedure, {db::likeText(txtSearch[0]->text()), txtSearch[1]->text(), txtSearch[2]->text(), modStart::StationID});
    const int count = rows.recordCount();
    if (count > 0) {
        ProgressBar1->show();
        lblMessage->setText(QStringLiteral("Loading..."));
        lblMessage->show();
        modStart::SetProgressBarRange(ProgressBar1, 1, qint16(qMin(count, 32767)));
    }
    // The grid takes its rows at once: grown a row at a time, the view
    // re-counts its rows and the selection is laid again for each.
    m_listed.reserve(count);
    mshflexList->setRows(qMax(count, 1) + 1);
    // Each field found once by name; a field the list lacks is refused as a
    // read by name refuses it.
    const auto column = [&rows, count](const QString &name) {
        const int index = rows.fieldIndex(name);
        if (index < 0 && count > 0)
            rows.value(0, name);
        return index;
    };
    const int fieldIndex[] = {column(QStringLiteral("HospNum")), column(QStringLiteral("IDNum")),
                              column(QStringLiteral("PatientName")), column(QStringLiteral("AdmissionDate")),
                              column(QStringLiteral("DateDischarged")), column(QStringLiteral("BillingDate"))};
    for (int row = 0; row < count; ++row) {
        QVariant fields[std::size(fieldIndex)];
        for (size_t field = 0; field < std::size(fieldIndex); ++field)
            fields[field] = rows.value(row, fieldIndex[field]);
        for (int col = colHospNum; col <= colBilled; ++col)
            mshflexList->setTextMatrix(row + 1, col, listText(fields[col - 1], col >= colAdmitted));
        m_listed.push_back({fields[0].toString(), fields[1].toString(), fields[2].toString(), listDate(fields[3]),
                            listDate(fields[4]), listDate(fields[5])});
        ProgressBar1->setValue(qMin(row + 1, ProgressBar1->maximum()));
    }
    if (count == 0)
        mshflexList->setEnabled(false);
    mshflexList->setRedraw(true);
    ProgressBar1->hide();
    lblMessage->hide();
    if (!DischargeMode)
        ColorCodeSearchResults();
}

void frmSearchRecievable::ColorCodeSearchResults()
{
    // A stay already billed is blue whatever billing says: only the others
    // are asked.
    QStringList unbilled;
    for (int row = 1; row <= int(m_listed.size()); ++row) {
        if (mshflexList->TextMatrix(row, colBilled).trimmed().isEmpty())
            unbilled << m_listed[size_t(row - 1)].idNum;
    }
    const std::vector<bool> cash = cashBasisOf(unbilled);
    mshflexList->setRedraw(false);
    size_t asked = 0;
    for (int row = 1; row <= int(m_listed.size()); ++row) {
        qint64 color = ui::vbWindowText;
        if (!mshflexList->TextMatrix(row, colBilled).trimmed().isEmpty())
            color = ui::vbBlue;
        else if (cash[asked++])
            color = ui::vbRed;
        for (int col = colHospNum; col <= colBilled; ++col)
            mshflexList->setCellForeColor(row, col, color);
    }
    mshflexList->setRedraw(true);
}

void frmSearchRecievable::ResetSearchGrid()
{
    layOutGrid(false);
    m_listed.clear();
    mshflexList->setEnabled(false);
}

void frmSearchRecievable::optPatientType_Click(int index)
{
    Q_UNUSED(index);
    ResetSearchGrid();
}

void frmSearchRecievable::mshflexList_DblClick()
{
    openCurrentRow();
}

void frmSearchRecievable::mshflexList_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        openCurrentRow();
    }
}

void frmSearchRecievable::openCurrentRow()
{
    const int row = mshflexList->Row();
    if (!mshflexList->isEnabled() || row < 1 || row > int(m_listed.size()))
        return;
    const ListedStay &listed = m_listed[row - 1];
    PatientInWork chosen;
    chosen.HospNum = listed.hospNum;
    chosen.IdNum = listed.idNum;
    chosen.LastName = listed.name;
    chosen.AdmissionDate = listed.admitted;
    chosen.DischargeDate = listed.discharged;
    chosen.BillingDate = listed.billed;
    chosen.StationID = modStart::StationID;
    if (DischargeMode)
        OpenResultViewing(chosen);
    else
        OpenReceivableCharges(chosen);
}

void frmSearchRecievable::OpenResultViewing(const PatientInWork &chosen)
{
    PatientInWork stay = chosen;
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."),
                          QStringLiteral("frmSearchRecievable"));
    // A separate search, so the workspace's current admission stays as it is.
    clsPatientSearch search;
    search.InitConnection(db::shared(), modStart::PatientSearch->mtsServerName());
    if (search.ValidateAdmission(chosen.IdNum)) {
        stay = lookups::patientValue(search.Admission(), nullptr);
        stay.HospNum = chosen.HospNum;
        stay.Account = lookups::accountName(search.Admission(), chosen.HospNum);
    }
    // An admission not found still opens, with its two numbers only.
    frmDischargeViewing &viewer = ui::form<frmDischargeViewing>();
    viewer.setPatient(stay);
    ui::showModal(viewer);
    ui::unload<frmDischargeViewing>();
}

void frmSearchRecievable::OpenReceivableUpdate(const QString &idNum, const QString &hospNum)
{
    if (DischargeMode)
        return;
    PatientInWork chosen;
    chosen.IdNum = idNum;
    chosen.HospNum = hospNum;
    // An error is reported here, as the list's own handlers report theirs:
    // the opener is promised that nothing is raised.
    ui::guard(QStringLiteral("frmSearchRecievable.OpenReceivableUpdate"), [&] { OpenReceivableCharges(chosen); });
}

void frmSearchRecievable::OpenReceivableCharges(const PatientInWork &chosen)
{
    modStart::AllowReportPrint = true;
    if (!modStart::IsForReceivableUpdate(chosen.IdNum)) {
        ui::MsgBox(QStringLiteral("Record indicates that the Patient's Account was already been invoiced. ") +
                       ui::kCrLf + QStringLiteral(" Please contact Accounts Receivable Section."),
                   ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."),
                          QStringLiteral("frmSearchRecievable"));
    clsPatientSearch &search = *modStart::PatientSearch;
    // Late charges go to the admission named in the charge form's
    // header: one that cannot be read is refused before the form loads.
    if (!search.ValidateAdmission(chosen.IdNum)) {
        ui::MsgBox(QStringLiteral("Admission number ") + chosen.IdNum.trimmed() +
                       QStringLiteral(" cannot be found. No charges can be posted to it."),
                   ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    PatientInWork patient = frmCharge::patientFrom(search);
    patient.Diet = lookups::admissionDiet(chosen.IdNum);
    try {
        // The mode first: the charge form reads it while it loads.
        frmCharge &charges = ui::form<frmCharge>();
        charges.setReceivableMode(true);
        charges.LoadDepartments(modStart::StationID);
        charges.setPatient(patient);
        charges.showHeader(search);
        charges.txtAdiet->setText(patient.Diet);
        modStart::RoomClassID = patient.RoomClassID;
        modStart::PatientAccountName = lookups::accountName(search.Admission(), chosen.HospNum);
        charges.setDeptCode(modStart::StationID);
        charges.setWindowTitle(QStringLiteral("RECEIVABLE UPDATE"));
        ui::showModal(charges);
        ui::unload<frmCharge>();
    } catch (...) {
        // A charge form loaded for a patient it was never shown with
        // must not serve the next opening.
        ui::unload<frmCharge>();
        throw;
    }
}
