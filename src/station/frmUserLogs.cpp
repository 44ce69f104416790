/*
 * Collects the choices for the nurse log report, by kind of transaction or by user, and opens it.
 * Option1_Click switches between the two frames, and each frame's View button checks its entry and
 * goes on through PrintTransactionLogs or PrintUserLogs to printLogs. Both ways pass the same
 * seven values in the same order; they differ in the code, the pair of dates and the user. No log
 * rows are read here: the report is given the values alone.
 */
#include "station/frmUserLogs.h"

#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmUser.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace userLogs_detail {

/// The kinds of transaction the log report selects, in the list's order,
/// with the code the report knows each by.
const std::pair<const char *, const char *> transactions[] = {
    {"Cancel Request", "A"},
    {"Change Diet", "B"},
    {"Change Height and Weight", "C"},
    {"Edit Patient Profile", "D"},
    {"Precaution", "P"},
    {"Revoke Discharge Order", "E"},
    {"Send Request", "F"},
    {"Send Discharge Order", "Q"},
};

/// The dates go to the report as the pickers show them.
QString dateText(const ui::DatePicker *picker)
{
    // Month first, with leading zeros and no time: 4 March 2024 becomes "03/04/2024". The format
    // is fixed here and does not follow a change to a picker's own format.
    return picker->Value().date().toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace userLogs_detail

using namespace userLogs_detail;

frmUserLogs::frmUserLogs(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmUserLogs"));
    setWindowTitle(QStringLiteral("User Logs"));
    setEscapeCloses(true);

    Label1 = ui::make<QLabel>(this, "Label1", "NURSE Logs -  Search Options");
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() + 2);
    Label1->setFont(title);
    Option1[0] = ui::make<QRadioButton>(this, "Option10", "Transaction");
    Option1[1] = ui::make<QRadioButton>(this, "Option11", "User");

    fTransactions = ui::make<QGroupBox>(this, "fTransactions", "Search by Transaction");
    cboTransactions = ui::make<QComboBox>(fTransactions, "cboTransactions");
    // A kind may be typed as well as picked; it is matched without regard
    // to case.
    cboTransactions->setEditable(true);
    // Typed text is only compared with the list and never becomes an item of it.
    cboTransactions->setInsertPolicy(QComboBox::NoInsert);
    for (const auto &[text, code] : transactions)
        cboTransactions->addItem(QString::fromLatin1(text));
    // A combo box selects the first item added to it. Taking that back leaves the text blank, so
    // lblSearch_Click can tell that nothing was chosen.
    cboTransactions->setCurrentIndex(-1);
    dtpStartDate = ui::make<ui::DatePicker>(fTransactions, "dtpStartDate");
    dtpEndDate = ui::make<ui::DatePicker>(fTransactions, "dtpEndDate");
    dtpEndDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    lblSearch = ui::make<QPushButton>(fTransactions, "lblSearch", "View");
    auto *searching = ui::make<QGroupBox>(fTransactions, "frmSearching", "");

    fUser = ui::make<QGroupBox>(this, "fUser", "Search by User");
    txtEmployee = ui::make<QLineEdit>(fUser, "txtEmployee");
    // The name can only come from the user picker, which sets the hidden code with it. If it could
    // be typed, the name shown and the code sent to the report could differ.
    txtEmployee->setReadOnly(true);
    cmdSearch = ui::make<QPushButton>(fUser, "cmdSearch", "...");
    cmdSearch->setToolTip(QStringLiteral("List Of Users"));
    txtCode = ui::make<QLineEdit>(fUser, "txtCode");
    txtCode->hide();
    dtpStartUser = ui::make<ui::DatePicker>(fUser, "dtpStartUser");
    dtpEndUser = ui::make<ui::DatePicker>(fUser, "dtpEndUser");
    dtpEndUser->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    lblViewUser = ui::make<QPushButton>(fUser, "lblViewUser", "View");
    auto *userDates = ui::make<QGroupBox>(fUser, "Frame2", "");
    lblClose = ui::make<QPushButton>(this, "lblClose", "Close");

    using namespace ui::layout;
    Column { "Transaction Type:", cboTransactions,
             Group(searching, Fields { "Start Date:", dtpStartDate, br, "End Date:", dtpEndDate }),
             Row { st, lblSearch }, st }
        .attachTo(fTransactions);
    Column { " User Name", Row { grow(txtEmployee), cmdSearch },
             Group(userDates, Fields { "Start Date:", dtpStartUser, br, "End Date:", dtpEndUser }),
             Row { st, lblViewUser }, st }
        .attachTo(fUser);
    fTransactions->setMinimumWidth(300);
    fUser->setMinimumWidth(300);
    Column { Label1, Row { Option1[0], Option1[1], st }, Row { fTransactions, fUser, st }, Row { st, lblClose } }.attachTo(this);

    // clicked fires on the user's click and not on setChecked, which is why Form_Load has to call
    // Option1_Click itself.
    ui::connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); }, "frmUserLogs.Option1");
    ui::connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); }, "frmUserLogs.Option1");
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmUserLogs::cmdSearch_Click);
    ui::connect(lblSearch, &QPushButton::clicked, this, &frmUserLogs::lblSearch_Click);
    ui::connect(lblViewUser, &QPushButton::clicked, this, &frmUserLogs::lblViewUser_Click);
    ui::connect(lblClose, &QPushButton::clicked, this, &frmUserLogs::lblClose_Click);
    ui::connect(this, &ui::Form::Load, this, &frmUserLogs::Form_Load);
}

void frmUserLogs::Form_Load()
{
    // Its result is read from ServerDate, so the call must come first. All four pickers start at
    // that day, not at the workstation's own date.
    modStart::GetServerDate();
    const QDate today = modStart::ServerDate.date();
    for (ui::DatePicker *picker : {dtpStartDate, dtpEndDate, dtpStartUser, dtpEndUser})
        picker->setValue(today);
    Option1[0]->setChecked(true);
    Option1_Click(0);
}

void frmUserLogs::Option1_Click(int index)
{
    // By transaction the user frame stands greyed beside it; by user it
    // takes the transaction frame's place.
    const bool byUser = index == 1;
    fTransactions->setVisible(!byUser);
    // Disabling the frame also disables its picker button and its View button, so a report by user
    // cannot be started while "Transaction" is selected.
    fUser->setEnabled(byUser);
}

void frmUserLogs::cmdSearch_Click()
{
    // Closed without a pick, the picker empties both boxes.
    const auto user = frmUser::ask();
    // Name and code are always replaced together, and an earlier user goes as well. With the name
    // empty, lblViewUser_Click refuses to print.
    txtEmployee->setText(user ? user->name : QString());
    txtCode->setText(user ? user->code : QString());
}

// The whole caption must match, in any case: "send request" gives "F", "send" gives an empty code.
// The caller has to treat the empty code as unknown.
QString frmUserLogs::TransactionCode(const QString &text)
{
    for (const auto &[caption, code] : transactions) {
        if (QString::fromLatin1(caption).toUpper() == text.toUpper())
            return QString::fromLatin1(code);
    }
    return {};
}

void frmUserLogs::lblSearch_Click()
{
    const QString text = cboTransactions->currentText().trimmed();
    if (text.isEmpty()) {
        ui::tell(QStringLiteral("Please select transaction type."));
        return;
    }
    // Only a blank entry was stopped above. Text that matches no kind comes back as an empty code,
    // and PrintTransactionLogs answers it with the same message.
    PrintTransactionLogs(TransactionCode(text));
    // Sets the frames for the transaction search again, whether or not a report was shown.
    Option1_Click(0);
}

void frmUserLogs::lblViewUser_Click()
{
    // Checking the name is enough, as the code is filled and emptied along with it.
    if (txtEmployee->text().trimmed().isEmpty()) {
        ui::tell(QStringLiteral("Please select employee."));
        return;
    }
    // "V" stands where the other search passes the kind of transaction. It is none of the codes in
    // the transactions table and must stay different from them.
    PrintUserLogs(QStringLiteral("V"));
    Option1_Click(1);
}

void frmUserLogs::lblClose_Click()
{
    ui::Forms::Unload(this);
}

void frmUserLogs::PrintTransactionLogs(const QString &code)
{
    if (code.isEmpty()) {
        ui::tell(QStringLiteral("Please select transaction type."));
        return;
    }
    // The report gets its values by position: company name, address, code, start date, end date,
    // user code and a last one left blank. A search by transaction names no user, so the sixth is
    // blank too.
    printLogs({modStart::CompanyName, modStart::CompanyAddress, code, dateText(dtpStartDate), dateText(dtpEndDate),
               QString(), QString()});
}

void frmUserLogs::PrintUserLogs(const QString &code)
{
    // Takes the dates from the user frame's own pickers; those of the transaction frame are hidden
    // during this search and may differ.
    printLogs({modStart::CompanyName, modStart::CompanyAddress, code, dateText(dtpStartUser), dateText(dtpEndUser),
               txtCode->text(), QString()});
}

void frmUserLogs::printLogs(const QVariantList &values)
{
    // ShowReport is not told which report to show, so it depends on OpenReport having run just
    // before it with the path and values.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\NurseLogs.RPT"), values);
    modStart::ShowReport(false, QStringLiteral("Nurse Log"), false, false);
}
