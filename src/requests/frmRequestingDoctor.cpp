#include "requests/frmRequestingDoctor.h"

#include "components/clsCodeSearch.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>

#include <exception>
#include <utility>

namespace {

using ui::kNotification;
constexpr int kName = 0;
constexpr int kCode = 1;

/// The doctor of the last showing's OK, until ask() hands him back: the
/// dialog is gone by then.
std::optional<DoctorFound> &confirmed()
{
    static std::optional<DoctorFound> doctor;
    return doctor;
}

/// Why the last showing's look-up of the doctor failed, until ask() raises
/// it: the dialog is gone by then.
std::exception_ptr &lookUpFailure()
{
    static std::exception_ptr failure;
    return failure;
}

/// The offered doctor's look-up answered before the showing now asked, until
/// its first look-up of that code takes it.
std::optional<OfferedDoctor> &answeredOffer()
{
    static std::optional<OfferedDoctor> offer;
    return offer;
}

/// The doctor list's row of a code.
db::Sql doctorQuestion(const QString &code)
{
    return db::Sql(QStringLiteral("SELECT DoctorID, LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
                   {code});
}

/// The code the dialog looks up as it opens: the attending doctor's, unless
/// the hospital offers none; empty when it looks nobody up.
QString offeredCode()
{
    if (modStart::Parameters().NoDefaultRequestingDR())
        return {};
    const QString code = modStart::AttendingDoctorCode.trimmed();
    return code == QLatin1String("0") ? QString() : code;
}

/// The showing now asked, so that a close meant for one showing never ends
/// the next.
int &showing()
{
    static int count = 0;
    return count;
}

} // namespace

frmRequestingDoctor::frmRequestingDoctor(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRequestingDoctor"));
    setWindowTitle(QStringLiteral("Enter Requesting Doctor"));
    // No cancel button and no close box: OK is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblRequestingDoc = ui::make<QLabel>(this, "lblRequestingDoc", QStringLiteral("REQUESTING DOCTOR"));
    lblRequestingDoc->setAlignment(Qt::AlignCenter);
    lblRequestingDoc->setStyleSheet(QStringLiteral("background-color: #1f3f7f; color: white; font-weight: bold; "
                                                   "padding: 4px;"));
    txtRequestingDoctor[kCode] = ui::make<QLineEdit>(this, "txtRequestingDoctor_1");
    txtRequestingDoctor[kCode]->setFixedWidth(txtRequestingDoctor[kCode]->fontMetrics().horizontalAdvance(
                                                  QStringLiteral("WWWWWWW")) + 12);
    Label2 = ui::make<QLabel>(this, "Label2", QStringLiteral("-"));
    txtRequestingDoctor[kName] = ui::make<QLineEdit>(this, "txtRequestingDoctor_0");
    txtRequestingDoctor[kName]->setMinimumWidth(txtRequestingDoctor[kName]->fontMetrics().horizontalAdvance(
                                                    QStringLiteral("CASTELLANO, MIRIAM LOUISE")) + 12);
    cmdReqDoc = ui::make<QPushButton>(this, "cmdReqDoc");
    cmdReqDoc->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdReqDoc->setToolTip(QStringLiteral("Search doctor"));
    cmdOK = ui::make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    // Enter on OK confirms the doctor, as the nurse is told after a code is
    // found; the search button takes only a click or Space.
    cmdReqDoc->setAutoDefault(false);

    using namespace ui::layout;
    Column {
        lblRequestingDoc,
        Row { txtRequestingDoctor[kCode], Label2, grow(txtRequestingDoctor[kName]), cmdReqDoc },
        Row { st, cmdOK, st },
    }.attachTo(this);

    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    for (int index : {kName, kCode}) {
        ui::KeyHook *keys = ui::KeyHook::on(txtRequestingDoctor[std::size_t(index)]);
        ui::connect(keys, &ui::KeyHook::KeyPress, this,
                    [this, index](int &keyAscii) { txtRequestingDoctor_KeyPress(index, keyAscii); },
                    QStringLiteral("frmRequestingDoctor.txtRequestingDoctor_KeyPress"));
        txtRequestingDoctor[std::size_t(index)]->installEventFilter(this);
        // What the nurse types again is checked again when she leaves.
        ui::connect(txtRequestingDoctor[std::size_t(index)], &QLineEdit::textEdited, this,
                    [this] { m_vetoed = false; }, QStringLiteral("frmRequestingDoctor.txtRequestingDoctor_Change"));
    }
    // A code typed anew no longer stands for the name shown beside it.
    ui::connect(codeBox(), &QLineEdit::textEdited, this, [this] { nameBox()->clear(); },
                QStringLiteral("frmRequestingDoctor.txtRequestingDoctor_Change"));
    ui::connect(this, &ui::Form::Load, this, &frmRequestingDoctor::Form_Load);
    ui::connect(cmdReqDoc, &QPushButton::clicked, this, &frmRequestingDoctor::cmdReqDoc_Click);
    ui::connect(cmdOK, &QPushButton::clicked, this, &frmRequestingDoctor::cmdOK_Click);
}

void frmRequestingDoctor::Form_Load()
{
    setTabOrder(cmdOK, codeBox());
    setTabOrder(codeBox(), nameBox());
    setTabOrder(nameBox(), cmdReqDoc);
    nameBox()->setEnabled(false);
    // The code looked up here is the one AskOfferedDoctor asks ahead.
    if (!modStart::Parameters().NoDefaultRequestingDR()) {
        codeBox()->setText(modStart::AttendingDoctorCode);
        cmdOK->setFocus();
    } else {
        setTabOrder(codeBox(), nameBox());
        codeBox()->setFocus();
    }
    if (!codeBox()->text().trimmed().isEmpty())
        txtRequestingDoctor_Validate(kCode);
    m_vetoed = false;
}

std::optional<DoctorFound> lookUpDoctor(const QString &code)
{
    std::optional<OfferedDoctor> &offer = answeredOffer();
    const db::Recordset doctor = offer && offer->code == code ? std::exchange(offer, std::nullopt)->rows
                                                              : db::shared().query(doctorQuestion(code));
    QString found, lastName, firstName;
    if (!doctor.eof()) {
        found = doctor.text(QStringLiteral("DoctorID"));
        lastName = doctor.text(QStringLiteral("LastName"));
        firstName = doctor.text(QStringLiteral("FirstName"));
    } else {
        if (!modStart::CodeSearch)
            throw db::DbError(QStringLiteral("The code-search component is not available."),
                              QStringLiteral("frmRequestingDoctor"));
        if (modStart::CodeSearch->SearchListing(code, clsCodeSearch::ListDoctors)) {
            const clsDoctorRecord &record = modStart::CodeSearch->DoctorRecord();
            found = record.ResultCode;
            lastName = record.LastName;
            firstName = record.FirstName;
        }
    }
    if (found.isEmpty())
        return std::nullopt;
    return DoctorFound{found.trimmed(), lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed()};
}

bool frmRequestingDoctor::LookUpDoctor(const QString &code)
{
    std::optional<DoctorFound> doctor;
    try {
        doctor = lookUpDoctor(code);
    } catch (const std::exception &) {
        // The orders wait for their doctor: the dialog ends and the save that
        // asked stops, its entries kept, with the error told once, by it.
        if (!lookUpFailure())
            lookUpFailure() = std::current_exception();
        // Closed once its event loop runs: the look-up may fail while the
        // dialog is still being shown.
        const int thisShowing = showing();
        QMetaObject::invokeMethod(
            this, [this, thisShowing] { if (showing() == thisShowing && isVisible()) reject(); }, Qt::QueuedConnection);
        return false;
    }
    if (!doctor) {
        ui::MsgBox(QStringLiteral("Doctor code does not exist."), ui::vbInformation, kNotification);
        return false;
    }
    codeBox()->setText(doctor->code);
    nameBox()->setText(doctor->name);
    return true;
}

bool frmRequestingDoctor::txtRequestingDoctor_Validate(int)
{
    const QString code = codeBox()->text().trimmed();
    if (code != QLatin1String("0")) {
        nameBox()->setEnabled(false);
        return LookUpDoctor(code);
    }
    // A doctor outside the list: the nurse types the name.
    nameBox()->setEnabled(true);
    if (isVisible())
        nameBox()->setFocus();
    if (nameBox()->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please provide the name of the requesting doctor."), ui::vbExclamation,
                   kNotification);
        nameBox()->setFocus();
        return false;
    }
    return true;
}

void frmRequestingDoctor::txtRequestingDoctor_KeyPress(int Index, int &KeyAscii)
{
    if (KeyAscii == 13) {
        if (Index == kCode) {
            nameBox()->clear();
            m_vetoed = !txtRequestingDoctor_Validate(kCode);
            // A doctor found: the next Enter confirms him.
            if (!m_vetoed && !nameBox()->isEnabled())
                cmdOK->setFocus();
        } else {
            KeyAscii = 0;
            focusNextChild();
        }
        return;
    }
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 'a' - 'A';
}

void frmRequestingDoctor::cmdReqDoc_Click()
{
    LookUpDoctor(codeBox()->text().trimmed());
}

void frmRequestingDoctor::cmdOK_Click()
{
    // A failed look-up ends the dialog: there is no doctor to confirm.
    if (lookUpFailure()) {
        reject();
        return;
    }
    if (m_vetoed) {
        m_vetoed = false;
        return;
    }
    if (codeBox()->text().isEmpty() || nameBox()->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please provide requesting doctor."), ui::vbInformation, kNotification);
        return;
    }
    const DoctorFound doctor{codeBox()->text(), nameBox()->text()};
    confirmed() = doctor;
    ui::unload<frmRequestingDoctor>();
}

std::optional<DoctorFound> frmRequestingDoctor::ask()
{
    confirmed().reset();
    lookUpFailure() = nullptr;
    ++showing();
    ui::showModal(ui::form<frmRequestingDoctor>());
    if (const std::exception_ptr failure = std::exchange(lookUpFailure(), nullptr)) {
        confirmed().reset();
        if (ui::isLoaded<frmRequestingDoctor>())
            ui::unload<frmRequestingDoctor>();
        std::rethrow_exception(failure);
    }
    return std::exchange(confirmed(), std::nullopt);
}

std::optional<DoctorFound> frmRequestingDoctor::ask(const OfferedDoctor &offered)
{
    answeredOffer() = offered;
    const auto forget = qScopeGuard([] { answeredOffer().reset(); });
    return ask();
}

QString frmRequestingDoctor::AskOfferedDoctor(db::Batch &batch)
{
    const QString code = offeredCode();
    if (!code.isEmpty())
        batch.add(doctorQuestion(code));
    return code;
}

bool frmRequestingDoctor::eventFilter(QObject *watched, QEvent *event)
{
    // The check runs as the focus leaves a box for another control of the
    // dialog; a failed check keeps the focus there.
    if (event->type() == QEvent::FocusOut && (watched == codeBox() || watched == nameBox())) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next && next->window() == this
            && next != codeBox() && next != nameBox() && next != cmdReqDoc) {
            auto *box = static_cast<QLineEdit *>(watched);
            bool passed = true;
            ui::guard(QStringLiteral("frmRequestingDoctor.txtRequestingDoctor_Validate"), [&] {
                passed = txtRequestingDoctor_Validate(box == codeBox() ? kCode : kName);
            });
            if (!passed) {
                m_vetoed = true;
                QTimer::singleShot(0, box, [box] { box->setFocus(); });
            }
        }
    }
    return ui::Form::eventFilter(watched, event);
}
