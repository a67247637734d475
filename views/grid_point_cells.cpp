/*
 * Turns cell texts into curve values: the date and the time joined by a blank into one date-time,
 * and a level kept only when it fits a float.
 */
#include "views/grid_point_cells.h"

#include "platform/rtl/numbers.h"

#include <cfloat>
#include <cmath>

namespace views {

bool CellsDateTime(const std::string &date, const std::string &time, rtl::TDateTime &out)
{
    return rtl::TryStrToDateTime(date + ' ' + time, out);
}

bool CellLevel(const std::string &cell, float &out)
{
    double v = 0;
    // The negated test also turns away NaN, since every comparison with NaN is false.
    if (!rtl::TryStrToFloat(cell, v) || !(std::fabs(v) <= FLT_MAX))
        return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace views
