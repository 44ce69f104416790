#pragma once

#include "platform/ui/Forms.h"

#include <optional>

class QGroupBox;
class QLabel;

namespace ui {
class FlexGrid;
}

/// The doctor's professional-fee picker: the doctor's active fees above
/// zero, by description. The caller asks SearchRecord whether the doctor
/// has a fee to pick and, when he has, asks for the fee. A double-click or
/// Enter on the list picks a fee; closed without a pick there is no answer,
/// and the caller drops the line rather than charge a fee nobody chose.
///
///     if (!frmDoctorsFee::SearchRecord(code))
///         return; // no fee on file
///     const std::optional<double> fee = frmDoctorsFee::ask(code, name);
class frmDoctorsFee : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDoctorsFee(QWidget *parent = nullptr);

    /// True when the doctor has at least one active fee above zero.
    static bool SearchRecord(const QString &doctorCode);
    /// Shows the doctor's fees (`doctorName` in the list's caption) once:
    /// the amount of the fee picked, none when closed without a pick.
    static std::optional<double> ask(const QString &doctorCode, const QString &doctorName);

    /// The fees: hidden column 0, description (1) and amount (2).
    ui::FlexGrid *mshFlexDoctorsFee = nullptr;
    QLabel *lblDoctor = nullptr;
    QGroupBox *fraMessage = nullptr;
    QLabel *lblMsg = nullptr;

    void Form_Load();
    /// Fills the list with the fees of the doctor asked about.
    void LoadDoctorFees();
    void mshFlexDoctorsFee_DblClick();
    void mshFlexDoctorsFee_KeyDown(int &key, int shift);

private:
    void pick();

    QString m_doctorCode;
    QString m_doctorName;
    std::optional<double> m_fee;
};
