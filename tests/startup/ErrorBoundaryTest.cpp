// The one error boundary as the start-up installs it: an error that escapes
// a handler (a button's, a guarded lambda's, a timer's) reaches the common
// error box and the error log, and the program goes on.

#include "support/StartupFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace {

/// A small window with the handlers of a ward form: its save button fails
/// once with the database's error and works the next time.
class frmWard : public QWidget
{
    Q_OBJECT

public:
    frmWard()
    {
        setObjectName(QStringLiteral("frmWard"));
        cmdSave = new QPushButton(QStringLiteral("Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        txtRemarks = new QLineEdit(this);
        txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(txtRemarks);
        layout->addWidget(cmdSave);
    }

    void cmdSave_Click()
    {
        if (++attempts == 1)
            throw db::DbError(QStringLiteral("Invalid object name STATION..tbNurseLogBook."));
    }

    QLineEdit *txtRemarks = nullptr;
    QPushButton *cmdSave = nullptr;
    int attempts = 0;
};

const QString notifyIT = QStringLiteral("\r\n\r\nPlease notify your IT department.");

class ErrorBoundaryTest : public StartupTest
{
protected:
    ErrorBoundaryTest()
    {
        setNamedSetting(QStringLiteral("NurseSaveErrLog"), QStringLiteral("1"));
        logInDirectly(QStringLiteral("10231"), QStringLiteral("482913"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString errorSources()
    {
        QStringList sources;
        db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseErrLog"));
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            sources << rows.text(QStringLiteral("ErrSource"));
        return sources.join(QLatin1Char(','));
    }

    frmWard window;
};

} // namespace

TEST_F(ErrorBoundaryTest, ErrorOfAHandlerIsShownLoggedAndTheProgramGoesOn)
{
    struct Case
    {
        const char *how;
        std::function<void(frmWard &)> connect;
        std::function<void(frmWard &)> raise;
        QString text;
        QString source;
    };
    const Case cases[] = {
        // A button's handler connected through the boundary, clicked with
        // the mouse, and from code.
        {"mouse click",
         [](frmWard &w) { ui::connect(w.cmdSave, &QPushButton::clicked, &w, &frmWard::cmdSave_Click); },
         [](frmWard &w) { QTest::mouseClick(w.cmdSave, Qt::LeftButton); },
         QStringLiteral("Invalid object name STATION..tbNurseLogBook."), QStringLiteral("frmWard.cmdSave")},
        {"click from code",
         [](frmWard &w) { ui::connect(w.cmdSave, &QPushButton::clicked, &w, &frmWard::cmdSave_Click); },
         [](frmWard &w) { w.cmdSave->click(); }, QStringLiteral("Invalid object name STATION..tbNurseLogBook."),
         QStringLiteral("frmWard.cmdSave")},
        // A lambda handler that takes the signal's argument.
        {"guarded lambda",
         [](frmWard &w) {
             ui::connect(
                 w.txtRemarks, &QLineEdit::textChanged, &w,
                 [](const QString &text) {
                     if (text.size() > 10)
                         throw db::DbError(QStringLiteral("String or binary data would be truncated."));
                 },
                 QStringLiteral("frmWard.txtRemarks_Change"));
         },
         [](frmWard &w) { w.txtRemarks->setText(QStringLiteral("FOR CT SCAN TOMORROW")); },
         QStringLiteral("String or binary data would be truncated."), QStringLiteral("frmWard.txtRemarks_Change")},
        // What Qt delivers as an event is caught by the application: here a
        // timer's handler connected without the boundary.
        {"timer",
         [](frmWard &w) {
             auto *timer = new QTimer(&w);
             timer->setObjectName(QStringLiteral("tmrWatchPrinting"));
             timer->setSingleShot(true);
             QObject::connect(timer, &QTimer::timeout, &w,
                              [] { throw std::runtime_error("The printer queue cannot be read."); });
             timer->start(0);
         },
         [](frmWard &) { QTest::qWait(50); }, QStringLiteral("The printer queue cannot be read."),
         QStringLiteral("frmWard.tmrWatchPrinting")},
    };
    modStart::InstallErrorReporter();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        db.exec(QStringLiteral("delete from STATION..tbNurseErrLog"));
        window.cmdSave->disconnect();
        window.attempts = 0;
        c.connect(window);

        ui::DialogScript script;
        script.answer(ui::vbOK);
        c.raise(window);

        ASSERT_EQ(script.messages(), QStringList{c.text + notifyIT});
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
        EXPECT_EQ(errorSources(), c.source);
    }

    // The program goes on: the window still takes clicks, its handler runs
    // to its end, and the event loop still delivers.
    window.cmdSave->disconnect();
    ui::connect(window.cmdSave, &QPushButton::clicked, &window, &frmWard::cmdSave_Click);
    window.attempts = 1;
    ui::DialogScript quiet;
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    EXPECT_EQ(window.attempts, 2);
    bool delivered = false;
    QTimer::singleShot(0, &window, [&delivered] { delivered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&delivered] { return delivered; }, 5000));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ErrorBoundaryTest, WithoutTheStartUpReporterTheErrorGoesToTheLogOnly)
{
    ui::connect(window.cmdSave, &QPushButton::clicked, &window, &frmWard::cmdSave_Click);
    ui::DialogScript script; // no box may appear
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);

    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog")), 0);
    EXPECT_TRUE(programLog().contains(QLatin1String("Error escaped from frmWard.cmdSave")));
}

TEST_F(ErrorBoundaryTest, ReporterThatFailsItselfDoesNotEndTheProgram)
{
    ui::setErrorReporter([](const QString &, std::exception_ptr) { throw std::runtime_error("no box"); });
    ui::connect(window.cmdSave, &QPushButton::clicked, &window, &frmWard::cmdSave_Click);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    EXPECT_EQ(window.attempts, 2);
    EXPECT_TRUE(programLog().contains(QLatin1String("could not be reported")));
}

#include "ErrorBoundaryTest.moc"
