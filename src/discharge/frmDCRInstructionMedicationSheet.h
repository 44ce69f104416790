#pragma once

// The discharge instructions and take-home medication sheet, in the four
// versions the hospitals use. Opened from the patient list's button (with
// DcrFromDischargeOrder false), each starts from its list of the station's
// patients due for instructions.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmDCRInstructionMedicationSheetBase : public StationNoticeList
{
public:
    frmDCRInstructionMedicationSheetBase(const QString &formName, QWidget *parent)
        : StationNoticeList(formName, QStringLiteral("Discharge Instructions and Medication Sheet"),
                            QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
    }
};

class frmDCRInstructionMedicationSheet : public frmDCRInstructionMedicationSheetBase
{
public:
    explicit frmDCRInstructionMedicationSheet(QWidget *parent = nullptr)
        : frmDCRInstructionMedicationSheetBase(QStringLiteral("frmDCRInstructionMedicationSheet"), parent)
    {
    }
};

class frmDCRInstructionMedicationSheetNew : public frmDCRInstructionMedicationSheetBase
{
public:
    explicit frmDCRInstructionMedicationSheetNew(QWidget *parent = nullptr)
        : frmDCRInstructionMedicationSheetBase(QStringLiteral("frmDCRInstructionMedicationSheetNew"), parent)
    {
    }
};

class frmDCRInstructionMedicationSheetV3 : public frmDCRInstructionMedicationSheetBase
{
public:
    explicit frmDCRInstructionMedicationSheetV3(QWidget *parent = nullptr)
        : frmDCRInstructionMedicationSheetBase(QStringLiteral("frmDCRInstructionMedicationSheetV3"), parent)
    {
    }
};

class frmDCRInstructionMedicationSheetPEL : public frmDCRInstructionMedicationSheetBase
{
public:
    explicit frmDCRInstructionMedicationSheetPEL(QWidget *parent = nullptr)
        : frmDCRInstructionMedicationSheetBase(QStringLiteral("frmDCRInstructionMedicationSheetPEL"), parent)
    {
    }
};
