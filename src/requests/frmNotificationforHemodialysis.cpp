/*
 * Builds the entry form in its constructor and wires its signals; loading then fills in the
 * patient, the default date and time, and the access types. Dialyzer and doctor picks land in
 * pairs of boxes, the visible name at 0 and the hidden code at 1, and the save sends the code.
 * Saving runs through fixed stages: pending check, required entries, doctor lookup, signature,
 * stored procedure, and each one can stop it with the form left as it is. The list of
 * notifications is read separately, and a revoke tests the pending state again before it changes
 * anything.
 */
#include "requests/frmNotificationforHemodialysis.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/LikeText.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartMain.h"
#include "startup/modUserChecks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using ui::kNotification;
// The station's list of notifications: the admission and the time it was sent.
constexpr int kAdmissionCol = 2;
// Joined with the admission, this makes the key that finds the chosen row again after a reread; a
// revoke uses the admission alone.
constexpr int kSentCol = 8;
// Goes before each missing entry that Save reports, so that each stands on a line of its own.
const QString kLineBreak = QStringLiteral("\r\n");

// Makes a combo box that starts with nothing chosen, so an entry the nurse never touched reads as
// blank in Save instead of passing as the first value.
QComboBox *comboWith(QWidget *parent, const QString &name, const QStringList &values, bool editable = true)
{
    auto *box = ui::make<QComboBox>(parent, name);
    box->setEditable(editable);
    box->addItems(values);
    // Qt selects the first item by itself when items are added to an empty box; this takes that
    // choice back.
    box->setCurrentIndex(-1);
    return box;
}

/// The code of the option chosen in a group ("0", "1", ...); empty when none.
QString chosenCode(const QButtonGroup *group)
{
    // checkedId() gives -1 when no button is chosen. Otherwise it is the position given in the
    // constructor, so "HDF", second of the treatments, comes out as "1".
    const int id = group->checkedId();
    return id < 0 ? QString() : QString::number(id);
}

/// A box left empty or holding only blanks counts as missing.
bool blank(const QString &text)
{
    return modStart::IsBlank(text);
}

} // namespace

// The widgets are made first, then laid out, then hidden where they start closed, and connected
// last. The layout and the connections use the pointers directly, so a new widget has to be made
// before either mentions it.
frmNotificationforHemodialysis::frmNotificationforHemodialysis(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmNotificationforHemodialysis"));
    setWindowTitle(QStringLiteral("Notification for Hemodialysis"));

    fraHemodialysis = ui::make<QGroupBox>(this, "fraHemodialysis");
    const char *captions[] = {"Lastname", "Firstname", "Middlename", "BirthDate", "Age",
                              "Sex", "Ward No.", "Room No.", "Classification"};
    // Caption and value share an index, and LoadHemodialysisPatient writes the values by that
    // number. Reordering the captions means reordering its lblData lines and the ones Save reads
    // (6, 7 and 8).
    for (int i = 0; i < 9; ++i) {
        lblInfo[i] = ui::make<QLabel>(this, QStringLiteral("lblInfo(%1)").arg(i), QString::fromLatin1(captions[i]));
        lblData[i] = ui::make<QLabel>(this, QStringLiteral("lblData(%1)").arg(i));
        lblData[i]->setFrameShape(QFrame::StyledPanel);
        lblData[i]->setMinimumWidth(120);
    }

    dtpHemo[0] = ui::make<ui::DatePicker>(this, "dtpHemo(0)");
    dtpHemo[0]->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpHemo[1] = ui::make<ui::DatePicker>(this, "dtpHemo(1)");
    dtpHemo[1]->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    cboDuration = comboWith(this, QStringLiteral("cboDuration"), {"2", "3", "4", "5", "6"});
    // Not editable and filled later from the database, so that only a listed access type can be
    // chosen.
    cboAccessType = comboWith(this, QStringLiteral("cboAccessType"), {}, false);
    for (int i : {0, 1}) {
        txtDialyzer[i] = ui::make<QLineEdit>(this, QStringLiteral("txtDialyzer(%1)").arg(i));
        txtConsultant[i] = ui::make<QLineEdit>(this, QStringLiteral("txtConsultant(%1)").arg(i));
        txtResident[i] = ui::make<QLineEdit>(this, QStringLiteral("txtResident(%1)").arg(i));
    }
    // The codes of the last picks travel hidden under their names.
    for (QLineEdit *code : {txtDialyzer[1], txtConsultant[1], txtResident[1]})
        code->setVisible(false);
    cmdDialyzer = ui::make<QPushButton>(this, "cmdDialyzer", "...");
    cmdConsultant = ui::make<QPushButton>(this, "cmdConsultant", "...");
    cmdResident = ui::make<QPushButton>(this, "cmdResident", "...");
    Picture6 = ui::make<QFrame>(this, "Picture6");
    Picture6->setFrameShape(QFrame::Box);
    mshflexDialyzer = ui::make<ui::FlexGrid>(this, "mshflexDialyzer");
    mshflexDialyzer->setRowSelection(true);
    txtDiagnosis = ui::make<QPlainTextEdit>(this, "txtDiagnosis");
    cboDialyzate = comboWith(this, QStringLiteral("cboDialyzate"), {"Bicarb", "Bicarb with incorporation", "Low Calcium"});
    cboHeparin = comboWith(this, QStringLiteral("cboHeparin"), {"LMWH/dose", "Regular/dose", "NSS flushing/dose"});
    txtPS = ui::make<QLineEdit>(this, "txtPS");
    txtOthers = ui::make<QPlainTextEdit>(this, "txtOthers");
    for (QPlainTextEdit *box : {txtDiagnosis, txtOthers})
        box->setMaximumHeight(60);
    cboDFR = comboWith(this, QStringLiteral("cboDFR"), {"0", "100", "300", "500", "700"});
    cboBFR = comboWith(this, QStringLiteral("cboBFR"), {"200", "300", "400"});

    auto *fraTransaction = ui::make<QGroupBox>(this, "fraTransaction", "Transaction Type");
    auto *fraTreatment = ui::make<QGroupBox>(this, "fraTreatment", "Type of Treatment");
    auto *fraLevel = ui::make<QGroupBox>(this, "fraLevel", "Priority Level");
    m_transactionGroup = new QButtonGroup(this);
    m_treatmentGroup = new QButtonGroup(this);
    m_levelGroup = new QButtonGroup(this);
    // Fills one set of radio buttons and its group in the order of the texts. That order is data:
    // the position becomes the code saved, so "CRRT", fourth in its list, is sent as "3". Put a
    // new option at the end, or the codes of those after it shift.
    const auto options = [this](QMap<int, QRadioButton *> &buttons, QButtonGroup *group, const char *name,
                                std::initializer_list<const char *> texts) {
        int index = 0;
        for (const char *text : texts) {
            buttons[index] = ui::make<QRadioButton>(this, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index),
                                                    QString::fromLatin1(text));
            // The id is given explicitly because QButtonGroup otherwise hands out negative ids,
            // which chosenCode and the checks in Save would take for nothing chosen.
            group->addButton(buttons[index], index);
            ++index;
        }
    };
    options(optTransaction, m_transactionGroup, "optTransaction", {"Cash", "Charge"});
    options(optTreatment, m_treatmentGroup, "optTreatment", {"HD", "HDF", "SLED", "CRRT"});
    options(optLevel, m_levelGroup, "optLevel", {"A", "B", "C"});

    cmdOption[0] = ui::make<QPushButton>(this, "cmdOption(0)", "&Save && Send Notification to Hemo");
    cmdOption[1] = ui::make<QPushButton>(this, "cmdOption(1)", "&Exit");
    cmdList = ui::make<QPushButton>(this, "cmdList", "&List of Requests Entered");
    fraList = ui::make<QGroupBox>(this, "fraList", "List of Notification for Hemodialysis");
    mshflexLsitHemodialysis = ui::make<ui::FlexGrid>(this, "mshflexLsitHemodialysis");
    mshflexLsitHemodialysis->setRowSelection(true);
    mshflexLsitHemodialysis->setFitColumnsToWidth(true);
    setCancelButton(cmdOption[1]);
    // A notice filled in and not sent: Exit, Escape and the window's X ask.
    guardUnsavedWork(ui::unsavedTyping(this));

    using namespace ui::layout;
    // The dialyzer list sits in a frame with its own layout, so that showing or hiding the frame
    // takes the grid along.
    Column { mshflexDialyzer, Margins{2, 2, 2, 2} }.attachTo(Picture6);
    Column {
        Group(fraHemodialysis, Grid {
            lblInfo[0], lblData[0], lblInfo[1], lblData[1], lblInfo[2], lblData[2], br,
            lblInfo[3], lblData[3], lblInfo[4], lblData[4], lblInfo[5], lblData[5], br,
            lblInfo[6], lblData[6], lblInfo[7], lblData[7], lblInfo[8], lblData[8],
        }),
        Row {
            Column {
                Fields {
                    "Hemodialysis Date", dtpHemo[0], br,
                    "Hemodialysis Time", dtpHemo[1], br,
                    "Duration", cboDuration, br,
                    "Type of Access", cboAccessType, br,
                    "Dialyzer", Row { grow(txtDialyzer[0]), txtDialyzer[1], cmdDialyzer }, br,
                    "", Picture6, br,
                    "Consultant", Row { grow(txtConsultant[0]), txtConsultant[1], cmdConsultant }, br,
                    "Nephro- fellow", Row { grow(txtResident[0]), txtResident[1], cmdResident }, br,
                    "Diagnosis", txtDiagnosis,
                },
            },
            Column {
                Fields {
                    "Dialyzate", cboDialyzate, br,
                    "Heparin", cboHeparin, br,
                    "Protamine Sulfate", txtPS, br,
                    "Dialysis Flow Rate/DFR", cboDFR, br,
                    "Blood Flow Rate/BFR", cboBFR,
                },
                Row {
                    Group(fraTransaction, Column { optTransaction[0], optTransaction[1] }),
                    Group(fraTreatment, Grid { optTreatment[0], optTreatment[1], br, optTreatment[2], optTreatment[3] }),
                    Group(fraLevel, Column { optLevel[0], optLevel[1], optLevel[2] }),
                },
                "Others: Please include precaution to observe during HD, Medication, oxygen treatment, patient on "
                "ventilator, blood transfusion, other equipment needed, etc.",
                txtOthers,
            },
        },
        Row { cmdList, st, cmdOption[0], cmdOption[1] },
        grow(Group(fraList, Column { mshflexLsitHemodialysis })),
    }.attachTo(this);
    // The long hint is given to the layout as plain text and has no member, so its label is found
    // by how it starts. Rewording the start of the hint means changing this test too. Without
    // wrapping, the text would force the form to the width of one very long line.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->text().startsWith(QLatin1String("Others:")))
            label->setWordWrap(true);
    }
    // Both start closed. SearchDialyzers opens the first and cmdList_Click the second.
    Picture6->setVisible(false);
    fraList->setVisible(false);

    ui::connect(this, &ui::Form::Load, this, &frmNotificationforHemodialysis::Form_Load);
    for (int index : {0, 1})
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmNotificationforHemodialysis.cmdOption_Click"));
    ui::connect(cmdList, &QPushButton::clicked, this, &frmNotificationforHemodialysis::cmdList_Click);
    ui::connect(cmdDialyzer, &QPushButton::clicked, this, &frmNotificationforHemodialysis::cmdDialyzer_Click);
    ui::connect(cmdConsultant, &QPushButton::clicked, this, &frmNotificationforHemodialysis::cmdConsultant_Click);
    ui::connect(cmdResident, &QPushButton::clicked, this, &frmNotificationforHemodialysis::cmdResident_Click);
    ui::connect(mshflexDialyzer, &ui::FlexGrid::Click, this, &frmNotificationforHemodialysis::mshflexDialyzer_Click);
    ui::connect(mshflexDialyzer, &ui::FlexGrid::KeyPress, this, [this](int &keyAscii) {
        // Enter on a row picks it just as a click does.
        if (keyAscii == 13)
            mshflexDialyzer_Click();
    }, "frmNotificationforHemodialysis.mshflexDialyzer_KeyPress");
    // Moving on to another field closes the drop-down without a pick. This relies on
    // SearchDialyzers giving the grid the focus when it opens.
    ui::connect(mshflexDialyzer, &ui::FlexGrid::LostFocus, this, [this] { Picture6->setVisible(false); },
                "frmNotificationforHemodialysis.Picture6_LostFocus");
    ui::connect(mshflexLsitHemodialysis, &ui::FlexGrid::DblClick, this,
                &frmNotificationforHemodialysis::mshflexLsitHemodialysis_DblClick);
    ui::connect(ui::KeyHook::on(txtDialyzer[0]), &ui::KeyHook::KeyPress, this,
                [this](int &keyAscii) { txtDialyzer_KeyPress(0, keyAscii); }, "frmNotificationforHemodialysis.txtDialyzer_KeyPress");
    // Typing over a chosen doctor lets go of his code: what she typed is
    // looked up at Save, never sent under the code of the one before.
    for (QMap<int, QLineEdit *> *boxes : {&txtConsultant, &txtResident}) {
        // The lambda holds the code box's own pointer, so each name box clears only the code that
        // belongs to it.
        QLineEdit *code = (*boxes)[1];
        // textEdited comes from the user's typing and not from setText, so filling in a found
        // doctor does not wipe the code just stored.
        ui::connect((*boxes)[0], &QLineEdit::textEdited, this, [code] { code->clear(); },
                    "frmNotificationforHemodialysis.txtDoctor_Change");
    }
    ui::connect(ui::KeyHook::on(txtConsultant[0]), &ui::KeyHook::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == 13) {
            // The key is used up here, and the search takes what stands in the box as its starting
            // text.
            keyAscii = 0;
            cmdConsultant_Click();
        }
    }, "frmNotificationforHemodialysis.txtConsultant_KeyPress");
    ui::connect(ui::KeyHook::on(txtResident[0]), &ui::KeyHook::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            cmdResident_Click();
        }
    }, "frmNotificationforHemodialysis.txtResident_KeyPress");
}

bool frmNotificationforHemodialysis::ShowsList() const
{
    // isHidden() reads the frame's own state. isVisible() would also be false whenever the form
    // itself is not on screen.
    return !fraList->isHidden();
}

void frmNotificationforHemodialysis::Form_Load()
{
    try {
        // Has to run before ServerDate is read. The date limits follow the server's clock, not the
        // workstation's.
        modStart::GetServerDate();
        // One copy serves the date, the limit and the time, so that all three come from the same
        // moment.
        const QDateTime now = modStart::ServerDate;
        // A treatment cannot be asked for a day already past.
        dtpHemo[0]->setMinDate(now.date());
        // Midnight is only a filler, since Save takes just the date from this picker.
        dtpHemo[0]->setValue(QDateTime(now.date(), QTime(0, 0)));
        // The time picker keeps its own day; only the time of day counts.
        dtpHemo[1]->setTime(now.addSecs(3600).time());
        // This call reports its own errors and returns, whereas an error in Get_AccessType reaches
        // the handler below and closes the form: without access types no notification could pass
        // the checks in Save.
        LoadHemodialysisPatient(IdNum);
        Get_AccessType();
    } catch (const std::exception &error) {
        // A notice that cannot be prepared closes its form.
        modStart::ShowError(error, QString(), QString());
        // Comes before the unload, so that closing does not ask about unsaved work on a form the
        // nurse never got to use.
        markClean();
        ui::Forms::Unload(this);
    }
}

// Fills the patient box from two sources: the shared patient search for the person, room and
// diagnosis, and a query of its own for the classification. The station, room and class labels are
// more than display, as Save reads its values back from them.
void frmNotificationforHemodialysis::LoadHemodialysisPatient(const QString &idNum)
{
    try {
        if (modStart::PatientSearch) {
            clsPatientSearch &search = *modStart::PatientSearch;
            search.Admission().Refresh();
            // When the admission is not accepted the labels stay empty and the query below still
            // runs.
            if (search.ValidateAdmission(idNum.trimmed())) {
                const clsAdmission &admission = search.Admission();
                const clsPatientRecord &person = admission.Patient();
                lblData[0]->setText(person.LastName.trimmed());
                lblData[1]->setText(person.FirstName.trimmed());
                lblData[2]->setText(person.MiddleName.trimmed());
                // 30 December 1899 is day zero of the OLE date type, so an empty date can arrive
                // as that day. It and anything earlier show as no birth date.
                const bool noBirthDate = !person.BirthDate.isValid() || person.BirthDate.date() <= QDate(1899, 12, 30);
                // The C locale keeps the digits independent of the workstation's regional
                // settings.
                lblData[3]->setText(noBirthDate ? QString()
                                                : QLocale::c().toString(person.BirthDate.date(), QStringLiteral("MM/dd/yyyy")));
                lblData[4]->setText(admission.Age());
                lblData[5]->setText(person.Sex == QLatin1String("M") ? QStringLiteral("MALE") : QStringLiteral("FEMALE"));
                lblData[6]->setText(admission.Room().Station.Code);
                lblData[7]->setText(admission.Room().RoomID);
                // Only a starting text: the nurse can edit it, and Save sends what the box then
                // holds.
                txtDiagnosis->setPlainText(admission.History().admittingdiagnosis);
            }
        }
        const db::Recordset patientClass = db::shared().query(
            QStringLiteral("select isnull(patientclass,'') as PatientClass from PATIENT_DATA..tbPatient2 where idnum = ?"),
            {idNum.trimmed()});
        // The first letter of these texts matters, because Save sends only that: "P-ay Patient"
        // goes out as "P", "S-ervice Patient" as "S". Any class other than P takes the second
        // text.
        if (!patientClass.eof())
            lblData[8]->setText(lookups::codeKey(patientClass.text(QStringLiteral("PatientClass"))) == QLatin1String("P")
                                    ? QStringLiteral("P-ay Patient")
                                    : QStringLiteral("S-ervice Patient"));
    } catch (const std::exception &error) {
        // The form opens without the patient's details; the load goes on.
        modStart::ShowError(error, QString(), QString());
    }
}

void frmNotificationforHemodialysis::Get_AccessType()
{
    // Emptied first, so that a second call does not list each type twice.
    cboAccessType->clear();
    const db::Recordset types = db::shared().query(
        QStringLiteral("SELECT ISNULL(Description,'')as [Description] FROM HEMODIALYSIS..tbHemoAccess "
                       "WHERE isnull(STATUS,0) = 1  order by cast(AccessID as int) asc "));
    for (int row = 0; row < types.recordCount(); ++row)
        cboAccessType->addItem(types.value(row, 0).toString());
    // The first item added became the current one; clearing it makes the nurse choose, and Save
    // can tell when she has not.
    cboAccessType->setCurrentIndex(-1);
}

// ---- Dialyzer and doctors

void frmNotificationforHemodialysis::txtDialyzer_KeyPress(int index, int &keyAscii)
{
    // The box holds a pick from the list, or what is left of one after
    // backspacing: the start of the description the next search looks for.
    if (keyAscii == 13) {
        keyAscii = 0;
        // Only the visible box, index 0, starts a search.
        if (index == 0)
            SearchDialyzers();
        return;
    }
    // Backspace is the one other key let through. A zeroed key is dropped, so no description can
    // be typed that is not in the list.
    if (keyAscii != 8)
        keyAscii = 0;
}

void frmNotificationforHemodialysis::cmdDialyzer_Click()
{
    if (Picture6->isHidden())
        SearchDialyzers();
    else
        Picture6->setVisible(false);
}

// Finds active dialyzers whose description starts with the text in the box and opens the drop-down
// on them. With "Poly" in the box the pattern ends as "Poly%"; with nothing in it, the list is not
// narrowed.
void frmNotificationforHemodialysis::SearchDialyzers()
{
    try {
        // Painting stops while the rows are filled. Each way out of this method, the error one
        // included, has to turn it on again or the grid stays frozen.
        mshflexDialyzer->setRedraw(false);
        mshflexDialyzer->Clear();
        mshflexDialyzer->setRows(2);
        mshflexDialyzer->setCols(3);
        // Bars separate the columns and "<" aligns them left. Column 0 has no caption and is
        // narrowed to almost nothing below.
        mshflexDialyzer->setFormatString(QStringLiteral(" |<Code  |<Description"));
        for (const auto &[col, width] : {std::pair{0, 1}, {1, 600}, {2, 2500}})
            mshflexDialyzer->setColWidth(col, width);
        const db::Recordset dialyzers = db::shared().query(
            QStringLiteral("Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer "
                           "WHERE Status = 1 and Description like ?  Order by Description"),
            {db::likeText(txtDialyzer[0]->text()) + QStringLiteral("%")});
        // One row more than the records, for the header: five dialyzers need six rows. With none,
        // the grid still keeps the header and one empty row.
        mshflexDialyzer->setRows(qMax(2, dialyzers.recordCount() + 1));
        for (int row = 0; row < dialyzers.recordCount(); ++row) {
            // Record 0 goes into grid row 1, below the header.
            mshflexDialyzer->setTextMatrix(row + 1, 1, dialyzers.value(row, 0).toString());
            mshflexDialyzer->setTextMatrix(row + 1, 2, dialyzers.value(row, 1).toString());
        }
        mshflexDialyzer->setRedraw(true);
        // Painting is already back on here, so the grid is in order while the message waits for an
        // answer.
        if (dialyzers.isEmpty()) {
            ui::MsgBox(QStringLiteral("Please check build file of dialyzers."), ui::vbInformation, kNotification);
            Picture6->setVisible(false);
            return;
        }
        // The frame is shown before the focus is set, because a widget that is hidden cannot take
        // it.
        Picture6->setVisible(true);
        mshflexDialyzer->setFocus();
    } catch (const std::exception &error) {
        // Gives the list its painting back.
        mshflexDialyzer->setRedraw(true);
        modStart::ShowError(error, QString(), QString());
    }
}

void frmNotificationforHemodialysis::mshflexDialyzer_Click()
{
    const int row = mshflexDialyzer->Row();
    // Row 0 is the header, and a click there closes the list without changing the pick. In the
    // grid the code stands before the description, in the boxes after it, hence the crossed
    // indexes.
    if (row > 0) {
        txtDialyzer[0]->setText(mshflexDialyzer->TextMatrix(row, 2));
        txtDialyzer[1]->setText(mshflexDialyzer->TextMatrix(row, 1));
    }
    Picture6->setVisible(false);
}

// Serves the consultant and the resident alike: the caller passes its pair of boxes, and the name
// box supplies the text to search. A search that ends without a doctor leaves both boxes as they
// were.
void frmNotificationforHemodialysis::SearchDoctor(QMap<int, QLineEdit *> &boxes)
{
    if (!modStart::CodeSearch)
        return;
    clsCodeSearch &search = *modStart::CodeSearch;
    if (!search.SearchListing(boxes[0]->text(), clsCodeSearch::ListDoctors))
        return;
    showDoctor(boxes, search.DoctorRecord());
}

// Writes code and name from the same record, so that the two boxes cannot disagree. The search
// button and the lookup at Save both end here, which gives the name one form, "Lastname,
// Firstname".
void frmNotificationforHemodialysis::showDoctor(QMap<int, QLineEdit *> &boxes, const clsDoctorRecord &doctor)
{
    boxes[1]->setText(doctor.ResultCode);
    boxes[0]->setText(doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
}

// Returns true when the save may go on and false when it must stop. On success the boxes hold the
// doctor found.
bool frmNotificationforHemodialysis::takeOpenDoctor(QMap<int, QLineEdit *> &boxes, const QString &boxName)
{
    // Two cases need no lookup: no name at all, as neither doctor is compulsory, and a name whose
    // code is already known. Only a name without a code goes on to the search.
    if (boxes[0]->text().trimmed().isEmpty() || !boxes[1]->text().trimmed().isEmpty())
        return true;
    // The search button quietly does nothing without the component; here a typed name would stay
    // unresolved, so the component is demanded.
    clsCodeSearch &search =
        modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmNotificationforHemodialysis");
    if (!search.TakeOpenDoctorCode(boxes[0], boxName))
        return false;
    showDoctor(boxes, search.DoctorRecord());
    return true;
}

void frmNotificationforHemodialysis::cmdConsultant_Click()
{
    SearchDoctor(txtConsultant);
}

void frmNotificationforHemodialysis::cmdResident_Click()
{
    SearchDoctor(txtResident);
}

// ---- Save and send

void frmNotificationforHemodialysis::cmdOption_Click(int index)
{
    if (index == 0)
        Save();
    else
        leave();
}

namespace {

/// The pending notification of the admission (none: no row).
db::Recordset pendingNotification(const QString &idNum)
{
    // Shared by the check before a save and the one inside a revoke, so that both mean the same by
    // pending. It queries the database at each call and keeps nothing.
    return db::shared().query(QStringLiteral("Select Transdate from  HEMODIALYSIS..tbHemo_Communication "
                                             "where idnum = ? and isnull(recordstatus,'') =''"),
                              {idNum.trimmed()});
}

} // namespace

bool frmNotificationforHemodialysis::CheckPendingNotification(const QString &idNum)
{
    // An error in this query is not caught here, so it cannot be mistaken for "nothing pending".
    const db::Recordset pending = pendingNotification(idNum);
    if (pending.eof())
        return false;
    ui::MsgBox(QStringLiteral("A notification was previously sent to HEMODIALYSIS at ") +
                   QLocale::c().toString(lookups::dateValue(pending.field(QStringLiteral("Transdate"))),
                                         QStringLiteral("M/d/yyyy h:mm:ss AP")) +
                   QStringLiteral("  and it is Pending."),
               ui::vbQuestion | ui::vbOKOnly, QStringLiteral("Confirmation"));
    return true;
}

// Nothing is written until the pending check, the entries, the doctors and the signature have all
// passed. Any of them returns early with the form still open.
void frmNotificationforHemodialysis::Save()
{
    // Gathers everything that is missing, so that the nurse sees it in one message. The
    // transaction type is tested first, but reported only after the pending check, which makes the
    // rest pointless if it fails.
    QString message;
    if (m_transactionGroup->checkedId() < 0)
        message = QStringLiteral("Please enter Transaction Type.");

    // A pending check that cannot be read must not let a second notification
    // through: its error ends the save and the nurse may try again.
    if (CheckPendingNotification(IdNum))
        return;

    // The conditions are evaluated as the array is built, and the message follows its order. With
    // only Duration and Heparin missing it holds those two lines, Duration first. A new compulsory
    // entry needs just one more row here.
    const struct
    {
        bool missing;
        const char *text;
    } checks[] = {
        {blank(cboDuration->currentText()), "Please enter Duration."},
        {blank(cboAccessType->currentText()), "Please enter Type of Access."},
        {blank(txtDiagnosis->toPlainText()), "Please enter Diagnosis."},
        {blank(cboDialyzate->currentText()), "Please enter Dialyzate."},
        {blank(txtPS->text()), "Please enter Protamine Sulfate."},
        {blank(cboBFR->currentText()), "Please enter Blood Flow Rate/BFR."},
        {blank(cboDFR->currentText()), "Please enter Dialysis Flow Rate/DFR."},
        {m_levelGroup->checkedId() < 0, "Please enter Priority Level."},
        {m_treatmentGroup->checkedId() < 0, "Please enter Type of Treatment."},
        {blank(txtDialyzer[1]->text()) || blank(txtDialyzer[0]->text()), "Please choose Dialyzer."},
        {blank(cboHeparin->currentText()), "Please enter Heparin."},
    };
    for (const auto &check : checks) {
        if (check.missing)
            message += kLineBreak + QLatin1String(check.text);
    }
    if (!message.isEmpty()) {
        ui::MsgBox(message, ui::vbInformation, kNotification);
        return;
    }

    // A doctor typed and not searched is looked up as Enter would; one no
    // doctor answers to is never sent.
    if (!takeOpenDoctor(txtConsultant, QStringLiteral("Consultant"))
        || !takeOpenDoctor(txtResident, QStringLiteral("Nephro- fellow")))
        return;

    // Asked last, so that she signs only for a complete notification. Without a signer the save
    // ends here, before anything is sent.
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;

    // A failure keeps the form and everything entered, for another try.
    modStart::GetServerDate();
    // Dates go to the procedure as text, and the C locale fixes their digits and the AM/PM marks
    // whatever the workstation uses.
    const QLocale c = QLocale::c();
    // The order of this list is its meaning, as the values carry no names; keep it in step with
    // the procedure. The treatment moment joins the two pickers: 9 March 2024 and 14:05 become
    // "03/09/2024 02:05:00 PM". Dialyzer and doctors go as codes, the access type as its
    // description, and treatment and priority as positions, so priority "B" is "1".
    const QVariantList values{
        HospNum,
        IdNum,
        c.toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
        lblData[6]->text(),
        lblData[7]->text(),
        lblData[8]->text().left(1),
        c.toString(dtpHemo[0]->Value().date(), QStringLiteral("MM/dd/yyyy")) +
            c.toString(dtpHemo[1]->time(), QStringLiteral(" hh:mm:ss AP")),
        cboDuration->currentText(),
        cboAccessType->currentText(),
        txtDialyzer[1]->text(),
        txtConsultant[1]->text(),
        txtResident[1]->text(),
        txtDiagnosis->toPlainText(),
        cboDialyzate->currentText(),
        cboHeparin->currentText(),
        txtOthers->toPlainText(),
        txtPS->text(),
        optTransaction[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"),
        QStringLiteral("I"),
        chosenCode(m_treatmentGroup),
        chosenCode(m_levelGroup),
        cboBFR->currentText(),
        cboDFR->currentText(),
        signer->code,
    };
    // The procedure's name was given when m_saveRequest was declared. An exception here skips the
    // message and the closing below.
    m_saveRequest.callProcedure(values);
    ui::MsgBox(QStringLiteral("Notification for Hemodialysis saved."), ui::vbInformation, kNotification);
    // Only now is the entry no longer unsaved work, so the unload closes without asking.
    markClean();
    ui::Forms::Unload(this);
}

// ---- The station's notifications

void frmNotificationforHemodialysis::cmdList_Click()
{
    // Read before the frame changes, since ShowsList looks at that same frame.
    const bool show = !ShowsList();
    fraList->setVisible(show);
    // The form grows downwards when the list opens, so it first moves to the top of the screen to
    // make room.
    if (show)
        move(x(), 0);
    // Fits the window to its layout again, taller with the list and shorter without it.
    adjustSize();
    LoadHemodialysisRequests();
}

void frmNotificationforHemodialysis::LoadHemodialysisRequests()
{
    // Read again (a revoke, the list shown again), the list keeps the
    // notification she chose by its admission and the time it was sent,
    // wherever it now stands, or none when it is gone.
    const ui::KeptChoice kept(*mshflexLsitHemodialysis, ui::FlexGrid::keyColumns({kAdmissionCol, kSentCol}));
    // Comes after the kept choice is made: clearing first would wipe the very cells its key is
    // read from.
    mshflexLsitHemodialysis->Clear();
    mshflexLsitHemodialysis->setRows(2);
    mshflexLsitHemodialysis->setCols(11);
    // One width for each of the 11 columns; the loop reads exactly that many, so both change
    // together. Column 0 gets no width.
    const int widths[] = {0, 1000, 1000, 2500, 2000, 2000, 1000, 1000, 1500, 1500, 1000};
    for (int col = 0; col < 11; ++col)
        mshflexLsitHemodialysis->setColWidth(col, widths[col]);
    // The station is the procedure's only argument, so the list covers every patient it returns
    // for the station, not just the one in the form.
    const db::Recordset notices =
        db::shared().callProcedure(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {modStart::StationID});
    if (!notices.isEmpty())
        mshflexLsitHemodialysis->setDataSource(notices);
    const bool none = notices.isEmpty();
    if (none)
        mshflexLsitHemodialysis->setRows(2);
    // With nothing to show, the grid is disabled, and its empty row cannot be double-clicked into
    // a revoke.
    mshflexLsitHemodialysis->setEnabled(!none);
}

void frmNotificationforHemodialysis::mshflexLsitHemodialysis_DblClick()
{
    RevokeNotification();
}

// Revokes the chosen notification after a confirmation and a signature. The list may be out of
// date, so its row supplies only the admission, and the database decides whether there is still
// something to revoke.
void frmNotificationforHemodialysis::RevokeNotification()
{
    // Her notification as she chose it; none when a reread took it from the list.
    const int row = mshflexLsitHemodialysis->chosenRow();
    // A row below 1 is the header or no choice at all. Both give an empty key, as does a blank
    // row, and the method stops.
    const QString key = row < 1 ? QString() : mshflexLsitHemodialysis->TextMatrix(row, kAdmissionCol).trimmed();
    if (key.isEmpty())
        return;
    // "No" is the default button, so a stray Enter after the double-click revokes nothing.
    if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke this request?"), ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                   QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    // Only a notification still pending is revoked, and with its log line:
    // the unit may have acted on it since the list was read, or a revocation
    // kept while its list could not be read again leaves the row showing.
    db::Connection &connection = db::shared();
    // The test, the revoke and the log line run inside one save on one connection, as
    // pendingNotification also reads through db::shared(). Keep all three in the lambda: a test
    // made outside would leave a gap in which the state could change.
    const bool revoked = m_revoke.run(connection, [&] {
        // Returning false skips both the procedure and the log, and selects the "no longer
        // pending" message below.
        if (pendingNotification(key).eof())
            return false;
        // The admission is all that is passed; the time sent serves only to find the row in the
        // grid.
        connection.callProcedure(QStringLiteral("HEMODIALYSIS..sp_Revoke_Hemodialysis_Request"), {key});
        modStart::WriteStationLogWithSave(key, QStringLiteral("Revoked Hemo Notification"), signer->code,
                                          modStart::StationID);
        return true;
    });
    ui::MsgBox(revoked ? QStringLiteral("Request successfully revoked.") : QStringLiteral("This request is no longer pending."),
               ui::vbInformation, kNotification);
    // Read again after either answer, since a notification that turned out not to be pending means
    // the list shown was out of date.
    LoadHemodialysisRequests();
}
