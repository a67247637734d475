/*
 * Implements a string grid as a QTableView over a table model of its own, whose rows each pack
 * their cells into one QString. Grid coordinates count row 0 even when it is drawn as the
 * horizontal header, so the model maps model row m to grid row m + HeaderRows, and IndexOf maps
 * back the other way. The widget keeps the fixed counts, the current cell, the options and the
 * column widths, and passes them on to the model and the view. Between BeginUpdate and EndUpdate
 * the model changes its data without telling the view, and EndUpdate resets the view once.
 * Per-cell object pointers live in a map keyed by packed column and row, and entries are dropped
 * when the grid shrinks.
 */
#include "platform/ui/string_grid.h"

#include "platform/ui/app_application.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace ui {

namespace {

// The cells of one row in one string, so that a row of short texts costs a
// single allocation (a list of 100,000 lines stays small): each cell is its
// length in one unit (or 0xFFFF and two more units for a longer text),
// then its text. Cells after the last one written are empty.
class TGridRow {
public:
    // Finds the cell's length prefix and copies just its text; a column past the last stored cell
    // gives an empty string.
    QString Cell(int col) const
    {
        qsizetype at = 0, len = 0;
        return Find(col, at, len) ? FData.mid(at, len) : QString();
    }
    void SetCell(int col, const QString &text)
    {
        // Rebuilds the whole row string: it unpacks at least col + 1 cells, so writing beyond the
        // stored cells pads with empties, then repacks them. Each write costs the length of the
        // row.
        QStringList cells = Texts(std::max(col + 1, Count()));
        cells[col] = text;
        SetTexts(cells);
    }
    // The first count cells.
    QStringList Texts(int count) const
    {
        QStringList cells;
        cells.reserve(count);
        qsizetype at = 0;
        for (int c = 0; c < count; ++c) {
            qsizetype len = 0;
            // Once at has passed the end of the data, len stays 0, so missing cells come back
            // empty and the list always has count entries.
            if (at < FData.size())
                at = ReadLength(at, len);
            cells << FData.mid(at, len);
            at += len;
        }
        return cells;
    }
    void SetTexts(const QStringList &cells)
    {
        int count = int(cells.size());
        // Trailing empty cells are not stored, so a row of empty cells takes no space and Count
        // reaches only the last non-empty cell.
        while (count > 0 && cells[count - 1].isEmpty())
            --count;
        qsizetype size = 0;
        // The exact size is summed first so the row takes a single allocation: one length unit per
        // cell, or three when the text is 0xFFFF units or longer, since 0xFFFF itself marks the
        // long form.
        for (int c = 0; c < count; ++c)
            size += cells[c].size() + (cells[c].size() < 0xFFFF ? 1 : 3);
        QString data;
        data.reserve(size);
        for (int c = 0; c < count; ++c) {
            const qsizetype len = cells[c].size();
            if (len < 0xFFFF) {
                data += QChar(char16_t(len));
            } else {
                // Long form: the marker, then the high and low 16 bits; a 70000-unit text writes
                // 0xFFFF, 1, 4464.
                data += QChar(char16_t(0xFFFF));
                data += QChar(char16_t(len >> 16));
                data += QChar(char16_t(len & 0xFFFF));
            }
            data += cells[c];
        }
        FData = std::move(data);
    }
    // Cells from col on are gone.
    void Truncate(int col)
    {
        // Repacks only when cells at col or beyond exist; SetTexts then also drops the empties
        // that are now trailing.
        if (col < Count())
            SetTexts(Texts(col));
    }

private:
    // Cells held.
    int Count() const
    {
        // Walks the prefixes from the start, so counting costs a pass over the row.
        int count = 0;
        for (qsizetype at = 0, len = 0; at < FData.size(); at += len, ++count)
            at = ReadLength(at, len);
        return count;
    }
    // Reads the length at 'at'; returns where the text starts.
    qsizetype ReadLength(qsizetype at, qsizetype &len) const
    {
        len = FData[at].unicode();
        if (len != 0xFFFF)
            return at + 1;
        // Rebuilds a long length from the two units that follow the marker.
        len = (qsizetype(FData[at + 1].unicode()) << 16) | FData[at + 2].unicode();
        return at + 3;
    }
    bool Find(int col, qsizetype &at, qsizetype &len) const
    {
        at = 0;
        // Skips cell texts one by one until it reaches col or runs off the end.
        for (int c = 0; at < FData.size(); ++c) {
            at = ReadLength(at, len);
            if (c == col)
                return true;
            at += len;
        }
        return false;
    }

    QString FData;
};

} // namespace

// The cells, row by row. Rows[r].Cell(c) is Cells[c][r]; model row m shows
// grid row m + HeaderRows (row 0 is the view's header when there are fixed
// rows).
class TStringGridModel : public QAbstractTableModel {
public:
    std::vector<TGridRow> Rows;
    int Cols = 0;
    // Per-cell pointers keyed by Key(col, row); only non-null pointers are stored.
    std::unordered_map<quint64, void *> Objects;
    // 1 when row 0 is shown as the view's header, else 0; the grid sets it from its fixed rows.
    int HeaderRows = 1;
    int FixedRows = 1;
    int FixedCols = 1;
    bool Editable = false;
    // Nesting depth of BeginUpdate; while above 0, changes are not signalled to the view.
    int UpdateDepth = 0;
    // The sizes the view has been told of.
    int ShownRows = 0;
    // rowCount and columnCount report these, not the live sizes, so the view never sees a count
    // change it was not told of.
    int ShownCols = 0;

    // Row in the high 32 bits, column in the low 32; Key(3, 2) is 0x0000000200000003. SetRowCount
    // and SetColCount prune the map by these halves.
    static quint64 Key(int col, int row)
    {
        return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
    }
    bool Inside(int col, int row) const
    {
        return col >= 0 && row >= 0 && col < Cols && row < static_cast<int>(Rows.size());
    }
    // Fixed cells get the button background and can be neither selected nor edited.
    bool IsFixed(int col, int row) const { return row < FixedRows || col < FixedCols; }
    // Row 0 is no model row when it is the header: 5 grid rows with a header give 4 model rows.
    int RowsToShow() const { return std::max(0, static_cast<int>(Rows.size()) - HeaderRows); }

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : ShownRows;
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : ShownCols;
    }

    // The model row is turned into a grid row before the bounds check.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int col = index.column();
        const int row = index.row() + HeaderRows;
        if (!Inside(col, row))
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Rows[static_cast<size_t>(row)].Cell(col);
        case Qt::BackgroundRole:
            if (IsFixed(col, row))
                return QApplication::palette().brush(QPalette::Button);
            return {};
        default:
            return {};
        }
    }

    // Only the horizontal header is used; it shows the texts of grid row 0, left aligned.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || HeaderRows == 0 || !Inside(section, 0))
            return {};
        if (role == Qt::DisplayRole)
            return Rows[0].Cell(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const int col = index.column();
        const int row = index.row() + HeaderRows;
        if (!Inside(col, row))
            return Qt::NoItemFlags;
        if (IsFixed(col, row))
            return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Editable)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Stores an edit from the view into the row's packed string; fixed cells refuse it.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        const int col = index.column();
        const int row = index.row() + HeaderRows;
        if (!Inside(col, row) || IsFixed(col, row))
            return false;
        Rows[static_cast<size_t>(row)].SetCell(col, value.toString());
        emit dataChanged(index, index);
        return true;
    }

    // Tells the view of everything at once.
    void Reset()
    {
        // ShownRows and ShownCols take the live sizes between begin and end, so the view reads the
        // new counts after the reset.
        beginResetModel();
        ShownRows = RowsToShow();
        ShownCols = Cols;
        endResetModel();
    }

    void SetCell(int col, int row, const QString &text)
    {
        if (!Inside(col, row))
            return;
        Rows[static_cast<size_t>(row)].SetCell(col, text);
        Changed(col, col, row);
    }

    // Columns 0 .. texts.size() - 1 of a row; the others are emptied.
    void SetRow(int row, const QStringList &texts)
    {
        if (row < 0 || row >= static_cast<int>(Rows.size()))
            return;
        // Texts beyond Cols are dropped; SetTexts replaces the whole row, so columns missing from
        // texts become empty.
        Rows[static_cast<size_t>(row)].SetTexts(texts.mid(0, Cols));
        Changed(0, Cols - 1, row);
    }

    // Tells the view of changed cells of a row.
    void Changed(int first, int last, int row)
    {
        // During an update nothing is signalled; EndUpdate resets the whole model.
        if (UpdateDepth > 0)
            return;
        // Under a header, grid row 0 is the header, so its change is a header change.
        if (row < HeaderRows)
            emit headerDataChanged(Qt::Horizontal, first, last);
        else
            emit dataChanged(index(row - HeaderRows, first), index(row - HeaderRows, last));
    }

    void SetRowCount(int count)
    {
        const int old = static_cast<int>(Rows.size());
        if (count == old)
            return;
        if (count < old) {
            // Objects in the rows cut off are dropped, so that growing the grid again starts those
            // cells without objects.
            for (auto it = Objects.begin(); it != Objects.end();) {
                if (static_cast<int>(it->first >> 32) >= count)
                    it = Objects.erase(it);
                else
                    ++it;
            }
        }
        // During an update only the data changes; ShownRows stays as the view knows it until the
        // reset in EndUpdate.
        if (UpdateDepth > 0) {
            Rows.resize(static_cast<size_t>(count));
            return;
        }
        const int oldShown = ShownRows;
        const int newShown = std::max(0, count - HeaderRows);
        // The resize happens between begin and end, so the view's row count changes exactly there;
        // going from 5 to 8 rows under a header inserts model rows 4 to 6.
        if (newShown > oldShown) {
            beginInsertRows(QModelIndex(), oldShown, newShown - 1);
            Rows.resize(static_cast<size_t>(count));
            ShownRows = newShown;
            endInsertRows();
        } else if (newShown < oldShown) {
            beginRemoveRows(QModelIndex(), newShown, oldShown - 1);
            Rows.resize(static_cast<size_t>(count));
            ShownRows = newShown;
            endRemoveRows();
        } else {
            // The model row count is unchanged (as from 0 rows to 1 under a header), but row 0 may
            // have appeared or gone, so the header is refreshed.
            Rows.resize(static_cast<size_t>(count));
            if (HeaderRows > 0 && ShownCols > 0)
                emit headerDataChanged(Qt::Horizontal, 0, ShownCols - 1);
        }
    }

    void SetColCount(int count)
    {
        if (count == Cols)
            return;
        // Objects in the columns cut off are dropped.
        for (auto it = Objects.begin(); it != Objects.end();) {
            if (static_cast<int>(it->first & 0xFFFFFFFFu) >= count)
                it = Objects.erase(it);
            else
                ++it;
        }
        // A change of column count resets the view instead of inserting or removing columns;
        // during an update the reset is left to EndUpdate.
        if (UpdateDepth == 0)
            beginResetModel();
        // The cells cut off are really removed, so widening again shows empty cells.
        for (auto &row : Rows)
            row.Truncate(count);
        Cols = count;
        if (UpdateDepth == 0) {
            ShownRows = RowsToShow();
            ShownCols = Cols;
            endResetModel();
        }
    }
};

TStringGrid::TStringGrid(QWidget *parent)
    : QTableView(parent), FModel(std::make_unique<TStringGridModel>())
{
    // Starts as a 5 by 5 grid with one fixed row and column; the counts are set before setModel,
    // and Reset gives the view consistent sizes when it attaches.
    FModel->SetColCount(5);
    FModel->SetRowCount(5);
    FModel->Reset();
    setModel(FModel.get());
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) {
                if (!FApplyingSizes && section >= 0 &&
                    section < static_cast<int>(FColWidths.size()))
                    FColWidths[static_cast<size_t>(section)] = newSize;
            });
    // The grid's own signals run the owner's handlers, mostly from inside
    // Qt's mouse and key handling: their errors are shown here.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            GuardedSlot([this](const QModelIndex &current) { OnCurrentChanged(current); }));
    connect(this, &QTableView::clicked, this, GuardedSlot([this](const QModelIndex &index) {
                // Clicks report the grid row, adding back the header row.
                emit cellClicked(index.column(), index.row() + HeaderRows());
            }));
    // Options and sizes come after setModel, since they set up the view's headers and its
    // selection model.
    ApplyOptions();
    ApplySizes();
}

TStringGrid::~TStringGrid() = default;

QModelIndex TStringGrid::IndexOf(int col, int row) const
{
    // Grid row to model row; the header row and rows past the end give an invalid index.
    return FModel->index(row - HeaderRows(), col);
}

void TStringGrid::ApplySizes()
{
    // Pushes the stored widths and the default sizes to the view; new columns take the default
    // width and existing ones keep theirs, and only the columns the view knows (ShownCols) are
    // resized. The header is shown only with fixed rows, as high as a row.
    FApplyingSizes = true;
    FColWidths.resize(static_cast<size_t>(FModel->Cols), FDefaultColWidth);
    horizontalHeader()->setDefaultSectionSize(FDefaultColWidth);
    for (int c = 0; c < FModel->ShownCols && c < static_cast<int>(FColWidths.size()); ++c)
        horizontalHeader()->resizeSection(c, FColWidths[static_cast<size_t>(c)]);
    verticalHeader()->setDefaultSectionSize(FDefaultRowHeight);
    horizontalHeader()->setVisible(FFixedRows > 0);
    if (FFixedRows > 0)
        horizontalHeader()->setFixedHeight(FDefaultRowHeight);
    FApplyingSizes = false;
}

void TStringGrid::ApplyOptions()
{
    // Maps each option bit onto the view: row or item selection, contiguous or single selection,
    // interactive or fixed column sizing, and editing by double-click or typing.
    setSelectionBehavior((FOptions & goRowSelect) ? QAbstractItemView::SelectRows
                                                  : QAbstractItemView::SelectItems);
    setSelectionMode((FOptions & goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                                : QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode((FOptions & goColSizing) ? QHeaderView::Interactive
                                                                      : QHeaderView::Fixed);
    FModel->Editable = (FOptions & goEditing) != 0;
    setEditTriggers(FModel->Editable
                        ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed)
                        : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::OnCurrentChanged(const QModelIndex &current)
{
    // Turns the view's current index into grid coordinates and emits only on a real change. When
    // MoveTo calls setCurrentIndex, FCol and FRow still hold the old cell here, so the signal
    // fires once for the move.
    if (!current.isValid())
        return;
    const int col = current.column();
    const int row = current.row() + HeaderRows();
    if (col == FCol && row == FRow)
        return;
    FCol = col;
    FRow = row;
    emit currentCellChanged(col, row);
}

int TStringGrid::ColCount() const
{
    return FModel->Cols;
}

void TStringGrid::SetColCount(int count)
{
    // At least one column, and the fixed columns stay fewer than the count so one scrollable
    // column remains: count 1 leaves FixedCols 0 and Col 0.
    count = std::max(count, 1);
    FModel->SetColCount(count);
    if (FFixedCols >= count)
        FFixedCols = count - 1;
    FModel->FixedCols = FFixedCols;
    if (!Updating())
        ApplySizes();
    // Clamped even during an update so Col stays inside the grid; the view is moved at once only
    // outside an update.
    FCol = std::clamp(FCol, FFixedCols, count - 1);
    if (!Updating())
        SetCol(FCol);
}

int TStringGrid::RowCount() const
{
    return static_cast<int>(FModel->Rows.size());
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    // The model is resized first, so SetFixedRows, which clamps against RowCount, sees the new
    // count: 3 fixed rows and count 2 leave 1 fixed row.
    FModel->SetRowCount(count);
    if (FFixedRows >= count)
        SetFixedRows(count - 1);
    if (FRow >= count)
        FRow = count - 1;
}

void TStringGrid::SetFixedCols(int count)
{
    // Fixed columns change the backgrounds and flags of many cells, so the model is reset, and the
    // current column moves right of them.
    count = std::clamp(count, 0, ColCount() - 1);
    if (count == FFixedCols)
        return;
    FFixedCols = count;
    FModel->FixedCols = count;
    if (!Updating())
        FModel->Reset();
    FCol = std::max(FCol, count);
    if (!Updating()) {
        ApplySizes();
        SetCol(FCol);
    }
}

void TStringGrid::SetFixedRows(int count)
{
    count = std::clamp(count, 0, RowCount() - 1);
    if (count == FFixedRows)
        return;
    FFixedRows = count;
    // Going between 0 and 1 fixed rows changes HeaderRows and with it the whole row mapping, so
    // the model's HeaderRows is set before the reset.
    FModel->FixedRows = count;
    FModel->HeaderRows = HeaderRows();
    if (!Updating())
        FModel->Reset();
    FRow = std::max(FRow, count);
    if (!Updating()) {
        ApplySizes();
        SetRow(FRow);
    }
}

QString TStringGrid::Cell(int col, int row) const
{
    if (!FModel->Inside(col, row))
        return QString();
    return FModel->Rows[static_cast<size_t>(row)].Cell(col);
}

void TStringGrid::SetCell(int col, int row, const QString &text)
{
    FModel->SetCell(col, row, text);
}

QStringList TStringGrid::RowTexts(int row) const
{
    if (row < 0 || row >= RowCount())
        return QStringList();
    // Always ColCount texts for a row inside the grid, the trailing ones empty.
    return FModel->Rows[static_cast<size_t>(row)].Texts(ColCount());
}

void TStringGrid::SetRowTexts(int row, const QStringList &texts)
{
    FModel->SetRow(row, texts);
}

void *TStringGrid::Object(int col, int row) const
{
    // Cells outside the grid find nothing, since SetObject stores only inside it and shrinking
    // prunes the map.
    const auto it = FModel->Objects.find(TStringGridModel::Key(col, row));
    return it == FModel->Objects.end() ? nullptr : it->second;
}

void TStringGrid::SetObject(int col, int row, void *object)
{
    if (!FModel->Inside(col, row))
        return;
    // A null pointer erases the entry, so the map holds only cells that have objects.
    if (object)
        FModel->Objects[TStringGridModel::Key(col, row)] = object;
    else
        FModel->Objects.erase(TStringGridModel::Key(col, row));
}

int TStringGrid::ColWidth(int col) const
{
    // Columns without a stored width report the default.
    if (col < 0 || col >= static_cast<int>(FColWidths.size()))
        return FDefaultColWidth;
    return FColWidths[static_cast<size_t>(col)];
}

void TStringGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    FColWidths.resize(static_cast<size_t>(ColCount()), FDefaultColWidth);
    // Widths below zero are stored as 0.
    FColWidths[static_cast<size_t>(col)] = std::max(width, 0);
    if (!Updating())
        ApplySizes();
}

int TStringGrid::CellTextWidth(const QString &text) const
{
    // Measures as the view lays out an item, from the style's item size for the text; one pixel is
    // added for the grid line when it is drawn.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int width =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    return width + (showGrid() ? 1 : 0);
}

int TStringGrid::TitleTextWidth(const QString &text) const
{
    const QHeaderView *header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.textAlignment = header->defaultAlignment();
    option.text = text;
    QFont bold = header->font();
    // Measured in bold because the header may draw its text bold, so the width covers either font.
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    return header->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
        .width();
}

void TStringGrid::FitColumn(int col, const QStringList &texts)
{
    if (col < 0 || col >= ColCount())
        return;
    // Starts from the current width so the column only grows; the title counts only when row 0 is
    // the header.
    int width = ColWidth(col);
    if (FFixedRows > 0)
        width = std::max(width, TitleTextWidth(Cell(col, 0)));
    for (const QString &text : texts)
        width = std::max(width, CellTextWidth(text));
    if (width > ColWidth(col))
        SetColWidth(col, width);
}

void TStringGrid::SetDefaultColWidth(int width)
{
    // The class library gives every column the new default width.
    FDefaultColWidth = std::max(width, 0);
    FColWidths.assign(static_cast<size_t>(ColCount()), FDefaultColWidth);
    ApplySizes();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    // At least 1 pixel; through ApplySizes it also sets the header's height when there are fixed
    // rows.
    FDefaultRowHeight = std::max(height, 1);
    ApplySizes();
}

void TStringGrid::SetOptions(TGridOptions options)
{
    FOptions = options;
    ApplyOptions();
}

void TStringGrid::SetCol(int col)
{
    // A column outside the grid or a fixed one is ignored, and the current cell stays.
    if (col < FFixedCols || col >= ColCount())
        return;
    MoveTo(col, FRow);
}

void TStringGrid::SetRow(int row)
{
    // A row outside the grid or a fixed one is ignored, and the current cell stays.
    if (row < FFixedRows || row >= RowCount())
        return;
    MoveTo(FCol, row);
}

void TStringGrid::MoveTo(int col, int row)
{
    const QModelIndex i = IndexOf(col, row);
    // During an update, or for a cell the view does not have yet, only the stored cell changes;
    // EndUpdate later moves the view through SetRow.
    if (Updating() || !i.isValid()) {
        FCol = col;
        FRow = row;
        return;
    }
    // The view's current-cell change brings FCol and FRow along.
    const auto rows =
        (FOptions & goRowSelect) ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | rows);
    FCol = col;
    FRow = row;
}

TGridRect TStringGrid::Selection() const
{
    // With no selected index it reports the current cell, widened to all non-fixed columns under
    // goRowSelect. Otherwise it returns the bounding box of the selected indexes in grid rows:
    // model rows 2 to 4 under a header give Top 3 and Bottom 5.
    TGridRect r{FCol, FRow, FCol, FRow};
    if (FOptions & goRowSelect) {
        r.Left = FFixedCols;
        r.Right = ColCount() - 1;
    }
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return r;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (const QModelIndex &i : selected) {
        left = std::min(left, i.column());
        right = std::max(right, i.column());
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
    }
    return TGridRect{left, top + HeaderRows(), right, bottom + HeaderRows()};
}

void TStringGrid::SetSelection(const TGridRect &rect)
{
    // Clamps the rectangle into the non-fixed part of the grid; a rectangle that starts past the
    // last row or column does nothing.
    const QModelIndex topLeft =
        IndexOf(std::max(rect.Left, FFixedCols), std::max(rect.Top, FFixedRows));
    const QModelIndex bottomRight =
        IndexOf(std::min(rect.Right, ColCount() - 1), std::min(rect.Bottom, RowCount() - 1));
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    // NoUpdate keeps setCurrentIndex from selecting, so the select call alone decides the
    // selection, and the top-left cell becomes current.
    selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(topLeft, bottomRight),
                             QItemSelectionModel::ClearAndSelect);
    FCol = topLeft.column();
    FRow = topLeft.row() + HeaderRows();
}

int TStringGrid::TopRow() const
{
    // rowAt(0) is the model row at the top of the viewport, or -1 for an empty view, which counts
    // as the first model row.
    const int m = rowAt(0);
    return (m < 0 ? 0 : m) + HeaderRows();
}

void TStringGrid::SetTopRow(int row)
{
    // Scrolls that row, in the current column, to the top; the header row and rows outside the
    // grid are ignored.
    const QModelIndex i = IndexOf(FCol, row);
    if (i.isValid())
        scrollTo(i, QAbstractItemView::PositionAtTop);
}

void TStringGrid::BeginUpdate()
{
    ++FModel->UpdateDepth;
}

void TStringGrid::EndUpdate()
{
    // An unmatched EndUpdate is ignored. Only the outermost one resets the view, applies the sizes
    // again and clamps the current cell into the non-fixed area before selecting it again.
    if (FModel->UpdateDepth == 0 || --FModel->UpdateDepth > 0)
        return;
    FModel->Reset();
    ApplySizes();
    // The max keeps clamp's upper bound from falling below its lower one.
    FCol = std::clamp(FCol, FFixedCols, std::max(FFixedCols, ColCount() - 1));
    FRow = std::clamp(FRow, FFixedRows, std::max(FFixedRows, RowCount() - 1));
    SetRow(FRow);
}

bool TStringGrid::Updating() const
{
    return FModel->UpdateDepth > 0;
}

} // namespace ui
