// The free-text cells of the request entries (the remarks of the supply,
// ear and eye care, pharmacy, take-home and transcription requests, the
// dosage as ordered): what the nurse typed there and left without Enter,
// by whatever key or click, is what the line holds and what the save
// stores; nothing she typed is dropped or changed unasked.

#include "pharmacy/PharmacyFixture.h"

#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmEyeCare.h"
#include "pharmacy/frmHomeMeds.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPHEntrywithDosage.h"
#include "pharmacy/frmPHEntrywithRouting.h"
#include "pharmacy/frmTranscription.h"
#include "platform/db/StandIn.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/MsgBox.h"
#include "support/CellLeaveWays.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <type_traits>

namespace {

/// How the nurse leaves the free-text cell she typed in.
enum class TextLeave { Enter, Tab, Home, Down, Up, ClickCell, ClickSave };

const char *textLeaveName(TextLeave way)
{
    switch (way) {
    case TextLeave::Enter: return "Enter";
    case TextLeave::Tab: return "Tab";
    case TextLeave::Home: return "Home";
    case TextLeave::Down: return "Down";
    case TextLeave::Up: return "Up";
    case TextLeave::ClickCell: return "a click on another cell";
    case TextLeave::ClickSave: return "a click on Save";
    }
    return "";
}

/// One request entry: how it opens with two lines, where its free-text
/// cell stands, and where its save stores the text.
struct FreeTextEntry
{
    const char *name;
    /// Opens the form with two complete lines (rows 1 and 2) and the blank
    /// row below, runs the step, and closes it unasked if it is still open.
    std::function<void(const std::function<void(ui::EntryForm &)> &)> open;
    /// The free-text column, and the text the line of a row holds there.
    int col;
    std::function<QString(ui::EntryForm &, int row)> held;
    /// The code column a click goes to.
    int codeCol;
    /// The answers a save that goes through asks for.
    std::function<void()> saves;
    /// What the save stored for the second line's item.
    const char *table;
    const char *field;
    const char *secondItem;
    /// What the nurse types (in capitals where the column takes them).
    QString typed = QStringLiteral("LEFT EYE, TWICE DAILY");
};

class FreeTextCellsTest : public PharmacyTest
{
protected:
    FreeTextCellsTest()
    {
        modStart::IsShowAmount = true;
        modStart::CashBasisBypass.reset();
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        pharmacyItem("3001", "AMLODIPINE 5 MG TAB", "A", 12.5, 100, 0, {{"Unrestricted", 0}, {"PNF", 0}});
        pharmacyItem("3002", "LOSARTAN 50 MG TAB", "A", 20, 100, 0, {{"Unrestricted", 0}, {"PNF", 0}});
        for (const auto &[code, name] :
             {std::pair{"1001", "ELASTIC BANDAGE 4 IN"}, std::pair{"1002", "MICROPORE TAPE 1 IN"}}) {
            db.insert(QStringLiteral("INVENTORY..tbInvMaster"), QVariantMap{{"ItemID", code},
                                                                            {"Description", name},
                                                                            {"Status", "A"},
                                                                            {"ItemClassCode", "21"},
                                                                            {"Unrestricted", 1}});
            db.insert(QStringLiteral("INVENTORY..tbinvent"),
                      QVariantMap{{"LocationID", "L02"}, {"ItemID", code}, {"SellingPrice", 10}, {"AverageCost", 5}});
        }
    }
    ~FreeTextCellsTest() override { modStart::CashBasisBypass.reset(); }

    /// Shows the form `F` as its menu does and lets `act` work on it.
    template <class F>
    void request(const QString &name, const std::function<void(F &)> &act)
    {
        script.onModal(name, [&](QDialog &dialog) {
            act(static_cast<F &>(dialog));
            if (ui::isLoaded<F>())
                testsupport::closeUnasked(dialog);
        });
        F &form = ui::form<F>();
        form.Patient = patient();
        if constexpr (std::is_base_of_v<PharmacyEntryForm, F>) {
            form.setIdNum(kIdNum);
            form.setHospNum(kHospNum);
        }
        ui::showModal(form);
        ui::unload<F>();
    }

    /// Two lines of `codes` put on a lines form, the cursor left on row 1.
    template <class F>
    static void twoLines(F &form, const QStringList &codes, const QStringList &names, const QString &price)
    {
        ui::FlexGrid &grid = *form.mshflexEntry;
        grid.setRows(4);
        for (int row = 1; row <= 3; ++row)
            grid.setTextMatrix(row, 0, QString::number(row));
        for (int row = 1; row <= 2; ++row) {
            pharmacyEntry::Line line;
            line.code = codes[row - 1];
            line.description = names[row - 1];
            line.frequency = QStringLiteral("OD");
            line.quantity = QStringLiteral("2");
            line.amount = QString::number(2 * price.toDouble());
            line.stat = QStringLiteral("N");
            line.route = QStringLiteral("PO");
            line.dosage = QStringLiteral("1 TAB");
            line.generic = QStringLiteral("0");
            line.unitPrice = price;
            form.lines().put(row, line);
        }
    }

    /// A case of a form whose lines hold the text in `field`.
    template <class F>
    FreeTextEntry linesCase(const char *name, const QString &formName, ui::LineField<pharmacyEntry::Line> field,
                            const QStringList &codes, const QStringList &names, const QString &price, const char *table,
                            const char *column, std::function<void()> saves)
    {
        int col = -1, codeCol = -1;
        request<F>(formName, [&](F &form) {
            col = form.lines().columnOf(field);
            codeCol = form.lines().columnOf(&pharmacyEntry::Line::code);
        });
        return FreeTextEntry{
            name,
            [this, formName, codes, names, price](const auto &step) {
                this->template request<F>(formName, [&](F &form) {
                    twoLines(form, codes, names, price);
                    step(form);
                });
            },
            col,
            [field](ui::EntryForm &form, int row) { return static_cast<F &>(form).lines().line(row).*field; },
            codeCol,
            std::move(saves),
            table,
            column,
            "",
            QStringLiteral("LEFT EYE, TWICE DAILY")};
    }

    /// The ear and eye care entry, whose rows are its grid's cells.
    FreeTextEntry eyeCareCase()
    {
        return FreeTextEntry{
            "the ear and eye care request",
            [this](const auto &step) {
                request<frmEyeCare>(QStringLiteral("frmEyeCare"), [&](frmEyeCare &form) {
                    ui::FlexGrid &grid = *form.mshflexEntry;
                    grid.setRows(4);
                    const QStringList rows[] = {
                        {"1", "HC", "HC001", "EAR IRRIGATION", "", "1", "650", "", "650"},
                        {"2", "EC", "EC001", "EYE IRRIGATION", "", "1", "650", "", "650"},
                    };
                    for (int row = 1; row <= 2; ++row) {
                        for (int col = 0; col < rows[row - 1].size(); ++col)
                            grid.setTextMatrix(row, col, rows[row - 1][col]);
                    }
                    grid.setTextMatrix(3, 0, QStringLiteral("3"));
                    step(form);
                });
            },
            frmEyeCare::colRemarks,
            [](ui::EntryForm &form, int row) { return form.mshflexEntry->TextMatrix(row, frmEyeCare::colRemarks); },
            frmEyeCare::colCode,
            [this] {
                script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &dialog) {
                    auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
                    typeRequestingDoctor(doctor, QStringLiteral("D0101"));
                    doctor.cmdOK->click();
                });
            },
            "STATION..tbNurseCommunicationFile",
            "Remarks",
            "EC001"};
    }

    std::vector<FreeTextEntry> entries()
    {
        const QStringList medicines{"3001", "3002"};
        const QStringList medicineNames{"AMLODIPINE 5 MG TAB", "LOSARTAN 50 MG TAB"};
        const auto logBook = "STATION..tbNurseCommunicationFile";
        const auto doctorAndNurseSign = [this] { doctorAndNurse(); };
        std::vector<FreeTextEntry> table;
        table.push_back(linesCase<frmCSREntry>("the supplies request", QStringLiteral("frmCSREntry"),
                                               &pharmacyEntry::Line::remarks, {"1001", "1002"},
                                               {"ELASTIC BANDAGE 4 IN", "MICROPORE TAPE 1 IN"}, QStringLiteral("10"),
                                               logBook, "Remarks", doctorAndNurseSign));
        table.back().secondItem = "1002";
        table.push_back(eyeCareCase());
        table.push_back(linesCase<frmPHEntry>("the pharmacy request", QStringLiteral("frmPHEntry"),
                                              &pharmacyEntry::Line::remarks, medicines, medicineNames,
                                              QStringLiteral("12.5"), logBook, "Remarks", doctorAndNurseSign));
        table.push_back(linesCase<frmPHEntrywithRouting>(
            "the pharmacy request by route", QStringLiteral("frmPHEntrywithRouting"), &pharmacyEntry::Line::remarks,
            medicines, medicineNames, QStringLiteral("12.5"), logBook, "Remarks", doctorAndNurseSign));
        table.push_back(linesCase<frmPHEntrywithDosage>(
            "the pharmacy request by dosage", QStringLiteral("frmPHEntrywithDosage"), &pharmacyEntry::Line::remarks,
            medicines, medicineNames, QStringLiteral("12.5"), logBook, "Remarks", doctorAndNurseSign));
        table.push_back(linesCase<frmHomeMeds>(
            "the take-home medicines", QStringLiteral("frmHomeMeds"), &pharmacyEntry::Line::remarks, medicines,
            medicineNames, QStringLiteral("12.5"), "STATION..tbNurseHomeMeds", "Remarks", doctorAndNurseSign));
        table.push_back(linesCase<frmTranscription>("the transcription", QStringLiteral("frmTranscription"),
                                                    &pharmacyEntry::Line::remarks, medicines, medicineNames,
                                                    QStringLiteral("12.5"), "STATION..tbNurseTranscription", "Remarks",
                                                    [this] { script.answer(ui::vbOK); }));
        // The dosage as the doctor ordered it, small letters and all.
        FreeTextEntry dosage = linesCase<frmPHEntrywithDosage>(
            "the dosage as ordered", QStringLiteral("frmPHEntrywithDosage"), &pharmacyEntry::Line::dosage, medicines,
            medicineNames, QStringLiteral("12.5"), logBook, "Frequency", doctorAndNurseSign);
        dosage.typed = QStringLiteral("1 tab after meals");
        table.push_back(dosage);
        // A medicine the list does not hold, transcribed by hand on a line
        // opened with the code "00".
        FreeTextEntry byHand = linesCase<frmTranscription>(
            "a transcribed description typed by hand", QStringLiteral("frmTranscription"),
            &pharmacyEntry::Line::description, {"3001", "00"}, medicineNames, QStringLiteral("12.5"),
            "STATION..tbNurseTranscription", "Description", [this] { script.answer(ui::vbOK); });
        byHand.secondItem = "00";
        byHand.typed = QStringLiteral("VITAMIN B COMPLEX SYRUP");
        table.push_back(byHand);
        for (FreeTextEntry &c : table) {
            if (!*c.secondItem)
                c.secondItem = "3002";
        }
        return table;
    }

    /// Leaves the cell as the nurse does (a click on Save is the save's).
    void leave(ui::EntryForm &form, QLineEdit &box, const FreeTextEntry &c, TextLeave way)
    {
        switch (way) {
        case TextLeave::Enter: QTest::keyClick(&box, Qt::Key_Return); break;
        case TextLeave::Tab: QTest::keyClick(&box, Qt::Key_Tab); break;
        case TextLeave::Home: QTest::keyClick(&box, Qt::Key_Home); break;
        case TextLeave::Down: QTest::keyClick(&box, Qt::Key_Down); break;
        case TextLeave::Up: QTest::keyClick(&box, Qt::Key_Up); break;
        case TextLeave::ClickCell: clickCell(form.mshflexEntry, 1, c.codeCol); break;
        case TextLeave::ClickSave: break;
        }
    }

    /// The text the save stored for the item, where the table keeps it.
    QString stored(const FreeTextEntry &c)
    {
        const db::Recordset rows = db.rows(QLatin1String(c.table), QStringLiteral("ItemID = ? AND IDNum = ?"),
                                           {QLatin1String(c.secondItem), kIdNum});
        if (rows.recordCount() != 1)
            return QStringLiteral("<%1 rows>").arg(rows.recordCount());
        return rows.text(QLatin1String(c.field));
    }
};

// Typed in a free-text cell and left by Enter, Tab, Home, Down, Up, a click
// on another cell or a click on Save: the line holds what she typed as soon
// as the cell is left (Tab keeps it in the box, where it stays), nothing is
// said, and the save stores it on her line.
TEST_F(FreeTextCellsTest, TypedTextIsTakenAsEnterTakesItWhateverLeavesTheCell)
{
    for (const FreeTextEntry &c : entries()) {
        ASSERT_GT(c.col, 0) << c.name;
        for (const TextLeave way : {TextLeave::Enter, TextLeave::Tab, TextLeave::Home, TextLeave::Down, TextLeave::Up,
                                    TextLeave::ClickCell, TextLeave::ClickSave}) {
            SCOPED_TRACE(std::string(c.name) + ", " + textLeaveName(way));
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook"));
            script.clearShown();
            QString inLine, inCell, inBox, told;
            bool saved = false;
            c.open([&](ui::EntryForm &form) {
                ui::FlexGrid &grid = *form.mshflexEntry;
                QLineEdit &box = *form.txtEntry;
                form.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
                grid.setRow(2);
                grid.setCol(c.col);
                ASSERT_TRUE(box.isVisible());
                testsupport::typeOver(box, c.typed);
                ASSERT_EQ(box.text(), c.typed);
                leave(form, box, c, way);
                inLine = c.held(form, 2);
                inCell = grid.TextMatrix(2, c.col);
                inBox = box.isVisible() ? box.text() : QString();
                told = script.messages().join(u'|');
                c.saves();
                form.findChild<QPushButton *>(QStringLiteral("cmdMedOption(0)"))->click();
                saved = true;
            });
            ASSERT_TRUE(saved);
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            if (way == TextLeave::Tab || way == TextLeave::ClickSave)
                EXPECT_EQ(inBox, c.typed);
            else
                EXPECT_EQ(QStringList({inLine, inCell}), QStringList({c.typed, c.typed}));
            EXPECT_EQ(stored(c), c.typed) << script.messages().join(u'|').toStdString();
        }
    }
}

// The keyboard leaving the box for another control (a button it moves to)
// writes the text into its cell as it stands.
TEST_F(FreeTextCellsTest, TextLeftForAnotherControlStandsInItsCell)
{
    for (const FreeTextEntry &c : entries()) {
        SCOPED_TRACE(c.name);
        QString inCell;
        c.open([&](ui::EntryForm &form) {
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            form.mshflexEntry->setRow(2);
            form.mshflexEntry->setCol(c.col);
            testsupport::typeOver(*form.txtEntry, c.typed);
            form.findChild<QPushButton *>(QStringLiteral("cmdMedOption(1)"))->setFocus();
            inCell = form.mshflexEntry->TextMatrix(2, c.col);
        });
        EXPECT_EQ(inCell, c.typed);
    }
}

} // namespace
