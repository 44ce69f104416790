/*
 * Keeps and prints the signed consent to an operation, one record per admission. Loading fills the
 * boxes from the stored consent and works out the patient's age, which decides whether the minor's
 * box gets a text. Saving checks the entries, has the nurse sign, replaces the record and then
 * prints from the same boxes. The read and the save share m_replace, so a save belongs to the
 * consent last read. After the form is filled or saved it is marked clean, which is what the
 * question about unsaved work compares against.
 */
#include "records/frmSurgicalTreatment.h"

#include "lookups/LookupValues.h"
#include "lookups/StandInFunctions.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "records/RecordBoxes.h"
#include "records/RecordSave.h"
#include "startup/modUserChecks.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

frmSurgicalTreatment::frmSurgicalTreatment(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSurgicalTreatment"));
    setWindowTitle(QStringLiteral("Authorization for Surgical Treatment"));
    txtPx = ui::make<QLineEdit>(this, QStringLiteral("txtPx"));
    txtPx->setReadOnly(true);
    // Tab passes over the patient's name, which cannot be typed in, while a click still reaches it
    // to select and copy the text.
    txtPx->setFocusPolicy(Qt::ClickFocus);
    txtSurgeon = ui::make<QLineEdit>(this, QStringLiteral("txtSurgeon"));
    cmdReqDoc = ui::make<QPushButton>(this, QStringLiteral("cmdReqDoc"));
    cmdReqDoc->setIcon(ui::standardPicture(QStyle::SP_FileDialogContentsView, 16));
    cmdReqDoc->setToolTip(QStringLiteral("Find the doctor by code or name"));
    // In a dialog an auto-default button can take Enter for itself; here Enter in the surgeon's
    // box has its own handler.
    cmdReqDoc->setAutoDefault(false);
    txtOperation = ui::make<QLineEdit>(this, QStringLiteral("txtOperation"));
    txtException = ui::make<QLineEdit>(this, QStringLiteral("txtException"));
    txtWitness = ui::make<QLineEdit>(this, QStringLiteral("txtWitness"));
    dtpDate = ui::make<ui::DatePicker>(this, QStringLiteral("dtpDate"));
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    fraMinor = ui::make<QGroupBox>(this, QStringLiteral("fraMinor"));
    fraMinor->setTitle(QStringLiteral("If Minor/Mentally Incompetent"));
    txtMinor = ui::make<QLineEdit>(fraMinor, QStringLiteral("txtMinor"));
    txtReason = ui::make<QLineEdit>(fraMinor, QStringLiteral("txtReason"));
    txtRepresentative = ui::make<QLineEdit>(fraMinor, QStringLiteral("txtRepresentative"));
    txtRelation = ui::make<QLineEdit>(fraMinor, QStringLiteral("txtRelation"));
    txtSurgeon->setMinimumWidth(360);
    // The captions give the indexes their meaning: 0 saves and prints, 1 closes, 2 deletes.
    // cmdButton_Click() lists its actions in this order, while the row on screen shows Delete
    // before Close.
    ui::createButtonArray<3>(this, cmdButton, QStringLiteral("cmdButton"),
                             {QStringLiteral("Save/Print"), QStringLiteral("Close"), QStringLiteral("Delete")},
                             [this](int index) { cmdButton_Click(index); });
    setCancelButton(cmdButton[1]);

    // Typed letters arrive upper-case; Enter in the surgeon's box looks the
    // doctor up.
    ui::connect(ui::KeyHook::on(txtSurgeon), &ui::KeyHook::KeyPress, txtSurgeon, [this](int &keyAscii) {
        // The key comes by reference: it is set to 0 before the lookup starts, so that Enter
        // counts as used up.
        if (keyAscii == ui::keyEnter) {
            keyAscii = 0;
            cmdReqDoc_Click();
        }
    }, QStringLiteral("frmSurgicalTreatment.txtSurgeon_KeyPress"));
    RecordBoxes::upperCaseKeys({txtSurgeon, txtOperation, txtException, txtWitness, txtMinor, txtReason,
                                txtRepresentative, txtRelation});

    using namespace ui::layout;
    Column {
        Grid { "Patient:", span(2, txtPx), br,
               "Surgeon:", txtSurgeon, cmdReqDoc, br,
               "Operation:", span(2, txtOperation), br,
               "Anesthetics Exceptions:", span(2, txtException), br,
               "Witness:", span(2, txtWitness), br,
               "Date Signed:", dtpDate },
        Group(fraMinor, Grid { "Patient is a minor", txtMinor, "of age.", br,
                               "Patient is unable to sign because", span(2, txtReason), br,
                               "Representative:", span(2, txtRepresentative), br,
                               "Relationship to Patient:", span(2, txtRelation) }),
        st,
        Row { st, cmdButton[0], cmdButton[2], cmdButton[1] },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmSurgicalTreatment::Form_Load);
    // Refused over another station's change, Yes shows the consent as stored.
    m_work.follow({.readAgain = [this] {
        // Reading again overwrites what was typed. Without markClean() after it, the stored texts
        // would count as unsaved typing when the form closes.
        readRecord();
        markClean();
    }});
    // The consent as typed, asked about before Close, Escape or the window's
    // X drop it unsaved.
    guardUnsavedWork({[this] {
                          // The date is listed with the texts, so changing just the day signed
                          // also brings the question. txtPx is left out because it is read-only.
                          return QVariant(ui::typedValues({txtSurgeon, txtOperation, txtException, txtWitness,
                                                                    dtpDate, txtMinor, txtReason, txtRepresentative,
                                                                    txtRelation}));
                      },
                      ui::unsavedEntryQuestion()});
    ui::connect(cmdReqDoc, &QPushButton::clicked, this, &frmSurgicalTreatment::cmdReqDoc_Click);
}

// Turns the age text into the wording for a minor: "12D" gives "12 days", "7M" gives "7 months"
// and "17" gives "17 years". The unit letters are matched in upper case only.
QString frmSurgicalTreatment::minorAge(const QString &ageText)
{
    if (ageText.endsWith(u'D'))
        return QString(ageText).remove(u'D') + QStringLiteral(" days");
    if (ageText.endsWith(u'M'))
        return QString(ageText).remove(u'M') + QStringLiteral(" months");
    // The leading number, as the age text's numeric value.
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(ageText);
    // The limit is below 18, so "18" already falls through to the empty result.
    if (number.hasMatch() && number.captured(1).toInt() < 18)
        return ageText + QStringLiteral(" years");
    // An adult's age, an empty text or one that does not begin with a number leaves nothing to
    // print as a minor's age.
    return {};
}

// The C locale keeps the text the same whatever the station's regional settings: 5 March 2024 is
// "03/05/2024". The stored record, the printed paper and the deletion's log line all take the date
// from here.
QString frmSurgicalTreatment::dateText() const
{
    return QLocale::c().toString(dtpDate->Value().date(), QStringLiteral("MM/dd/yyyy"));
}

void frmSurgicalTreatment::Form_Load()
{
    // Both reads run under one call, so a failure in either is handled as a failure of the whole
    // load.
    RecordSave::loadOrUnload(this, [this] {
        readRecord();
        LoadPatientAge();
    });
    markClean();
}

// Fills the boxes from the stored consent, both at load and when a refused save reads again. It
// leaves the minor's box alone, since that text is not a column of the record.
void frmSurgicalTreatment::readRecord()
{
    // Refreshes ServerDate, which the next line shows. Today is set first so that it stands when
    // there is no consent or its date cannot be read.
    modStart::GetServerDate();
    dtpDate->setValue(modStart::ServerDate);
    // Save replaces the consent whole: it goes only over the consent read here.
    const db::Recordset row = RecordSave::readHeld(
        m_replace, QStringLiteral("The authorization for surgical treatment"), QStringLiteral("STATION..tbSurgicalAuthorization"),
        QStringLiteral("Surgeon, Exception, Witness, DateSigned, Reason, Representative, Relation, Operation"),
        QStringLiteral("IDNum = ?"), {IdNum});
    // Without a row each column reads as empty, so the boxes are cleared instead of keeping texts
    // from an earlier read.
    const auto stored = [&](const char *column) { return row.eof() ? QString() : row.text(QLatin1String(column)); };
    txtSurgeon->setText(stored("Surgeon"));
    txtException->setText(stored("Exception"));
    txtWitness->setText(stored("Witness"));
    txtReason->setText(stored("Reason"));
    txtRepresentative->setText(stored("Representative"));
    txtRelation->setText(stored("Relation"));
    txtOperation->setText(stored("Operation"));
    if (row.eof())
        return;
    // The consent keeps the day it was signed: a reprint saves again
    // and must not move it to today.
    const QDateTime signedOn = lookups::toDateTime(row.field(QStringLiteral("DateSigned")));
    // A missing or unreadable stored date leaves the server's date set above.
    if (signedOn.isValid())
        dtpDate->setValue(signedOn.date());
}

// Asks the database for the age and keeps the raw text in m_ageText, which the paper prints beside
// the minor's wording. Both dates go to the function as mm/dd/yyyy text, which is what convert
// style 101 writes.
void frmSurgicalTreatment::LoadPatientAge()
{
    // The embedded stand-in answers the hospital's age function itself.
    lookups::registerStandInFunctions();
    // The age at the signing date of a stored consent, else at today's
    // date, asked in one statement: the consent looked for and the one
    // whose date is taken are the same row. A read, and no save: nothing
    // here may be told as a save kept or in doubt.
    const db::Recordset age = db::shared().query(
        QStringLiteral("SELECT STATION.DBO.fn_LabComputeAge(convert(varchar(10), BirthDate, 101), "
                       "ISNULL(A.DateSigned, convert(varchar(10), getdate(), 101))) AS Age "
                       "FROM PATIENT_DATA..tbmaster M "
                       "LEFT OUTER JOIN PATIENT_DATA..tbpatient P ON P.IdNum = ? "
                       "LEFT OUTER JOIN STATION..tbSurgicalAuthorization A ON A.IDNUM = P.IDNUM "
                       "WHERE M.HOSPNUM = P.HospNum"),
        {IdNum});
    // The WHERE compares with the admission's own row, so an unknown admission gives no row and
    // the age stays as it was. An admission without a consent still gives one, because that join
    // is an outer join.
    if (age.eof())
        return;
    m_ageText = age.text(QStringLiteral("Age"));
    // A text already in the box is kept, except that an age in days replaces it: "12D" writes "12
    // days" over whatever is there, while "16" fills the box only when it is empty.
    if (txtMinor->text().isEmpty() || m_ageText.endsWith(u'D'))
        txtMinor->setText(minorAge(m_ageText));
}

void frmSurgicalTreatment::cmdButton_Click(int Index)
{
    // The list is read by button index, so its order must stay that of the captions in the
    // constructor.
    RecordSave::command(Index, {[this] { savePrint(); }, [this] { leave(); }, [this] { deleteRecord(); }});
}

// Everything that can stop the save comes before the write: surgeon, operation, admission,
// signature. Each early return leaves the typed entries in place.
void frmSurgicalTreatment::savePrint()
{
    if (txtSurgeon->text().isEmpty()) {
        ui::tell(QStringLiteral("Please provide name of surgeon."));
        return;
    }
    if (txtOperation->text().isEmpty()) {
        ui::tell(QStringLiteral("Please provide operation details."));
        return;
    }
    // The admission is the record's key in both statements below, so without one the nurse is not
    // even asked to sign.
    if (IdNum.isEmpty())
        return;
    const std::optional<modUserChecks::Signer> signer =
        modUserChecks::sign({.retryQuestion = QStringLiteral("Invalid user information. \r\nDo you really want to save this transaction?")});
    if (!signer)
        return;
    // Twelve columns take ten values, since the server supplies Transdate and HostName. The values
    // must follow the column order, with the signer's code before the operation at the end. The
    // minor's wording is not stored: it is worked out from the birth date at load.
    RecordSave::replace(m_replace,
                        QStringLiteral("DELETE STATION..tbSurgicalAuthorization WHERE IDNum = ?"), {IdNum},
                        QStringLiteral("INSERT INTO STATION..tbSurgicalAuthorization (IDNum, Surgeon, Exception, Witness, "
                                       "DateSigned, Reason, Representative, Relation, Transdate, HostName, UserID, Operation) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, getdate(), host_name(), ?, ?)"),
                        {IdNum, txtSurgeon->text(), txtException->text(), txtWitness->text(), dateText(), txtReason->text(),
                         txtRepresentative->text(), txtRelation->text(), signer->code, txtOperation->text()});
    // Marked before the report opens, so trouble in printing does not make a saved consent look
    // unsaved.
    markClean();
    // The admission comes last: the paper names it and the nurse who signed
    // the record as saved.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\TreatmentConsent.rpt"),
                         {txtPx->text(), txtSurgeon->text(), txtException->text(), txtWitness->text(), dateText(),
                          txtMinor->text(), txtReason->text(), txtRepresentative->text(), txtRelation->text(), m_ageText,
                          Sex, txtOperation->text(), IdNum});
    // The form stays open after printing, unlike after a deletion.
    modStart::ShowReport(false, QStringLiteral("Authorization for Surgical Treatment"), false, false);
}

// The log line is put together before the deletion from what the boxes show, joined by colons as
// surgeon, operation, witness and date, so it can hold typing that was not saved.
void frmSurgicalTreatment::deleteRecord()
{
    const QString shown = QStringList{txtSurgeon->text(), txtOperation->text(), txtWitness->text(), dateText()}.join(u':');
    // With any outcome but Deleted the form stays open and unchanged, and nothing is told from
    // here.
    if (RecordSave::deleteLogged(m_delete,
                                  QStringLiteral("Are you sure you want to delete Authorization record for this patient?"),
                                  QStringLiteral("DELETE STATION..tbSurgicalAuthorization WHERE IDNum = ?"), {IdNum}, IdNum,
                                  QStringLiteral("DELETE CONSENT: ") + shown)
        != RecordSave::DeleteOutcome::Deleted)
        return;
    ui::tell(QStringLiteral("Authorization for Surgical Treatment record deleted."));
    // The record is gone: what the boxes still show is not to be kept.
    markClean();
    // Comes after markClean(), or closing could ask about entries of a record that no longer
    // exists.
    ui::Forms::Unload(this);
}

// Reached from the button and from Enter in the surgeon's box, so both ways of searching behave
// alike.
void frmSurgicalTreatment::cmdReqDoc_Click()
{
    RecordBoxes::lookupDoctor(txtSurgeon);
}
