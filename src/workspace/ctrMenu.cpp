#include "workspace/ctrMenu.h"

#include "patient_list/modOpenPatient.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "startup/modAutoLock.h"
#include "startup/modStartSettings.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"
#include "workspace/frmCheckData.h"
#include "workspace/frmFinal.h"
#include "workspace/frmPostDiet.h"
#include "workspace/frmStopMeds.h"
#include "workspace/modUserChecks.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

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

void setTopTwips(QPushButton *button, int top)
{
    button->move(button->x(), ui::twipsToPixelsY(top));
}

/// The caption as the button shows it: a run of blanks breaks the line
/// (the designer's way of centring two lines), single blanks wrap by width.
QString shownCaption(const QString &caption)
{
    static const QRegularExpression blankRun(QStringLiteral(" {2,}"));
    return caption.trimmed().replace(blankRun, QStringLiteral("\n"));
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
            picture->setPixmap(style()->standardIcon(place.icon).pixmap(20, 20));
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
}

void ctrMenu::cmdMenuEnable(int index, bool value)
{
    cmdMenu(index)->setEnabled(value);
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

void ctrMenu::cmdMenuCaption(int index, const QString &value)
{
    cmdMenu(index);
    m_captions.insert(index, value);
    m_captionLabels.value(index)->setText(shownCaption(value));
}

QString ctrMenu::Caption(int index) const
{
    cmdMenu(index);
    return m_captions.value(index);
}

void ctrMenu::cmdMenu_Click(int index)
{
    cmdMenu(index);
    frmFinal *workspace = ui::loadedForm<frmFinal>();
    switch (index) {
    case 12: // Patient List: back to the list, which reloads itself.
        // Unsent requests are offered for sending first; the workspace stays
        // when a started save left them unsent, so no order is dropped.
        if (workspace)
            workspace->BackToPatientList();
        break;
    case 13: // Exit Station
        if (workspace)
            workspace->cmdExit_Click();
        break;
    case 5: // Stop Medicines
        if (!modStart::CheckTransactionPrerequisites())
            return;
        ui::showModal(ui::form<frmStopMeds>());
        break;
    case 8: // Adm. Diagnosis: the nurse at the keyboard signs, the logged-in nurse's right counts.
        modUserChecks::ShowUserValidation();
        if (modStart::ValidatedUserID.trimmed().isEmpty())
            return;
        if (!modUserChecks::HasNurseRight(QStringLiteral("8"))) {
            refuse(QStringLiteral("Sorry, you don't have access right to enter Admitting Diagnosis."));
            return;
        }
        ui::showModal(ui::form<frmCheckData>());
        break;
    case 11: // New Diet
        if (!workspace || !modStart::CheckTransactionPrerequisites())
            return;
        if (!modUserChecks::HasNurseRight(QStringLiteral("6"))) {
            refuse(QStringLiteral("Sorry, you don't have access right to Post New Diet."));
            return;
        }
        if (modStart::IsAccountClosed())
            return;
        if (modStart::CheckClearedDepartment(workspace->txtId->text(), QStringLiteral("DT"))) {
            refuse(QStringLiteral("Patient is already cleared by (Dietary Department). ")
                   + QStringLiteral("If you have requests to make, notify the Billing staff")
                   + QStringLiteral(" immediately for further instructions."));
            return;
        }
        ui::showModal(ui::form<frmPostDiet>());
        rereadDiet(*workspace);
        break;
    default:
        // The other commands open the forms of their own areas.
        break;
    }
}

void ctrMenu::refuse(const QString &message)
{
    ui::MsgBox(message, ui::vbInformation, QStringLiteral("Notification"));
}

void ctrMenu::rereadDiet(frmFinal &workspace)
{
    // The diet the form may have changed, read back into the header and the
    // patient's diet code; both empty for an admission without its row.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID "
                       "where tbpatient2.Idnum = ?"),
        QVariantList{workspace.txtId->text()});
    workspace.txtAdiet->setText(rows.eof() ? QString() : rows.text(QStringLiteral("Diet")));
    modStart::PatientDietID = rows.eof() ? QString() : rows.text(QStringLiteral("DietID"));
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
