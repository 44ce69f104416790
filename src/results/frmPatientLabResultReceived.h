#pragma once

#include "platform/ui/Forms.h"

/// The current admissions whose laboratory results the station received;
/// shown modally with nothing set. The list comes with the laboratory work.
class frmPatientLabResultReceived : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPatientLabResultReceived(QWidget *parent = nullptr);
};
