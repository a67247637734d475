/*
 * Turns a QLocale into the class library's format settings and installs them program-wide.
 * One-character locale symbols are mapped to the 8-bit code page. Qt date and time formats are
 * rewritten into the library's specifiers by one shared converter, which also reports the
 * separator it replaced. FormatSettingsFromLocale starts from the C-like settings and overwrites a
 * field only when the locale yields something usable. GetDateOrder reads the installed short date
 * back, and the sample functions render fixed moments through the installed settings.
 */
#include "platform/ui/locale_settings.h"

#include "platform/rtl/codepage.h"

namespace ui {

namespace {

// One character of the code page for a locale symbol, or fallback.
char SymbolChar(const QString &symbol, char fallback)
{
    // A symbol of several characters cannot become one code-page char, so the caller's fallback is
    // kept.
    if (symbol.size() != 1)
        return fallback;
    const char16_t c = symbol.front().unicode();
    if (c == 0x00A0 || c == 0x202F || c == 0x2009 || c == 0x2007)
        return '\xA0'; // the spaces that must not break become the no-break space
    const std::string s = QStringToAnsi(symbol);
    // A '?' produced from any character other than '?' is treated as not representable, and the
    // fallback is kept.
    if (s.size() != 1 || (s[0] == '?' && c != u'?'))
        return fallback;
    return s[0];
}

// Text the class library would read as specifiers, quoted so it stays text.
void AppendLiteral(std::string &out, const QString &text)
{
    if (text.isEmpty())
        return;
    const std::string ansi = QStringToAnsi(text);
    // The quote is chosen so it does not occur in the text: "o'clock" is wrapped in double quotes.
    const char quote = ansi.find('\'') == std::string::npos ? '\'' : '"';
    out += quote;
    out += ansi;
    out += quote;
}

bool IsSeparatorCandidate(QChar c)
{
    // Letters, digits, spaces, the Qt quote, commas and brackets are never taken as separators. In
    // "dd.MM.yyyy" the '.' is found; "d MMM, yyyy" has none.
    return !c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\'') &&
           c != QLatin1Char(',') && c != QLatin1Char('(') && c != QLatin1Char(')');
}

// The conversion of both kinds of format. Date specifiers: d M y; time
// specifiers: h H m s z, AP/ap/A/a; t (time zone) is left out.
std::string ConvertQtFormat(const QString &fmt, char &separator, bool time)
{
    const char classSeparator = time ? ':' : '/';
    QChar qtSeparator;
    // A preset separator (long formats get the short one) is the only character replaced.
    // Otherwise the first unquoted candidate is used and reported back.
    if (separator != 0) {
        qtSeparator = AnsiToQString(std::string(1, separator)).front();
    } else {
        bool quoted = false;
        for (QChar c : fmt) {
            if (c == QLatin1Char('\'')) {
                quoted = !quoted;
            } else if (!quoted && IsSeparatorCandidate(c)) {
                qtSeparator = c;
                // If the code page cannot hold the found character, the reported separator becomes
                // '/' or ':'.
                separator = SymbolChar(QString(c), classSeparator);
                break;
            }
        }
    }
    std::string out;
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text; '' stands for one quote.
            QString literal;
            qsizetype j = i + 1;
            // A quote pair at the start stands for one literal quote.
            if (j < n && fmt[j] == QLatin1Char('\'')) {
                literal = QStringLiteral("'");
                i = j + 1;
            } else {
                while (j < n) {
                    if (fmt[j] == QLatin1Char('\'')) {
                        if (j + 1 < n && fmt[j + 1] == QLatin1Char('\'')) {
                            literal += QLatin1Char('\'');
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    literal += fmt[j++];
                }
                // Skips the closing quote. An unterminated quote runs to the end, leaving i past
                // n, so the loop ends.
                i = j + 1;
            }
            AppendLiteral(out, literal);
            continue;
        }
        if (c.isLetter()) {
            // A run of one letter is one specifier: "MMMM" gives count 4.
            qsizetype count = 1;
            while (i + count < n && fmt[i + count] == c)
                ++count;
            const char16_t u = c.unicode();
            bool handled = true;
            if (!time && u == u'd') {
                // Runs longer than four are clamped: "ddddd" becomes "dddd".
                out.append(static_cast<size_t>(std::min<qsizetype>(count, 4)), 'd');
            } else if (!time && u == u'M') {
                out.append(static_cast<size_t>(std::min<qsizetype>(count, 4)), 'M');
            } else if (!time && u == u'y') {
                // Any run other than two gives four digits: "y" and "yyy" both become "yyyy".
                out += count == 2 ? "yy" : "yyyy";
            } else if (time && (u == u'h' || u == u'H')) {
                out += count >= 2 ? "hh" : "h";
            } else if (time && u == u'm') {
                // Minutes are written with 'n': "mm" becomes "nn".
                out += count >= 2 ? "nn" : "n";
            } else if (time && u == u's') {
                out += count >= 2 ? "ss" : "s";
            } else if (time && u == u'z') {
                out += count >= 2 ? "zzz" : "z";
            } else if (time && (u == u'a' || u == u'A')) {
                out += "AMPM";
                // "AP" or "ap" consumes two characters and a lone 'A' one; both become "AMPM".
                if (i + 1 < n && (fmt[i + 1] == QLatin1Char('p') || fmt[i + 1] == QLatin1Char('P')))
                    count = 2;
                else
                    count = 1;
            } else if (time && u == u't') {
                // The time zone has no class-library specifier: drop it, and
                // the brackets around it when they would stay empty.
                if (!out.empty() && out.back() == '(' && i + count < n &&
                    fmt[i + count] == QLatin1Char(')')) {
                    // For "(t)" the '(' already written is removed and the ')' is consumed, so
                    // nothing is left.
                    out.pop_back();
                    ++count;
                }
            } else {
                handled = false;
            }
            // Other letters are quoted so the library does not read them as specifiers.
            if (!handled)
                AppendLiteral(out, fmt.mid(i, count));
            i += count;
            continue;
        }
        // The chosen separator becomes '/' for dates or ':' for times, which the library replaces
        // with the separator setting.
        if (!qtSeparator.isNull() && c == qtSeparator) {
            out += classSeparator;
        } else if (c == QLatin1Char('/') || c == QLatin1Char(':') || c.unicode() > 0x7F ||
                   c == QLatin1Char('"')) {
            // A '/' or ':' that is not the separator, non-ASCII characters and '"' are quoted so
            // they stay text.
            AppendLiteral(out, QString(c));
        } else {
            out += static_cast<char>(c.unicode());
        }
        ++i;
    }
    // Trailing spaces are trimmed, so "HH:mm:ss t" ends as "hh:nn:ss" rather than with a dangling
    // space.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

std::string ConvertQtDateFormat(const QString &qtFormat, char &separator)
{
    return ConvertQtFormat(qtFormat, separator, false);
}

std::string ConvertQtTimeFormat(const QString &qtFormat, char &separator)
{
    return ConvertQtFormat(qtFormat, separator, true);
}

rtl::TFormatSettings FormatSettingsFromLocale(const QLocale &locale)
{
    // Starting from the C-like settings gives every field the locale cannot supply a defined
    // value.
    rtl::TFormatSettings fs = rtl::CLikeFormatSettings();
    // The C locale (no locale chosen) writes its short date with a month
    // name ("5 Mar 2024"), which the date readers cannot take back: it gets
    // the C-like settings whole.
    if (locale.language() == QLocale::C)
        return fs;
    fs.DecimalSeparator = SymbolChar(locale.decimalPoint(), fs.DecimalSeparator);
    fs.ThousandSeparator = SymbolChar(locale.groupSeparator(), fs.ThousandSeparator);
    // Equal separators cannot be told apart, so the thousand separator is switched: ',' decimal
    // gives '.', otherwise ','.
    if (fs.ThousandSeparator == fs.DecimalSeparator)
        fs.ThousandSeparator = fs.DecimalSeparator == ',' ? '.' : ',';
    // The list separator follows the decimal separator as on the desktop the
    // system came from: ';' where the comma is the decimal separator.
    fs.ListSeparator = fs.DecimalSeparator == ',' ? ';' : ',';

    // Zero asks the converter to find the separator in the format.
    char dateSeparator = 0;
    std::string shortDate =
        ConvertQtDateFormat(locale.dateFormat(QLocale::ShortFormat), dateSeparator);
    // Dates written to files keep their century: a short date with a
    // two-digit year is widened to four digits.
    if (shortDate.find("yyyy") == std::string::npos) {
        // Only when there is no "yyyy": "dd.MM.yy" becomes "dd/MM/yyyy".
        const size_t y = shortDate.find("yy");
        if (y != std::string::npos)
            shortDate.replace(y, 2, "yyyy");
    }
    // An empty conversion keeps both the C-like format and its separator.
    if (!shortDate.empty()) {
        fs.ShortDateFormat = shortDate;
        fs.DateSeparator = dateSeparator != 0 ? dateSeparator : fs.DateSeparator;
    }
    // Seeded with the short date's separator, so only that character is replaced in the long date;
    // the value returned here is not used.
    char longDateSeparator = fs.DateSeparator;
    const std::string longDate =
        ConvertQtDateFormat(locale.dateFormat(QLocale::LongFormat), longDateSeparator);
    if (!longDate.empty())
        fs.LongDateFormat = longDate;

    // The time separator is taken from the long format and then preset for the short one.
    char timeSeparator = 0;
    const std::string longTime =
        ConvertQtTimeFormat(locale.timeFormat(QLocale::LongFormat), timeSeparator);
    if (!longTime.empty()) {
        fs.LongTimeFormat = longTime;
        fs.TimeSeparator = timeSeparator != 0 ? timeSeparator : fs.TimeSeparator;
    }
    char shortTimeSeparator = fs.TimeSeparator;
    const std::string shortTime =
        ConvertQtTimeFormat(locale.timeFormat(QLocale::ShortFormat), shortTimeSeparator);
    if (!shortTime.empty())
        fs.ShortTimeFormat = shortTime;

    // Empty AM/PM texts keep the C-like strings.
    if (!locale.amText().isEmpty())
        fs.TimeAMString = QStringToAnsi(locale.amText());
    if (!locale.pmText().isEmpty())
        fs.TimePMString = QStringToAnsi(locale.pmText());
    fs.CurrencyString = QStringToAnsi(locale.currencySymbol());

    for (int m = 1; m <= 12; ++m) {
        // Qt months run 1 to 12; the arrays are indexed from 0.
        fs.ShortMonthNames[m - 1] =
            QStringToAnsi(locale.standaloneMonthName(m, QLocale::ShortFormat));
        fs.LongMonthNames[m - 1] =
            QStringToAnsi(locale.standaloneMonthName(m, QLocale::LongFormat));
    }
    for (int d = 0; d < 7; ++d) {
        // For example, d 0 (Sunday) asks Qt for day 7, and d 1 asks for day 1.
        const int qtDay = d == 0 ? 7 : d; // the settings start on Sunday, Qt on Monday
        fs.ShortDayNames[d] = QStringToAnsi(locale.standaloneDayName(qtDay, QLocale::ShortFormat));
        fs.LongDayNames[d] = QStringToAnsi(locale.standaloneDayName(qtDay, QLocale::LongFormat));
    }
    return fs;
}

void ApplyUserLocale()
{
    // The settings come from QLocale(), the default locale.
    rtl::SetFormatSettings(FormatSettingsFromLocale(QLocale()));
}

TDateOrder GetDateOrder(const std::string &shortDateFormat)
{
    char quote = 0;
    // Text inside either kind of quote is skipped, so a quoted letter does not decide the order.
    for (char c : shortDateFormat) {
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        // The first d, m or y outside quotes decides the order: "yyyy/MM/dd" gives YMD and
        // "dd/MM/yyyy" gives DMY.
        switch (c) {
        case 'd':
        case 'D':
            return TDateOrder::DMY;
        case 'y':
        case 'Y':
            return TDateOrder::YMD;
        case 'm':
        case 'M':
            return TDateOrder::MDY;
        default:
            break;
        }
    }
    // A format with no such letter counts as MDY.
    return TDateOrder::MDY;
}

TDateOrder GetDateOrder()
{
    return GetDateOrder(rtl::FormatSettings().ShortDateFormat);
}

namespace {

// The 28th of every month, each at the given times of day.
QStringList Samples(std::string (*text)(rtl::TDateTime, const rtl::TFormatSettings &), bool dates,
                    bool times)
{
    QStringList samples;
    // Dates give all twelve months; time-only samples use one month.
    for (int month = 1; month <= (dates ? 12 : 1); ++month)
        for (int hour : {10, 22})
            if (times || hour == 10) {
                // Every month has a 28th, so no month is skipped.
                const rtl::TDateTime day = rtl::EncodeDate(2026, month, 28);
                // The time of day is added to the date value; without times, 0 leaves midnight of
                // the date.
                samples << AnsiToQString(text(day + (times ? rtl::EncodeTime(hour, 58, 58, 0) : 0),
                                              rtl::FormatSettings()));
            }
    return samples;
}

} // namespace

QStringList DateSamples()
{
    // Twelve strings, one per month.
    return Samples(&rtl::DateToStr, true, false);
}

QStringList TimeSamples()
{
    // Two strings: 10:58:58 and 22:58:58.
    return Samples(&rtl::TimeToStr, false, true);
}

QStringList DateTimeSamples()
{
    // Twenty-four strings: each month at both hours.
    return Samples(&rtl::DateTimeToStr, true, true);
}

} // namespace ui
