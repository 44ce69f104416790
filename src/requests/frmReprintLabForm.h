#pragma once

// "List of Requested Laboratory Exams": the laboratory requests of one
// admission sent from this station, STAT or routine. "&Reprint" on a request
// stages the whole printed batch it belongs to again under the nurse who
// signs it and shows the request form ("REPRINT LABORATORY REQUEST FORM"). The
// patient list sets PxName and SetIDNum from its chosen row and shows it
// modally.

#include "requests/LabReprintList.h"

class frmReprintLabForm : public LabReprintList
{
    Q_OBJECT

public:
    explicit frmReprintLabForm(QWidget *parent = nullptr);

    /// The patient's name as the list shows it, for the caption and the form.
    QString PxName;
    /// The admission whose requests are listed.
    QString SetIDNum;

    // The list: 1 code, 2 description, 3 request date, 4 requested by,
    // 5 section, 6 "STAT"/"ROUTINE", 7 specimen, 8 request (hidden), 9 the
    // printed batch's key (hidden), 10 charge slip (hidden), 11 remarks. One
    // empty row after the last request, current after a load.

    void Form_Load() override;

private:
    void Reprint() override;
    void SetupLabListGrid();
    /// Stages the chosen request's batch again under the nurse who signed
    /// the reprint and shows its form.
    void SaveLabRequestForm(const QString &userId);
    void PrintLabRequestForm(const QString &Type, const QString &Section, const QString &ChargeSlip,
                             const QString &DoctorName, const QString &userId);
};
