/*
 * Lists a patient's confinements in a grid and writes the one on the current row as a summary in a
 * text box, or opens a report of it. setPatient only stores the patient and may raise a reload
 * flag; the reading waits for Shown, which loads the list when the flag in use is up. View and a
 * double click write from the grid's current row, while Print uses the number kept by the last
 * click. Text goes through AppendClinicalText, which sends it to the SummaryPage being written, or
 * straight to the box when there is none. The list's load passes over failed steps, while a
 * failure in the summary ends it with the part already written.
 */
#include "records/ClinicalSummaryTab.h"

#include "components/clsConfinement.h"
#include "components/clsConfinementResults.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modStartErrors.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QPushButton>

#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace {

using ui::kCrLf;
const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");
constexpr qint32 kBlue = 0xFF0000; // red 0, green 0, blue 255 as a colour number
constexpr qint32 kBlack = 0;
constexpr const char *kTitleFontName = "Monotype Corsiva";

// A negative count gives an empty string, so centringSpaces can be passed in unchecked: a title
// longer than the 80 columns simply starts at the left edge.
QString spaces(int count)
{
    return QString(qMax(0, count), u' ');
}

/// Runs the steps of the list's load: a step that fails is passed over,
/// the list showing what the other steps read (an older database without a
/// table costs only its step). A database that did not answer is told, once
/// for the load: the empty list it leaves would read as no confinements.
class Steps
{
public:
    template <class Step>
    void operator()(Step &&work)
    {
        try {
            work();
        } catch (const std::exception &error) {
            // The kind of fault is tested first, so a failure of another kind does not use up the
            // one message of the load.
            if (ui::isDatabaseFault(error) && !std::exchange(m_told, true))
                modStart::ShowError(error);
        }
    }

private:
    // Lasts as long as the object, so each load needs a Steps of its own to be able to tell a
    // fault again.
    bool m_told = false;
};

// Picks the object at each call: the program's own when there is one, else a fallback built at
// first use and kept until the program ends.
clsConfinement &confinements()
{
    if (modStart::ConfinementActivity)
        return *modStart::ConfinementActivity;
    static clsConfinement own;
    return own;
}

/// What the summary writes of a confinement, from the admission or from the
/// out-patient visit.
struct Confined
{
    // The fields are filled by position in WriteSummary, so a field added or moved here must be
    // added or moved in both of its initialisers.
    clsPatientRecord person;
    QString age;
    QString idNumber;
    QString hospitalNumber;
    QString room;
    QString attending;
    QString admitting;
    QString admittingDiagnosis;
    QString complaint;
    QString finalDiagnosis;
};

} // namespace

/// The summary written into a page of its own and handed to the box whole
/// when the last run is written (or the writing fails, so what was written
/// stays). A page the box receives whole is laid out as far as the box shows
/// it at once and the rest a screen at a time from the event loop, or as far
/// as the nurse scrolls before that; written into the box's own page, its
/// hundreds of runs of medicines and examinations were all laid out before
/// the first line showed.
class SummaryPage
{
public:
    // The box is made the page's parent, which is how a later SummaryPage recognises this one as
    // an earlier summary. The cursor is built from m_page, so m_page must stay declared before it.
    explicit SummaryPage(ui::RichTextBox *box) : m_box(box), m_page(new QTextDocument(box)), m_cursor(m_page)
    {
        // Text laid out without a font of its own then measures as it would in the box's present
        // page.
        m_page->setDefaultFont(box->document()->defaultFont());
        // Nothing written here is to be undone, so the runs are not also kept as undo steps.
        m_page->setUndoRedoEnabled(false);
    }
    ~SummaryPage()
    {
        // The box deletes the page it was made with when it stops showing
        // it; an earlier summary's page is the tab's to delete.
        QTextDocument *shown = m_box->document();
        // Read before setDocument, because the page the box was made with may be gone once another
        // is shown.
        const bool earlierSummary = shown->parent() == m_box;
        m_box->setDocument(m_page);
        // Deleted from the event loop, after the box has finished changing pages.
        if (earlierSummary)
            shown->deleteLater();
    }
    // A copy would hand the same page to the box a second time when it ends.
    SummaryPage(const SummaryPage &) = delete;
    SummaryPage &operator=(const SummaryPage &) = delete;

    /// A run at the end of the page in its own face, size, colour and weight,
    /// as the box's appendRun writes one.
    void append(const QString &text, const QString &fontName, double size, const QColor &color, bool bold, bool italic)
    {
        // Built afresh for each run, so no bold, italic or colour carries over from the run
        // before.
        QTextCharFormat format;
        format.setFontFamilies({fontName});
        format.setFontPointSize(size);
        format.setForeground(color);
        format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(italic);
        QString lines = text;
        // The pair is replaced before the lone carriage return, else each CR LF would count as two
        // line ends: "a\r\nb\rc" becomes three lines, not four.
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // The cursor moves past what it inserts, so successive calls follow one another without
        // seeking the end.
        m_cursor.insertText(lines, format);
    }

private:
    ui::RichTextBox *m_box;
    QTextDocument *m_page;
    QTextCursor m_cursor;
};

// Answers the first script face installed, in the order of the list, with italic off; when none is
// found, Arial with italic on.
ClinicalSummaryTab::TitleFace ClinicalSummaryTab::titleFace()
{
    // Asked once: the faces a computer has do not change while it runs.
    static const TitleFace face = [] {
        const char *const scripts[] = {kTitleFontName, "Z003", "URW Chancery L", "TeX Gyre Chorus", "Apple Chancery"};
        for (const char *family : scripts)
            if (QFontDatabase::hasFamily(QLatin1String(family)))
                return TitleFace{QLatin1String(family), false};
        // Without a script face the title would come out upright in whatever
        // face stands in for the missing one, like the body text.
        return TitleFace{kArial, true};
    }();
    return face;
}

// Leading spaces that centre a text in a line of 80 characters: a length of 20 gives 40 - 10 = 30.
// Halves round to the even number in the default rounding mode, so 21 gives 29.5 and then 30,
// while 23 gives 28.5 and then 28. Beyond 80 the answer is negative, which spaces() takes as none.
int ClinicalSummaryTab::centringSpaces(int length)
{
    return int(std::nearbyint(40.0 - length / 2.0));
}

// Fills a column with spaces on the right and never cuts: " Cruz " at width 8 becomes "Cruz" and
// four spaces.
QString ClinicalSummaryTab::padded(const QString &value, int width)
{
    const QString trimmed = value.trimmed();
    if (trimmed.size() < width)
        return trimmed + spaces(width - int(trimmed.size()));
    // A text that fills the width even when trimmed comes back as it was given, pushing the
    // columns after it to the right.
    return value.size() >= width ? value : trimmed;
}

// Starts on the reload flag shared through modStart; KeepOwnReloadFlag changes it for one of the
// tab's own.
ClinicalSummaryTab::ClinicalSummaryTab(QWidget *parent)
    : QWidget(parent), m_needLoad(&modStart::NeedLoadClinicalSummary)
{
    setObjectName(QStringLiteral("ClinicalSummaryTab"));
    fraPersonalInfo = ui::make<QGroupBox>(this, "fraPersonalInfo");
    const char *const captions[] = {"PERSONAL INFORMATION", "ADDRESS :",      "BIRTH PLACE :", "NATIONALITY :", "RELIGION :",
                                    "CIVIL STATUS :",       "SPOUSE :",       "FATHER :",      "MOTHER :"};
    // The captions are taken by index, so the loop's end and the length of the array must change
    // together.
    for (int i = 0; i <= 8; ++i)
        lblClinHEad[i] = ui::make<QLabel>(fraPersonalInfo, QStringLiteral("lblClinHEad(%1)").arg(i), QLatin1String(captions[i]));
    // These labels hold the values. Numbers 10 and 11 are not made here, so code that walks the
    // labels must pass over them.
    for (int i : {9, 12, 13, 14, 15, 16, 17, 18})
        lblClinHEad[i] = ui::make<QLabel>(fraPersonalInfo, QStringLiteral("lblClinHEad(%1)").arg(i));
    auto *previous = ui::make<QGroupBox>(this, "fraPreviousRecords", "Previous Records");
    mshflexClin = ui::make<ui::FlexGrid>(previous, "mshflexClin");
    cmdClinical[0] = ui::make<QPushButton>(this, "cmdClinical(0)", "&View");
    cmdClinical[2] = ui::make<QPushButton>(this, "cmdClinical(2)", "Refresh");
    cmdClinicalPrint = ui::make<QPushButton>(this, "cmdClinicalPrint", "Print");
    // Stays shut until a click in the grid has given SelectedConfinementID a value.
    cmdClinicalPrint->setEnabled(false);
    ProgressBarMeter = ui::make<QProgressBar>(this, "ProgressBarMeter");
    ProgressBarMeter->setRange(0, 100);
    ProgressBarMeter->setValue(0);
    rtbClinical = ui::make<ui::RichTextBox>(this, "rtbClinical");
    rtbClinical->setReadOnly(true);
    // The summary is laid out in columns of spaces: a line wider than the
    // box scrolls rather than wrapping its last column under the first.
    rtbClinical->setLineWrapMode(QTextEdit::NoWrap);

    using namespace ui::layout;
    // Each row pairs a caption with its value by number: 1 with 9, then 2 to 8 with 12 to 18.
    Grid {
        span(2, lblClinHEad[0]), br,
        lblClinHEad[1], lblClinHEad[9], br,
        lblClinHEad[2], lblClinHEad[12], br,
        lblClinHEad[3], lblClinHEad[13], br,
        lblClinHEad[4], lblClinHEad[14], br,
        lblClinHEad[5], lblClinHEad[15], br,
        lblClinHEad[6], lblClinHEad[16], br,
        lblClinHEad[7], lblClinHEad[17], br,
        lblClinHEad[8], lblClinHEad[18],
    }.attachTo(fraPersonalInfo);
    Column { grow(mshflexClin) }.attachTo(previous);
    Row {
        Column { fraPersonalInfo, grow(previous), Row { cmdClinical[0], cmdClinical[2], st, cmdClinicalPrint }, ProgressBarMeter },
        grow(rtbClinical),
    }.attachTo(this);

    // Both buttons share one handler and are told apart by the index captured here: 0 writes the
    // summary, 2 reads the list again.
    for (qint16 index : {qint16(0), qint16(2)})
        ui::connect(cmdClinical[index], &QPushButton::clicked, this, [this, index] { cmdClinical_Click(index); },
                    QStringLiteral("frmFinal.cmdClinical"));
    ui::connect(cmdClinicalPrint, &QPushButton::clicked, this, &ClinicalSummaryTab::cmdClinicalPrint_Click);
    ui::connect(mshflexClin, &ui::FlexGrid::Click, this, &ClinicalSummaryTab::mshflexClin_Click);
    ui::connect(mshflexClin, &ui::FlexGrid::DblClick, this, &ClinicalSummaryTab::mshflexClin_DblClick);
}

// Holds the percentage within the bar's range, so callers may pass a computed value without
// checking it.
void ClinicalSummaryTab::showProgress(int percent)
{
    ProgressBarMeter->setValue(qBound(0, percent, 100));
}

// The one way text reaches the summary. The title's face is swapped for the one titleFace found on
// this computer, with its slant; other names pass unchanged.
void ClinicalSummaryTab::AppendClinicalText(const QString &text, qint16 size, const QString &fontName, qint32 color,
                                            bool bold)
{
    QString family = fontName;
    bool italic = false;
    if (fontName == QLatin1String(kTitleFontName)) {
        const TitleFace face = titleFace();
        family = face.family;
        italic = face.italic;
    }
    // While WriteSummary runs, the text goes to the page not yet shown; written to the box
    // directly, it would be lost when that page replaces the box's document.
    if (m_writing)
        m_writing->append(text, family, size, ui::colorFromNumber(color), bold, italic);
    else
        rtbClinical->appendRun(text, family, size, ui::colorFromNumber(color), bold, italic);
}

// Clears the box and the grid, reads the person and the confinements in one batch, falls back to
// separate questions if that fails, then fills the labels and the grid. The steps are separate, so
// that a failure in one still lets the next ones run.
void ClinicalSummaryTab::LoadConfinements()
{
    Steps step;
    step([this] { rtbClinical->clear(); });
    ui::FlexGrid &grid = *mshflexClin;
    step([&] {
        grid.Clear();
        grid.setCols(5);
        // One heading row and one blank row; the filling below recognises the blank one by its
        // empty admission number.
        grid.setRows(2);
        grid.setFormatString(QStringLiteral(" |<Admission No. |<Admision Date/Time     |<Discharge Date/Time |<Room No."));
        const int widths[] = {1, 2700, 4000, 4000, 1000};
        for (int col = 0; col < 5; ++col)
            grid.setColWidth(col, widths[col]);
    });
    // Kept in a variable because the batch and the fallback both ask it, and the labels need the
    // same columns from either.
    const db::Sql personQuestion(
        QStringLiteral("SELECT BirthPlace, Nationality, Religion, CivilStatus, SpouseName, FatherName, MotherName "
                       "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
        {m_patient.HospNum});
    // The person's details and the confinements come in one round trip;
    // when that cannot be read, each is asked alone, a failure passing over
    // only its own step.
    std::optional<db::Recordset> person;
    db::Recordset rows;
    // Tells a read that failed from one that found no confinements; only the first is asked again.
    bool read = false;
    // Outside the steps on purpose: a failure here is silent, and it is the separate questions
    // below that report a database that still does not answer.
    try {
        db::Batch batch(db::shared());
        batch.add(personQuestion);
        batch.add(clsConfinement::ConfinementPeriodQuestion(m_patient.HospNum, m_patient.AdmissionDate));
        // The answers come in the order the questions were added: 0 is the person, 1 the
        // confinements.
        const QList<db::Recordset> answers =
            batch.answerEach({"person and confinements", "questions", QStringLiteral("PATIENT_DATA..tbMaster")});
        person = answers.at(0);
        rows = confinements().ConfinementPeriodOf(answers.at(1));
        read = true;
    } catch (const std::exception &) {
        // The person may already be set when reading the confinements fails; emptied, it is asked
        // again below.
        person.reset();
    }
    step([&] {
        clsPatientSearch search;
        search.InitConnection(db::shared(), QString());
        clsPatientMaster &master = search.PatientMaster();
        const bool found = master.LoadPatient(m_patient.HospNum);
        lblClinHEad[9]->setText(found ? master.Address().CompleteAddress.trimmed() : QString());
        // Asked only when the batch left nothing; otherwise its answer is used without another
        // trip.
        if (!person)
            person = db::shared().query(personQuestion);
        const std::pair<int, const char *> values[] = {{12, "BirthPlace"}, {13, "Nationality"}, {14, "Religion"},
                                                       {15, "CivilStatus"}, {16, "SpouseName"}, {17, "FatherName"},
                                                       {18, "MotherName"}};
        // A patient without a row gets empty labels, so the values of the patient shown before do
        // not stay.
        for (const auto &[label, column] : values)
            lblClinHEad[label]->setText(person->eof() ? QString() : person->text(QLatin1String(column)));
    });
    if (!read)
        step([&] {
            rows = confinements().GetConfinementPeriod(db::shared().connectionString(), m_patient.HospNum,
                                                       m_patient.AdmissionDate);
            read = true;
        });
    // A failed read and an empty list end alike: headings over one blank row, with the grid and
    // View shut so that no summary can be asked for. A later load that finds rows opens them
    // again.
    if (!read || rows.eof()) {
        step([&] {
            grid.setFormatString(QStringLiteral(" |<Admission No. |<Admission Date/Time     |<Discharge Date/Time |<Room No."));
            grid.setRows(2);
        });
        grid.setEnabled(false);
        cmdClinical[0]->setEnabled(false);
        return;
    }
    grid.setEnabled(true);
    cmdClinical[0]->setEnabled(true);
    // Looks a column up under two spellings. The second wins when both are present, the first is
    // used when it is alone, and with neither the cell is empty.
    const auto field = [&](const char *first, const char *second) {
        const int a = rows.fieldIndex(QLatin1String(first));
        const int b = rows.fieldIndex(QLatin1String(second));
        return b >= 0 ? rows.field(b).toString() : a >= 0 ? rows.field(a).toString() : QString();
    };
    for (; !rows.eof(); rows.moveNext()) {
        showProgress(rows.absolutePosition() * 100 / rows.recordCount());
        step([&] {
            // The first confinement fills the blank row and each later one adds its own: with
            // three, the grid grows from 2 rows to 4 and they stand in rows 1, 2 and 3.
            int row = 1;
            if (!grid.TextMatrix(1, 1).isEmpty()) {
                grid.setRows(grid.Rows() + 1);
                row = grid.Rows() - 1;
            }
            grid.setTextMatrix(row, 1, field("Admision No.", "Admission No."));
            grid.setTextMatrix(row, 2, field("Admision Date/Time", "Admission Date/Time"));
            grid.setTextMatrix(row, 3, field("Discharged Date/Time", "Discharge Date/Time"));
            grid.setTextMatrix(row, 4, field("Room", "Room"));
        });
    }
}

void ClinicalSummaryTab::mshflexClin_Click()
{
    // Shut while the number is being read, so a failure in between leaves Print off rather than on
    // with an older choice.
    cmdClinicalPrint->setEnabled(false);
    SelectedConfinementID = mshflexClin->TextMatrix(mshflexClin->Row(), 1);
    cmdClinicalPrint->setEnabled(true);
}

void ClinicalSummaryTab::mshflexClin_DblClick()
{
    cmdClinical_Click(0);
}

void ClinicalSummaryTab::cmdClinical_Click(qint16 index)
{
    // Any index but 0 reads the list again, which also empties the summary box.
    if (index != 0) {
        LoadConfinements();
        return;
    }
    // A failing read leaves what was written so far; the rest is not.
    WriteSummary();
}

// Writes the heading, then the person and the confinement if one is found, then medicines and
// examinations. A failure leaves by exception, and the page is still handed to the box on the way
// out.
void ClinicalSummaryTab::WriteSummary()
{
    const int row = mshflexClin->Row();
    const QString idNum = mshflexClin->TextMatrix(row, 1);
    // Declared before the guard below, so it is destroyed after it: m_writing is cleared first and
    // never points at a page that has ended.
    SummaryPage page(rtbClinical);
    m_writing = &page;
    const auto written = qScopeGuard([this] { m_writing = nullptr; });
    AppendClinicalText(kCrLf, 14, kArial, kBlue, false);
    const QString company = modStart::CompanyName.trimmed();
    AppendClinicalText(spaces(centringSpaces(int(company.size()))) + company + kCrLf, 10, kCourier, kBlack, false);
    // On its own line the address is trimmed and ended with a line break. Otherwise it is written
    // as stored, its outer spaces counted in the centring, and the title follows on the same line.
    if (AddressOnItsOwnLine) {
        const QString address = modStart::CompanyAddress.trimmed();
        AppendClinicalText(spaces(centringSpaces(int(address.size()))) + address + kCrLf, 10, kCourier, kBlack, false);
    } else {
        const QString address = modStart::CompanyAddress;
        AppendClinicalText(spaces(centringSpaces(int(address.size()))) + address, 10, kCourier, kBlack, false);
    }
    AppendClinicalText(spaces(62) + QStringLiteral("Clinical Summary") + kCrLf, 14, QLatin1String(kTitleFontName), kBlue,
                       false);
    AppendClinicalText(kCrLf, 14, kArial, kBlue, false);

    // The confinement is read through a search of its own: the workspace's
    // admission, which the account and pricing checks read, stays in work.
    clsPatientSearch search;
    search.InitConnection(db::shared(), QString());
    // A number ending in a capital B is opened as an out-patient visit, any other as an admission:
    // "1234B" goes to OpenOutPatient, "1234" to ValidateAdmission.
    const bool visit = idNum.trimmed().endsWith(u'B');
    // Stays empty when the number is not found; the person's block is then left out, but the
    // results are still asked for.
    std::optional<Confined> confined;
    if (visit) {
        clsOutPatientRecord &outPatient = search.PatientClass().clsOutPatient();
        // A visit has no admitting doctor or admitting diagnosis here, so those two fields are
        // empty strings and their captions stand without text.
        if (outPatient.OpenOutPatient(idNum, m_patient.HospNum))
            confined = Confined{outPatient.Patient(),
                                outPatient.Patient().Age,
                                outPatient.IDNumber(),
                                outPatient.HospitalNumber(),
                                QStringLiteral("ER/OPD"),
                                outPatient.Doctor1().CompleteName,
                                QString(),
                                QString(),
                                outPatient.OPDHistory().chiefcomplaint,
                                outPatient.OPDHistory().Diagnosis1.Description};
    } else if (search.ValidateAdmission(idNum)) {
        const clsAdmission &admission = search.Admission();
        confined = Confined{admission.Patient(),
                            admission.Age(),
                            admission.IDNumber(),
                            admission.HospitalNumber(),
                            admission.Room().RoomID,
                            admission.AttendingDoctor1().CompleteName,
                            admission.AdmittingDoctor().CompleteName,
                            admission.History().admittingdiagnosis,
                            admission.History().chiefcomplaint,
                            admission.History().FinalDiagnosis};
    }
    if (confined) {
        const clsPatientRecord &person = confined->person;
        // Captions are blue and values black in the same fixed-width face, so that the padding
        // lines the columns up.
        const auto label = [this](const QString &text) { AppendClinicalText(text, 10, kCourier, kBlue, false); };
        const auto value = [this](const QString &text) { AppendClinicalText(text, 10, kCourier, kBlack, false); };
        // The three lines below share their widths: a caption of 12, a space and 15 for the name
        // put the second caption after 28 characters, and its 14, a space and 10 put the third
        // after 53. Changing one width means changing it in all three.
        label(QStringLiteral("Lastname   :"));
        value(QStringLiteral(" ") + padded(person.LastName, 15));
        label(QStringLiteral(" Age         :"));
        value(QStringLiteral(" ") + padded(confined->age, 10));
        label(QStringLiteral(" Admission Number :"));
        value(QStringLiteral(" ") + confined->idNumber + kCrLf);
        label(QStringLiteral("Firstname  :"));
        value(QStringLiteral(" ") + padded(person.FirstName, 15));
        label(QStringLiteral(" Sex         :"));
        value(QStringLiteral(" ") + padded(person.Sex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female"), 10));
        label(QStringLiteral(" Hospital Number  :"));
        value(QStringLiteral(" ") + confined->hospitalNumber + kCrLf);
        label(QStringLiteral("Middlename :"));
        value(QStringLiteral(" ") + padded(person.MiddleName, 15));
        label(QStringLiteral(" Civil Status:"));
        value(QStringLiteral(" ") + padded(person.CivilStatus.Description, 10));
        label(QStringLiteral(" Room/Ward Number :"));
        value(QStringLiteral(" ") + confined->room + kCrLf);
        label(QStringLiteral("Birthdate  :"));
        const QDateTime born = person.BirthDate;
        // A birth date that is invalid, or of the year 1900 or before, is written as empty.
        value(QStringLiteral(" ") +
              (born.isValid() && born.date().year() > 1900 ? QLocale::c().toString(born.date(), QStringLiteral("MM/dd/yyyy"))
                                                           : QString()) +
              kCrLf);
        AppendClinicalText(QString(57, u'_') + kCrLf, 14, kArial, kBlack, false);
        AppendClinicalText(kCrLf, 14, kArial, kBlue, false);

        // Turns the grid's text back into a date to drop the time; text that cannot be read as a
        // date is written as empty.
        const auto dateOf = [](const QString &text) {
            const QDateTime when = lookups::toDateTime(text);
            return when.isValid() ? QLocale::c().toString(when.date(), QStringLiteral("MM/dd/yyyy")) : QString();
        };
        // Both dates come from the grid row, not from the record just opened, so the summary
        // agrees with the list.
        const QList<std::pair<QString, QString>> lines{
            {QStringLiteral("Date Admitted        :"), dateOf(mshflexClin->TextMatrix(row, 2))},
            {QStringLiteral("Date Discharged      :"), dateOf(mshflexClin->TextMatrix(row, 3))},
            {QStringLiteral("Attending Physician  :"), confined->attending},
            {QStringLiteral("Admitting Doctor     :"), confined->admitting},
            {QStringLiteral("Admitting Diagnosis  :"), confined->admittingDiagnosis},
            {QStringLiteral("Chief Complaints     :"), confined->complaint},
            {QStringLiteral("Final Diagnosis      :"), confined->finalDiagnosis},
        };
        for (const auto &[caption, text] : lines) {
            AppendClinicalText(caption, 10, kCourier, kBlue, true);
            AppendClinicalText(spaces(5) + text + kCrLf, 8, kArial, kBlack, false);
        }
        AppendClinicalText(kCrLf, 14, kArial, kBlue, true);
    }

    // The results of every kind come in one round trip, with the posted
    // medicines' call made between the medicines and the examinations.
    const QString kinds[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    db::Batch batch(db::shared());
    batch.add(clsConfinementResults::ConfinementResultsQuestion(idNum, kinds[0]));
    batch.call(QStringLiteral("STATION..Nurse_GetPostedMedicines"), {m_patient.IdNum});
    // Starts at the second kind, the first having been added ahead of the medicines' call.
    for (const QString &kind : std::span(kinds).subspan(1))
        batch.add(clsConfinementResults::ConfinementResultsQuestion(idNum, kind));
    QList<db::Recordset> results =
        batch.answerEach({"confinement results", "questions", QStringLiteral("STATION..tbNurseLogBook")});
    // Drops the answer of the call, which stood between kinds 1 and 2. What remains is kinds 1 to
    // 4 at positions 0 to 3, which the sections below count on.
    results.removeAt(1);
    db::Recordset medicines = results.at(0);
    if (!medicines.eof()) {
        AppendClinicalText(QStringLiteral("Medications :") + kCrLf, 10, kArial, kBlue, true);
        // The column widths 14, 45, 25 and 5 are those of the rows below and must change with
        // them. No line break ends this run; the next one supplies it.
        AppendClinicalText(spaces(7) + padded(QStringLiteral("Rx Date"), 14) + spaces(3) + padded(QStringLiteral("Brand Name"), 45) +
                               spaces(5) + padded(QStringLiteral("Dosage"), 25) + spaces(5) + padded(QStringLiteral("Qty"), 5),
                           8, kCourier, kBlack, false);
    }
    // Ends the heading line when there are medicines, and is a blank line when there are none.
    AppendClinicalText(kCrLf, 10, kArial, kBlue, true);
    for (; !medicines.eof(); medicines.moveNext()) {
        showProgress(medicines.absolutePosition() * 100 / medicines.recordCount());
        const QVariant taken = medicines.field(QStringLiteral("TransDate"));
        // A medicine without a date is left out of the list, though the progress bar still counts
        // it.
        if (taken.isNull())
            continue;
        // A quantity that was never entered is written empty.
        const QVariant quantity = medicines.field(QStringLiteral("Quantity"));
        const QString quantityText = quantity.isNull() ? QString() : lookups::numberText(quantity.toDouble());
        const QDateTime when = lookups::toDateTime(taken);
        // A date that cannot be read is shown as stored rather than dropped. A readable one takes
        // 10 characters, filled to 14.
        AppendClinicalText(padded(when.isValid() ? QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy")) : taken.toString(), 14) +
                               spaces(3) + padded(medicines.text(QStringLiteral("Drug Name")), 45) + spaces(5) +
                               padded(medicines.text(QStringLiteral("Dosage")), 25) + spaces(5) + padded(quantityText, 5) +
                               spaces(2) + kCrLf,
                           8, kCourier, kBlack, false);
    }
    AppendClinicalText(kCrLf, 14, kArial, kBlue, true);

    const std::pair<const char *, const char *> sections[] = {
        {"2", "Xray Examinations :"}, {"3", "Ultrasound Examinations :"}, {"4", "CT-Scan Examinations :"}};
    for (const auto &[kind, heading] : sections) {
        // The kind less one is its place in the results: "2" reads position 1, "4" position 3.
        db::Recordset exams = results.at(QString::fromLatin1(kind).toInt() - 1);
        // A kind without examinations gets no heading, only the blank line after its section.
        if (!exams.eof())
            AppendClinicalText(QLatin1String(heading) + kCrLf, 10, kArial, kBlue, true);
        for (; !exams.eof(); exams.moveNext()) {
            showProgress(exams.absolutePosition() * 100 / exams.recordCount());
            const QDateTime done = lookups::toDateTime(exams.field(QStringLiteral("Exam. Date")));
            AppendClinicalText(spaces(10) + exams.text(QStringLiteral("Examination")) + QStringLiteral(" ") +
                                   (done.isValid() ? QLocale::c().toString(done, QStringLiteral("MM/dd/yyyy hh:mm AP"))
                                                   : exams.text(QStringLiteral("Exam. Date"))) +
                                   kCrLf,
                               8, kArial, kBlue, false);
            AppendClinicalText(ui::readablePlainText(exams.text(QStringLiteral("Interpretation"))) + kCrLf, 8, kArial,
                               kBlack, false);
            AppendClinicalText(kCrLf, 8, kArial, kBlack, false);
        }
        // Parts one section from the next, so the last needs none.
        if (QLatin1String(kind) != QLatin1String("4"))
            AppendClinicalText(kCrLf, 14, kArial, kBlue, true);
    }
}

// The report takes its values by position: the confinement's number, the company's address, the
// employee's name. With no current user the name is passed empty.
void ClinicalSummaryTab::PrintSummary(const QString &idNum) const
{
    // The paper names the nurse who printed it, whichever admission it
    // is of.
    const QVariantList values{idNum.trimmed(), modStart::CompanyAddress,
                              modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString()};
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Clinical_Summary.RPT"), values);
    modStart::ShowReport(false, QStringLiteral("Clinical Summary"), false, false);
}

// Prints the confinement last clicked, which is kept apart from the grid's current row that View
// reads.
void ClinicalSummaryTab::cmdClinicalPrint_Click()
{
    PrintSummary(SelectedConfinementID);
}

// Prints the admission of the patient in work, whatever is chosen in the grid.
void ClinicalSummaryTab::cmdViewSummary_Click()
{
    PrintSummary(m_patient.IdNum);
}

// Does not read anything itself. Another admission raises the reload flag only when the tab keeps
// its own; the shared flag is left as it is.
void ClinicalSummaryTab::setPatient(const PatientInWork &patient)
{
    const bool otherAdmission = patient.IdNum != m_patient.IdNum;
    m_patient = patient;
    if (otherAdmission && m_needLoad == &m_ownNeedLoad)
        m_ownNeedLoad = true;
}

void ClinicalSummaryTab::KeepOwnReloadFlag()
{
    // A patient set before this call counts as not yet listed, so the next Shown loads; one set
    // afterwards raises the flag through setPatient.
    m_ownNeedLoad = m_patient.IsLoaded();
    m_needLoad = &m_ownNeedLoad;
}

// Loads only when the flag is up, so coming back to the tab keeps the list and the summary already
// there.
void ClinicalSummaryTab::Shown()
{
    if (!*m_needLoad)
        return;
    // The flag is lowered after the load returns, so an exception that leaves it keeps the flag up
    // for the next showing. A failure passed over by a step does not, and Refresh is then the way
    // to read again.
    LoadConfinements();
    *m_needLoad = false;
}
