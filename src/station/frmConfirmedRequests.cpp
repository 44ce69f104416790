/*
 * Lists the confirmed schedule requests of one department, cath lab or operating room, and lets a
 * nurse acknowledge them. The mode is the state everything shares: it picks the heading, the
 * procedure that fills the list and the table the acknowledgement updates, so it must be set
 * before the list loads. An acknowledgement goes from the chosen row through the signature to the
 * update, then tells the outcome and reads the list again.
 */
#include "station/frmConfirmedRequests.h"

#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

frmConfirmedRequests::frmConfirmedRequests(QWidget *parent)
    : StationNoticeList(QStringLiteral("frmConfirmedRequests"), QString(), OwnLayout{}, parent)
{
    // A starting text only: each LoadList replaces it with the heading of the current mode.
    Label1 = ui::make<QLabel>(this, "Label1", "CATHLAB CONFIRMED REQUEST");
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    Label1->setFont(heading);
    mshConfirmedList = grdList;
    // A line is its schedule, acknowledged or not.
    setKeyColumns({1});
    mshConfirmedList->setObjectName(QStringLiteral("mshConfirmedList"));
    // Twips are 1/1440 inch, so at 96 dots an inch this is about 933 by 233 pixels.
    mshConfirmedList->setMinimumSize(ui::twipsToPixelsX(14000), ui::twipsToPixelsY(3500));
    cmdAcknowledge[0] = ui::make<QPushButton>(this, "cmdAcknowledge(0)", "Acknowledge");
    // The base's own close button takes the second place, so only the first button is made and
    // connected here.
    cmdAcknowledge[1] = cmdClose;
    cmdClose->setObjectName(QStringLiteral("cmdAcknowledge(1)"));
    cmdClose->setText(QStringLiteral("Close"));

    using namespace ui::layout;
    Column {
        Label1,
        grow(mshConfirmedList),
        Row { st, cmdAcknowledge[0], cmdAcknowledge[1] },
    }.attachTo(this);

    ui::connect(cmdAcknowledge[0], &QPushButton::clicked, this, [this] { cmdAcknowledge_Click(0); },
                QStringLiteral("frmConfirmedRequests.cmdAcknowledge_Click"));
}

void frmConfirmedRequests::SetModeCaption()
{
    Label1->setText(cathLab() ? QStringLiteral("CATHLAB CONFIRMED REQUEST") : QStringLiteral("OR CONFIRMED REQUEST"));
    // The heading also names the window in the task bar.
    setWindowTitle(Label1->text());
}

void frmConfirmedRequests::FormatGrid()
{
    // Nine widths for nine columns, the first of them hidden; the admission number that
    // acknowledge reads is column 1.
    layOutGrid(2, 9, {}, {0, 600, 500, 1000, 3500, 1500, 3500, 3500, 3500});
}

int frmConfirmedRequests::LoadList()
{
    // Done at each load because the window keeps its mode between showings and the caller may have
    // changed it since.
    SetModeCaption();
    FormatGrid();
    return readRows(cathLab() ? QStringLiteral("STATION..Nurse_CheckConfirmedCLRequests")
                              : QStringLiteral("STATION..Nurse_CheckConfirmedORRequests"),
                    {modStart::StationID});
}

void frmConfirmedRequests::cmdAcknowledge_Click(int index)
{
    // Every index but 0 closes the window.
    if (index == 0)
        acknowledge();
    else
        close();
}

void frmConfirmedRequests::acknowledge()
{
    // Only a listed schedule is acknowledged: an empty list has nothing to
    // mark, and saying otherwise would mislead the nurse.
    const int row = loadedRow(mshConfirmedList->chosenRow());
    // No loaded row and a blank admission number both end as an empty text, so the one test below
    // covers the two cases.
    const QString idNum = row >= 0 ? loadedValue(row, 1).toString().trimmed() : QString();
    if (idNum.isEmpty()) {
        ui::tell(QStringLiteral("Please select confirmed request to acknowledge."));
        return;
    }
    // Asked only once there is something to acknowledge; leaving the signature changes nothing and
    // keeps the list as it is.
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    db::Connection &connection = db::shared();
    // Only schedules not yet acknowledged are marked: one another nurse
    // acknowledged since the list was read (or this station's, kept while
    // its list could not be read again) keeps its first acknowledgement.
    const int marked = m_acknowledge.run(connection, [&] {
        // The table follows the same mode as the list. ISNULL counts a schedule whose flag was
        // never set as open. The answer is the number of rows changed: an admission with three
        // confirmed schedules, one already acknowledged, gives 2.
        return connection.execute(cathLab() ? QStringLiteral("UPDATE SCHEDULE..tbCLSchedule "
                                                             "SET isAcknowledge = 1, acknowledgedBy = ? "
                                                             "WHERE idNum = ? AND RecordStatus = 'C' AND ISNULL(isAcknowledge, 0) = 0")
                                            : QStringLiteral("UPDATE SCHEDULE..tbORScheduleDetails "
                                                             "SET isAcknowledge = 1, acknowledgedBy = ? "
                                                             "WHERE idNum = ? AND RecordStatus = 'C' AND ISNULL(isAcknowledge, 0) = 0"),
                                  {signer->code, idNum});
    });
    // One row or more counts as success; 0 means that the update found no open schedule left for
    // this admission.
    ui::MsgBox(marked > 0 ? QStringLiteral("Succesfully Acknowledged")
                          : QStringLiteral("This confirmed request was previously acknowledged."),
               ui::vbInformation);
    // Runs after either message, so that a list overtaken by another nurse's acknowledgement is
    // brought up to date as well.
    LoadList();
}
