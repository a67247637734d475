// The cells of a grid row read as a point of a curve, on the cells' 8-bit
// texts: the date cell, a blank and the time cell as one date-time in the
// user's formats, and a cell as a level in dB. Qt-free, so that a fuzz
// target reaches what any opened text file puts into a list window's cells.
#pragma once

#include "platform/rtl/datetime.h"

#include <string>

namespace views {

// "<date> <time>" as one date-time.
bool CellsDateTime(const std::string &date, const std::string &time, rtl::TDateTime &out);
// A number in the user's format whose single-precision value is finite: a
// level beyond the float range is no level.
bool CellLevel(const std::string &cell, float &out);

} // namespace views
