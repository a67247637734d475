// The MDI client area of the main window on QMdiArea: no border; scroll bars
// only while a child window reaches past the visible area. No child's size
// ever makes the area (and with it the main window) larger. Child windows
// (forms, plain QWidgets) are added with AddChild, which wraps each in a
// sub-window the area owns; a child closed by the user or by close() is
// deleted together with its sub-window. A form can veto its close in its
// closeEvent (the close query).
//
// Closing the main window asks first and closes afterwards: QueryCloseChildren
// asks every form that may refuse (a TCloseQuery) and closes none of them;
// CloseAllChildren then closes them all, and a form that has already agreed
// finds CloseAgreed(this) true in its closeEvent and does not ask again.
// A question runs a message loop, in which a form that agreed may take new
// data (a running measurement adds to it). Each form is asked once; one
// whose ChangedSinceAgreed is then true (data it was not asked about: data
// changed by something other than its own measurement, or come after it
// agreed without a question) is asked before QueryCloseChildren agrees.
// When all agreed, the program stops its measurements and SaveAgreedChildren
// lets a form that saved at its question save what came since to the same
// file.
#pragma once

#include <QMdiArea>

#include <functional>
#include <type_traits>

class QMdiSubWindow;

namespace ui {

// A child form whose close may be refused (it holds unsaved data).
class TCloseQuery {
public:
    // Asks what the form must ask before it closes (and saves when told to);
    // false keeps the form open with its data.
    virtual bool CloseQuery() = 0;
    // After CloseQuery agreed: whether the form has since taken data that
    // its agreement does not cover, so that it must be asked (again).
    virtual bool ChangedSinceAgreed() { return false; }
    // Every form agreed and the measurements have stopped: a form that saved
    // at its question and has taken data since saves them to the same file,
    // without a question. False when that save failed (it is told).
    virtual bool SaveAgainBeforeClose() { return true; }

protected:
    ~TCloseQuery() = default;
};

// True while the form is being closed after it agreed in QueryCloseChildren.
bool CloseAgreed(const QWidget *form);

// The least height a chart in a child window (a widget marked with
// MarkChart) is laid out at: its axes with their labels and a plot of about
// 160 pixels to read levels on.
inline constexpr int kUsableChartHeight = 240;
// Marks a widget of a child form as a chart that is kept at least
// kUsableChartHeight high.
void MarkChart(QWidget *chart);

// The least size a child form is laid out at when it is width wide (never
// narrower than its layout's minimum width): its layout's minimum height at
// that width (fields that wrap need more rows when narrower), and its charts
// at least chartHeight high.
QSize LeastFormSize(const QWidget *form, int width, int chartHeight = kUsableChartHeight);

// The sub-window of a TMdiArea that holds a child form, nullptr for any
// other widget.
QMdiSubWindow *SubWindowHolding(const QWidget *form);

class TMdiArea : public QMdiArea {
    Q_OBJECT
public:
    explicit TMdiArea(QWidget *parent = nullptr);

    // Adds a form as a child window and shows it. flags: extra window flags
    // of the sub-window (Qt::FramelessWindowHint for a window without a
    // title bar). The sub-window takes the form's size and caption; one that
    // the area would show only in part is moved to where it shows whole (or
    // its top left part, when it is larger than the area). A form that can
    // be resized fills its window and is never laid out smaller than
    // LeastFormSize: a smaller window scrolls it, as a form smaller than its
    // controls does, its caption bar and buttons in view.
    QMdiSubWindow *AddChild(QWidget *form, Qt::WindowFlags flags = {});

    // The forms of the child windows in creation order.
    QList<QWidget *> Children() const;
    int ChildCount() const { return static_cast<int>(Children().size()); }
    // The active child's form, nullptr when none is active.
    QWidget *ActiveChild() const;
    template <class T> T *ActiveChildAs() const { return qobject_cast<T *>(ActiveChild()); }
    // The first child whose form satisfies the test / has the caption.
    QWidget *FindChild(const std::function<bool(QWidget *)> &test) const;
    QWidget *FindChildByCaption(const QString &caption) const;
    template <class T> T *FindChildOf() const
    {
        return qobject_cast<T *>(FindChild([](QWidget *w) { return qobject_cast<T *>(w); }));
    }
    // The sub-window that holds a form (nullptr when it is none of ours).
    QMdiSubWindow *SubWindowOf(const QWidget *form) const;

    // Brings a child to the front and activates it.
    void Activate(QWidget *form);
    // Restores a minimised or maximised child to normal and activates it.
    void Restore(QWidget *form);
    // Minimises a child.
    void Minimize(QWidget *form);
    // Moves and sizes a child's window in area coordinates.
    void SetChildGeometry(QWidget *form, const QRect &rect);
    void MoveChild(QWidget *form, const QPoint &topLeft);

    // Window > Tile and Window > Cascade (mdi_arrange.cpp), inside the
    // visible area; the main window keeps its size. A child of fixed size
    // (the front panel) keeps its size and place, moved only as far as it
    // takes to show it whole; the others are arranged in the largest part of
    // the area beside it.
    // Tile shares that part among the windows in cells, in rows, each window
    // and row in proportion to what it needs to show its form whole: every
    // window's frame, caption bar and buttons lie in the visible part. A
    // window whose cell is smaller than its form needs scrolls its form, in
    // which each chart is as high as Cascade makes it. The area scrolls only
    // when not even the windows' least sizes (their caption bars) fit.
    // Cascade gives every window at least what its form needs (its layout's
    // minimum at its width and kUsableChartHeight for each chart) and stacks
    // them, each caption bar below and right of the one before, every window
    // with its caption bar inside the area and at least half of the area's
    // height; where the visible area cannot hold them so, it scrolls (a
    // window larger than the area comes after those that fit).
    // Minimised children stay where they are; maximised ones are restored.
    void Tile();
    void Cascade();
    // What the area needs at least: never its children's sizes (a smaller
    // area scrolls).
    QSize minimumSizeHint() const override;

    // Asks every child that may refuse its close, last made first, and
    // closes none: false at the first refusal (then no child counts as
    // having agreed, and the rest are not asked). Children whose data
    // changed after they agreed (ChangedSinceAgreed) are asked again, until
    // none has.
    bool QueryCloseChildren();
    // After QueryCloseChildren agreed: lets each child that agreed save
    // again (SaveAgainBeforeClose), last made first; false at the first
    // failure, and then no child counts as having agreed.
    bool SaveAgreedChildren();
    // Asks every child to close, last made first; false (and the rest kept)
    // when one refuses. The children that agreed in QueryCloseChildren are
    // not asked again.
    bool CloseAllChildren();

signals:
    // The form of the child window that became active (nullptr: none). Its
    // handlers run guarded: an error is shown and goes no further.
    void childActivated(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void KeepInView(QMdiSubWindow *sub, QMdiSubWindow *previous);
    // mdi_arrange.cpp: the children to arrange (not minimised, not closing,
    // restored to normal); the part of the area the others go in, beside
    // the fixed ones, which are made whole in it first (FreePart): the part
    // the scroll bars leave when overflows says the windows do not fit in
    // the part of the whole area.
    QList<QMdiSubWindow *> ArrangedSubWindows(QMdiArea::WindowOrder order) const;
    QRect ArrangeArea(const QList<QMdiSubWindow *> &fixed,
                      const std::function<bool(const QRect &)> &overflows);
    static QRect FreePart(const QRect &area, const QList<QMdiSubWindow *> &fixed);
    QList<QMdiSubWindow *> OpenSubWindows() const; // last made first
    void ForgetCloseAgreements();

    QWidget *FForwarding = nullptr; // the form whose own close is being asked
};

} // namespace ui
