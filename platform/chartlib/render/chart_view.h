// The renderer's state of one chart object (attached to it) and the frame of one drawing: the
// layout, ranges and ticks computed from the properties for a given size.
#pragma once

#include "platform/chartlib/chart_object.h"
#include "platform/chartlib/column_reduce.h"
#include "platform/chartlib/render/chart_axes.h"
#include "platform/chartlib/render/chart_raster.h"
#include "platform/chartlib/render/chart_render.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace chartlib {

// Colours and fonts of one drawing, read from the properties.
struct ChartStyle {
    QColor desk, text, graphFore, graphBack, grid, yAxis, xAxis;
    bool mono = false;
    QFont title, subTitle, label, numbers, legend, annotation, lineAnnotation;
    int gridStyle = 0;
    int gridControl = 0;
    bool gridInFront = false;
};

// A text the layout placed; no two of a frame overlap and all lie inside the chart.
struct PlacedText {
    enum Role : std::uint8_t {
        MainTitle,
        SubTitle,
        Legend,
        YNumber,
        XNumber,
        XDate,
        XLabel,
        YLabel
    };
    Role role;
    QString text;
    QRectF rect; // chart pixels; a YLabel's is the box of the turned text
};

// Everything laid out for one size.
struct ChartFrame {
    QSize size;
    QRect plot; // plotting area, chart pixels (right and bottom inclusive)
    Range x, y; // ranges shown
    bool dateTime = false;
    double penScale = 1.0; // device pixels per chart pixel (printing)
    ChartStyle style;
    QRect mainTitleRect, subTitleRect; // empty when not shown
    std::vector<int> legendSubsets;
    std::vector<QRect> legendRects; // one per legend entry shown: swatch and text
    std::vector<Tick> xTicks, yTicks;
    std::vector<PlacedText> texts;

    // Pixel of a data value (not rounded).
    double PixelX(double v) const;
    double PixelY(double v) const;
    double DataX(double px) const;
    double DataY(double py) const;
    // The reduction's mapping of data to the pixels of the plot.
    ColumnMapping Mapping() const;
    // The font a placed text is drawn in.
    const QFont &FontOf(PlacedText::Role role) const;
};

// The ways a rebuild of the screen image goes, from the least drawn to the most. Each gives the
// pixels of the whole chart drawn anew; which one a rebuild may take depends on what was written
// since the last one (ChooseRebuild).
enum class Rebuild : std::uint8_t {
    Overlays,       // the layer is kept: the overlays are wiped and drawn again
    AroundPlot,     // the plot's pixels are kept: the desk, the axes and the texts are drawn
    ChangedColumns, // the plot's columns where the traces now draw otherwise are drawn again
    PlotContents,   // the subsets (and the grid in front, the axes) drawn again over the plot's
                    // kept background
    Whole,          // everything drawn
};

// What a rebuild finds, that decides the way it takes.
struct RebuildFlags {
    // The image holds a layer drawn as the properties say (only the overlays or the data
    // written since), of the same size, plot and ranges.
    bool layerKept = false;
    // The data was written since the layer was drawn.
    bool dataWritten = false;
    // The image holds a layer whose plot was drawn from what the plot is drawn from now (its
    // place, ranges, ticks, colours: PlotKey), and only properties that change what lies
    // around the plot were written since.
    bool plotLookKept = false;
    // What is drawn over the whole plot (the axes, the grid in front) is opaque, so that
    // drawing it again over kept pixels gives them again.
    bool opaqueOver = true;
    // A few chart pixels make a whole number of device pixels (ChartPixelPeriod): the plot
    // has whole device pixels.
    bool wholePixels = true;
    // The texts of the frame, and of the layer drawn last, lie clear of the plot.
    bool textsClear = false, layerTextsClear = false;
    // The plot's background (its fill and grid) is kept to wipe a drawing with.
    bool backgroundKept = false;
    // The axes' pixels inside the plot are known for the layer, to be put instead of drawn.
    bool axesKnown = false;
    bool gridInFront = false;
    // What the subsets drew last is counted column by column (none of it went through QPainter).
    bool lastCounted = false;
};

// The way a rebuild takes.
Rebuild ChooseRebuild(const RebuildFlags &k);

class ChartView : public ChartAttachment {
public:
    explicit ChartView(ChartObject &object);

    void Reinitialized() override;
    void StateReplaced() override;
    void Written(std::int32_t id) override;
    void DataWriting(int axis, std::int32_t i, std::int32_t j) override;

    // Screen layout at the chart's size; stores PlotRect. The layout of the last call is kept
    // while nothing it depends on changed: the size, the ranges shown, the locale and every
    // property but the data and the overlays.
    void Relayout();
    const ChartFrame &Frame() const { return FFrame; }

    // Builds a frame for any size (printing and export use their own sizes).
    ChartFrame BuildFrame(QSize size) const;
    // Draws a frame into the painter at (0, 0): its layer, then its overlays.
    void Draw(QPainter &p, const ChartFrame &f) const;

    // Rebuilds the cached image at the chart's size, in device pixels of the screen the chart
    // is shown on (PixelRatio), so text and lines stay sharp on a high-density screen. When
    // nothing but the overlays changed since the last rebuild (the lines, the graph
    // annotations, transient values such as the mouse point), the layer under them is kept:
    // the old overlays are wiped from it and the new ones drawn, which gives the same picture.
    // When the data changed but not the layout, only the plot is drawn again: the last
    // drawing of the subsets is wiped with the plot's background and they are drawn anew,
    // which gives the same picture as well. When a property changed that leaves the plot where it
    // was, with its ranges, ticks and look, the plot's pixels are kept and what lies around it
    // is drawn.
    void ResetImage();
    // The way the last rebuild went (a rebuild that chose ChangedColumns draws the plot's
    // contents where the new traces cannot be compared with the kept ones).
    Rebuild LastRebuild() const { return FLastRebuild; }
    // Device pixels per chart pixel of the cached image: the set ratio, else the parent
    // widget's, else the application's (1 to 4).
    double PixelRatio() const;
    void SetPixelRatio(double ratio) { FPixelRatio = ratio; }
    std::int32_t ImageHandle() const { return FImageValid ? FImageSerial : 0; }
    const QImage &Image() const { return FImage; }
    void InvalidateImage() { FImageValid = false; }

    // Zoom: the unzoomed ranges come from the properties and the data; a zoom replaces them
    // until it is undone.
    bool Zoomed() const { return FZoom.has_value(); }
    void ZoomTo(Range x, Range y);
    void UndoZoom();
    // The ranges the properties and the data give, without a zoom.
    void UnzoomedRanges(Range &x, Range &y) const;
    // Scrolling the zoomed window over the data (ChartGetScrollInfo).
    ChartScrollInfo ScrollInfo(bool vertical) const;
    void Scroll(bool vertical, std::int32_t code, std::int32_t thumb);

    // Input.
    std::int32_t HitTest(int x, int y);
    std::int32_t HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
    bool Banding() const { return FBanding; }
    QRect BandRect() const;

    ChartSink *sink = nullptr;
    QPointer<QWidget> parentWidget; // owner of the chart's dialogs and menu

    ChartObject &Object() const { return FObject; }

private:
    void Notify(std::int32_t code);
    void RequestRepaint();
    // The ranges of the drawn data (0..1 when there is none).
    void DataRanges(Range &x, Range &y) const;
    // One subset as the data extent reads it: with the properties as they are, or as they were
    // when the kept extent was found (they are the same while it is kept).
    ReduceInput ExtentInput(std::int32_t subset, bool kept = false) const;
    ChartStyle ReadStyle() const;
    // The ranges a frame shows: the zoom's, else those of the properties and the data.
    void FrameRanges(Range &x, Range &y) const;
    ChartFrame BuildFrameWith(QSize size, Range x, Range y) const;
    // Whether every text and legend swatch of a frame lies clear of the plot (drawn ink
    // included), so that drawing the plot again leaves them as they are.
    static bool TextsClearOfPlot(const ChartFrame &f);
    // Margins, plot, ticks and placed texts for the frame's size, ranges and style.
    void LayOut(ChartFrame &f) const;
    // Everything but the overlays: desk, plot, grid, subsets, axes and texts. With a canvas (the
    // screen image, at a whole number of device pixels per chart pixel) the plot's background
    // is kept in it and the subsets are drawn into its pixels where that gives the pixels
    // QPainter gives.
    void DrawLayer(QPainter &p, const ChartFrame &f, raster::PlotCanvas *canvas) const;
    // What lies over the plot's background: subsets, the grid when it is in front, the axes.
    // With frame given, the axes are put as those pixels instead of being drawn (FrameOf).
    // One subset made ready to draw: its pen, its bars in chart pixels, and what it draws (in
    // device pixels when it is drawn straight into them).
    struct SubsetTrace {
        QPen pen;
        std::vector<QRect> spans;
        raster::Trace trace;
    };
    // How chart pixels map to the device pixels of an image: scaled, then moved.
    struct DeviceMap {
        double sx = 1.0, sy = 1.0, dx = 0.0, dy = 0.0;
        QPointF Map(const QPointF &p) const { return {p.x() * sx + dx, p.y() * sy + dy}; }
        // The device pixels of a rectangle of whole chart pixels (edges rounded).
        QRect Map(const QRect &r) const;
    };
    // With traces given (from TraceSubsets), they are drawn.
    void DrawPlotContents(QPainter &p, const ChartFrame &f, raster::PlotCanvas *canvas,
                          const raster::OpaquePixels *frame = nullptr,
                          std::vector<SubsetTrace> *traces = nullptr) const;
    // What the axes draw inside the plot's device rectangle of the screen image (at a whole
    // number of device pixels per chart pixel), found by drawing them over two backgrounds:
    // false when they draw anything not opaque there, or away from the plot's edges.
    bool FrameOf(const ChartFrame &f, const QRect &plotPixels, raster::OpaquePixels &out) const;
    // What the fill and the grid of the plot are drawn from, and beyond them (PlotKey) the
    // colours of the frame drawn over the plot and of monochrome subsets: with the data and
    // the properties that only the plot reads, all the plot's pixels are drawn from.
    static std::vector<double> BackgroundKey(const ChartFrame &f);
    static std::vector<double> PlotKey(const ChartFrame &f);
    // Everything of a layer outside the plot, over a plot whose pixels are kept: the desk, the
    // grid and axes where they reach beyond the plot, the texts.
    void DrawAroundPlot(QPainter &p, const ChartFrame &f) const;
    // On the screen image (painted at its device pixel ratio, a ratio that keeps the plot): puts
    // what the grid and the axes give beyond the plot as the pixels they drew (FrameBeyondPlot,
    // found once for what the plot is drawn from and the size); false, with nothing drawn,
    // elsewhere or when they draw anything not opaque there.
    bool PutBeyondPlot(QPainter &p, const ChartFrame &f) const;
    bool FrameBeyondPlot(const ChartFrame &f, raster::OpaquePixels &out) const;
    // Vertical lines, graph annotations, then the axes again (the frame lies over the lines'
    // ends, with the pixels it has in the layer). When given, before is told the chart pixels
    // each line, mark and text will draw on, before it is drawn.
    using OverlayHook = std::function<void(const QRectF &)>;
    void DrawOverlays(QPainter &p, const ChartFrame &f, const OverlayHook *before) const;
    bool HasOverlays() const;
    // The subsets reduced to the columns of the plot, lines and bars; with device given, to be
    // drawn straight into the pixels of an image (PlotCanvas, or the image a painter draws
    // into), in its device pixels.
    std::vector<SubsetTrace> TraceSubsets(const ChartFrame &f, const DeviceMap *device) const;
    // Draws the subsets (traced: made ready already); with a canvas, keeps in it what they drew.
    void DrawSubsets(QPainter &p, const ChartFrame &f, raster::PlotCanvas *canvas,
                     std::vector<SubsetTrace> *traced = nullptr) const;
    // After a change of the data, with the plot as the last rebuild drew it and its traces kept
    // in the canvas: draws again only the columns where the new traces give other pixels, from
    // the kept background, and puts the axes' pixels there (FAxesPixels). last: what the
    // subsets drew before, taken over as the canvas's record. False, with nothing drawn and
    // the traces as they were, where that cannot be told or most of the plot changed.
    bool RedrawChangedColumns(raster::PlotCanvas &canvas, raster::ColumnSpans &last,
                              std::vector<SubsetTrace> &traces) const;
    void DrawGrid(QPainter &p, const ChartFrame &f) const;
    // On the screen image (painted at its device pixel ratio, a ratio that keeps the plot):
    // puts the grid as the pixels QPainter gives it, from one line of each direction drawn at
    // each position within a period of chart pixels (GridLineOf), found once for the grid's
    // look and the plot's edges; false, with nothing drawn, elsewhere or when a line draws
    // anything not opaque.
    bool PutGrid(QPainter &p, const ChartFrame &f) const;
    // The same into img, whose first pixel is device pixel origin of the screen image.
    bool PutGrid(QImage &img, QPoint origin, const ChartFrame &f) const;
    // Paints the plot's background the canvas noted (the plot's fill and the grid behind it),
    // as the layer of frame f drew them.
    void PaintBackground(raster::PlotCanvas &canvas, const ChartFrame &f) const;
    // The pixels a grid line gives at chart pixel 0 .. period - 1 across it (vertical: a column
    // x, else a row y), relative to where it lies; false when they are not all opaque.
    bool GridLineOf(const ChartFrame &f, bool vertical, int at, raster::OpaquePixels &out) const;
    void DrawAxes(QPainter &p, const ChartFrame &f) const;
    void DrawTitles(QPainter &p, const ChartFrame &f) const;
    void DrawGraphAnnotations(QPainter &p, const ChartFrame &f, const OverlayHook *before) const;
    void DrawVertLines(QPainter &p, const ChartFrame &f, const OverlayHook *before) const;
    void FinishBand(QPoint end);
    void PopupMenu(QPoint at);

    ChartObject &FObject;
    ChartFrame FFrame;
    // What the frame was laid out for; FGeneration counts the writes of properties the layout
    // depends on.
    struct FrameKey {
        QSize size;
        Range x, y;
        std::uint64_t generation = 0;
        QLocale locale;
    };
    std::optional<FrameKey> FFrameKey;
    // The layout before the current one, kept to be taken again.
    ChartFrame FLastFrame;
    std::optional<FrameKey> FLastFrameKey;
    bool FLastTextsClear = false;
    std::uint64_t FGeneration = 1;
    bool FTextsClear = false;
    QImage FImage;
    bool FImageValid = false;
    // FImage holds the layer of the last rebuild (everything but the overlays) with the
    // overlays drawn over it; FUnderOverlays keeps the layer's pixels they cover. FLayerValid:
    // the layer is drawn as the properties say, for the size, plot and ranges FLayer... name;
    // FPlotDirty: the data changed since. FCanvas holds the plot's background and what the
    // subsets drew on it.
    bool FLayerValid = false;
    bool FPlotDirty = false;
    // FImage holds a whole layer (under its overlays), drawn from FLayerPlotKey with texts clear
    // of the plot or not (FLayerTextsClear); FPlotLookChanged: a property was written since that
    // the plot's pixels may depend on beyond what PlotKey holds.
    bool FImageHasLayer = false;
    bool FLayerTextsClear = false;
    bool FPlotLookChanged = true;
    std::vector<double> FLayerPlotKey;
    // The axes' pixels inside the plot, for the layer drawn from FAxesPlotKey (FAxesValid:
    // they can be put instead of drawn).
    raster::OpaquePixels FAxesPixels;
    std::vector<double> FAxesPlotKey;
    bool FAxesValid = false;
    // The grid's and axes' pixels beyond the plot (PutBeyondPlot), for FBeyondKey.
    mutable raster::OpaquePixels FBeyondPixels;
    mutable std::vector<double> FBeyondKey;
    mutable bool FBeyondValid = false;
    // One grid line's pixels at each position within a period of chart pixels, horizontal
    // ones then vertical ones (PutGrid), for FGridKey.
    mutable std::vector<raster::OpaquePixels> FGridLines;
    mutable std::vector<double> FGridKey;
    mutable bool FGridValid = false;
    raster::PlotCanvas FCanvas;
    raster::SavedPixels FUnderOverlays;
    QSize FLayerSize;
    QRect FLayerPlot;
    Range FLayerX, FLayerY;
    std::int32_t FImageSerial = 0;
    Rebuild FLastRebuild = Rebuild::Whole;
    std::optional<std::pair<Range, Range>> FZoom;
    // The extent of the drawn data, kept from one rebuild to the next: a write of one value
    // widens it; it is found again by a pass over all the data (FExtentValid false) after a
    // value on its edge was overwritten (it may shrink), a write of many values, a change of
    // the data's shape or of what decides which points are drawn. FWriting: the cells of the
    // data write under way (DataWriting to Written).
    mutable DataExtent FExtent;
    mutable ReduceInput FExtentRules; // what decides which points are drawn
    mutable bool FExtentValid = false;
    struct DataCells {
        int axis;
        std::int32_t i, j;
        bool drawn; // the point before the write (one point written)
        double x, y;
    };
    std::optional<DataCells> FWriting;
    bool FBanding = false;
    QPoint FBandStart, FBandEnd;
    double FPixelRatio = 0.0; // 0: follow the screen
};

// The fewest chart pixels (at most 8) that are a whole number of device pixels at a device pixel
// ratio (1 at 1 and 2, 2 at 1.5, 4 at 1.25); 0 when there are none.
int ChartPixelPeriod(double ratio);

// The view of a chart (attached on first use), or null for an unknown handle.
ChartView *ViewOf(HCHART h);

// Helpers shared by the renderer's files.
QColor ChartColor(std::uint32_t c); // alpha byte 0 counts as opaque
// What every image of a chart is cleared to before it is drawn: opaque white, as paper.
inline constexpr QRgb kChartGround = 0xFFFFFFFFu;
// The opaque colour c gives drawn over the opaque colour under (c itself when opaque), pixel
// for pixel as QPainter fills it.
QColor OverGround(const QColor &under, const QColor &c);
QString FromU16(const std::u16string &s);
std::u16string ToU16(const QString &s);
// Line style of a subset or line annotation type: pen for the given colour.
QPen LinePen(std::int32_t lineType, const QColor &color, double scale);

} // namespace chartlib
