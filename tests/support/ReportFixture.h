#pragma once

#include "support/AppFixture.h"

#include "platform/db/DbError.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

/// The text of a PDF page (1-based; 0 = all pages), as a reader copies it.
inline QString pdfText(const QString &pdf, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(30000);
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

/// A station "4N" with four admitted patients and one discharged, and a
/// station "5N" with one, in a stand-in of their own; printing goes to a
/// PDF file of the test.
class ReportTest : public testsupport::AppTest
{
protected:
    ReportTest()
    {
        modStart::CompanyName = QStringLiteral("San Rafael General Hospital");
        modStart::CompanyAddress = QStringLiteral("12 Mabini Street, Dagupan City");
        report::setPrintToFileForTests(printed());
        report::setPrintQueueProbeForTests([](const QString &) { return 0; });
        seed();
    }
    ~ReportTest() override
    {
        report::setPrintToFileForTests({});
        report::setPrintQueueProbeForTests({});
    }

    QString printed() const { return dir.filePath(QStringLiteral("printed.pdf")); }
    static QString reportPath(const QString &file) { return sys::programFolder() + QStringLiteral("\\Reports\\") + file; }

    void patient(const QString &idNum, const QString &last, const QString &first, const QString &room,
                 const QVariant &dietId, const QVariant &levelOfCare, const QVariant &discharged = {})
    {
        const QString hospNum = QStringLiteral("H") + idNum;
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                  QVariantMap{{QStringLiteral("HospNum"), hospNum},
                              {QStringLiteral("LastName"), last},
                              {QStringLiteral("FirstName"), first},
                              {QStringLiteral("MiddleName"), QStringLiteral("Cruz")},
                              {QStringLiteral("Sex"), QStringLiteral("F")},
                              {QStringLiteral("BirthDate"), QStringLiteral("1980-05-01 00:00:00")},
                              {QStringLiteral("Address"), QStringLiteral("34 Rizal Avenue")},
                              {QStringLiteral("City"), QStringLiteral("Dagupan City")}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("HospNum"), hospNum},
                              {QStringLiteral("AdmDate"), QStringLiteral("2024-03-01 08:30:00")},
                              {QStringLiteral("DcrDate"), discharged},
                              {QStringLiteral("RoomID"), room},
                              {QStringLiteral("AttendingDr1"), QStringLiteral("D01")}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("HospNum"), hospNum},
                              {QStringLiteral("DietID"), dietId},
                              {QStringLiteral("DietRemarks"), dietId.isNull() ? QVariant() : QVariant(QStringLiteral("NO SWEETS"))},
                              {QStringLiteral("LevelOfCare"), levelOfCare}});
    }

    void seed()
    {
        for (const auto &[room, station] : {std::pair{"401", "4N"}, {"402", "4N"}, {"501", "5N"}})
            db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"),
                      QVariantMap{{QStringLiteral("RoomID"), QString::fromLatin1(room)},
                                  {QStringLiteral("StationID"), QString::fromLatin1(station)}});
        db.insert(QStringLiteral("BUILD_FILE..tbCoDiet"),
                  QList<QVariantMap>{{{QStringLiteral("DietID"), QStringLiteral("LS")}, {QStringLiteral("Diet"), QStringLiteral("LOW SALT")}},
                                     {{QStringLiteral("DietID"), QStringLiteral("DB")}, {QStringLiteral("Diet"), QStringLiteral("DIABETIC")}}});
        db.insert(QStringLiteral("BUILD_FILE..tbCoDoctor"),
                  QVariantMap{{QStringLiteral("DoctorID"), QStringLiteral("D01")},
                              {QStringLiteral("LastName"), QStringLiteral("Villanueva")},
                              {QStringLiteral("FirstName"), QStringLiteral("Ramon")}});
        patient(QStringLiteral("24001"), QStringLiteral("Bautista"), QStringLiteral("Ana"), QStringLiteral("401"),
                QStringLiteral("LS"), QStringLiteral("LEVEL 1"));
        patient(QStringLiteral("24002"), QStringLiteral("Castillo"), QStringLiteral("Ben"), QStringLiteral("402"),
                QStringLiteral("LS"), QStringLiteral("LEVEL 2"));
        patient(QStringLiteral("24003"), QStringLiteral("Domingo"), QStringLiteral("Carla"), QStringLiteral("402"),
                QStringLiteral("DB"), QStringLiteral("LEVEL 2"));
        patient(QStringLiteral("24004"), QStringLiteral("Espiritu"), QStringLiteral("Dante"), QStringLiteral("401"),
                QVariant(), QVariant());
        patient(QStringLiteral("24005"), QStringLiteral("Fernandez"), QStringLiteral("Elsa"), QStringLiteral("401"),
                QStringLiteral("DB"), QStringLiteral("LEVEL 3"), QStringLiteral("2024-03-05 10:00:00"));
        patient(QStringLiteral("24006"), QStringLiteral("Gonzales"), QStringLiteral("Fe"), QStringLiteral("501"),
                QStringLiteral("DB"), QStringLiteral("LEVEL 3"));
    }
};
