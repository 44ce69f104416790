/*
 * Shows and edits a patient's profile on four tab pages: admitting information, physical
 * examination, course in the ward and review of systems. Reading blanks the tab, fetches the rows
 * in one batch, shows each part and keeps the same rows for the check that Save makes before
 * writing. Stored codes become ticks by box position, and codes that match no box are set aside so
 * that a save can put them back. The tab starts locked: Edit opens it once the profile has been
 * read whole, and Save collects the codes, asks for a signature, writes one batch and reads the
 * profile again. Findings ticks are shortcuts that edit their section's text and are not stored
 * themselves.
 */
#include "records/ProfileTab.h"

#include "components/clsPatientSearch.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "records/RecordSave.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modUserChecks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <utility>

namespace {

using ui::kNotification;

// The position of a caption is its stored code: checkedCodes writes the index plus one and
// historyBox turns it back. "Mumps" at index 2 is stored as "3". Inserting or reordering captions
// would change the meaning of records already stored, and the number of captions has to equal the
// size of chkPH.
const char *const kPastHistory[] = {"Measles",       "Whooping Cough", "Mumps",         "Chicken Pox", "Tonsilitis",
                                    "Scarlet Fever", "Diptheria",      "Rheumatic Fever", "Typhoid Fever", "Malaria",
                                    "Pleurisy",      "Asthma",         "Influenza",     "Arthritis",   "Amoebiasis",
                                    "HIV",           "Gonorrhea",      "Syphilis"};
// Coded by position like the past history, so "Diabetes" at index 4 is stored as "5". "Arthritis"
// stands in both lists under different codes, 14 there and 7 here, so the two lists can't share
// codes.
const char *const kFamilyHistory[] = {"Cancer",   "Tuberculosis", "Kidney Disease", "Heart Disease",
                                      "Diabetes", "Henophilia",   "Arthritis",      "Nervous"};
// There are three captions and the record keeps three codes, PSH1 to PSH3, so these boxes need no
// limit on clicking as the past and family history do.
const char *const kSocialHistory[] = {"Smoking", "Alcohol Intake", "Use of Prohibited Drugs"};
// Runs parallel to allergyCodes(): the caption at an index belongs to the code at the same index.
// "Penicillin" at index 7 goes with "M1" and "House Dust" at index 11 with "O2". A change to one
// list has to be made in the other at the same place.
const char *const kAllergies[] = {"Fish (tuna)", "Eggs",     "Shrimps",        "Crabs",   "Chicken",   "Salted Fish",
                                  "Anchovy Sauce", "Penicillin", "Aspirin", "Urobison (IVP)", "Pollens", "House Dust"};

/// One findings array: its name, its page, its section box and its captions.
struct FindingsArray
{
    // Serves as the prefix of the boxes' object names, as the key in `findings` and as part of the
    // name given with the click connection.
    const char *name;
    // The tab index of the page: 1 puts the boxes on the examination page, and any other value
    // puts them on the review page, whose index is 3.
    int page;
    // A pointer to member, because this table is built once for the program while the text boxes
    // belong to one tab. The constructor resolves it with `this->*`.
    QPlainTextEdit *ProfileTab::*section;
    QStringList captions;
};

const QList<FindingsArray> &findingsArrays()
{
    // A caption here is more than a label: it is the exact text that ticking writes into the
    // section and that unticking looks for. If the wording changes, findings stored under the old
    // wording stay in the text and are no longer taken out by their box.
    static const QList<FindingsArray> arrays{
        {"chkSkin", 1, &ProfileTab::txtSkin,
         {"warm", "moist", "no pallor", "no jaundice", "Itching/Burning", "Lesions", "Rash/Sores"}},
        {"chkHeadNeck", 1, &ProfileTab::txtHeadNeck,
         {"anicteric sclera", "pink palpebral conjunctive", "no TPC", "no CLAD", "no nasal discharge"}},
        {"chkThorax", 1, &ProfileTab::txtThorax,
         {"symmetrical chest expansion", "no retractions", "normal rate regular rhythm", "a dynamic precordium",
          "clear breath sounds", "(-) murmur"}},
        {"chkAbdomen", 1, &ProfileTab::txtAbdomen,
         {"flabby", "soft", "normo active bowel sound", "(+) direct tenderness at the lumbar aread"}},
        {"chkExtremities", 1, &ProfileTab::txtExtremeties, {"full and equal pulses", "no edema", "no gross deformities"}},
        {"chkLymph", 1, &ProfileTab::txtLympNodes, {"Easy Bruising", "Gums Bleed Easily", "Enlarged Glands"}},
        {"chkNeuro", 1, &ProfileTab::txtNeurological,
         {"Loss of Strength", "Numbness", "Headaches", "Tremors", "Memory Loss"}},
        {"chkConsti", 3, &ProfileTab::txtConsti, {"Weight Loss", "Fatigue", "Fever"}},
        {"chkEyes", 3, &ProfileTab::txtEyes, {"Glasses/Contacts", "Eye Pain", "Double Vision", "Cataracts"}},
        {"chkENT", 3, &ProfileTab::txtENT,
         {"Difficuly Hearing", "Ringing in Ears", "Vertigo", "Sinus Trouble", "Nasal Stuffiness", "Sore Throat"}},
        {"chkCardio", 3, &ProfileTab::txtCardio,
         {"Murmur", "Chest Pain", "Palpitations", "Dizziness", "Fainting Spells", "Shortness of Breath",
          "Swelling Ankles", "Difficulty Lying Flat"}},
        {"chkRespiratory", 3, &ProfileTab::txtRespiratory, {"Cought", "Coughing Blood", "Wheezing", "Chils"}},
        {"chkGastro", 3, &ProfileTab::txtGastro,
         {"Heartburn/ Reflux", "Nausea/ Vomiting", "Constipation", "Change in BMs", "Abdominal Pain", "Jaundice",
          "Diarrhea", "Black or Bloody BM"}},
        {"chkGeni", 3, &ProfileTab::txtGenitourinary,
         {"Burning/ Frequency", "Nighttime", "Blood in Urine", "Erectile Dysfunction", "Abnormal Discharge",
          "Bladder Leakage"}},
        {"chkMuscu", 3, &ProfileTab::txtMuscu, {"Joint Paint/ Swelling", "Stiffness", "Muscle Pain", "Back Pain"}},
        {"chkHead", 3, &ProfileTab::txtHead, {"Dizziness", "Headache", "Loss of consciousness"}},
    };
    return arrays;
}

QPlainTextEdit *textBox(QWidget *parent, const char *name)
{
    // Tab moves the focus on instead of typing a tab character. The box starts locked, in step
    // with the constructor's first SetProfileEditMode(true).
    auto *box = ui::make<QPlainTextEdit>(parent, QLatin1String(name));
    box->setTabChangesFocus(true);
    box->setReadOnly(true);
    return box;
}

// N is deduced from both the box array and the caption list, so a list with a caption too many or
// too few does not compile.
template <size_t N>
void makeBoxes(std::array<QCheckBox *, N> &boxes, QWidget *parent, const char *name, const char *const (&captions)[N])
{
    for (size_t i = 0; i < N; ++i)
        boxes[i] = ui::make<QCheckBox>(parent, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i),
                                       QLatin1String(captions[i]));
}

/// The boxes in a grid of `columns`.
template <class Boxes>
QGridLayout *boxGrid(const Boxes &boxes, int columns)
{
    // Fills row by row. With 6 columns, box 7 lands in row 1, column 1 (7 / 6 and 7 % 6). The grid
    // is made without a parent, so the caller has to add it to a layout, which then owns it.
    auto *grid = new QGridLayout;
    int i = 0;
    for (QCheckBox *box : boxes) {
        grid->addWidget(box, i / columns, i % columns);
        ++i;
    }
    return grid;
}

// Copies the pointers into one list type, so that limitToFour, checkedCodes and the ticking in
// showProfile can work on groups of different sizes.
template <size_t N>
QList<QCheckBox *> listOf(const std::array<QCheckBox *, N> &boxes)
{
    return QList<QCheckBox *>(boxes.begin(), boxes.end());
}

QString text(const QPlainTextEdit *box)
{
    return box->toPlainText();
}

} // namespace

// ---- Codes

const QStringList &ProfileTab::allergyCodes()
{
    // The index of a code is the index of its box in chkAllergy. allergyBox searches this list
    // when reading and codesToSave picks from it when writing, so both directions depend on this
    // order.
    static const QStringList codes{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
                                   QStringLiteral("F5"), QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("M1"),
                                   QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("O1"), QStringLiteral("O2")};
    return codes;
}

namespace {

/// A stored code as the server compares it: without regard to case or
/// trailing blanks ("f2 " is the box of "F2").
QString comparedCode(const QString &code)
{
    // Only blanks at the end are dropped. A blank in front stays, so " F2" matches no box and is
    // kept as a code that is not shown.
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == u' ')
        --end;
    return code.left(end).toUpper();
}

} // namespace

// Answers -1 for a code that is not in the list, an empty one included. The caller tells the two
// apart: a blank column is ignored, an unknown code is remembered for the save.
int ProfileTab::allergyBox(const QString &code)
{
    return int(allergyCodes().indexOf(comparedCode(code)));
}

int ProfileTab::historyBox(const QString &code, int boxes)
{
    // The number has to read back as the very same text. "3 " gives box 2, but "03" is refused
    // even though it converts to 3, and so is "19" in a list of 18. A refused code counts as not
    // shown and is saved back as it stood, rather than being rewritten in another form.
    bool ok = false;
    const QString compared = comparedCode(code);
    const int number = compared.toInt(&ok);
    return ok && number >= 1 && number <= boxes && QString::number(number) == compared ? number - 1 : -1;
}

QString ProfileTab::toggledFindingText(const QString &text, const QString &caption, bool checked)
{
    // Works on the text alone, since the section may hold words typed by hand between the
    // captions. Ticking "moist" in "warm" gives "warm, moist"; unticking "warm" there removes
    // "warm," and leaves " moist", which the trim turns into "moist". The comparison regards case.
    QString result = text;
    if (checked) {
        // An empty section takes the caption without a separator, and a section holding just this
        // caption stays as it is. This case is real: boxes are cleared on loading, so a box can be
        // ticked while its caption already stands in the text.
        if (result == caption || result.trimmed().isEmpty())
            return caption;
        // A caption already listed moves to the end rather than standing twice.
        if (result.startsWith(caption))
            result.remove(caption + QStringLiteral(", "));
        else
            result.remove(QStringLiteral(", ") + caption);
        // With "warm, moist" and "warm" ticked again, the removal above leaves "moist" and this
        // line gives "moist, warm".
        return (result + QStringLiteral(", ") + caption).trimmed();
    }
    // The caption standing alone has no comma beside it, so neither removal below would match it.
    if (result.trimmed() == caption)
        return QString();
    // A caption at the front is followed by its comma, while one further on is preceded by it.
    // Taking the comma on the proper side keeps a stray separator from staying in the text.
    if (result.startsWith(caption))
        result.remove(caption + QStringLiteral(","));
    else
        result.remove(QStringLiteral(", ") + caption);
    return result.trimmed();
}

// ---- The page

ProfileTab::ProfileTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfileTab"));
    using namespace ui::layout;
    tabPatientProfile = ui::make<ui::TabControl>(this, "tabPatientProfile");

    // Page 0: admitting information.
    auto *admitting = new QWidget(tabPatientProfile);
    txtADMDiagnosis = ui::make<QLineEdit>(admitting, "txtADMDiagnosis");
    txtChiefComplaints = ui::make<QLineEdit>(admitting, "txtChiefComplaints");
    txtImpression = ui::make<QLineEdit>(admitting, "txtImpression");
    txtMannerOfAdmission = ui::make<QLineEdit>(admitting, "txtMannerOfAdmission");
    // Of these four, SetProfileEditMode opens only the diagnosis and the complaints. The
    // impression and the manner of admission stay locked while the profile is edited, and
    // writeProfile sends neither.
    for (QLineEdit *box : {txtADMDiagnosis, txtChiefComplaints, txtImpression, txtMannerOfAdmission})
        box->setReadOnly(true);
    txtBriefHistory = textBox(admitting, "txtBriefHistory");
    fraPastHistory = ui::make<QGroupBox>(admitting, "fraPastHistory", "Past History:");
    makeBoxes(chkPH, fraPastHistory, "chkPH", kPastHistory);
    txtPastHistory = textBox(fraPastHistory, "txtPastHistory");
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut in the
    // title.
    fraSocialHistory = ui::make<QGroupBox>(admitting, "fraSocialHistory", "Personal && Social History");
    makeBoxes(chkPSH, fraSocialHistory, "chkPSH", kSocialHistory);
    fraFamilyHistory = ui::make<QGroupBox>(admitting, "fraFamilyHistory", "Family History:");
    makeBoxes(chkFH, fraFamilyHistory, "chkFH", kFamilyHistory);
    txtFMOthers = textBox(fraFamilyHistory, "txtFMOthers");
    fraAllergies = ui::make<QGroupBox>(admitting, "fraAllergies", "Allergies:");
    makeBoxes(chkAllergy, fraAllergies, "chkAllergy", kAllergies);
    txtAllergyOthers = textBox(fraAllergies, "txtAllergyOthers");
    // Room for about two lines of text plus 12 pixels for the edges: a font 16 pixels high gives a
    // box of at most 44.
    for (QPlainTextEdit *box : {txtPastHistory, txtFMOthers, txtAllergyOthers})
        box->setMaximumHeight(box->fontMetrics().height() * 2 + 12);

    auto *pastLayout = new QVBoxLayout(fraPastHistory);
    pastLayout->addLayout(boxGrid(chkPH, 6));
    pastLayout->addLayout(Fields { "OTHERS:", txtPastHistory }.build());
    auto *socialLayout = new QVBoxLayout(fraSocialHistory);
    socialLayout->addLayout(boxGrid(chkPSH, 3));
    auto *familyLayout = new QVBoxLayout(fraFamilyHistory);
    familyLayout->addLayout(boxGrid(chkFH, 4));
    familyLayout->addWidget(txtFMOthers);
    auto *allergyLayout = new QVBoxLayout(fraAllergies);
    allergyLayout->addLayout(boxGrid(chkAllergy, 6));
    allergyLayout->addWidget(txtAllergyOthers);
    Column {
        Fields { "Manner of Admission:", txtMannerOfAdmission, br, "Admitting Diagnosis:", txtADMDiagnosis, br,
                 "Chief Complaints:", txtChiefComplaints, br, "Admitting Impression:", txtImpression, br,
                 "Brief History:", txtBriefHistory },
        fraPastHistory,
        Row { grow(fraSocialHistory), grow(fraFamilyHistory) },
        fraAllergies,
    }.attachTo(admitting);

    // Page 1: physical examination; page 3: review of systems.
    auto *examination = new QWidget(tabPatientProfile);
    auto *review = new QWidget(tabPatientProfile);
    txtSurvey = textBox(examination, "txtSurvey");
    txtSkin = textBox(examination, "txtSkin");
    txtHeadNeck = textBox(examination, "txtHeadNeck");
    txtThorax = textBox(examination, "txtThorax");
    txtAbdomen = textBox(examination, "txtAbdomen");
    txtExtremeties = textBox(examination, "txtExtremeties");
    txtLympNodes = textBox(examination, "txtLympNodes");
    txtGenitalia = textBox(examination, "txtGenitalia");
    txtRectal = textBox(examination, "txtRectal");
    txtNeurological = textBox(examination, "txtNeurological");
    txtOtherPE = textBox(examination, "txtOtherPE");
    txtConsti = textBox(review, "txtConsti");
    txtEyes = textBox(review, "txtEyes");
    txtENT = textBox(review, "txtENT");
    txtCardio = textBox(review, "txtCardio");
    txtRespiratory = textBox(review, "txtRespiratory");
    txtGastro = textBox(review, "txtGastro");
    txtGenitourinary = textBox(review, "txtGenitourinary");
    txtMuscu = textBox(review, "txtMuscu");
    txtHead = textBox(review, "txtHead");
    txtOtherReview = textBox(review, "txtOtherReview");

    // The map is ordered by pointer, so it serves for looking up captions only. The order of the
    // rows comes from the lists passed to place() further down. The two "Other" boxes are not in
    // it and get their captions in their own calls.
    const QMap<QPlainTextEdit *, const char *> captions{
        {txtSurvey, "General     Survey"}, {txtSkin, "Skin"},          {txtHeadNeck, "Head/ Neck"},
        {txtThorax, "Thorax"},             {txtAbdomen, "Abdomen"},    {txtExtremeties, "Extremeties"},
        {txtLympNodes, "Lymp     Nodes"},  {txtGenitalia, "Genitalia"}, {txtRectal, "Rectal"},
        {txtNeurological, "Neuro Exam"},   {txtConsti, "Constitutional"}, {txtEyes, "Eyes"},
        {txtENT, "Ear/Nose/     Throat"},  {txtCardio, "Cardio- Vascular"}, {txtRespiratory, "Respiratory"},
        {txtGastro, "Gastro- Intestinal"}, {txtGenitourinary, "Geni- Tourinary"}, {txtMuscu, "Musculo Skeletal"},
        {txtHead, "Head"}};
    auto *examGrid = new QGridLayout(examination);
    auto *reviewGrid = new QGridLayout(review);
    QMap<QPlainTextEdit *, QList<QCheckBox *>> boxesOf;
    // Makes the findings boxes and files them twice: under their name in `findings`, so that
    // readProfile can untick them, and under their section in `boxesOf`, so that place() can set
    // them beside its text.
    for (const FindingsArray &array : findingsArrays()) {
        QWidget *page = array.page == 1 ? examination : review;
        QList<QCheckBox *> boxes;
        for (int i = 0; i < array.captions.size(); ++i)
            boxes << ui::make<QCheckBox>(page, QStringLiteral("%1(%2)").arg(QLatin1String(array.name)).arg(i),
                                         array.captions.at(i));
        findings.insert(QLatin1String(array.name), boxes);
        QPlainTextEdit *section = this->*(array.section);
        boxesOf.insert(section, boxes);
        // Connected to `clicked`, which setChecked does not emit. Unticking the boxes while a
        // profile is read therefore leaves the section texts alone. The lambda copies its index,
        // section and list, because they are locals of this loop.
        for (int i = 0; i < boxes.size(); ++i)
            ui::connect(boxes.at(i), &QCheckBox::clicked, this,
                        [this, i, section, boxes](bool) { ToggleFindingText(i, section, boxes); },
                        QStringLiteral("frmFinal.%1_Click").arg(QLatin1String(array.name)));
    }
    // One row is caption, text and, where the section has findings, its boxes three across.
    // Sections such as Genitalia and Rectal have no boxes and leave the third column empty. The
    // boxes must already be in `boxesOf` when this runs.
    const auto place = [&](QGridLayout *grid, int row, QPlainTextEdit *box, const QString &caption) {
        grid->addWidget(new QLabel(caption, box->parentWidget()), row, 0, Qt::AlignTop);
        grid->addWidget(box, row, 1);
        if (boxesOf.contains(box))
            grid->addLayout(boxGrid(boxesOf.value(box), 3), row, 2);
    };
    int row = 0;
    for (QPlainTextEdit *box : {txtSurvey, txtSkin, txtHeadNeck, txtThorax, txtAbdomen, txtExtremeties, txtLympNodes,
                                txtGenitalia, txtRectal, txtNeurological})
        place(examGrid, row++, box, QLatin1String(captions.value(box)));
    place(examGrid, row++, txtOtherPE, QStringLiteral("Other Physical Examination Data:"));
    row = 0;
    for (QPlainTextEdit *box : {txtConsti, txtEyes, txtENT, txtCardio, txtRespiratory, txtGastro, txtGenitourinary,
                                txtMuscu, txtHead})
        place(reviewGrid, row++, box, QLatin1String(captions.value(box)));
    place(reviewGrid, row++, txtOtherReview, QStringLiteral("Other Review of Systems Data"));
    examGrid->setColumnStretch(1, 1);
    reviewGrid->setColumnStretch(1, 1);

    // Page 2: course in the ward.
    auto *course = new QWidget(tabPatientProfile);
    auto *courseFrame = ui::make<QGroupBox>(course, "fraCourseWard", "Course in the Ward");
    txtCourseWard = textBox(courseFrame, "txtCourseWard");
    Column { txtCourseWard }.attachTo(courseFrame);
    Column { grow(courseFrame) }.attachTo(course);

    // The order of these calls sets the page numbers used elsewhere: FindingsArray::page, the
    // return to page 0 in readProfile, and the checks in tabPatientProfile_Click and
    // LayoutProfileTab. A page added in between would shift them.
    tabPatientProfile->addTab(admitting, QStringLiteral("Admitting Information"));
    tabPatientProfile->addTab(examination, QStringLiteral("Physical Examination"));
    tabPatientProfile->addTab(course, QStringLiteral("Course in the Ward"));
    tabPatientProfile->addTab(review, QStringLiteral("Review of Systems"));

    cmdUpdate = ui::make<QPushButton>(this, "cmdUpdate", "&Edit");
    cmdSaveprofile = ui::make<QPushButton>(this, "cmdSaveprofile", "&Save");
    cmdProfileRefresh = ui::make<QPushButton>(this, "cmdProfileRefresh", "Refresh");
    cmdPrintPhysicalExam = ui::make<QPushButton>(this, "cmdPrintPhysicalExam", "Print Physical Examination Summary");
    cmdViewSummary = ui::make<QPushButton>(this, "cmdViewSummary", "Print Clinical Summary (Current Admission)");
    Column {
        grow(tabPatientProfile),
        Row { cmdUpdate, cmdSaveprofile, cmdProfileRefresh, st, cmdPrintPhysicalExam, cmdViewSummary },
    }.attachTo(this);

    // SetProfileEditMode enables or disables Edit but leaves Save alone, so Save is shut
    // separately here. It is opened in cmdUpdate_Click and shut again at the end of writeProfile.
    SetProfileEditMode(true);
    cmdSaveprofile->setEnabled(false);

    ui::connect(tabPatientProfile, &ui::TabControl::Click, this, &ProfileTab::tabPatientProfile_Click);
    ui::connect(cmdUpdate, &QPushButton::clicked, this, &ProfileTab::cmdUpdate_Click);
    ui::connect(cmdSaveprofile, &QPushButton::clicked, this, &ProfileTab::cmdSaveprofile_Click);
    ui::connect(cmdProfileRefresh, &QPushButton::clicked, this, &ProfileTab::cmdProfileRefresh_Click);
    ui::connect(cmdPrintPhysicalExam, &QPushButton::clicked, this, &ProfileTab::cmdPrintPhysicalExam_Click);
    // The tab does not print the clinical summary itself: it emits a signal and leaves the work to
    // whoever is connected.
    ui::connect(cmdViewSummary, &QPushButton::clicked, this, [this] { emit viewSummaryRequested(); },
                QStringLiteral("frmFinal.cmdViewSummary_Click"));
    for (int i = 0; i < int(chkPH.size()); ++i)
        ui::connect(chkPH[size_t(i)], &QCheckBox::clicked, this, [this, i](bool) { chkPH_Click(i); },
                    QStringLiteral("frmFinal.chkPH_Click"));
    for (int i = 0; i < int(chkFH.size()); ++i)
        ui::connect(chkFH[size_t(i)], &QCheckBox::clicked, this, [this, i](bool) { chkFH_Click(i); },
                    QStringLiteral("frmFinal.chkFH_Click"));
    ui::connect(ui::KeyHook::on(txtLympNodes), &ui::KeyHook::KeyPress, this, &ProfileTab::txtLympNodes_KeyPress);
    // Every box and tick of the profile, while it is open for editing: read
    // only, nothing on it is the nurse's typing.
    std::vector<QWidget *> typed;
    // This has to run after the pages are built, since it collects the boxes that exist at this
    // moment. A box created later would not count as typing, and changes in it would be lost
    // without a question.
    for (QWidget *box : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(box) || qobject_cast<QPlainTextEdit *>(box) || qobject_cast<QCheckBox *>(box))
            typed.push_back(box);
    // Refused over another station's change, Yes shows the profile as
    // stored, still open for editing.
    m_work.follow({.readAgain = [this] { ReloadProfile(); }});
    m_work.readsWhole({cmdSaveprofile},
                      QStringLiteral("The patient's profile could not be read whole, so it cannot be saved. "
                                     "Please click Refresh or Edit to read it again once the database answers."));
    leaveGuard = new ui::LeaveGuard(this, false);
    // While the tab is locked the guard gets an invalid value in place of the typed ones. The
    // brief history can stand for the whole tab because SetProfileEditMode locks and opens it
    // together with the other texts.
    leaveGuard->guardUnsavedWork({[this, typed] {
                                      return txtBriefHistory->isReadOnly() ? QVariant()
                                                                           : QVariant(ui::typedValues(typed));
                                  },
                                  ui::unsavedEntryQuestion()});
}

// The list has two uses: SetProfileEditMode locks and opens these boxes, and readProfile clears
// them. A new text box has to be added here, or it would stay locked during editing and keep its
// old text when another profile is read.
QList<QPlainTextEdit *> ProfileTab::lockedTexts() const
{
    return {txtBriefHistory, txtSkin,     txtHeadNeck, txtThorax,      txtAbdomen, txtExtremeties, txtLympNodes,
            txtGenitalia,    txtRectal,   txtNeurological, txtAllergyOthers, txtOtherPE, txtFMOthers, txtCourseWard,
            txtPastHistory,  txtConsti,   txtEyes,     txtENT,         txtCardio,  txtRespiratory, txtGastro,
            txtGenitourinary, txtMuscu,   txtSurvey,   txtHead,        txtOtherReview};
}

// The findings boxes are not covered here. They stay clickable on a locked tab, and
// ToggleFindingText takes the tick back. Disabling the four frames also disables the texts inside
// them, such as txtPastHistory.
void ProfileTab::SetProfileEditMode(bool readOnly)
{
    for (QPlainTextEdit *box : lockedTexts())
        box->setReadOnly(readOnly);
    txtADMDiagnosis->setReadOnly(readOnly);
    txtChiefComplaints->setReadOnly(readOnly);
    cmdUpdate->setEnabled(readOnly);
    for (QGroupBox *frame : {fraPastHistory, fraAllergies, fraSocialHistory, fraFamilyHistory})
        frame->setEnabled(!readOnly);
}

void ProfileTab::cmdUpdate_Click()
{
    // Save writes every field back: a profile not read whole is read again
    // before it is edited, and stays as it is when that fails too.
    if (!m_work.readWhole()) {
        ReloadProfile();
        if (!m_work.readWhole())
            return;
    }
    // Reached only with a profile read whole, either before the click or by the second reading
    // above. The boxes are opened before markClean, because on a locked tab the guard has no typed
    // values to start from.
    SetProfileEditMode(false);
    cmdSaveprofile->setEnabled(true);
    // The profile as it stands is what the editing starts from.
    leaveGuard->markClean();
}

void ProfileTab::ToggleFindingText(int index, QPlainTextEdit *section, const QList<QCheckBox *> &boxes)
{
    // value() answers null for an index outside the list, which the next check catches.
    QCheckBox *box = boxes.value(index);
    if (!box)
        return;
    // Read-only: a finding cannot be ticked into a record that cannot change.
    if (section->isReadOnly()) {
        box->setChecked(false);
        return;
    }
    // The click has already changed the box, so isChecked() is the new state: true means the
    // caption is to be added, false that it is to be taken out.
    section->setPlainText(toggledFindingText(section->toPlainText(), box->text(), box->isChecked()));
}

void ProfileTab::limitToFour(QCheckBox *clicked, const QList<QCheckBox *> &group)
{
    // The record has four places each for past and family history, PH1 to PH4 and FH1 to FH4. The
    // count includes the box just clicked, so a fifth tick gives 5 and is taken back. Stored codes
    // without a box are not counted here; codesToSave counts them before a save.
    const auto checked = std::count_if(group.begin(), group.end(), [](QCheckBox *box) { return box->isChecked(); });
    if (checked <= 4)
        return;
    ui::MsgBox(QStringLiteral("You may only choose four(4) items."), ui::vbInformation, kNotification);
    clicked->setChecked(false);
}

void ProfileTab::chkPH_Click(int index)
{
    limitToFour(chkPH[size_t(index)], listOf(chkPH));
}

void ProfileTab::chkFH_Click(int index)
{
    limitToFour(chkFH[size_t(index)], listOf(chkFH));
}

void ProfileTab::txtLympNodes_KeyPress(int &keyAscii)
{
    // 13 is the Enter key. Its code is replaced by 0 through the reference, and the focus moves to
    // the next widget in the chain instead.
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    if (QWidget *next = txtLympNodes->nextInFocusChain())
        next->setFocus();
}

// ---- Loading

void ProfileTab::ShowForReading()
{
    // For showing a profile without changing it: the tab is locked, and hiding Edit, Save and
    // Refresh leaves just the two print buttons.
    SetProfileEditMode(true);
    leaveGuard->markClean();
    for (QPushButton *editing : {cmdUpdate, cmdSaveprofile, cmdProfileRefresh})
        editing->hide();
    cmdViewSummary->setText(QStringLiteral("Print Clinical Summary"));
}

void ProfileTab::LoadPatientProfile()
{
    // Choosing the tab again reads the profile afresh: an edit not saved is
    // asked about first, and No keeps it as typed.
    if (!leaveGuard->mayLeave())
        return;
    ReloadProfile();
}

// Reads without asking, so callers that could lose typing ask first, as LoadPatientProfile and
// cmdProfileRefresh_Click do. It does not change the edit mode: a profile open for editing stays
// open, and what has been read becomes the state that later changes are measured against.
void ProfileTab::ReloadProfile()
{
    // The tab stays open with what could be read (the workspace would turn
    // to another tab), its Save shut until the profile is read whole.
    m_work.opening();
    m_work.read([this] { readProfile(); },
                [](const std::exception &error) { modStart::ShowError(error, QString(), QString()); });
    leaveGuard->markClean();
}

void ProfileTab::readProfile()
{
    tabPatientProfile->setTab(0);
    for (QCheckBox *box : chkPH)
        box->setChecked(false);
    for (QCheckBox *box : chkFH)
        box->setChecked(false);
    for (QCheckBox *box : chkPSH)
        box->setChecked(false);
    for (QCheckBox *box : chkAllergy)
        box->setChecked(false);
    // Emptied together with the ticks. Codes left over from an earlier reading would otherwise be
    // added to this patient's record by the next save.
    m_unshown = {};
    for (const QList<QCheckBox *> &boxes : std::as_const(findings))
        for (QCheckBox *box : boxes)
            box->setChecked(false);
    // The show methods for allergies, profile and review return at once when there is no row, so
    // they do not blank their boxes. Without this clearing, the text of the profile read before
    // would stay on the tab.
    for (QPlainTextEdit *box : lockedTexts())
        box->clear();

    // The boxes are filled from the very rows Save goes over, asked in one
    // trip: a box filled from one read and checked against another would let
    // another station's write landing between them be saved over unseen.
    const ProfileParts parts = profileParts();
    // Each part with what shows it, in the order the tab shows them.
    QList<std::pair<db::HeldRows, std::function<void(const db::Recordset &)>>> held{
        {parts.allergies, [this](const db::Recordset &rows) { showAllergies(rows); }},
        {parts.history, [this](const db::Recordset &rows) { showHistory(rows); }},
        {parts.historyMore, [this](const db::Recordset &rows) { showHistoryMore(rows); }},
        {parts.profile, [this](const db::Recordset &rows) { showProfile(rows); }},
    };
    // Comes after the profile part on purpose. showProfile has already put the profile row's
    // CourseWard text in the box, and this part replaces it, with nothing if the table has no row.
    // With ReadCourseWardTable off, the row is still held for the save's check but the profile's
    // text stays.
    if (parts.courseWard)
        held.append({*parts.courseWard, [this](const db::Recordset &course) {
                          if (ReadCourseWardTable)
                              txtCourseWard->setPlainText(course.eof() ? QString() : course.text(QStringLiteral("Action")));
                      }});
    db::Connection &connection = db::shared();
    // What an earlier reading left is dropped before new questions are asked, so that a failure
    // halfway can't leave old rows to be compared at the next save.
    m_reviewRead.reset();
    m_work.forgetAsRead(m_writeProfile);
    QList<db::Recordset> answers;
    try {
        // The answers come back by position: the held parts in their order, then the review. Four
        // parts make five questions, six with the course in the ward. A question added after the
        // review would be mistaken for it by the takeLast below.
        db::Batch batch(connection);
        for (const auto &part : std::as_const(held))
            batch.add(part.first.question());
        batch.add(parts.review.question());
        answers = batch.answerEach({"patient profile", "questions", QStringLiteral("STATION..tbNurseProfile")});
    } catch (const std::exception &error) {
        // A database that did not answer goes on to the caller; any other
        // refusal (an older database without the review's columns) has the
        // parts asked one by one, each shown as it comes, the review last
        // and tolerated.
        if (ui::isDatabaseFault(error))
            throw;
        for (const auto &part : std::as_const(held))
            part.second(m_work.readAsRead(m_writeProfile, db::AsRead(part.first)));
        LoadReviewOfSystems();
        return;
    }
    // Taking the review off the end leaves as many answers as there are held parts, so one index
    // serves both lists in the loop below.
    m_reviewRead = answers.takeLast();
    for (qsizetype at = 0; at < held.size(); ++at) {
        m_work.holdAsRead(m_writeProfile, db::AsRead(held.at(at).first, answers.at(at)));
        held.at(at).second(answers.at(at));
    }
    LoadReviewOfSystems();
}

void ProfileTab::showAllergies(const db::Recordset &allergies)
{
    if (allergies.eof())
        return;
    txtAllergyOthers->setPlainText(allergies.text(QStringLiteral("Others")));
    // A code may stand in any of the twelve columns; the code decides the box, not the column. "f2
    // " in AllergyID9 ticks box 1 and is saved as "F2", in the order of the boxes. An unknown code
    // is remembered exactly as read.
    for (int i = 1; i <= 12; ++i) {
        const QString code = allergies.text(QStringLiteral("AllergyID%1").arg(i));
        const int box = allergyBox(code);
        if (box >= 0)
            chkAllergy[size_t(box)]->setChecked(true);
        else if (!code.trimmed().isEmpty())
            m_unshown.allergies << code;
    }
}

void ProfileTab::showProfile(const db::Recordset &profile)
{
    if (profile.eof())
        return;
    // Ticks, like the allergies, follow the codes and not the columns. PH1 = "3" and PH2 = "1"
    // tick boxes 2 and 0, and a later save writes them in box order as "1", "3".
    QStringList pastCodes, familyCodes, socialCodes;
    for (int i = 1; i <= 4; ++i) {
        pastCodes << profile.text(QStringLiteral("PH%1").arg(i));
        familyCodes << profile.text(QStringLiteral("FH%1").arg(i));
    }
    for (int i = 1; i <= 3; ++i)
        socialCodes << profile.text(QStringLiteral("PSH%1").arg(i));
    const QList<std::pair<QPlainTextEdit *, const char *>> fields{
        {txtBriefHistory, "BriefHistory"}, {txtSkin, "PEskin"},           {txtHeadNeck, "PEheadneck"},
        {txtThorax, "PEthorax"},           {txtAbdomen, "PEabdomen"},     {txtExtremeties, "PEextremeties"},
        {txtLympNodes, "PElympnodes"},     {txtGenitalia, "PEgenitalia"}, {txtRectal, "PErectal"},
        {txtNeurological, "PEneurological"}, {txtFMOthers, "Others"},     {txtOtherPE, "PEOthers"},
        {txtCourseWard, "CourseWard"},     {txtPastHistory, "PastHistory"}};
    // An in-patient's brief history and examination are the admission's
    // own (showHistoryMore).
    const bool inPatient = !m_patient.IdNum.trimmed().endsWith(u'B');
    // An IdNum ending in B takes both texts from this row. For others the two boxes are skipped,
    // because showHistoryMore has already filled them in the usual order and this row would
    // overwrite the admission's text.
    for (const auto &[box, column] : fields) {
        if (!inPatient || (box != txtBriefHistory && box != txtOtherPE))
            box->setPlainText(profile.text(QLatin1String(column)));
    }
    // A code without a box goes into the list of its own group, since each group has its own
    // places in the record. Blank columns are neither ticked nor remembered.
    const auto tick = [](const QStringList &codes, const QList<QCheckBox *> &boxes, QStringList &unshown) {
        for (const QString &code : codes) {
            if (const int box = historyBox(code, int(boxes.size())); box >= 0)
                boxes.at(box)->setChecked(true);
            else if (!code.trimmed().isEmpty())
                unshown << code;
        }
    };
    tick(pastCodes, listOf(chkPH), m_unshown.past);
    tick(familyCodes, listOf(chkFH), m_unshown.family);
    tick(socialCodes, listOf(chkPSH), m_unshown.social);
}

void ProfileTab::showHistory(const db::Recordset &history)
{
    if (history.eof()) {
        // An admission without its history row: the admission's component
        // shows what it has; Save's update of the history finds no row to
        // write over.
        if (clsPatientSearch *own = patientSearch ? patientSearch : modStart::PatientSearch.get()) {
            // Uses the search component given to the tab, or else the program's shared one.
            // Without either, or when the admission is not validated, the header boxes are not
            // touched and no signal is sent.
            own->Admission().Refresh();
            if (own->ValidateAdmission(m_patient.IdNum)) {
                const clsHistoryRecord &record = own->Admission().History();
                txtADMDiagnosis->setText(record.admittingdiagnosis);
                txtChiefComplaints->setText(record.chiefcomplaint);
                txtImpression->setText(record.AdmittingImpression);
                emit admittingDiagnosisLoaded(record.admittingdiagnosis);
            }
        }
        return;
    }
    // The impression is not part of this row; showHistoryMore fills it. The signal hands the
    // diagnosis just read to whoever is connected, as the branch above does.
    txtADMDiagnosis->setText(history.text(QStringLiteral("ADMDiagnosis")));
    txtChiefComplaints->setText(history.text(QStringLiteral("ChiefComplaint")));
    emit admittingDiagnosisLoaded(history.text(QStringLiteral("ADMDiagnosis")));
}

void ProfileTab::showHistoryMore(const db::Recordset &more)
{
    if (more.eof())
        return;
    txtImpression->setText(more.text(QStringLiteral("AdmittingImpression")));
    // An in-patient's brief history and examination are the admission's own.
    if (!m_patient.IdNum.trimmed().endsWith(u'B')) {
        txtBriefHistory->setPlainText(more.text(QStringLiteral("BriefHistory")));
        txtOtherPE->setPlainText(more.text(QStringLiteral("PhysicalExamination")));
    }
}

void ProfileTab::LoadReviewOfSystems()
{
    // The review came with the profile's rows in their one trip; where that
    // trip was refused (an older database) it is asked alone here, and a
    // database without its columns leaves the boxes empty.
    std::optional<db::Recordset> review = std::exchange(m_reviewRead, std::nullopt);
    // An empty optional means that the review could not be asked for, and nothing is then held for
    // it. A review that was read but has no row is still held, so the save can check against its
    // absence.
    if (!review)
        review = readReviewOfSystems();
    if (review) {
        showReviewOfSystems(*review);
        m_work.holdAsRead(m_writeProfile, db::AsRead(profileParts().review, *review));
    }
}

// Describes each part once, for both uses: its question() reads the rows, and the same description
// goes with them when they are held for the save. A column that Save writes but that is missing
// here would not be among the values read for comparison.
ProfileTab::ProfileParts ProfileTab::profileParts() const
{
    const QString &idNum = m_patient.IdNum;
    // Splits on a comma followed by a blank. Where a list runs over several literals, the blank at
    // the end of each piece is needed, or two columns would join into a single name.
    const auto columns = [](const char *list) { return QString::fromLatin1(list).split(QStringLiteral(", ")); };
    ProfileParts parts{
        .allergies = {.subject = QStringLiteral("The patient's allergy record"),
                      .table = QStringLiteral("PATIENT_DATA..tbMasterAllergies"),
                      .columns = columns("AllergyID1, AllergyID2, AllergyID3, AllergyID4, AllergyID5, AllergyID6, "
                                         "AllergyID7, AllergyID8, AllergyID9, AllergyID10, AllergyID11, AllergyID12, Others"),
                      .where = QStringLiteral("HospNum = ?"),
                      .values = {m_patient.HospNum}},
        .profile = {.subject = QStringLiteral("The patient's profile"),
                    .table = QStringLiteral("STATION..tbNurseProfile"),
                    .columns = columns("BriefHistory, PEskin, PEheadneck, PEthorax, PEabdomen, PEextremeties, "
                                       "PElympnodes, PEgenitalia, PErectal, PEneurological, PH1, PH2, PH3, PH4, PSH1, PSH2, "
                                       "PSH3, FH1, FH2, FH3, FH4, Others, PEOthers, PastHistory, CourseWard, UserID, TransDate"),
                    .where = QStringLiteral("IDNum = ? AND HospNum = ?"),
                    .values = {idNum, m_patient.HospNum},
                    .who = QStringLiteral("UserID"),
                    .when = QStringLiteral("TransDate")},
        // The diagnosis and complaint as the side menu's admitting
        // diagnosis holds them too: her save there is what this tab then
        // goes over.
        .history = RecordSave::admissionHistory(idNum),
        .historyMore = {.subject = QStringLiteral("The admission's history"),
                        .table = QStringLiteral("PATIENT_DATA..tbPatientHistory"),
                        .columns = columns("BriefHistory, PhysicalExamination, AdmittingImpression"),
                        .where = QStringLiteral("IDNum = ?"),
                        .values = {idNum.trimmed()}},
        .courseWard = std::nullopt,
        .review = {.subject = QStringLiteral("The patient's review of systems"),
                   .table = QStringLiteral("STATION..TBNURSEPROFILE"),
                   .columns = columns("GeneralSurvey, PEConstitutional, PEEyes, PEENT, PECardioVascular, PERespiratory, "
                                      "PEGastroIntestinal, PEGenitourinary, PEMuscuskeletal, HeadReview, OtherReview"),
                   .where = QStringLiteral("IDNUM = ?"),
                   .values = {idNum}},
    };
    // The same setting decides in writeProfile whether the course in the ward is saved to its
    // table, so the table is held for the check exactly when it is to be written.
    if (modStart::Parameters().UseCourseWardTable())
        parts.courseWard = db::HeldRows{.subject = QStringLiteral("The patient's course in the ward"),
                                        .table = QStringLiteral("STATION..TBCOURSEWARD"),
                                        .columns = columns("Action, UserID, TransDate"),
                                        .where = QStringLiteral("IDNum = ?"),
                                        .values = {idNum},
                                        .who = QStringLiteral("UserID"),
                                        .when = QStringLiteral("TransDate")};
    return parts;
}

std::optional<db::Recordset> ProfileTab::readReviewOfSystems()
{
    // Older databases lack these columns: the boxes then stay empty. A
    // database that did not answer goes on to the profile's read, which is
    // then not whole: Save would write the empty boxes over the stored review.
    return ui::exceptDatabaseFaults(
        [&]() -> std::optional<db::Recordset> { return db::shared().query(profileParts().review.question()); },
        [](const std::exception &) -> std::optional<db::Recordset> {
            // An older database without these columns: the boxes stay empty.
            return std::nullopt;
        });
}

void ProfileTab::showReviewOfSystems(const db::Recordset &review)
{
    // No row leaves the boxes blank, as readProfile cleared them.
    if (review.eof())
        return;
    const QList<std::pair<QPlainTextEdit *, const char *>> fields{
        {txtSurvey, "GeneralSurvey"},        {txtConsti, "PEConstitutional"},
        {txtEyes, "PEEyes"},                 {txtENT, "PEENT"},
        {txtCardio, "PECardioVascular"},     {txtRespiratory, "PERespiratory"},
        {txtGastro, "PEGastroIntestinal"},   {txtGenitourinary, "PEGenitourinary"},
        {txtMuscu, "PEMuscuskeletal"},       {txtHead, "HeadReview"},
        {txtOtherReview, "OtherReview"}};
    for (const auto &[box, column] : fields)
        box->setPlainText(review.text(QLatin1String(column)));
}

void ProfileTab::cmdProfileRefresh_Click()
{
    // Asked only over changes not saved, Enter keeping them.
    if (leaveGuard->mayDrop(QStringLiteral("All previous changes on patient profile will be lost. Continue?"),
                            QStringLiteral("Confirmation")))
        ReloadProfile();
}

// ---- Saving

QStringList ProfileTab::checkedCodes(const QList<QCheckBox *> &boxes, int kept, const QStringList &codes)
{
    // Without a code list a box gives its position plus one, otherwise the code at its index.
    // Boxes 0 and 2 ticked with `kept` 4 give "1", "3" and two empty strings. `kept` only pads:
    // more ticks than that are not cut off, and 0 returns the ticked codes alone.
    QStringList result;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i)->isChecked())
            result << (codes.isEmpty() ? QString::number(i + 1) : codes.at(i));
    while (result.size() < kept)
        result << QString();
    return result;
}

std::optional<QStringList> ProfileTab::codesToStore(const QStringList &ticked, const QStringList &unshown, int places)
{
    // Ticked codes come first, then those without a box, then empty strings up to `places`. Ticks
    // "1" and "3" with "99" not shown fill four places as "1", "3", "99" and an empty one. Two
    // more ticks would make five codes, and the empty answer tells the caller that one would be
    // lost.
    QStringList codes;
    for (const QString &code : ticked)
        if (!code.isEmpty())
            codes << code;
    codes << unshown;
    if (codes.size() > places)
        return std::nullopt;
    while (codes.size() < places)
        codes << QString();
    return codes;
}

// Fits the four groups into their places in the record, or answers nothing after telling the nurse
// which group is too full. It stops at the first such group, so a second one is told of at the
// next try.
std::optional<ProfileTab::Codes> ProfileTab::codesToSave() const
{
    struct Group
    {
        QStringList ticked, unshown;
        int places;
        const char *name;
        QStringList Codes::*stored;
    };
    // The ticks are collected with `kept` 0, without padding, because codesToStore adds the codes
    // not shown before it fills up the places.
    const Group groups[] = {
        {checkedCodes(listOf(chkAllergy), 0, allergyCodes()), m_unshown.allergies, 12, "allergies", &Codes::allergies},
        {checkedCodes(listOf(chkPH), 0), m_unshown.past, 4, "past history", &Codes::past},
        {checkedCodes(listOf(chkFH), 0), m_unshown.family, 4, "family history", &Codes::family},
        {checkedCodes(listOf(chkPSH), 0), m_unshown.social, 3, "social history", &Codes::social},
    };
    Codes codes;
    for (const Group &group : groups) {
        const std::optional<QStringList> stored = codesToStore(group.ticked, group.unshown, group.places);
        if (!stored) {
            ui::MsgBox(QStringLiteral("The stored %1 hold codes no box shows (%2); with them the boxes ticked are more "
                                      "than the %3 the record keeps. Untick a box to save.")
                           .arg(QLatin1String(group.name), group.unshown.join(QStringLiteral(", ")))
                           .arg(group.places),
                       ui::vbInformation, kNotification);
            return std::nullopt;
        }
        // `stored` points to the member of Codes that belongs to the group, so one loop can fill
        // all four lists.
        codes.*group.stored = *stored;
    }
    return codes;
}

void ProfileTab::cmdSaveprofile_Click()
{
    // The codes are checked before the signature, so the nurse is not asked to sign a profile that
    // can't be stored. If either step is abandoned, nothing has been written and the tab stays
    // open with her typing.
    const std::optional<Codes> codes = codesToSave();
    if (!codes)
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    try {
        writeProfile(*signer, *codes);
    } catch (const std::exception &error) {
        // Rolled back whole: Save is offered again, the nurse keeps her typing.
        modStart::ShowError(error, QString(), QString());
        cmdSaveprofile->setEnabled(true);
        return;
    }
    ui::MsgBox(QStringLiteral("Patient profile successfully updated."), ui::vbInformation, kNotification);
    // Read again as a refresh of the kept save: a fault there is told as the
    // profile saved and not read again, never as a profile that cannot be
    // saved; its Save stays shut and Edit reads it again first.
    SetProfileEditMode(true);
    m_work.readAgainAfterSave([this] { readProfile(); },
                              [](const std::exception &error) { modStart::ShowError(error, QString(), QString()); });
    leaveGuard->markClean();
}

// Expects the lists as codesToSave returns them, filled up to 12 allergies and 4, 4 and 3 history
// codes, since the loops below index the allergies without checking. A failure leaves as an
// exception, which cmdSaveprofile_Click shows.
void ProfileTab::writeProfile(const modUserChecks::Signer &signer, const Codes &codes)
{
    const QStringList &allergies = codes.allergies;
    const QStringList &past = codes.past;
    const QStringList &family = codes.family;
    const QStringList &social = codes.social;
    const QString &idNum = m_patient.IdNum;
    const QString &hospNum = m_patient.HospNum;

    db::Connection &connection = db::shared();
    QVariantList allergyArguments{hospNum};
    // The arguments go by position, and the free text stands in the middle: the hospital number,
    // codes 1 to 5, the other allergies, then codes 6 to 12. That is why the twelve codes are
    // added in two loops.
    for (int i = 0; i < 5; ++i)
        allergyArguments << allergies.at(i);
    allergyArguments << text(txtAllergyOthers);
    for (int i = 5; i < 12; ++i)
        allergyArguments << allergies.at(i);

    // Has to run before the arguments are put together, because modStart::ServerDate goes into
    // them.
    modStart::GetServerDate();
    // Also positional, 32 values in all: these 12, the 11 history codes, then the 9 added at the
    // end. A value left out would shift those after it into the wrong parameters.
    QVariantList profileArguments{hospNum,           idNum,           text(txtBriefHistory), text(txtSkin),
                                  text(txtHeadNeck), text(txtThorax), text(txtAbdomen),      text(txtExtremeties),
                                  text(txtLympNodes), text(txtGenitalia), text(txtRectal),   text(txtNeurological)};
    for (const QString &code : past)
        profileArguments << code;
    // The social codes come before the family codes here, unlike the order in which codesToSave
    // lists the groups.
    for (const QString &code : social)
        profileArguments << code;
    for (const QString &code : family)
        profileArguments << code;
    // The C locale keeps the text the same whatever the station's regional settings are: 14:05:09
    // is written as "02:05:09 PM". The three empty values hold their places so that the course in
    // the ward arrives as the last argument.
    profileArguments << QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))
                     << signer.code << text(txtFMOthers) << text(txtOtherPE) << text(txtPastHistory)
                     << QString() << QString() << QString() << text(txtCourseWard);

    // Every part goes in one batch, after the checks of the parts read.
    db::Batch save(connection);
    save.call(QStringLiteral("STATION..Nurse_Save_Allergy"), allergyArguments);
    save.call(QStringLiteral("STATION..Nurse_Save_Profile"), profileArguments);
    // The brief history and the other examination data are written here as well as to the profile
    // row. Reading then picks one of the two by the ending of IdNum, so both have to be kept up.
    // The impression is shown on the tab but not written.
    save.add(QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set ADMDiagnosis = ?, ChiefComplaint = ?, "
                            "BriefHistory = ?, PhysicalExamination = ? Where IDNum = ?"),
             {txtADMDiagnosis->text().trimmed(), txtChiefComplaints->text().trimmed(), text(txtBriefHistory).trimmed(),
              text(txtOtherPE).trimmed(), idNum});
    // The review of systems goes on the profile row just written.
    save.add(QStringLiteral("UPDATE STATION..TBNURSEPROFILE SET GeneralSurvey = ?, PEConstitutional = ?, "
                            "PEEyes = ?, PEENT = ?, PECardioVascular = ?, PERespiratory = ?, "
                            "PEGastroIntestinal = ?, PEGenitourinary = ?, HeadReview = ?, OtherReview = ?, "
                            "PEMuscuskeletal = ? WHERE IDNUM = ?"),
             {text(txtSurvey), text(txtConsti), text(txtEyes), text(txtENT), text(txtCardio), text(txtRespiratory),
              text(txtGastro), text(txtGenitourinary), text(txtHead), text(txtOtherReview), text(txtMuscu), idNum});
    // The course in the ward has already gone into the profile row as the last argument above;
    // with this setting on, it is written to its own table too, under the signer's code.
    if (modStart::Parameters().UseCourseWardTable())
        save.call(QStringLiteral("STATION..Nurse_Save_CourseWard"), {idNum, text(txtCourseWard), signer.code});
    m_writeProfile.run(connection, save);
    // Reached only when the run has not thrown. After a failure the button is left to the caller,
    // which enables it again.
    cmdSaveprofile->setEnabled(false);
}

void ProfileTab::cmdPrintPhysicalExam_Click()
{
    // The folder is joined with a leading backslash in the file part. The report gets its two
    // values by position, the trimmed admission number first.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Physical_Exam.RPT"),
                         {m_patient.IdNum.trimmed(), modStart::CompanyAddress});
    modStart::ShowReport(false, QStringLiteral("Physical Examination Summary"), false, false);
}

void ProfileTab::tabPatientProfile_Click(int previousTab)
{
    Q_UNUSED(previousTab)
    // The pages that have a layout of their own are laid out as they come
    // up; the review of systems needs none.
    const int page = tabPatientProfile->Tab();
    // Page 3, the review of systems, falls outside this range, and so does a negative index.
    if (page >= 0 && page <= 2)
        LayoutProfileTab(qint16(page));
}

void ProfileTab::LayoutProfileTab(qint16 page)
{
    // With automatic resizing off, the page stays as the tab control shows it.
    if (!modStart::NurseResolutionAutoResize)
        return;
    // Only the admitting information and the course in the ward stretch with
    // the tab; the page is shown as it is laid out.
    if (page != 0 && page != 2)
        return;
    // When called from tabPatientProfile_Click, the page asked for is the one the tab control has
    // just reported as current.
    tabPatientProfile->setTab(page);
}
