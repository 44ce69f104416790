#pragma once

#include "platform/ui/Forms.h"

class QLineEdit;

/// The authorization for surgical treatment: the caller sets txtPx (the
/// patient's name) and Sex and shows it modally. The authorization comes
/// with the nursing-forms work.
class frmSurgicalTreatment : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSurgicalTreatment(QWidget *parent = nullptr);

    QLineEdit *txtPx = nullptr;
    QString Sex;
};
