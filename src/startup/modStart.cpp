/*
 * Loads the station's program-wide settings from the database, reports and logs errors, and keeps
 * the server's date. LoadHospitalSettings first puts the flags back to their defaults, then runs
 * three separate reads, so that one failing does not stop the others; the small readers above it
 * write straight into the globals and leave a value alone when its column is missing. ShowError
 * tells the nurse and then, if the named settings ask for it, writes a log row. Tests put the
 * globals back through resetGlobalsForTests.
 */
#include "startup/modStart.h"

#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace modStart {

namespace {

Q_LOGGING_CATEGORY(lcStartLog, "station.log")

std::unique_ptr<clsParameters> &parametersInstance()
{
    // Handed out by reference to the pointer itself, so that the test reset can drop the object
    // and Parameters() can build a new one.
    static std::unique_ptr<clsParameters> instance;
    return instance;
}

// Dates come back as date values from SQL Server and as ISO text from the
// embedded database; a time of day alone is taken on the day the hospital's
// programs use for bare times.
QDateTime toDateTime(const QVariant &value)
{
    // An invalid date stands for "no value" here; callers test isValid() before they store the
    // result.
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    // Each format must match the whole text: "2024-05-01 08:30" fails the first three and is read
    // by the fourth, with seconds at 0.
    for (const auto &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                               QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                               QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    for (const auto &format : {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(text, format);
        // "08:30" becomes 30 December 1899, 08:30, so only the time part of such a value has
        // meaning.
        if (time.isValid())
            return QDateTime(QDate(1899, 12, 30), time);
    }
    return {};
}

// A settings flag holds 0/1 (a bit on the server). Anything that is not a
// number or a yes/no word cannot be converted and leaves the flag as it was.
void readFlag(const db::Recordset &rows, const char *column, bool &flag)
{
    const QString name = QLatin1String(column);
    // The settings are read with "Select *", so a column the table does not have is simply absent,
    // and the flag keeps the value it had.
    if (!rows.hasField(name))
        return;
    const QVariant value = rows.field(name);
    if (value.isNull())
        return;
    if (value.typeId() == QMetaType::Bool) {
        flag = value.toBool();
        return;
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (ok) {
        // Any number other than zero switches the flag on: "1" and "-1" give true, "0" and "0.0"
        // give false.
        flag = number != 0;
        return;
    }
    const QString word = value.toString().trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        flag = true;
    else if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        flag = false;
}

void readText(const db::Recordset &rows, const char *column, QString &text)
{
    // There is no null check here, unlike in the flag and number readers: a column that is present
    // replaces the text even when it is null.
    if (rows.hasField(QLatin1String(column)))
        text = rows.text(QLatin1String(column));
}

void readSmallNumber(const db::Recordset &rows, const char *column, qint16 &number)
{
    const QString name = QLatin1String(column);
    if (!rows.hasField(name) || rows.field(name).isNull())
        return;
    bool ok = false;
    const double value = rows.field(name).toString().trimmed().toDouble(&ok);
    // The range is checked before the conversion, because converting a double that does not fit a
    // qint16 is undefined. 40000 is left out and the old number stays. In the default rounding
    // mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    if (ok && value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max())
        number = qint16(std::nearbyint(value));
}

void readHospitalInfo(const db::Recordset &rows)
{
    readText(rows, "Company", CompanyName);
    readText(rows, "Address1", CompanyAddress);
    readFlag(rows, "Bygeneric", Bygeneric);
    readText(rows, "MTSServerName", MTSServerName);
    readText(rows, "PhoneNum", PhoneNum);
    // Capitals matter: LoadHospitalSettings compares this name with "HALCRET" exactly, so
    // "Halcret" in the table must arrive there in upper case.
    if (rows.hasField(QStringLiteral("Clientname")))
        ClientName = rows.text(QStringLiteral("Clientname")).toUpper();
    if (rows.hasField(QStringLiteral("CutoffClearanceTime"))) {
        const QDateTime cutoff = toDateTime(rows.field(QStringLiteral("CutoffClearanceTime")));
        // A cutoff that cannot be read as a date leaves the previous one in force.
        if (cutoff.isValid())
            CutoffClearanceTime = cutoff;
    }
    // A null rate is not a rate: the reset "A" stands.
    if (rows.hasField(QStringLiteral("RateForClinicalAssessment"))
        && !rows.field(QStringLiteral("RateForClinicalAssessment")).isNull())
        RateForClinicalAssessment = rows.text(QStringLiteral("RateForClinicalAssessment"));
    readSmallNumber(rows, "PSIOxygenComputationType", PSIOxygenComputationType);
    if (rows.hasField(QStringLiteral("CashStatRate"))) {
        bool ok = false;
        const double rate = rows.field(QStringLiteral("CashStatRate")).toString().trimmed().toDouble(&ok);
        // An unreadable rate keeps the previous one; LoadHospitalSettings does not reset it first.
        if (ok)
            CashStatRate = rate;
    }
// The list macro pairs each global with its column, and every entry becomes one readFlag call. The
// same list drives the resets below, so a flag added to it is loaded and reset without further
// code.
#define X(global, column) readFlag(rows, column, global);
    MODSTART_HOSPITALINFO_FLAGS(X)
#undef X
}

void readNursingSettings(const db::Recordset &rows)
{
#define X(global, column) readFlag(rows, column, global);
    MODSTART_NURSING_FLAGS(X)
#undef X
    readSmallNumber(rows, "AssessmentMaxItems", AssessmentMaxItems);
}

// The settings loader never stops the station: a table that cannot be read
// leaves its settings at their reset or previous values.
template <typename Step> void ignoringFailures(const char *what, Step step)
{
    // Values a step stored before it failed stay as they are; nothing is rolled back. Only
    // exceptions derived from std::exception are held here.
    try {
        step();
    } catch (const std::exception &error) {
        qCWarning(lcStartLog).noquote() << what << "not loaded:" << QString::fromUtf8(error.what());
    }
}

} // namespace

clsParameters &Parameters()
{
    auto &instance = parametersInstance();
    // Built at the first call, so callers need no set-up before they ask for a setting; its values
    // are filled by LoadHospitalSettings.
    if (!instance)
        instance = std::make_unique<clsParameters>();
    return *instance;
}

void GetServerDate()
{
    const db::Recordset rows = db::shared().query(QStringLiteral("select GETDATE() AS Tdate"));
    const QDateTime now = toDateTime(rows.field(QStringLiteral("Tdate")));
    // Raised before ServerDate is assigned, so a bad answer leaves the last good date in place.
    if (!now.isValid())
        throw db::DbError(QStringLiteral("The server did not give its date and time."), QStringLiteral("GetServerDate"));
    ServerDate = now;
}

void LoadHospitalSettings()
{
// The reset comes before the reads: otherwise a flag switched on by an earlier load would stay on
// when its table cannot be read or has no row. Company name, address and the other texts are not
// reset and keep their earlier values in that case.
#define X(global, column) global = false;
    MODSTART_HOSPITALINFO_FLAGS(X)
    MODSTART_NURSING_FLAGS(X)
#undef X
    PSIOxygenComputationType = 0;
    AssessmentMaxItems = 0;
    // The fallback rate has to be set before the read, which skips a null column and relies on
    // this value.
    RateForClinicalAssessment = QStringLiteral("A");
    HalcretClient = false;

    ignoringFailures("Hospital information", [] {
        const db::Recordset rows = db::shared().query(QStringLiteral("Select * from patient_data..tbHospitalInfo"));
        // Only the first row counts; an empty table leaves the resets in force.
        if (!rows.eof())
            readHospitalInfo(rows);
    });
    // This must follow the hospital read, which sets ClientName. If that read failed, the name
    // from an earlier load decides.
    if (ClientName == QLatin1String("HALCRET"))
        HalcretClient = true;

    ignoringFailures("Nursing settings", [] {
        const db::Recordset rows = db::shared().query(QStringLiteral("Select * from STATION..tbNursing_Settings"));
        if (!rows.eof())
            readNursingSettings(rows);
    });

    ignoringFailures("Named settings", [] { Parameters().LoadParameters(); });
}

void ShowError(const QString &description, const QString &source, const QString &userId)
{
    ui::MsgBox(description + QStringLiteral("\r\n\r\nPlease notify your IT department."), ui::vbInformation,
               QStringLiteral("Notification"));

    // The setting governs the log row only; the message above appears either way.
    if (!Parameters().SaveErrLog())
        return;
    QString user = userId;
    // A caller that names no user gets the logged-in nurse; before any login the row is written
    // with the blank user.
    if (user.trimmed().isEmpty() && CurrentUser)
        user = CurrentUser->EmployeeCode();
    try {
        InsertErrorLog(QStringLiteral("Corvella"), user, description, source);
    } catch (const std::exception &error) {
        // The nurse has already been told; a lost log row (often the very
        // connection that failed) must not raise a second error over it.
        qCWarning(lcStartLog).noquote() << "Error log row not written:" << QString::fromUtf8(error.what());
    }
}

void ShowError(const std::exception &error, const QString &source, const QString &userId)
{
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, and
    // those fall back to what().
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        ShowError(dbError->description(), source, userId);
    else
        ShowError(QString::fromUtf8(error.what()), source, userId);
}

void InsertErrorLog(const QString &moduleName, const QString &userId, const QString &message, const QString &source)
{
    // Failures are passed on to the caller, and ShowError catches them. The server supplies the
    // host name and the time, so the four bound values must keep the order of the remaining
    // columns.
    db::shared().execute(
        QStringLiteral("Insert Into STATION..tbNurseErrLog(ModuleName,HostName,UserID,ErrMessage,Transdate,ErrSource) "
                       "Values(?,Host_Name(),?,?,getdate(),?)"),
        {moduleName, userId, message, source});
}

void WriteStationLog(const QString &idNum, const QString &remarks, const QString &userId, const QString &stationId)
{
    try {
        // A failed write goes to the local log only, so the caller's work carries on and is not
        // told that the row is missing.
        db::shared().execute(
            QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                           "Values(?,GetDate(),?,?,Host_Name(),?)"),
            {idNum, remarks, userId, stationId});
    } catch (const std::exception &error) {
        qCWarning(lcStartLog).noquote() << "Station log row not written:" << QString::fromUtf8(error.what());
    }
}

void resetGlobalsForTests()
{
    // Each global is listed by hand from here on, so a new one has to be added or its value leaks
    // from one test into the next. The clock set by setLocalClockForTests is not among them;
    // resetAutoLockForTests clears that.
    CurrentUser = nullptr;
    IsConnected = false;
    StationID.clear();
    StationName.clear();
    StationSelected = false;
    ServerDate = {};
    LastActivityTime = {};
    AgentCharacterLoaded = false;
    // Companion components are released, not just disconnected; HandComponentsConnection passes
    // over the ones that are empty.
    HeartViewer.reset();
    PatientSearch.reset();
    Drug.reset();
    DrugList.reset();
    DrugListCSR.reset();
    ICDSearch.reset();
    LabResultViewerObject.reset();
    CodeSearch.reset();
    KeyPressHelper.reset();
    RequestActivity.reset();
    ResultsActivity.reset();
    ConfinementResultsActivity.reset();
    ConfinementActivity.reset();
    ChargeSlipList.reset();
    IssuedMedicines.reset();
    PatientObject.reset();
    CF4Object.reset();
    HistopathologyRequest.reset();
    SpellChecker.reset();
    // This destroys the settings object, so a reference taken from Parameters() earlier must not
    // be used afterwards. The next call builds a new one.
    parametersInstance().reset();

#define X(global, column) global = false;
    MODSTART_HOSPITALINFO_FLAGS(X)
    MODSTART_NURSING_FLAGS(X)
#undef X
    CompanyName.clear();
    CompanyAddress.clear();
    Bygeneric = false;
    MTSServerName.clear();
    PhoneNum.clear();
    ClientName.clear();
    CutoffClearanceTime = {};
    CashStatRate = 0;
    // Left blank here; the default "A" returns only with LoadHospitalSettings.
    RateForClinicalAssessment.clear();
    PSIOxygenComputationType = 0;
    AssessmentMaxItems = 0;
    HalcretClient = false;

    // The list holds addresses, so the loop clears the globals themselves and not copies.
    for (QString *text : {&ValidatedUserID, &ValidatedUserName, &SupervisorID, &TransactionReason, &SelectedUserCode,
                          &SelectedUserName, &ConfirmAnswer, &SelectedShift, &RequestingDoctorCode,
                          &RequestingDoctorName, &SelectedSpecimen, &VitalSignsRemarks, &AttendingDoctorCode,
                          &RoomClassID, &RequestRoomClassID, &PatientAddress, &PatientCompleteAddress,
                          &PatientAccountName, &PatientFullName, &PHICMembership, &AdmissionType, &PatientClass,
                          &RequestRemarks, &RequestStat, &RequestReason, &RequestSpecimenID, &RequestTransplant,
                          &RequestDialysis, &RequestSchedule, &RemarksRequestingDoctor, &RemarksOnCallDoctor,
                          &RequestDeptCode, &ExamAmount, &RequestReferenceNum, &LabFormTransplantText,
                          &LabFormDialysisText, &RevenueLocationID, &PatientPackageID, &LastPDTransaction,
                          &AntibioticGenericName})
        text->clear();
    for (bool *flag : {&CashBasisBypassApproved, &MessageAnswer, &DuplicateDoctor, &NeedLoadXray,
                       &NeedLoadClinicalSummary, &NeedLoadORSchedule, &NeedLoadUltrasound, &NeedLoadCT, &NeedLoadLab,
                       &NeedLoadHeart, &NeedLoadPT, &NeedLoadNuclear, &NeedLoadPulmo, &NeedLoadNeuro, &NeedLoadMRI,
                       &NeedLoadWC, &NeedLoadCBG, &RequestAMPickUp, &RequestPortable, &RequestToInclude,
                       &RemarksCancelled, &MultipleSpecimens, &ChargeSlipNumberTaken, &DcrFromDischargeOrder,
                       &OfferExcelExport})
        *flag = false;
    MarkUpRate = 0;
    MarkUpMode = 0;
    ConsumedPSI = 0;
    ExamRecordset = {};
    AntibioticDay1 = {};
    LabTabularFormat.reset();
}

} // namespace modStart
