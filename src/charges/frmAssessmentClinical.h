#pragma once

// Assessment Entry For Clinical Department: the assessment of the charges of
// the clinical departments (laboratory, imaging, pharmacy and the like) for
// the patient in work. The workspace loads the departments that may assess
// the admission into lvwDepartments, shows the station's code in
// lblDeptCode, hands over the patient and shows the form modally.

#include "charges/AssessmentForm.h"

class frmAssessmentClinical : public AssessmentForm
{
    Q_OBJECT

public:
    explicit frmAssessmentClinical(QWidget *parent = nullptr);

    /// The entry grid's blank columns: hidden up to colLastHidden.
    enum { colLastHidden = 17, EntryColumnCount = 19 };

    /// Every filled line is a pharmacy ("PH") line; set by CheckPharmacyMix.
    bool PharmacyOnlyAssessment = false;
    /// True (after telling the nurse) when pharmacy lines and lines of other
    /// departments are mixed: the hospital numbers pharmacy slips apart.
    bool CheckPharmacyMix();

protected:
    bool PharmacyMixRefused() override { return CheckPharmacyMix(); }
    bool PharmacyOnly() const override { return PharmacyOnlyAssessment; }
};
