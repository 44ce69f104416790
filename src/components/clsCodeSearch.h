#pragma once

#include "components/CompanionComponent.h"

#include <QString>

class QLineEdit;

/// The diet a diet search picked.
struct clsDietRecord
{
    QString Diet;
    /// The diet's code.
    QString ResultCode;
    /// The diet's own remarks from the code table (may be empty).
    QString Remarks;
};

/// The doctor a doctor search picked.
struct clsDoctorRecord
{
    /// The doctor's code.
    QString ResultCode;
    QString LastName;
    QString FirstName;
    QString MiddleName;
};

/// A code-table row's prices by rate letter: room classes A to G, H for HMO
/// patients, I for the hospital's special rate; and whether the price is
/// fixed ("Y") or typed by the nurse ("N").
struct clsRates
{
    double RateA = 0, RateB = 0, RateC = 0, RateD = 0, RateE = 0, RateF = 0, RateG = 0, RateH = 0, RateI = 0;
    QString FixRate;
    /// The price of a rate letter; 0 for a letter outside A to I.
    double rate(const QString &letter) const;
};

/// The item of a section's other revenue (the operating room's procedures,
/// the nursing services) that a search picked.
struct clsOtherRevenueRecord : clsRates
{
    /// The item's code.
    QString ResultCode;
    QString OtherRevenue;
};

/// The heart-station exam a search picked.
struct clsHSExamRecord : clsRates
{
    QString ResultCode;
    QString HSExam;
};

/// The exam of a department's catalogue that a search picked; each
/// department's record names the exam's name field after its catalogue.
struct clsLabExamRecord : clsRates
{
    QString ResultCode;
    QString LabExam;
    /// The laboratory section that performs the exam.
    QString LabSectionID;
};
struct clsXrayExamRecord : clsRates
{
    QString ResultCode;
    QString XrayExam;
};
struct clsUltrasoundRecord : clsRates
{
    QString ResultCode;
    QString UltraExam;
};
struct clsCTExamRecord : clsRates
{
    QString ResultCode;
    QString CTExam;
};
struct clsNuclearExamRecord : clsRates
{
    QString ResultCode;
    QString NuclearExam;
};
struct clsPTExamRecord : clsRates
{
    QString ResultCode;
    QString PTExam;
};
struct clsRTSExamRecord : clsRates
{
    QString ResultCode;
    QString RTSExam;
};

/// The service (a specialization) a search picked.
struct clsServiceRecord
{
    /// The service's code.
    QString ResultCode;
    QString Service;
};

/// The dosage a search picked.
struct clsDosageRecord
{
    /// The dosage's ID.
    QString ResultCode;
    QString Dosage;
    /// Doses a day; a medicine charged with its dosage takes it as quantity.
    double Frequency = 0;
};

/// The nurse station a station search picked.
struct clsStationListing
{
    /// The station's code.
    QString ResultCode;
    QString Station;
};

/// The code search component: searches the hospital's code tables (doctors,
/// revenue codes, sections, diets, dosages) for the entry forms.
class clsCodeSearch : public CompanionComponent
{
public:
    /// The listings SearchListing offers, by kind.
    enum ListingKind : int {
        ListDoctors = 1,
        ListDiets = 6,
        ListServices = 9,
        ListStations = 10,
        ListCTExams = 14,
        ListDosages = 16,
        ListHSExams = 17,
        ListLabExams = 18,
        ListNuclearExams = 20,
        ListOtherRevenue = 21,
        ListPTExams = 23,
        ListRTSExams = 25,
        ListUltrasoundExams = 27,
        ListXrayExams = 29,
    };

    QString className() const override { return QStringLiteral("clsCodeSearch"); }
    std::span<const ComponentMember> members() const override;

    QString MTS_Server() const { return m_mtsServer; }
    void setMTS_Server(const QString &serverName) { m_mtsServer = serverName; }
    bool SearchMode() const { return m_searchMode; }
    void setSearchMode(bool searchMode) { m_searchMode = searchMode; }
    /// Prepares the component's inner search classes; called once before the
    /// connection is assigned.
    virtual void Initialize_Classes();
    bool classesInitialized() const { return m_classesInitialized; }
    db::Connection *Connection() const { return connection(); }
    void setConnection(db::Connection *connection) { CompanionComponent::setConnection(connection); }
    /// The hospital's name, printed on the search lists.
    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString &companyName) { m_companyName = companyName; }

    /// Lets the nurse pick a row of the listing `kind` whose name begins
    /// with `text` (all rows for an empty text); the services and heart-
    /// station exams are also found by their exact code. The exam catalogues
    /// of the department entry form (laboratory, x-ray, ultrasound, CT,
    /// nuclear medicine, rehabilitation, pulmonary) take an exam whose code
    /// is the text, or the only exam found, without showing the list, and
    /// say so in a box when nothing is found. Answers true when she
    /// picked one; the record of the kind (DietRecord for diets) then holds
    /// it, and otherwise keeps the last pick. A kind the component does not
    /// list raises std::invalid_argument; a failed read raises db::DbError.
    virtual bool SearchListing(const QString &text, int kind);
    const clsDietRecord &DietRecord() const { return m_dietRecord; }
    const clsDoctorRecord &DoctorRecord() const { return m_doctorRecord; }
    /// The active doctor whose code is `code` exactly, without a list, into
    /// DoctorRecord(); false when no such doctor is listed.
    bool FindDoctor(const QString &code);
    /// A doctor's code typed in `box` and never entered, taken at Save as
    /// Enter would take it: the doctor whose code it is, else the list from
    /// what it begins. True with the doctor in DoctorRecord(); false, with
    /// nothing chosen, after saying that no doctor has the code typed in
    /// `boxName` and putting the nurse back in the box, her code selected.
    bool TakeOpenDoctorCode(QLineEdit *box, const QString &boxName);
    const clsOtherRevenueRecord &OtherRevenueRecord() const { return m_otherRevenueRecord; }
    const clsHSExamRecord &HSExamRecord() const { return m_hsExamRecord; }
    const clsDosageRecord &DosageRecord() const { return m_dosageRecord; }
    const clsServiceRecord &ServiceRecord() const { return m_serviceRecord; }
    const clsLabExamRecord &LabExamRecord() const { return m_labExamRecord; }
    const clsXrayExamRecord &XrayExamRecord() const { return m_xrayExamRecord; }
    const clsUltrasoundRecord &UltrasoundRecord() const { return m_ultrasoundRecord; }
    const clsCTExamRecord &CTExamRecord() const { return m_ctExamRecord; }
    const clsNuclearExamRecord &NuclearExamRecord() const { return m_nuclearExamRecord; }
    const clsPTExamRecord &PTExamRecord() const { return m_ptExamRecord; }
    const clsRTSExamRecord &RTSExamRecord() const { return m_rtsExamRecord; }
    const clsStationListing &StationRecord() const { return m_stationRecord; }
    /// The section whose items the other-revenue listing offers ("OR", "NS").
    QString OtherSectionID() const { return m_otherSectionID; }
    void setOtherSectionID(const QString &sectionID) { m_otherSectionID = sectionID; }

private:
    /// The exam catalogues' searches (kinds 14, 18, 20, 23, 25, 27 and 29).
    bool SearchExamCatalogue(const QString &text, int kind, db::Connection &database);

    clsDietRecord m_dietRecord;
    clsDoctorRecord m_doctorRecord;
    clsOtherRevenueRecord m_otherRevenueRecord;
    clsHSExamRecord m_hsExamRecord;
    clsDosageRecord m_dosageRecord;
    clsServiceRecord m_serviceRecord;
    clsStationListing m_stationRecord;
    clsLabExamRecord m_labExamRecord;
    clsXrayExamRecord m_xrayExamRecord;
    clsUltrasoundRecord m_ultrasoundRecord;
    clsCTExamRecord m_ctExamRecord;
    clsNuclearExamRecord m_nuclearExamRecord;
    clsPTExamRecord m_ptExamRecord;
    clsRTSExamRecord m_rtsExamRecord;
    QString m_otherSectionID;
    QString m_mtsServer;
    bool m_searchMode = false;
    bool m_classesInitialized = false;
    QString m_companyName;
};
