// The patient value of an admission, made with no workspace open: every field
// the workspace's patient load fills, for an in-patient already discharged,
// an out-patient visit, company and HMO accounts, an admission without a
// history row and a patient without a birth date; and nothing of the
// start-up's record of the patient in work changes.

#include "LookupsFixture.h"

#include "components/clsPatientSearch.h"
#include "lookups/PatientValue.h"
#include "startup/modStartComponents.h"
#include "startup/modStartPatient.h"
#include "startup/modStartUser.h"

namespace {

class PatientValueTest : public LookupsTest
{
protected:
    PatientValueTest() : LookupsTest(true)
    {
        modStart::StationID = QStringLiteral("3MW");
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
    }
    ~PatientValueTest() override { modStart::PatientSearch.reset(); }

    void master(const QString &hospNum, const QVariantMap &columns)
    {
        QVariantMap row = columns;
        row.insert(QStringLiteral("HospNum"), hospNum);
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"), row);
    }
};

QString dateText(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QStringLiteral("null");
}

/// The value's fields in the groups the cases give them.
QStringList groups(const PatientInWork &p)
{
    return {p.IdNum + u'|' + p.HospNum + u'|' + p.StationID,
            p.LastName + u'|' + p.FirstName + u'|' + p.MiddleName,
            QStringList{p.Sex, p.CivilStatus, dateText(p.BirthDate), p.Age}.join(u'|'),
            p.Address + u'|' + p.BloodType + u'|' + p.Diet,
            p.AttendingDoctor + u'|' + p.SecondAttendingDoctor + u'|' + p.AdmittingDoctor,
            p.RoomID + u'|' + p.RoomClassID + u'|' + p.RequestRoomClassID,
            dateText(p.AdmissionDate) + u'|' + dateText(p.DischargeDate) + u'|' + dateText(p.BillingDate),
            p.AdmittingDiagnosis + u'|' + p.Height + u'|' + p.Weight,
            p.Account};
}

TEST_F(PatientValueTest, TheValueOfAnAdmissionHoldsWhatTheWorkspaceShowsAndSetsNoGlobal)
{
    // HMO patients are priced at their room's class marked "S".
    setting(QStringLiteral("EnableNurseHMORate"), QStringLiteral("1"));
    setting(QStringLiteral("NurseHMORateByRoomClass"), QStringLiteral("1"));

    // Discharged two days ago; billing has closed the account. The names
    // carry the padding of fixed-width columns and a typed leading blank.
    master(QStringLiteral("00999101"), {{"LastName", "DELGADO   "}, {"FirstName", " MARIA  "}, {"MiddleName", "SANTOS"},
                                        {"Sex", "F"}, {"CivilStatus", "MARRIED"}, {"BirthDate", "1980-05-20 00:00:00"},
                                        {"BloodType", "O+"}, {"Address", "12 ACACIA ST."}, {"City", "QUEZON CITY"},
                                        {"Province", "METRO MANILA"}, {"ZipCode", "1100"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QVariantMap{{"IDNum", "2619101"}, {"HospNum", "00999101"}, {"AdmDate", "2026-12-01 09:15:00"},
                          {"DcrDate", "2026-12-10 14:00:00"}, {"BillingDate", "2026-12-10 16:30:00"}, {"RoomID", "306"},
                          {"AccountNum", "00999101"}, {"AttendingDr1", "D0101"}, {"AttendingDr2", "D0102"},
                          {"AdmittingDr", "D0103"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatientHistory"),
              QVariantMap{{"IDNum", "2619101"}, {"HospNum", "00999101"}, {"ADMDiagnosis", "PNEUMONIA"}, {"Height", 158},
                          {"Weight", 61.5}});
    // An out-patient visit: no room, one doctor, no account of its own.
    master(QStringLiteral("00999102"), {{"LastName", "LIM"}, {"FirstName", "JOSE"}, {"MiddleName", ""}, {"Sex", "M"},
                                        {"CivilStatus", "SINGLE"}, {"BirthDate", "1990-01-15 00:00:00"},
                                        {"Address", "8 MABINI ST."}});
    db.insert(QStringLiteral("PATIENT_DATA..tbOutPatient"),
              QVariantMap{{"IDNum", "2609101B"}, {"HospNum", "00999102"}, {"AdmDate", "2026-12-12 08:10:00"},
                          {"AccountNum", "00999102"}, {"AttendingDr1", "D0104"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbOutPatientHistory"),
              QVariantMap{{"IDNum", "2609101B"}, {"HospNum", "00999102"}, {"ADMDiagnosis", "ACUTE GASTROENTERITIS"}});
    // Carried by an HMO, the rest by a company.
    master(QStringLiteral("00999103"), {{"LastName", "TAN"}, {"FirstName", "ROSA"}, {"MiddleName", "LEE"}, {"Sex", "F"},
                                        {"CivilStatus", "WIDOWED"}, {"BirthDate", "1950-12-12 00:00:00"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QVariantMap{{"IDNum", "2619103"}, {"HospNum", "00999103"}, {"AdmDate", "2026-12-11 22:00:00"},
                          {"RoomID", "411"}, {"AccountNum", "C0003"}, {"AccountNumII", "C0002"}, {"AttendingDr1", "D0102"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatientHistory"),
              QVariantMap{{"IDNum", "2619103"}, {"HospNum", "00999103"}, {"ADMDiagnosis", "HIP FRACTURE"}, {"Height", 150},
                          {"Weight", 0}});
    // A company account with the patient's own as the second; no history row.
    master(QStringLiteral("00999104"), {{"LastName", "REYES"}, {"FirstName", "PAOLO"}, {"Sex", "M"},
                                        {"BirthDate", "2001-03-04 00:00:00"}, {"BloodType", "B-"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QVariantMap{{"IDNum", "2619104"}, {"HospNum", "00999104"}, {"AdmDate", "2026-12-12 07:00:00"},
                          {"RoomID", "306"}, {"AccountNum", "C0002"}, {"AccountNumII", "00999104"}});
    // The master has no birth date.
    master(QStringLiteral("00999105"), {{"LastName", "CRUZ"}, {"FirstName", "BABY BOY"}, {"Sex", "M"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QVariantMap{{"IDNum", "2619105"}, {"HospNum", "00999105"}, {"AdmDate", "2026-12-12 06:45:00"},
                          {"RoomID", "306"}, {"AccountNum", "00999105"}, {"AttendingDr1", "D0101"}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatientHistory"),
              QVariantMap{{"IDNum", "2619105"}, {"HospNum", "00999105"}, {"ADMDiagnosis", "NEWBORN"}});

    // The workspace has another patient open: its record stays as it is.
    modStart::PatientFullName = QStringLiteral("OPEN PATIENT");
    modStart::RoomClassID = QStringLiteral("B");
    modStart::RequestRoomClassID = QStringLiteral("B");
    modStart::PatientRoomRate = 2200;
    modStart::AttendingDoctorCode = QStringLiteral("D0105");
    modStart::PatientAccountName = QStringLiteral("PERSONAL");
    modStart::PatientAddress = QStringLiteral("OPEN ADDRESS");
    modStart::PatientCompleteAddress = QStringLiteral("OPEN ADDRESS");
    modStart::PatientDietID = QStringLiteral("D1");
    const auto record = [] {
        return QStringList{modStart::PatientFullName, modStart::RoomClassID, modStart::RequestRoomClassID,
                           QString::number(modStart::PatientRoomRate), modStart::AttendingDoctorCode,
                           modStart::PatientAccountName, modStart::PatientAddress, modStart::PatientCompleteAddress,
                           modStart::PatientDietID, modStart::StationID};
    };
    const QStringList before = record();

    const QString zero = QStringLiteral("1899-12-30 00:00:00");
    struct Case
    {
        const char *idNum;
        QStringList expected;
    };
    const Case cases[] = {
        {"2619101",
         {"2619101|00999101|3MW", "DELGADO| MARIA|SANTOS", "F|MARRIED|1980-05-20 00:00:00|46",
          "12 ACACIA ST., QUEZON CITY, METRO MANILA, 1100|O+|",
          "ASHCROFT, MIRIAM LOUISE|BRANDT, OLIVER KEITH|CASTELLANO, RUTH ELENA", "306|A|A",
          "2026-12-01 09:15:00|2026-12-10 14:00:00|2026-12-10 16:30:00", "PNEUMONIA|158|61.5", "PERSONAL"}},
        {"2609101B",
         {"2609101B|00999102|3MW", "LIM|JOSE|", "M|SINGLE|1990-01-15 00:00:00|36", "8 MABINI ST.||",
          "DELACROIX, SIMON PAUL||", "||", "2026-12-12 08:10:00|" + zero + "|null", "ACUTE GASTROENTERITIS||", ""}},
        {"2619103",
         {"2619103|00999103|3MW", "TAN|ROSA|LEE", "F|WIDOWED|1950-12-12 00:00:00|75", "||", "BRANDT, OLIVER KEITH||",
          "411|H|CS", "2026-12-11 22:00:00|" + zero + "|null", "HIP FRACTURE|150|0",
          "HARBORLINE HMO/RIVERSIDE MANUFACTURING CO."}},
        {"2619104",
         {"2619104|00999104|3MW", "REYES|PAOLO|", "M||2001-03-04 00:00:00|25", "|B-|", "||", "306|A|A",
          "2026-12-12 07:00:00|" + zero + "|null", "||", "RIVERSIDE MANUFACTURING CO./PERSONAL"}},
        {"2619105",
         {"2619105|00999105|3MW", "CRUZ|BABY BOY|", "M||" + zero + "|", "||", "ASHCROFT, MIRIAM LOUISE||", "306|A|A",
          "2026-12-12 06:45:00|" + zero + "|null", "NEWBORN||", "PERSONAL"}},
    };
    clsPatientSearch &search = *modStart::PatientSearch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        ASSERT_TRUE(search.ValidateAdmission(QLatin1String(c.idNum)));
        const PatientInWork value = lookups::patientValue(search.Admission(), &search.PatientMaster());
        EXPECT_EQ(groups(value), c.expected);
        EXPECT_EQ(record(), before);
        // Without the master the address and the blood type stay empty.
        const PatientInWork withoutMaster = lookups::patientValue(search.Admission(), nullptr);
        EXPECT_EQ(withoutMaster.Address + withoutMaster.BloodType, QString());
        EXPECT_EQ(groups(withoutMaster).mid(4), c.expected.mid(4));
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
