#include "requests/frmPrintRequestForm.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartUser.h"
#include "components/clsPatientSearch.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
// Columns of the exam list.
enum : int { kExam = 1, kDescription, kSection, kSpecimen, kStat, kRequestNum, kColumns };
} // namespace

frmPrintRequestForm::frmPrintRequestForm(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPrintRequestForm"));
    setWindowTitle(QStringLiteral("Print Laboratory Request Form"));
    mshflexExams = ui::make<ui::FlexGrid>(this, "mshflexExams");
    mshflexExams->setMinimumSize(560, 240);
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "&Print");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    using namespace ui::layout;
    Column {
        grow(mshflexExams),
        Row { st, cmdPrint, cmdClose },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmPrintRequestForm::Form_Load);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmPrintRequestForm::cmdPrint_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmPrintRequestForm::cmdClose_Click);
}

void frmPrintRequestForm::Form_Load()
{
    ui::FlexGrid &grid = *mshflexExams;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(kColumns);
    grid.setFormatString(QStringLiteral(" |<EXAM|<DESCRIPTION                        |<SECTION|<SPECIMEN|STAT|<REQUEST #"));
    const db::Recordset exams = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                                           {Patient.IdNum.trimmed()});
    int row = 1;
    for (const auto &values : exams.rows()) {
        if (row >= grid.Rows())
            grid.setRows(row + 1);
        for (int col = kExam; col < kColumns; ++col)
            grid.setTextMatrix(row, col, values.value(col - kExam).toString());
        ++row;
    }
    cmdPrint->setEnabled(row > 1);
}

void frmPrintRequestForm::cmdPrint_Click()
{
    const QString user = modStart::ValidatedUserID;
    const ui::FlexGrid &grid = *mshflexExams;
    modLabRequestForm::SetLabFormCategoryTexts(modStart::RequestTransplant, modStart::RequestDialysis);
    modLabRequestForm::CleanUpRequestForm(user);
    const QString account =
        modStart::PatientSearch ? modStart::PatientSearch->Admission().Account().AccountNumber.trimmed() : QString();
    QString section;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, kExam).isEmpty())
            continue;
        modLabRequestForm::RequestFormLine line;
        line.ExamID = grid.TextMatrix(row, kExam);
        line.SpecimenID = grid.TextMatrix(row, kSpecimen);
        line.Owner = user;
        line.SectionID = grid.TextMatrix(row, kSection);
        line.RequestedBy = user;
        line.Priority = grid.TextMatrix(row, kStat) == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
        line.AccountNumber = account;
        line.RequestNum = grid.TextMatrix(row, kRequestNum);
        line.DoctorCode = modStart::RequestingDoctorCode;
        line.RequestDate = QLocale::c().toString(modStart::ServerDate, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        line.PrintedBy = user;
        modLabRequestForm::SaveRequestFormLine(line);
        section = line.SectionID;
    }
    modLabRequestForm::PrintLabRequestForm(Patient, user, section);
}

void frmPrintRequestForm::cmdClose_Click()
{
    ui::unload<frmPrintRequestForm>();
}
