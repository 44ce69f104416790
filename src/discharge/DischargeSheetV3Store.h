#pragma once

// What version 3 of the discharge-instruction sheet keeps beyond the plain
// sheet, with no window: the take-home medicines as rows of eight texts, and
// the clinic's contact number and the follow-up laboratory instruction on the
// sheet's own row.

#include "discharge/DischargeSheetStore.h"

#include <QString>

#include <array>
#include <vector>

namespace dischargeSheetV3 {

/// The medicine grid's columns: the medicine (quantity, generic and brand
/// name, preparation, dosage, frequency as one text), its route, the four
/// times of day, as needed, and a remark.
inline constexpr int kMedicineColumns = 8;
using MedicineRow = std::array<QString, kMedicineColumns>;

/// The admission's take-home medicines in the order they were saved.
std::vector<MedicineRow> loadMedicines(const QString &idNum);
void askMedicines(db::Batch &batch, const QString &idNum);
std::vector<MedicineRow> medicinesOf(const db::Recordset &answer);

/// The columns of the sheet's row that version 3 writes one at a time.
enum class SheetField { ClinicContact, FollowUpLab };

/// Replaces the admission's medicines by `rows`, each as it stands, an empty
/// one included.
void SaveDischargeMedications(const QString &idNum, const std::vector<MedicineRow> &rows, const QString &userId);

/// The whole sheet as the nurse saves it.
struct SheetSave
{
    QString IdNum;
    dischargeSheet::SheetTexts texts;
    bool changed = false;
    qint64 loadedTransNum = 0;
    QString ClinicContact;
    QString FollowUpLab;
    std::vector<MedicineRow> medicines;
    QString userId;
};

/// Stores the sheet, then its two follow-up texts on its row, then the
/// medicines, as one save of one batch: on any failure nothing is written
/// and the error is raised. `save`: the version-3 sheet's declaration of
/// its save.
void saveSheet(const ui::WindowWork::Save &save, const SheetSave &sheet);

} // namespace dischargeSheetV3
