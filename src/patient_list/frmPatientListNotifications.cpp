// The notification buttons of the station's main window: the polls that show
// and hide them while something waits for the station elsewhere in the
// hospital, their colour pulse and sounds, and the lists they open.

#include "patient_list/frmPatientList.h"

#include "discharge/DischargeSheet.h"
#include "patient_list/modOpenPatient.h"
#include "platform/db/Connection.h"
#include "platform/sys/Sound.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modRights.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "station/frmAntibiotics.h"
#include "results/frmAutoPrint.h"
#include "station/frmClaimBillSLip.h"
#include "station/frmConfirmedRequests.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargePaidPx.h"
#include "results/frmForLabRelease.h"
#include "station/frmNewPatients.h"
#include "results/frmPanicValues.h"
#include "station/frmProcessNotification.h"
#include "station/frmRevokedRequests.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QRegion>
#include <QTimer>
#include <QWindow>

#include <array>
#include <optional>
#include <exception>

namespace {

using ui::kNotification;

// The sounds beside the program.
const QString panicValueSound = QStringLiteral("\\PanicValue.wav");
const QString autoPrintSound = QStringLiteral("\\ringout.wav");
const QString labResultSound = QStringLiteral("\\alarm-sound-37886.mp3");

using Pulse = std::array<qint64, 12>;

// One cycle of the pulse: 12 steps of 50 ms.
constexpr Pulse yellowPulse{0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                            0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF};
constexpr Pulse doctorOrdersPulse{0x800000, 0xFDFD00, 0xF9F900, 0xF5F500, 0xF1F100, 0xC0C000,
                                  0xC0C000, 0xF1F100, 0xF5F500, 0xF9F900, 0xFDFD00, 0x800000};
constexpr Pulse dischargePulse{0x000080, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                               0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0x8080FF};
constexpr Pulse claimSlipPulse{0x004000, 0x008000, 0x00C000, 0x00FF00, 0x80FF80, 0xC0FFC0,
                               0xC0FFC0, 0x80FF80, 0x00FF00, 0x00C000, 0x008000, 0x004000};
constexpr Pulse instructionsPulse{0x00F3FF, 0x00F2FF, 0x00F1FF, 0x00F0FF, 0x00D0FF, 0x00D0FF,
                                  0x00C0FF, 0x00B0FF, 0x00A0FF, 0x0090FF, 0x0080FF, 0x0080FF};
// The sixth step is 0AFFFF as the nurses have always seen it.
constexpr Pulse overStayPulse{0xFFFFFF, 0xE0FFFF, 0xD0FFFF, 0xC0FFFF, 0xB0FFFF, 0x0AFFFF,
                              0x80FFFF, 0x60FFFF, 0x40FFFF, 0x20FFFF, 0x00FFFF, 0x00FFFF};
constexpr Pulse revokedPulse{0x00FFFF, 0x80FFFF, 0xC0FFFF, 0xC0E0FF, 0x80C0FF, 0x0080FF,
                             0x0080FF, 0x80C0FF, 0xC0E0FF, 0xC0FFFF, 0x80FFFF, 0x00FFFF};
constexpr Pulse panicPulse{0xC0C0FF, 0xB0B0FF, 0xA0A0FF, 0x8080FF, 0x4040FF, 0x0000FF,
                           0x0000FF, 0x4040FF, 0x8080FF, 0xA0A0FF, 0xB0B0FF, 0xC0C0FF};
constexpr Pulse newPatientsPulse{0x80AF80, 0x80BF80, 0x80CF80, 0x80DF80, 0x80EF80, 0x80FF80,
                                 0x80FF80, 0x80EF80, 0x80DF80, 0x80CF80, 0x80BF80, 0x80AF80};
constexpr Pulse labResultsPulse{0xC0C0FF, 0xC0C0FF, 0x8080FF, 0x8080FF, 0x8080FF, 0x8080FF,
                                0x0000C0, 0x0000C0, 0x000080, 0x000080, 0x000040, 0x000040};
constexpr Pulse antibioticPulse{0x8070FF, 0x8080FF, 0x8090FF, 0x80A0FF, 0x80B0FF, 0x80C0FF,
                                0x80C0FF, 0x80B0FF, 0x80A0FF, 0x8090FF, 0x8080FF, 0x8070FF};
constexpr std::array<qreal, 12> antibioticFontSizes{8, 9, 10, 11, 12, 12, 12, 12, 11, 10, 9, 8};
constexpr qint64 antibioticRestColor = 0x80C0FF;
constexpr qreal antibioticRestFontSize = 12;

void setBackColor(NotificationTile *button, qint64 color)
{
    button->setBackColor(ui::colorFromNumber(color));
}

void keepPlaceWhenHidden(QWidget &widget, bool keep)
{
    QSizePolicy policy = widget.sizePolicy();
    if (policy.retainSizeWhenHidden() == keep)
        return;
    policy.setRetainSizeWhenHidden(keep);
    widget.setSizePolicy(policy);
}

/// The tiles one step of the pulse changed. The pulse runs twenty times a
/// second for as long as a notice waits, so an unchanged tile is not
/// repainted, and the changed ones are repainted as the step ends. A repaint
/// left to the event loop would wake the program a second time at every
/// step.
class PulseStep
{
public:
    void colour(NotificationTile *tile, qint64 color)
    {
        if (tile->setBackColor(ui::colorFromNumber(color), NotificationTile::Repaint::ByCaller))
            changed(tile);
    }
    void captionSize(NotificationTile *tile, qreal points)
    {
        if (tile->setCaptionPointSize(points, NotificationTile::Repaint::ByCaller))
            changed(tile);
    }
    /// Repaints the changed tiles now, together (nothing while the window is
    /// hidden: it paints them whole when shown). The window paints the
    /// tiles marked for it and hands them to the screen once a step; a
    /// repaint per tile painted and handed over the window once for each.
    void paint() const
    {
        if (m_changed.isEmpty())
            return;
        for (NotificationTile *tile : m_changed)
            tile->update();
        QCoreApplication::sendPostedEvents(m_changed.constFirst()->window(), QEvent::UpdateRequest);
    }

private:
    void changed(NotificationTile *tile)
    {
        if (!m_changed.contains(tile))
            m_changed << tile;
    }
    QList<NotificationTile *> m_changed;
};

/// Switches a sound or poll timer on without restarting one that runs.
void switchOn(QTimer *timer)
{
    if (!timer->isActive())
        timer->start();
}

/// Switches a poll's timer on with its first turn at `slot` steps of 2.3 s
/// (within its period) instead of a whole period away: polls switched on
/// together at the log-in then come due one after the other, not all at
/// one tick. From its first turn on, the timer keeps its period.
void switchOnSpread(QTimer *timer, int slot)
{
    if (timer->isActive())
        return;
    const QVariant kept = timer->property("period");
    const int period = kept.isValid() ? kept.toInt() : timer->interval();
    const int first = period > 0 ? (slot * 2300) % period : 0;
    if (first == 0) {
        timer->start(period);
        return;
    }
    timer->setProperty("period", period);
    timer->start(first);
    if (timer->property("spreading").toBool())
        return;
    timer->setProperty("spreading", true);
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(timer, &QTimer::timeout, timer, [timer, once] {
        QObject::disconnect(*once);
        timer->setProperty("spreading", false);
        timer->setInterval(timer->property("period").toInt());
    });
}

struct ButtonLook
{
    const char *name;
    QStyle::StandardPixmap picture; ///< when there is no caption
    const char *caption;
    const char *fontFamily;
    qreal fontSize;
    bool underline;
    bool strikeOut;
    qint64 backColor;
    const char *toolTip;
    int width = 550;  ///< twips
    int height = 500; ///< twips
};

/// Whether the station procedure answers at least one row.
bool stationHasRows(const QString &procedure, const QVariantList &arguments)
{
    return !db::shared().callProcedure(procedure, arguments).eof();
}

} // namespace

void frmPatientList::createNotifications(QWidget *parent)
{
    const auto timer = [this](const char *name, int interval) {
        QTimer *made = ui::make<QTimer>(this, QString::fromLatin1(name));
        made->setInterval(interval);
        return made;
    };
    tmrComm = timer("tmrComm", 30000);
    tmrChkDischarge = timer("tmrChkDischarge", 60000);
    tmrChkClaimSlip = timer("tmrChkClaimSlip", 54000);
    tmrDCRInstructions = timer("tmrDCRInstructions", 60000);
    tmrRevokedRequests = timer("tmrRevokedRequests", 30000);
    tmrLBAbnormal = timer("tmrLBAbnormal", 30000);
    tmrConfirmedCLRequest = timer("tmrConfirmedCLRequest", 60000);
    tmrConfirmedORrequest = timer("tmrConfirmedORrequest", 60000);
    tmrNewPatients = timer("tmrNewPatients", 30000);
    tmrAntibiotic = timer("tmrAntibiotic", 30000);
    tmrChkDocOrders = timer("tmrChkDocOrders", 60000);
    tmrLabResults = timer("tmrLabResults", 5000);
    tmrRoomTransfer = timer("tmrRoomTransfer", 60000);
    tmrButton = timer("tmrButton", 50);
    tmrPlayPanicValue = timer("tmrPlayPanicValue", 5000);
    tmrSoundAlarm = timer("tmrSoundAlarm", 10000);

    const std::array<ButtonLook, 14> looks{{
        {"cmdRoomTransferNotification", QStyle::SP_ArrowForward, nullptr, nullptr, 0, false, false, 0x004040,
         "There are pending notification of room transfer from other stations......", 675},
        {"cmdCommunication", QStyle::SP_DriveNetIcon, nullptr, nullptr, 0, false, false, 0x004040,
         "There are available verified result(s) for printing! Click to view the results...."},
        {"cmdDischarge", QStyle::SP_DirHomeIcon, nullptr, nullptr, 0, false, false, 0x000080,
         "There are available patients ready to be discharged."},
        {"cmdClaimSlip", QStyle::SP_FileDialogDetailedView, nullptr, nullptr, 0, false, false, 0x000040,
         "There are available Bill Claim Slip(s) ready for printing!"},
        {"cmdDoctorOrders", QStyle::SP_FileDialogInfoView, nullptr, nullptr, 0, false, false, 0xC0C000,
         "There are new doctor's orders for patients of this station."},
        {"cmdDcrInstructions", QStyle::SP_FileDialogContentsView, nullptr, nullptr, 0, false, false, 0x0080FF,
         "List of patients for discharge instructions enty."},
        {"cmdOverStay", QStyle::SP_CustomBase, "$", "Arial Black", 18, false, false, 0x00FFFF,
         "View overstaying patients."},
        {"cmdRevokedRequests", QStyle::SP_CustomBase, "R", "Arial Black", 18, false, false, 0x00FFFF,
         "View revoked requests."},
        {"cmdNewPatients", QStyle::SP_CustomBase, "N", "Arial Black", 18, true, true, 0x00FF00,
         "There are available patients to be acknowledged."},
        {"cmdAntibiotic", QStyle::SP_CustomBase, "AMS", "Comic Sans MS", 11.25, false, false, 0x80C0FF,
         "View expiring AMS orders.", 615},
        {"cmdPanicLab", QStyle::SP_MessageBoxWarning, nullptr, nullptr, 0, false, false, 0x0000FF,
         "View laboratory results with panic value.", 675, 585},
        {"cmdCLNotification", QStyle::SP_DriveNetIcon, nullptr, nullptr, 0, false, false, 0x004040,
         "There are available confirmed CathLab Request! Click to view..."},
        {"CmdORNotification", QStyle::SP_DriveNetIcon, nullptr, nullptr, 0, false, false, 0x004040,
         "There are available confirmed Operating Room Request! Click to view..."},
        {"cmdLabHasResults", QStyle::SP_CustomBase, "L", "Arial Black", 18, true, false, 0xC0C0FF,
         "There are available patients to be acknowledged."},
    }};
    std::array<NotificationTile **, 14> members{
        &cmdRoomTransferNotification, &cmdCommunication, &cmdDischarge, &cmdClaimSlip, &cmdDoctorOrders,
        &cmdDcrInstructions, &cmdOverStay, &cmdRevokedRequests, &cmdNewPatients, &cmdAntibiotic,
        &cmdPanicLab, &cmdCLNotification, &CmdORNotification, &cmdLabHasResults,
    };
    picNotifications = ui::make<QWidget>(parent, "picNotifications");
    auto *strip = new QHBoxLayout(picNotifications);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(2);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const ButtonLook &look = looks[i];
        auto *button = ui::make<NotificationTile>(picNotifications, QString::fromLatin1(look.name));
        if (look.caption) {
            button->setText(QString::fromLatin1(look.caption));
            QFont font(QString::fromLatin1(look.fontFamily));
            font.setPointSizeF(look.fontSize);
            font.setBold(true);
            font.setUnderline(look.underline);
            font.setStrikeOut(look.strikeOut);
            button->setFont(font);
        } else {
            button->setIcon(QApplication::style()->standardIcon(look.picture));
            button->setIconSize(QSize(24, 24));
        }
        button->setFixedSize(ui::twipsToPixelsX(look.width), ui::twipsToPixelsY(look.height));
        button->setToolTip(QString::fromLatin1(look.toolTip));
        setBackColor(button, look.backColor);
        button->hide();
        strip->addWidget(button);
        *members[i] = button;
        // The panic text stands beside its button.
        if (button == cmdPanicLab) {
            button->setCursor(Qt::PointingHandCursor);
            txtPanic->setParent(picNotifications);
            strip->addWidget(txtPanic);
        }
    }
    strip->addStretch();

    const auto tick = [this](QTimer *timer, void (frmPatientList::*handler)()) {
        ui::connect(timer, &QTimer::timeout, this, handler);
    };
    tick(tmrComm, &frmPatientList::tmrComm_Timer);
    tick(tmrChkDischarge, &frmPatientList::tmrChkDischarge_Timer);
    tick(tmrChkClaimSlip, &frmPatientList::tmrChkClaimSlip_Timer);
    tick(tmrDCRInstructions, &frmPatientList::tmrDCRInstructions_Timer);
    tick(tmrRevokedRequests, &frmPatientList::tmrRevokedRequests_Timer);
    tick(tmrLBAbnormal, &frmPatientList::tmrLBAbnormal_Timer);
    tick(tmrConfirmedCLRequest, &frmPatientList::tmrConfirmedCLRequest_Timer);
    tick(tmrConfirmedORrequest, &frmPatientList::tmrConfirmedORrequest_Timer);
    tick(tmrNewPatients, &frmPatientList::tmrNewPatients_Timer);
    tick(tmrAntibiotic, &frmPatientList::tmrAntibiotic_Timer);
    tick(tmrChkDocOrders, &frmPatientList::tmrChkDocOrders_Timer);
    tick(tmrLabResults, &frmPatientList::tmrLabResults_Timer);
    tick(tmrRoomTransfer, &frmPatientList::tmrRoomTransfer_Timer);
    tick(tmrButton, &frmPatientList::tmrButton_Timer);
    tick(tmrPlayPanicValue, &frmPatientList::tmrPlayPanicValue_Timer);
    tick(tmrSoundAlarm, &frmPatientList::tmrSoundAlarm_Timer);

    const auto click = [this](QPushButton *button, void (frmPatientList::*handler)()) {
        ui::connect(button, &QPushButton::clicked, this, handler);
    };
    click(cmdCLNotification, &frmPatientList::cmdCLNotification_Click);
    click(CmdORNotification, &frmPatientList::CmdORNotification_Click);
    click(cmdCommunication, &frmPatientList::cmdCommunication_Click);
    click(cmdDoctorOrders, &frmPatientList::cmdDoctorOrders_Click);
    click(cmdDischarge, &frmPatientList::cmdDischarge_Click);
    click(cmdClaimSlip, &frmPatientList::cmdClaimSlip_Click);
    click(cmdDcrInstructions, &frmPatientList::cmdDcrInstructions_Click);
    click(cmdOverStay, &frmPatientList::cmdOverStay_Click);
    click(cmdRoomTransferNotification, &frmPatientList::cmdRoomTransferNotification_Click);
    click(cmdRevokedRequests, &frmPatientList::cmdRevokedRequests_Click);
    click(cmdPanicLab, &frmPatientList::cmdPanicLab_Click);
    click(cmdNewPatients, &frmPatientList::cmdNewPatients_Click);
    click(cmdLabHasResults, &frmPatientList::cmdLabHasResults_Click);
    click(cmdAntibiotic, &frmPatientList::cmdAntibiotic_Click);

    // Rows the list said were older are read again as soon as the database
    // answers background work again.
    ui::connect(&ui::DatabaseAnswers::instance(), &ui::DatabaseAnswers::readEnded, this, [this](bool answered) {
        if (answered && !lblListNotRead->isHidden())
            ReadListInBackground();
    }, QStringLiteral("frmPatientList.DatabaseAnswers"));

    // The release and room-transfer polls run from the start; the settings
    // load switches the others on.
    tmrLabResults->start();
    tmrRoomTransfer->start();
    KeepNoticePlaces();
}

void frmPatientList::KeepNoticePlaces()
{
    // A button whose notice the station polls for keeps its place while it
    // is hidden: as notices come and go, the spot she clicks is the button
    // she saw there. The buttons of notices never polled for take no room.
    const std::array<std::pair<QWidget *, const QTimer *>, 15> buttons{{
        {cmdRoomTransferNotification, tmrRoomTransfer},
        {cmdCommunication, tmrComm},
        {cmdDischarge, tmrChkDischarge},
        {cmdClaimSlip, tmrChkClaimSlip},
        {cmdDoctorOrders, tmrChkDocOrders},
        {cmdDcrInstructions, tmrDCRInstructions},
        {cmdOverStay, tmrChkDischarge},
        {cmdRevokedRequests, tmrRevokedRequests},
        {cmdNewPatients, tmrNewPatients},
        {cmdAntibiotic, tmrAntibiotic},
        {cmdPanicLab, tmrLBAbnormal},
        {txtPanic, tmrLBAbnormal},
        {cmdCLNotification, tmrConfirmedCLRequest},
        {CmdORNotification, tmrConfirmedORrequest},
        {cmdLabHasResults, tmrLabResults},
    }};
    for (const auto &[button, poll] : buttons)
        keepPlaceWhenHidden(*button, poll->isActive());
}

// ------------------------------------------------------------------ polls

void frmPatientList::ReloadPolls(int group)
{
    const clsParameters &settings = modStart::Parameters();
    int slot = 0;
    const auto poll = [this, &slot](QTimer *timer, bool on, void (frmPatientList::*tick)()) {
        ++slot;
        if (on) {
            switchOnSpread(timer, slot);
            (this->*tick)();
        } else {
            timer->stop();
        }
    };
    if (group == 1) {
        WakePulse();
        if (!settings.DisableRoomTransferNotice())
            tmrRoomTransfer_Timer();
        poll(tmrComm, modStart::AllowViewLabVerifiedResult, &frmPatientList::tmrComm_Timer);
        poll(tmrChkDischarge, modStart::IsAllowNurseToDischarge, &frmPatientList::tmrChkDischarge_Timer);
        poll(tmrChkClaimSlip, modStart::IsShowBillClaimSlip, &frmPatientList::tmrChkClaimSlip_Timer);
        poll(tmrDCRInstructions, modStart::ShowDischargeInstructions, &frmPatientList::tmrDCRInstructions_Timer);
        poll(tmrRevokedRequests, settings.NotifyRevokedRequests(), &frmPatientList::tmrRevokedRequests_Timer);
        poll(tmrLBAbnormal, settings.ShowLBAbnormal(), &frmPatientList::tmrLBAbnormal_Timer);
        poll(tmrConfirmedCLRequest, settings.ShowConfirmedReqORCL(), &frmPatientList::tmrConfirmedCLRequest_Timer);
        poll(tmrConfirmedORrequest, settings.ShowConfirmedReqORCL(), &frmPatientList::tmrConfirmedORrequest_Timer);
        KeepNoticePlaces();
        return;
    }
    cmdNewPatients->hide();
    poll(tmrNewPatients, settings.AcknowledgeNewPx(), &frmPatientList::tmrNewPatients_Timer);
    // An antimicrobial poll once started keeps running when the setting is
    // later switched off.
    if (settings.AntimicrobialNotice())
        poll(tmrAntibiotic, true, &frmPatientList::tmrAntibiotic_Timer);
    poll(tmrChkDocOrders, settings.EnableDocOrders(), &frmPatientList::tmrChkDocOrders_Timer);
    poll(tmrLabResults, settings.EnableLabResultRelease(), &frmPatientList::tmrLabResults_Timer);
    KeepNoticePlaces();
}

namespace {

/// One poll: the button shows while the procedure answers a row. The read
/// runs off the window's thread and the answer is painted on it; a poll the
/// database does not answer says nothing, a statement it refuses is
/// reported. Either leaves the button as it was; the timer keeps running.
template <class Apply>
void runPoll(ui::WindowWork &work, const QString &procedure, const QVariantList &arguments, Apply apply)
{
    work.readInBackground<bool>(
        procedure, [] { return QVariant(modStart::StationID); },
        [procedure, arguments] { return stationHasRows(procedure, arguments); },
        [apply](const bool &rows) { apply(rows); },
        [](const std::exception &error) {
            if (!ui::isDatabaseFault(error))
                modStart::ShowError(error, QString(), QString());
        });
}

} // namespace

void frmPatientList::tmrComm_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..sp_Nurse_Get_ResultsAutoPrint"), {modStart::StationID}, [this](bool rows) {
        cmdCommunication->setVisible(rows);
        if (rows) {
            WakePulse();
            if (modStart::isAllowSoundAlarmNurse)
                switchOn(tmrSoundAlarm);
        } else {
            tmrSoundAlarm->stop();
        }
    });
}

namespace {

/// What the discharge poll read: whether patients are ready, and whether
/// paid patients stay (unset: not asked, or not answered).
struct DischargeRows
{
    bool ready = false;
    std::optional<bool> paid;
};

} // namespace

void frmPatientList::tmrChkDischarge_Timer()
{
    // The discharge poll is never reported: a failing check leaves the
    // buttons as they were and tries again at the next tick. A database too
    // busy for the first read is left alone for this tick: the over-stay
    // read waits for the next one too.
    const QString station = modStart::StationID;
    const bool showPaid = modStart::Parameters().ShowPaidPatients();
    m_work.readInBackground<std::optional<DischargeRows>>(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"), [] { return QVariant(modStart::StationID); },
        [station, showPaid]() -> std::optional<DischargeRows> {
            DischargeRows rows;
            try {
                rows.ready = stationHasRows(QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"), {station});
            } catch (const db::DbError &error) {
                if (error.fault() != db::DbError::Fault::None)
                    throw;
                return std::nullopt;
            } catch (const std::exception &) {
                return std::nullopt;
            }
            if (showPaid) {
                try {
                    rows.paid = stationHasRows(QStringLiteral("STATION..Nurse_LoadPaidPatients"), {station});
                } catch (const std::exception &) {
                    // The over-stay button keeps its state until the next poll.
                }
            }
            return rows;
        },
        [this](const std::optional<DischargeRows> &rows) {
            if (!rows)
                return;
            cmdDischarge->setVisible(rows->ready);
            if (rows->ready)
                WakePulse();
            if (rows->paid) {
                cmdOverStay->setVisible(*rows->paid);
                if (*rows->paid)
                    WakePulse();
            }
        });
}

void frmPatientList::tmrChkClaimSlip_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..sp_Nurse_Get_Patient_ClaimSlip"), {modStart::StationID}, [this](bool rows) {
        cmdClaimSlip->setVisible(rows);
        if (rows)
            WakePulse();
    });
}

void frmPatientList::tmrDCRInstructions_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"),
            {modStart::StationID}, [this](bool rows) {
                cmdDcrInstructions->setVisible(rows);
                if (rows)
                    WakePulse();
            });
}

void frmPatientList::tmrRevokedRequests_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..LoadRevokedRequests"), {modStart::StationID, 1}, [this](bool rows) {
        cmdRevokedRequests->setVisible(rows);
        if (rows)
            WakePulse();
    });
}

void frmPatientList::tmrLBAbnormal_Timer()
{
    runPoll(m_work, QStringLiteral("Station..GetLBAbnormalResult"), {modStart::StationID}, [this](bool rows) {
        cmdPanicLab->setVisible(rows);
        txtPanic->setVisible(rows);
        if (rows) {
            WakePulse();
            switchOn(tmrPlayPanicValue);
        } else {
            tmrPlayPanicValue->stop();
        }
    });
}

void frmPatientList::tmrConfirmedCLRequest_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..Nurse_CheckConfirmedCLRequests"), {modStart::StationID}, [this](bool rows) {
        cmdCLNotification->setVisible(rows);
        if (rows)
            WakePulse();
    });
}

void frmPatientList::tmrConfirmedORrequest_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..Nurse_CheckConfirmedORRequests"), {modStart::StationID}, [this](bool rows) {
        CmdORNotification->setVisible(rows);
        if (rows)
            WakePulse();
    });
}

void frmPatientList::tmrNewPatients_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..LoadNewPatients"), {modStart::StationID}, [this](bool rows) {
        cmdNewPatients->setVisible(rows);
        if (rows)
            WakePulse();
    });
}

namespace {
QVariantList antibioticArguments()
{
    return {QStringLiteral("3"), QString(), QString(), QString(), modStart::StationID};
}
} // namespace

void frmPatientList::tmrAntibiotic_Timer()
{
    // The poll's own answer is whether orders are on their sixth day: the
    // same statement asked twice in one tick would say the same.
    runPoll(m_work, QStringLiteral("STATION..CheckOn6thDay"), antibioticArguments(), [this](bool rows) {
        cmdAntibiotic->setVisible(rows);
        if (rows) {
            WakePulse();
            AntibioticNoticesPending = true;
        }
    });
}

void frmPatientList::tmrChkDocOrders_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..Nurse_Get_DoctorOrders"), {modStart::StationID}, [this](bool rows) {
        cmdDoctorOrders->setVisible(rows);
        if (rows)
            WakePulse();
    });
}

void frmPatientList::tmrLabResults_Timer()
{
    runPoll(m_work, QStringLiteral("STATION..Nurse_Get_LabResult"), {modStart::StationID, QStringLiteral("1")}, [this](bool rows) {
        cmdLabHasResults->setVisible(rows);
        // The release poll sounds its own alarm, every tick that finds rows;
        // its button pulses with the others (the pulse rests while nothing
        // shows).
        if (rows) {
            WakePulse();
            sys::PlaySound(labResultSound);
        }
    });
}

void frmPatientList::tmrRoomTransfer_Timer()
{
    modOpenPatient::CheckRoomTransferNotices(m_work, cmdRoomTransferNotification, tmrButton);
}

// ---------------------------------------------------------- pulse, sounds

bool frmPatientList::NotificationsSeen() const
{
    if (Locked || !isVisible() || isMinimized())
        return false;
    const QWindow *shown = windowHandle();
    if (shown && !shown->isExposed())
        return false;
    // Other windows of the program over every button shown (the workspace,
    // which a window manager places inside the screen's frame and so never
    // over the whole list, nor over the end of its strip of buttons, where
    // no button stands; the stand-by screen). The program's windows are
    // asked, not its widgets: the pulse asks twenty times a second, and the
    // widgets of every form kept loaded are many.
    QRegion buttons;
    for (const QObject *child : picNotifications->children()) {
        const auto *button = qobject_cast<const NotificationTile *>(child);
        if (button && !button->isHidden())
            buttons += QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    // No button shown: the strip as a whole, for the one about to show.
    if (buttons.isEmpty())
        buttons = QRect(picNotifications->mapToGlobal(QPoint(0, 0)), picNotifications->size());
    for (const QWindow *other : QGuiApplication::topLevelWindows()) {
        if (other == shown || !other->isVisible() || other->visibility() == QWindow::Minimized)
            continue;
        const Qt::WindowType type = other->type();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
            continue;
        buttons -= other->frameGeometry();
        if (buttons.isEmpty())
            return false;
    }
    return true;
}

void frmPatientList::WakePulse()
{
    if (!NotificationsSeen()) {
        m_pulseAsleep = true;
        return;
    }
    m_pulseAsleep = false;
    if (!tmrButton->isActive())
        tmrButton->start();
}

void frmPatientList::tmrButton_Timer()
{
    // Twenty steps a second that nobody sees are twenty wakes and repaints
    // for nothing: the pulse sleeps until the window is seen again.
    if (!NotificationsSeen()) {
        tmrButton->stop();
        m_pulseAsleep = true;
        return;
    }
    try {
        const std::array<std::pair<NotificationTile *, const Pulse *>, 13> pulsing{{
            {cmdCLNotification, &yellowPulse},
            {CmdORNotification, &yellowPulse},
            {cmdCommunication, &yellowPulse},
            {cmdDoctorOrders, &doctorOrdersPulse},
            {cmdDischarge, &dischargePulse},
            {cmdClaimSlip, &claimSlipPulse},
            {cmdDcrInstructions, &instructionsPulse},
            {cmdOverStay, &overStayPulse},
            {cmdRoomTransferNotification, &yellowPulse},
            {cmdRevokedRequests, &revokedPulse},
            {cmdPanicLab, &panicPulse},
            {cmdNewPatients, &newPatientsPulse},
            {cmdLabHasResults, &labResultsPulse},
        }};
        const int step = BlinkStep;
        PulseStep repainted;
        bool anyShown = !cmdAntibiotic->isHidden();
        for (const auto &[button, pulse] : pulsing) {
            // A hidden button keeps its colour.
            if (!button->isHidden()) {
                repainted.colour(button, (*pulse)[step]);
                anyShown = true;
            }
        }
        // With nothing to pulse the window need not wake twenty times a
        // second: every poll that shows a button switches the pulse on again.
        if (!anyShown) {
            tmrButton->stop();
            return;
        }
        if (!cmdAntibiotic->isHidden()) {
            if (AntibioticNoticesPending) {
                repainted.colour(cmdAntibiotic, antibioticPulse[step]);
                repainted.captionSize(cmdAntibiotic, antibioticFontSizes[step]);
            } else {
                repainted.colour(cmdAntibiotic, antibioticRestColor);
                repainted.captionSize(cmdAntibiotic, antibioticRestFontSize);
            }
        }
        repainted.paint();
        BlinkStep = BlinkStep == 11 ? 0 : BlinkStep + 1;
    } catch (const std::exception &error) {
        // Logged as "tmrButton_Timer"; the blinking goes on at the next tick.
        modStart::ShowError(error, QStringLiteral("tmrButton_Timer"), QString());
    }
}

void frmPatientList::tmrPlayPanicValue_Timer()
{
    sys::PlaySound(panicValueSound);
}

void frmPatientList::tmrSoundAlarm_Timer()
{
    sys::PlaySound(autoPrintSound);
}

// ---------------------------------------------------------------- buttons

namespace {

/// Whether the nurse may discharge patients (right 4); says so when not.
bool mayDischarge()
{
    if (modStart::HasNurseRight(QStringLiteral("4"), QString()))
        return true;
    ui::MsgBox(QStringLiteral("Sorry, you have no user rights to discharge patients."), ui::vbInformation, kNotification);
    return false;
}

} // namespace

void frmPatientList::cmdCLNotification_Click()
{
    ui::form<frmConfirmedRequests>().setMode(QStringLiteral("CL"));
    ui::showModal(ui::form<frmConfirmedRequests>());
    tmrConfirmedCLRequest_Timer();
    tmrConfirmedORrequest_Timer();
}

void frmPatientList::CmdORNotification_Click()
{
    // The operating-room button changes at its poll's next tick.
    ui::form<frmConfirmedRequests>().setMode(QStringLiteral("OR"));
    ui::showModal(ui::form<frmConfirmedRequests>());
}

void frmPatientList::cmdCommunication_Click()
{
    tmrButton->stop();
    tmrComm->stop();
    ui::showModal(ui::form<frmAutoPrint>());
    WakePulse();
    tmrComm->start();
    tmrComm_Timer();
}

void frmPatientList::cmdDoctorOrders_Click()
{
    // The orders are worked in the doctors' own program; the poll stays off
    // until the next settings load.
    tmrChkDocOrders->stop();
    tmrChkDocOrders_Timer();
    ui::MsgBox(QStringLiteral("Please check DOCTOR'S MODULE for the DOCTOR'S ORDER."), ui::vbInformation, kNotification);
}

void frmPatientList::cmdDischarge_Click()
{
    if (!mayDischarge())
        return;
    ui::showModal(ui::form<frmDischargeComm>());
    tmrChkDischarge->start();
    tmrChkDischarge_Timer();
}

void frmPatientList::cmdClaimSlip_Click()
{
    ui::showModal(ui::form<frmClaimBillSLip>());
    tmrChkClaimSlip_Timer();
}

void frmPatientList::cmdDcrInstructions_Click()
{
    // No patient: the sheet starts from its own list of the station's
    // patients due for instructions.
    discharge::ShowDischargeSheet(std::nullopt, true);
    tmrDCRInstructions_Timer();
}

void frmPatientList::cmdOverStay_Click()
{
    if (!mayDischarge())
        return;
    ui::showModal(ui::form<frmDischargePaidPx>());
    tmrChkDischarge->start();
    tmrChkDischarge_Timer();
}

void frmPatientList::cmdRoomTransferNotification_Click()
{
    tmrRoomTransfer->stop();
    ui::form<frmProcessNotification>().setShowType(1);
    ui::showModal(ui::form<frmProcessNotification>());
    tmrRoomTransfer->start();
    tmrRoomTransfer_Timer();
}

void frmPatientList::cmdRevokedRequests_Click()
{
    ui::showModal(ui::form<frmRevokedRequests>());
}

void frmPatientList::cmdPanicLab_Click()
{
    ui::showModal(ui::form<frmPanicValues>());
}

void frmPatientList::cmdNewPatients_Click()
{
    tmrNewPatients->stop();
    ui::showModal(ui::form<frmNewPatients>());
    tmrNewPatients->start();
    tmrNewPatients_Timer();
}

void frmPatientList::cmdLabHasResults_Click()
{
    tmrLabResults->stop();
    ui::showModal(ui::form<frmForLabRelease>());
    tmrLabResults->start();
    tmrLabResults_Timer();
}

void frmPatientList::cmdAntibiotic_Click()
{
    tmrAntibiotic->stop();
    ui::showModal(ui::form<frmAntibiotics>());
    tmrAntibiotic->start();
    tmrAntibiotic_Timer();
}
