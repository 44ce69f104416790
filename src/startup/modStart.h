#pragma once

// The start-up module: the login-state globals every screen reads, the
// hospital settings, and the common error handler and logs.
// (First cut: the login/settings work completes this header.)

#include <QDateTime>
#include <QString>

#include <exception>

class clscurrentuser;

namespace modStart {

// Login state.
inline clscurrentuser *CurrentUser = nullptr;
inline bool IsConnected = false;
inline QString StationID;
inline QString StationName;
inline bool StationSelected = false;
inline QDateTime ServerDate;
inline QDateTime LastActivityTime;

// Hospital settings used in report headers and hospital-specific behaviour.
inline QString CompanyName;
inline QString CompanyAddress;
inline QString ClientName;

/// The common error handler: shows the description, a blank line and
/// "Please notify your IT department." and, when the setting asks, writes
/// the error log.
void ShowError(const QString &description, const QString &source = {}, const QString &userId = {});
void ShowError(const std::exception &error, const QString &source = {}, const QString &userId = {});

} // namespace modStart
