/*
 * Shows a borderless popup whose painting and mouse input are handed to callbacks that the
 * TPopupWindow owner supplies. TPopupWidget has the paint callback draw into an offscreen bitmap
 * the size of the widget, then copies that bitmap to the screen. It turns Qt mouse events into a
 * TMouseAction, a button and a point for the mouse callback. TPopupWindow tracks the widget
 * through a QPointer, so every method does nothing once the widget is gone. The destructor cuts
 * the callbacks before a deferred delete.
 */
#include "platform/gui/controls/PopupWindow.h"
#include "platform/gui/controls/Application.h"
#include "platform/gui/controls/WindowSurface.h"
#include "platform/gui/gdi/RasterAccess.h"
#include "platform/gui/graphics/GraphicsAccess.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Any std::exception from Body goes to the application's handler instead of out through a Qt event
// handler; other exception types are not caught here.
template <class F> void Guarded(F&& Body) {
    try {
        Body();
    } catch (const std::exception& E) {
        Application->HandleException(E);
    }
}

class TPopupWidget : public QWidget {
public:
    // Without a parent the widget is its own frameless tool-tip window that never takes focus;
    // with a parent it is a plain child widget.
    TPopupWidget(TPopupWindow::TPaint Paint, TPopupWindow::TMouse Mouse, QWidget* Parent)
        : QWidget(Parent, Parent ? Qt::WindowFlags()
                                 : Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          FPaint(std::move(Paint)), FMouse(std::move(Mouse)) {
        setObjectName("PopupWindow");
        // Tracking lets moves arrive with no button held, so the owner also sees maMove while the
        // pointer hovers.
        setMouseTracking(true);
        // Every paint covers the whole widget with the bitmap, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }

    // The owner is going: nothing reaches it any more.
    void Detach() {
        FPaint = nullptr;
        FMouse = nullptr;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!FPaint) return;
        // The bitmap is resized only when the widget's size has changed, for example after Show
        // gives new bounds; otherwise it is reused.
        if (FBitmap.Width() != width() || FBitmap.Height() != height()) FBitmap.SetSize(width(), height());
        // A copy, as for the mouse: the owner's painting runs its owner-draw
        // handlers.
        const TPopupWindow::TPaint paint = FPaint;
        Guarded([&] { paint(FBitmap.Canvas()); });
        QPainter painter(this);
        painter.drawImage(0, 0, RasterImage(*BitmapRaster(&FBitmap)));
    }
    void mousePressEvent(QMouseEvent* E) override { Forward(maDown, E); }
    void mouseDoubleClickEvent(QMouseEvent* E) override { Forward(maDoubleClick, E); }
    void mouseReleaseEvent(QMouseEvent* E) override { Forward(maUp, E); }
    void mouseMoveEvent(QMouseEvent* E) override { Forward(maMove, E); }

private:
    void Forward(TMouseAction Action, QMouseEvent* E) {
        // mbLeft is only a placeholder for moves; for other actions MouseButtonOf fills b, and a
        // button it cannot map drops the event.
        TMouseButton b = mbLeft;
        if (!FMouse || (Action != maMove && !MouseButtonOf(E->button(), b))) return;
        const QPoint p = E->position().toPoint();
        // A copy: the owner may go (and detach) while it handles the event.
        const TPopupWindow::TMouse mouse = FMouse;
        Guarded([&] { mouse(Action, b, {p.x(), p.y()}); });
    }

    TPopupWindow::TPaint FPaint;
    TPopupWindow::TMouse FMouse;
    TBitmap FBitmap;
};

} // namespace

struct TPopupWindow::TImpl {
    // The widget may be hidden from inside its own mouse handler: it is
    // deleted later, never under a running handler.
    QPointer<TPopupWidget> Widget;
};

TPopupWindow::TPopupWindow(TPaint Paint, TMouse Mouse, QWidget* Parent) : FImpl(std::make_unique<TImpl>()) {
    Application->Initialize();
    FImpl->Widget = new TPopupWidget(std::move(Paint), std::move(Mouse), Parent);
}

// Detach runs first, so a paint or mouse event handled before the deferred delete reaches no
// owner. The QPointer is null if the widget was already destroyed, for example with its parent.
TPopupWindow::~TPopupWindow() {
    if (FImpl->Widget) {
        FImpl->Widget->Detach();
        FImpl->Widget->hide();
        FImpl->Widget->deleteLater();
    }
}

void TPopupWindow::Show(const TRect& Bounds) {
    // The bounds are kept even when the widget no longer exists.
    FBounds = Bounds;
    if (!FImpl->Widget) return;
    FImpl->Widget->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    // raise puts the popup above its siblings, and update asks for a paint, which calls the
    // owner's painter through paintEvent.
    FImpl->Widget->show();
    FImpl->Widget->raise();
    FImpl->Widget->update();
}

void TPopupWindow::Hide() {
    if (FImpl->Widget) FImpl->Widget->hide();
}

bool TPopupWindow::Visible() const {
    return FImpl->Widget && FImpl->Widget->isVisible();
}

void TPopupWindow::Invalidate() {
    if (FImpl->Widget) FImpl->Widget->update();
}

QWidget* TPopupWindow::Widget() const {
    return FImpl->Widget;
}
