#pragma once

#include "records/PreOpRecordForm.h"

#include <array>

class QLineEdit;

/// "Pre-Anesthetic Evaluation": the pre-operative history of one admission
/// as the anesthesiologist reads it: the operation and its schedule, the
/// attending surgeon and the anesthesiologist, the pre-operative diagnosis,
/// thirty-four yes/no questions in six groups with remarks, and the small
/// boxes of smoking, drinking and effort tolerance. No menu opens it: a
/// caller sets IdNum (and may fill txtPx(0), the name, and txtPx(3), the
/// room) and shows it modally.
class frmPreAnesthetic : public PreOpRecordForm
{
    Q_OBJECT

public:
    explicit frmPreAnesthetic(QWidget *parent = nullptr);

    /// The admission; set before the form loads.
    void setIdNum(const QString &idNum) { m_idNum = idNum; }

    QLineEdit *txtPreOperative = nullptr;
    /// txtSmall(1) to txtSmall(8), counted from 1 as the form numbers them
    /// (element 0 is not used): 1-2 current and 3-4 previous smoker (years,
    /// sticks a day), 5 current and 6 previous drinker (years), 7 ground
    /// level and 8 stairs of the effort tolerance (meters).
    std::array<QLineEdit *, 9> txtSmall{};

    /// Reads the stored evaluation into the form.
    void LoadPreAnesthetic() { loadRecord(); }

protected:
    QString admission() const override { return m_idNum; }
    QVariantList ownValues() const override;
    void showOwnColumns(const db::Recordset &row) override;
    bool refusesOwnEntries() override;

private:
    std::vector<QLineEdit *> smallBoxes() const { return {txtSmall.begin() + 1, txtSmall.end()}; }

    QString m_idNum;
};
