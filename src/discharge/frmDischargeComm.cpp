/*
 * Adds to the shared discharge window the reason panel for transfers and DAMA/HAMA, the F2 waiver
 * of the 24-hour rule and the station log line. A disposition arrives by option, through
 * mayChooseDisposition and dispositionChosen, or by list, through cboDisposition_Click; both fill
 * or clear the two reason boxes and record a baseline that tells loaded text from typed text.
 * LoadingPatient, raised in openingPatient, makes the next of these handlers skip the question
 * about lost text. On a save the checks stand in the order of saveChecks, fillChoice hands over
 * the boxes and afterWrites logs them.
 */
#include "discharge/frmDischargeComm.h"

#include "components/KeyPress.h"
#include "discharge/BoxFit.h"
#include "discharge/DischargeCodes.h"
#include "discharge/DischargeCore.h"
#include "discharge/DischargeOrderFrame.h"
#include "lookups/clsSearcher.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace frmDischargeComm_detail {

// The disposition options that carry a reason, and their codes.
constexpr int kTransferOption = 1;
// Options count from 0 while the codes count from 1, so DAMA/HAMA is option 4 with code "5" and a
// transfer is option 1 with code "2". dispositionChosen compares places; the list handler and the
// save checks compare codes.
constexpr int kDamaHamaChoice = 4;
const QString kTransferCode = QStringLiteral("2");
const QString kDamaHamaCode = QStringLiteral("5");

// The reason panel's caption: red when the save requires the reason, dark
// blue when it is only offered.
const QColor kRequired(255, 0, 0);
const QColor kOffered(0, 0, 192);

// Heights of the reason box, in twips: the whole panel for a DAMA/HAMA
// reason, room for the receiving hospital below it for a transfer.
constexpr int kHamaReasonTwips = 1485;
constexpr int kTransferReasonTwips = 825;

// Makes a small arrow button that starts hidden; the disposition handlers show it when the choice
// carries a reason. The parent owns it, and autoDefault is off so that Enter in a dialog does not
// press it.
QPushButton *iconButton(QWidget *parent, const char *name)
{
    auto *button = ui::make<QPushButton>(parent, QLatin1String(name));
    button->setIcon(ui::standardPicture(QStyle::SP_ArrowRight, 14));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setFixedWidth(24);
    button->hide();
    return button;
}

} // namespace frmDischargeComm_detail

// Builds the reason widgets after the base constructor has made the shared ones, since it renames
// fraDcrInfo and connects cboDisposition. The new widgets have to exist before layOut, which
// receives them through Extras.
frmDischargeComm::frmDischargeComm(QWidget *parent)
    : DischargeWorklist(QStringLiteral("frmDischargeComm"), QStringLiteral("List of Patients for Discharge"),
                        QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"), parent)
{
    namespace detail = frmDischargeComm_detail;
    fraDcrInfo->setObjectName(QStringLiteral("Frame2"));
    pctTransferred = detail::iconButton(this, "pctTransferred");
    pctHama = detail::iconButton(this, "pctHama");
    pctNewReason = detail::iconButton(this, "pctNewReason");

    frReason = ui::make<QGroupBox>(this, "frReason", QStringLiteral("Reason for"));
    txtReason = ui::make<QPlainTextEdit>(this, "txtReason");
    txtReason->setTabChangesFocus(true);
    txtReason->setFixedHeight(ui::twipsToPixelsY(detail::kTransferReasonTwips));
    lblTransferTo = ui::make<QLabel>(this, "lblTransferTo", QStringLiteral("Transferred to:"));
    txtTransferTo = ui::make<QLineEdit>(this, "txtTransferTo");
    cmdSearchHosp = ui::make<QPushButton>(this, "cmdSearchHosp");
    cmdSearchHosp->setIcon(ui::standardPicture(QStyle::SP_FileDialogContentsView, 16));
    cmdSearchHosp->setToolTip(QStringLiteral("Search hospital"));
    cmdCloseHama = ui::make<QPushButton>(this, "cmdCloseHama", QStringLiteral("OK"));
    for (QPushButton *button : {cmdSearchHosp, cmdCloseHama})
        button->setAutoDefault(false);
    frReason->setMinimumWidth(ui::twipsToPixelsX(5200));
    txtTransferTo->setMinimumWidth(ui::twipsToPixelsX(3400));
    // A long hospital name ("NORTHFIELD REGIONAL MEDICAL CENTER") is read
    // whole: the box widens for it, up to twice its room.
    discharge::widenForText(txtTransferTo, 2 * ui::twipsToPixelsX(3400));
    colourReasonCaption(false);
    frReason->hide();

    {
        using namespace ui::layout;
        Column {
            "Descriptive reason:", txtReason,
            Row { lblTransferTo, grow(txtTransferTo), cmdSearchHosp },
            Row { st, cmdCloseHama },
        }.attachTo(frReason);
    }
    // The array places are the option numbers, which puts each arrow button beside its own option;
    // pctNewReason serves the list, where one button does for both reasons.
    Extras extras;
    extras.besideDisposition[detail::kTransferOption] = pctTransferred;
    extras.besideDisposition[detail::kDamaHamaChoice] = pctHama;
    extras.besideDispositionList = pctNewReason;
    extras.besideChoices = frReason;
    layOut(extras);

    ui::connect(ui::KeyHook::preview(this), &ui::KeyHook::KeyDown, this, &frmDischargeComm::Form_KeyDown);
    // activated comes from a choice by the user and not from setCurrentIndex, so
    // cboDisposition_Click can put the former entry back without calling itself.
    ui::connect(cboDisposition, &QComboBox::activated, this, [this](int) { cboDisposition_Click(); },
                QStringLiteral("frmDischargeComm.cboDisposition_Click"));
    ui::connect(pctTransferred, &QPushButton::clicked, this, &frmDischargeComm::pctTransferred_Click);
    ui::connect(pctHama, &QPushButton::clicked, this, &frmDischargeComm::pctHama_Click);
    ui::connect(pctNewReason, &QPushButton::clicked, this, &frmDischargeComm::pctNewReason_Click);
    ui::connect(cmdCloseHama, &QPushButton::clicked, this, &frmDischargeComm::cmdCloseHama_Click);
    ui::connect(cmdSearchHosp, &QPushButton::clicked, this, &frmDischargeComm::cmdSearchHosp_Click);
    ui::connect(ui::KeyHook::on(txtTransferTo), &ui::KeyHook::KeyDown, this, [this](int &key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            cmdSearchHosp_Click();
    }, QStringLiteral("frmDischargeComm.txtTransferTo_KeyDown"));
    // Typed letters pass through AllUppers; a temporary KeyPress does the work while there is no
    // shared helper.
    ui::connect(ui::KeyHook::on(txtTransferTo), &ui::KeyHook::KeyPress, this, [](int &keyAscii) {
        keyAscii = modStart::KeyPressHelper ? modStart::KeyPressHelper->AllUppers(keyAscii) : KeyPress().AllUppers(keyAscii);
    }, QStringLiteral("frmDischargeComm.txtTransferTo_KeyPress"));
}

// Both boxes count even while the panel is hidden, because closing the panel keeps their text.
QVariantList frmDischargeComm::ownTypedValues() const
{
    return ui::typedValues({txtReason, txtTransferTo});
}

// Returns the panel to an empty state. The boxes are cleared before rememberFilledReason, so the
// baseline becomes two empty texts, and the list's present entry becomes the one a refused change
// goes back to.
void frmDischargeComm::resetting()
{
    AllowOneDayOverride = false;
    LoadingPatient = false;
    // No reason of an earlier pick stays on view.
    for (QWidget *control : {static_cast<QWidget *>(pctTransferred), static_cast<QWidget *>(pctHama),
                             static_cast<QWidget *>(pctNewReason), static_cast<QWidget *>(frReason)})
        control->hide();
    txtReason->clear();
    txtTransferTo->clear();
    rememberFilledReason();
    m_listDisposition = cboDisposition->currentIndex();
}

// The flag lasts until dispositionChosen, cboDisposition_Click or resetting lowers it.
void frmDischargeComm::openingPatient()
{
    LoadingPatient = true;
}

// ---- The reason panel.

void frmDischargeComm::colourReasonCaption(bool required)
{
    // name() gives the colour as hex: #ff0000 when required, #0000c0 when offered. The selector
    // finds the box by its object name, so renaming frReason would lose the colour.
    frReason->setStyleSheet(QStringLiteral("QGroupBox#frReason { color: %1; }")
                                .arg((required ? frmDischargeComm_detail::kRequired : frmDischargeComm_detail::kOffered).name()));
}

// Hiding the row leaves its text in place and fillChoice reads it all the same, so a caller must
// clear txtTransferTo itself when a hospital no longer applies.
void frmDischargeComm::showTransferRow(bool shown)
{
    lblTransferTo->setVisible(shown);
    txtTransferTo->setVisible(shown);
    cmdSearchHosp->setVisible(shown);
}

// Handles a disposition picked by option. For the two reason options it loads the stored texts and
// sets caption, button and height; for the rest it hides and empties the panel. The stored texts
// are read outside a load too, so the nurse's own choice starts from what is stored.
void frmDischargeComm::dispositionChosen(int index)
{
    namespace detail = frmDischargeComm_detail;
    const clsParameters &settings = modStart::Parameters();
    // Without this, going from a transfer to DAMA/HAMA would leave the old hospital in the hidden
    // box, since that branch refills txtReason alone, and the save would carry it.
    if (!LoadingPatient) {
        txtReason->clear();
        txtTransferTo->clear();
    }
    const QString idNum = m_patient.IdNum;
    if (index == detail::kDamaHamaChoice) {
        colourReasonCaption(settings.AskForHAMADetails());
        txtReason->setPlainText(discharge::GetSavedHAMAReason(idNum));
        pctTransferred->hide();
        pctHama->show();
        frReason->setTitle(QStringLiteral("Reason for DAMA/HAMA"));
        showTransferRow(false);
        txtReason->setFixedHeight(ui::twipsToPixelsY(detail::kHamaReasonTwips));
    } else if (index == detail::kTransferOption) {
        colourReasonCaption(settings.AskForReasonTransfer());
        txtReason->setPlainText(discharge::GetReasonReferredTo(idNum));
        txtTransferTo->setText(discharge::GetTransferredTo(idNum));
        txtTransferTo->setCursorPosition(0);
        pctHama->hide();
        pctTransferred->show();
        frReason->setTitle(QStringLiteral("Reason for Transfer"));
        showTransferRow(true);
        txtReason->setFixedHeight(ui::twipsToPixelsY(detail::kTransferReasonTwips));
    } else {
        pctHama->hide();
        pctTransferred->hide();
        frReason->hide();
        txtReason->clear();
        txtTransferTo->clear();
    }
    // A pick only shows the small button; the nurse's own choice opens the
    // panel.
    if ((index == detail::kDamaHamaChoice || index == detail::kTransferOption) && !LoadingPatient)
        frReason->show();
    // Lowered after the test above, which still needs to know whether this was a load. The
    // baseline taken next is the stored text, so an unedited reason does not count as typed.
    LoadingPatient = false;
    rememberFilledReason();
}

// During a load the short circuit skips the question, since the change is not one the nurse made.
bool frmDischargeComm::mayChooseDisposition(int)
{
    return LoadingPatient
           || discharge::mayClearReason(txtReason->toPlainText(), txtTransferTo->text(), m_filledReason,
                                        m_filledTransferTo);
}

// Has to run right after the program's own changes to the boxes; taken later, it would count typed
// text as filled and let a new disposition drop it unasked.
void frmDischargeComm::rememberFilledReason()
{
    m_filledReason = txtReason->toPlainText();
    m_filledTransferTo = txtTransferTo->text();
}

// Handles a disposition picked in the list. Unlike dispositionChosen it works by code, looked up
// from the chosen name, and fetches no stored reason: after the nurse's own choice the panel opens
// empty.
void frmDischargeComm::cboDisposition_Click()
{
    namespace detail = frmDischargeComm_detail;
    const clsParameters &settings = modStart::Parameters();
    if (LoadingPatient) {
        LoadingPatient = false;
    } else {
        // A reason or hospital she typed goes only once she agrees; else
        // the disposition before comes back.
        if (!discharge::mayClearReason(txtReason->toPlainText(), txtTransferTo->text(), m_filledReason,
                                       m_filledTransferTo)) {
            // The list has already moved when this runs, hence the remembered index; -1 would
            // leave it with no entry chosen.
            cboDisposition->setCurrentIndex(m_listDisposition);
            return;
        }
        txtReason->clear();
        txtTransferTo->clear();
    }
    // From here the new entry is the one to fall back to. After the clear above the baseline is
    // empty, so whatever the nurse types next is asked about before it goes.
    m_listDisposition = cboDisposition->currentIndex();
    rememberFilledReason();
    const QString code = discharge::GetDispositionIDByName(cboDisposition->currentText());
    if (code != detail::kTransferCode && code != detail::kDamaHamaCode) {
        pctNewReason->hide();
        frReason->hide();
        txtReason->clear();
        txtTransferTo->clear();
        return;
    }
    if (code == detail::kTransferCode) {
        colourReasonCaption(settings.AskForReasonTransfer());
        frReason->setTitle(QStringLiteral("Reason for Transfer"));
    } else {
        colourReasonCaption(settings.AskForHAMADetails());
        frReason->setTitle(QStringLiteral("Reason for DAMA/HAMA"));
    }
    pctNewReason->show();
    frReason->show();
}

// Reopens the panel after OK has closed it. The colour is read afresh from the settings, while
// title, texts and height stay as the disposition left them.
void frmDischargeComm::pctTransferred_Click()
{
    colourReasonCaption(modStart::Parameters().AskForReasonTransfer());
    frReason->show();
}

void frmDischargeComm::pctHama_Click()
{
    colourReasonCaption(modStart::Parameters().AskForHAMADetails());
    frReason->show();
}

// One button serves both reasons of the list, so the code decides which setting gives the colour.
void frmDischargeComm::pctNewReason_Click()
{
    namespace detail = frmDischargeComm_detail;
    const QString code = discharge::GetDispositionIDByName(cboDisposition->currentText());
    if (code == detail::kTransferCode)
        colourReasonCaption(modStart::Parameters().AskForReasonTransfer());
    else if (code == detail::kDamaHamaCode)
        colourReasonCaption(modStart::Parameters().AskForHAMADetails());
    frReason->show();
}

// Closing keeps what was typed: the texts stay in the boxes for the save, and the arrow button
// brings them back.
void frmDischargeComm::cmdCloseHama_Click()
{
    frReason->hide();
}

// Searches with whatever is in the box. A search that returns false leaves the typed name alone; a
// found name replaces it and is shown from its first letter.
void frmDischargeComm::cmdSearchHosp_Click()
{
    clsSearcher searcher;
    if (searcher.SearchHospital(txtTransferTo->text())) {
        txtTransferTo->setText(searcher.Description);
        txtTransferTo->setCursorPosition(0);
    }
}

// ---- The 24-hour rule and its override.

void frmDischargeComm::Form_KeyDown(int &KeyCode, int Shift)
{
    // F2 counts only while PHICOneDay is on; otherwise the key goes on untouched. Zeroing KeyCode
    // marks it as used.
    Q_UNUSED(Shift);
    if (KeyCode != Qt::Key_F2 || !modStart::PHICOneDay)
        return;
    KeyCode = 0;
    // The answer replaces the flag either way, so a refused F2 also withdraws a waiver given
    // earlier. A granted one goes straight on to lblExit_Click(1).
    AllowOneDayOverride = discharge::AskOneDayStayOverride(m_patient);
    if (AllowOneDayOverride)
        lblExit_Click(1);
}

bool frmDischargeComm::CheckOneDayStay()
{
    // A validated override holds for the opened patient until an attempt
    // gets past every check: one refused for another reason does not spend
    // it (checksPassed; the next patient opened ends it too).
    const bool overridden = AllowOneDayOverride;
    // The exemption follows the codes the save will write: the options, or
    // the names chosen in the lists.
    QString result = optionResult();
    QString disposition = optionDisposition();
    if (showsLists()) {
        result = discharge::GetResultIDByName(cboResult->currentText(), false);
        disposition = discharge::GetDispositionIDByName(cboDisposition->currentText(), false);
    }
    return discharge::OneDayStayAllows(m_patient, result, disposition, overridden);
}

// ---- The reasons.

bool frmDischargeComm::CheckReasonText(const QString &label)
{
    // When the reason is missing the panel is opened again, as the nurse may have closed it with
    // OK.
    if (discharge::ReasonGiven(txtReason->toPlainText(), label))
        return true;
    frReason->show();
    return false;
}

// Reads DispositionCode, so it stands after the result-and-disposition check in saveChecks. A
// transfer needs both reason and hospital, DAMA/HAMA the reason alone, each only where the
// hospital's setting asks for it. A hospital of blanks counts as missing.
bool frmDischargeComm::CheckReasons()
{
    namespace detail = frmDischargeComm_detail;
    const clsParameters &settings = modStart::Parameters();
    if (DispositionCode == detail::kTransferCode && settings.AskForReasonTransfer()) {
        if (!CheckReasonText(QStringLiteral("reason for transfer")))
            return false;
        if (txtTransferTo->text().trimmed().isEmpty()) {
            ui::tell(QStringLiteral("Please provide where patient was transferred to."), ui::vbCritical);
            frReason->show();
            return false;
        }
    }
    if (DispositionCode == detail::kDamaHamaCode && settings.AskForHAMADetails())
        return CheckReasonText(QStringLiteral("reason for DAMA/HAMA"));
    return true;
}

// The list holds pointers to base members, hence the casts; they are valid as long as the checks
// are called on a frmDischargeComm. It is built once and shared between windows, as it holds no
// state of any one of them.
const std::vector<DischargeWorklist::Check> &frmDischargeComm::saveChecks() const
{
    static const std::vector<Check> checks{
        {"24-hour stay", static_cast<bool (DischargeWorklist::*)()>(&frmDischargeComm::CheckOneDayStay)},
        {"discharge date", &DischargeWorklist::CheckDischargeDate},
        {"final diagnosis", &DischargeWorklist::CheckFinalDiagnosis},
        {"result and disposition", &DischargeWorklist::CheckBothCodes},
        {"reasons", static_cast<bool (DischargeWorklist::*)()>(&frmDischargeComm::CheckReasons)},
    };
    return checks;
}

// ---- The save's own parts.

void frmDischargeComm::fillChoice(discharge::DischargeChoice &choice) const
{
    // The base fills its own part first. The two texts go along whatever the disposition, which is
    // why the handlers empty them for one that carries no reason.
    DischargeWorklist::fillChoice(choice);
    choice.reason = txtReason->toPlainText();
    choice.transferredTo = txtTransferTo->text();
    choice.recordReasons = true;
}

// Ends the waiver, so that the next attempt is judged by the 24-hour rule again unless F2 is
// granted anew.
void frmDischargeComm::checksPassed()
{
    AllowOneDayOverride = false;
}

void frmDischargeComm::afterWrites(const QString &nurse)
{
    // Inside the discharge's transaction: the discharge stands only with its log line.
    modStart::WriteStationLogWithSave(
        m_patient.IdNum.trimmed(),
        QStringLiteral("Discharged patient; Saved Result: ") + ResultCode + QStringLiteral(";Saved Final Diagnosis: ") +
            txtFinalDiagnosis->toPlainText().trimmed() + QStringLiteral(";Saved Disposition: ") + DispositionCode +
            QStringLiteral(";Saved Reason: ") + txtReason->toPlainText() + QStringLiteral(";Saved TransferTo: ") +
            txtTransferTo->text(),
        nurse, modStart::StationID);
}
