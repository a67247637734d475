/*
 * Reads grid cells as curve values by converting the QString texts to 8-bit with QStringToAnsi and
 * passing them to the cell parsers, and builds the message for a date-time that does not read.
 */
#include "views/grid_points.h"

#include "views/grid_point_cells.h"

#include "platform/ui/ansi_text.h"
#include "platform/ui/string_grid.h"

namespace views {

bool GridRowDateTime(const ui::TStringGrid &grid, int row, rtl::TDateTime &out, QString *text)
{
    // The text comes from the QString cells themselves and is filled even when parsing fails, so a
    // message shows what the grid holds.
    if (text)
        *text = grid.Cell(1, row) + QLatin1Char(' ') + grid.Cell(2, row);
    return CellsDateTime(ui::QStringToAnsi(grid.Cell(1, row)), ui::QStringToAnsi(grid.Cell(2, row)),
                         out);
}

bool GridCellLevel(const ui::TStringGrid &grid, int col, int row, float &out)
{
    return CellLevel(ui::QStringToAnsi(grid.Cell(col, row)), out);
}

QString InvalidDateTimeText(const QString &text)
{
    return QStringLiteral("'%1' is not a valid date and time").arg(text);
}

} // namespace views
