// Any text file opened into a list window, its rows turned into the points of
// a curve as "Output Tabular to graph" and the LEQ table's plot do: every
// line the reader gives is split into the window's cells, which reach the
// grid as text of the system code page; the date and time cells read as one
// date-time, the level cell as a level, in three users' formats. A date-time
// read lies within the years 1..9999, a level read is a finite float.
#include "app/text_data.h"
#include "views/grid_point_cells.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/format_settings.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kListColumns = 7;         // the row numbers and six data columns
constexpr double kFirstDay = -693593.0; // 0001-01-01
constexpr double kLastDay = 2958466.0;  // 10000-01-01

std::vector<rtl::TFormatSettings> UsersFormats()
{
    std::vector<rtl::TFormatSettings> formats;
    formats.push_back(rtl::CLikeFormatSettings());
    rtl::TFormatSettings dayFirst = rtl::CLikeFormatSettings();
    dayFirst.ShortDateFormat = "dd.MM.yyyy";
    dayFirst.DateSeparator = '.';
    dayFirst.LongTimeFormat = "hh:nn:ss";
    dayFirst.DecimalSeparator = ',';
    formats.push_back(dayFirst);
    rtl::TFormatSettings yearFirst = rtl::CLikeFormatSettings();
    yearFirst.ShortDateFormat = "yyyy-MM-dd";
    yearFirst.DateSeparator = '-';
    yearFirst.TimeSeparator = '.';
    formats.push_back(yearFirst);
    return formats;
}

void ReadPoints(const std::string &text, char separator)
{
    std::istringstream in(text);
    app::TDataTextReader reader(in, separator);
    for (std::string line; reader.Next(line);) {
        std::vector<std::string> cells = app::SplitDataLine(line, separator, kListColumns);
        cells.resize(3);
        for (std::string &cell : cells)
            cell = rtl::Utf8ToCodePage(cell, rtl::SystemCodePage);
        rtl::TDateTime x = 0;
        if (views::CellsDateTime(cells[0], cells[1], x) &&
            (!std::isfinite(x) || x < kFirstDay || x >= kLastDay))
            std::abort();
        float level = 0;
        if (views::CellLevel(cells[2], level) && !std::isfinite(level))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<rtl::TFormatSettings> formats = UsersFormats();
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const rtl::TFormatSettings &settings : formats) {
        rtl::SetFormatSettings(settings);
        ReadPoints(text, app::kTab);
        ReadPoints(text, ',');
    }
    return 0;
}
