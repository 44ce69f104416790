/*
 * Hands out one claim-form object and passes the patient last set on to the patient-problem
 * screen. SetPatient has to come before PatientProblems, which reads the stored numbers. Each
 * request is also logged in m_calls, in order.
 */
#include "components/QuorbisClasses.h"

#include "platform/db/Connection.h"

#include <array>

std::span<const ComponentMember> clsCF4::members() const
{
    // Static, because the returned span only points at the list and is used after this method has
    // ended.
    static constexpr std::array<ComponentMember, 11> list{{
        {"IdNum", InvokePropertyGet | InvokePropertyLet},
        {"StationID", InvokePropertyGet | InvokePropertyLet},
        {"Title", InvokePropertyGet | InvokePropertyLet},
        {"ShowPrint", InvokePropertyGet | InvokePropertyLet},
        {"HospitalName", InvokePropertyGet | InvokePropertyLet},
        {"HospitalAddress", InvokePropertyGet | InvokePropertyLet},
        {"ReportPath", InvokePropertyGet | InvokePropertyLet},
        {"EmployeeCode", InvokePropertyGet | InvokePropertyLet},
        {"NonModal", InvokePropertyGet | InvokePropertyLet},
        {"ShowEntry", InvokeMethod},
        {"ValidateRequirements", InvokeMethod},
    }};
    return list;
}

QuorbisClassContainer::QuorbisClassContainer() : m_cf4(std::make_shared<::clsCF4>()) {}

QuorbisClassContainer::~QuorbisClassContainer() = default;

bool QuorbisClassContainer::InitWithDB()
{
    // hasShared is asked before shared() is touched. UseClasses is read only here, so setting it
    // later takes effect at the next InitWithDB.
    m_initialised = UseClasses && db::hasShared() && db::shared().isOpen();
    return m_initialised;
}

void QuorbisClassContainer::SetPatient(const QString &hospNum, const QString &idNum, const QString &text, bool flag)
{
    m_hospNum = hospNum;
    m_idNum = idNum;
    m_text = text;
    m_flag = flag;
    m_calls << QStringLiteral("SetPatient %1 %2").arg(hospNum, idNum);
}

void QuorbisClassContainer::Charges()
{
    m_calls << QStringLiteral("Charges");
}

void QuorbisClassContainer::Drugs()
{
    m_calls << QStringLiteral("Drugs");
}

namespace {

QuorbisClassContainer::PatientScreen &patientProblemsScreen()
{
    // Built at first use and shared by every container, so the screen can be installed before a
    // container exists.
    static QuorbisClassContainer::PatientScreen screen;
    return screen;
}

} // namespace

void QuorbisClassContainer::setPatientProblemsScreen(PatientScreen screen)
{
    patientProblemsScreen() = std::move(screen);
}

void QuorbisClassContainer::PatientProblems()
{
    m_calls << QStringLiteral("PatientProblems");
    // An empty std::function would throw when called, hence the test.
    if (const PatientScreen &screen = patientProblemsScreen())
        screen(m_hospNum, m_idNum);
}
