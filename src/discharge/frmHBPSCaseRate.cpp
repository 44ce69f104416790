#include "discharge/frmHBPSCaseRate.h"

#include "lookups/DoctorRoles.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "records/frmDoctors.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace {

// Colours of a doctor's row: the admission's attending doctor in blue.
constexpr qint64 attendingDoctorColor = 0xFF0000;
constexpr qint64 otherDoctorColor = 0;

constexpr int doctorColumn = 0;
constexpr int nameColumn = 1;
constexpr int amountColumn = 2;
constexpr int roleColumn = 3;

void layOutFeeGrid(ui::FlexGrid *grid, int cols)
{
    grid->setCols(cols);
    grid->setRows(2);
    const int widths[] = {1000, 4000, 1000, 0};
    const char *const headers[] = {"Doctor's ID", "Doctor's Name", "Amount", ""};
    for (int c = 0; c < cols; ++c) {
        grid->setColWidth(c, widths[c]);
        grid->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    }
    grid->setRow(1);
    grid->setCol(doctorColumn);
}

/// An amount as the fee lists show it: a whole number with thousands
/// separated by commas ("#,###"); "0" stays "0" and a text that is no number
/// (a typed name) stays as it is.
QString feeText(const QString &text)
{
    if (text == QLatin1String("0"))
        return text;
    QString digits = text;
    digits.remove(u',');
    bool ok = false;
    const double amount = digits.trimmed().toDouble(&ok);
    if (!ok)
        return text;
    const double whole = std::nearbyint(amount);
    if (whole == 0)
        return {};
    QLocale grouping(QLocale::English, QLocale::UnitedStates);
    return grouping.toString(whole, 'f', 0);
}

struct Doctor
{
    QString code;
    QString name;
};

/// The doctor of a code, named last name first ("ASHCROFT, MIRIAM LOUISE";
/// a doctor without middle name keeps the trailing blank). False when no
/// doctor has the code.
bool findDoctor(const QString &code, Doctor &doctor)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
        {code});
    if (rows.eof())
        return false;
    doctor.code = rows.text(QStringLiteral("DoctorID"));
    doctor.name = rows.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
                  rows.text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
                  rows.text(QStringLiteral("MiddleName")).trimmed();
    return true;
}

} // namespace

frmHBPSCaseRate::frmHBPSCaseRate(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHBPSCaseRate"));
    setWindowTitle(QStringLiteral("Discharge Order"));

    fraGridPF = ui::make<QGroupBox>(this, "fraGridPF", QStringLiteral("Professional Fees"));
    flxCaseRate1Dr = ui::make<ui::FlexGrid>(this, "flxCaseRate1Dr");
    flxCaseRate2Dr = ui::make<ui::FlexGrid>(this, "flxCaseRate2Dr");
    mshflxPF = ui::make<ui::FlexGrid>(this, "mshflxPF");
    for (ui::FlexGrid *grid : {flxCaseRate1Dr, flxCaseRate2Dr, mshflxPF})
        grid->setMinimumSize(420, 90);
    layOutFeeGrid(flxCaseRate1Dr, 3);
    layOutFeeGrid(flxCaseRate2Dr, 3);
    layOutFeeGrid(mshflxPF, 4);

    cmdSMSDoctor = ui::make<QPushButton>(this, "cmdSMSDoctor", QStringLiteral("SMS Doctor"));
    cmdSMSDoctor->hide();

    using namespace ui::layout;
    Column {
        grow(Group(fraGridPF, Column {
            QStringLiteral("Case Rate 1 Doctor:"), flxCaseRate1Dr,
            QStringLiteral("Case Rate 2 Doctor:"), flxCaseRate2Dr,
            QStringLiteral("Other Doctors:"), grow(mshflxPF),
        })),
        Row { st, cmdSMSDoctor },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, [this] {
        cmdSMSDoctor->setVisible(modStart::Parameters().SMSDischargeOrder());
    }, QStringLiteral("frmHBPSCaseRate.Form_Load"));
    ui::connect(cmdSMSDoctor, &QPushButton::clicked, this, &frmHBPSCaseRate::cmdSMSDoctor_Click);

    // The entry box floats over the cell being edited.
    txtEntry = ui::make<QLineEdit>(fraGridPF, "txtEntry");
    txtEntry->hide();
    ui::connect(ui::KeyHook::on(txtEntry), &ui::KeyHook::KeyDown, this, &frmHBPSCaseRate::txtEntry_KeyDown);
}

void frmHBPSCaseRate::txtEntry_KeyDown(int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    EnterDoctorCode(KeyCode, mshflxPF, txtEntry);
}

void frmHBPSCaseRate::EnterDoctorCode(int &KeyCode, ui::FlexGrid *grid, QLineEdit *box)
{
    if (KeyCode != Qt::Key_Return)
        return;
    const int r = grid->Row();
    const int c = grid->Col();

    if (c == doctorColumn && box->text() != QLatin1String("0")) {
        Doctor doctor;
        if (!findDoctor(box->text().trimmed(), doctor)) {
            grid->blankRow(r, doctorColumn, amountColumn);
            ui::MsgBox(QStringLiteral("You have entered an invalid doctor code."), ui::vbInformation,
                       QStringLiteral("Notification"));
            if (grid->isEnabled())
                grid->setFocus();
            return;
        }
        if (IsDoctorListed(doctor.code, r)) {
            ui::MsgBox(QStringLiteral("Name of doctor already exists. Please double-check the list."),
                       ui::vbInformation, QStringLiteral("Notification"));
            modStart::DuplicateDoctor = true;
            return;
        }
        colorRow(grid, r,
                 doctor.code == modStart::AttendingDoctorCode ? attendingDoctorColor : otherDoctorColor);
        grid->setTextMatrix(r, doctorColumn, doctor.code);
        grid->setTextMatrix(r, nameColumn, doctor.name);
        PositionEntryBox(amountColumn, r, grid, box);
        grid->setCol(amountColumn);
        if (box->isEnabled())
            box->setFocus();
        return;
    }

    if (c == doctorColumn) {
        // A doctor without code: the nurse types the name.
        grid->setTextMatrix(r, doctorColumn, QStringLiteral("0"));
        PositionEntryBox(nameColumn, r, grid, box);
        grid->setCol(nameColumn);
        return;
    }

    grid->setTextMatrix(r, c, c == amountColumn ? feeText(box->text()) : box->text());
    if (c != amountColumn) {
        PositionEntryBox(c + 1, r, grid, box);
        grid->setCol(c + 1);
        return;
    }
    // The amount ends the row: the entry goes on with the next doctor.
    const bool added = r + 1 > grid->Rows() - 1;
    if (added)
        grid->setRows(grid->Rows() + 1);
    PositionEntryBox(doctorColumn, r + 1, grid, box);
    if (box->isEnabled())
        box->setFocus();
    if (added)
        box->clear();
    grid->setRow(r + 1);
    grid->setCol(doctorColumn);
}

bool frmHBPSCaseRate::IsDoctorListed(const QString &code, int row) const
{
    const auto holds = [&code](const ui::FlexGrid *grid, int skippedRow) {
        for (int i = 0; i < grid->Rows(); ++i) {
            if (i == skippedRow)
                continue;
            const QString listed = grid->TextMatrix(i, doctorColumn);
            if (!listed.isEmpty() && listed != QLatin1String("0") && listed.toUpper() == code.toUpper())
                return true;
        }
        return false;
    };
    return holds(mshflxPF, row) || holds(flxCaseRate1Dr, -1) || holds(flxCaseRate2Dr, -1);
}

void frmHBPSCaseRate::PositionEntryBox(int col, int row, ui::FlexGrid *grid, QLineEdit *box)
{
    const QRect cell = grid->cellRect(row, col);
    if (!cell.isEmpty())
        box->setGeometry(QRect(grid->mapTo(box->parentWidget(), cell.topLeft()), cell.size()));
    box->show();
    box->raise();
    box->setText(grid->TextMatrix(row, col));
}

void frmHBPSCaseRate::colorRow(ui::FlexGrid *grid, int row, qint64 color)
{
    grid->setFillStyle(ui::flexFillRepeat);
    grid->setRow(row);
    grid->setCol(0);
    grid->setColSel(grid->Cols() - 1);
    grid->setCellForeColor(color);
    grid->setCol(0);
}

void frmHBPSCaseRate::ColorizeDx(const QString &strRole)
{
    const int col = mshflxPF->Col();
    colorRow(mshflxPF, mshflxPF->Row(), lookups::roleColor(strRole));
    mshflxPF->setTextMatrix(mshflxPF->Row(), roleColumn, strRole.toUpper());
    mshflxPF->setCol(col);
}

void frmHBPSCaseRate::EnterChosenDoctor(const QString &doctorCode, const QString &role)
{
    txtEntry->setText(doctorCode);
    int keyCode = Qt::Key_Return;
    int shift = 0;
    txtEntry_KeyDown(keyCode, shift);
    if (!modStart::DuplicateDoctor)
        ColorizeDx(role);
}

void frmHBPSCaseRate::cmdSMSDoctor_Click()
{
    frmDoctors &doctors = ui::form<frmDoctors>();
    doctors.SMSMode = true;
    doctors.PName = PName;
    doctors.IdNum = m_idNum;
    ui::showModal(doctors);
}
