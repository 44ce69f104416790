#pragma once

// A scripted run of the real program, for the tests that start the program
// binary as a process and end it the way a nurse would. The script types
// into the real windows and presses their real buttons with synthetic key
// and mouse events, so the login checks everything it always checks; it
// only saves the tests a keyboard.
//
// Off unless the environment variable STATION_SCRIPT names a script file.
// One step per line ('#' starts a comment); each step waits until its
// window is shown and no other modal window covers it:
//
//     type  frmLogin/txtEmployeeCode 10231   replace the box's text, key by key
//     press frmLogin/txtAccessCode Return    one key (Return, Escape, Tab)
//     click frmPatientList/mnuExit           a button, a menu action or a label
//     close frmPatientList                   the window's close box
//     box   OK                               the message box's button of that caption
//     wait  frmNurseMenu                     until the window is shown
//
// A step not reached within 20 seconds ends the program with status 70 and
// names the step on stderr; one that has waited two seconds says so once
// ("station script: line 7 waits"), for a test that acts from outside. Once its last step is taken the script says so
// ("station script: all steps taken") and the program waits on the nurse;
// at the end of the run the script says on stderr whether it went the
// whole way ("station script: finished").

#include <QString>

namespace modStart {

/// Starts the script named by STATION_SCRIPT, if any. Answers false (and
/// says why on stderr) when the file cannot be read or a line is not a step.
bool StartScriptFromEnvironment();

} // namespace modStart
