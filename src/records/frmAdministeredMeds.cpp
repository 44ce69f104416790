#include "records/frmAdministeredMeds.h"

#include "lookups/EntryChecks.h"
#include "lookups/LookupValues.h"
#include "lookups/ShiftOfMoment.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NowBox.h"
#include "platform/ui/NumberValue.h"
#include "platform/ui/OfferText.h"
#include "records/frmNurseShift.h"
#include "startup/ServerDateQuestion.h"
#include "startup/StationWindows.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using ui::kNotification;
using ui::kConfirmation;
/// How the administration's and the order's date travel: "12/12/2026 08:30:00 AM".
const QString kMomentFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
/// The first words of the refusal of a quantity beyond what is left.
const QString kInvalidQuantity = QStringLiteral("You have entered an invalid quantity.");
/// What the check of the doses left lets pass of the sums the server adds
/// in floating point (a part of a dose worked out to many decimals).
constexpr double kDoseSlack = 1e-9;

/// A grid column: its header and width in twips (0 hides it).
struct GridColumn
{
    const char *header;
    int width;
};
using GridLayout = std::vector<GridColumn>;

enum AdministeredColumn : int {
    ListCode = 1,
    ListDescription = 2,
    ListQty = 4,
    ListAdministered = 5,
    ListRequestNum = 6,
    ListFromPatient = 7,
    ListOrderDate = 8,
    ListUnused = 9,
    ListSequence = 10,
    ListRefNum = 11,
};

const GridLayout &listLayout()
{
    static const GridLayout layout{{"", 0},       {"Code", 0},      {"Description", 4000}, {"Frequency", 1000},
                                   {"Qty", 500},  {"Administered", 1400}, {"Requestnum", 0}, {"", 0},
                                   {"", 0},       {"Unused/GHM", 1000},   {"", 0},           {"", 0}};
    return layout;
}

/// The postings grid; "Trans. Date" is narrower before a medicine is chosen.
GridLayout postingsLayout(bool chosen)
{
    return {{"", 0}, {"Trans. Date", chosen ? 1700 : 1000}, {"Drug Name", 4000}, {"Drug Code", 0},
            {"Qty", 600}, {"Administered", 0}, {"Requestnum", 0}};
}

/// The stock-card movements of a posting: date, issued by, transaction and
/// quantity shown; the other columns hidden.
GridLayout movementsLayout(bool chosen)
{
    GridLayout layout(14, GridColumn{"", 0});
    layout[1] = {"Trans. Date", chosen ? 1800 : 2100};
    layout[3] = {"Issued By", chosen ? 2300 : 2500};
    layout[6] = {"Transaction", chosen ? 1000 : 1200};
    layout[7] = {chosen ? "Qty" : "Quantity", chosen ? 700 : 900};
    return layout;
}

const GridLayout &detailsLayout()
{
    static const GridLayout layout{{"", 0},
                                   {"Date/Time Entered", 2000},
                                   {"Date/Time Administered", 2000},
                                   {"Administered By", 2000},
                                   {"Qty", 800},
                                   {"", 2000}};
    return layout;
}

void writeHeaders(ui::FlexGrid &grid, const GridLayout &layout)
{
    for (int col = 0; col < int(layout.size()); ++col) {
        grid.setTextMatrix(0, col, QLatin1String(layout[size_t(col)].header));
        grid.setColWidth(col, layout[size_t(col)].width);
    }
}

/// Cleared to its header and one empty row.
void prepare(ui::FlexGrid &grid, const GridLayout &layout)
{
    grid.Clear();
    grid.setCols(int(layout.size()));
    grid.setRows(2);
    writeHeaders(grid, layout);
}

/// One grid row per result row; with no row the empty row stays.
void bindRows(ui::FlexGrid &grid, const db::Recordset &rows, const GridLayout &layout)
{
    if (rows.isEmpty())
        return;
    grid.setDataSource(rows);
    writeHeaders(grid, layout);
}

/// The chosen row in red, the others in the window's text colour.
void markCurrentRow(ui::FlexGrid &grid)
{
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);
    const QColor text = grid.palette().color(QPalette::WindowText);
    for (int row = 1; row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col)
            grid.setCellForeColor(row, col, row == grid.Row() ? QColor(Qt::red) : text);
    grid.setRedraw(redraw);
}

void paint(QWidget *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

void captionColour(QCheckBox *box, bool ticked)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, ticked ? QColor(Qt::red) : QColor(Qt::blue));
    box->setPalette(palette);
}

/// A quantity handed back (unused, or brought by the patient): a dose's
/// measure, from none.
const ui::NumberKind &returnedQuantity()
{
    static const ui::NumberKind kind = [] {
        ui::NumberKind returned = ui::kinds::dose();
        returned.min = 0;
        return returned;
    }();
    return kind;
}

/// A number a label or the list shows; one that holds no number counts 0.
double number(const QString &text)
{
    return lookups::storedNumber(text).value_or(0);
}

/// A cell of a list as it reads, without its blanks.
QString cellOf(const ui::FlexGrid &grid, int row, int col)
{
    return grid.TextMatrix(row, col).trimmed();
}

/// Runs a step of a reload that the form goes on after: a database error is
/// reported through the common box and answers false.
template <class Step>
bool reported(Step &&work)
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        // The caller goes on (after a save, the save's own steps still run).
        modStart::ShowError(error, QString(), QString());
        return false;
    }
}

} // namespace

frmAdministeredMeds::frmAdministeredMeds(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAdministeredMeds"));
    setWindowTitle(QStringLiteral("Entry for Administered Medicines"));
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);

    auto *fraList = ui::make<QGroupBox>(this, "fraList", "List Of Medicines");
    mshFlexList = ui::make<ui::FlexGrid>(fraList, "mshFlexList");
    tabAdministered = ui::make<ui::TabControl>(this, "tabAdministered");
    auto *details = new QWidget(tabAdministered);
    auto *fraMeds = ui::make<QGroupBox>(details, "fraMeds", "List of Transactions");
    mshflexMeds = ui::make<ui::FlexGrid>(fraMeds, "mshflexMeds");
    auto *fraTrans = ui::make<QGroupBox>(details, "fraTrans", "Details of Transaction");
    mshFlexTrans = ui::make<ui::FlexGrid>(fraTrans, "mshFlexTrans");
    tabAdministered->addTab(details, QStringLiteral("Details of Medicine"));
    auto *fraDetails = ui::make<QGroupBox>(this, "fraDetails", "Administered Medicine Details");
    mshflexDetails = ui::make<ui::FlexGrid>(fraDetails, "mshflexDetails");

    const char *const captions[] = {"Drug Name:", "Qty. Posted", "Qty. Administered:"};
    for (int i = 0; i < 3; ++i)
        lblMed[i] = ui::make<QLabel>(this, QStringLiteral("lblMed(%1)").arg(i), QLatin1String(captions[i]));
    for (int i = 4; i <= 7; ++i)
        lblMed[i] = ui::make<QLabel>(this, QStringLiteral("lblMed(%1)").arg(i));
    lblMed[4]->hide();

    fraEntry = ui::make<QGroupBox>(fraDetails, "fraEntry");
    txtQuantity = ui::make<QLineEdit>(fraEntry, "txtQuantity");
    txtQuantity->setAutoFillBackground(true);
    dtpADM = ui::make<ui::DatePicker>(fraEntry, "dtpADM");
    dtpADM->setCustomFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss tt"));
    // The moment given shows the server's now and moves with it until she
    // sets it; its latest day is the server's today, which moves at
    // midnight.
    m_now = new ui::NowBox(dtpADM);
    m_now->setLatestIsToday(true);
    txtRemarks = ui::make<QPlainTextEdit>(fraEntry, "txtRemarks");
    lblEquivalent = ui::make<QLabel>(fraEntry, "lblEquivalent");
    cmdAdvQty = ui::make<QPushButton>(fraEntry, "cmdAdvQty", "Advance Quantity Entry");
    cmdReset = ui::make<QPushButton>(fraEntry, "cmdReset", "Reset");
    fraEntry->setEnabled(false);
    cmdOption[0] = ui::make<QPushButton>(fraDetails, "cmdOption(0)", "&Save");
    cmdOption[1] = ui::make<QPushButton>(fraDetails, "cmdOption(1)", "&Close");

    chkOrder = ui::make<QCheckBox>(this, "chkOrder", "Order Date");
    dtpOrder = ui::make<ui::DatePicker>(this, "dtpOrder");
    dtpOrder->setCustomFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss tt"));
    dtpOrder->setEnabled(false);
    chkFromPx = ui::make<QCheckBox>(this, "chkFromPx", "Qty. From Patient");
    txtRecievedFromPx = ui::make<QLineEdit>(this, "txtRecievedFromPx", "0");
    txtRecievedFromPx->setEnabled(false);
    cmdUpdate = ui::make<QPushButton>(this, "cmdUpdate", "Update");
    cmdUpdate->setEnabled(false);
    fraUnusedMeds = ui::make<QGroupBox>(this, "fraUnusedMeds");
    chkUnusedEntry = ui::make<QCheckBox>(fraUnusedMeds, "chkUnusedEntry",
                                         "Enter Qty of Unused Medicine(s) / Going Home Medicine(s)");
    txtUnused = ui::make<QLineEdit>(fraUnusedMeds, "txtUnused");
    cmdUpdateUnusedMeds = ui::make<QPushButton>(fraUnusedMeds, "cmdUpdateUnusedMeds", "Update");
    cmdPrintMedsSheet = ui::make<QPushButton>(this, "cmdPrintMedsSheet", "Medication Sheet");
    cmdPrintMedsSheet->setToolTip(QStringLiteral("Print/View Medication Sheet"));
    cmdSheetPerShift = ui::make<QPushButton>(this, "cmdSheetPerShift", "Sheet per Shift");
    cmdSheetPerShift->setToolTip(QStringLiteral("Print/View Medication Sheet"));
    setCancelButton(cmdOption[1]);

    using namespace ui::layout;
    Column { grow(mshFlexList) }.attachTo(fraList);
    Column { grow(mshflexMeds) }.attachTo(fraMeds);
    Column { grow(mshFlexTrans) }.attachTo(fraTrans);
    Column { grow(fraMeds), grow(fraTrans) }.attachTo(details);
    Grid {
        "Quantity:", txtQuantity, lblEquivalent, br,
        "Date/Time Administered:", span(2, dtpADM), br,
        "Remarks:", span(2, txtRemarks), br,
        st, span(2, Row { cmdAdvQty, cmdReset, st }),
    }.attachTo(fraEntry);
    Column { grow(mshflexDetails), Row { fraEntry, Column { st, cmdOption[0], cmdOption[1] } } }.attachTo(fraDetails);
    Row { chkUnusedEntry, txtUnused, cmdUpdateUnusedMeds, st }.attachTo(fraUnusedMeds);
    Column {
        Row {
            grow(Column {
                grow(fraList),
                Grid { lblMed[0], lblMed[5], br, lblMed[1], lblMed[6], br, lblMed[2], lblMed[7] },
                Row { chkOrder, dtpOrder, chkFromPx, txtRecievedFromPx, cmdUpdate, st },
                fraUnusedMeds,
                Row { cmdPrintMedsSheet, cmdSheetPerShift, st },
            }),
            grow(tabAdministered),
        },
        grow(fraDetails),
    }.attachTo(this);
    resize(1200, 720);

    ui::connect(this, &ui::Form::Load, this, &frmAdministeredMeds::Form_Load);
    ui::connect(mshFlexList, &ui::FlexGrid::Click, this, &frmAdministeredMeds::mshFlexList_Click);
    ui::connect(mshflexMeds, &ui::FlexGrid::Click, this, &frmAdministeredMeds::mshflexMeds_Click);
    // The panel has one tab: a click on it reloads, as the nurse's way of
    // seeing what other stations recorded meanwhile.
    ui::connect(tabAdministered->tabBar(), &QTabBar::tabBarClicked, this,
                [this](int tab) {
                    if (tab == 0 && tabAdministered->Tab() == 0 && mayLeave())
                        LoadSequence();
                },
                QStringLiteral("frmAdministeredMeds.tabAdministered_Click"));
    // A dose given is a measure of the medicine (half a tablet is 0.5);
    // what comes back unused or from the patient may be none.
    ui::holdNumber(*txtQuantity, ui::kinds::dose(), QStringLiteral("quantity"), true);
    ui::holdNumber(*txtUnused, returnedQuantity(), QStringLiteral("quantity of unused medicine(s)"), true);
    ui::holdNumber(*txtRecievedFromPx, returnedQuantity(), QStringLiteral("quantity from patient"), true);
    txtQuantity->installEventFilter(this);
    ui::connect(cmdAdvQty, &QPushButton::clicked, this, &frmAdministeredMeds::cmdAdvQty_Click);
    ui::connect(cmdReset, &QPushButton::clicked, this, &frmAdministeredMeds::cmdReset_Click);
    for (int index : {0, 1})
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmAdministeredMeds.cmdOption_Click"));
    // A box ticked or unticked by the form runs its handling as a click does.
    ui::connect(chkOrder, &QCheckBox::toggled, this, &frmAdministeredMeds::chkOrder_Click);
    ui::connect(chkFromPx, &QCheckBox::toggled, this, &frmAdministeredMeds::chkFromPx_Click);
    ui::connect(chkUnusedEntry, &QCheckBox::toggled, this, &frmAdministeredMeds::chkUnusedEntry_Click);
    ui::connect(cmdUpdate, &QPushButton::clicked, this, &frmAdministeredMeds::cmdUpdate_Click);
    ui::connect(cmdUpdateUnusedMeds, &QPushButton::clicked, this, &frmAdministeredMeds::cmdUpdateUnusedMeds_Click);
    // A doubt asks at Save, Update and the unused medicines' Update before
    // their own questions.
    m_work.follow({.reread = [this] { LoadSequence(ListRead::AsStored); },
                   .controls = {cmdOption[0], cmdUpdate, cmdUpdateUnusedMeds}});
    // A dose and an unused quantity rely on what is left of the line as it
    // stands inside their save: another nurse may have given a dose since
    // the line was chosen.
    m_work.relyOn(m_administer, [this] {
        return QList<db::Relied>{db::Relied::limit(chosenLine(), [this, quantity = m_saving](const db::Recordset &now) {
            return beyondWhatIsLeft(now, quantity, false);
        })};
    });
    m_work.relyOn(m_updateUnused, [this] {
        return QList<db::Relied>{db::Relied::limit(chosenLine(), [this, quantity = m_saving](const db::Recordset &now) {
            return beyondWhatIsLeft(now, quantity, true);
        })};
    });
    ui::connect(cmdPrintMedsSheet, &QPushButton::clicked, this, &frmAdministeredMeds::cmdPrintMedsSheet_Click);
    ui::connect(cmdSheetPerShift, &QPushButton::clicked, this, &frmAdministeredMeds::cmdSheetPerShift_Click);
    // What the nurse typed and has not recorded or updated is asked about
    // before Close, Escape, the window's X, another medicine chosen or the
    // panel's reload drop it: the administration in hand (quantity, its
    // part of a dose, moment and remarks), the order date and the quantity
    // from the patient, and the unused quantity. What a load or the choice
    // of a medicine put in the boxes is the baseline. The administration in
    // hand is the first part, the one Reset starts again.
    guardUnsavedWork({[this] {
                          return QVariant(QVariantList{
                              QVariantList{ui::typedValues({txtQuantity, txtRemarks}), lblEquivalent->text(),
                                           // The moment moving with the clock is none of hers.
                                           m_now->isHeld() ? QVariant(dtpADM->Value()) : QVariant()},
                              ui::typedValues({chkOrder, txtRecievedFromPx}),
                              chkOrder->isChecked() ? QVariant(dtpOrder->Value()) : QVariant(),
                              // Ticking the unused entry shows the stored quantity: only
                              // another one typed there is work.
                              chkUnusedEntry->isChecked() &&
                                      txtUnused->text() != mshFlexList->TextMatrix(mshFlexList->Row(), ListUnused)
                                  ? QVariant(txtUnused->text())
                                  : QVariant()});
                      },
                      ui::unsavedEntryQuestion()});
}

bool frmAdministeredMeds::eventFilter(QObject *watched, QEvent *event)
{
    // The notice comes when the nurse moves into the box, not when its own
    // message box hands the focus back.
    if (watched == txtQuantity && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guard(QStringLiteral("frmAdministeredMeds.txtQuantity_GotFocus"), [this] { txtQuantity_GotFocus(); });
    }
    return ui::Form::eventFilter(watched, event);
}

double frmAdministeredMeds::RemainingQuantity() const
{
    return number(lblMed[6]->text()) - number(lblMed[7]->text());
}

void frmAdministeredMeds::Form_Load()
{
    LoadSequence();
}

void frmAdministeredMeds::LoadSequence(ListRead read)
{
    // However far it gets, what the panel then holds is nothing typed.
    const auto loaded = qScopeGuard([this] { markClean(); });
    m_listRow = 0;
    chkFromPx->setChecked(false);
    chkOrder->setChecked(false);
    ui::numberFieldOf(*txtRecievedFromPx)->setStored(QStringLiteral("0"));
    tabAdministered->setTab(0);

    const bool advance = modStart::AdmMedsAdvQty;
    cmdAdvQty->setVisible(advance);
    cmdReset->setVisible(advance);
    cmdSheetPerShift->setVisible(modStart::Parameters().ShowMedSheetByShift());
    txtRemarks->setFixedHeight(ui::twipsToPixelsY(advance ? 360 : 870));

    for (int i = 4; i <= 7; ++i)
        lblMed[i]->clear();
    txtQuantity->clear();
    txtRemarks->clear();
    ClearMedicineDetails();
    // After a kept save the list's fault goes to the refresh that asked,
    // which tells it as the save kept and the list not read again.
    QDateTime now;
    if (read == ListRead::AsStored)
        now = LoadMedicineList(read);
    else if (!reported([this, read, &now] { now = LoadMedicineList(read); }))
        return;
    reported([this, &now] {
        if (!now.isValid())
            throw db::DbError(QStringLiteral("The server did not give its date and time."), QStringLiteral("GetServerDate"));
        modStart::ServerDate = now;
        m_now->restart(now);
    });

    fraUnusedMeds->setEnabled(false);
    {
        // The list read again puts the entry away itself, unasked.
        const QSignalBlocker quiet(chkUnusedEntry);
        chkUnusedEntry->setChecked(false);
    }
    txtUnused->clear();
    txtUnused->setEnabled(false);
    cmdUpdateUnusedMeds->setEnabled(false);
    AdvanceQty.reset();
    lblEquivalent->clear();
}

void frmAdministeredMeds::ClearMedicineDetails()
{
    // No medicine chosen: the tab keeps its own title rather than an empty tab.
    tabAdministered->setTabCaption(0, QStringLiteral("Details of Medicine"));
    prepare(*mshflexMeds, postingsLayout(false));
    prepare(*mshFlexTrans, movementsLayout(false));
    prepare(*mshflexDetails, detailsLayout());
}

QDateTime frmAdministeredMeds::LoadMedicineList(ListRead read)
{
    ui::FlexGrid &grid = *mshFlexList;
    // Read again after a save, the list keeps her medicine chosen by its
    // request and code, wherever it now stands.
    ui::KeptChoice kept(grid, ui::FlexGrid::keyColumns({ListRequestNum, ListCode}));
    prepare(grid, listLayout());
    db::Connection &connection = db::shared();
    const QString idNum = Patient.IdNum.trimmed();
    // The patient's medicines are brought into the list's own table first: a
    // write, sent as a save of its own. After the nurse's own save the list
    // is only read: a second save in her click could fail or be in doubt
    // after her dose was kept, and be told over it.
    if (read == ListRead::UpToDate)
        records::bringMedicineListUpToDate(m_listUpdate, connection, idNum);
    // The list and the server's clock, which the entry's moment starts
    // from, are asked in one trip.
    db::Batch ask(connection);
    ask.call(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {idNum});
    ask.add(modStart::ServerDateQuestion());
    // The chosen line stays chosen through a reload: its order date and
    // quantity from the patient come with the list, and her next Update
    // goes over them as they stand now (her own kept save among them).
    const bool chosen = !m_code.isEmpty();
    const db::HeldRows corrections = lineCorrections(m_drugName);
    if (chosen)
        ask.add(corrections.question());
    const QList<db::Recordset> answers =
        ask.answerEach({"medicine list and clock", "questions", QStringLiteral("STATION..sp_Nurse_GetPatientMedicines")});
    if (chosen)
        holdCorrections(corrections, answers.at(2));
    bindRows(grid, answers.at(0), listLayout());
    for (int col : {ListQty, ListAdministered, ListUnused})
        grid.setColAlignment(col, ui::flexAlignCenterCenter);
    const bool any = !grid.TextMatrix(1, ListCode).isEmpty();
    for (QWidget *control : std::initializer_list<QWidget *>{&grid, cmdOption[0], mshflexDetails, mshflexMeds, mshFlexTrans,
                                                             chkFromPx, chkOrder, cmdPrintMedsSheet})
        control->setEnabled(any);
    return modStart::ServerDateFrom(answers.at(1));
}

void frmAdministeredMeds::mshFlexList_Click()
{
    // Another medicine empties the entry: typed work there is asked about
    // first, and No keeps the medicine it was typed for.
    if (!mayLeave()) {
        if (m_listRow > 0)
            mshFlexList->setRow(m_listRow);
        return;
    }
    const auto chosen = qScopeGuard([this] {
        m_listRow = mshFlexList->Row();
        markClean();
    });
    ClearMedicineDetails();
    m_idNum.clear();
    m_code.clear();
    m_requestNum.clear();
    m_drugName.clear();
    m_transRequestNum.clear();
    txtQuantity->clear();
    txtRemarks->clear();
    for (int i = 4; i <= 7; ++i)
        lblMed[i]->clear();
    AdvanceQty.reset();
    lblEquivalent->clear();
    ui::numberFieldOf(*txtRecievedFromPx)->setStored(QStringLiteral("0"));

    ui::FlexGrid &grid = *mshFlexList;
    const int row = grid.Row();
    const auto cell = [&](int col) { return cellOf(grid, row, col); };
    if (row < 1 || cell(ListCode).isEmpty())
        return;
    fraUnusedMeds->setEnabled(true);
    m_requestNum = cell(ListRequestNum);
    m_code = cell(ListCode);
    m_idNum = Patient.IdNum.trimmed();
    lblMed[4]->setText(QStringLiteral(" ") + cell(ListRequestNum));
    lblMed[5]->setText(QStringLiteral(" ") + cell(ListDescription));
    ShowQuantitiesOf(row);
    m_sawAvailable = number(lblMed[6]->text());
    m_sawGiven = number(lblMed[7]->text());
    tabAdministered->setTabCaption(0, QStringLiteral("Detailed Transaction of ( ") + cell(ListDescription) +
                                          QStringLiteral(" )"));
    fraEntry->setEnabled(true);

    // The line's postings, its administrations and its order date and
    // quantity from the patient as stored are asked in one trip; the
    // movements of the first posting then need that posting.
    QList<db::Recordset> lineRows;
    m_drugName = cell(ListDescription);
    const db::HeldRows corrections = lineCorrections(m_drugName);
    m_work.forgetAsRead(m_updateMedicine);
    if (!reported([this, &lineRows, &corrections] {
            db::Batch ask(db::shared());
            ask.call(QStringLiteral("STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem"),
                     {Patient.IdNum.trimmed(), m_code});
            ask.call(QStringLiteral("STATION..sp_Nurse_Get_AdministeredMeds_Details"), {m_idNum, m_code, m_requestNum});
            ask.add(corrections.question());
            lineRows = ask.answerEach(
                {"medicine line", "questions", QStringLiteral("STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem")});
        }))
        return;
    // Her Update goes over the order date and the quantity from the patient
    // as these boxes show them: another station's correction since refuses
    // it, her entries kept.
    const db::Recordset &stored = lineRows.at(2);
    holdCorrections(corrections, stored);
    if (!reported([this, &lineRows] { LoadPostedTransactions(lineRows.at(0)); }))
        return;
    LoadAdministrationDetails(lineRows.at(1));

    const QVariant orderedValue = stored.eof() ? QVariant() : stored.field(QStringLiteral("OrderDate"));
    const QString ordered = orderedValue.isNull() ? QString() : orderedValue.toString();
    if (!ordered.isEmpty()) {
        chkOrder->setChecked(true);
        chkOrder_Click();
        dtpOrder->setValue(lookups::toDateTime(ordered));
        dtpOrder->setEnabled(true);
    } else {
        dtpOrder->setEnabled(false);
        chkOrder->setChecked(false);
    }

    grid.setRow(row);
    grid.setCol(ListCode);
    markCurrentRow(grid);
    grid.setFocus();
    UnlockQuantity();
    AdvanceQty.reset();
    lblEquivalent->clear();
    txtQuantity->clear();
    txtRemarks->clear();
}

db::HeldRows frmAdministeredMeds::chosenLine() const
{
    return db::HeldRows{.subject = QStringLiteral("What is left of ") + m_drugName,
                        .table = QStringLiteral("STATION..tbNursePatientMedicines"),
                        .columns = {QStringLiteral("Quantity"), QStringLiteral("QtyFromPatient"), QStringLiteral("Administered")},
                        .where = QStringLiteral("IDNum = ? AND ItemID = ? AND RequestNum = ?"),
                        .values = {m_idNum, m_code, m_requestNum}};
}

std::optional<QString> frmAdministeredMeds::beyondWhatIsLeft(const db::Recordset &now, double quantity, bool unused) const
{
    if (now.eof())
        return QStringLiteral("%1 is no longer on the patient's list of medicines.").arg(m_drugName);
    const double posted = now.field(QStringLiteral("Quantity")).toDouble();
    const double fromPatient = now.field(QStringLiteral("QtyFromPatient")).toDouble();
    const double given = now.field(QStringLiteral("Administered")).toDouble();
    // An unused quantity is measured against what was posted and not given,
    // whatever the patient brought; a dose against what is left to give.
    const double left = unused ? posted - given : posted - fromPatient - given;
    if (quantity <= left + kDoseSlack)
        return std::nullopt;
    const QString since = changedMeanwhileWords(posted - fromPatient, given);
    const QString most = lookups::numberText(std::max(0.0, left));
    return unused ? since + QStringLiteral(" The unused quantity should now be <=%1.").arg(most)
                  : since + QStringLiteral(" %1 left to give now.").arg(most);
}

void frmAdministeredMeds::holdCorrections(const db::HeldRows &corrections, const db::Recordset &stored)
{
    m_work.forgetAsRead(m_updateMedicine);
    m_work.holdAsRead(m_updateMedicine, db::AsRead(corrections, stored));
    const QVariant fromPatient = stored.eof() ? QVariant() : stored.field(QStringLiteral("QtyFromPatient"));
    ui::numberFieldOf(*txtRecievedFromPx)
        ->setStored(fromPatient.isNull() ? QStringLiteral("0") : lookups::numberText(fromPatient.toDouble()));
}

db::HeldRows frmAdministeredMeds::lineCorrections(const QString &drugName) const
{
    return db::HeldRows{.subject = QStringLiteral("The order date and quantity from the patient of ") + drugName,
                        .table = QStringLiteral("STATION..tbNursePatientMedicines"),
                        .columns = {QStringLiteral("QtyFromPatient"), QStringLiteral("OrderDate"), QStringLiteral("UpdatedBy")},
                        .where = QStringLiteral("IDNum = ? AND ItemID = ? AND RequestNum = ?"),
                        .values = {m_idNum, m_code, m_requestNum},
                        .who = QStringLiteral("UpdatedBy")};
}

void frmAdministeredMeds::LoadPostedTransactions(const db::Recordset &postings)
{
    ui::FlexGrid &grid = *mshflexMeds;
    const GridLayout layout = postingsLayout(true);
    prepare(grid, layout);
    bindRows(grid, postings, layout);
    if (grid.Rows() > 1 && !grid.TextMatrix(1, 1).isEmpty()) {
        grid.setEnabled(true);
        cmdOption[0]->setEnabled(true);
        grid.setRow(1);
        ChoosePostedTransaction();
        for (int row = 1; row < grid.Rows(); ++row) {
            // The cell's whole text: the grid writes a date with AM/PM after the seconds.
            const QDateTime posted = lookups::toDateTime(grid.TextMatrix(row, 1).trimmed());
            if (posted.isValid())
                grid.setTextMatrix(row, 1, QLocale::c().toString(posted, kMomentFormat));
        }
    } else {
        grid.setEnabled(false);
        cmdOption[0]->setEnabled(false);
    }
}

void frmAdministeredMeds::mshflexMeds_Click()
{
    ChoosePostedTransaction();
}

void frmAdministeredMeds::ChoosePostedTransaction()
{
    ui::FlexGrid &postings = *mshflexMeds;
    const int row = postings.Row();
    const GridLayout layout = movementsLayout(true);
    prepare(*mshFlexTrans, layout);
    m_transRequestNum = postings.TextMatrix(row, 6).trimmed();
    bindRows(*mshFlexTrans,
         db::shared().callProcedure(QStringLiteral("INVENTORY.dbo.Drug_ListPostedDrugs"),
                                    {Patient.IdNum.trimmed(), QStringLiteral("3"), postings.TextMatrix(row, 3),
                                     postings.TextMatrix(row, 6)}),
         layout);
    postings.setRow(row);
    postings.setCol(0);
    markCurrentRow(postings);
    postings.setFocus();
}

void frmAdministeredMeds::LoadAdministrationDetails(const db::Recordset &details)
{
    prepare(*mshflexDetails, detailsLayout());
    bindRows(*mshflexDetails, details, detailsLayout());
}

void frmAdministeredMeds::NoMoreAvailable()
{
    ui::MsgBox(QStringLiteral("No more available ") + lblMed[5]->text() +
                   QStringLiteral(" to administer. Please request from Pharmacy department."),
               ui::vbInformation, kNotification);
}

void frmAdministeredMeds::txtQuantity_GotFocus()
{
    if (!m_code.isEmpty() && RemainingQuantity() == 0)
        NoMoreAvailable();
}

void frmAdministeredMeds::UnlockQuantity()
{
    txtQuantity->setReadOnly(false);
    paint(txtQuantity, Qt::white);
}

void frmAdministeredMeds::cmdAdvQty_Click()
{
    if (m_code.isEmpty())
        return;
    if (RemainingQuantity() == 0) {
        NoMoreAvailable();
        return;
    }
    const std::optional<frmMedQuantity::Part> part = frmMedQuantity::ask(
        {m_idNum, m_code, lblMed[5]->text(), qint32(std::lround(number(lblMed[6]->text()))), RemainingQuantity()});
    if (!part)
        return;
    // The part of a dose waits for the save; the quantity it stands for is
    // locked until Reset or another choice.
    AdvanceQty = part->advance;
    txtQuantity->setReadOnly(true);
    paint(txtQuantity, QColor(224, 224, 224));
    m_advanceQuantity = part->quantity;
    ui::numberFieldOf(*txtQuantity)->setStored(lookups::numberText(part->quantity));
    lblEquivalent->clear();
    lblEquivalent->setText(part->equivalent);
}

void frmAdministeredMeds::cmdReset_Click()
{
    // The quantity (or its part of a dose) and the remarks typed go only
    // once the nurse lets them go.
    const bool typed = !txtQuantity->text().trimmed().isEmpty() || !lblEquivalent->text().isEmpty()
                       || !txtRemarks->toPlainText().trimmed().isEmpty();
    if (typed
        && !mayDrop(QStringLiteral("The quantity and remarks entered will be cleared. Do you want to reset the entry?"),
                    QStringLiteral("Confirmation")))
        return;
    UnlockQuantity();
    AdvanceQty.reset();
    lblEquivalent->clear();
    txtQuantity->clear();
    txtRemarks->clear();
    reported([this] {
        modStart::GetServerDate();
        m_now->restart(modStart::ServerDate);
    });
    // The entry starts again as a chosen medicine starts it: the moment
    // moved to now is no typing of hers.
    markPartClean(0);
}

void frmAdministeredMeds::cmdOption_Click(int index)
{
    if (index == 0)
        Save();
    else
        leave();
}

void frmAdministeredMeds::Save()
{
    // A quantity still being mended is named first; the advanced entry's
    // quantity, worked out to more decimals than a dose is typed with, is
    // taken as it was worked out.
    ui::NumberField &typed = *ui::numberFieldOf(*txtQuantity);
    if (ui::refusesAtSave({&typed}))
        return;
    const double quantity = AdvanceQty ? m_advanceQuantity : typed.value().value_or(0);
    if (quantity <= 0 || quantity > RemainingQuantity()) {
        TellInvalidQuantity();
        return;
    }
    // A moment she set is hers, but never one still to come.
    const QDateTime now = m_now->serverNow();
    if (m_now->isHeld() && now.isValid() && m_now->shown() > now) {
        ui::MsgBox(QStringLiteral("The date and time administered cannot be later than now (%1).")
                       .arg(QLocale::c().toString(now, kMomentFormat)),
                   ui::vbInformation, kNotification);
        dtpADM->setFocus();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Save administered medicine?"), ui::vbYesNo | ui::vbQuestion, kConfirmation) != ui::vbYes)
        return;
    // The moment stored: hers, or the server's now as she says Yes (shown
    // in the box first).
    const QDateTime given = m_now->momentAtSave();
    const QString nurse = Nurse.code;
    // The dose, its part of a dose and the check of what is left of the
    // line go as one save, in one trip. What is left was read when the line
    // was chosen: another nurse may have given a dose since. The line is
    // asked again at the head of the save, under its lock held to the end,
    // so that a second station recording at the same moment reads it only
    // once this dose is in.
    db::Connection &connection = db::shared();
    db::Batch give(connection);
    give.call(QStringLiteral("STATION..sp_Nurse_Save_Patient_AdministeredMedicines"),
              {m_idNum, m_code, quantity, m_requestNum, QLocale::c().toString(given, kMomentFormat), nurse, nurse,
               m_transRequestNum, txtRemarks->toPlainText()});
    if (AdvanceQty) {
        // The part carries the number the administration received: the
        // line's latest, its own, under the line's lock.
        const AdvanceQuantity &part = *AdvanceQty;
        give.add(QStringLiteral("INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, "
                                "CurrentAmount, AmountAdministered, NurseID, Transdate, Hostname, TransNo) "
                                "SELECT ?, ?, ?, ?, ?, ?, ?, ?, GETDATE(), HOST_NAME(), max(TransNum) "
                                "FROM STATION..tbNurse_AdministeredMedicines WHERE IDNum = ? AND ItemID = ? AND RequestNum = ?"),
                 {part.IdNum, part.DrugID, part.DrugName, part.Unit, part.PostedAmount, part.CurrentAmount,
                  part.AmountAdministered, nurse, m_idNum, m_code, m_requestNum});
    }
    // What is left of the line is asked at the head of the save (relyOn):
    // beyond it, nothing is recorded, she is told what another nurse did
    // since she chose the line and what is left now, and her quantity and
    // remarks stay to be mended.
    m_saving = quantity;
    m_administer.run(connection, give);
    ui::MsgBox(QStringLiteral("Administered medicines successfully recorded."), ui::vbInformation, kNotification);
}

void frmAdministeredMeds::TellInvalidQuantity()
{
    // The quantity given is told against what is left of the medicine.
    ui::MsgBox(kInvalidQuantity + QStringLiteral(" Please enter a quantity above 0 and not more than the %1 left.")
                                      .arg(lookups::numberText(std::max(0.0, RemainingQuantity()))),
               ui::vbInformation, kNotification);
    if (txtQuantity->isEnabled()) {
        txtQuantity->setFocus();
        ui::offerText(*txtQuantity);
    }
}

void frmAdministeredMeds::ShowQuantitiesOf(int row)
{
    const auto cell = [&](int col) { return cellOf(*mshFlexList, row, col); };
    lblMed[6]->setText(QStringLiteral(" ") + lookups::numberText(number(cell(ListQty)) - number(cell(ListFromPatient))));
    lblMed[7]->setText(QStringLiteral(" ") + cell(ListAdministered));
}

QString frmAdministeredMeds::changedMeanwhileWords(double available, double givenNow) const
{
    // Told from the line as it stands now against what the panel showed
    // when she chose it.
    const QString drug = lblMed[5]->text().trimmed();
    const double given = givenNow - m_sawGiven;
    QStringList what;
    if (given != 0)
        what << QStringLiteral("another nurse recorded %1 of it as given").arg(lookups::numberText(given));
    if (available != m_sawAvailable)
        what << QStringLiteral("its quantity posted less what the patient brought became %1 (it was %2)")
                    .arg(lookups::numberText(available), lookups::numberText(m_sawAvailable));
    if (what.isEmpty())
        what << QStringLiteral("another nurse changed it");
    return QStringLiteral("Since you chose %1, %2.").arg(drug, what.join(QStringLiteral(" and ")));
}

void frmAdministeredMeds::chkOrder_Click()
{
    const bool ticked = chkOrder->isChecked();
    if (Patient.AdmissionDate.isValid()) {
        dtpOrder->setMinimumDateTime(Patient.AdmissionDate);
        dtpOrder->setValue(Patient.AdmissionDate);
    }
    dtpOrder->setEnabled(ticked);
    captionColour(chkOrder, ticked);
    cmdUpdate->setEnabled(chkOrder->isChecked() || chkFromPx->isChecked());
}

void frmAdministeredMeds::chkFromPx_Click()
{
    const bool ticked = chkFromPx->isChecked();
    txtRecievedFromPx->setEnabled(ticked);
    captionColour(chkFromPx, ticked);
    cmdUpdate->setEnabled(chkOrder->isChecked() || chkFromPx->isChecked());
}

void frmAdministeredMeds::cmdUpdate_Click()
{
    if (chkOrder->isChecked() &&
        ui::MsgBox(QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?"),
                   ui::vbYesNo | ui::vbCritical, kConfirmation) != ui::vbYes) {
        dtpOrder->setFocus();
        return;
    }
    if (chkFromPx->isChecked() && ui::refusesAtSave({ui::numberFieldOf(*txtRecievedFromPx)}))
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Transaction data will not be saved. \r\nAre you sure you want to save this transaction?"),
         .retryTitle = kConfirmation});
    if (!signer)
        return;
    // A blank quantity from the patient is none recorded: it goes as Null,
    // never as a 0 the nurse did not type; a stored one unchanged goes as
    // it was stored.
    const ui::NumberField &fromPatient = *ui::numberFieldOf(*txtRecievedFromPx);
    const QVariant received =
        txtRecievedFromPx->text().trimmed().isEmpty() ? QVariant() : ui::savedValue(fromPatient);
    // Her last Update may or may not have been kept: what it would go over
    // is then what is stored now, her own Update perhaps among it. She has
    // chosen to send it again; the boxes keep what she typed.
    if (m_correctionsInDoubt) {
        const db::HeldRows corrections = lineCorrections(m_drugName);
        m_work.forgetAsRead(m_updateMedicine);
        m_work.readAsRead(m_updateMedicine, db::AsRead(corrections));
        m_correctionsInDoubt = false;
    }
    try {
        m_updateMedicine.callProcedure(
            {lblMed[4]->text().trimmed(), received,
             chkOrder->isChecked() ? QVariant(QLocale::c().toString(dtpOrder->Value(), kMomentFormat)) : QVariant(),
             signer->code});
    } catch (const db::DbError &error) {
        // Told by the boundary; only the doubt is noted here.
        m_correctionsInDoubt = error.fault() == db::DbError::Fault::CommitInDoubt;
        throw;
    }
    ui::MsgBox(QStringLiteral("Medicine : ") + lblMed[5]->text().trimmed() + QStringLiteral(" Successfully Updated."),
               ui::vbInformation, kNotification);
    cmdUpdate->setEnabled(false);
}

void frmAdministeredMeds::chkUnusedEntry_Click()
{
    const bool ticked = chkUnusedEntry->isChecked();
    if (ticked) {
        fraUnusedMeds->setEnabled(true);
        txtUnused->setEnabled(true);
        cmdUpdateUnusedMeds->setEnabled(true);
        ui::numberFieldOf(*txtUnused)->setStored(mshFlexList->TextMatrix(mshFlexList->chosenRow(), ListUnused));
        ui::offerText(*txtUnused);
        txtUnused->setFocus();
        return;
    }
    // Unticked over an unused quantity she typed (not the stored one the
    // tick showed): it goes only once she agrees; No keeps the tick and it.
    const QString stored = mshFlexList->TextMatrix(mshFlexList->Row(), ListUnused);
    if (!ui::mayReplaceTyping({txtUnused->text()}, {stored},
                              QStringLiteral("The unused quantity typed will be cleared. Do you want to clear it?"),
                              ui::kConfirmation)) {
        const QSignalBlocker quiet(chkUnusedEntry);
        chkUnusedEntry->setChecked(true);
        return;
    }
    fraUnusedMeds->setEnabled(false);
    txtUnused->setEnabled(false);
    cmdUpdateUnusedMeds->setEnabled(false);
    txtUnused->clear();
}

void frmAdministeredMeds::cmdUpdateUnusedMeds_Click()
{
    const ui::FlexGrid &grid = *mshFlexList;
    const int row = grid.chosenRow();
    if (row < 1)
        return;
    if (txtUnused->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter quantity of unused medicine(s)."), ui::vbCritical, kNotification);
        txtUnused->setFocus();
        return;
    }
    ui::NumberField &typed = *ui::numberFieldOf(*txtUnused);
    if (ui::refusesAtSave({&typed}))
        return;
    // What may be unused of a line: posted less given, as the list shows it.
    const auto refuse = [&](int at) {
        const double most = number(cellOf(grid, at, ListQty)) - number(cellOf(grid, at, ListAdministered));
        ui::MsgBox(QStringLiteral("Invalid quantity entered. It should be <=") + lookups::numberText(most), ui::vbInformation,
                   kNotification);
        typed.setStored(cellOf(grid, at, ListUnused));
        txtUnused->setFocus();
    };
    const double unused = typed.value().value_or(0);
    if (!typed.value()
        || unused > number(cellOf(grid, row, ListQty)) - number(cellOf(grid, row, ListAdministered))) {
        refuse(row);
        return;
    }
    // The stock card keeps no user: the unused quantity is the posting's own.
    const QVariantList where{qlonglong(number(cellOf(grid, row, ListSequence))), cellOf(grid, row, ListRefNum)};
    // The one write is the whole save: one round trip. What is left of the
    // line was read with the list: another nurse may have given a dose
    // since. It is asked again in the write's own trip, under the line's
    // lock held to the end of the save.
    db::Batch save(db::shared());
    save.add(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET QuantityRec = ?, HomeMeds = ? "
                            "WHERE SequenceNumber = ? and RefNum = ?;"),
             {unused, unused > 0 ? 1 : 0, where.at(0), where.at(1)});
    // What may be unused of the line is asked at the head of the save
    // (relyOn): another nurse may have given a dose since the list was
    // read. Beyond it nothing is saved, she is told what changed, and her
    // quantity stays.
    m_saving = unused;
    m_updateUnused.run(db::shared(), save);
    ui::MsgBox(QStringLiteral("Unused medicine(s) successfully saved."), ui::vbInformation, kNotification);
}

void frmAdministeredMeds::cmdPrintMedsSheet_Click()
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Medication_Sheet.rpt"),
                         {Patient.IdNum.trimmed(), modStart::CompanyName, modStart::CompanyAddress});
    modStart::ShowReport(false, QStringLiteral("Medication Sheet"), false, false);
}

void frmAdministeredMeds::cmdSheetPerShift_Click()
{
    const std::optional<ReportPeriod> day =
        stationWindows().AskReportDate ? stationWindows().AskReportDate(0) : std::nullopt;
    if (!day || day->from.isEmpty())
        return;
    const std::optional<QString> shift = frmNurseShift::ask();
    if (!shift || shift->trimmed().isEmpty())
        return;
    // The shift goes as it is stored, trailing blanks and all, and its hours
    // on that day after it: the sheet lists the doses and notes of those
    // hours, from the evening into the next morning for a night shift. A
    // shift whose name writes no hours is the whole day.
    const QDate date = lookups::toDateTime(day->from).date();
    QDateTime from(date, QTime(0, 0));
    QDateTime to(date.addDays(1), QTime(0, 0));
    if (const std::optional<lookups::ShiftHours> hours = lookups::shiftHours(shift->trimmed())) {
        from = QDateTime(date, QTime(0, 0)).addSecs(qint64(hours->start) * 60);
        to = QDateTime(hours->crossesMidnight() ? date.addDays(1) : date, QTime(0, 0)).addSecs(qint64(hours->end) * 60);
    }
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Medication_SheetShift.rpt"),
                         {Patient.IdNum.trimmed(), modStart::CompanyName, modStart::CompanyAddress, *shift,
                          day->from, from, to});
    modStart::ShowReport(false, QStringLiteral("Medication Sheet per Shift"), false, false);
}
