/*
 * Maps Windows-style MessageBox flag words and button sets onto the dialog types, button sets and
 * modal results of the services interface. It also splits and rebuilds '|'-separated file filters,
 * turns them into Qt name filters, and keeps the process-wide current services and application
 * title. Services() returns the object installed by SetServices or a TServicesScope, and falls
 * back to a Qt implementation built on first use when none is installed. Every change of the
 * current services first drops the queued later messages. ExecutePrintDialog runs through the
 * current services and adds a replace question when the output file already exists.
 */
#include "platform/ui/ui_services.h"

#include "platform/ui/message_later.h"

#include "platform/ui/printer.h"
#include "platform/ui/ui_services_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace ui {

namespace {

// Null means no services are installed, and Services() then returns the default ones.
TUIServices *gCurrent = nullptr;
QString gTitle = QStringLiteral("Nivora");

TUIServices &DefaultServices()
{
    // Built on the first call that finds no services installed, and kept until the program ends.
    static std::unique_ptr<TQtUIServices> services = std::make_unique<TQtUIServices>();
    return *services;
}

} // namespace

// ---- message boxes ---------------------------------------------------------

TMsgDlgButtons MessageBoxButtons(unsigned flags)
{
    // The low four bits pick the button set; a value not listed here shows OK alone.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return mbOK | mbCancel;
    case MB_ABORTRETRYIGNORE:
        return mbAbort | mbRetry | mbIgnore;
    case MB_YESNOCANCEL:
        return mbYes | mbNo | mbCancel;
    case MB_YESNO:
        return mbYes | mbNo;
    case MB_RETRYCANCEL:
        return mbRetry | mbCancel;
    default:
        return mbOK;
    }
}

TMsgDlgType MessageBoxType(unsigned flags)
{
    // The next four bits pick the icon; no icon or an unlisted one gives mtCustom, which is
    // captioned with the application title.
    switch (flags & 0xF0) {
    case MB_ICONHAND:
        return mtError;
    case MB_ICONQUESTION:
        return mtConfirmation;
    case MB_ICONEXCLAMATION:
        return mtWarning;
    case MB_ICONASTERISK:
        return mtInformation;
    default:
        return mtCustom;
    }
}

TModalResult ModalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbClose:
        return mrClose;
    case mbHelp:
        return mrNone;
    }
    return mrNone;
}

// Escape prefers Cancel, then No, OK and Close in that order; only when none of these is present
// is the single-button rule below consulted.
TModalResult EscapeResult(TMsgDlgButtons buttons)
{
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbOK)
        return mrOk;
    if (buttons & mbClose)
        return mrClose;
    // A single button answers Escape itself.
    const unsigned answering = buttons & ~static_cast<unsigned>(mbHelp);
    // x & (x - 1) clears the lowest set bit, so it is zero only when exactly one bit is set:
    // mbRetry | mbHelp leaves mbRetry and gives mrRetry, while Abort, Retry and Ignore together
    // fall through to mrCancel.
    if (answering != 0 && (answering & (answering - 1)) == 0)
        return ModalResultOf(static_cast<TMsgDlgBtn>(answering));
    return mrCancel;
}

TModalResult DefaultResult(TMsgDlgButtons buttons)
{
    // Yes wins, then OK, then the lowest set bit other than Help; an empty set gives mrOk.
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbOK)
        return mrOk;
    for (unsigned bit = 1; bit <= mbClose; bit <<= 1) {
        if ((buttons & bit) && bit != mbHelp)
            return ModalResultOf(static_cast<TMsgDlgBtn>(bit));
    }
    return mrOk;
}

bool ResultOffered(TModalResult result, TMsgDlgButtons buttons)
{
    // mrNone is never counted as offered, although mbHelp maps to it.
    if (result == mrNone)
        return false;
    for (unsigned bit = 1; bit <= mbClose; bit <<= 1) {
        if ((buttons & bit) && ModalResultOf(static_cast<TMsgDlgBtn>(bit)) == result)
            return true;
    }
    return false;
}

QString MessageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirm");
    case mtCustom:
        break;
    }
    return ApplicationTitle();
}

void TUIServices::ShowException(const QString &message)
{
    QString text = message;
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    MessageBox(text, ApplicationTitle(), MB_OK | MB_ICONSTOP);
}

// ---- filters ---------------------------------------------------------------

std::vector<TFilterEntry> ParseFilter(const QString &filter)
{
    std::vector<TFilterEntry> entries;
    if (filter.isEmpty())
        return entries;
    // Fields alternate description and pattern list: "Text|*.txt;*.log|All" gives "Text" with
    // *.txt and *.log, and "All" with "*" because its pattern field is missing.
    const QStringList fields = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        TFilterEntry entry;
        entry.Description = fields[i];
        const QString patterns = i + 1 < fields.size() ? fields[i + 1] : QStringLiteral("*");
        entry.Patterns = patterns.split(QLatin1Char(';'));
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString BuildFilter(const std::vector<TFilterEntry> &entries)
{
    QStringList fields;
    for (const TFilterEntry &entry : entries) {
        fields << entry.Description << entry.Patterns.join(QLatin1Char(';'));
    }
    return fields.join(QLatin1Char('|'));
}

QStringList QtNameFilters(const QString &filter)
{
    QStringList names;
    // Each entry becomes "description (patterns)": "Text|*.txt;*.*" gives "Text (*.txt *)", with
    // *.* written as Qt's *.
    for (const TFilterEntry &entry : ParseFilter(filter)) {
        QStringList patterns;
        for (const QString &p : entry.Patterns) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
        }
        // When every pattern of an entry is blank, the entry matches every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Qt takes the patterns from the last parenthesised group, so a
        // description that holds parentheses of its own does no harm. Qt
        // keeps its filters with the blanks simplified; so do these, or a
        // description with a trailing blank would never be found again.
        names << (entry.Description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                  QLatin1Char(')'))
                     .simplified();
    }
    // An empty filter still gives Qt one name filter to show.
    if (names.isEmpty())
        names << QStringLiteral("*");
    return names;
}

int FilterIndexOfQtName(const QString &filter, const QString &qtNameFilter)
{
    const QStringList names = QtNameFilters(filter);
    const qsizetype i = names.indexOf(qtNameFilter.simplified());
    // The result is 1-based like FilterIndex, with 0 when Qt's choice is not among these names.
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

QString NormalizedDefaultExt(const QString &defaultExt)
{
    QString ext = defaultExt.trimmed();
    // Leading stars and dots are removed, so "*.txt" and ".txt" both give "txt".
    while (ext.startsWith(QLatin1Char('*')) || ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext;
}

QString ApplyDefaultExt(const QString &fileName, const QString &filter, int filterIndex,
                        const QString &defaultExt)
{
    if (fileName.isEmpty())
        return fileName;
    const QString base = QFileInfo(fileName).fileName();
    // Only a dot in the last path component counts as an extension: "report.old" stays as it is,
    // while a dot in a folder name does not stop the extension from being added.
    if (base.contains(QLatin1Char('.')))
        return fileName;
    const QString fallback = NormalizedDefaultExt(defaultExt);
    if (fallback.isEmpty())
        return fileName;
    QString ext = fallback;
    const std::vector<TFilterEntry> entries = ParseFilter(filter);
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(entries.size())) {
        const QString first = entries[filterIndex - 1].Patterns.value(0).trimmed();
        // The chosen entry's first pattern supplies the extension when it is a plain "*.ext". With
        // "Text|*.txt|CSV|*.csv", index 2 and default "dat", "report" becomes "report.csv"; a
        // "*.*" pattern or an index out of range keeps "report.dat".
        if (first.startsWith(QLatin1String("*.")) && first.size() > 2) {
            const QString candidate = first.mid(2);
            if (!candidate.contains(QLatin1Char('*')) && !candidate.contains(QLatin1Char('?')))
                ext = candidate;
        }
    }
    return fileName + QLatin1Char('.') + ext;
}

// ---- the current services --------------------------------------------------

TUIServices &Services()
{
    return gCurrent ? *gCurrent : DefaultServices();
}

// Messages queued for other services are not shown by these.
void SetServices(TUIServices *services)
{
    DropLaterMessages();
    gCurrent = services;
}

// Scopes must end in the reverse order of their creation, because each destructor restores the
// services its own constructor found.
TServicesScope::TServicesScope(TUIServices &services) : FPrevious(gCurrent)
{
    DropLaterMessages();
    gCurrent = &services;
}

TServicesScope::~TServicesScope()
{
    DropLaterMessages();
    gCurrent = FPrevious;
}

bool ExecutePrintDialog(TPrinter &printer)
{
    TUIServices &services = Services();
    if (!services.ExecutePrintDialog(printer))
        return false;
    const QString file = printer.OutputFileName();
    // There is no question when no output file is named, when the services' dialog asks by itself,
    // or when the file does not exist yet.
    if (file.isEmpty() || services.PrintDialogAsksBeforeReplacing() || !QFileInfo::exists(file))
        return true;
    // The question of the save dialogs, in Qt's words.
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QDir::toNativeSeparators(file));
    // Any answer but Yes makes the call return false, as if the print dialog had been refused.
    return services.MessageDlg(question, mtConfirmation, mbYesNo) == mrYes;
}

QString ApplicationTitle()
{
    return gTitle;
}

void SetApplicationTitle(const QString &title)
{
    gTitle = title;
}

} // namespace ui
