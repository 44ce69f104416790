// Bounds on habits that crept up in the forms' code before: each is held by
// one shared mechanism, and a new copy of the habit shows here first.
//
// - A handler that answers its own errors lets a database that did not
//   answer through to the error boundary by ui::exceptDatabaseFaults, and a
//   printout after a kept save tells that fault by ui::printAfterSave, never
//   by a try and catch of its own with the same lines in it.
// - A list lays out its columns' captions and widths from a table
//   (FlexGrid::setColumns), not cell by cell of its header row.
// - No read's failure decides anything: a catch in the areas' code that may
//   hold a database fault either lets it through, or tells it and goes on
//   with nothing taken for its answer. One that answers a literal default
//   (false, 0, "", {}) stands in the table of deliberate exceptions below,
//   each with its reason, or fails here.
// - A list painted anew keeps the nurse's choice by its row's key
//   (ui::KeptChoice), never by a reset to its first row after the paint;
//   the first rows set by position left are a search's new result, an
//   entry grid's own walk, or a list painted once per question.
// - A list read from the database whose handlers still read its Row() (the
//   row at her line's place, not the line she chose: FlexGrid::chosenRow)
//   stands in the table of choices by position below, each with its reason.
// - A window's saves are its owner's (ui::WindowWork): each is declared once,
//   its name written in its declaration and nowhere else, and runs through
//   its handle; no window sends a save its owner did not declare.

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <tuple>

namespace source_guards {

const QString kSource = QStringLiteral(STATION_SOURCE_DIR "/src");

/// "file:line" of every line of the files under src/ (ending as named, in
/// none of the folders left out) that holds `text`.
QStringList linesHolding(const QString &text, const QStringList &endings, const QStringList &leftOut)
{
    QStringList found;
    QDirIterator it(kSource, endings, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(kSource).relativeFilePath(full);
        if (leftOut.contains(path.section(u'/', 0, 0)))
            continue;
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text))
                found << QStringLiteral("%1:%2").arg(path).arg(i + 1);
        }
    }
    return found;
}

TEST(SourceGuards, TheFormsCodeStaysWithinItsBounds)
{
    const struct
    {
        const char *what;
        QString text;
        QStringList endings;
        QStringList leftOut;
        int bound;
    } guards[] = {
        {"handlers of their own (catch) outside the platform", QStringLiteral("catch ("),
         {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, {QStringLiteral("platform")}, 245},
        {"grid cells read or written by row and column in the areas", QStringLiteral("TextMatrix("),
         {QStringLiteral("*.cpp")}, {QStringLiteral("platform"), QStringLiteral("components")}, 560},
        {"rows chosen by position (setRow(1)) outside the platform", QStringLiteral("setRow(1)"),
         {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, {QStringLiteral("platform")}, 21},
    };
    for (const auto &guard : guards) {
        SCOPED_TRACE(guard.what);
        const QStringList found = linesHolding(guard.text, guard.endings, guard.leftOut);
        ASSERT_FALSE(found.isEmpty()) << kSource.toStdString();
        EXPECT_LE(found.size(), guard.bound)
            << guard.what << ": " << found.size() << " lines; share the mechanism that holds them instead of "
            << "writing another copy";
    }
}

// A save's doubt is kept by the save watcher for the window the save belongs
// to (its owner, ui::WindowWork): no window marks or forgets it by hand.
TEST(SourceGuards, NoWindowNotesOrClearsASavesDoubtByHand)
{
    // A window declares its saves through its owner; the kit asks after a
    // doubt and reads its list again after a kept save.
    for (const QString &text : {QStringLiteral("noteSaveFailure("), QStringLiteral("clearSaveDoubt("),
                                QStringLiteral("confirmSaveAfterDoubt("), QStringLiteral("refreshAfterSave(")}) {
        SCOPED_TRACE(text.toStdString());
        const QStringList found =
            linesHolding(text, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, {QStringLiteral("platform")});
        EXPECT_EQ(found, QStringList{}) << found.join(u' ').toStdString();
    }
}

// ---- A catch that goes on with a literal default

/// A catch whose type may hold a database fault (std::exception, DbError or
/// anything), as it stands in a file: its line, the function it stands in
/// and its body.
struct Catch
{
    int line = 0;
    QString function;
    QString body;
};

/// The index just past the block that opens at `open` (a "{"), skipping
/// strings, characters and comments.
qsizetype blockEnd(const QString &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == u'\\')
                    ++i;
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            i = text.indexOf(u'\n', i);
            if (i < 0)
                return text.size();
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            i = text.indexOf(QLatin1String("*/"), i);
            if (i < 0)
                return text.size();
            ++i;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

/// The catches of a file's text that may hold a database fault.
QList<Catch> faultCatches(const QString &text)
{
    static const QRegularExpression catchOf(QStringLiteral(R"(catch\s*\(([^)]*)\)\s*\{)"));
    static const QRegularExpression mayHoldAFault(QStringLiteral(R"(std::exception|DbError|\.\.\.)"));
    // A definition starts a line: "Type Class::name(" or "name(".
    static const QRegularExpression definition(QStringLiteral(R"(^[A-Za-z][^;(=]*?([\w:~]+)\()"),
                                               QRegularExpression::MultilineOption);
    QList<Catch> found;
    for (auto it = catchOf.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).contains(mayHoldAFault))
            continue;
        Catch c;
        c.line = int(text.left(match.capturedStart()).count(u'\n')) + 1;
        const qsizetype open = match.capturedEnd() - 1;
        c.body = text.mid(open + 1, blockEnd(text, open) - open - 2);
        const QString before = text.left(match.capturedStart());
        for (auto def = definition.globalMatch(before); def.hasNext();) {
            const QRegularExpressionMatch d = def.next();
            static const QStringList notDefinitions{QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                                    QStringLiteral("switch"), QStringLiteral("return")};
            if (!notDefinitions.contains(d.captured(0).section(u' ', 0, 0).section(u'(', 0, 0)))
                c.function = d.captured(1);
        }
        found << c;
    }
    return found;
}

/// The statement of a catch's body that goes on with a literal default
/// (returns or assigns false, true, a number, nullptr, nullopt, {}, a
/// quoted text or an empty value), unless the body lets the fault through
/// (throw) or keeps it for its caller to raise (std::current_exception).
std::optional<QString> literalDefault(const QString &body)
{
    // What a string holds is no statement: only its quotes are kept.
    static const QRegularExpression quoted(QStringLiteral(R"("(?:[^"\\]|\\.)*")"));
    QString code;
    for (const QString &line : body.split(u'\n'))
        code += QString(line).replace(quoted, QStringLiteral("\"\"")).section(QLatin1String("//"), 0, 0) + u'\n';
    static const QRegularExpression goesOn(QStringLiteral(R"(\bthrow\b|current_exception\s*\(\))"));
    if (code.contains(goesOn))
        return std::nullopt;
    const QString literal = QStringLiteral(
        R"((?:false|true|-?\d+|nullptr|std::nullopt|\{\}|"[^"]*"|QStringLiteral\("[^"]*"\))"
        R"(|[\w:]+(?:<[\w:, ]*>)?\((?:[^;]*,\s*(?:false|true|-?\d+))?\)))");
    static const QRegularExpression returned(QStringLiteral(R"(\breturn\s+%1\s*;)").arg(literal));
    static const QRegularExpression assigned(QStringLiteral(R"((?:\w+(?:\.|->))*\w+\s*=\s*%1\s*;)").arg(literal));
    for (const QRegularExpression *statement : {&returned, &assigned}) {
        const QRegularExpressionMatch match = statement->match(code);
        if (match.hasMatch())
            return match.captured(0);
    }
    return std::nullopt;
}

/// The catches that answer a default on purpose: none of them answers a
/// question a later step, a button, a stored value or an access rule acts
/// on. Keyed by file and function.
struct Deliberate
{
    const char *file;
    const char *function;
    const char *reason;
};
const Deliberate kDeliberateDefaults[] = {
    {"components/ComponentFactory.cpp", "ComponentFactory::create",
     "creates a companion component and reads nothing; its caller tells a component that cannot be created"},
    {"patient_list/frmReportViewer.cpp", "frmReportViewer::Printed", "asks the printer's queue, not the database"},
    {"patient_list/frmPatientListNotifications.cpp", "frmPatientList::tmrChkDischarge_Timer",
     "holds no database fault (the DbError catch before it lets every fault through); a poll's own refusal skips that poll"},
    {"charges/AssessmentEntry.cpp", "AssessmentForm::enterStep",
     "an entry step that did not go through: the line is put back as it was, the cell stays"},
    {"charges/frmChargeEntry.cpp", "frmCharge::enterStep",
     "an entry step that did not go through: the line is put back as it was, the cell stays"},
    {"charges/frmRecievableEntry.cpp", "frmRecievable::guardedStep",
     "an entry step that did not go through: the line is put back as it was, the cell stays"},
    {"pharmacy/PharmacyEntryForm.cpp", "PharmacyEntryForm::enterStep",
     "an entry step that did not go through: the line is put back as it was, the cell stays"},
    {"pharmacy/frmTranscription.cpp", "frmTranscription::guardedStep",
     "an entry step that did not go through: the line is put back as it was, the cell stays"},
    {"requests/SendRequests.cpp", "SaveRequests",
     "the save's own outcome: rolled back and told, the batch kept for another send"},
    {"records/frmAdministeredMeds.cpp", "reported",
     "false stops the reload at the step whose fault it told; no step goes on with an answer"},
    {"records/frmDoctorsSMS.cpp", "frmDoctors::GetDoctorCellphone",
     "fills a box she sees and types into; the notice goes to what the box shows, and an empty one is asked for"},
    {"discharge/frmHBPSCaseRateLoad.cpp", "frmHBPSCaseRate::GetClinicalOperations",
     "fills the operation box she sees and types into; the order sends what it shows"},
    {"discharge/frmHBPSCaseRateFees.cpp", "frmHBPSCaseRate::GetRoleColor",
     "a row's colour: the row shows in black; the role itself raises"},
    {"lookups/frmSearchDx.cpp", "frmSearchDx::GetRoleColor", "the role list's colour: it keeps its plain colour"},
    {"lookups/clsSearcher.cpp", "clsSearcher::search", "answers \"nothing chosen\": its caller changes nothing"},
    {"patient_list/modOpenPatient.cpp", "ConfirmRoomTransfer",
     "cancels: the patient is not opened until the transfer is settled"},
    {"station/PatientNotices.cpp", "ConfirmRoomTransfer",
     "answers \"not settled\": no work on the patient until the transfer is"},
    {"workspace/frmFinal.cpp", "frmFinal::Timer1_Timer",
     "no patient is loaded: the workspace offers only its way out"},
    {"station/StationNoticeList.cpp", "StationNoticeList::readRows", "answers -1, \"not read\", its list left empty"},
    {"station/frmNotificationOfRoomTransfer.cpp", "frmNotificationOfRoomTransfer::LoadList",
     "answers \"not read\": the caller closes the list"},
    {"station/frmProcessNotification.cpp", "frmProcessNotification::LoadList",
     "answers \"not read\": the caller closes the list"},
    {"station/frmRoomStatus.cpp", "frmRoomStatus::LoadRooms", "answers \"not read\" with the grid painted empty"},
    {"station/StewardshipForm.cpp", "Print", "answers \"not printed\": the request keeps no expiry it did not print"},
    {"results/frmAutoPrint.cpp", "frmAutoPrint::showLabResult",
     "answers \"not printed\": the result stays listed and unmarked"},
    {"results/frmAutoPrint.cpp", "frmAutoPrint::printImaging",
     "answers \"not printed\": the result stays listed and unmarked"},
    {"results/modImagingPrint.cpp", "showStagedRadiologyResult",
     "answers \"not printed\": the result is neither marked printed nor its button changed"},
    {"results/modImagingPrint.cpp", "stageRadiologyResults",
     "answers \"none staged\": none of them is printed or marked"},
};

/// "file:line function: statement" of each catch under src/ outside the
/// platform that goes on with a literal default, unless it is listed.
QStringList undeclaredDefaults(QSet<QString> *listedSeen = nullptr)
{
    QStringList found;
    QDirIterator it(kSource, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(kSource).relativeFilePath(full);
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const Catch &c : faultCatches(QString::fromUtf8(file.readAll()))) {
            const std::optional<QString> answer = literalDefault(c.body);
            if (!answer)
                continue;
            const auto listed = std::find_if(std::begin(kDeliberateDefaults), std::end(kDeliberateDefaults),
                                             [&](const Deliberate &d) {
                                                 return path == QLatin1String(d.file) && c.function == QLatin1String(d.function);
                                             });
            if (listed != std::end(kDeliberateDefaults)) {
                if (listedSeen)
                    listedSeen->insert(path + u' ' + c.function);
                continue;
            }
            found << QStringLiteral("%1:%2 %3: %4").arg(path).arg(c.line).arg(c.function, *answer);
        }
    }
    return found;
}

// Every catch of a database fault in the areas' code raises it, tells it
// and decides nothing, or is a listed exception: a new catch that reports
// and answers a default fails here with its place.
TEST(SourceGuards, NoCatchOfADatabaseFaultGoesOnWithALiteralDefault)
{
    QSet<QString> seen;
    const QStringList found = undeclaredDefaults(&seen);
    EXPECT_EQ(found, QStringList{}) << "a read whose fault answers a default decides on a question nobody answered: let "
                                       "the fault through (the click ends where it is told), or list the catch here with "
                                       "its reason\n"
                                    << found.join(u'\n').toStdString();
    // A listed exception that no longer stands in the tree is taken out.
    for (const Deliberate &d : kDeliberateDefaults)
        EXPECT_TRUE(seen.contains(QLatin1String(d.file) + u' ' + QLatin1String(d.function)))
            << d.file << " " << d.function << " is listed but answers no default there";
}

// The guard's own rule on small texts: the catches it must find and those it
// must let be.
TEST(SourceGuards, ACatchThatReportsAndAnswersADefaultFailsTheGuard)
{
    const struct
    {
        const char *text;
        const char *function; // "" for no catch that may hold a fault
        bool fails;
    } cases[] = {
        {"bool Ward::IsOpen(const QString &id)\n{\n    try {\n        return ask(id);\n    } catch (const std::exception &error) "
         "{\n        // Answers \"closed\".\n        modStart::ShowError(error);\n        return false;\n    }\n}\n",
         "Ward::IsOpen", true},
        {"QString name(int id)\n{\n    try { return read(id); } catch (const db::DbError &) { return {}; }\n}\n", "name", true},
        {"QString name(int id)\n{\n    try { return read(id); } catch (...) { return QString(); }\n}\n", "name", true},
        {"void Form::load()\n{\n    try { fill(); } catch (const std::exception &e) { ShowError(e); m_read = false; }\n}\n",
         "Form::load", true},
        {"std::vector<bool> stage(int n)\n{\n    try { return run(n); } catch (const std::exception &e) {\n"
         "        return std::vector<bool>(size_t(n), false);\n    }\n}\n",
         "stage", true},
        // Let through, kept for the caller, or told with nothing answered.
        {"bool open(int id)\n{\n    try { return ask(id); } catch (const std::exception &e) {\n"
         "        if (ui::isDatabaseFault(e))\n            throw;\n        return false;\n    }\n}\n",
         "open", false},
        {"void f()\n{\n    try { g(); } catch (const std::exception &) { failure = std::current_exception(); return; }\n}\n", "f",
         false},
        {"void f()\n{\n    try { g(); } catch (const std::exception &e) { ShowError(e); }\n}\n", "f", false},
        {"void f()\n{\n    try { g(); } catch (const ProgramEnd &) { return false; }\n}\n", "", false},
        {"void f()\n{\n    try { g(\"}\"); } catch (const std::exception &e) { log(\"{ return false; }\"); }\n}\n", "f", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QList<Catch> catches = faultCatches(QString::fromUtf8(c.text));
        if (!*c.function) {
            EXPECT_TRUE(catches.isEmpty());
            continue;
        }
        ASSERT_EQ(catches.size(), 1);
        EXPECT_EQ(catches[0].function, QLatin1String(c.function));
        EXPECT_EQ(literalDefault(catches[0].body).has_value(), c.fails);
    }
}

// "Saved, not printed" is said one way: a printout after a kept save runs in
// ui::printAfterSave, and a printout's own catch hands its fault to
// ui::tellPrintFailure; no window words it or asks whether a slip prints.
TEST(SourceGuards, NoWindowSaysSavedNotPrintedItself)
{
    for (const QString &text : {QStringLiteral("savedButNotPrintedText("), QStringLiteral("PrintingAfterSave")}) {
        SCOPED_TRACE(text.toStdString());
        const QStringList found =
            linesHolding(text, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, {QStringLiteral("platform")});
        EXPECT_EQ(found, QStringList{}) << found.join(u' ').toStdString();
    }
}

// ---- One owner per window: each save declared once and run through it

/// The texts of the source files under src/, by path.
QMap<QString, QString> sourceTexts()
{
    QMap<QString, QString> texts;
    QDirIterator it(kSource, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        QFile file(full);
        if (file.open(QIODevice::ReadOnly))
            texts.insert(QDir(kSource).relativeFilePath(full), QString::fromUtf8(file.readAll()));
    }
    return texts;
}

/// What breaks the rule in `texts` (path → text): a save sent outside the
/// kit other than through a declared handle (the runner, a procedure called
/// as a save, a save path or a read held apart from the owner), and a
/// declared save's name written anywhere but its one declaration.
QStringList ownerRuleBroken(const QMap<QString, QString> &texts)
{
    static const QRegularExpression runner(
        QStringLiteral(R"(\b(?:db::)?(?:runSave|runSaveThenRead|callSavingProcedure)\s*\(|\bdeclareSavePath\s*\(|\bnew\s+ui::ReadWhole\b|\bsaveOwnerOf\s*\()"));
    static const QRegularExpression backgroundRead(QStringLiteral(R"(\bui::readInBackground\s*<)"));
    static const QRegularExpression declared(
        QStringLiteral(R"re(\b(?:declareSave|sharedSave)\(\s*QStringLiteral\("([^"]+)"\))re"));
    QStringList broken;
    QMap<QString, QString> declarations; // name → where
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const bool kit = it.key().startsWith(QLatin1String("platform/"));
        const QStringList lines = it.value().split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QString code = lines[i].section(QLatin1String("//"), 0, 0);
            if (!kit && runner.match(code).hasMatch())
                broken << QStringLiteral("%1:%2: a save sent without its owner's handle").arg(it.key()).arg(i + 1);
            if (!kit && backgroundRead.match(code).hasMatch())
                broken << QStringLiteral("%1:%2: a background read not handed to its window's owner").arg(it.key()).arg(i + 1);
            for (auto match = declared.globalMatch(code); match.hasNext();) {
                const QString name = match.next().captured(1);
                if (declarations.contains(name))
                    broken << QStringLiteral("%1:%2: %3 declared again (first at %4)").arg(it.key()).arg(i + 1).arg(name, declarations[name]);
                else
                    declarations.insert(name, QStringLiteral("%1:%2").arg(it.key()).arg(i + 1));
            }
        }
    }
    // Every string written in the tree, line by line, against the names.
    static const QRegularExpression quoted(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QStringList lines = it.value().split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].contains(u'"'))
                continue;
            const QString where = QStringLiteral("%1:%2").arg(it.key()).arg(i + 1);
            for (auto match = quoted.globalMatch(lines[i]); match.hasNext();) {
                const QString text = match.next().captured(1);
                const auto declared = declarations.constFind(text);
                if (declared != declarations.cend() && *declared != where)
                    broken << QStringLiteral("%1: %2 written again (declared at %3)").arg(where, text, *declared);
            }
        }
    }
    return broken;
}

TEST(SourceGuards, EverySaveIsDeclaredOnceByItsWindowsOwnerAndRunThroughIt)
{
    const QMap<QString, QString> texts = sourceTexts();
    ASSERT_FALSE(texts.isEmpty()) << kSource.toStdString();
    const QStringList broken = ownerRuleBroken(texts);
    EXPECT_EQ(broken, QStringList{}) << broken.join(u'\n').toStdString();
}

// The guard itself: a window that sends a save its owner did not declare,
// hands a background read over by itself, or writes a save's name beside
// its declaration, fails it; a kit's own use and a comment do not.
TEST(SourceGuards, ASaveSentOrNamedOutsideItsDeclarationFailsTheGuard)
{
    const struct
    {
        const char *name;
        QMap<QString, QString> texts;
        qsizetype broken;
    } cases[] = {
        {"declared and run through its handle",
         {{"a/frmA.cpp", "const ui::WindowWork::Save m_post = m_work.declareSave(QStringLiteral(\"frmA.Post\"));\n"
                         "m_post.run([&] { post(); });\n"}},
         0},
        {"a save sent by the runner", {{"a/frmA.cpp", "db::runSave(db::shared(), QStringLiteral(\"frmA.Post\"), body);\n"}}, 1},
        {"a procedure called as a save", {{"a/frmA.cpp", "db::callSavingProcedure(db::shared(), QStringLiteral(\"X..p\"));\n"}}, 1},
        {"a save path of the old kind", {{"a/frmA.cpp", "ui::declareSavePath(this, {});\n"}}, 1},
        {"a background read handed over apart from the owner",
         {{"a/frmA.cpp", "ui::readInBackground<Rows>(this, QStringLiteral(\"frmA.poll\"), question, read, paint);\n"}},
         1},
        {"the name written again",
         {{"a/frmA.cpp", "m_work.declareSave(QStringLiteral(\"frmA.Post\"));\n"},
          {"a/frmB.cpp", "log(QStringLiteral(\"frmA.Post\"));\n"}},
         1},
        {"declared by two windows",
         {{"a/frmA.cpp", "m_work.declareSave(QStringLiteral(\"frmA.Post\"));\n"},
          {"a/frmB.cpp", "m_work.declareSave(QStringLiteral(\"frmA.Post\"));\n"}},
         2},
        {"the kit's own runner and a comment",
         {{"platform/db/SaveRun.cpp", "return runSave(connection, what, body);\n"},
          {"a/frmA.cpp", "// sent once, as db::runSave does\n"}},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ownerRuleBroken(c.texts).size(), c.broken) << ownerRuleBroken(c.texts).join(u'\n').toStdString();
    }
}

// ---- A list read again acts on the line she chose

/// "file grid" of each list of a file (ending .cpp under src/, by path →
/// text) that is filled from the database (setDataSource) and whose Row() a
/// handler reads. A grid named through a reference ("ui::FlexGrid &grid =
/// *mshList;") is named by the member it stands for at that place.
QSet<QString> listsChoosingByPosition(const QMap<QString, QString> &texts)
{
    static const QRegularExpression binding(QStringLiteral(R"(FlexGrid\s*[&*]\s*(\w+)\s*=\s*\*?(\w+))"));
    static const QRegularExpression filled(QStringLiteral(R"((\w+)(?:->|\.)setDataSource\()"));
    static const QRegularExpression rowRead(QStringLiteral(R"((\w+)(?:->|\.)Row\(\))"));
    QSet<QString> found;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("platform/")) || !it.key().endsWith(QLatin1String(".cpp")))
            continue;
        const QString &text = it.value();
        QList<std::tuple<qsizetype, QString, QString>> bindings; // where, name, member
        for (auto m = binding.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch b = m.next();
            bindings << std::make_tuple(b.capturedStart(), b.captured(1), b.captured(2));
        }
        const auto member = [&](const QRegularExpressionMatch &use) {
            QString name = use.captured(1);
            for (const auto &[where, alias, bound] : bindings) {
                if (where < use.capturedStart() && alias == use.captured(1))
                    name = bound;
            }
            return name;
        };
        QSet<QString> lists;
        for (auto m = filled.globalMatch(text); m.hasNext();)
            lists.insert(member(m.next()));
        for (auto m = rowRead.globalMatch(text); m.hasNext();) {
            const QString grid = member(m.next());
            if (lists.contains(grid))
                found.insert(it.key() + u' ' + grid);
        }
    }
    return found;
}

/// The lists read from the database whose handlers still read Row(), each
/// with why that reads the line she chose, or what is left to move.
struct PositionChoice
{
    const char *file;
    const char *grid;
    const char *reason;
};
const PositionChoice kPositionChoices[] = {
    {"charges/frmDoctorsFee.cpp", "mshFlexDoctorsFee", "a picker painted once as it opens: the fee picked is the row she chose after it"},
    {"charges/frmListPackage.cpp", "mshflexPackage", "painted once as it opens: the package shown and added is the row her click chose"},
    {"charges/frmListPackage.cpp", "mshflexPackageItems",
     "painted anew only by her click on a package: the item marked is the row she clicks after it"},
    {"charges/frmMarkUp.cpp", "mshFlexMarkUp", "a picker painted once as it opens"},
    {"components/clsIssuedMedicines.cpp", "grdIssued", "a picker painted once as it opens"},
    {"components/frmCodeSearch.cpp", "grdList", "painted per search she asks: the row picked is chosen after the paint"},
    {"discharge/BillingCheckList.cpp", "m_controls", "painted as the order's check list loads: a click ticks the row it pressed"},
    {"discharge/frmDCRInstructionMedicationSheetLoad.cpp", "mshFlexDcrList",
     "the highlight's colour of the row walked to, and a double-click opens the row it pressed; only Refresh paints anew"},
    {"discharge/frmListOfCharges.cpp", "mshCharges",
     "a double-click marks the row it pressed; the list is painted anew only as a problem is chosen or a charge removed"},
    {"discharge/frmListOfCharges.cpp", "mshChargesForPP", "a double-click removes the row it pressed, and both lists are read after it"},
    {"lookups/frmSearch.cpp", "grdDispWindow", "painted per search she asks: the row picked is chosen after the paint"},
    {"lookups/frmSearchDx.cpp", "grdDispWindow", "painted per search she asks: the row picked is chosen after the paint"},
    {"lookups/frmSearcher.cpp", "grdDispWindow", "painted per search she asks: the row picked is chosen after the paint"},
    {"patient_list/frmPatientListGrid.cpp", "mshPxList",
     "kept by its key (KeptChoice); Row() names only the record counter and the highlight's colour"},
    {"pharmacy/frmRequestReprint.cpp", "mshDetailed", "painted by her click on a transaction; Print reads it before the list is read again"},
    {"pharmacy/frmRequestReprint.cpp", "mshPerTransaction", "her click loads the items of the row it chose"},
    {"records/NotesTab.cpp", "mshflexPrevNotes",
     "read again, the list opens on its first note and shows it beside the list (a correction under way stays on its note by "
     "its number): Edit and Delete act on the note shown"},
    {"records/frmAdministeredMeds.cpp", "grid",
     "the colour of the row the walk stands on as a list is painted; the medicine list is kept by its key (KeptChoice)"},
    {"requests/frmPTRequestEntry.cpp", "mshflexList", "every reread shuts Revoke until her click chooses a row"},
    {"requests/frmReprintLabFormZORV.cpp", "mshflexLabList", "painted once as it opens"},
    {"requests/frmSearchCurrent.cpp", "mshflexList", "painted per search she asks: the row picked is chosen after the paint"},
    {"returns/frmIssuedMeds.cpp", "flexMSHIssuedMeds", "painted once as it opens: the details follow the row her walk enters"},
    {"returns/frmIssuedMedsByDrugs.cpp", "flexMSHCSlip", "painted by the medicine her walk enters: the details follow the slip she enters"},
    {"returns/frmIssuedMedsByDrugs.cpp", "flexMSHIssuedMeds", "painted once as it opens: the slips follow the row her walk enters"},
    {"returns/frmListPosted.cpp", "flexMSHList", "painted per search (Find) she asks: Print reprints the row she clicks after it"},
    {"startup/frmCMRemarks.cpp", "mshFlexCMRemarks", "a picker painted once as it opens"},
    {"station/frmNurseMonitorProtocol.cpp", "mshflexList",
     "a picker painted anew as it comes forward, its first row highlighted: the patient picked is the row highlighted"},
    {"station/frmRoomStatus.cpp", "mshFlexRooms",
     "left by position: read again after a room's update, Enter opens the room at her line's place"},
};

// Every list read from the database that still chooses by position is
// listed with its reason: a new one fails here with its place, and one that
// now keeps her line by its key (ui::KeptChoice, FlexGrid::chosenRow) is
// taken out of the table.
TEST(SourceGuards, EveryListThatStillChoosesByPositionIsListedWithItsReason)
{
    const QMap<QString, QString> texts = sourceTexts();
    ASSERT_FALSE(texts.isEmpty()) << kSource.toStdString();
    const QSet<QString> found = listsChoosingByPosition(texts);
    QSet<QString> listed;
    for (const PositionChoice &choice : kPositionChoices)
        listed.insert(QLatin1String(choice.file) + u' ' + QLatin1String(choice.grid));
    QStringList unlisted = (found - listed).values();
    unlisted.sort();
    EXPECT_EQ(unlisted, QStringList{}) << "a list read again acts on the row at her line's place: keep her line by its key "
                                          "(ui::KeptChoice) and act on chosenRow(), or list it here with its reason\n"
                                       << unlisted.join(u'\n').toStdString();
    QStringList gone = (listed - found).values();
    gone.sort();
    EXPECT_EQ(gone, QStringList{}) << "listed, and no longer choosing by position there\n" << gone.join(u'\n').toStdString();
}

// The guard's own rule on small texts: what it counts and what it lets be.
TEST(SourceGuards, AListReadAgainThatActsOnRowFailsTheGuard)
{
    const struct
    {
        const char *name;
        const char *text;
        QStringList found;
    } cases[] = {
        {"a list filled and acted on by Row()",
         "void F::load() { grdList->setDataSource(rows); }\nvoid F::revoke() { const int row = grdList->Row(); }\n",
         {QStringLiteral("a/frmA.cpp grdList")}},
        {"the same through a reference",
         "void F::load() { ui::FlexGrid &grid = *grdList; grid.setDataSource(rows); }\n"
         "void F::revoke() { ui::FlexGrid &list = *grdList; const int row = list.Row(); }\n",
         {QStringLiteral("a/frmA.cpp grdList")}},
        {"a list acted on by its chosen row",
         "void F::load() { grdList->setDataSource(rows); }\nvoid F::revoke() { const int row = grdList->chosenRow(); }\n", {}},
        {"an entry grid's own walk", "void F::enter() { const int row = mshflexEntry->Row(); }\n", {}},
        {"a reference to another grid",
         "void F::load() { ui::FlexGrid &grid = *grdList; grid.setDataSource(rows); }\n"
         "void F::walk() { ui::FlexGrid &grid = *mshflexEntry; grid.Row(); }\n",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList found = listsChoosingByPosition({{QStringLiteral("a/frmA.cpp"), QString::fromLatin1(c.text)}}).values();
        found.sort();
        EXPECT_EQ(found, c.found);
    }
}

} // namespace source_guards
