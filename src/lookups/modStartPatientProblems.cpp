#include "lookups/modStartPatientProblems.h"

#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"

namespace modStart {

QString GetPatientPrecautions(const QString &IDNum)
{
    // Out-patient visits keep their own history table; the table comes from
    // this fixed pair, never from input.
    const QString table = IDNum.endsWith(u'B') ? QStringLiteral("PATIENT_DATA..tbOutpatientHistory")
                                               : QStringLiteral("PATIENT_DATA..tbpatientHistory");
    return lookups::firstText({QStringLiteral(" select CASE WHEN LEN(CAST(Precautions AS VARCHAR(MAX))) < 3 THEN '' ELSE Precautions END "
                                     "[Precautions] from %1 Where IDNum = ?")
                          .arg(table),
                      {IDNum.trimmed()}},
                     QStringLiteral("Precautions"));
}

qint32 PrecautionColorFromText(const QVariant &colorText)
{
    if (colorText.isNull())
        return DefaultPrecautionColor;
    return lookups::toLong(lookups::colorValue(colorText.toString()));
}

qint32 GetPrecautionColor(const QString &precautionID)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select Color From Build_File..tbCoPrecautions Where PrecautionID = ?"), {precautionID});
    return rows.eof() ? DefaultPrecautionColor : PrecautionColorFromText(rows.text(QStringLiteral("Color")));
}

QString GetPrecautionText(const QString &precautionID)
{
    return lookups::firstText({QStringLiteral("Select Precaution From Build_File..tbCoPrecautions Where PrecautionID = ?"), {precautionID}},
                     QStringLiteral("Precaution"));
}

QString GetPatientPrecautions(const QString &IDNum, const clsAdmission *admission)
{
    // An in-patient's precautions come with the admission just read; an
    // out-patient visit keeps its own history.
    if (!admission || IDNum.trimmed().endsWith(u'B', Qt::CaseInsensitive) ||
        admission->IDNumber().trimmed() != IDNum.trimmed())
        return GetPatientPrecautions(IDNum);
    // The same rule as the server's: under three characters, not counting
    // trailing blanks, is no precaution.
    const QString precautions = admission->History().Precautions;
    QString withoutTrailing = precautions;
    while (!withoutTrailing.isEmpty() && withoutTrailing.back() == u' ')
        withoutTrailing.chop(1);
    return withoutTrailing.size() < 3 ? QString() : precautions;
}

QString LatestPatientProblemSelect(const QString &admission)
{
    return QStringLiteral("(SELECT top 1 PB.DESCRIPTION FROM STATION..tbPatientProblem PA "
                          "LEFT OUTER JOIN Build_File..tbPatientProblem PB ON PA.PPCODE = PB.PPCODE "
                          "WHERE PA.idnum = %1 ORDER BY PA.StartDate DESC)")
        .arg(admission);
}

QString GetLatestPatientProblem(const QString &IDNum)
{
    const db::Recordset rows =
        db::shared().query(QStringLiteral("SELECT ") + LatestPatientProblemSelect(QStringLiteral("?")) +
                               QStringLiteral(" as Description"),
                           {IDNum});
    return rows.eof() ? QString() : rows.text(QStringLiteral("Description"));
}

QString GetPatientProblemCode(const QString &description)
{
    const db::Recordset rows = db::shared().query(QStringLiteral("SELECT PPCODE "
                                                                 "FROM BUILD_FILE..tbPatientProblem "
                                                                 "WHERE Description = ?"),
                                                  {description});
    if (!rows.eof())
        return rows.text(QStringLiteral("PPCODE"));
    ui::MsgBox(QStringLiteral("Invalid selection for Patient Problem."), ui::vbCritical | ui::vbOKOnly,
               QStringLiteral("Notification"));
    return {};
}

bool HasSeparateClaimProblem(const QString &IDNum)
{
    return !db::shared()
                .query(QStringLiteral("SELECT 1 "
                                      "FROM STATION..tbpatientProblem A "
                                      "LEFT OUTER JOIN BUILD_FILE..tbpatientProblem B "
                                      "on A.PPcode = B.PPCode "
                                      "WHERE A.idnum = ? "
                                      "AND B.AllowSeparateClaim = '1'"),
                       {IDNum})
                .eof();
}

} // namespace modStart
