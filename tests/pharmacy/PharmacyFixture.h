#pragma once

// A patient of the demo hospital's 3rd-floor medical ward on a fixed
// morning (12/12/2026 10:00), for the pharmacy and supply forms and the
// request dialogs: admitted on 12/08/2026 to room 306; the patient-search
// component on the test's database; nurse HARPER (10231) signs the
// validations; report viewers are recorded with their values.

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "patient_list/frmReportViewer.h"
#include "pharmacy/PharmacyEntryForm.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/NumberField.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/PatientInWork.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "support/AppFixture.h"
#include "support/LeaveWays.h"
#include "support/ReportFixture.h"
#include "support/ServerClock.h"
#include "support/Signature.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

/// Installs the server's clock before the test's database opens.
struct PharmacyClockFirst
{
    PharmacyClockFirst() { serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    ServerClock serverClock;
};

/// A report the form showed: its file, caption and the values of its
/// parameters in order.
struct ShownReport
{
    QString file;
    QString caption;
    QVariantList values;
};

/// A quantity typed or pasted into an entry box, and what comes of it: the
/// box's text before Enter, the cell's after it, the refusal told and
/// whether the box stands marked with the quantity's words.
struct QuantityEntry
{
    bool pasted;
    const char *input;
    const char *box;
    const char *cell;
    const char *message;
    bool marked = false;
};

/// The quantity cases every request entry's box answers alike, with the
/// hospital's limit of a quantity at its default (9,999); `kept` is the
/// cell's quantity before the case, selected in the box. A character the
/// quantity cannot take is refused and marks the box: nothing typed after it
/// joins what stood before, a paste is refused whole, and Enter takes no
/// part of it into the cell. A zero or a negative quantity is one the
/// entry's quantity step names: Enter tells it in the step's words.
inline QList<QuantityEntry> quantityEntries(const char *kept)
{
    const char *notAboveZero = "Quantity should be greater than zero(0).";
    return {
        {false, "1/2", "1", kept, "", true},
        {false, "1.5", "1", kept, "", true},
        {false, "12abc", "12", kept, "", true},
        {false, "-3", kept, kept, notAboveZero, true},
        {false, "1e12", "1", kept, "", true},
        {false, "0", kept, kept, notAboveZero, true},
        {false, "99999999", "9999", kept, "", true},
        {false, "12", "12", "12", ""},
        {true, "1/2", kept, kept, "", true},
        {true, "12abc", kept, kept, "", true},
        {true, "-3", kept, kept, notAboveZero, true},
        {true, "1e12", kept, kept, "", true},
        {true, "0", kept, kept, notAboveZero, true},
        {true, "99999999", kept, kept, "", true},
    };
}

/// Whether the box stands marked by its number's kind.
inline bool isMarked(const QLineEdit *box)
{
    const ui::NumberField *field = ui::numberFieldOf(*box);
    return field && field->isMarked();
}

/// Types or pastes the case's text over the box's selected text.
inline void typeOrPaste(QLineEdit *box, const QuantityEntry &entry)
{
    if (entry.pasted) {
        QApplication::clipboard()->setText(QLatin1String(entry.input));
        box->paste();
    } else {
        QTest::keyClicks(box, QLatin1String(entry.input));
    }
}

/// Leaving an entry form that holds a typed line, by its Close button, by
/// Escape in its entry box and by the window's X: each asks "You have
/// unsaved entry.  Do you wish to exit?", No keeps the form and the line
/// (`lineKept`), Yes leaves; a form with nothing typed leaves without a
/// word. `open` shows the form and lets its argument work on it; `typeLine`
/// types one complete line.
template <class Form>
void expectLeavingAsksBeforeTypedLinesAreDropped(ui::DialogScript &script,
                                                 const std::function<void(const std::function<void(Form &)> &)> &open,
                                                 const std::function<void(Form &)> &typeLine,
                                                 const std::function<bool(Form &)> &lineKept)
{
    const testsupport::LeaveCase<Form> entry{
        .open = open,
        .type = typeLine,
        .typingKept = lineKept,
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<Form>(
        script, entry,
        {testsupport::closeButton<Form>([](Form &form) { return form.cmdMedOption[1]; }),
         testsupport::escapeIn<Form>([](Form &form) { return static_cast<QWidget *>(form.txtEntry); }),
         testsupport::windowX<Form>()});
}

class PharmacyTest : protected PharmacyClockFirst, public testsupport::AppTest
{
protected:
    /// Types the requesting doctor's code into the dialog as a nurse does,
    /// Enter looking the doctor up.
    static void typeRequestingDoctor(frmRequestingDoctor &doctor, const QString &code)
    {
        QLineEdit &box = *doctor.txtRequestingDoctor[1];
        box.clear();
        box.setFocus();
        QTest::keyClicks(&box, code);
        QTest::keyClick(&box, Qt::Key_Return);
    }

    /// A save's dialogs answered as the nurse does: D0101 as the requesting
    /// doctor, and `signs` for her signature.
    static ui::DialogScript::ModalHandler doctorOrSigns(ui::DialogScript::ModalHandler signs)
    {
        return [signs = std::move(signs)](QDialog &dialog) {
            if (auto *doctor = qobject_cast<frmRequestingDoctor *>(&dialog)) {
                typeRequestingDoctor(*doctor, QStringLiteral("D0101"));
                doctor->cmdOK->click();
                return;
            }
            signs(dialog);
        };
    }

    static inline const QString kIdNum = QStringLiteral("2619001");
    static inline const QString kHospNum = QStringLiteral("00999001");
    static inline const QString kNurse = QStringLiteral("10231");

    /// `onDisk`: the database in a file, for a second station's connection.
    explicit PharmacyTest(bool onDisk = false) : AppTest(testsupport::StandInDatabase::Options{true, onDisk})
    {
        auto user = std::make_unique<clscurrentuser>();
        user->adoptConnection(db.connection());
        user->PasswordDeptCode = QStringLiteral("16");
        EXPECT_TRUE(user->login(kNurse, QStringLiteral("482913")));
        modStart::SetCurrentUser(std::move(user));
        modStart::StationID = QStringLiteral("3MW");
        modStart::StationName = QStringLiteral("MEDICAL WARD - 3RD FLOOR ");
        // A failure a handler leaves to the error boundary is told as the
        // program tells it.
        modStart::InstallErrorReporter();
        modStart::LoadHospitalSettings();
        modStart::GetServerDate();
        modStart::CompanyName = QStringLiteral("San Rafael General Hospital");
        modStart::CompanyAddress = QStringLiteral("12 Mabini Street, Dagupan City");
        report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
        report::setPrintQueueProbeForTests([](const QString &) { return 0; });
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                  QVariantMap{{"HospNum", kHospNum}, {"LastName", "REYES"}, {"FirstName", "ANA"}, {"MiddleName", "CRUZ"},
                              {"Sex", "F"}, {"BirthDate", "1961-04-02 00:00:00"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"AdmDate", "2026-12-08 08:30:00"},
                              {"RoomID", "306"}, {"AccountNum", kHospNum}, {"AttendingDr1", "D0101"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"),
                  QVariantMap{{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"PatientClass", "P"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatientHistory"),
                  QVariantMap{{"IDNum", kIdNum}, {"HospNum", kHospNum}, {"ADMDiagnosis", "CHRONIC KIDNEY DISEASE"}});
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kIdNum));
    }

    ~PharmacyTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPrintToFileForTests({});
        report::setPrintQueueProbeForTests({});
        modStart::PatientSearch.reset();
        modStart::CodeSearch.reset();
        modStart::SetCurrentUser(nullptr);
        EXPECT_TRUE(signings.empty()) << "a signature the test queued was never asked";
    }

    /// The patient as the workspace hands it over.
    static PatientInWork patient()
    {
        PatientInWork p;
        p.IdNum = kIdNum;
        p.HospNum = kHospNum;
        p.LastName = QStringLiteral("REYES");
        p.FirstName = QStringLiteral("ANA");
        p.MiddleName = QStringLiteral("CRUZ");
        p.Sex = QStringLiteral("F");
        p.Age = QStringLiteral("65");
        p.RoomID = QStringLiteral("306");
        p.StationID = QStringLiteral("3MW");
        p.Account = QStringLiteral("PERSONAL");
        p.AdmissionDate = QDateTime(QDate(2026, 12, 8), QTime(8, 30));
        return p;
    }

    /// Turns a named setting on or off.
    void setting(const QString &key, bool on)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {key});
        db.insert(QStringLiteral("STATION..tbNurseSetup"), QVariantMap{{"Field", key}, {"value", on ? "1" : "0"}, {"status", "1"}});
        modStart::Parameters().LoadParameters();
    }

    /// The S2 licence check switched on, with `itemID` of the class the
    /// hospital names its regulated drugs by.
    void regulatedDrug(const QString &itemID)
    {
        setting(QStringLiteral("CheckS2LicenseForRegulatedDrugs"), true);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'RegulatedDrugsClassID'"));
        db.insert(QStringLiteral("STATION..tbNurseSetup"),
                  QVariantMap{{"Field", "RegulatedDrugsClassID"}, {"value", "REG"}, {"status", "1"}});
        modStart::Parameters().LoadParameters();
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET ItemClassificationID = 'REG' WHERE ItemID = ?"), {itemID});
    }

    static inline const QString kNurseName = QStringLiteral("HARPER, ELLEN GRACE");

    /// The answers to the nurse's signature, in order: signs() and
    /// abandons() queue them; each showing takes the next, and whether it
    /// asked a cancellation's reason lands in `signature.cancellations()`.
    std::deque<testsupport::Signature::Answer> signings;
    testsupport::Signature signature{[this](bool) -> testsupport::Signature::Answer {
        if (signings.empty()) {
            ADD_FAILURE() << "the nurse was asked to sign and the test queued no answer";
            return std::nullopt;
        }
        testsupport::Signature::Answer answer = signings.front();
        signings.pop_front();
        return answer;
    }};

    /// The next signature is HARPER's, with `reason` for a cancellation.
    void signs(const QString &reason = {}) { signings.push_back(modUserChecks::Signer{kNurse, kNurseName, reason}); }

    /// The next signature is left without signing.
    void abandons() { signings.push_back(std::nullopt); }

    /// The next modal form is a report viewer; what it shows lands in
    /// `shown`, and its pages in `pdf` when one is named.
    void expectViewer(QList<ShownReport> &shown, const QString &pdf = {})
    {
        script.onModal(QStringLiteral("frmReportViewer"),
                       [&shown, pdf](QDialog &form) { recordViewer(form, shown, pdf); });
    }

    /// What the open viewer `form` shows lands in `shown`, and its pages in
    /// `pdf` when one is named.
    static void recordViewer(QDialog &form, QList<ShownReport> &shown, const QString &pdf = {})
    {
        ShownReport seen;
        seen.caption = form.windowTitle();
        if (modStart::Report) {
            seen.file = modStart::Report->requestedPath().section(u'\\', -1);
            for (const report::ParameterDef &parameter : modStart::Report->definition().parameters)
                seen.values << modStart::Report->parameterValue(parameter.name);
            if (!pdf.isEmpty())
                report::writePdf(*modStart::Report, pdf);
        }
        shown << seen;
    }

    /// The drug, drug-list and code-search components on the test's
    /// database, as the request entries use them; the hospital lists brands
    /// and shows amounts, and no supervisor's approval is held.
    void useDrugComponents()
    {
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(db.connection());
        modStart::DrugList = std::make_shared<clsListDrugs>();
        modStart::DrugList->InitConnection(db.connection());
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        modStart::Bygeneric = false;
        modStart::IsShowAmount = true;
        modStart::CashBasisBypass.reset();
    }

    /// Unloads the forms, then the components they used.
    void dropDrugComponents()
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::Drug.reset();
        modStart::DrugList.reset();
        modStart::IsCompanyPrice = false;
        modStart::HighAlert = false;
    }

    /// A pharmacy medicine (class "20") priced at the pharmacy (L01) and the
    /// ward's cupboard (L11), with `stock` at the pharmacy and `wardStock`
    /// in the cupboard; `master` adds columns of its item-master row.
    void pharmacyItem(const char *code, const char *name, const char *status, double price, double stock,
                      double wardStock, const QVariantMap &master = {})
    {
        QVariantMap row{{"ItemID", code}, {"Description", name}, {"Status", status}, {"ItemClassCode", "20"},
                        {"Unrestricted", 1}, {"PNF", 1}};
        row.insert(master);
        db.insert(QStringLiteral("INVENTORY..tbInvMaster"), row);
        if (stock != 0)
            db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                      QVariantMap{{"RefNum", "RC-TEST"}, {"ItemID", code}, {"LocationID", "L01"}, {"Quantity", stock},
                                  {"TransDate", "2026-12-01 08:00:00"}});
        if (wardStock != 0)
            db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                      QVariantMap{{"RefNum", "RC-WARD"}, {"ItemID", code}, {"LocationID", "L11"}, {"Quantity", wardStock},
                                  {"TransDate", "2026-12-01 08:00:00"}});
        for (const char *location : {"L01", "L11"})
            db.insert(QStringLiteral("INVENTORY..tbinvent"),
                      QVariantMap{{"LocationID", location}, {"ItemID", code}, {"SellingPrice", price}, {"AverageCost", price / 2}});
    }

    /// Puts request lines into an entry's grid from its Code column on,
    /// numbered, with the blank line below them.
    static void fillLines(PharmacyEntryForm &form, const QList<QStringList> &lines)
    {
        ui::FlexGrid &grid = *form.mshflexEntry;
        grid.setRows(int(lines.size()) + 2);
        for (int row = 1; row <= lines.size(); ++row) {
            grid.setTextMatrix(row, 0, QString::number(row));
            // The texts stand in column order from the code on; the generic
            // flag and the unit price, kept by the line, where their columns
            // stand.
            form.lines().change(row, [&](pharmacyEntry::Line &line) {
                for (int col = 0; col < lines[row - 1].size(); ++col) {
                    const QString &text = lines[row - 1][col];
                    if (const auto field = form.lines().fieldOf(col + 1))
                        line.*field = text;
                    else if (col + 1 == form.Columns.generic)
                        line.generic = text;
                    else if (col + 1 == form.Columns.unitPrice)
                        line.unitPrice = text;
                }
            });
        }
        grid.setTextMatrix(grid.Rows() - 1, 0, QString::number(grid.Rows() - 1));
    }

    /// The requesting doctor D0101 is typed and confirmed; `nurse` (HARPER
    /// unless said) signs.
    void doctorAndNurse(const modUserChecks::Signer &nurse = {kNurse, kNurseName, {}})
    {
        script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &form) {
            auto &doctor = static_cast<frmRequestingDoctor &>(form);
            typeRequestingDoctor(doctor, QStringLiteral("D0101"));
            doctor.cmdOK->click();
        });
        signings.push_back(nurse);
    }

    /// The pharmacy and the central supply served the requests so far: the
    /// same item may be requested again (a request still pending refuses it).
    void requestsServed()
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE isnull(RecordStatus, '') = ''"));
    }

    /// The patient's pharmacy requests in the logbook.
    int pharmacyRequestsLogged()
    {
        return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RevenueID = 'PH' AND IDNum = ?"), {kIdNum});
    }

    /// Clicks a cell of a grid as the nurse would.
    static void clickCell(ui::FlexGrid *grid, int row, int col = 1)
    {
        QTest::mouseClick(grid->inputWidget(row), Qt::LeftButton, {}, grid->cellPoint(row, col));
    }

    static void doubleClickCell(ui::FlexGrid *grid, int row, int col = 1)
    {
        QTest::mouseDClick(grid->inputWidget(row), Qt::LeftButton, {}, grid->cellPoint(row, col));
    }

    ui::DialogScript script;
};
