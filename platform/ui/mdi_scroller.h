// What a sub-window of TMdiArea holds of a form that can be resized: the
// form fills it and is never laid out smaller than LeastFormSize (with the
// chart height the arrangement asked for, see KeepChartHeight); a smaller
// window scrolls the form. The form's caption, modified mark and icon reach
// the sub-window as if the form were its own widget, a form shown again
// shows its window, and the sub-window's close asks the form.
#pragma once

#include <QScrollArea>

class QMdiSubWindow;

namespace ui {

class TFormScroller : public QScrollArea {
public:
    explicit TFormScroller(QWidget *form);

    // The form a sub-window holds, directly or through a scroller.
    static QWidget *FormOf(const QMdiSubWindow *sub);
    // The scroller of a sub-window, nullptr when it holds its form directly.
    static TFormScroller *Of(const QMdiSubWindow *sub);

    // The form's charts keep at least height until the window is high
    // enough to show them so without scrolling (0: kUsableChartHeight).
    void KeepChartHeight(int height);

    // Nothing: the window may be as small as its caption bar.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Sizes the form to the visible part, or to its least size where that
    // is larger.
    void Fit();
    int ChartHeight() const;

    int FChartHeight = 0;
    bool FFitting = false;
};

} // namespace ui
