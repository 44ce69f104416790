#include "workspace/ctrMenu.h"

#include "platform/ui/Controls.h"

#include "components/clsHistopathRequest.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "discharge/DischargeOrderKey.h"
#include "discharge/frmDischargeMenu.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "pharmacy/frmEyeCare.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "records/frmAdministeredMeds.h"
#include "records/frmCodeBlue.h"
#include "records/frmHtWt.h"
#include "records/frmLevelCare.h"
#include "records/frmMedicationRecord.h"
#include "records/frmParenteralRecord.h"
#include "requests/frmNotificationforHemodialysis.h"
#include "requests/frmReprintLabFormZORV.h"
#include "startup/clsParameters.h"
#include "startup/modAutoLock.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "workspace/frmCheckData.h"
#include "workspace/ItemEntries.h"
#include "workspace/frmFinal.h"
#include "requests/ActivityTab.h"
#include "workspace/frmStopMeds.h"
#include "startup/modUserChecks.h"

#include <QFrame>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

struct ButtonPlace
{
    int index;
    const char *caption;
    int left, top, width, height; // twips, relative to the menu
    bool visible;
    bool enabled;
    /// The picture above the caption; the three full-width buttons of the
    /// hospital-specific forms show their caption only.
    bool picture;
    QStyle::StandardPixmap icon;
};

// Two buttons a row; the rows below them hold the hospital-specific forms.
// "Patient List" and "Exit Station" wait for the patient to load. "Hemo
// Notice" and "Reprint Lab Request Form" share the last row's places.
constexpr ButtonPlace kButtons[] = {
    {0, "Post Charge", 70, 1260, 1305, 975, true, true, true, QStyle::SP_FileDialogDetailedView},
    {1, "Cash Assessment", 1440, 1260, 1305, 975, true, true, true, QStyle::SP_DialogSaveButton},
    {2, "Pharmacy", 70, 240, 1305, 975, true, true, true, QStyle::SP_DriveFDIcon},
    {3, "Central Supplies", 1440, 240, 1305, 975, true, true, true, QStyle::SP_DirIcon},
    {4, "Administered Medicines", 70, 5340, 1305, 975, true, true, true, QStyle::SP_DialogApplyButton},
    // Blanks before, between and after: the caption wraps into the two
    // centred lines "Stop" and "Medicines".
    {5, "         Stop            Medicines", 1440, 5340, 1305, 975, true, true, true, QStyle::SP_BrowserStop},
    {6, "Discharge Order", 1440, 3300, 1305, 975, true, true, true, QStyle::SP_DialogOkButton},
    {7, "Weight/Height", 70, 4320, 1305, 975, true, true, true, QStyle::SP_ArrowUp},
    {8, "Adm. Diagnosis", 1440, 2280, 1305, 975, true, true, true, QStyle::SP_MessageBoxInformation},
    {9, "Room Transfer", 70, 3300, 1305, 975, true, true, true, QStyle::SP_ArrowRight},
    {10, "Clinical Assessment", 70, 2280, 1305, 975, true, true, true, QStyle::SP_FileDialogInfoView},
    {11, "New Diet", 1440, 4320, 1305, 975, true, true, true, QStyle::SP_FileIcon},
    {12, "Patient List", 60, 7260, 1305, 855, true, false, true, QStyle::SP_FileDialogListView},
    {13, "Exit Station", 1440, 7260, 1305, 855, true, false, true, QStyle::SP_DialogCloseButton},
    {14, "Hemo Notice", 60, 7260, 1305, 855, false, true, true, QStyle::SP_MessageBoxWarning},
    // The ear and eye care centres' requests: a full-width row under the
    // buttons, placed by placeCareButton() in the first row left free.
    {15, "Ear Care and Eye Care", 70, 8160, 2655, 405, true, true, false, QStyle::SP_CustomBase},
    {16, "Level of Care", 1440, 6360, 1305, 855, true, true, true, QStyle::SP_TitleBarShadeButton},
    {17, "Code Blue Log", 60, 6360, 1305, 855, true, true, true, QStyle::SP_MessageBoxCritical},
    {18, "Reprint Lab Request Form", 1440, 7260, 1305, 855, false, true, true, QStyle::SP_FileDialogStart},
    {19, "Cytology/Surgical Pathology Exam", 70, 8160, 2655, 405, false, true, false, QStyle::SP_CustomBase},
    {20, "Medication Record", 70, 8640, 2655, 405, false, true, false, QStyle::SP_CustomBase},
    {21, "Parenteral Record", 70, 9120, 2655, 405, false, true, false, QStyle::SP_CustomBase},
};

// The menu as the workspace holds it; its frame is taller, so a button left
// at the frame's foot would be cut off.
constexpr int kMenuWidth = 2865;
constexpr int kMenuHeight = 9135;
constexpr int kFrameWidth = 2835;
constexpr int kFrameHeight = 9615;
/// The room between two rows of buttons.
constexpr int kRowGap = 45;
/// A full-width row shared by two buttons, in twips.
constexpr int kSharedRowHeight = 495;

void setTopTwips(QPushButton *button, int top)
{
    button->move(button->x(), ui::twipsToPixelsY(top));
}

/// The full-width rows under the two columns, from the top.
constexpr int kFullWidthRows[] = {8160, 8640, 9120};
constexpr int kCareButton = 15;
/// The hospital-specific buttons that may hold a full-width row.
constexpr int kFullWidthButtons[] = {19, 20, 21};

/// The caption as the button shows it: a run of blanks breaks the line
/// (the designer's way of centring two lines), single blanks wrap by width.
QString shownCaption(const QString &caption)
{
    static const QRegularExpression blankRun(QStringLiteral(" {2,}"));
    return caption.trimmed().replace(blankRun, QStringLiteral("\n"));
}

/// The menu's font, made smaller step by step until the caption fits the
/// room its button leaves under the picture: a caption cut off at the
/// button's foot would hide what the button does ("Reprint Lab Request
/// Form" wraps to three lines under its picture).
QFont fittingFont(const QPushButton *button, bool picture, const QString &caption)
{
    constexpr int margins = 2 * 3;
    constexpr int pictureRoom = 20 + 1;
    const QRect room(0, 0, button->width() - margins, button->height() - margins - (picture ? pictureRoom : 0));
    QFont font = button->font();
    constexpr qreal smallest = 6.5;
    for (qreal size = QFontInfo(font).pointSizeF(); size >= smallest; size -= 0.5) {
        font.setPointSizeF(size);
        const QRect needed = QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, caption);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
    }
    return font;
}

int mouseButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? ui::vbLeftButton : 0) | (buttons & Qt::RightButton ? ui::vbRightButton : 0)
           | (buttons & Qt::MiddleButton ? ui::vbMiddleButton : 0);
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ui::vbShiftMask : 0) | (modifiers & Qt::ControlModifier ? ui::vbCtrlMask : 0)
           | (modifiers & Qt::AltModifier ? ui::vbAltMask : 0);
}

} // namespace

ctrMenu::ctrMenu(QWidget *parent) : QWidget(parent)
{
    setFixedSize(ui::twipsToPixelsX(kMenuWidth), ui::twipsToPixelsY(kMenuHeight));
    frmMenu = ui::make<QFrame>(this, "frmMenu");
    frmMenu->setGeometry(0, 0, ui::twipsToPixelsX(kFrameWidth), ui::twipsToPixelsY(kFrameHeight));

    for (const ButtonPlace &place : kButtons) {
        // Buttons 20 and 21 sit on the menu itself, outside the frame; the
        // frame lies at the menu's corner, so the places read the same.
        QWidget *holder = place.index >= 20 ? static_cast<QWidget *>(this) : frmMenu;
        auto *button = ui::make<QPushButton>(holder, QStringLiteral("cmdMenu(%1)").arg(place.index));
        button->setGeometry(ui::twipsToPixelsX(place.left), ui::twipsToPixelsY(place.top),
                            ui::twipsToPixelsX(place.width), ui::twipsToPixelsY(place.height));
        // A button's own text does not wrap: the picture and the caption are
        // labels inside it, which leave the mouse to the button.
        auto *face = new QVBoxLayout(button);
        face->setContentsMargins(3, 3, 3, 3);
        face->setSpacing(1);
        if (place.picture) {
            auto *picture = new QLabel(button);
            picture->setObjectName(QStringLiteral("picture"));
            picture->setPixmap(ui::standardPicture(place.icon, 20));
            picture->setAlignment(Qt::AlignCenter);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            face->addWidget(picture);
        }
        auto *caption = new QLabel(button);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setWordWrap(true);
        caption->setAlignment(Qt::AlignCenter);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(caption, 1);

        button->setVisible(place.visible);
        button->setEnabled(place.enabled);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        m_buttons.insert(place.index, button);
        m_captionLabels.insert(place.index, caption);
        cmdMenuCaption(place.index, QString::fromLatin1(place.caption));
        const int index = place.index;
        ui::connect(button, &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); },
                    QStringLiteral("ctrMenu.cmdMenu(%1)").arg(index));
    }
    placeCareButton();

    tmrDiagnosis = ui::make<QTimer>(this, "tmrDiagnosis");
    tmrDiagnosis->setInterval(500);
    ui::connect(tmrDiagnosis, &QTimer::timeout, this, &ctrMenu::tmrDiagnosis_Timer);
}

QPushButton *ctrMenu::cmdMenu(int index) const
{
    QPushButton *button = m_buttons.value(index);
    if (!button)
        throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
    return button;
}

void ctrMenu::SetButtonVisible(int index, bool value)
{
    cmdMenu(index)->setVisible(value);
    // Asked at the moment of the call: the hospital code may have been read
    // again since the menu was made.
    const bool zorv = modStart::ClientName == QLatin1String("ZORV");
    if (index == 17 && !value) {
        QPushButton *below = cmdMenu(zorv ? 14 : 12);
        below->move(below->x(), cmdMenu(17)->y());
    }
    if (index == 16 && !value) {
        QPushButton *below = cmdMenu(zorv ? 18 : 13);
        below->move(below->x(), cmdMenu(16)->y());
    }
    if (index == 20 && value)
        setTopTwips(cmdMenu(20), 8160);
    if (index == 21 && value)
        setTopTwips(cmdMenu(21), 8640);
    placeCareButton();
}

void ctrMenu::placeCareButton()
{
    QPushButton *care = cmdMenu(kCareButton);
    // The full-width buttons take their whole row again; a row shared on a
    // crowded menu (below) is shared anew.
    for (int index : {kCareButton, 19, 20, 21}) {
        QPushButton *button = cmdMenu(index);
        if (button->width() != ui::twipsToPixelsX(2655)) {
            button->setGeometry(ui::twipsToPixelsX(70), button->y(), ui::twipsToPixelsX(2655), ui::twipsToPixelsY(405));
            fitCaption(index);
        }
    }
    for (int row : kFullWidthRows) {
        const bool taken = std::any_of(std::begin(kFullWidthButtons), std::end(kFullWidthButtons), [&](int other) {
            const QPushButton *button = cmdMenu(other);
            return !button->isHidden() && button->y() == ui::twipsToPixelsY(row);
        });
        if (taken)
            continue;
        setTopTwips(care, row);
        break;
    }
    keepButtonsApart();
}

void ctrMenu::keepButtonsApart()
{
    // A hospital's own buttons share the places of others ("Hemo Notice"
    // and "Reprint Lab Request Form" those of "Patient List" and "Exit
    // Station" while both logs are shown; a log shown again the place its
    // neighbour moved up into): a covered button could not be clicked. From
    // the top, a visible button lying over one already placed goes down
    // below it, a row further; the one of the lower index keeps the shared
    // place, so the way out stays where the nurse looks for it.
    std::vector<QPushButton *> shown;
    for (const ButtonPlace &place : kButtons) {
        QPushButton *button = cmdMenu(place.index);
        if (!button->isHidden())
            shown.push_back(button);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const QPushButton *a, const QPushButton *b) { return a->y() < b->y(); });
    const int gap = ui::twipsToPixelsY(kRowGap);
    std::vector<QRect> placed;
    int bottom = 0;
    for (QPushButton *button : shown) {
        QRect at = button->geometry();
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRect &other : placed) {
                if (!other.intersects(at))
                    continue;
                at.moveTop(other.bottom() + 1 + gap);
                moved = true;
            }
        }
        if (at.top() != button->y())
            button->move(at.topLeft());
        placed.push_back(at);
        bottom = std::max(bottom, at.bottom() + 1);
    }
    // A menu pushed past its frame (the hospital's own buttons under the way
    // out, and its pathology button under them) would leave ear and eye care
    // below a laptop's screen: it shares the row of the full-width button
    // right above it, half each.
    QPushButton *care = cmdMenu(kCareButton);
    if (!care->isHidden() && care->geometry().bottom() + 1 > ui::twipsToPixelsY(kFrameHeight)) {
        for (int index : kFullWidthButtons) {
            QPushButton *above = cmdMenu(index);
            if (above->isHidden() || above->geometry().bottom() + 1 + gap != care->y())
                continue;
            // Half as wide, the row is a little taller: each caption wraps
            // to two whole lines.
            const int whole = above->width();
            const int half = whole / 2;
            const int height = std::max(above->height(), ui::twipsToPixelsY(kSharedRowHeight));
            above->setGeometry(above->x(), above->y(), half, height);
            care->setGeometry(above->x() + half, above->y(), whole - half, height);
            fitCaption(index);
            fitCaption(kCareButton);
            bottom = 0;
            for (const ButtonPlace &place : kButtons) {
                const QPushButton *button = cmdMenu(place.index);
                if (!button->isHidden())
                    bottom = std::max(bottom, button->geometry().bottom() + 1);
            }
            break;
        }
    }
    // A button below the menu's designed height grows the menu (and its
    // frame) so that it is not cut off; the workspace scrolls to it where
    // the screen is too short.
    frmMenu->setFixedHeight(std::max(ui::twipsToPixelsY(kFrameHeight), bottom));
    setFixedHeight(std::max(ui::twipsToPixelsY(kMenuHeight), bottom));
}

void ctrMenu::ForgetPatient()
{
    for (const ButtonPlace &place : kButtons)
        cmdMenu(place.index)->setEnabled(place.enabled);
    BlinkDiagnosis(false);
}

void ctrMenu::cmdMenuEnable(int index, bool value)
{
    cmdMenu(index)->setEnabled(value);
}

void ctrMenu::BlinkDiagnosis(bool missing)
{
    m_diagnosisBlinkOn = false;
    if (missing) {
        tmrDiagnosis->start();
    } else {
        tmrDiagnosis->stop();
        cmdMenuBackColor(8, ui::vbButtonFace);
    }
}

void ctrMenu::tmrDiagnosis_Timer()
{
    m_diagnosisBlinkOn = !m_diagnosisBlinkOn;
    cmdMenuBackColor(8, m_diagnosisBlinkOn ? QVariant(0xC0FFFF) : QVariant(ui::vbMenuBar));
}

void ctrMenu::cmdMenuBackColor(int index, const QVariant &value)
{
    QPushButton *button = cmdMenu(index);
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    if (!isNumber)
        throw std::invalid_argument("Type mismatch");
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<quint32>::max())
        throw std::overflow_error("Overflow");
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, ui::colorFromNumber(qint64(quint32(number))));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

void ctrMenu::fitCaption(int index)
{
    QLabel *caption = m_captionLabels.value(index);
    if (!caption)
        return;
    const auto place = std::find_if(std::begin(kButtons), std::end(kButtons),
                                    [index](const ButtonPlace &p) { return p.index == index; });
    const QString shown = caption->text().isEmpty() && place != std::end(kButtons)
                              ? shownCaption(QString::fromLatin1(place->caption))
                              : caption->text();
    caption->setFont(fittingFont(cmdMenu(index), place != std::end(kButtons) && place->picture, shown));
}

void ctrMenu::cmdMenuCaption(int index, const QString &value)
{
    QPushButton *button = cmdMenu(index);
    m_captions.insert(index, value);
    QLabel *caption = m_captionLabels.value(index);
    const QString shown = shownCaption(value);
    // The menu sets every caption again at each opening, on buttons of the
    // same size: a caption that did not change keeps the font it was fitted
    // with.
    if (caption->text() == shown)
        return;
    const auto place = std::find_if(std::begin(kButtons), std::end(kButtons),
                                    [index](const ButtonPlace &p) { return p.index == index; });
    caption->setFont(fittingFont(button, place != std::end(kButtons) && place->picture, shown));
    caption->setText(shown);
}

QString ctrMenu::Caption(int index) const
{
    cmdMenu(index);
    return m_captions.value(index);
}

namespace {

const QString kBillingNotice = QStringLiteral("If you have requests to make, notify the Billing staff")
                               + QStringLiteral(" immediately for further instructions.");

/// The nurse in work lacks the right: the button's message, and false.
bool hasRight(const char *right, const QString &refusal)
{
    if (modUserChecks::HasNurseRight(QLatin1String(right)))
        return true;
    ui::MsgBox(refusal, ui::vbInformation, QStringLiteral("Notification"));
    return false;
}

/// True while the patient may still be requested for: the final discharge
/// order stops requests where the hospital asks for it.
bool beforeFinalNotice(const frmFinal &workspace)
{
    if (!modStart::NoRequestingAfterFinalNotice || !modStart::HasDischargeNotice(workspace.patient().IdNum))
        return true;
    ui::MsgBox(modStart::DischargeRefusal(workspace.patient(), QStringLiteral("Final discharge order was already sent for ")
                                                                   + workspace.patient().DisplayName() + QStringLiteral(".")),
               ui::vbCritical, QStringLiteral("Notification"));
    return false;
}

} // namespace

namespace {

/// What a command checks before it runs, in the order the command asks.
enum class Guard {
    /// The command's right, with its refusal.
    Right,
    /// The chart: admitting diagnosis, height and weight.
    Prerequisites,
    /// The nurse at the keyboard signs (abandoned refuses).
    Signed,
    /// Billing has closed the account (the check tells the nurse).
    AccountClosed,
};

} // namespace

/// One button of the side menu: its right, its guards in order and what it
/// does once they passed.
struct ctrMenu::Command
{
    int button;
    const char *right;
    QString noRight;
    std::vector<Guard> guards;
    std::function<void(frmFinal &)> action;
    /// In place of `action` for a command that the nurse signs: it is given
    /// the signer.
    std::function<void(frmFinal &, const modUserChecks::Signer &)> signedAction = {};
};

const std::vector<ctrMenu::Command> &ctrMenu::commands()
{
    static const std::vector<Command> table{
        {0, "3", QStringLiteral("Sorry, you don't have access right for Post Charges."),
         {Guard::Right, Guard::Prerequisites}, [](frmFinal &w) { w.PostCharges(); }},
        {1, "9", QStringLiteral("Sorry, you don't have access right for Cash Assessment."),
         {Guard::Right, Guard::Prerequisites}, [](frmFinal &w) { w.Post_Assessment(); }},
        {2, "1", QStringLiteral("Sorry, you don't have access right to Request Medicines."), {Guard::Right},
         [](frmFinal &w) { requestSupplies(w, true); }},
        {3, "1", QStringLiteral("Sorry, you don't have access right to request from Central Supplies."), {Guard::Right},
         [](frmFinal &w) { requestSupplies(w, false); }},
        // Administered Medicines: the nurse who gave them signs, and the
        // form records her with each administration.
        {4, nullptr, {}, {Guard::Prerequisites, Guard::Signed}, {},
         [](frmFinal &w, const modUserChecks::Signer &nurse) {
             frmAdministeredMeds &entry = ui::form<frmAdministeredMeds>();
             entry.Patient = w.patient();
             entry.Nurse = nurse;
             ui::showModal(entry);
         }},
        {5, nullptr, {}, {Guard::Prerequisites}, [](frmFinal &) { ui::showModal(ui::form<frmStopMeds>()); }},
        // Discharge Order: the same checks and order as the function key.
        {6, nullptr, {}, {}, [](frmFinal &w) { dischargeOrder::SendDischargeOrder(w.patient()); }},
        // Weight/Height: the header shows what was saved.
        {7, nullptr, {}, {},
         [](frmFinal &w) {
             frmHtWt &entry = ui::form<frmHtWt>();
             entry.Patient = w.patient();
             entry.HeaderHeight = w.patient().Height;
             entry.HeaderWeight = w.patient().Weight;
             ui::showModal(entry);
             if (entry.Saved) {
                 // The new measures go into the workspace's patient, which
                 // the header, the tabs and the checks that follow all show
                 // and read.
                 PatientInWork measured = w.patient();
                 measured.Height = entry.NewHeight;
                 measured.Weight = entry.NewWeight;
                 w.ShowPatient(measured);
             }
             // The header's height and weight come from the admission record.
             if (modStart::PatientSearch)
                 modStart::PatientSearch->Admission().Refresh();
         }},
        // Adm. Diagnosis: the nurse at the keyboard signs, the logged-in
        // nurse's right counts.
        {8, "8", QStringLiteral("Sorry, you don't have access right to enter Admitting Diagnosis."),
         {Guard::Signed, Guard::Right}, {},
         [](frmFinal &, const modUserChecks::Signer &nurse) { frmCheckData::open(nurse); }},
        {9, nullptr, {}, {Guard::Prerequisites}, [](frmFinal &w) { transferRoom(w); }},
        {10, nullptr, {}, {Guard::Prerequisites},
         [](frmFinal &w) {
             if (modStart::Parameters().NoChargesAfterDOrder() && modStart::HasDischargeNotice(w.patient().IdNum)) {
                 ui::MsgBox(modStart::DischargeRefusal(
                                w.patient(), QStringLiteral("Sorry, discharge order was already sent for this patient.")),
                            ui::vbCritical, QStringLiteral("Notification"));
                 return;
             }
             itemEntries::ClinicalAssessment(w.patient());
         }},
        {11, "6", QStringLiteral("Sorry, you don't have access right to Post New Diet."),
         {Guard::Prerequisites, Guard::Right, Guard::AccountClosed},
         [](frmFinal &w) {
             if (modStart::CheckClearedDepartment(w.patient().IdNum, QStringLiteral("DT"))) {
                 refuse(QStringLiteral("Patient is already cleared by (Dietary Department). ") + kBillingNotice);
                 return;
             }
             w.PostNewDiet();
         }},
        // Patient List: unsent requests are offered for sending first; the
        // workspace stays when a started save left them unsent, so no order
        // is dropped, and the list reloads itself.
        {12, nullptr, {}, {}, [](frmFinal &w) { w.BackToPatientList(); }},
        {13, nullptr, {}, {}, [](frmFinal &w) { w.cmdExit_Click(); }},
        {14, nullptr, {}, {},
         [](frmFinal &w) {
             frmNotificationforHemodialysis &notice = ui::form<frmNotificationforHemodialysis>();
             notice.IdNum = w.patient().IdNum;
             notice.HospNum = w.patient().HospNum;
             ui::showModal(notice);
         }},
        // Ear and eye care: refused on a closed account; the request lists
        // show what the form sent.
        {15, nullptr, {}, {Guard::AccountClosed},
         [](frmFinal &w) {
             frmEyeCare &entry = ui::form<frmEyeCare>();
             entry.Patient = w.patient();
             ui::showModal(entry);
             w.Get_CanPenProc();
         }},
        {16, nullptr, {}, {},
         [](frmFinal &w) {
             frmLevelCare &care = ui::form<frmLevelCare>();
             care.setPatient(w.patient());
             ui::showModal(care);
         }},
        {17, nullptr, {}, {},
         [](frmFinal &w) {
             frmCodeBlue &log = ui::form<frmCodeBlue>();
             log.setPatient(w.patient());
             ui::showModal(log);
         }},
        {18, nullptr, {}, {},
         [](frmFinal &w) {
             frmReprintLabFormZORV &reprint = ui::form<frmReprintLabFormZORV>();
             reprint.Patient = w.patient();
             ui::showModal(reprint);
         }},
        {19, nullptr, {}, {}, [](frmFinal &w) { requestPathology(w); }},
        {20, nullptr, {}, {},
         [](frmFinal &w) {
             frmMedicationRecord &record = ui::form<frmMedicationRecord>();
             record.setPatient(w.patient());
             fillPatientDetails(record.txtPxDetails, w);
             ui::showModal(record);
         }},
        {21, nullptr, {}, {},
         [](frmFinal &w) {
             frmParenteralRecord &record = ui::form<frmParenteralRecord>();
             fillPatientDetails(record.txtPxDetails, w);
             ui::showModal(record);
         }},
    };
    return table;
}

void ctrMenu::cmdMenu_Click(int index)
{
    cmdMenu(index);
    frmFinal *workspace = ui::loadedForm<frmFinal>();
    // Every command works on the patient of the open workspace.
    if (!workspace)
        return;
    for (const Command &command : commands()) {
        if (command.button != index)
            continue;
        std::optional<modUserChecks::Signer> signer;
        for (Guard guard : command.guards) {
            const bool passed = [&] {
                switch (guard) {
                case Guard::Right: return hasRight(command.right, command.noRight);
                case Guard::Prerequisites: return modStart::CheckTransactionPrerequisites(workspace->patient());
                case Guard::Signed: return (signer = modUserChecks::sign()).has_value();
                case Guard::AccountClosed: return !modStart::IsAccountClosed();
                }
                return false;
            }();
            if (!passed)
                return;
        }
        if (command.signedAction)
            command.signedAction(*workspace, *signer);
        else
            command.action(*workspace);
        return;
    }
}

void ctrMenu::requestSupplies(frmFinal &workspace, bool pharmacy)
{
    if (modStart::IsAccountClosed())
        return;
    if (modStart::CheckClearedDepartment(workspace.patient().IdNum, pharmacy ? QStringLiteral("PH") : QStringLiteral("CS"))) {
        refuse((pharmacy ? QStringLiteral("Patient is already cleared by (Pharmacy Department). ")
                         : QStringLiteral("Patient is already cleared by (Central Supply Department). "))
               + QStringLiteral("\r\n\r\n") + kBillingNotice);
        return;
    }
    if (!beforeFinalNotice(workspace))
        return;
    // A notice only: the medicines the patient brought are no reason to
    // refuse a request.
    if (pharmacy && modStart::IsPatientsMed(workspace.patient().IdNum))
        refuse(QStringLiteral("Records indicate that this patient is under patients medicine."));
    if (!modStart::CheckTransactionPrerequisites(workspace.patient()))
        return;
    ui::showModal(workspace.SuppliesMenu(pharmacy ? QStringLiteral("PH") : QStringLiteral("CS")));
    if (pharmacy)
        workspace.Get_CanPenProc();
}

void ctrMenu::transferRoom(frmFinal &workspace)
{
    // Discharging and transferring are one right in two codes.
    const bool mayDischarge = modUserChecks::HasNurseRight(QStringLiteral("5"));
    const bool mayTransfer = modUserChecks::HasNurseRight(QStringLiteral("4"));
    if (!mayDischarge && !mayTransfer) {
        refuse(QStringLiteral("Sorry, you don't have access right to discharge and transfer patient to other room."));
        return;
    }
    if (!modStart::IsAllowRoomTransferWithPendingRequest && hasPendingRequests(workspace)) {
        refuse(QStringLiteral("Patient can't be transferred at this time. There are still pending requests."));
        return;
    }
    workspace.ShowDischargeMenu();
}

bool ctrMenu::hasPendingRequests(frmFinal &workspace)
{
    return HasPendingRequests(workspace.patient());
}

void ctrMenu::requestPathology(const frmFinal &header)
{
    // The pathology request asks billing itself: the admission as it is now.
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("ctrMenu"));
    clsAdmission &admission = modStart::PatientSearch->Admission();
    admission.Refresh();
    const QString title = QStringLiteral("Message");
    if (modStart::CheckClearedDepartment(header.patient().IdNum, QStringLiteral("LB"))) {
        ui::MsgBox(QStringLiteral("Patient is already cleared by (Laboratory Department). ") + kBillingNotice,
                   ui::vbInformation, title);
        return;
    }
    const QDateTime billed = lookups::toDateTime(admission.BillingDate());
    if (billed.isValid() && billed != QDateTime(QDate(1899, 12, 30), QTime(0, 0))) {
        ui::MsgBox(QStringLiteral("The patient's account has already been closed . ")
                       + QStringLiteral("If you have charges to make, notify the Billing staff")
                       + QStringLiteral(" immediately for further instructions."),
                   ui::vbExclamation, title);
        return;
    }
    if (!modStart::Parameters().AllowPathologyIfCash() && !admission.OkeyLab()) {
        ui::MsgBox(QStringLiteral("The patient's account has been placed under cash basis ")
                       + QStringLiteral("for ( Laboratory Charges ) by the Billing Officer. ")
                       + QStringLiteral("Please refer to Billing Department for further instructions."),
                   ui::vbExclamation, title);
        return;
    }
    if (!modStart::HistopathologyRequest)
        throw db::DbError(QStringLiteral("The histopathology request component is not available."), QStringLiteral("ctrMenu"));
    modStart::HistopathologyRequest->ShowForm(header.patient().IdNum, false,
                                              modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString());
}

void ctrMenu::fillPatientDetails(const std::array<QLineEdit *, 6> &boxes, const frmFinal &header)
{
    boxes[0]->setText(header.patient().DisplayName());
    boxes[1]->setText(header.patient().AttendingDoctor);
    boxes[2]->setText(header.patient().HospNum);
    boxes[3]->setText(header.patient().IdNum);
    boxes[4]->setText(modStart::StationID);
    boxes[5]->setText(header.patient().RoomID);
}

void ctrMenu::refuse(const QString &message)
{
    ui::MsgBox(message, ui::vbInformation, QStringLiteral("Notification"));
}

void ctrMenu::cmdMenu_MouseMove(int index, int button, int shift, int x, int y)
{
    Q_UNUSED(index);
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    modStart::TouchAutoLock();
}

bool ctrMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const int index = m_buttons.key(qobject_cast<QPushButton *>(watched), -1);
        if (index >= 0) {
            const auto *move = static_cast<QMouseEvent *>(event);
            const QPoint at = move->position().toPoint();
            ui::guard(QStringLiteral("ctrMenu.cmdMenu_MouseMove"), [&] {
                cmdMenu_MouseMove(index, mouseButtons(move->buttons()), shiftState(move->modifiers()),
                                  ui::pixelsToTwipsX(at.x()), ui::pixelsToTwipsY(at.y()));
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ctrMenu::ApplySettings()
{
    // From the menu as designed: the workspace is kept for the station, and
    // the settings of this opening may differ from the last one's.
    for (const ButtonPlace &place : kButtons) {
        QPushButton *button = cmdMenu(place.index);
        button->setGeometry(ui::twipsToPixelsX(place.left), ui::twipsToPixelsY(place.top),
                            ui::twipsToPixelsX(place.width), ui::twipsToPixelsY(place.height));
        button->setVisible(place.visible);
        cmdMenuCaption(place.index, QString::fromLatin1(place.caption));
    }
    placeCareButton();
    clsParameters &settings = modStart::Parameters();
    if (!settings.ShowLevelOfCare())
        SetButtonVisible(16, false);
    if (settings.NurseMoveFinalDiagnosisMenu())
        cmdMenuCaption(8, QStringLiteral("Diagnosis and Chief Complaint"));
    if (!settings.ShowCodeBlue())
        SetButtonVisible(17, false);
    if (modStart::ClientName == QLatin1String("ZORV")) {
        SetButtonVisible(14, true);
        SetButtonVisible(18, true);
        SetButtonVisible(19, true);
    }
    if (settings.HBPSDoctorAccess() && modStart::CurrentUser) {
        // The caption only names the button, whose order asks again: a
        // fault is told and the caption stays as designed, while the rest
        // of the menu is still set.
        ui::guard(QStringLiteral("ctrMenu.ApplySettings"), [&] {
            if (modStart::IsDoctorUser(modStart::CurrentUser->EmployeeCode()))
                cmdMenuCaption(6, QStringLiteral("ICD/RVS"));
        });
    }
    if (modStart::ClientName == QLatin1String("BELQ") || modStart::ClientName == QLatin1String("ZQ")) {
        SetButtonVisible(20, true);
        SetButtonVisible(21, true);
    }
}
