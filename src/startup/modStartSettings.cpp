#include "startup/modStartSettings.h"
#include "startup/ServerDateQuestion.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "startup/HospitalSettingsRead.h"
#include "platform/db/DbError.h"
#include "platform/ui/NumberKind.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartUser.h"

#include <QLoggingCategory>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace modStart {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "station.settings")

std::unique_ptr<clsParameters> &parametersInstance()
{
    static std::unique_ptr<clsParameters> instance;
    return instance;
}

// Dates come back as date values from SQL Server and as ISO text from the
// embedded database; a time of day alone is taken on the day the hospital's
// programs use for bare times.
QDateTime toDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    for (const auto &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                               QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                               QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    for (const auto &format : {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(text, format);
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
    if (rows.hasField(QStringLiteral("Clientname")))
        ClientName = rows.text(QStringLiteral("Clientname")).toUpper();
    if (rows.hasField(QStringLiteral("CutoffClearanceTime"))) {
        const QDateTime cutoff = toDateTime(rows.field(QStringLiteral("CutoffClearanceTime")));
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
        if (ok)
            CashStatRate = rate;
    }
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

// A settings table the hospital's server refuses (one its database does not
// have) never stops the station: its settings keep their reset values and
// the IT staff find why in the log. A database that does not answer is no
// such refusal: the settings would read as switched off, and a rule they
// switch on would go unchecked, so it goes on to the caller, which tells it.
db::Recordset readSettingsTable(const char *what, const std::function<db::Recordset()> &read)
{
    return ui::exceptDatabaseFaults(read, [what](const std::exception &error) {
        qCWarning(lcSettings).noquote() << what << "not loaded:" << QString::fromUtf8(error.what());
        return db::Recordset();
    });
}

// The hospital's row, the server's clock with it, and the nursing settings.
db::Sql hospitalInfoQuestion()
{
    return db::Sql(QStringLiteral("Select GETDATE() AS ServerNowForSettings, * from patient_data..tbHospitalInfo"));
}

db::Sql nursingSettingsQuestion()
{
    return db::Sql(QStringLiteral("Select * from STATION..tbNursing_Settings"));
}

} // namespace

clsParameters &Parameters()
{
    auto &instance = parametersInstance();
    if (!instance)
        instance = std::make_unique<clsParameters>();
    return *instance;
}

namespace {
// The server's clock as the last settings read brought it, and the
// computer's monotonic clock at that moment.
QDateTime settingsServerNow;
qint64 settingsServerNowAt = 0;
} // namespace

db::Sql ServerDateQuestion()
{
    return db::Sql(QStringLiteral("select GETDATE() AS Tdate"));
}

QDateTime ReadServerDate()
{
    return ServerDateFrom(db::shared().query(ServerDateQuestion()));
}

QDateTime ServerDateFrom(const db::Recordset &rows)
{
    const QDateTime now = toDateTime(rows.field(QStringLiteral("Tdate")));
    if (!now.isValid())
        throw db::DbError(QStringLiteral("The server did not give its date and time."), QStringLiteral("GetServerDate"));
    return now;
}

void GetServerDate()
{
    ServerDate = ReadServerDate();
}

void GetServerDateUnlessJustRead()
{
    // A patient's opening reads the settings and then sets its clocks from
    // the server: the settings read of that same moment brought the time.
    constexpr qint64 justNowMs = 1000;
    const qint64 age = db::Clock::steadyMs() - settingsServerNowAt;
    if (settingsServerNow.isValid() && age >= 0 && age < justNowMs) {
        ServerDate = settingsServerNow.addMSecs(age);
        settingsServerNow = {};
        return;
    }
    GetServerDate();
}

void LoadHospitalSettings()
{
    // Every table is read before any setting changes: a read the database
    // does not answer leaves the settings as they were.
    // The server's clock comes along with the hospital's row.
    // The three tables in one trip. A table the hospital's server lacks (or
    // refuses) fails that trip: each is then read alone, so that the others
    // still count and the one missing is skipped and logged.
    const std::optional<QList<db::Recordset>> together = ui::exceptDatabaseFaults(
        []() -> std::optional<QList<db::Recordset>> {
            db::Batch batch(db::shared());
            AskHospitalSettings(batch);
            return batch.answerEach({"settings tables", "tables", QStringLiteral("STATION..tbNursing_Settings")});
        },
        [](const std::exception &) -> std::optional<QList<db::Recordset>> { return std::nullopt; });
    const db::Recordset hospital = together ? together->at(0) : readSettingsTable("Hospital information", [] {
        return db::shared().query(hospitalInfoQuestion());
    });
    const db::Recordset nursing = together ? together->at(1) : readSettingsTable("Nursing settings", [] {
        return db::shared().query(nursingSettingsQuestion());
    });
    const db::Recordset named =
        together ? together->at(2) : readSettingsTable("Named settings", [] { return clsParameters::ReadParameterRows(); });
    ApplyHospitalSettings(hospital, nursing, named);
}

db::Sql ParameterRowsQuestion()
{
    return db::Sql(QStringLiteral("select * from STATION..tbNurseSetup where status = ?"), {QStringLiteral("1")});
}

void AskHospitalSettings(db::Batch &batch)
{
    batch.add(hospitalInfoQuestion()).add(nursingSettingsQuestion()).add(ParameterRowsQuestion());
}

void ApplyHospitalSettings(const db::Recordset &hospital, const db::Recordset &nursing, const db::Recordset &named)
{
#define X(global, column) global = false;
    MODSTART_HOSPITALINFO_FLAGS(X)
    MODSTART_NURSING_FLAGS(X)
#undef X
    PSIOxygenComputationType = 0;
    AssessmentMaxItems = 0;
    RateForClinicalAssessment = QStringLiteral("A");
    HalcretClient = false;

    settingsServerNow = {};
    if (!hospital.eof()) {
        readHospitalInfo(hospital);
        settingsServerNow = toDateTime(hospital.field(QStringLiteral("ServerNowForSettings")));
        settingsServerNowAt = db::Clock::steadyMs();
    }
    if (ClientName == QLatin1String("HALCRET"))
        HalcretClient = true;
    if (!nursing.eof())
        readNursingSettings(nursing);
    // The named settings have the last word on the flags they also set.
    Parameters().LoadParameters(named);

    // The largest quantity and amount a nurse may type; a limit set below
    // one would refuse every entry, so it keeps the default.
    ui::HospitalLimits limits;
    if (Parameters().MaxEntryQuantity() >= 1)
        limits.quantity = Parameters().MaxEntryQuantity();
    if (Parameters().MaxEntryAmount() >= 1)
        limits.amount = Parameters().MaxEntryAmount() + 0.99;
    limits.fractions = Parameters().AllowDecimalQty();
    ui::setHospitalLimits(limits);
    // The vital signs a nurse charts are bounded by the hospital's own
    // settings of them, never by a billing limit.
    ui::setVitalSignLimits({double(Parameters().SystolicMax()), double(Parameters().DiastolicMin()),
                            double(Parameters().MaxRespiratoryRate())});
}

namespace detail {
void dropParameters()
{
    parametersInstance().reset();
}
} // namespace detail

} // namespace modStart
