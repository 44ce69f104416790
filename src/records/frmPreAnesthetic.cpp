/*
 * Describes one pre-operative record as data and leaves the common work to the base form. The
 * constants name its table, messages and columns and list its thirty-four questions; the
 * constructor passes them to the base, adds the diagnosis and the eight number boxes and arranges
 * two columns. ownValues() turns the form into four column values, two of them with lists the base
 * keeps, and showOwnColumns() puts back the diagnosis and the number boxes. refusesOwnEntries()
 * has the number boxes checked.
 */
#include "records/frmPreAnesthetic.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "records/PackedList.h"
#include "records/RecordBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmPreAnesthetic_detail {

// The strings are told apart by position alone, so two swapped messages would still compile. The
// last one lists the columns in the order ownValues() returns their values: a column added or
// moved here must be added or moved there too.
const PreOpRecordKind kKind{
    QStringLiteral("frmPreAnesthetic"),
    QStringLiteral("Pre-Anesthetic Evaluation"),
    QStringLiteral("STATION..tbNursePreAnesthetic"),
    QStringLiteral("STATION..Nurse_PreAnes"),
    QStringLiteral("Do you want to save Preanesthetic Evaluation?"),
    QStringLiteral("Preanesthetic evaluation successfully saved."),
    QStringLiteral("Are you sure you want to delete Preanesthetic Evaluation record for this patient?"),
    QStringLiteral("Preanesthetic evaluation deleted."),
    QStringLiteral("DELETE PREANESTHETIC: "),
    QStringLiteral("PreAnesthetic.rpt"),
    QStringLiteral("Pre-Anesthetic Evaluation"),
    68,
    QStringLiteral("The pre-anesthetic evaluation"),
    QStringLiteral("PreOperative, YesNo, Remarks, OtherBoxes"),
};

// The kinds of txtSmall(1) to txtSmall(8): years (0 for a smoker of less
// than a year), sticks a day and meters walked.
const ui::NumberKind &(*const kSmallKinds[])() = {ui::kinds::years, ui::kinds::sticksPerDay, ui::kinds::years,
                                                  ui::kinds::sticksPerDay, ui::kinds::years, ui::kinds::years,
                                                  ui::kinds::meters, ui::kinds::meters};

// What txtSmall(1) to txtSmall(8) hold, as a refusal names them.
const char *const kSmallMeanings[] = {"current smoker's years",  "current smoker's sticks a day",
                                      "previous smoker's years", "previous smoker's sticks a day",
                                      "current drinker's years", "previous drinker's years",
                                      "ground level in meters",  "stairs in meters"};

// Line n answers YES with element 2n and NO with 2n+1, except the last four
// questions, whose stored pairs have always been the other way round (NO
// first): rows already stored read that way.
const std::vector<PreOpLine> kLines{
    {"1 High Blood pressure", 0, 1, "Cardiac /Pulmonary Systems"},
    {"2 Chest Pain", 2, 3},
    {"3 Irregular Heart Beats", 4, 5},
    {"4 Heart Disease", 6, 7},
    {"5 Heart Attack", 8, 9},
    {"6 Shortness of breath /Difficulty of breathing", 10, 11},
    {"7 Asthma", 12, 13},
    {"8 Pneumonia", 14, 15},
    {"9 COPD/PTB", 16, 17},
    {"1 Diabetes", 18, 19, "Endocrine System"},
    {"2 Thyroid Disease", 20, 21},
    {"1 Stroke/CVA", 22, 23, "Neurologic and Musculo-Skeletal"},
    {"2 Convulsions/Seizures", 24, 25},
    {"3 Psychiatric Diseases", 26, 27},
    {"4 Motion Sickness", 28, 29},
    {"5 Numbness", 30, 31},
    {"6 Arthritis", 32, 33},
    {"7 Muscle Disease/Weakness", 34, 35},
    {"8 Joint Diseases", 36, 37},
    {"1 Reflux/Heart Burn", 38, 39, "Gastrointestinal/Genitourinary Sys."},
    {"2 Hiatal Hernia", 40, 41},
    {"3 Gastric Ulcer/Hyperacidity", 42, 43},
    {"4 Liver Disease", 44, 45},
    {"5 Kidney Disease", 46, 47},
    {"6 (Females) Are you pregnant? LMP", 48, 49},
    {"1 DVT (Blood clots in the legs or lungs)", 50, 51, "Hematopoietic System"},
    {"2 Bleeding tendency /easy bruising", 52, 53},
    {"3 Anemia", 54, 55},
    {"4 Blood Diseases", 56, 57},
    {"1 Undergoing any medical treatment?            (radiotherapy, chemo?)", 58, 59, "Other Informations"},
    {"2 Intake of Aspirin/Warfarin/Herbal Meds/ anti-platelet drugs in the past 2 weeks? Steroids in the past 6 "
     "months?",
     61, 60},
    {"3 Smoker:", 63, 62, nullptr, true},
    {"4 Alcohol Beverage Drinker", 65, 64, nullptr, true},
    {"5 Effort Tolerance", 67, 66, nullptr, true},
};

/// The left column ends with the neurologic group.
constexpr int kFirstRightLine = 19;

} // namespace frmPreAnesthetic_detail

// The base is built first, from kKind and kLines, so its remark boxes, buttons and grids are there
// when this body places them.
frmPreAnesthetic::frmPreAnesthetic(QWidget *parent)
    : PreOpRecordForm(frmPreAnesthetic_detail::kKind, frmPreAnesthetic_detail::kLines, parent)
{
    using frmPreAnesthetic_detail::kFirstRightLine;
    txtPreOperative = ui::make<QLineEdit>(this, QStringLiteral("txtPreOperative"));
    RecordBoxes::upperCaseKeys({txtPreOperative});
    for (int i = 1; i < int(txtSmall.size()); ++i) {
        txtSmall[std::size_t(i)] = ui::make<QLineEdit>(this, QStringLiteral("txtSmall(%1)").arg(i));
        txtSmall[std::size_t(i)]->setMaximumWidth(60);
        // The boxes count from 1 and both tables from 0, hence i - 1: txtSmall(7) takes
        // kSmallKinds[6], meters, and the meaning "ground level in meters".
        ui::holdNumber(*txtSmall[std::size_t(i)], frmPreAnesthetic_detail::kSmallKinds[i - 1](),
                       QLatin1String(frmPreAnesthetic_detail::kSmallMeanings[i - 1]), true);
    }

    const QString history = QStringLiteral("PRE-OPERATIVE HISTORY");
    QGridLayout *left = linesGrid(history, 0, kFirstRightLine);
    QGridLayout *right = linesGrid(history, kFirstRightLine, int(txtRemarks.size()));
    // Puts a row of small boxes right below a question, across four grid columns. It adds to the
    // right grid, so it suits lines from kFirstRightLine on. The three lines it is called for are
    // the ones marked true in kLines.
    const auto under = [&](int line, std::initializer_list<ui::layout::Item> items) {
        right->addLayout(ui::layout::Row(items).build(), gridRow(line) + 1, 0, 1, 4);
    };
    using ui::layout::Space;
    using ui::layout::st;
    const Space gap{12};
    // These numbers are positions in kLines counted from 0, not the numbers printed in the
    // questions: 31 is "3 Smoker:", 32 the drinker and 33 the effort tolerance. A question
    // inserted above them moves all three.
    under(31, {"Current: years", txtSmall[1], gap, "sticks/day", txtSmall[2], gap, "Previous: years", txtSmall[3], gap,
               "sticks/day", txtSmall[4], st});
    under(32, {"Current: years", txtSmall[5], gap, "Previous: years", txtSmall[6], st});
    under(33, {"Ground level (m)", txtSmall[7], gap, "Stairs (m)", txtSmall[8], st});

    auto *lblFormNumber = ui::make<QLabel>(this, QStringLiteral("lblFormNumber"), QStringLiteral("ZQ-ANES-001 Rev. 1-11-05-12"));
    using namespace ui::layout;
    Column {
        headerLayout(QStringLiteral("Attending Surgeon:"), QStringLiteral("Pre-operative Diagnosis:"), txtPreOperative),
        Row { grow(Column { left, st, lblFormNumber }), Space{12},
              grow(Column { right, st, Row { st, Command1[1], Command1[2], Command1[3], Command1[0] } }) },
    }.attachTo(this);
}

// Three of the four values are packed lists, where a place in the list is the only thing that says
// which box a text came from. Reordering boxes would therefore change how stored rows read.
QVariantList frmPreAnesthetic::ownValues() const
{
    return {txtPreOperative->text(), PackedList::pack(yesNoElements()), PackedList::pack(texts(txtRemarks)),
            PackedList::pack(texts(smallBoxes()))};
}

// Depends on the constructor having given the eight boxes their number fields through
// holdNumber(). They are handed over together, in the order of the form.
bool frmPreAnesthetic::refusesOwnEntries()
{
    // A box the nurse is mending is named before the signature; one stored
    // earlier as free text ("10 yrs") stands until she changes it.
    QList<ui::NumberField *> numbers;
    for (QLineEdit *box : smallBoxes())
        numbers << ui::numberFieldOf(*box);
    return ui::refusesAtSave(numbers);
}

// Reads two of the four columns named in kKind; YesNo and Remarks are not touched here.
void frmPreAnesthetic::showOwnColumns(const db::Recordset &row)
{
    txtPreOperative->setText(row.text(QStringLiteral("PreOperative")));
    // smallBoxes() leaves out the unused element 0, so the first of the eight unpacked texts goes
    // to txtSmall(1), as ownValues() packed it.
    showElements(smallBoxes(), PackedList::unpack(row.text(QStringLiteral("OtherBoxes")), 8));
}
