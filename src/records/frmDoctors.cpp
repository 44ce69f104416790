#include "records/frmDoctors.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/InList.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Slots 0, 1, 5 and 6 come from the admission itself; slots 2 to 4 are the
// result pairs 3 to 5 of the loading query, slots 7 to 26 the pairs 6 to 25.

/// The column of STATION..TBUPDATEDRLOGS that dates a slot ("" for slot 0).
QString referralDateColumn(int slot)
{
    int column = 0;
    if (slot >= 1 && slot <= 4)
        column = slot + 1;
    else if (slot == 5)
        column = 16;
    else if (slot == 6)
        column = 17;
    else if (slot >= 7 && slot <= 16)
        column = slot - 1;
    else if (slot >= 17)
        column = slot + 1;
    return column == 0 ? QString() : QStringLiteral("DR%1").arg(column);
}

/// The role captions as the dialog is designed (the hospital rules change
/// some of them as it loads).
QString designCaption(int slot)
{
    if (slot <= 4)
        return QStringLiteral("Attending Dr.%1").arg(slot + 1);
    if (slot == 5)
        return QStringLiteral("Admitting Dr.");
    if (slot == 6)
        return QStringLiteral("Referring Dr.");
    if (slot <= 16)
        return QStringLiteral("Attending Dr.%1").arg(slot - 1);
    // Slots 17 to 21 repeat the captions of slots 12 to 16; slots 22 to 26
    // go on from "Attending Dr.16".
    return QStringLiteral("Attending Dr.%1").arg(slot - 6);
}

void setColor(QWidget *widget, qint64 bgr)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ui::colorFromNumber(bgr));
    palette.setColor(QPalette::Text, ui::colorFromNumber(bgr));
    widget->setPalette(palette);
}

constexpr qint64 kDarkRed = 0x0000C0; // RGB 192, 0, 0
constexpr qint64 kNavy = 0x800000;    // RGB 0, 0, 128
constexpr qint64 kBlue = 0xFF0000;    // RGB 0, 0, 255
constexpr qint64 kDarkBlue = 0xC00000; // RGB 0, 0, 192

clsAdmission &admission()
{
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("frmDoctors"));
    return modStart::PatientSearch->Admission();
}

bool isReferralDateHospital()
{
    const QString &client = modStart::ClientName;
    return client == QLatin1String("TARVOD") || client == QLatin1String("ZORV") || client == QLatin1String("BELQ");
}

} // namespace

frmDoctors::frmDoctors(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDoctors"));
    // The dialog has no title text; its header names the patient.
    setWindowTitle(QString());
    setEscapeCloses(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    setFont(tahoma);

    lblPatient = ui::make<QLabel>(this, "lblPatient(0)");
    QFont headerFont(QStringLiteral("MS Sans Serif"));
    headerFont.setPointSizeF(9.75);
    headerFont.setBold(true);
    lblPatient->setFont(headerFont);
    lblPatient->setMinimumWidth(ui::twipsToPixelsX(5685));

    fraDoctors = ui::make<QGroupBox>(this, "fraDoctors", QStringLiteral("Doctors"));
    // Only the caption is dark blue; the slots inside keep their own colours.
    fraDoctors->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }").arg(ui::colorFromNumber(kDarkBlue).name()));
    fraDoctorsExtra[0] = ui::make<QFrame>(this, "fraDoctorsExtra(0)");
    fraDoctorsExtra[1] = ui::make<QFrame>(this, "fraDoctorsExtra(1)");
    fraButtons = ui::make<QFrame>(this, "fraButtons");

    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto name = [slot](const char *control) { return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(slot); };
        lblDoctors[slot] = ui::make<QLabel>(this, name("lblDoctors"), designCaption(slot));
        // Wide enough for "Attending Dr.10" in the fonts a workstation may
        // put in place of Tahoma.
        lblDoctors[slot]->setFixedWidth(ui::twipsToPixelsX(1575));
        txtDoctor[slot] = ui::make<QLineEdit>(this, name("txtDoctor"));
        txtDoctor[slot]->setFixedWidth(ui::twipsToPixelsX(855));
        cmdDoc[slot] = ui::make<QPushButton>(this, name("cmdDoc"));
        cmdDoc[slot]->setFixedWidth(ui::twipsToPixelsX(345));
        cmdDoc[slot]->setToolTip(QStringLiteral("Search Doctor"));
        cmdDoc[slot]->setText(QStringLiteral("..."));
        lblDoctorName[slot] = ui::make<QLabel>(this, name("lblDoctorName"));
        lblDoctorName[slot]->setFixedWidth(ui::twipsToPixelsX(3495));
        lblDateEncoded[slot] = ui::make<QLabel>(this, name("lblDateEncoded"), QStringLiteral("Date Encoded"));
        lblDateEncoded[slot]->setFixedWidth(ui::twipsToPixelsX(1695));
        txtCPNo[slot] = ui::make<QLineEdit>(this, name("txtCPNo"));
        txtCPNo[slot]->setFixedWidth(ui::twipsToPixelsX(1755));
        txtCPNo[slot]->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192, 238, 238); }"));
        cmdSend[slot] = ui::make<QPushButton>(this, name("cmdSend"), QStringLiteral("Send"));
        cmdSend[slot]->setFixedWidth(ui::twipsToPixelsX(915));
    }
    // The first attending doctor is the admitting office's: shown, not changed here.
    txtDoctor[0]->setReadOnly(true);
    cmdDoc[0]->setEnabled(false);
    for (QWidget *widget : {static_cast<QWidget *>(lblDoctors[0]), static_cast<QWidget *>(txtDoctor[0]),
                            static_cast<QWidget *>(lblDoctorName[0])})
        setColor(widget, kDarkRed);
    setColor(lblDoctors[5], kNavy);
    setColor(lblDoctors[6], kNavy);

    cmdOption[0] = ui::make<QPushButton>(fraButtons, "cmdOption(0)", QStringLiteral("&Save"));
    cmdOption[1] = ui::make<QPushButton>(fraButtons, "cmdOption(1)", QStringLiteral("&Close"));
    cmdOption[2] = ui::make<QPushButton>(fraButtons, "cmdOption(2)", QStringLiteral("SMS &Logs"));
    for (QPushButton *button : cmdOption)
        button->setMinimumSize(ui::twipsToPixelsX(1600), ui::twipsToPixelsY(850));
    cmdOption[2]->hide();

    // Each frame holds its slots in the order they stand on screen.
    const auto fill = [this](QWidget *frame, std::initializer_list<std::pair<int, int>> ranges) {
        auto *grid = new QGridLayout(frame);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setVerticalSpacing(2);
        int row = 0;
        for (const auto &[first, last] : ranges) {
            for (int slot = first; slot <= last; ++slot, ++row) {
                grid->addWidget(lblDoctors[slot], row, 0);
                grid->addWidget(txtDoctor[slot], row, 1);
                grid->addWidget(cmdDoc[slot], row, 2);
                grid->addWidget(lblDoctorName[slot], row, 3);
                grid->addWidget(lblDateEncoded[slot], row, 4);
                grid->addWidget(txtCPNo[slot], row, 5);
                grid->addWidget(cmdSend[slot], row, 6);
            }
        }
        grid->setColumnStretch(7, 1);
    };
    fill(fraDoctors, {{0, 4}, {7, 11}, {17, 21}});
    fill(fraDoctorsExtra[1], {{12, 16}, {22, 26}});
    fill(fraDoctorsExtra[0], {{5, 6}});

    // The further doctors stand under the main frame, or beside it when the
    // tall layout shows all 27 slots: one above the other they would reach
    // below a laptop's screen and take Save and Close with them.
    m_doctorFrames = new QBoxLayout(QBoxLayout::TopToBottom);
    m_doctorFrames->addWidget(fraDoctors, 0, Qt::AlignTop);
    m_doctorFrames->addWidget(fraDoctorsExtra[1], 0, Qt::AlignTop);
    using namespace ui::layout;
    Row { Margins{4, 0, 4, 0}, cmdOption[2], st, cmdOption[0], cmdOption[1] }.attachTo(fraButtons);
    Column {
        Row { Space{ui::twipsToPixelsX(480)}, lblPatient, st },
        m_doctorFrames,
        fraDoctorsExtra[0],
        fraButtons,
    }.attachTo(this);

    // Codes go to the doctors' save and the station log: the apostrophe is
    // never part of a doctor's code.
    ui::KeyHook::preview(this)->setSwallowApostrophe(true);

    m_work.readsWhole({cmdOption[0]});
    ui::connect(this, &ui::Form::Load, this, &frmDoctors::Form_Load);
    ui::connect(this, &ui::Form::Activate, this, &frmDoctors::Form_Activate);
    for (int slot = 0; slot < SlotCount; ++slot) {
        const QString where = QStringLiteral("frmDoctors.txtDoctor(%1)").arg(slot);
        ui::connect(txtDoctor[slot], &QLineEdit::textChanged, this, [this, slot] { txtDoctor_Change(slot); }, where);
        ui::connect(ui::KeyHook::on(txtDoctor[slot]), &ui::KeyHook::KeyDown, this,
                    [this, slot](int &key, int shift) { txtDoctor_KeyDown(slot, key, shift); }, where);
        ui::connect(cmdDoc[slot], &QPushButton::clicked, this, [this, slot] { cmdDoc_Click(slot); },
                    QStringLiteral("frmDoctors.cmdDoc(%1)").arg(slot));
        ui::connect(cmdSend[slot], &QPushButton::clicked, this, [this, slot] { cmdSend_Click(slot); },
                    QStringLiteral("frmDoctors.cmdSend(%1)").arg(slot));
    }
    for (int index = 0; index < 3; ++index)
        ui::connect(cmdOption[index], &QPushButton::clicked, this, [this, index] { cmdOption_Click(index); },
                    QStringLiteral("frmDoctors.cmdOption(%1)").arg(index));
    // A doubt asks at Save before the signature. The patient's admission is
    // read again after a doubt and after kept doctors, as the click ends
    // (the dialog closed by then): it carries the doctors the program shows.
    // Refused over another station's change, Yes shows the doctors as stored.
    m_work.follow({.reread = [] { admission().Refresh(); },
                   .controls = {cmdOption[0]},
                   .readAgain = [this] { readDoctorsAfresh(); }});
    // Codes typed and not saved are asked about before Close, SMS Logs,
    // Escape or the window's X drop them. The cellphone numbers are not:
    // they are read from the doctors' master and only carry a notice sent
    // at once; the dialog keeps none of them.
    guardUnsavedWork({[this] { return QVariant(slotCodes()); }, ui::unsavedEntryQuestion()});
}

void frmDoctors::Form_Load()
{
    clsParameters &settings = modStart::Parameters();
    m_hidden.fill(false);
    for (int slot = 0; slot < SlotCount; ++slot)
        lblDoctors[slot]->setText(designCaption(slot));

    if (SMSMode) {
        layoutFor(Columns::All, false);
        cmdOption[2]->show();
    } else {
        cmdOption[2]->hide();
        // The tall layout shows the ten further referring doctors.
        const bool tall = settings.NurseAddAttDr();
        if (isReferralDateHospital()) {
            layoutFor(Columns::WithDates, tall);
            LoadDateReferred();
        } else {
            layoutFor(Columns::Names, tall);
        }
    }
    applyHospitalCaptions();
    // Hidden slots keep the codes loaded into them, and are saved with them.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!m_hidden[std::size_t(slot)])
            continue;
        for (QWidget *widget : {static_cast<QWidget *>(lblDoctors[slot]), static_cast<QWidget *>(txtDoctor[slot]),
                                static_cast<QWidget *>(cmdDoc[slot]), static_cast<QWidget *>(lblDoctorName[slot]),
                                static_cast<QWidget *>(lblDateEncoded[slot]), static_cast<QWidget *>(txtCPNo[slot]),
                                static_cast<QWidget *>(cmdSend[slot])})
            widget->hide();
    }
    adjustSize();
}

void frmDoctors::layoutFor(Columns columns, bool tall)
{
    const bool dates = columns != Columns::Names;
    const bool sms = columns == Columns::All;
    m_doctorFrames->setDirection(tall ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (int slot = 0; slot < SlotCount; ++slot) {
        // At the standard height the second extra frame shows only slots 12
        // to 16, over slots 17 to 21 of the main frame.
        const bool shown = tall || slot < 17;
        lblDoctors[slot]->setVisible(shown);
        txtDoctor[slot]->setVisible(shown);
        cmdDoc[slot]->setVisible(shown);
        lblDoctorName[slot]->setVisible(shown);
        lblDateEncoded[slot]->setVisible(shown && dates);
        txtCPNo[slot]->setVisible(shown && sms);
        cmdSend[slot]->setVisible(shown && sms);
    }
}

void frmDoctors::applyHospitalCaptions()
{
    const QString &client = modStart::ClientName;
    const bool addAttending = modStart::Parameters().NurseAddAttDr();
    if (client == QLatin1String("ZORV")) {
        lblDoctors[0]->setText(QStringLiteral("Attending Dr."));
        int referral = 1;
        for (const auto &[first, last] : {std::pair{1, 4}, {7, 11}, {12, 16}}) {
            for (int slot = first; slot <= last; ++slot)
                lblDoctors[slot]->setText(QStringLiteral("Referral %1").arg(referral++));
        }
        m_hidden[6] = true;
        for (QWidget *widget : {static_cast<QWidget *>(lblDoctors[0]), static_cast<QWidget *>(txtDoctor[0]),
                                static_cast<QWidget *>(lblDoctorName[0])})
            setColor(widget, kBlue);
    }
    if (client == QLatin1String("TARVOD") || addAttending) {
        for (int slot = 12; slot <= 16; ++slot)
            lblDoctors[slot]->setText(QStringLiteral("Referring Dr%1").arg(slot - 11));
        m_hidden[6] = true;
        if (addAttending) {
            for (int slot = 22; slot <= 26; ++slot)
                lblDoctors[slot]->setText(QStringLiteral("Referring Dr%1").arg(slot - 16));
        }
    }
}

void frmDoctors::Form_Activate()
{
    // Coming back to the dialog reads the doctors afresh, but never over
    // codes the nurse typed and has not saved (the answer to a question of
    // the dialog's own activates it too).
    if (m_holdReload > 0 || hasUnsavedWork())
        return;
    readDoctorsAfresh();
}

void frmDoctors::readDoctorsAfresh()
{
    m_work.opening();
    m_work.read([this] {
        LoadDoctors();
        showHeldDoctors(holdDoctors());
    }, [](const std::exception &error) { modStart::ShowError(error); });
    markClean();
}

int frmDoctors::slotsSaved()
{
    // Each hospital's database has its own version of the procedure: the
    // first ten slots, the first seventeen or all of them.
    const qint16 parameters =
        modStart::GetProcParamCount(QStringLiteral("STATION"), QStringLiteral("sp_Nurse_Update_Patient_Doctors"));
    return parameters > 27 ? 27 : parameters > 17 ? 17 : 10;
}

QString frmDoctors::slotColumn(int slot)
{
    // Slots 0 to 4 are attending doctors 1 to 5, 5 the admitting and 6 the
    // referring doctor, 7 on attending doctors 6 on.
    return slot == 5   ? QStringLiteral("AdmittingDr")
           : slot == 6 ? QStringLiteral("ReferringDr")
                       : QStringLiteral("AttendingDr%1").arg(slot < 5 ? slot + 1 : slot - 1);
}

db::Recordset frmDoctors::holdDoctors()
{
    // Save writes the admission's doctors of every slot it sends: it goes
    // only over the doctors read here.
    QStringList columns;
    for (int slot = 0; slot < slotsSaved(); ++slot)
        columns << slotColumn(slot);
    return m_work.readAsRead(m_saveDoctors, db::AsRead(db::HeldRows{.subject = QStringLiteral("The patient's list of doctors"),
                                                                    .table = QStringLiteral("PATIENT_DATA..tbPatient"),
                                                                    .columns = columns,
                                                                    .where = QStringLiteral("IDNum = ?"),
                                                                    .values = {IdNum.trimmed()}}));
}

void frmDoctors::showHeldDoctors(const db::Recordset &held)
{
    // The boxes of the slots Save sends show the codes of the very rows it
    // goes over: the names came from other reads (the admission's and the
    // hospital's list), and a doctor another station set between those and
    // this one is shown, with his name, rather than saved over unseen.
    QList<int> changed;
    for (int slot = 0; slot < slotsSaved(); ++slot) {
        const QString code = held.eof() ? QString() : held.text(slotColumn(slot)).trimmed();
        if (!db::sameStoredValue(code, txtDoctor[slot]->text().trimmed())) {
            txtDoctor[slot]->setText(code);
            changed << slot;
        }
    }
    if (!changed.isEmpty()) {
        QVariantList codes;
        for (int slot : std::as_const(changed))
            if (!txtDoctor[slot]->text().isEmpty())
                codes << txtDoctor[slot]->text();
        const db::Recordset names = db::queryInSlices(
            db::shared(),
            QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN ({in})"),
            codes);
        for (int slot : std::as_const(changed)) {
            lblDoctorName[slot]->clear();
            for (int r = 0; r < names.recordCount(); ++r) {
                if (db::sameStoredValue(names.value(r, QStringLiteral("DoctorID")), txtDoctor[slot]->text()))
                    lblDoctorName[slot]->setText(names.value(r, QStringLiteral("LastName")).toString().trimmed() +
                                                 QStringLiteral(", ") +
                                                 names.value(r, QStringLiteral("FirstName")).toString().trimmed() +
                                                 QStringLiteral(" ") +
                                                 names.value(r, QStringLiteral("MiddleName")).toString().trimmed());
            }
        }
    }
    m_loadedCodes = slotCodes();
}

void frmDoctors::LoadDoctors()
{
    const bool useProcedure = !modStart::IsProcedureMissing(QStringLiteral("STATION"), QStringLiteral("Nurse_LoadPxDoctors"));

    clsAdmission &current = admission();
    current.Refresh();
    const std::pair<int, const clsDoctorName *> fromAdmission[] = {
        {0, &current.AttendingDoctor1()},
        {1, &current.AttendingDoctor2()},
        {5, &current.AdmittingDoctor()},
        {6, &current.ReferringDoctor()},
    };
    for (const auto &[slot, doctor] : fromAdmission) {
        txtDoctor[slot]->setText(doctor->Code);
        lblDoctorName[slot]->setText(doctor->Code.isEmpty() ? QString() : doctor->CompleteName);
    }

    db::Recordset row;
    if (useProcedure) {
        row = db::shared().callProcedure(QStringLiteral("STATION..Nurse_LoadPxDoctors"), {IdNum});
    } else {
        // Hospitals that keep the third and fourth diagnoses in the
        // admission keep attending doctors 3 to 5 in their own columns;
        // the others in the columns 5 to 7.
        const bool ownColumns = modStart::Parameters().Has3rd4thDxFields();
        const QString c3 = ownColumns ? QStringLiteral("AttendingDr3") : QStringLiteral("AttendingDr5");
        const QString c4 = ownColumns ? QStringLiteral("AttendingDr4") : QStringLiteral("AttendingDr6");
        const QString c5 = ownColumns ? QStringLiteral("AttendingDr5") : QStringLiteral("AttendingDr7");
        QString text = QStringLiteral("Select ");
        const std::pair<QString, int> columns[] = {{c3, 3}, {c4, 4}, {c5, 5}};
        for (const auto &[column, n] : columns) {
            text += QStringLiteral("Isnull(A.%1,'') ADr%2Code, Case Isnull(A.%1,'') When '' then '' "
                                   "Else Isnull(D%2.Lastname,'') + ', ' + Isnull(D%2.Firstname,'') + ' ' + "
                                   "Isnull(D%2.Middlename,'') End ADr%2Name")
                        .arg(column)
                        .arg(n);
            text += n < 5 ? QStringLiteral(", ") : QStringLiteral(" ");
        }
        text += QStringLiteral("From PATIENT_DATA..tbPatient A ");
        for (const auto &[column, n] : columns)
            text += QStringLiteral("Left Outer Join BUILD_FILE..tbCoDoctor D%1 On A.%2 = D%1.DoctorID ").arg(n).arg(column);
        text += QStringLiteral("Where A.IDNum = ?");
        row = db::shared().query(text, {IdNum.trimmed()});
    }

    if (!row.eof()) {
        for (int slot = 2; slot <= 4; ++slot) {
            const int n = slot + 1;
            txtDoctor[slot]->setText(row.text(QStringLiteral("ADr%1Code").arg(n)));
            lblDoctorName[slot]->setText(QStringLiteral(" ") + row.text(QStringLiteral("ADr%1Name").arg(n)));
        }
        for (int n = 6; n <= 25; ++n) {
            const int slot = n + 1;
            const QString code = QStringLiteral("ADr%1Code").arg(n);
            const QString name = QStringLiteral("ADr%1Name").arg(n);
            if (modStart::FieldExists(row, code))
                txtDoctor[slot]->setText(row.text(code));
            if (modStart::FieldExists(row, name))
                lblDoctorName[slot]->setText(row.text(name));
        }
    }
    lblPatient->setText(QStringLiteral(" Patient : ") + PName);
    m_loadedCodes = slotCodes();
    if (SMSMode)
        LoadDoctorCellphones();
}

void frmDoctors::LoadDateReferred()
{
    lblDateEncoded[0]->setText(QStringLiteral("DATE REFERRED"));
    try {
        const db::Recordset row =
            db::shared().query(QStringLiteral("SELECT * FROM STATION..TBUPDATEDRLOGS WHERE IDNUM = ?"), {IdNum});
        for (int slot = 1; slot < SlotCount; ++slot) {
            QString date;
            if (!row.eof()) {
                const QVariant value = row.field(referralDateColumn(slot));
                if (!value.isNull())
                    date = value.toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
            }
            lblDateEncoded[slot]->setText(date);
        }
    } catch (const std::exception &error) {
        // The form is still laid out; the dates stay blank.
        modStart::ShowError(error, QStringLiteral("frmDoctors.LoadDateReferred"));
    }
}

void frmDoctors::txtDoctor_Change(int Index)
{
    lblDoctorName[Index]->clear();
}

void frmDoctors::txtDoctor_KeyDown(int Index, int &KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == Qt::Key_Return) {
        KeyCode = 0;
        Lookup(Index, txtDoctor[Index]->text().trimmed());
        return;
    }
    if (txtDoctor[Index]->text().trimmed().isEmpty())
        lblDoctorName[Index]->clear();
}

void frmDoctors::cmdDoc_Click(int Index)
{
    Lookup(Index, txtDoctor[Index]->text());
}

void frmDoctors::Lookup(int slot, const QString &text)
{
    ++m_holdReload;
    const auto reloadAgain = qScopeGuard([this] { --m_holdReload; });
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDoctors");
    if (search.SearchListing(text, clsCodeSearch::ListDoctors))
        showDoctor(slot, search.DoctorRecord());
}

void frmDoctors::showDoctor(int slot, const clsDoctorRecord &doctor)
{
    // The code's change clears the name first, so the name shown always
    // belongs to the code shown.
    txtDoctor[slot]->setText(doctor.ResultCode);
    lblDoctorName[slot]->setText(doctor.LastName.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed() +
                                 QStringLiteral(" ") + doctor.MiddleName.trimmed());
}

void frmDoctors::cmdOption_Click(int Index)
{
    if (Index == 0) {
        if (!SaveDoctors())
            return;
        markClean();
    }
    leave();
}

QStringList frmDoctors::slotCodes() const
{
    QStringList codes;
    for (const QLineEdit *box : txtDoctor)
        codes << box->text().trimmed();
    return codes;
}

bool frmDoctors::lookUpOpenCodes()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        const QString code = txtDoctor[slot]->text().trimmed();
        if (code.isEmpty() || !lblDoctorName[slot]->text().trimmed().isEmpty() || code == m_loadedCodes.value(slot))
            continue;
        // The doctor whose code it is, as the list would give him; else
        // the list itself, from what the code begins.
        ++m_holdReload;
        const auto reloadAgain = qScopeGuard([this] { --m_holdReload; });
        clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "frmDoctors");
        const QString box = lblDoctors[slot]->text().trimmed();
        if (!search.TakeOpenDoctorCode(txtDoctor[slot], box.isEmpty() ? QStringLiteral("the doctor's box") : box))
            return false;
        showDoctor(slot, search.DoctorRecord());
    }
    return true;
}

std::optional<modUserChecks::Signer> frmDoctors::signNurse()
{
    ++m_holdReload;
    const auto reloadAgain = qScopeGuard([this] { --m_holdReload; });
    return modUserChecks::sign();
}

bool frmDoctors::SaveDoctors()
{
    using namespace modStart;
    // A code typed without Enter is looked up as Enter would; one no
    // doctor answers to is never stored.
    if (!lookUpOpenCodes())
        return false;
    // The codes on screen when Save was pressed: the validation's closing
    // must not bring in what the database holds.
    const QStringList codes = slotCodes();
    if (!m_work.allowsSave())
        return false;
    const std::optional<modUserChecks::Signer> signer = signNurse();
    if (!signer)
        return false;

    const int slotsSent = slotsSaved();
    QVariantList arguments{IdNum.trimmed()};
    for (int slot = 0; slot < slotsSent; ++slot)
        arguments << codes[slot];

    {
        // A failure rolls back and leaves the dialog open with the nurse's
        // codes; the error boundary reports it.
        // The doctors and their log line go as one batch, after the check
        // of the doctors read.
        db::Connection &connection = db::shared();
        db::Batch save(connection);
        save.call(QStringLiteral("STATION..sp_Nurse_Update_Patient_Doctors"), arguments);
        // The log names every slot, whatever the procedure took.
        save.call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                  {IdNum.trimmed(), codes.join(u',') + QStringLiteral(" - DOCTORS"), signer->code, StationID});
        m_saveDoctors.run(connection, save);
    }
    ui::MsgBox(QStringLiteral("Successfully updated patient's doctors."), ui::vbInformation, QStringLiteral("Notification"));
    return true;
}
