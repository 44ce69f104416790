/*
 * Answers questions about a patient, mostly with one query or procedure call on the shared
 * connection, where a missing row becomes an empty text, false or a default. The banner takes
 * several steps: PatientBannerAsk captures the station and settings, bannerRow queries the
 * admission, bannerRows builds the texts, and ApplyPatientBanner publishes the codes to globals
 * used by the laboratory form. GetPatientBannerInfo runs these steps in one call.
 * ReadPatientBanner stops before the globals, so it can run on another thread, and its result must
 * then go to ApplyPatientBanner on the window's thread.
 */
#include "lookups/modStartPatientLookups.h"

#include "lookups/LookupValues.h"
#include "lookups/StandInFunctions.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QProgressBar>

#include <functional>
#include <limits>

namespace modStart {

namespace {

// Digit text and numbers alike, as the server's flag columns come back.
bool isNumber(const QVariant &value, int number)
{
    if (value.isNull())
        return false;
    bool ok = false;
    const double read = value.toString().trimmed().toDouble(&ok);
    // A failed conversion also yields 0, so without `ok` a text such as "Y" would count as the
    // number 0. "1", " 1 " and a numeric 1 all match 1.
    return ok && read == number;
}

} // namespace

void SetLabFormCategoryTexts(const QString &transplant, const QString &dialysis)
{
    const QString transplantCode = transplant.trimmed();
    if (transplantCode == QLatin1String("0"))
        LabFormTransplantText = QStringLiteral("Non_Transplant");
    else if (transplantCode == QLatin1String("1"))
        LabFormTransplantText = QStringLiteral("Transplant");

    const QString dialysisCode = dialysis.trimmed();
    if (dialysisCode == QLatin1String("0"))
        LabFormDialysisText = QStringLiteral("None");
    else if (dialysisCode == QLatin1String("1"))
        LabFormDialysisText = QStringLiteral("Pre-Dialysis");
    else if (dialysisCode == QLatin1String("2"))
        LabFormDialysisText = QStringLiteral("Post-Dialysis");
}

// Takes the setting at the moment of the call. PatientBannerFrom takes it again when it decodes
// the row, so the setting must not change in between: the AdmissionType column is read exactly
// when the setting is on then.
PatientBannerRead PatientBannerColumns()
{
    return PatientBannerColumns(Parameters().ShowAdmType());
}

PatientBannerRead PatientBannerColumns(bool showAdmissionType)
{
    PatientBannerRead read;
    // The defaults matter further on: an admission with null codes comes back as "0" and "0",
    // which SetLabFormCategoryTexts turns into "Non_Transplant" and "None" instead of leaving the
    // previous patient's texts.
    read.columns = QStringLiteral("isnull(A.TransplantID,'0') as TransplantID,isnull(A.DialysisID,'0') as DialysisID, "
                                  "isnull(B.Package,'') As Package, A.PackageID, IsNull(A.VIP,0) As VIP");
    // Outer joins, here and for the admission type, so that an admission without a package or type
    // still returns its row; an inner join would make it look like an unknown admission.
    read.joins = QStringLiteral(" LEFT OUTER JOIN Build_File..tbCoAdmPackage B On A.PackageId = B.PackageID ");
    if (showAdmissionType) {
        read.columns += QStringLiteral(", T.AdmissionType");
        read.joins += QStringLiteral(" LEFT OUTER JOIN Build_File..tbCoAdmissionType T On A.AdmissionTypeID = T.AdmissionTypeID ");
    }
    return read;
}

PatientBannerAsk PatientBannerAsk::now(const QString &IDNum)
{
    // The values are matched to the struct's fields by position. The last two are both bool, so
    // swapping them would still compile and would exchange the admission type with the balance.
    return {IDNum, StationName, Parameters().ShowAdmType(), Parameters().ShowOutstandingBalance()};
}

namespace {

// The banner from the admission's row; `balance` reads the outstanding
// balance (on the window's thread a failed read is reported and answers
// zero, off it the failure goes to the caller).
PatientBannerRows bannerRows(const db::Recordset &rows, const PatientBannerAsk &ask,
                             const std::function<QString()> &balance)
{
    PatientBannerRows read;
    read.transplant = rows.text(QStringLiteral("TransplantID"));
    read.dialysis = rows.text(QStringLiteral("DialysisID"));

    // The caption grows in a fixed order: the station, the package after 40 blanks, the VIP mark
    // after 10 blanks, then the admission type. A VIP in station "W1" without a package gets
    // "Nursing Services ( W1 )", ten blanks and "( Patient is Tagged As VIP PATIENT )".
    QString caption = QStringLiteral("Nursing Services ( ") + ask.stationName + QStringLiteral(" )");
    const QString package = rows.text(QStringLiteral("Package")).trimmed();
    if (!package.isEmpty())
        caption += QString(40, u' ') + QStringLiteral(" Executive Package Type : ") + package;
    if (lookups::toBoolean(rows.field(QStringLiteral("VIP"))))
        caption = caption.trimmed() + QString(10, u' ') + QStringLiteral("( Patient is Tagged As VIP PATIENT )");
    if (ask.showAdmissionType)
        caption += QStringLiteral(" Admission Type: ") + rows.text(QStringLiteral("AdmissionType"));
    read.banner.caption = caption;
    // `balance` is called only when the balance is to be shown, so a station that hides it costs
    // no extra read and cannot fail on one. `outstanding` then stays a null string.
    if (ask.showBalance)
        read.banner.outstanding = QStringLiteral("Outstanding Balance: Php ") + balance();
    return read;
}

db::Recordset bannerRow(const PatientBannerAsk &ask)
{
    const PatientBannerRead read = PatientBannerColumns(ask.showAdmissionType);
    // The admission's discharge date and room come along: a workspace
    // learns from its banner that another station discharged or moved
    // the patient.
    db::Sql sql(QStringLiteral("select ") + read.columns +
                QStringLiteral(", P.DcrDate AS AdmissionDcrDate, P.RoomID AS AdmissionRoomID "
                               "from PATIENT_DATA..tbPatient2 A ") +
                read.joins + QStringLiteral(" LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = A.IDNum "));
    sql.add(QStringLiteral(" Where A.IDNum = ?"), {ask.IDNum});
    return db::shared().query(sql);
}

} // namespace

std::optional<PatientBanner> GetPatientBannerInfo(const QString &IDNum)
{
    return PatientBannerFrom(bannerRow(PatientBannerAsk::now(IDNum)), IDNum);
}

std::optional<PatientBanner> PatientBannerFrom(const db::Recordset &rows, const QString &IDNum)
{
    if (rows.eof())
        return std::nullopt;
    // The admission's codes are taken before the balance is read, as a
    // balance that fails is reported and the banner still shown.
    RequestTransplant = rows.text(QStringLiteral("TransplantID"));
    RequestDialysis = rows.text(QStringLiteral("DialysisID"));
    // ApplyPatientBanner assigns the same two codes once more and derives the laboratory texts
    // from them. The settings are taken afresh here, while the row was read by the caller.
    return ApplyPatientBanner(
        bannerRows(rows, PatientBannerAsk::now(IDNum), [&IDNum] { return GetOutstandingBalance(IDNum); }));
}

std::optional<PatientBannerRows> ReadPatientBanner(const PatientBannerAsk &ask)
{
    const db::Recordset rows = bannerRow(ask);
    if (rows.eof())
        return std::nullopt;
    PatientBannerRows read = bannerRows(rows, ask, [&ask] { return ReadOutstandingBalance(ask.IDNum); });
    // These two columns are selected by bannerRow alone. They are read here and not in bannerRows,
    // which also serves rows from callers' own statements built with PatientBannerColumns.
    read.dischargeDate = rows.field(QStringLiteral("AdmissionDcrDate"));
    read.roomID = rows.text(QStringLiteral("AdmissionRoomID")).trimmed();
    return read;
}

PatientBanner ApplyPatientBanner(const PatientBannerRows &rows)
{
    RequestTransplant = rows.transplant;
    RequestDialysis = rows.dialysis;
    // Runs after the codes are set and trims them itself; the globals keep the text as the
    // database gave it.
    SetLabFormCategoryTexts(RequestTransplant, RequestDialysis);
    return rows.banner;
}

QString GetRoomClassification(const QString &roomID)
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {roomID.trimmed()});
    if (rows.eof())
        return {};
    return rows.text(QStringLiteral("RoomClassID"));
}

// The flag is tested before the room. isSpecial 0 with class "O" gives "A", while 1 or 9 gives "F"
// for an out-patient too. An in-patient with 0, a null flag, another number or no row at all falls
// through to the class of the room, which is itself empty when the room is unknown.
QString GetPatientType(const QString &IDNum, const QString &inOutClass, const QString &roomID)
{
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_PatientType"),
                                                          {IDNum.trimmed(), inOutClass.trimmed()});
    if (!rows.eof()) {
        const QVariant special = rows.field(QStringLiteral("isSpecial"));
        if (isNumber(special, 0) && inOutClass == QLatin1String("O"))
            return QStringLiteral("A");
        if (isNumber(special, 1) || isNumber(special, 9))
            return QStringLiteral("F");
    }
    return GetRoomClassification(roomID);
}

// The question stands apart so that a batch and GetRoomStation send the same statement; `top 1`
// limits the answer to one row.
db::Sql RoomStationQuestion(const QString &roomID)
{
    return db::Sql(QStringLiteral("SELECT top 1 STATIONID FROM BUILD_FILE..TBCOROOM WHERE ROOMID = ?"), {roomID.trimmed()});
}

QString GetRoomStation(const QString &roomID)
{
    const db::Recordset rows = db::shared().query(RoomStationQuestion(roomID));
    if (rows.eof())
        return {};
    return rows.text(QStringLiteral("StationID"));
}

// Selects a constant, since only the existence of a row counts. Requests in a status other than
// 'P' do not make the answer true.
bool HasPendingRoomTransfer(const QString &IDNum)
{
    return !db::shared()
                .query(QStringLiteral("SELECT 1 FROM STATION..tbRoomTransferRequest WHERE IDNUM = ? and recordstatus = 'P'"),
                       {IDNum})
                .eof();
}

bool HasAdmissionPackage(const QString &IDNum)
{
    // Raises when the database does not answer: never told as a patient
    // with no package tagged.
    return !db::shared()
                .query(QStringLiteral("SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = ? and "
                                      "isnull(PackageId,'') <> ''"),
                       {IDNum.trimmed()})
                .eof();
}

QString GetOldHospNum(const QString &hospNum)
{
    // The registration comes before the statement that calls the database function, in the same
    // order as in GetNBBFlag; keep it first.
    lookups::registerStandInFunctions();
    return lookups::firstText({QStringLiteral("Select PATIENT_DATA.dbo.fn_GetOldHospNum(?) As OldHospNum"), {hospNum.trimmed()}},
                     QStringLiteral("OldHospNum"));
}

// The test on OP.ERNUM in the WHERE clause also drops admissions whose OPDIDNUM finds no
// out-patient row, although the join is an outer one. A visit number is therefore returned only
// when that visit exists and carries an emergency-room number.
QString GetAdmittingOPDNo(const QString &IDNum)
{
    // A tag saved on the admission goes on this visit too: a read that
    // fails stops it, never reads as an admission that came through no
    // emergency room.
    return lookups::firstText({QStringLiteral("SELECT ISNULL(P.OPDIDNUM,'') AS OPDNo "
                                     "FROM PATIENT_DATA..TBPATIENT P "
                                     "LEFT OUTER JOIN PATIENT_DATA..TBOUTPATIENT OP ON OP.IDNUM = P.OPDIDNUM "
                                     "WHERE P.IDNUM = ? AND OP.ERNUM IS NOT NULL"),
                      {IDNum}},
                     QStringLiteral("OPDNo"));
}

QString GetERAdmittingOPDNo(const QString &IDNum)
{
    // The emergency-room record decides the fee and the consolidation of an
    // acknowledgement: a read the database does not answer stops it before
    // it writes, rather than acknowledge her as if she came without one.
    const db::Recordset record = db::shared().query(QStringLiteral("SELECT Isnull(OPDIDNum,'') AS OPDNo "
                                                                   "FROM Patient_Data..tbER_Admitting_Communication "
                                                                   "WHERE IDNum = ? and RecordStatus = 'S'"),
                                                    {IDNum});
    // A notice whose OPDIDNum is null or blank gives the same empty text as no notice in status
    // 'S', so callers cannot tell the two apart from the result.
    return record.eof() ? QString() : record.text(QStringLiteral("OPDNo")).trimmed();
}

// GetFinalDiagnosis and batches share this statement, and FinalDiagnosisFrom reads its result by
// column name, so a change to the selected column has to be made in both.
db::Sql FinalDiagnosisQuestion(const QString &IDNum)
{
    return {QStringLiteral("SELECT FinalDiagnosis FROM PATIENT_DATA..TBPATIENTHISTORY WHERE IDNUM = ?"), {IDNum}};
}

QString FinalDiagnosisFrom(const db::Recordset &rows)
{
    return rows.eof() ? QString() : rows.text(QStringLiteral("FinalDiagnosis"));
}

QString GetFinalDiagnosis(const QString &IDNum)
{
    return FinalDiagnosisFrom(db::shared().query(FinalDiagnosisQuestion(IDNum)));
}

QString GetAdmittingDiagnosis(const QString &IDNum)
{
    return lookups::firstText({QStringLiteral("SELECT AdmDiagnosis FROM PATIENT_DATA..TBPATIENTHISTORY WHERE IDNUM = ?"), {IDNum}},
                     QStringLiteral("AdmDiagnosis"));
}

QString GetPatientClass(const QString &IDNum)
{
    return lookups::firstText(
        {QStringLiteral("select isnull(PatientClass,'') as PatientClass from Patient_data..tbpatient2 where IDNUM = ?"), {IDNum}},
        QStringLiteral("PatientClass"));
}

bool IsInternationalPatient(const QString &IDNum)
{
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..CheckIfInternational"), {IDNum});
    // The comparison is exact: no row, "N" or a lower-case "y" all answer false.
    return !rows.eof() && rows.text(QStringLiteral("isInternational")) == QLatin1String("Y");
}

QString GetNBBFlag(const QString &IDNum)
{
    lookups::registerStandInFunctions();
    const db::Recordset rows =
        db::shared().query(QStringLiteral("Select Station.dbo.fn_NBBPatientFilter  (?) as isNBB"), {IDNum});
    // A missing row and a null both become "N". Any other value is passed on as the function
    // returned it.
    if (rows.eof() || rows.field(QStringLiteral("isNBB")).isNull())
        return QStringLiteral("N");
    return rows.text(QStringLiteral("isNBB"));
}

ZPackageCheck IsZPackagePatient(const QString &IDNum)
{
    ZPackageCheck answer;
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("Station..CheckZFirstPackagePx"), {IDNum});
    // The existence of a row alone decides the Z package; the transaction column is only carried
    // along and has no influence on the flag.
    if (!rows.eof()) {
        answer.zPackage = true;
        answer.lastPDTransaction = rows.text(QStringLiteral("LastPDTransaction"));
    }
    return answer;
}

bool IsCF4Required(const QString &IDNum)
{
    const QString start = Parameters().RequireCF4Start().trimmed();
    // An empty start setting switches the date test off, and the answer then depends on
    // IsValidPHICPatient alone.
    bool fromStart = start.isEmpty();
    if (!fromStart) {
        // Out-patient visits (numbers ending in "B") keep their own table;
        // the table name comes from this fixed pair, never from input.
        const QString table = IDNum.endsWith(u'B') ? QStringLiteral("tbOutPatient ") : QStringLiteral("tbPatient ");
        // Style 121 cut to ten characters gives the admission date as yyyy-mm-dd, whose text order
        // is also its date order. The setting must be written in the same form for the comparison
        // to hold. An admission on the start day itself counts. The table names end in a blank
        // because WHERE is appended directly to them.
        fromStart = !db::shared()
                         .query(QStringLiteral("SELECT 1 FROM Patient_Data..") + table
                                    + QStringLiteral("WHERE IDNum = ? AND CONVERT(varchar(10),AdmDate,121) >= ?"),
                                {IDNum, Parameters().RequireCF4Start()})
                         .eof();
    }
    // The insurance check runs only for an admission that passed the date test, which saves its
    // work for earlier ones.
    return fromStart && IsValidPHICPatient(IDNum);
}

void SetProgressBarRange(QProgressBar *bar, qint16 first, qint16 last)
{
    if (last == 0)
        return;
    // Both ends count as steps: 1 to 10 gives a maximum of 10, and 0 to 10 gives 11.
    const int maximum = int(last) - int(first) + 1;
    // From 0 to 32767 the maximum would be 32768, one beyond the 16-bit range, and error 6 is
    // raised. The test stands before the bar is touched, so a refused range leaves the bar as it
    // was.
    if (maximum < std::numeric_limits<qint16>::min() || maximum > std::numeric_limits<qint16>::max())
        throw db::DbError(QStringLiteral("Overflow"), QStringLiteral("SetProgressBarRange"), 6);
    bar->setMinimum(0);
    bar->setMaximum(maximum);
}

} // namespace modStart
