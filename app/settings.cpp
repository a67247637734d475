/*
 * Reads the real-time rate and the language index from the registry at start, each with its own
 * fallback. At close it writes back only what changed or was not stored, then brings language.txt
 * in the working folder to the language the settings hold. ReadStartSettings yields the
 * TSettingsRead that SaveAtClose later compares against. WriteSettingsValues, EnsureFolder and
 * WriteLanguageFile are the steps SaveAtClose runs, and each passes its failure back as text
 * through an optional QString pointer.
 */
#include "app/settings.h"

#include "meter/real_time.h"

#include "platform/rtl/registry.h"
#include "platform/rtl/streams.h"
#include "platform/ui/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {

namespace {

void SetError(QString *error, const std::string &text)
{
    // A null pointer means the caller wants no text; the reason is converted from the local 8-bit
    // encoding.
    if (error)
        *error = QString::fromLocal8Bit(text.c_str());
}

QByteArray LanguageLine(int languageIndex)
{
    // Index 3 gives "3\r\n"; these same bytes are written to the file and compared with what it
    // holds.
    return QByteArray::number(languageIndex) + "\r\n";
}

} // namespace

TSettingsRead ReadStartSettings()
{
    TSettingsRead read;
    TStartSettings &s = read.Values;
    read.SetAside = rtl::SetAsideOversizedRegistry();
    rtl::TRegistry registry;
    registry.SetRootKey(rtl::HKEY_LOCAL_MACHINE);
    registry.OpenKey(kSettingsKey, true);
    // Each value is read in its own try, so a failed rate read still lets the language be read.
    try {
        const double stored = registry.ReadFloat("RealTimeRate");
        s.gRealTimeRate = meter::UsableRealTimeRate(stored);
        // RateStored is true only when the usable rate equals what was stored; a stored NaN never
        // equals itself, so it is always written back at close.
        read.RateStored = s.gRealTimeRate == stored;
    } catch (const rtl::Exception &) {
        // RateStored stays false here, so the close writes the fallback.
        s.gRealTimeRate = 1.0;
    }
    try {
        s.gLanguageIndex = registry.ReadInteger("LxLangIndex");
        read.LanguageStored = true;
    } catch (const rtl::Exception &) {
        s.gLanguageIndex = 1;
    }
    return read;
}

bool WriteStartSettings(const TStartSettings &s, QString *error)
{
    return WriteSettingsValues(s, true, true, error);
}

bool WriteSettingsValues(const TStartSettings &s, bool rate, bool language, QString *error)
{
    // When nothing is asked, it returns true without opening the registry.
    if (!rate && !language)
        return true;
    std::string reason;
    try {
        rtl::TRegistry registry;
        registry.SetRootKey(rtl::HKEY_LOCAL_MACHINE);
        registry.OpenKey(kSettingsKey, true);
        if (rate)
            registry.WriteFloat("RealTimeRate", s.gRealTimeRate);
        if (language)
            registry.WriteInteger("LxLangIndex", s.gLanguageIndex);
        // A failed flush leaves its own reason, while an exception from opening or writing gives
        // the exception's message instead.
        if (registry.Flush(&reason))
            return true;
    } catch (const rtl::Exception &e) {
        reason = e.Message();
    }
    SetError(error, reason);
    return false;
}

bool EnsureFolder(const QString &folder, QString *error)
{
    QString reason;
    if (ui::MakeFolder(folder, &reason))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create folder \"%1\". %2").arg(folder, reason);
    return false;
}

bool WriteLanguageFile(const QString &workingFolder, int languageIndex, QString *error)
{
    // Every write and the flush are checked before the rename (a buffered
    // QSaveFile can report a commit after a failed write).
    const QByteArray line = LanguageLine(languageIndex);
    const QString fileName = ui::JoinPath(workingFolder, QStringLiteral("language.txt"));
    std::string reason;
    if (rtl::TryWriteFileAtomically(QFile::encodeName(fileName).toStdString(), line.constData(),
                                    static_cast<size_t>(line.size()), &reason))
        return true;
    SetError(error, reason);
    return false;
}

TCloseSave SaveAtClose(const TSettingsRead &atStart, double rate, int language,
                       const QString &workingFolder)
{
    TCloseSave result;
    const TStartSettings &before = atStart.Values;
    const bool rateChanged = rate != before.gRealTimeRate;
    const bool languageChanged = language != before.gLanguageIndex;
    TStartSettings now{rate, language};

    // The settings: what changed, and what they did not hold.
    QString reason;
    int settingsLanguage = language; // the language the next start reads
    // A value is written when it changed or was not stored at start, so an unchanged language that
    // was read as the fallback 1 is still written.
    if (!WriteSettingsValues(now, rateChanged || !atStart.RateStored,
                             languageChanged || !atStart.LanguageStored, &reason)) {
        // The settings still hold the earlier language, so the file is aimed at that one. A
        // failure is told only when something changed, and LanguageNotSaved wins when both did.
        settingsLanguage = before.gLanguageIndex;
        result.LanguageKept = !languageChanged;
        if (languageChanged || rateChanged) {
            result.Failure =
                languageChanged ? TCloseSave::LanguageNotSaved : TCloseSave::SettingsNotSaved;
            result.Reasons = reason;
        }
    }

    // The language file follows the settings.
    const QString fileName = ui::JoinPath(workingFolder, QStringLiteral("language.txt"));
    QFile current(fileName);
    // At most 16 bytes are compared, so a file holding exactly the line is left alone; anything
    // else, extra bytes included, is rewritten.
    if (current.open(QIODevice::ReadOnly) && current.read(16) == LanguageLine(settingsLanguage))
        return result;
    current.close();
    const bool folderMade = EnsureFolder(workingFolder, &reason);
    if (folderMade && WriteLanguageFile(workingFolder, settingsLanguage, &reason))
        return result;
    // Past this return, the settings hold the new language and the file does not.
    if (!languageChanged || settingsLanguage != language)
        return result; // nothing changed in this run is lost with it
    // The settings took the new language, the file did not: the settings
    // get the earlier one back.
    result.LanguageKept = false;
    result.Reasons = reason;
    // Only the language is written back, set to the index read at start.
    now.gLanguageIndex = before.gLanguageIndex;
    QString restore;
    if (WriteSettingsValues(now, false, true, &restore)) {
        result.Failure = folderMade ? TCloseSave::LanguageFile : TCloseSave::WorkingFolder;
    } else {
        result.Failure = TCloseSave::OutOfStep;
        // Both reasons are kept, one per line.
        result.Reasons += QLatin1Char('\n') + restore;
    }
    return result;
}

QString LanguageSetupProgram()
{
    const QString path = ui::ProgramFile(QStringLiteral("SetupLanguage"));
    const QFileInfo info(path);
    // Empty unless the path names a regular file that is executable.
    return info.isFile() && info.isExecutable() ? path : QString();
}

} // namespace app
