#include "charges/frmPSIReading.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "platform/ui/NumberValue.h"
#include "platform/ui/OfferText.h"
#include "startup/modStartSettings.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace frmPSIReading_detail {
/// A reading as the dialog compares it: the number typed, read once by the
/// gauge's kind; the reading a tank in use continues from is the one stored,
/// as it was stored.
double reading(const QLineEdit *box)
{
    const ui::NumberField &field = *ui::numberFieldOf(*box);
    if (!field.changedByNurse() && !box->text().trimmed().isEmpty())
        return ui::lineNumber(box->text()).value_or(0);
    return field.value().value_or(0);
}

/// A reading as the line carries it on.
QString readingText(const QLineEdit *box)
{
    return ui::savedValue(*ui::numberFieldOf(*box)).toString();
}
} // namespace frmPSIReading_detail

frmPSIReading::frmPSIReading(QWidget *parent) : ui::Form(parent)
{
    using namespace frmPSIReading_detail;
    setObjectName(QStringLiteral("frmPSIReading"));
    setWindowTitle(QStringLiteral("OXYGEN PSI READING"));
    lblCode = ui::make<QLabel>(this, "lblCode");
    lblDescription = ui::make<QLabel>(this, "lblDescription");
    lblDescription->setWordWrap(true);
    txtTank = ui::make<QLineEdit>(this, "txtTank");
    txtInitialReading = ui::make<QLineEdit>(this, "txtInitialReading");
    txtLastReading = ui::make<QLineEdit>(this, "txtLastReading");
    lblConsumed = ui::make<QLabel>(this, "lblConsumed");
    lblConsumed->setFrameShape(QFrame::Panel);
    lblConsumed->setFrameShadow(QFrame::Sunken);
    ui::createButtonArray(this, lblExit, QStringLiteral("lblExit"), {QStringLiteral("Close"), QStringLiteral("Save")},
                          [this](int index) { lblExit_Click(index); });
    imgLegend = ui::make<QLabel>(this, "imgLegend");
    imgLegend->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(20, 20));
    imgLegend->setToolTip(QStringLiteral("Exit"));
    imgLegend->setCursor(Qt::PointingHandCursor);
    imgLegend->installEventFilter(this);
    // Escape leaves as the exit picture does: the line stays as prepared.
    setEscapeCloses(true);
    // Close, the exit picture, Escape and the window's X all drop the tank
    // and readings typed (Close even makes the line a plain tank): they go
    // only once the nurse agrees.
    guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtTank, txtInitialReading, txtLastReading})); },
                      ui::unsavedEntryQuestion(), QStringLiteral("Confirmation")});

    using namespace ui::layout;
    Column { Row { Fields { "Code", lblCode, br, "Description", lblDescription }, imgLegend },
             Fields { "Tank #", txtTank, br, "Initial Reading", txtInitialReading, br, "Last Reading", txtLastReading,
                      br, "Qty. Consumed", lblConsumed },
             Row { st, lblExit[1], lblExit[0] } }
        .attachTo(this);
    // Wide enough for its title: the nurse reads which dialog is asking.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
    setTabOrder(txtTank, txtInitialReading);
    setTabOrder(txtInitialReading, txtLastReading);
    setTabOrder(txtLastReading, lblExit[1]);
    setTabOrder(lblExit[1], lblExit[0]);

    // A tank number is the digits painted on the tank; a reading is what
    // the gauge shows in psi, typed or pasted alike.
    ui::holdNumber(*txtTank, ui::kinds::tankNumber(), QStringLiteral("Tank #"));
    ui::holdNumber(*txtInitialReading, ui::kinds::psiReading(), QStringLiteral("Initial Reading"), true);
    ui::holdNumber(*txtLastReading, ui::kinds::psiReading(), QStringLiteral("Last Reading"), true);
    // Enter is each box's own step: the tank lookup, then the two checks.
    const auto onEnter = [this](QLineEdit *box, void (frmPSIReading::*step)(), const char *where) {
        ui::connect(
            ui::KeyHook::on(box), &ui::KeyHook::KeyDown, this,
            [this, step](int &key, int) {
                if (key == Qt::Key_Return) {
                    key = 0;
                    (this->*step)();
                }
            },
            QString::fromLatin1(where));
    };
    onEnter(txtTank, &frmPSIReading::ValidateTank, "frmPSIReading.txtTank_KeyDown");
    onEnter(txtInitialReading, &frmPSIReading::txtInitialReading_Enter, "frmPSIReading.txtInitialReading_KeyDown");
    onEnter(txtLastReading, &frmPSIReading::txtLastReading_Enter, "frmPSIReading.txtLastReading_KeyDown");
    // Another tank typed after a lookup is a tank not looked up yet: its
    // readings are not those on screen.
    connect(txtTank, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_lookedUpTank.isEmpty() && text.trimmed() != m_lookedUpTank) {
            m_lookedUpTank.clear();
            lockReadings();
        }
    });
    ui::connect(this, &ui::Form::Load, this, &frmPSIReading::Form_Load);
}

bool frmPSIReading::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgLegend && event->type() == QEvent::MouseButtonRelease) {
        ui::guard(QStringLiteral("frmPSIReading.imgLegend_Click"), [this] { imgLegend_Click(); });
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmPSIReading::Form_Load()
{
    lblCode->setText(Code + u' ');
    lblDescription->setText(Description + u' ');
    m_lookedUpTank.clear();
    lockReadings();
    ui::numberFieldOf(*txtTank)->setStored(QString());
    txtTank->setReadOnly(false);
    txtTank->setEnabled(true);
    txtTank->setFocus();
}

void frmPSIReading::lockReadings()
{
    for (QLineEdit *box : {txtInitialReading, txtLastReading}) {
        ui::numberFieldOf(*box)->setStored(QString());
        box->setReadOnly(true);
        box->setEnabled(true);
    }
    lblConsumed->clear();
}

void frmPSIReading::openReading(QLineEdit *box)
{
    box->setEnabled(true);
    box->setReadOnly(false);
}

void frmPSIReading::refuse(const QString &message, QLineEdit *box, bool selectAll)
{
    ui::tell(message, ui::vbCritical);
    if (selectAll)
        ui::offerText(*box);
    box->setFocus();
}

void frmPSIReading::ValidateTank()
{
    using namespace frmPSIReading_detail;
    m_lookedUpTank.clear();
    ui::numberFieldOf(*txtInitialReading)->setStored(QString());
    ui::numberFieldOf(*txtLastReading)->setStored(QString());
    lblConsumed->clear();
    const QString tank = txtTank->text().trimmed();
    if (tank.isEmpty()) {
        ui::tell(QStringLiteral("Please enter Tank #."));
        return;
    }
    // A tank number still being mended is looked up as nothing.
    if (ui::refusesAtSave({ui::numberFieldOf(*txtTank)}))
        return;
    const bool gaj = modStart::ClientName == QLatin1String("GAJ");
    // The newest use of the tank is its state now. At GAJ a tank number is
    // unique across the oxygen items, so the lookup also finds a tank that
    // belongs to another item.
    const db::Recordset use =
        gaj ? db::shared().query(QStringLiteral("SELECT top 1 CSR.*,OT.OTHERREVENUE AS ITEMNAME From INVENTORY..tbCSROxygen CSR "
                                                "LEFT OUTER JOIN BUILD_FILE..TBCOOTHERREVENUE OT ON OT.OTHERREVENUEID = CSR.ITEMID "
                                                "WHERE TankNum = ? ORDER BY TransDate DESC"),
                                 {tank})
            : db::shared().query(QStringLiteral("SELECT top 1 * From INVENTORY..tbCSROxygen Where ItemID = ? and TankNum = ? "
                                                "ORDER BY ItemID, TransDate DESC"),
                                 {Code.trimmed(), tank});
    const auto openBoth = [this] {
        openReading(txtInitialReading);
        openReading(txtLastReading);
        txtInitialReading->setFocus();
    };
    if (use.eof()) {
        // A tank never used starts wherever its gauge stands.
        m_lookedUpTank = tank;
        openBoth();
        return;
    }
    const double initial = use.field(QStringLiteral("InitialR")).toDouble();
    const double last = use.field(QStringLiteral("LastR")).toDouble();
    if (last <= 0) {
        if (gaj) {
            ui::tell(QStringLiteral("This Tank # is already consumed. Please enter a new Tank #."));
            txtTank->clear();
            txtInitialReading->setEnabled(false);
            txtLastReading->setEnabled(false);
            txtTank->setFocus();
            return;
        }
        m_lookedUpTank = tank;
        openBoth();
        return;
    }
    if (last > initial) {
        // A history that contradicts itself: the nurse reads both anew.
        m_lookedUpTank = tank;
        openBoth();
        return;
    }
    if (gaj && lookups::codeKey(use.text(QStringLiteral("ItemID"))) != lookups::codeKey(Code)) {
        ui::tell(QStringLiteral("This tank number is for ") + use.text(QStringLiteral("ITEMNAME"))
                 + QStringLiteral(". Please make sure the right tank is entered and the corresponding measurement is correct."));
        return;
    }
    // A tank in use continues from where its last use ended.
    ui::numberFieldOf(*txtInitialReading)->setStored(lookups::numberText(last));
    txtInitialReading->setReadOnly(true);
    txtInitialReading->setEnabled(false);
    ui::numberFieldOf(*txtTank)->setStored(use.text(QStringLiteral("TankNum")));
    m_lookedUpTank = txtTank->text().trimmed();
    openReading(txtLastReading);
    txtLastReading->setFocus();
}

void frmPSIReading::txtInitialReading_Enter()
{
    using namespace frmPSIReading_detail;
    if (reading(txtInitialReading) <= 0) {
        refuse(QStringLiteral("INVALID Initial Reading. It should be > 0"), txtInitialReading, false);
        return;
    }
    if (reading(txtLastReading) > reading(txtInitialReading)) {
        refuse(QStringLiteral("INVALID Initial Reading. It should be > Last Reading"), txtInitialReading, true);
        return;
    }
    focusNextChild();
}

void frmPSIReading::txtLastReading_Enter()
{
    using namespace frmPSIReading_detail;
    if (reading(txtLastReading) < 0) {
        refuse(QStringLiteral("INVALID Last Reading. It should be >= 0"), txtLastReading, false);
        return;
    }
    if (reading(txtInitialReading) <= reading(txtLastReading)) {
        refuse(QStringLiteral("INVALID Last Reading. It should be < Initial Reading"), txtLastReading, true);
        return;
    }
    lblConsumed->setText(lookups::numberText(reading(txtInitialReading) - reading(txtLastReading)));
    focusNextChild();
}

bool frmPSIReading::CheckInitialReading()
{
    using namespace frmPSIReading_detail;
    if (reading(txtInitialReading) <= 0) {
        refuse(QStringLiteral("INVALID Initial Reading. It should be greater than zero(0)"), txtInitialReading, true);
        return false;
    }
    if (reading(txtLastReading) > reading(txtInitialReading)) {
        refuse(QStringLiteral("INVALID Initial Reading. It should be greater than the Last Reading"), txtInitialReading,
               true);
        return false;
    }
    return true;
}

bool frmPSIReading::CheckLastReading()
{
    using namespace frmPSIReading_detail;
    if (txtLastReading->text().isEmpty() || reading(txtLastReading) < 0) {
        refuse(QStringLiteral("INVALID Last Reading. It should be zero(0) or greater than zero(0)."), txtLastReading, true);
        return false;
    }
    if (reading(txtInitialReading) <= reading(txtLastReading)) {
        refuse(QStringLiteral("INVALID Last Reading. It should be less than the Initial Reading"), txtLastReading, true);
        return false;
    }
    lblConsumed->setText(lookups::numberText(reading(txtInitialReading) - reading(txtLastReading)));
    return true;
}

void frmPSIReading::lblExit_Click(int Index)
{
    using namespace frmPSIReading_detail;
    if (Index == 0) {
        if (!mayLeave())
            return;
        Answer = Readings{QStringLiteral("0"), {}, {}, {}, 0};
        // Agreed once: the close that follows does not ask again.
        markClean();
        close();
        return;
    }
    // The readings belong to the tank that was looked up: another number in
    // the box, or none, would store them under a tank they were not read
    // from (and the oxygen record takes only a tank number).
    const QString tank = txtTank->text().trimmed();
    if (tank.isEmpty() || tank != m_lookedUpTank) {
        ui::tell(QStringLiteral("Please enter Tank #."));
        ui::offerText(*txtTank);
        txtTank->setFocus();
        return;
    }
    // A reading still being mended is named before anything is handed back.
    if (ui::refusesAtSave({ui::numberFieldOf(*txtInitialReading), ui::numberFieldOf(*txtLastReading)}))
        return;
    if (!CheckInitialReading() || !CheckLastReading())
        return;
    // A half goes to the even neighbour, as the hospital's programs round.
    Answer = Readings{QStringLiteral("1"), readingText(txtInitialReading), readingText(txtLastReading), txtTank->text(),
                      qint32(std::nearbyint(reading(txtInitialReading) - reading(txtLastReading)))};
    // Handed to the line: nothing typed is lost as the dialog closes.
    markClean();
    close();
}

std::optional<frmPSIReading::Readings> frmPSIReading::ask(const QString &code, const QString &description)
{
    frmPSIReading &reading = ui::form<frmPSIReading>();
    reading.Code = code;
    reading.Description = description;
    ui::showModal(reading);
    const std::optional<Readings> readings = reading.Answer;
    ui::unload<frmPSIReading>();
    return readings;
}

void frmPSIReading::imgLegend_Click()
{
    close();
}
