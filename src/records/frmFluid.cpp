#include "records/frmFluid.h"

#include "lookups/ShiftOfMoment.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NumberValue.h"
#include "records/RecordSave.h"
#include "startup/modUserChecks.h"
#include "startup/clsParameters.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <memory>
#include <vector>

namespace frmFluid_detail {

/// The stored columns of the seven rows, in the table's order.
const std::array<const char *, 7> kFluidColumns{"Oral", "Parenteral", "InputTotal", "Urine", "Drainage", "Others",
                                                "OutputTotal"};
const std::array<const char *, 7> kFluidLabels{"Oral:", "Parenteral:", "Total:", "Urine:", "Drainage:", "Others:",
                                               "Total:"};

} // namespace frmFluid_detail

frmFluid::frmFluid(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmFluid"));
    setWindowTitle(QStringLiteral("Fluid Intake and Output Entry"));
    lblID = ui::make<QLabel>(this, QStringLiteral("lblID"));
    lblPatient = ui::make<QLabel>(this, QStringLiteral("lblPatient"));
    dtpDate = ui::make<ui::DatePicker>(this, QStringLiteral("dtpDate"));
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    Label29 = ui::make<QLabel>(this, QStringLiteral("Label29"));

    const std::array<QString, 7> names{QStringLiteral("txtOral"), QStringLiteral("txtParenteral"),
                                       QStringLiteral("txtInputTotal"), QStringLiteral("txtUrine"),
                                       QStringLiteral("txtDrainage"), QStringLiteral("txtOthers"),
                                       QStringLiteral("txtOutputTotal")};
    auto *grid = new QGridLayout;
    grid->addWidget(Label29, 0, 1, 1, 3);
    for (int column = 0; column < 4; ++column) {
        QLabel *heading = ui::make<QLabel>(this, QStringLiteral("lblShift(%1)").arg(column));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setAlignment(Qt::AlignHCenter);
        lblShift[std::size_t(column)] = heading;
        grid->addWidget(heading, 1, column + 1);
    }
    lblShift[3]->setText(QStringLiteral("24 Hrs. TOTAL"));
    int gridRow = 2;
    const std::array<ShiftBoxes *, 7> boxes = rows();
    for (std::size_t row = 0; row < boxes.size(); ++row) {
        if (row == 0 || row == 3) {
            auto *group = new QLabel(row == 0 ? QStringLiteral("INPUT") : QStringLiteral("OUTPUT"));
            QFont bold = group->font();
            bold.setBold(true);
            group->setFont(bold);
            grid->addWidget(group, gridRow++, 0);
        }
        grid->addWidget(new QLabel(QString::fromLatin1(frmFluid_detail::kFluidLabels[row])), gridRow, 0);
        for (int column = 0; column < 4; ++column) {
            QLineEdit *box = ui::make<QLineEdit>(this, QStringLiteral("%1(%2)").arg(names[row]).arg(column));
            (*boxes[row])[std::size_t(column)] = box;
            grid->addWidget(box, gridRow, column + 1);
        }
        ++gridRow;
    }
    // A volume is whole millilitres ("1,500" is fifteen hundred), named as
    // its row reads; the save asks the shift's column again.
    const std::array<const char *, 5> volumeNames{"oral volume", "parenteral volume", "urine volume", "drainage volume",
                                            "others volume"};
    for (std::size_t row = 0; row < volumeNames.size(); ++row)
        for (QLineEdit *box : *volumes()[row]) {
            ui::holdNumber(*box, ui::kinds::fluidVolume(), QLatin1String(volumeNames[row]), true);
            box->setAlignment(Qt::AlignRight);
        }
    // The totals are the sums of their column, never typed: the nurse reads
    // them, and Tab passes them by.
    for (ShiftBoxes *row : {&txtInputTotal, &txtOutputTotal})
        for (QLineEdit *box : *row) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            box->setAlignment(Qt::AlignRight);
        }
    // A refused key changes no text but takes the box out of its total.
    for (int column = 0; column < 4; ++column)
        for (ShiftBoxes *row : volumes()) {
            QLineEdit *box = (*row)[std::size_t(column)];
            ui::connect(box, &QLineEdit::textChanged, this, [this, column] { showTotals(column); },
                        QStringLiteral("frmFluid.txtVolume_Change"));
            ui::connect(ui::numberFieldOf(*box), &ui::NumberField::markChanged, this, [this, column] { showTotals(column); },
                        QStringLiteral("frmFluid.txtVolume_Change"));
        }
    ui::createButtonArray<4>(this, cmdSave, QStringLiteral("cmdSave"),
                             {QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("Save")},
                             [this](int index) { cmdSave_Click(index); });
    for (int column = 0; column < 4; ++column)
        grid->addWidget(cmdSave[std::size_t(column)], gridRow, column + 1);
    // Tab goes down a shift's column to its Save, then on to the next shift.
    QWidget *previous = nullptr;
    for (std::size_t column = 0; column < 4; ++column) {
        for (ShiftBoxes *row : volumes()) {
            if (previous)
                setTabOrder(previous, (*row)[column]);
            previous = (*row)[column];
        }
        setTabOrder(previous, cmdSave[column]);
        previous = cmdSave[column];
    }
    ui::createButtonArray<3>(this, Command1, QStringLiteral("Command1"),
                             {QStringLiteral("Close"), QStringLiteral("Print"), QStringLiteral("Print All")},
                             [this](int index) { Command1_Click(index); });
    setCancelButton(Command1[0]);

    auto *fraPatient = ui::make<QGroupBox>(this, QStringLiteral("fraPatient"));
    fraPatient->setTitle(QStringLiteral("Patient Information"));
    using namespace ui::layout;
    Column {
        Group(fraPatient, Fields { "Admission No.:", lblID, br, "Patient Name:", lblPatient }),
        Row { "Date:", dtpDate, st },
        grid,
        st,
        Row { st, Command1[1], Command1[2], Command1[0] },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmFluid::Form_Load);
    ui::connect(dtpDate, &ui::DatePicker::Change, this, &frmFluid::dtpDate_Change);
    m_work.readsWhole({cmdSave[0], cmdSave[1], cmdSave[2], cmdSave[3]});
    // Refused over another station's change, Yes shows the day as stored.
    m_work.follow({.readAgain = [this] { readDate(); }});
    // Volumes typed and not saved are asked about before Close, Escape, the
    // window's X or another date drop them.
    guardUnsavedWork({[this] { return QVariant(unsavedColumns()); }, ui::unsavedEntryQuestion()});
}

QVariantList frmFluid::columnVolumes(int Index)
{
    QVariantList values;
    for (ShiftBoxes *row : volumes())
        values << (*row)[std::size_t(Index)]->text().trimmed();
    return values;
}

QVariantList frmFluid::unsavedColumns()
{
    QVariantList columns;
    for (int column = 0; column < 4; ++column)
        if (columnVolumes(column) != m_savedColumns[std::size_t(column)])
            columns << column;
    return columns;
}

std::array<frmFluid::ShiftBoxes *, 5> frmFluid::volumes()
{
    return {&txtOral, &txtParenteral, &txtUrine, &txtDrainage, &txtOthers};
}

std::array<frmFluid::ShiftBoxes *, 7> frmFluid::rows()
{
    return {&txtOral, &txtParenteral, &txtInputTotal, &txtUrine, &txtDrainage, &txtOthers, &txtOutputTotal};
}

QString frmFluid::dateText() const
{
    return QLocale::c().toString(dtpDate->Value().date(), QStringLiteral("MM/dd/yyyy"));
}

db::HeldRows frmFluid::shiftRow(int Index, const QString &date) const
{
    QStringList columns;
    for (const char *column : frmFluid_detail::kFluidColumns)
        columns << QLatin1String(column);
    columns << QStringLiteral("NurseID") << QStringLiteral("Transdate");
    // Named as its column is headed: "the 1st shift", "the 10 PM - 6 AM
    // shift", "the 24-hour total".
    QString column = lblShift[std::size_t(Index)]->text().simplified();
    if (Index == 3)
        column = QStringLiteral("24-hour total");
    else if (!column.endsWith(QLatin1String("shift")))
        column += QStringLiteral(" shift");
    return db::HeldRows{.subject = QStringLiteral("The fluid balance of the %1 of %2").arg(column, date),
                        .table = QStringLiteral("STATION..tbNurseFluid"),
                        .columns = columns,
                        .where = QStringLiteral("IDNum = ? AND DateEntered = ? AND Shift = ?"),
                        .values = {IdNum, date, QString::number(Index)},
                        .who = QStringLiteral("NurseID"),
                        .when = QStringLiteral("Transdate")};
}

void frmFluid::Form_Load()
{
    const clsParameters &parameters = modStart::Parameters();
    // Each shift column is headed by its hours where the hospital keeps
    // the 6 AM shifts, else by its place in the day, as the sheet prints
    // it; a station that keeps a header text of its own shows it above.
    const bool sixAm = parameters.NurseShift6AMTime();
    const std::array<QString, 3> hours{QStringLiteral("6 AM - 2 PM"), QStringLiteral("2 PM  - 10 PM"),
                                       QStringLiteral("10 PM  -  6 AM")};
    const std::array<QString, 3> places{QStringLiteral("1st shift"), QStringLiteral("2nd shift"),
                                        QStringLiteral("3rd shift")};
    for (std::size_t column = 0; column < 3; ++column)
        lblShift[column]->setText(sixAm ? hours[column] : places[column]);
    Label29->setText(sixAm ? QString() : parameters.NurseStationShiftFIFO());
    Label29->setVisible(!Label29->text().isEmpty());
    // The sheet opens on the day the shift under way began: the night
    // shift's hours after midnight belong to the evening before, so the
    // night's nurses before and after midnight fill one column, and the
    // next night's find it empty. A server date that could not be read
    // holds every shift's Save with the day's entries, rather than file the
    // shift under the workstation's day.
    const QStringList shifts = sixAm ? QStringList{QStringLiteral("6AM-2PM"), QStringLiteral("2PM-10PM"),
                                                   QStringLiteral("10PM-6AM")}
                                     : QStringList{QStringLiteral("7AM-3PM"), QStringLiteral("3PM-11PM"),
                                                   QStringLiteral("11PM-7AM")};
    m_work.opening();
    m_work.read(
        [this, shifts] {
            modStart::GetServerDate();
            const QSignalBlocker quiet(dtpDate);
            dtpDate->setValue(lookups::shiftOfMoment(modStart::ServerDate, shifts).day);
            LoadFluidEntries(dateText());
        },
        [](const std::exception &error) { modStart::ShowError(error, QString(), QString()); });
}

void frmFluid::showTotals(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    const auto column = std::size_t(Index);
    // The sum of the given volumes; empty while none is given or one is no
    // volume, so a total never stands for less than its column holds.
    const auto sum = [column](std::initializer_list<const ShiftBoxes *> parts) {
        double total = 0;
        bool any = false;
        for (const ShiftBoxes *part : parts) {
            const QLineEdit *box = (*part)[column];
            if (box->text().trimmed().isEmpty())
                continue;
            const std::optional<double> volume = ui::numberFieldOf(*box)->value();
            if (!volume)
                return QString();
            total += *volume;
            any = true;
        }
        return any ? ui::boundNumber(total).toString() : QString();
    };
    txtInputTotal[column]->setText(sum({&txtOral, &txtParenteral}));
    txtOutputTotal[column]->setText(sum({&txtUrine, &txtDrainage, &txtOthers}));
}

bool frmFluid::checkVolumes(int Index)
{
    QList<ui::NumberField *> column;
    for (ShiftBoxes *row : volumes())
        column << ui::numberFieldOf(*(*row)[std::size_t(Index)]);
    return !ui::refusesAtSave(column);
}

void frmFluid::ClearFluidEntries()
{
    for (ShiftBoxes *row : rows())
        for (QLineEdit *box : *row) {
            if (ui::NumberField *volume = ui::numberFieldOf(*box))
                volume->setStored(QString());
            else
                box->clear();
        }
}

void frmFluid::LoadFluidEntries(const QString &dateText)
{
    ClearFluidEntries();
    // A stored column shows as it was saved, its totals included.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (ShiftBoxes *row : volumes())
        for (QLineEdit *box : *row)
            quiet.push_back(std::make_unique<QSignalBlocker>(box));
    // Each shift's Save replaces its own row of the day, and goes only over
    // that row as its column was filled from it: the four rows are asked in
    // one trip, one question a column.
    db::Batch ask(db::shared());
    std::array<db::HeldRows, 4> questions;
    for (int column = 0; column < 4; ++column) {
        questions[std::size_t(column)] = shiftRow(column, dateText);
        ask.add(questions[std::size_t(column)].question());
    }
    const QList<db::Recordset> answers =
        ask.answerEach({"fluid balance shifts", "shifts", QStringLiteral("STATION..tbNurseFluid")});
    const std::array<ShiftBoxes *, 7> boxes = rows();
    for (int column = 0; column < 4; ++column) {
        const db::Recordset &stored = answers.at(column);
        m_heldShift[std::size_t(column)] = db::AsRead(questions[std::size_t(column)], stored);
        // Two rows of one shift (written before the save replaced its row
        // in one transaction): the later one is shown.
        for (int r = 0; r < stored.recordCount(); ++r) {
            for (std::size_t row = 0; row < boxes.size(); ++row) {
                QLineEdit *box = (*boxes[row])[std::size_t(column)];
                const QString text = stored.value(r, QLatin1String(frmFluid_detail::kFluidColumns[row])).toString();
                if (ui::NumberField *volume = ui::numberFieldOf(*box))
                    volume->setStored(text);
                else
                    box->setText(text);
            }
        }
    }
    for (int column = 0; column < 4; ++column)
        m_savedColumns[std::size_t(column)] = columnVolumes(column);
    m_shownDate = dtpDate->Value().date();
}

void frmFluid::dtpDate_Change()
{
    // Another date replaces the columns shown: typed volumes not saved are
    // asked about first, and kept with their date when the nurse stays.
    if (m_shownDate.isValid() && dtpDate->Value().date() != m_shownDate && !mayLeave()) {
        const QSignalBlocker quiet(dtpDate);
        dtpDate->setValue(m_shownDate);
        return;
    }
    readDate();
}

void frmFluid::readDate()
{
    m_work.opening();
    m_work.read([this] { LoadFluidEntries(dateText()); },
                [](const std::exception &error) { modStart::ShowError(error, QString(), QString()); });
}

void frmFluid::cmdSave_Click(int Index)
{
    if (Index < 0 || Index > 3 || !m_work.allowsSave())
        return;
    if (!checkVolumes(Index))
        return;
    const std::optional<modUserChecks::Signer> signer =
        modUserChecks::sign({.retryQuestion = QStringLiteral("Invalid user information. \r\nDo you really want to save this transaction?")});
    if (!signer)
        return;
    // Checked again after the signature: the column is what is written.
    if (!checkVolumes(Index))
        return;
    showTotals(Index);
    const QString shift = QString::number(Index);
    QVariantList values{IdNum, dateText(), shift};
    for (ShiftBoxes *row : rows()) {
        QLineEdit *box = (*row)[std::size_t(Index)];
        const ui::NumberField *volume = ui::numberFieldOf(*box);
        values << (volume ? ui::savedValue(*volume) : QVariant(box->text().trimmed()));
    }
    values << signer->code;
    // The save goes over this shift's row as the column was filled from it
    // (asked again at its head, under its lock, which also holds the key
    // where there was none): another nurse's save of this shift since
    // refuses it, her typing kept; one of another shift does not.
    m_work.forgetAsRead(m_replace);
    m_work.holdAsRead(m_replace, m_heldShift[std::size_t(Index)]);
    RecordSave::replace(
        m_replace,
        QStringLiteral("DELETE STATION..TBNURSEFLUID WHERE IDNUM = ? AND Shift = ? AND DateEntered = ?"),
        {IdNum, shift, dateText()},
        QStringLiteral("INSERT INTO STATION..tbNurseFluid (IDNum, DateEntered, Shift, Oral, Parenteral, InputTotal, "
                       "Urine, Drainage, Others, OutputTotal, NurseID, Transdate, Hostname) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, getdate(), host_name())"),
        values);
    m_savedColumns[std::size_t(Index)] = columnVolumes(Index);
    // Her next Save of this shift goes over what this one stored.
    const QList<db::AsRead> stored = m_work.asReadOf(m_replace.name());
    if (!stored.isEmpty())
        m_heldShift[std::size_t(Index)] = stored.first();
    ui::tell(QStringLiteral("Record updated."));
}

void frmFluid::Command1_Click(int Index)
{
    if (Index == 0) {
        leave();
        return;
    }
    if (Index != 1 && Index != 2)
        return;
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\FluidInOut.RPT"),
                         {IdNum, Index == 1 ? dateText() : QStringLiteral("ALL"), lblPatient->text()});
    modStart::ShowReport(false, QStringLiteral("Fluid Intake and Output Sheet"), false, false);
}
