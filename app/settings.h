// The program's settings and the files of its close sequence: the registry
// values "RealTimeRate" (8-byte binary double) and "LxLangIndex" (DWORD)
// under HKEY_LOCAL_MACHINE\SOFTWARE\Nivora, the working folder and its
// "language.txt", and the language set-up program started after a change.
#pragma once

#include "platform/rtl/registry.h"

#include <QString>

namespace app {

inline constexpr char kSettingsKey[] = "\\SOFTWARE\\Nivora";

struct TStartSettings {
    double gRealTimeRate = 1.0; // 1.0 when missing, unreadable or no usable rate
    int gLanguageIndex = 1;     // 1 when missing or unreadable; kept as read otherwise
};

// The settings as the start found them.
struct TSettingsRead {
    TStartSettings Values;
    // Whether the settings held each value as it was read: a value missing,
    // unreadable or unusable is written at the close.
    bool RateStored = false;
    bool LanguageStored = false;
    // A settings file far larger than any the program writes, set aside
    // before it was read (rtl::SetAsideOversizedRegistry).
    rtl::TRegistrySetAside SetAside;
};

// Sets an oversized settings file aside, then opens (creating when missing)
// the key and reads both values; any read failure (missing value, wrong type
// or size) gives the fallback, and so does a rate no run could use (not
// above 0, above one day, not a number).
TSettingsRead ReadStartSettings();
// Writes both values. False when they could not be saved, with the
// settings file's name and the system's reason in error.
bool WriteStartSettings(const TStartSettings &settings, QString *error = nullptr);
// Writes the rate and the language index only when asked; true when nothing
// was asked.
bool WriteSettingsValues(const TStartSettings &settings, bool rate, bool language,
                         QString *error = nullptr);

// What the close did with the settings and the language file.
struct TCloseSave {
    enum TFailure {
        None,
        SettingsNotSaved, // a changed rate is lost with the settings
        LanguageNotSaved, // the changed language is lost with the settings
        WorkingFolder,    // the language file's folder could not be made: the
                          // changed language is not kept in the settings either
        LanguageFile,     // the language file could not be written: likewise
        OutOfStep,        // ... and the settings could not be set back: they
                          // hold the new language, the file the earlier one
    };
    TFailure Failure = None;
    QString Reasons;          // the files and the system's reasons, a line each
    bool LanguageKept = true; // the chosen language is in the settings and the file
};
// The close: writes the settings that differ from what they held at start
// (a value changed in this run, or one that was not stored), then the
// language file when it does not hold the language the settings hold. The
// language lives in both, so they change together: when one cannot take the
// new language, the other keeps (or gets back) the earlier one. A failure is
// told (Failure) only when it loses something changed in this run.
TCloseSave SaveAtClose(const TSettingsRead &atStart, double rate, int language,
                       const QString &workingFolder);

// Makes the working folder when it is missing. False when it cannot be
// made, with the folder and the system's reason in error.
bool EnsureFolder(const QString &folder, QString *error = nullptr);
// Replaces "<workingFolder>/language.txt" with one line: the index and CR LF.
// False, leaving any earlier file as it was, when it cannot be written, with
// the file and the system's reason in error.
bool WriteLanguageFile(const QString &workingFolder, int languageIndex, QString *error = nullptr);

// The language set-up program beside the executable ("" when it is missing).
QString LanguageSetupProgram();

} // namespace app
