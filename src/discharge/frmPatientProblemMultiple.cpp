#include "discharge/frmPatientProblemMultiple.h"

#include "discharge/frmPatientProblemSelection.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modUserChecks.h"
#include "startup/modStart.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace frmPatientProblemMultiple_detail {

/// The list's designed width in twips; the description takes all of it but
/// a sliver for the fixed column.
constexpr int kListWidth = 5175;

} // namespace frmPatientProblemMultiple_detail

frmPatientProblemMultiple::frmPatientProblemMultiple(QWidget *parent) : ui::Form(parent)
{
    using namespace frmPatientProblemMultiple_detail;
    setObjectName(QStringLiteral("frmPatientProblemMultiple"));
    setWindowTitle(QStringLiteral("Patient Problems"));
    lblTitle = PatientProblemEntry::makeHeading(this, QStringLiteral("Patient Problems"));
    fraPatient = ui::make<QGroupBox>(this, "fraPatient", QStringLiteral("Patient Information"));
    Text1[0] = ui::make<QLineEdit>(this, "Text1(0)");
    Text1[1] = ui::make<QLineEdit>(this, "Text1(1)");
    for (QLineEdit *box : Text1)
        box->setReadOnly(true);
    mshPatientProblems = ui::make<ui::FlexGrid>(this, "mshPatientProblems");
    mshPatientProblems->setCols(3);
    mshPatientProblems->setRowSelection(true);
    mshPatientProblems->setMinimumSize(ui::twipsToPixelsX(kListWidth), ui::twipsToPixelsY(2400));
    cmdButton[0] = ui::make<QPushButton>(this, "cmdButton(0)", QStringLiteral("Delete"));
    cmdButton[1] = ui::make<QPushButton>(this, "cmdButton(1)", QStringLiteral("Close"));
    cmdButton[2] = ui::make<QPushButton>(this, "cmdButton(2)", QStringLiteral("Add"));
    setCancelButton(cmdButton[1]);
    using namespace ui::layout;
    Column {
        lblTitle,
        Group(fraPatient, Fields { "Patient Name", Text1[0], br, "ID #", Text1[1] }),
        mshPatientProblems,
        Row { cmdButton[0], st, cmdButton[1], cmdButton[2] },
    }.attachTo(this);
    for (int i = 0; i < 3; ++i)
        ui::connect(cmdButton[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); },
                    QStringLiteral("frmPatientProblemMultiple.cmdButton"));
    // A list opened anew has no problem chosen: Delete acts only on the
    // one she clicks or keys to, never on the first one shown.
    ui::connect(
        this, &ui::Form::Load, this,
        [this] {
            mshPatientProblems->clearChoice();
            Form_Load();
        },
        QStringLiteral("frmPatientProblemMultiple.Form_Load"));
    // A doubt asks at Delete first. A deletion the database answered, done
    // or found done already, reads the list again after its words; one in
    // doubt leaves its chosen row to look at.
    m_work.follow({.reread = [this] { Form_Load(); }, .controls = {cmdButton[0]}});
}

void frmPatientProblemMultiple::setPatient(const QString &idNum, const QString &hospNum, const QString &name)
{
    m_idNum = idNum;
    m_hospNum = hospNum;
    m_name = name;
    Text1[0]->setText(name);
    Text1[1]->setText(idNum);
}

void frmPatientProblemMultiple::showForPatient(const QString &hospNum, const QString &idNum)
{
    const db::Recordset master = db::shared().query(
        QStringLiteral("SELECT LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
        {hospNum.trimmed()});
    QString name;
    if (!master.eof()) {
        name = master.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
               master.text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
               master.text(QStringLiteral("MiddleName")).trimmed();
        name = name.trimmed();
    }
    frmPatientProblemMultiple &problems = ui::form<frmPatientProblemMultiple>();
    problems.setPatient(idNum, hospNum, name);
    ui::showModal(problems);
}

void frmPatientProblemMultiple::Form_Load()
{
    LoadPatientProblems();
}

void frmPatientProblemMultiple::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        DeleteSelectedProblem();
        break;
    case 1:
        ui::Forms::Unload(this);
        break;
    case 2: {
        frmPatientProblemSelection &selection = ui::form<frmPatientProblemSelection>();
        selection.setPatient(m_idNum, m_hospNum, m_name);
        // A problem saved there shows in this list before the selection closes.
        ui::connect(&selection, &PatientProblemEntry::ProblemSaved, this, &frmPatientProblemMultiple::Form_Load);
        ui::showModal(selection);
        break;
    }
    default:
        break;
    }
}

void frmPatientProblemMultiple::LoadPatientProblems()
{
    using namespace frmPatientProblemMultiple_detail;
    ui::FlexGrid &grid = *mshPatientProblems;
    // Read again (a deletion, a problem added, a doubt), the list keeps the
    // problem she chose by its code, wherever it now stands; with none
    // chosen, none is chosen after it either.
    const bool chosen = grid.chosenRow() >= 1;
    const auto noneChosen = qScopeGuard([&] {
        if (!chosen)
            grid.clearChoice();
    });
    ui::KeptChoice kept(grid, ui::FlexGrid::keyColumns({2}));
    grid.Clear();
    grid.setRows(2);
    grid.setCols(3);
    grid.setColWidth(0, 1);
    grid.setColWidth(1, kListWidth - 100);
    grid.setColWidth(2, 0);
    const db::Recordset rows =
        db::shared().query(QStringLiteral("SELECT B.Description, A.PPCode "
                                          "FROM STATION..tbpatientProblem A "
                                          "LEFT OUTER JOIN BUILD_FILE..tbpatientProblem B "
                                          "ON A.PPCODE = B.PPCODE "
                                          "WHERE A.idnum = ?"),
                           {m_idNum});
    if (!rows.eof())
        grid.setDataSource(rows);
}

void frmPatientProblemMultiple::DeleteSelectedProblem()
{
    // The problem she chose, taken before the questions: none when a
    // reread took her line from the list, and nothing is asked.
    const int row = mshPatientProblems->chosenRow();
    const QString code = mshPatientProblems->TextMatrix(row, 2);
    if (row < 1 || code.trimmed().isEmpty())
        return;
    // Enter keeps the problem.
    if (ui::MsgBox(QStringLiteral("Do you really want to delete this patient problem?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::kConfirmation) != ui::vbYes)
        return;
    if (!modUserChecks::sign())
        return;
    // Every row of the admission with that code goes. The list may be older
    // than the table (another station's deletion, or a deletion kept whose
    // list could not be read again): a problem already gone is told so, and
    // nothing is written.
    const bool deleted = m_remove.run([&] {
        return db::shared().execute(QStringLiteral("DELETE STATION..tbpatientproblem WHERE idnum = ? AND PPCode = ?"),
                                    {m_idNum, code})
               > 0;
    });
    if (!deleted) {
        ui::MsgBox(QStringLiteral("This patient problem has already been deleted. Nothing was changed."), ui::vbInformation,
                   ui::kNotification);
        return;
    }
    ui::MsgBox(QStringLiteral("Successfully Deleted"), ui::vbInformation, QStringLiteral("Information"));
}
