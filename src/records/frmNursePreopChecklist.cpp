/*
 * Builds the entry form for a nurse's pre-operative checklist on top of a shared record form,
 * which receives the table, procedure, messages and checklist lines from the two constants here.
 * The constructor adds the boxes only this checklist has: the spiritual preparation, who signed,
 * four medicine rows and five signatures. ownValues gathers those boxes with the YES/NO answers
 * and remarks for storing, each group of boxes packed into one text, and showOwnColumns unpacks a
 * stored row back into the boxes. The two directions agree only while the box counts, their order
 * and the column names stay in step.
 */
#include "records/frmNursePreopChecklist.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Layout.h"
#include "records/PackedList.h"
#include "records/RecordBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmNursePreopChecklist_detail {

// The values are matched to the fields of PreOpRecordKind by position, so an entry added or moved
// shifts the meaning of those after it. The 40 equals the answer elements kLines uses: twenty
// lines with buttons, two elements each, numbered 0 to 39. The column list at the end runs in the
// order of the values ownValues returns.
const PreOpRecordKind kKind{
    QStringLiteral("frmNursePreopChecklist"),
    QStringLiteral("Nurse Pre-Operative Checklist Entry"),
    QStringLiteral("STATION..tbNursePreOp"),
    QStringLiteral("STATION..Nurse_SavePreOp"),
    QStringLiteral("Do you want to save Nurse Pre-Operative Checklist?"),
    QStringLiteral("Nurse Pre-Operative Checklist successfully saved."),
    QStringLiteral("Are you sure you want to delete Nurse's Pre-Operative Checklist record for this patient?"),
    QStringLiteral("Nurse's Pre-Operative Checklist record deleted."),
    QStringLiteral("DELETE PREOP: "),
    QStringLiteral("NursePreOp.rpt"),
    QStringLiteral("Physician's Order Sheet"),
    40,
    QStringLiteral("The pre-operative checklist"),
    QStringLiteral("Spiritual, ByWhom, YesNo, Remarks, Medicine, Dose, [Time], Signs"),
};

// The twenty-two lines; the k-th line with buttons answers with elements 2k
// (YES) and 2k+1 (NO). Line 1 holds "By Whom:", line 11 is a heading.
const std::vector<PreOpLine> kLines{
    {"1. Consent for Operation Signed", 0, 1},
    {"By Whom:"},
    {"2. Operative Area Prepared:", 2, 3},
    {"3. Cleaning Edema Done by:", 4, 5},
    {"4. Voided Freely or Cathetherized:", 6, 7},
    {"5. Clothing Prepared:", 8, 9},
    {"6. Head Covered with Towel:", 10, 11},
    {"7. Removal of: A. Dentures", 12, 13},
    {"B. Hairpins", 14, 15},
    {"C. Jewelry & Accs.", 16, 17},
    {"D. Nail Polish", 18, 19},
    {"8. Laboratory Reports"},
    {"A. Blood Report", 20, 21},
    {"B. Urine Report", 22, 23},
    {"C. X-ray Report", 24, 25},
    {"D. ECG", 26, 27},
    {"E. Miscellaneous", 28, 29},
    {"9. History & P.E Done:", 30, 31},
    {"10. Blood Pressure Taken", 32, 33},
    {"11. NPO", 34, 35},
    {"12. Temperature/Pulse Rate/Respiratory", 36, 37},
    {"13. Pre-Operative Medication Administer", 38, 39},
};

// Makes a numbered row of boxes: for "txtDose" and 4 they are named txtDose(0) to txtDose(3). A
// box's place in the vector is also its element's place in the packed column.
std::vector<QLineEdit *> boxes(QWidget *form, const QString &name, int count)
{
    std::vector<QLineEdit *> made;
    for (int i = 0; i < count; ++i)
        made.push_back(ui::make<QLineEdit>(form, QStringLiteral("%1(%2)").arg(name).arg(i)));
    return made;
}

} // namespace frmNursePreopChecklist_detail

frmNursePreopChecklist::frmNursePreopChecklist(QWidget *parent)
    : PreOpRecordForm(frmNursePreopChecklist_detail::kKind, frmNursePreopChecklist_detail::kLines, parent)
{
    using frmNursePreopChecklist_detail::boxes;
    txtSpiritual = ui::make<QLineEdit>(this, QStringLiteral("txtSpiritual"));
    txtByWhom = ui::make<QLineEdit>(this, QStringLiteral("txtByWhom"));
    txtMeds = boxes(this, QStringLiteral("txtMeds"), 4);
    txtDose = boxes(this, QStringLiteral("txtDose"), 4);
    txtTime = boxes(this, QStringLiteral("txtTime"), 4);
    // The position decides whose signature it is: 0 prepared for O.R., 1 received by, 2 clinical
    // instructor, 3 staff nurse, 4 unit manager. Reordering them would put stored signatures under
    // the wrong captions.
    txtSigns = boxes(this, QStringLiteral("txtSigns"), 5);
    // Every box of the checklist takes its letters upper-case.
    RecordBoxes::upperCaseKeys({txtPx.begin(), txtPx.end()});
    RecordBoxes::upperCaseKeys({txtSpiritual, txtByWhom});
    for (const auto *list : {&txtMeds, &txtDose, &txtTime, &txtSigns})
        RecordBoxes::upperCaseKeys(*list);

    QGridLayout *lines = linesGrid(QStringLiteral("PROCEDURES"), 0, int(txtRemarks.size()));
    lines->addWidget(txtByWhom, gridRow(1), 1, 1, 2);

    auto *medicines = new QGridLayout;
    medicines->setVerticalSpacing(2);
    // The empty caption keeps the place of column 0, which holds the row numbers; the loop
    // therefore starts at 1.
    const QStringList captions{QString(), QStringLiteral("MEDICINE"), QStringLiteral("DOSE"), QStringLiteral("TIME")};
    for (int column = 1; column < captions.size(); ++column)
        medicines->addWidget(new QLabel(captions.at(column)), 0, column);
    // Row 0 holds the headings, so element 0 is shown as "1." in grid row 1. The limit must not
    // exceed the four boxes made for each list above, as the indexing is unchecked.
    for (int i = 0; i < 4; ++i) {
        medicines->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1)), i + 1, 0);
        medicines->addWidget(txtMeds[std::size_t(i)], i + 1, 1);
        medicines->addWidget(txtDose[std::size_t(i)], i + 1, 2);
        medicines->addWidget(txtTime[std::size_t(i)], i + 1, 3);
    }
    // Medicine, dose and time share the width 3:1:1; the number column has no stretch and stays
    // narrow.
    medicines->setColumnStretch(1, 3);
    medicines->setColumnStretch(2, 1);
    medicines->setColumnStretch(3, 1);

    auto *fraMedicines = ui::make<QGroupBox>(this, QStringLiteral("fraMedicines"));
    fraMedicines->setTitle(QStringLiteral("Pre-Operative Medication"));
    auto *fraSigns = ui::make<QGroupBox>(this, QStringLiteral("fraSigns"));
    using namespace ui::layout;
    Column {
        headerLayout(QStringLiteral("Surgeon:")),
        Row {
            grow(lines, 3),
            grow(Column { Group(fraMedicines, Column { medicines }),
                          "Spiritual/Psychological Preparation:", txtSpiritual,
                          Group(fraSigns, Fields { "Prepared For O.R. By:", txtSigns[0], br,
                                                   "Received By:", txtSigns[1], br,
                                                   "Clinical Instructor:", txtSigns[2], br,
                                                   "Staff Nurse:", txtSigns[3], br,
                                                   "Unit Manager:", txtSigns[4] }),
                          st,
                          // Beside the lines, so that the form fits a
                          // 768-pixel screen.
                          Row { st, Command1[1], Command1[2], Command1[3], Command1[0] } }, 2),
        },
    }.attachTo(this);
}

// The eight values follow the order of the column list in kKind; a column added or moved there
// needs the same change here.
QVariantList frmNursePreopChecklist::ownValues() const
{
    return {txtSpiritual->text(),         txtByWhom->text(),
            PackedList::pack(yesNoElements()), PackedList::pack(texts(txtRemarks)),
            PackedList::pack(texts(txtMeds)),  PackedList::pack(texts(txtDose)),
            PackedList::pack(texts(txtTime)),  PackedList::pack(texts(txtSigns))};
}

// Columns are read by name, so their order does not matter here; [Time] in the column list comes
// back as plain Time. Each unpack is given the number of boxes to fill, for example five for
// Signs. YesNo and Remarks are not shown by this method, though ownValues packs them.
void frmNursePreopChecklist::showOwnColumns(const db::Recordset &row)
{
    txtByWhom->setText(row.text(QStringLiteral("ByWhom")));
    txtSpiritual->setText(row.text(QStringLiteral("Spiritual")));
    showElements(txtSigns, PackedList::unpack(row.text(QStringLiteral("Signs")), int(txtSigns.size())));
    showElements(txtMeds, PackedList::unpack(row.text(QStringLiteral("Medicine")), int(txtMeds.size())));
    showElements(txtDose, PackedList::unpack(row.text(QStringLiteral("Dose")), int(txtDose.size())));
    showElements(txtTime, PackedList::unpack(row.text(QStringLiteral("Time")), int(txtTime.size())));
}
