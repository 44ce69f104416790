/*
 * Lets the user pick one of the station's patients, searched by last name, hospital number or
 * admission number. The search reads the list, on loading, on activation and on request; moving in
 * the grid or clicking a row writes the patient into Answer. ask() shows the form modally and
 * copies Answer out once it closes, so Answer is the only path by which a choice leaves the form.
 * Choosing keeps Answer and cmdClose_Click empties it, and m_loading keeps the grid's own events
 * from touching it while the list is filled.
 */
#include "requests/frmSearchCurrent.h"

#include "components/KeyPress.h"
#include "components/clsPatientSearch.h"
#include "lookups/StationPatientRows.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace frmSearchCurrent_detail {

/// A coloured square of the legend with its caption.
QWidget *legendEntry(QWidget *parent, const char *name, qint64 color, const QString &caption)
{
    auto *entry = new QWidget(parent);
    auto *square = ui::make<QLabel>(entry, name);
    square->setFixedSize(14, 14);
    // Without this the label would not paint its background, and the palette's Window colour would
    // not show.
    square->setAutoFillBackground(true);
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, ui::colorFromNumber(color));
    square->setPalette(palette);
    auto *text = new QLabel(caption, entry);
    using namespace ui::layout;
    Row { square, text, st }.attachTo(entry);
    return entry;
}

} // namespace frmSearchCurrent_detail

frmSearchCurrent::frmSearchCurrent(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearchCurrent"));
    setWindowTitle(QStringLiteral("Patient List"));
    setWindowState(Qt::WindowMaximized);
    Frame1 = ui::make<QGroupBox>(this, "Frame1", "Patient Searching");
    txtSearch[0] = ui::make<QLineEdit>(this, "txtSearch(0)");
    txtSearch[1] = ui::make<QLineEdit>(this, "txtSearch(1)");
    txtSearch[2] = ui::make<QLineEdit>(this, "txtSearch(2)");
    cmdSearch = ui::make<QPushButton>(this, "cmdSearch", "&Search");
    // Off until a box holds text; the textChanged handlers below switch it.
    cmdSearch->setEnabled(false);
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    mshflexList = ui::make<ui::FlexGrid>(this, "mshflexList");
    mshflexList->setRowSelection(true);
    lbl1 = ui::make<QLabel>(this, "lbl1", "Rec. No.");
    lblRecNum = ui::make<QLabel>(this, "lblRecNum");
    lblLegend[0] = ui::make<QLabel>(this, "lblLegend(0)", "LEGEND:");
    lblLegend[1] = ui::make<QLabel>(this, "lblLegend(1)");
    lblLegend[1]->setWordWrap(true);
    // The left panel keeps its width whatever remark it shows.
    Frame1->setFixedWidth(220);
    lblLegend[1]->setFixedWidth(220);
    QPalette red = lblLegend[1]->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblLegend[1]->setPalette(red);
    setCancelButton(cmdClose);
    resize(1200, 640);

    using namespace ui::layout;
    auto *billed = frmSearchCurrent_detail::legendEntry(this, "shpBilled", stationPatients::kBilledColor,
                                                        QStringLiteral("Billed Patient"));
    auto *cashBasis = frmSearchCurrent_detail::legendEntry(this, "shpCashBasis", stationPatients::kCashBasisColor,
                                                           QStringLiteral("Cash Basis Patient"));
    Row {
        Column {
            Group(Frame1, Column { "Search Category", "Enter Lastname :", txtSearch[0], "Enter Hospital Number :",
                                   txtSearch[1], "Enter Admission Number :", txtSearch[2],
                                   Row { cmdSearch, cmdClose } }),
            Row { lbl1, lblRecNum, st },
            lblLegend[0], billed, cashBasis, lblLegend[1], st,
        },
        grow(mshflexList),
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmSearchCurrent::Form_Load);
    // The list is read afresh whenever the picker becomes the active form.
    ui::connect(this, &ui::Form::Activate, this, [this] {
        // Activation can come before the form has loaded or while it is closing. A search then
        // would reset Answer, which ask() has yet to read.
        if (isFormLoaded() && !ui::Forms::isUnloading(this))
            cmdSearch_Click();
    }, "frmSearchCurrent.Form_Activate");
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmSearchCurrent::cmdSearch_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmSearchCurrent::cmdClose_Click);
    ui::connect(mshflexList, &ui::FlexGrid::Click, this, &frmSearchCurrent::mshflexList_Click);
    ui::connect(mshflexList, &ui::FlexGrid::DblClick, this, &frmSearchCurrent::mshflexList_DblClick);
    ui::connect(mshflexList, &ui::FlexGrid::EnterCell, this, &frmSearchCurrent::mshflexList_EnterCell);
    ui::connect(mshflexList, &ui::FlexGrid::KeyDown, this, [this](int &key, int) {
        // Enter works like a click followed by a choice: the click handler must run first, because
        // choose() only closes the form. Setting the key to 0 uses it up.
        if (key == Qt::Key_Return) {
            key = 0;
            mshflexList_Click();
            choose();
        }
    }, "frmSearchCurrent.mshflexList_KeyDown");
    // The apostrophe never reaches a box of the picker.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    for (int index : {0, 1, 2}) {
        QLineEdit *box = txtSearch[index];
        // The box changed last decides. Entering another box empties the one with text, so Search
        // goes off until something is typed again.
        ui::connect(box, &QLineEdit::textChanged, this,
                    [this](const QString &text) { cmdSearch->setEnabled(!text.isEmpty()); },
                    "frmSearchCurrent.txtSearch_Change");
        ui::connect(ui::KeyHook::on(box), &ui::KeyHook::KeyDown, this, [this](int &key, int) {
            // Enter runs the search without looking at the button, so it also works on an empty
            // box and then reads the list as on loading, with no criterion.
            if (key == Qt::Key_Return) {
                key = 0;
                cmdSearch_Click();
            }
        }, "frmSearchCurrent.txtSearch_KeyDown");
        // One criterion at a time: entering a box empties the two others.
        box->installEventFilter(this);
    }
    ui::connect(ui::KeyHook::on(txtSearch[0]), &ui::KeyHook::KeyPress, this, [](int &keyAscii) {
        // Last names take no digits, and their letters in capitals.
        const KeyPress fallback;
        const KeyPress &keys = modStart::KeyPressHelper ? *modStart::KeyPressHelper : fallback;
        int key = keyAscii;
        // A digit becomes 0, which drops the key; any other character goes through the capitals
        // conversion.
        keyAscii = keys.isNumber(key) ? 0 : keys.AllUppers(keyAscii);
    }, "frmSearchCurrent.txtSearch_KeyPress");
}

bool frmSearchCurrent::eventFilter(QObject *watched, QEvent *event)
{
    // The box being entered keeps its own text, so coming back to it from the grid does not lose
    // the criterion. The event still goes on to the base class, and the box takes the focus as
    // usual.
    if (event->type() == QEvent::FocusIn) {
        for (int index : {0, 1, 2}) {
            if (txtSearch[index] != watched)
                txtSearch[index]->clear();
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmSearchCurrent::Form_Load()
{
    lblLegend[1]->hide();
    cmdSearch_Click();
}

void frmSearchCurrent::cmdSearch_Click()
{
    // A patient picked from the former list must not outlast it; loading then puts the first row
    // of the new list into Answer.
    Answer = Choice{};
    LoadCurrentPatients();
}

void frmSearchCurrent::LoadCurrentPatients()
{
    {
        // While this is set, mshflexList_EnterCell returns at once, so half-filled rows never
        // reach Answer. The inner block ends before the explicit EnterCell call below, which needs
        // the flag restored.
        const QScopedValueRollback loading(m_loading, true);
        lblRecNum->clear();
        lblLegend[1]->clear();
        lblLegend[1]->hide();
        // Painting stays off until the grid is filled, coloured and its columns hidden.
        mshflexList->setRedraw(false);
        mshflexList->Clear();
        mshflexList->setCols(17);
        mshflexList->setRows(2);
        mshflexList->setFormatString(stationPatients::listFormat());
        // Seventeen widths for the seventeen columns set above; the three numbers, here, in
        // setCols and in the loop, have to change together.
        const int widths[] = {0, 850, 1700, 1700, 1700, 1800, 1800, 1800, 900, 1100, 500, 850, 2000, 1, 1, 1, 1};
        for (int col = 0; col < 17; ++col)
            mshflexList->setColWidth(col, widths[col]);
        // Declared outside the try so that a failed read leaves it without records and the rest of
        // the method still runs, down to switching painting back on.
        db::Recordset patients;
        try {
            patients = stationPatients::readStationPatients(modStart::StationID, txtSearch[0]->text(),
                                                            txtSearch[1]->text(), txtSearch[2]->text());
        } catch (const std::exception &error) {
            // A list that cannot be read shows empty and disabled, and says
            // so: an empty list is no answer that nobody is confined.
            mshflexList->setEnabled(false);
            modStart::ShowError(error);
        }
        if (patients.recordCount() > 0) {
            mshflexList->setDataSource(patients);
            // Row 1 is read just below, so the grid must have it whatever the data source brought.
            if (mshflexList->Rows() < 2)
                mshflexList->setRows(2);
            // A grid of two rows may hold one patient or only a blank row; the admission number in
            // row 1 tells which.
            const bool hasData = mshflexList->Rows() > 2 || !mshflexList->TextMatrix(1, stationPatients::colIDNum).isEmpty();
            mshflexList->setEnabled(hasData);
            if (hasData) {
                ColorCurrentPatients();
                // The event this raises is ignored while loading; the call at the end of the
                // method makes up for it.
                mshflexList->setRow(1);
            }
        }
        HideSearchListColumns();
        mshflexList->setRedraw(true);
    }
    // Fills Answer, the remark and the record counter for the first patient, and is skipped when
    // row 1 is blank or the grid is disabled.
    if (mshflexList->isEnabled() && !mshflexList->TextMatrix(1, stationPatients::colIDNum).isEmpty())
        mshflexList_EnterCell();
}

void frmSearchCurrent::ColorCurrentPatients()
{
    for (int row = 1; row < mshflexList->Rows(); ++row) {
        qint64 fore = ui::vbWindowText;
        // Caught inside the loop, so one unreadable flag costs only its own row the colour and the
        // rows after it are still done.
        try {
            switch (stationPatients::accountOf(*mshflexList, row)) {
            case stationPatients::Account::Billed:
                fore = stationPatients::kBilledColor;
                break;
            case stationPatients::Account::CashBasis:
                fore = stationPatients::kCashBasisColor;
                break;
            case stationPatients::Account::Plain:
                break;
            }
        } catch (const std::exception &) {
            // A flag that is no number leaves the row plain.
        }
        // Odd rows are white and even rows shaded: row 1 is white, row 2 takes kEvenRowColor.
        // Column 0 is left out.
        mshflexList->setRowColors(row, 1, mshflexList->Cols() - 1, ui::colorFromNumber(fore),
                                  ui::colorFromNumber(row % 2 == 1 ? qint64(0xFFFFFF) : kEvenRowColor));
    }
}

void frmSearchCurrent::HideSearchListColumns()
{
    stationPatients::hideColumns(*mshflexList, modStart::Parameters().HideColumnsPatientListGrid());
}

void frmSearchCurrent::mshflexList_EnterCell()
{
    if (m_loading)
        return;
    // Moving to a row already records its two numbers; the name is looked up only on a click,
    // which spares a patient search for each row passed.
    const int row = mshflexList->Row();
    Answer.idNum = mshflexList->TextMatrix(row, stationPatients::colIDNum);
    Answer.hospNum = mshflexList->TextMatrix(row, stationPatients::colHospNum);
    // The highlight keeps the row's own colour.
    mshflexList->setForeColorSel(mshflexList->CellForeColor(row, stationPatients::colIDNum));
    lblLegend[1]->clear();
    // Starts at 0 so that a flag that throws takes the same path as a patient without a remark,
    // and the label is hidden.
    double flag = 0;
    try {
        flag = stationPatients::cashBasisFlag(mshflexList->TextMatrix(row, stationPatients::colCashBasis));
    } catch (const std::exception &) {
        // A flag that is no number shows no legend.
    }
    // The last character of the trimmed remark is cut off: "ABC;" shows as "ABC". The qMin keeps
    // the cut at 0 for an empty remark, since chopped() must not be asked for more characters than
    // there are.
    if (flag == 1) {
        // The remark ends with a separator of the billing program's own.
        lblLegend[1]->setText(mshflexList->TextMatrix(row, stationPatients::colCashBasisNote).trimmed().chopped(
            qMin(1, int(mshflexList->TextMatrix(row, stationPatients::colCashBasisNote).trimmed().size()))));
        lblLegend[1]->show();
    } else {
        lblLegend[1]->hide();
    }
    lblRecNum->setText(stationPatients::recordCounter(row, mshflexList->Rows()));
}

void frmSearchCurrent::mshflexList_Click()
{
    const int row = mshflexList->Row();
    // Emptied first, so that a name found for an earlier row cannot stay beside this row's
    // numbers.
    Answer = Choice{};
    Answer.hospNum = mshflexList->TextMatrix(row, stationPatients::colHospNum);
    Answer.idNum = mshflexList->TextMatrix(row, stationPatients::colIDNum);
    clsPatientSearch &search = modStart::requiredComponent(modStart::PatientSearch, "patient-search", "frmSearchCurrent");
    // If the search does not accept the hospital number, the name stays empty while both numbers
    // are kept, and ask() still returns a choice.
    if (search.ValidatePatient(Answer.hospNum.trimmed())) {
        clsPatientMaster &master = search.PatientMaster();
        // Each part is trimmed before joining, giving "LAST, FIRST MIDDLE".
        Answer.name = master.LastName().trimmed() + QStringLiteral(", ") + master.FirstName().trimmed() +
                      QStringLiteral(" ") + master.MiddleName().trimmed();
    }
}

void frmSearchCurrent::mshflexList_DblClick()
{
    // Looks nothing up itself; it closes the form with what Answer already holds.
    choose();
}

void frmSearchCurrent::choose()
{
    ui::Forms::Unload(this);
}

std::optional<frmSearchCurrent::Choice> frmSearchCurrent::ask()
{
    frmSearchCurrent &picker = ui::form<frmSearchCurrent>();
    ui::showModal(picker);
    // Copied before the unload, because `picker` refers to the form that is about to go.
    const Choice chosen = picker.Answer;
    ui::unload<frmSearchCurrent>();
    // Any one filled part is enough to count as a choice; none is returned only when all three are
    // empty.
    if (chosen.idNum.isEmpty() && chosen.hospNum.isEmpty() && chosen.name.isEmpty())
        return std::nullopt;
    return chosen;
}

void frmSearchCurrent::cmdClose_Click()
{
    // Emptied before unloading, so that ask() finds nothing and reports no choice.
    Answer = Choice{};
    ui::Forms::Unload(this);
}
