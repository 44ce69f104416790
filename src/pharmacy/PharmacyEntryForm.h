#pragma once

// What the three pharmacy request entries share: the admission and hospital
// numbers the caller hands over, and the station's charging departments, in
// whose stock locations the entry looks up an item's stock on hand. The
// caller loads the departments just before it shows the form modally; each
// showing starts with a fresh form and an empty list.

#include "platform/ui/Forms.h"

class QLineEdit;

namespace ui {
class ListView;
}

class PharmacyEntryForm : public ui::Form
{
    Q_OBJECT

public:
    /// The admission and hospital numbers of the patient, kept as given.
    void setIdNum(const QString &idNum);
    void setHospNum(const QString &hospNum);
    QString idNum() const { return m_idNum; }
    QString hospNum() const { return m_hospNum; }

    /// The departments whose stock the entry reads ("Code", "Department").
    ui::ListView *lvwDepartments = nullptr;
    QLineEdit *txtIdNum = nullptr;
    QLineEdit *txtHospNum = nullptr;

protected:
    PharmacyEntryForm(const QString &formName, const QString &caption, QWidget *parent);

private:
    QString m_idNum;
    QString m_hospNum;
};
