/*
 * Implements a panel that paints its own two-layer frame, an optional solid or gradient fill, a
 * dot or line lattice and an aligned caption, plus a dock manager that draws caption grabbers and
 * close crosses for docked clients. Most setters store a value and repaint; the border setters
 * relayout instead, because frame widths and sides feed AdjustForBorders, which both the client
 * rect and the partial invalidation in BoundsChanged use. Paint picks colours from the visual
 * style (FlatColors, GradientColors), draws the frame through PaintInnerOuterFrame, then the fill,
 * lattice and caption, and calls OnPaint last. A frame controller linked through FLinks pushes its
 * style and colours in FrameControllerChanged. Dispatch routes the enable, erase, child-removal,
 * mouse and theme messages.
 */
#include "controls/panel/QxPanel.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/gui/controls/Themes.h"

#include <algorithm>

// The function-local static registers the enum on the first call only, and later calls return the
// same pointer; the two functions after it follow the same pattern.
const TTypeInfo* VisualStyleTypeInfo() {
    static const TTypeInfo* type =
        RegisterEnumType<TQxVisualStyle>("TQxVisualStyle", {"vsClassic", "vsWinXP", "vsGradient"});
    return type;
}

const TTypeInfo* LatticeStyleTypeInfo() {
    static const TTypeInfo* type =
        RegisterEnumType<TQxLatticeStyle>("TQxLatticeStyle", {"lsPoints", "lsDottedLines", "lsLines"});
    return type;
}

const TTypeInfo* GroupBoxStyleTypeInfo() {
    static const TTypeInfo* type = RegisterEnumType<TQxGroupBoxStyle>(
        "TQxGroupBoxStyle", {"gsStandard", "gsCustom", "gsTopLine", "gsFlat", "gsBanner", "gsUnderline"});
    return type;
}

// Every caller shares the one 1x1 bitmap, and each call sets its font on the same canvas, so the
// returned canvas carries the font of the latest call and should be used before another call
// changes it.
TCanvas* MeasureCanvas(TFont* Font) {
    static TBitmap* measure = new TBitmap(1, 1); // a canvas that needs no window
    measure->Canvas()->SetFont(Font);
    return measure->Canvas();
}

TSize MeasureText(TFont* Font, const String& Text) {
    return MeasureCanvas(Font)->TextExtent(Text);
}

// Pixels a frame style takes on each side: none 0, flat 1, status and popup the bevel width, any
// other style 2. For example, fsStatus with BevelWidth 3 gives 3, and fsLowered gives 2.
Integer FrameStyleWidth(TFrameStyleEx Style, Integer BevelWidth) {
    switch (Style) {
    case fsNone:
        return 0;
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return BevelWidth;
    default:
        return 2;
    }
}

// ================================================================ TQxCustomPanel

TQxCustomPanel::TQxCustomPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    // Taking csOpaque means the panel claims its whole area when painting; SetTransparent removes
    // it again.
    FControlStyle = (FControlStyle - TControlStyle{csSetCaption, csParentBackground}) + TControlStyle{csOpaque};
    // The base bevel is switched off because Paint draws the frame from BorderOuter and
    // BorderInner.
    SetBevelOuter(bvNone);
}

TQxCustomPanel::~TQxCustomPanel() = default;

// The setters that only change how the panel looks repaint; BorderInner, BorderOuter and
// BorderSides relayout instead, because their widths are taken off the client rect in
// AdjustForBorders.
void TQxCustomPanel::SetAlignmentVertical(TAlignmentVertical Value) {
    StoreRepaint(FAlignmentVertical, Value);
}
void TQxCustomPanel::SetBorderColor(TColor Value) {
    StoreRepaint(FBorderColor, Value);
}
void TQxCustomPanel::SetBorderInner(TFrameStyleEx Value) {
    StoreRelayout(FBorderInner, Value);
}
void TQxCustomPanel::SetBorderOuter(TFrameStyleEx Value) {
    StoreRelayout(FBorderOuter, Value);
}
void TQxCustomPanel::SetBorderSides(TSides Value) {
    StoreRelayout(FBorderSides, Value);
}
void TQxCustomPanel::SetBorderHighlight(TColor Value) {
    StoreRepaint(FBorderHighlight, Value);
}
void TQxCustomPanel::SetBorderShadow(TColor Value) {
    StoreRepaint(FBorderShadow, Value);
}
void TQxCustomPanel::SetFlatColor(TColor Value) {
    StoreRepaint(FFlatColor, Value);
}
void TQxCustomPanel::SetFlatColorAdjustment(Integer Value) {
    StoreRepaint(FFlatColorAdjustment, Value);
}
// FLinks holds the controller; FrameControllerChanged applies its values, and Notification
// forwards removals to FLinks.
void TQxCustomPanel::SetFrameController(TQxFrameController* Value) {
    FLinks.SetController(Value);
}
void TQxCustomPanel::SetGradientColorStyle(TQxGradientColorStyle Value) {
    StoreRepaint(FGradientColorStyle, Value);
}
void TQxCustomPanel::SetGradientColorStart(TColor Value) {
    // Transparent children show the panel's gradient behind them, so they are invalidated too, or
    // they would keep the old colours.
    if (StoreChanged(this, FGradientColorStart, Value)) {
        Invalidate();
        InvalidateTransparentChildren(this);
    }
}
void TQxCustomPanel::SetGradientColorStop(TColor Value) {
    if (StoreChanged(this, FGradientColorStop, Value)) {
        Invalidate();
        InvalidateTransparentChildren(this);
    }
}
void TQxCustomPanel::SetGradientDirection(TGradientDirection Value) {
    if (StoreChanged(this, FGradientDirection, Value)) {
        Invalidate();
        InvalidateTransparentChildren(this);
    }
}
void TQxCustomPanel::SetLatticeColor(TColor Value) {
    StoreRepaint(FLatticeColor, Value);
}
void TQxCustomPanel::SetLatticeStyle(TQxLatticeStyle Value) {
    StoreRepaint(FLatticeStyle, Value);
}
void TQxCustomPanel::SetLatticeXStep(Word Value) {
    StoreRepaint(FLatticeXStep, Value);
}
void TQxCustomPanel::SetLatticeYStep(Word Value) {
    StoreRepaint(FLatticeYStep, Value);
}
void TQxCustomPanel::SetFillClientArea(bool Value) {
    StoreRepaint(FFillClientArea, Value);
}
void TQxCustomPanel::SetLatticeVisible(bool Value) {
    StoreRepaint(FLatticeVisible, Value);
}
void TQxCustomPanel::SetTextMargin(Integer Value) {
    StoreRepaint(FTextMargin, Value);
}
void TQxCustomPanel::SetVerticalMargin(Integer Value) {
    StoreRepaint(FVerticalMargin, Value);
}
void TQxCustomPanel::SetWordWrap(bool Value) {
    StoreRepaint(FWordWrap, Value);
}
void TQxCustomPanel::SetVisualStyle(TQxVisualStyle Value) {
    StoreRepaint(FVisualStyle, Value);
}

// While a form is loading only the flag and the control style change; afterwards the panel and
// every child are invalidated, since the children sit on the background that changes.
void TQxCustomPanel::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    if (Value)
        FControlStyle >> csOpaque;
    else
        FControlStyle << csOpaque;
    if (HasState(csLoading)) return;
    Invalidate();
    for (Integer i = 0; i < ControlCount(); ++i)
        Controls(i)->Invalidate();
}

TPoint TQxCustomPanel::CursorPosition() {
    return ScreenToClient(GetCursorPos());
}

// R first loses BorderWidth on all four sides when asked, then the outer and the inner frame
// widths, each only on the sides listed in FBorderSides. For example, outer fsFlat (1), inner
// fsLowered (2) and sides left and top turn (0,0,100,50) into (3,3,100,50).
void TQxCustomPanel::AdjustForBorders(TRect& R, bool IncludeBorderWidth) {
    if (IncludeBorderWidth) InflateRect(R, -BorderWidth(), -BorderWidth());
    const Integer outer = FrameStyleWidth(FBorderOuter, BevelWidth());
    const Integer inner = FrameStyleWidth(FBorderInner, BevelWidth());
    for (Integer w : {outer, inner}) {
        if (FBorderSides.Contains(sdLeft)) R.Left += w;
        if (FBorderSides.Contains(sdTop)) R.Top += w;
        if (FBorderSides.Contains(sdRight)) R.Right -= w;
        if (FBorderSides.Contains(sdBottom)) R.Bottom -= w;
    }
}

// A dock site keeps the whole base rect here; its frame widths are taken off in AdjustClientRect
// instead.
TRect TQxCustomPanel::PanelClientRect() {
    TRect r = TCustomPanel::ClientRect();
    if (!DockSite()) AdjustForBorders(r, false);
    return r;
}

// ClientRect is const while the helper is not, hence the cast.
TRect TQxCustomPanel::ClientRect() const {
    return const_cast<TQxCustomPanel*>(this)->PanelClientRect();
}

// The base step takes off BorderWidth; for a non-dock panel the frame widths are already gone
// through PanelClientRect, and for a dock site they are removed only here.
void TQxCustomPanel::AdjustClientRect(TRect& Rect) {
    Rect = PanelClientRect();
    TCustomPanel::AdjustClientRect(Rect); // BorderWidth
    if (DockSite()) AdjustForBorders(Rect, false);
}

// For example, a bottom-aligned panel at Top 300 with Height 100, asked for Height 150 at the same
// Top, moves to Top 250, so its bottom edge stays at 400.
void TQxCustomPanel::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Aligned to the bottom or right, the panel grows towards the top or left.
    if (Align() == alBottom && AHeight != Height() && ATop == Top()) ATop = Top() + Height() - AHeight;
    // Likewise on the right: Left 500, Width 100 shrunk to 60 at the same Left becomes Left 540.
    if (Align() == alRight && AWidth != Width() && ALeft == Left()) ALeft = Left() + Width() - AWidth;
    TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// A caption can move with any size change, so it forces a full invalidate, as FullRepaint does.
// Otherwise the strip starts at the smaller of the new inner edge and the old size, backed off by
// the repaint margin: growing from 100 to 120 wide with an inner right edge of 118 and a margin of
// 4 invalidates x 96 to 120.
void TQxCustomPanel::BoundsChanged(const TRect& OldBounds) {
    TCustomPanel::BoundsChanged(OldBounds);
    // Without a window handle nothing is on screen yet, so there is nothing to invalidate.
    if (!HandleAllocated()) return;
    if (FullRepaint() || !Caption().empty()) {
        Invalidate();
        return;
    }
    // Only the strip inside the border that the size change moved.
    TRect r = FullRect();
    AdjustForBorders(r, true);
    const TPoint m = RepaintMargins();
    if (OldBounds.Width() != Width()) {
        const TRect strip{std::min(r.Right, OldBounds.Width()) - m.X, 0, Width(), Height()};
        InvalidateRect(&strip, true);
    }
    if (OldBounds.Height() != Height()) {
        const TRect strip{0, std::min(r.Bottom, OldBounds.Height()) - m.Y, Width(), Height()};
        InvalidateRect(&strip, true);
    }
}

// gcsCustom uses the panel's own start and stop colours; any other style takes both from the
// colour scheme.
void TQxCustomPanel::GradientColors(TColor& Start, TColor& Stop) {
    if (FGradientColorStyle == gcsCustom) {
        Start = FGradientColorStart;
        Stop = FGradientColorStop;
    } else {
        GetSchemeGradientColors(FGradientColorStyle, Start, Stop);
    }
}

// A gradient panel with a scheme style takes its frame colour from the scheme with no luminance
// adjustment; any other case uses the panel's own flat colour and adjustment.
void TQxCustomPanel::FlatColors(TColor& Flat, Integer& Adjustment) {
    if (FVisualStyle == vsGradient && FGradientColorStyle != gcsCustom) {
        Flat = GetSchemeFrameColor(FGradientColorStyle);
        Adjustment = 0;
    } else {
        Flat = FFlatColor;
        Adjustment = FFlatColorAdjustment;
    }
}

// The fill of a flat rounded border reaches one pixel under the border on
// each listed side; the corners where two listed sides meet are then
// painted in the border colour again, so they stay cut:
//
//   .FFFFF.      . not filled (the border's cut corner)
//   FfffffF      F flat colour   f fill
//   FfffffF
//   .FFFFF.
void TQxCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = FullRect();
    TColor flat;
    Integer adjust;
    FlatColors(flat, adjust);
    // The area outside a rounded frame is painted in the parent's colour so the cut corners blend
    // with what lies behind; a panel without a parent falls back to its own colour.
    const TColor parentColor = Parent() ? Parent()->Color() : Color();
    // The returned rect is what remains inside both frames and BorderWidth.
    r = PaintInnerOuterFrame(c, r, FBorderOuter, false, FTransparent, parentColor, Color(), adjust, flat,
                             FBorderShadow, FBorderHighlight, FBorderColor, BevelWidth(), FBorderSides,
                             BorderWidth(), FBorderInner);
    if (!FTransparent && FFillClientArea) {
        // The fill reaches under the border only when the rounded frame touches the fill: an outer
        // rounded frame with no inner frame and no BorderWidth between, or an inner rounded frame.
        const bool curved = (FBorderOuter == fsFlatRounded && FBorderInner == fsNone && BorderWidth() == 0) ||
                            FBorderInner == fsFlatRounded;
        // The rect inside the frame is kept so the lattice and caption use it, not the widened
        // fill rect.
        const TRect inner = r;
        if (curved) {
            if (FBorderSides.Contains(sdLeft)) --r.Left;
            if (FBorderSides.Contains(sdTop)) --r.Top;
            if (FBorderSides.Contains(sdRight)) ++r.Right;
            if (FBorderSides.Contains(sdBottom)) ++r.Bottom;
        }
        if (FVisualStyle == vsGradient) {
            TColor start, stop;
            GradientColors(start, stop);
            GradientFillRect(c, r, FGradientDirection, 1, stop, start);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(Color());
            c->FillRect(r);
        }
        if (curved) {
            // The corner pixels take the same adjusted colour the flat border uses, so they look
            // like part of the border.
            const TColor corner = AdjustColorLuminance(flat, adjust);
            const bool l = FBorderSides.Contains(sdLeft), t = FBorderSides.Contains(sdTop),
                       rt = FBorderSides.Contains(sdRight), b = FBorderSides.Contains(sdBottom);
            // Right and Bottom are exclusive, so the right and bottom corners are at Right - 1 and
            // Bottom - 1.
            if (l && t) c->SetPixels(r.Left, r.Top, corner);
            if (rt && t) c->SetPixels(r.Right - 1, r.Top, corner);
            if (rt && b) c->SetPixels(r.Right - 1, r.Bottom - 1, corner);
            if (l && b) c->SetPixels(r.Left, r.Bottom - 1, corner);
        }
        r = inner;
    }
    if (FLatticeVisible) DrawLattice(r);
    // A clear brush keeps the caption from painting a box over the fill or lattice.
    c->Brush()->SetStyle(bsClear);
    DrawCaption(r);
    c->Brush()->SetStyle(bsSolid);
    // OnPaint runs last, so its drawing lies over everything the panel painted.
    if (OnPaint) OnPaint(this);
}

// Measures the text height first with DT_CALCRECT on a copy, then narrows R to the vertical
// alignment, then draws. For example, with R.Top 10, R.Bottom 90 and a height of 20, avCenter
// gives Top (100 - 20) / 2 = 40 and Bottom 60; avBottom gives Top max(10, 90 - 20 - 1) = 69.
void TQxCustomPanel::DrawCaption(TRect R) {
    const String text = Caption();
    if (text.empty()) return;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // The margins shrink R on both sides, so a text margin of 4 takes 8 pixels off the width.
    InflateRect(R, -FTextMargin, -FVerticalMargin);
    const UINT wrap = FWordWrap ? DT_WORDBREAK : 0;
    const UINT horz = Alignment() == taLeftJustify ? DT_LEFT : Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
    TRect m = R;
    // DT_CALCRECT only measures into m and draws nothing.
    const Integer h = DrawTextOnCanvas(c, text, m, DT_CALCRECT | DT_EXPANDTABS | DT_VCENTER | wrap | horz);
    switch (FAlignmentVertical) {
    case avTop:
        R.Bottom = std::min(R.Bottom, R.Top + h);
        break;
    case avCenter:
        R.Top = (R.Bottom + R.Top - h) / 2;
        R.Bottom = std::min(R.Bottom, R.Top + h);
        break;
    case avBottom:
        R.Top = std::max(R.Top, R.Bottom - h - 1);
        break;
    }
    c->Brush()->SetStyle(bsClear);
    // A disabled panel draws its caption in the system grey text colour.
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    DrawTextOnCanvas(c, text, R, DT_EXPANDTABS | DT_VCENTER | wrap | horz);
}

// Points at every step's last pixel; lines through them:
//
//   lsPoints (steps 4)     lsLines               lsDottedLines
//   ...........            ...|...|...           ...:...:...
//   ...x...x...            ---+---+---           .-.+.-.+.-.   every second
//   ...........            ...|...|...           ...:...:...   pixel, from
//   ...x...x...            ---+---+---           .-.+.-.+.-.   the second
void TQxCustomPanel::DrawLattice(const TRect& R) {
    // nx and ny count whole steps only, and a step of 0 draws nothing along that axis instead of
    // dividing by zero. For example, width 50 and step 8 give nx 6, with columns at R.Left + 7,
    // 15, ... 47.
    TCanvas* c = Canvas();
    const Integer xs = FLatticeXStep, ys = FLatticeYStep;
    const Integer nx = xs ? R.Width() / xs : 0;
    const Integer ny = ys ? R.Height() / ys : 0;
    c->Pen()->SetColor(FLatticeColor);
    c->Pen()->SetWidth(1);
    if (FLatticeStyle == lsPoints) {
        for (Integer i = 1; i <= nx; ++i)
            for (Integer j = 1; j <= ny; ++j)
                c->SetPixels(R.Left + i * xs - 1, R.Top + j * ys - 1, FLatticeColor);
        return;
    }
    auto line = [&](Integer X1, Integer Y1, Integer X2, Integer Y2) {
        if (FLatticeStyle == lsLines) {
            c->MoveTo(X1, Y1);
            c->LineTo(X2, Y2);
            return;
        }
        // For dotted lines, a vertical line is one with X1 equal to X2; pixels are set at every
        // second position starting one past the start and stopping before the end.
        if (X1 == X2)
            for (Integer y = Y1 + 1; y < Y2; y += 2)
                c->SetPixels(X1, y, FLatticeColor);
        else
            for (Integer x = X1 + 1; x < X2; x += 2)
                c->SetPixels(x, Y1, FLatticeColor);
    };
    for (Integer i = 1; i <= nx; ++i)
        line(R.Left + i * xs - 1, R.Top, R.Left + i * xs - 1, R.Bottom);
    for (Integer j = 1; j <= ny; ++j)
        line(R.Left, R.Top + j * ys - 1, R.Right, R.Top + j * ys - 1);
}

// Does nothing without a controller or when its frame is hidden; otherwise each value is copied
// only for the parts FLinks accepts, written straight into the fields, and one Invalidate at the
// end repaints them all.
void TQxCustomPanel::FrameControllerChanged() {
    TQxFrameController* fc = FrameController();
    if (!fc || !fc->FrameVisible()) return;
    if (FLinks.Accepts(fcpFrameStyle)) FBorderOuter = fc->FrameStyle();
    if (FLinks.Accepts(fcpFrameSides)) FBorderSides = fc->FrameSides();
    if (FLinks.Accepts(fcpFrameColor)) {
        FFlatColor = fc->FrameColor();
        // A controller's frame colour is used as given, so any luminance adjustment is cleared.
        FFlatColorAdjustment = 0;
    }
    if (FLinks.Accepts(fcpColor)) SetColor(fc->Color());
    if (FLinks.Accepts(fcpParentColor)) SetParentColor(fc->ParentColor());
    // Highlight and shadow are derived after both colour steps, so they follow the colour the
    // panel ends with.
    if (FLinks.Accepts(fcpColor)) {
        FBorderHighlight = LightenColor(Color(), 100);
        FBorderShadow = DarkenColor(Color(), 50);
    }
    Invalidate();
}

void TQxCustomPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::Notification(AComponent, Operation);
    FLinks.Notification(AComponent, Operation);
}

// A stored true maps to the gradient style; false leaves the visual style as it is.
void TQxCustomPanel::ReadUseGradients(TReader* Reader) {
    if (Reader->ReadBoolean()) FVisualStyle = vsGradient;
}

// These names are read from stored forms but are not published properties: the first two are
// skipped, UseGradients is turned into VisualStyle, and the null writer with false means none of
// them is ever written.
void TQxCustomPanel::DefineProperties(TFiler* Filer) {
    TCustomPanel::DefineProperties(Filer);
    Filer->DefineProperty("FrameSides", TQxOldPropReader::SkipSet, nullptr, false);
    Filer->DefineProperty("ThemeAware", TQxOldPropReader::SkipBoolean, nullptr, false);
    Filer->DefineProperty("UseGradients", [this](TReader* R) { ReadUseGradients(R); }, nullptr, false);
}

// Becoming a dock site also switches double buffering on for the panel.
std::unique_ptr<IDockManager> TQxCustomPanel::CreateDockManager() {
    FDoubleBuffered = true;
    return std::make_unique<TQxPanelDockManager>(this);
}

// Disabling remembers each child's own state and disables them all;
// enabling gives each its state back and forgets them. A child that leaves
// the panel meanwhile is forgotten at once.
void TQxCustomPanel::CMEnabledChanged(TMessage& Message) {
    // The base handles the message first, and Repaint redraws the caption in its new enabled or
    // grey colour.
    TCustomPanel::Dispatch(Message);
    Repaint();
    if (!Enabled()) {
        // Each disable starts a fresh list, so two disables in a row keep only the states seen at
        // the second.
        FRemembered.clear();
        for (Integer i = 0; i < ControlCount(); ++i)
            FRemembered.emplace_back(Controls(i), Controls(i)->Enabled());
        for (Integer i = 0; i < ControlCount(); ++i)
            Controls(i)->SetEnabled(false);
        return;
    }
    // The list is moved out and cleared, so the panel holds no entries once it is enabled again.
    const auto remembered = std::move(FRemembered);
    FRemembered.clear();
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        auto it = std::find_if(remembered.begin(), remembered.end(), [&](auto& e) { return e.first == child; });
        // A child with no entry, such as one added while the panel was disabled, is enabled.
        child->SetEnabled(it == remembered.end() || it->second);
    }
}

// A transparent panel that fills its client area gets its parent's background copied into the
// erase DC, and a nonzero Result tells Windows the background is erased.
void TQxCustomPanel::WMEraseBkgnd(TMessage& Message) {
    if (FTransparent && FFillClientArea) {
        CopyParentBackground(this, reinterpret_cast<HDC>(Message.WParam), true);
        Message.Result = 1;
        return;
    }
    TCustomPanel::Dispatch(Message);
}

void TQxCustomPanel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(Message);
        return;
    case CM_CONTROLCHANGE:
        // LParam 0 is the removal case: the leaving child's remembered entry is erased before the
        // base handles the message.
        if (Message.LParam == 0) {
            TControl* gone = reinterpret_cast<TControl*>(Message.WParam);
            std::erase_if(FRemembered, [&](auto& e) { return e.first == gone; });
        }
        break;
    case CM_MOUSEENTER:
        TCustomPanel::Dispatch(Message);
        // The handlers run from copies: either may free the panel.
        if (TNotifyEvent handler = OnMouseEnter; handler && !HasState(csDesigning)) handler(this);
        return;
    case CM_MOUSELEAVE:
        TCustomPanel::Dispatch(Message);
        if (TNotifyEvent handler = OnMouseLeave) handler(this);
        return;
    case WM_THEMECHANGED:
        TCustomPanel::Dispatch(Message);
        // A theme change detects the colour scheme again and stores it in XPColorScheme.
        XPColorScheme = DetectXPColorScheme();
        return;
    default:
        break;
    }
    TCustomPanel::Dispatch(Message);
}

// ================================================================ TQxPanelDockManager

namespace {
// Used as the grabber size, as the offset AdjustDockRect gives each client, and as the grabber's
// depth when painting.
inline constexpr Integer PanelGrabberSize = 14;
} // namespace

TQxPanelDockManager::TQxPanelDockManager(TQxCustomPanel* Panel)
    : TDockTree(Panel), FPanel(Panel), FCaptionFont(std::make_unique<TFont>()),
      FCloseFont(std::make_unique<TFont>()) {
    SetGrabberSize(PanelGrabberSize);
    FCaptionFont->SetName("Verdana");
    FCaptionFont->SetSize(8);
    FCloseFont->SetName("Marlett");
    FCloseFont->SetSize(8);
}

TQxPanelDockManager::~TQxPanelDockManager() = default;

void TQxPanelDockManager::WindowProc(TMessage& Message) {
    // The focus moving between docked clients changes the grabbers' colours.
    if (Message.Msg == WM_COMMAND || Message.Msg == WM_MOUSEACTIVATE) FPanel->Invalidate();
    TDockTree::WindowProc(Message);
}

// A panel aligned top or bottom puts each client's grabber on its left; any other alignment puts
// it on top.
void TQxPanelDockManager::AdjustDockRect(TControl* Control, TRect& ARect) {
    if (FPanel->Align() == alTop || FPanel->Align() == alBottom)
        ARect.Left += PanelGrabberSize;
    else
        ARect.Top += PanelGrabberSize;
}

// On a top or bottom panel the button is an 11-pixel square at the top-left; otherwise it is 13
// wide and 11 high at the top-right, 2 pixels in from the right edge.
TRect TQxPanelDockManager::CloseButtonRect(const TRect& R) const {
    if (FPanel->Align() == alTop || FPanel->Align() == alBottom) return {R.Left + 1, R.Top + 1, R.Left + 12, R.Top + 12};
    return {R.Right - 15, R.Top + 1, R.Right - 2, R.Top + 12};
}

// The close glyph is drawn as the cross the symbol font's "r" shows, with
// the pen in the caption text colour, so it looks the same on every desktop.
void TQxPanelDockManager::PaintDockFrame(TCanvas* Canvas, TControl* Control, const TRect& R) {
    // With DockCaptions off, the base tree paints its default frame.
    if (!FPanel->DockCaptions()) {
        TDockTree::PaintDockFrame(Canvas, Control, R);
        return;
    }
    Canvas->SetFont(FCaptionFont.get());
    auto* win = dynamic_cast<TWinControl*>(Control);
    // A control with no window counts as active.
    const bool active = !win || win->Focused();
    const TColor text = active ? clCaptionText : clInactiveCaptionText;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(active ? clActiveCaption : clInactiveCaption);
    Canvas->Font()->SetColor(text);
    const String caption = Control->Caption();
    const bool onTop = !(FPanel->Align() == alTop || FPanel->Align() == alBottom);
    if (onTop) {
        const TRect g{R.Left, R.Top, R.Right, R.Top + PanelGrabberSize};
        // TextRect fills the grabber with the brush and clips the caption to it.
        Canvas->TextRect(g, g.Left + 2, g.Top, caption);
    } else {
        const TRect g{R.Left, R.Top, R.Left + PanelGrabberSize, R.Bottom};
        Canvas->FillRect(g);
        HDC dc = Canvas->Handle();
        // The caption in a left-hand grabber reads upwards, so it uses a font turned 90 degrees.
        HFONT turned = CreateRotatedFont(FCaptionFont.get(), 90);
        {
            // The saved DC restores the previous font and settings at the end of the scope, so the
            // rotated font is no longer selected when it is deleted below.
            TSavedDC saved(dc);
            SetTextAlign(dc, TA_BASELINE);
            SelectObject(dc, AsGdiObj(turned));
            SetTextColor(dc, ColorToRGB(clCaptionText));
            SetBkMode(dc, TRANSPARENT);
            // Baseline alignment at 2 pixels from the grabber's right and 3 from its bottom starts
            // the turned text near the bottom and runs it up, clipped to the grabber.
            ExtTextOut(dc, g.Right - 2, g.Bottom - 3, ETO_CLIPPED, &g, caption);
        }
        DeleteObject(AsGdiObj(turned));
    }
    const TRect close = CloseButtonRect(R);
    Canvas->Pen()->SetColor(text);
    Canvas->Pen()->SetWidth(1);
    // Two diagonal lines in the pen colour draw the close cross inside the button rect.
    Canvas->MoveTo(close.Left + 2, close.Top + 2);
    Canvas->LineTo(close.Right - 2, close.Bottom - 2);
    Canvas->MoveTo(close.Right - 3, close.Top + 2);
    Canvas->LineTo(close.Left + 1, close.Bottom - 2);
}
