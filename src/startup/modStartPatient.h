#pragma once

// The current patient as the workspace loaded it, and the workspace's tab
// reload flags.

#include "startup/modStartGlobals.h"

#include <QString>

#define MODSTART_PATIENT_GLOBALS(X) \
    X(QString, AttendingDoctorCode, {}) \
    X(QString, RoomClassID, {}) \
    X(QString, RequestRoomClassID, {}) \
    X(QString, PatientAddress, {}) \
    X(QString, PatientCompleteAddress, {}) \
    X(QString, PatientAccountName, {}) \
    X(QString, PatientFullName, {}) \
    X(QString, PHICMembership, {}) \
    /* The room's daily rate, the diet order's code, and at hospital ZORV the \
       patient's class in words for the charge slips. */ \
    X(double, PatientRoomRate, 0) \
    X(QString, PatientDietID, {}) \
    X(QString, PatientClassText, {}) \
    X(QString, AdmissionType, {}) \
    /* "I" in-patient or "O" out-patient. */ \
    X(QString, PatientClass, {})

// A tab whose flag is set reloads when the nurse next opens it.
#define MODSTART_TAB_RELOAD_GLOBALS(X) \
    X(bool, NeedLoadVitalSigns, false) \
    X(bool, NeedLoadXray, false) \
    X(bool, NeedLoadClinicalSummary, false) \
    X(bool, NeedLoadORSchedule, false) \
    X(bool, NeedLoadUltrasound, false) \
    X(bool, NeedLoadCT, false) \
    X(bool, NeedLoadLab, false) \
    X(bool, NeedLoadHeart, false) \
    X(bool, NeedLoadPT, false) \
    X(bool, NeedLoadNuclear, false) \
    X(bool, NeedLoadPulmo, false) \
    X(bool, NeedLoadNeuro, false) \
    X(bool, NeedLoadMRI, false) \
    X(bool, NeedLoadWC, false) \
    X(bool, NeedLoadCBG, false)

namespace modStart {

MODSTART_PATIENT_GLOBALS(MODSTART_DECLARE_GLOBAL)
MODSTART_TAB_RELOAD_GLOBALS(MODSTART_DECLARE_GLOBAL)

} // namespace modStart
