/*
 * Shows one room and stores a new status for it. Load fills the status list, then showRoom selects
 * the room's present status by its position there. That position is the common key:
 * cmdOption_Click turns it back into the stored value, from kHouseKeeping at ZORV and as position
 * plus one elsewhere. m_seenStatus keeps the position first shown, and where there was one the
 * update is written only while the room still has that status.
 */
#include "station/frmUpdateRoom.h"

#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modUserChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <exception>
#include <stdexcept>

// The index in this table is also the position in cboStatus and the value of m_seenStatus, so the
// list must be filled in this order and nothing inserted between. The first text is compared with
// the status the room list delivers, so its wording must match that exactly; the second is what
// the update writes.
const std::array<std::pair<const char *, const char *>, 4> frmUpdateRoom::kHouseKeeping = {{
    {"For Cleaning", ""},
    {"Closed", "0"},
    {"Defective", "2"},
    {"Cleaned", "1"},
}};

frmUpdateRoom::frmUpdateRoom(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmUpdateRoom"));
    setWindowTitle(QStringLiteral("Update Room Status"));
    Label1 = ui::make<QLabel>(this, "Label1", "Update Room Status");
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Label1->setFont(bold);
    const char *const headings[] = {"Room ID", "Station", "Capacity", "Beds Left", "Accomodation", "Status"};
    for (int i = 0; i < int(lblHeading.size()); ++i)
        lblHeading[i] = ui::make<QLabel>(this, QStringLiteral("lblHeading(%1)").arg(i), QString::fromLatin1(headings[i]));
    for (int i = 0; i < int(lblDescription.size()); ++i) {
        lblDescription[i] = ui::make<QLabel>(this, QStringLiteral("lblDescription(%1)").arg(i));
        lblDescription[i]->setFrameShape(QFrame::StyledPanel);
        lblDescription[i]->setMinimumWidth(220);
    }
    cboStatus = ui::make<QComboBox>(this, "cboStatus");
    cboStatus->setEditable(true);
    // Without this, Enter in the editable box would add the typed text to the list. The save would
    // then find it there and store a status number that the code table does not have.
    cboStatus->setInsertPolicy(QComboBox::NoInsert);
    cmdOption = ui::make<QPushButton>(this, "cmdOption", "Update");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "Close");
    imgLegend1 = ui::make<QToolButton>(this, "imgLegend(1)");
    QPixmap cross(16, 16);
    cross.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the icon.
        QPainter painter(&cross);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(3, 3, 13, 13);
        painter.drawLine(13, 3, 3, 13);
    }
    imgLegend1->setIcon(QIcon(cross));
    imgLegend1->setToolTip(QStringLiteral("Exit"));
    imgLegend1->setAutoRaise(true);

    using namespace ui::layout;
    Column {
        Row { Label1, st, imgLegend1 },
        Grid { lblHeading[0], lblDescription[0], br, lblHeading[1], lblDescription[1], br, lblHeading[2], lblDescription[2], br,
               lblHeading[3], lblDescription[3], br, lblHeading[4], lblDescription[4], br, lblHeading[5], cboStatus },
        Row { st, cmdOption, cmdClose },
    }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(this, &ui::Form::Load, this, &frmUpdateRoom::Form_Load);
    ui::connect(cmdOption, &QPushButton::clicked, this, &frmUpdateRoom::cmdOption_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { close(); }, QStringLiteral("frmUpdateRoom.cmdClose"));
    ui::connect(imgLegend1, &QToolButton::clicked, this, [this] { close(); }, QStringLiteral("frmUpdateRoom.imgLegend"));
    // A status chosen and not updated is asked about before Close, the red
    // cross, Escape or the window's X drop it.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({cboStatus})); }, ui::unsavedEntryQuestion()});
}

// The order matters: the flag decides which list is filled, and showRoom can only select from a
// filled list. Before the list is read its count is 0 and every status number would count as
// unknown.
void frmUpdateRoom::Form_Load()
{
    m_zorv = modStart::ClientName == QLatin1String("ZORV");
    LoadStatusList();
    showRoom();
}

void frmUpdateRoom::LoadStatusList()
{
    // Load may run again on the same form, and the statuses would otherwise be added a second
    // time.
    cboStatus->clear();
    if (m_zorv) {
        for (const auto &status : kHouseKeeping)
            cboStatus->addItem(QString::fromLatin1(status.first));
        return;
    }
    try {
        const db::Recordset statuses =
            db::shared().query(QStringLiteral("Select Description, StatusID from BUILD_FILE..tbcoRoomStatus"));
        for (int r = 0; r < statuses.recordCount(); ++r) {
            // Status n sits at position n - 1, so the chosen position names
            // the status: a gap in the numbers would shift every later one.
            const int position = statuses.value(r, 1).toInt() - 1;
            // With numbers 1, 2, 4 the third row wants position 3 while the list holds 2 items, so
            // reading stops there with the first two kept. A number of 0, or one that is not
            // numeric, gives position -1 and stops it too.
            if (position < 0 || position > cboStatus->count())
                throw std::runtime_error("The room status codes are not numbered 1, 2, 3 and so on.");
            cboStatus->insertItem(position, statuses.value(r, 0).toString());
        }
    } catch (const std::exception &error) {
        // The room is still shown; the status list stays as far as it was read.
        modStart::ShowError(error, QString(), QString());
    }
}

void frmUpdateRoom::showRoom()
{
    // The room list fills in the station except at ZORV, where it is looked up from the room's
    // number. If that fails the station stays blank and the rest is still shown.
    QString station = m_room.Station;
    if (m_zorv) {
        try {
            station = modStart::GetRoomStation(m_room.RoomID);
        } catch (const std::exception &error) {
            // The room is shown without its station.
            modStart::ShowError(error, QString(), QString());
        }
    }
    const QString values[] = {m_room.RoomID, station, m_room.Capacity, m_room.BedsLeft, m_room.Accomodation};
    // The added space is for display only; the bed count below and the room number in
    // cmdOption_Click are read back from these labels and trimmed first.
    for (int i = 0; i < int(lblDescription.size()); ++i)
        lblDescription[i]->setText(values[i] + u' ');
    int chosen = -1;
    if (m_zorv) {
        // This comparison is exact, case included. A status worded differently leaves chosen at
        // -1, and the save then goes without the check on the earlier status.
        for (int i = 0; i < int(kHouseKeeping.size()); ++i) {
            if (m_room.Status == QLatin1String(kHouseKeeping[i].first))
                chosen = i;
        }
    } else {
        // Status number 3 becomes position 2. 0, an empty value or a number beyond the list
        // selects nothing.
        const int number = m_room.StatusID.toInt();
        if (number >= 1 && number <= cboStatus->count())
            chosen = number - 1;
    }
    cboStatus->setCurrentIndex(chosen);
    // The status moves only from the one she saw.
    m_seenStatus = chosen;
    // The save goes by the box's text, not by its index, so with nothing selected the text has to
    // be blank too.
    if (chosen < 0)
        cboStatus->setEditText(QString());
    bool isNumber = false;
    // Description 3 is the number of free beds. "2" opens the update; "0", a blank or a text that
    // is no number keeps it shut, except at ZORV, where beds do not matter.
    const double freeBeds = lblDescription[3]->text().trimmed().toDouble(&isNumber);
    const bool open = m_zorv || (isNumber && freeBeds > 0);
    cmdOption->setEnabled(open);
    cboStatus->setEnabled(open);
}

// The nurse signs first, and giving up the signature leaves the dialog as it was. The status and
// room are then taken from the controls, one batch is run, and the window closes only once it was
// accepted. The signer's code is stored at ZORV only; elsewhere the signature just permits the
// change.
void frmUpdateRoom::cmdOption_Click()
{
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // Only a status of the list is stored: a blank or unknown text would
    // store a status the hospital does not have.
    const int position = cboStatus->findText(cboStatus->currentText().trimmed(), Qt::MatchFixedString);
    // MatchFixedString compares the whole text without regard to case: "closed" typed at ZORV
    // gives position 1, "clos" gives -1.
    if (position < 0) {
        ui::tell(QStringLiteral("Please select room status."));
        return;
    }
    const QString roomID = lblDescription[0]->text().trimmed();
    // The one write is the whole save: one round trip.
    // A status shown moves only from itself: another station's change since
    // the list was read refuses the update, nothing written.
    const QString changed = QStringLiteral("The room's status was changed at another station since the list was shown. "
                                           "Nothing was saved.");
    db::Batch save(db::shared());
    if (m_zorv) {
        // The values follow the question marks: new status, user, room. The earlier status is
        // appended as the fourth because its condition comes last in the statement.
        const QVariantList values{QString::fromLatin1(kHouseKeeping[position].second), signer->code, roomID};
        const QString update = QStringLiteral("Update HOUSEKEEPING..tbHouseKeeping SET Status = ?, DateModi = getdate(), "
                                              "UpdateBy = ?  WHERE RoomID =? ");
        // ISNULL is needed because in SQL a NULL status equals nothing, not even another NULL, and
        // such a room could never be updated. With m_seenStatus at -1 there is no earlier status
        // to compare, and the room number alone decides.
        if (m_seenStatus >= 0)
            save.addOrRefuse({update + QStringLiteral("AND ISNULL(Status, '') = ?"),
                              values + QVariantList{QString::fromLatin1(kHouseKeeping[m_seenStatus].second)}},
                             changed);
        else
            save.add(update, values);
    } else {
        const QString update = QStringLiteral("Update BUILD_FILE..tbCoRoom Set RoomStatusID = ? Where RoomID =?");
        // Positions count from 0 and status numbers from 1. Moving from position 0 to position 2
        // writes 3, provided the room still has 1.
        if (m_seenStatus >= 0)
            save.addOrRefuse({update + QStringLiteral(" AND RoomStatusID = ?"), {position + 1, roomID, m_seenStatus + 1}},
                             changed);
        else
            save.add(update, {position + 1, roomID});
    }
    // On a refusal the dialog stays open with its choice, but m_seenStatus is still the old one. A
    // second try is refused as well while the stored status differs; reopening the room from a
    // fresh list shows the new one.
    if (const std::optional<QString> refused = m_save.run(db::shared(), save).refusal) {
        ui::tell(*refused);
        return;
    }
    ui::tell(QStringLiteral("Room status successfully updated."));
    // Must come before close(), or the guard on unsaved work would ask about the status that was
    // just stored.
    markClean();
    close();
}
