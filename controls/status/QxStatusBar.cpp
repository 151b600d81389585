/*
 * Makes a bottom-aligned panel into a status bar with an automatic flat style, a size grip, a
 * simple caption mode and optional pane rescaling. The border setters end the automatic style, and
 * Loaded applies it again when it is still on. PaintGrip runs after the base paint handles
 * WM_PAINT or WM_PRINTCLIENT. Mouse and cursor messages inside the grip rectangle go to the parent
 * form as a bottom-right resize. FShownBeforeSimple holds children's visibility across simple
 * status, and Dispatch removes entries for children that leave the bar.
 */
#include "controls/status/QxStatusBar.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/Themes.h"

#include <cmath>

namespace {
inline constexpr WPARAM SizeFromBottomRight = 61448; // SC_SIZE + the bottom-right edge
} // namespace

TQxStatusBar::TQxStatusBar(TComponent* AOwner) : TQxCustomPanel(AOwner), FGripCanvas(std::make_unique<TCanvas>()) {
    SetAlign(alBottom);
    // FAutoStyle is set again after the style is applied, so a new bar starts with the automatic
    // style on.
    ApplyAutoStyle();
    FAutoStyle = true;
}

TQxStatusBar::~TQxStatusBar() = default;

void TQxStatusBar::ApplyAutoStyle() {
    // The base setters are called by qualified name, so the overrides below do not run and do not
    // call EndAutoStyle. FAutoStyle is still restored on exit, so it ends as it was on entry
    // whatever the steps did to it.
    const bool keep = FAutoStyle;
    TQxCustomPanel::SetBorderInner(fsNone);
    TQxCustomPanel::SetBorderOuter(fsNone);
    TQxCustomPanel::SetBorderSides(AllSides);
    SetHeight(19);
    SetBorderWidth(0);
    FAutoStyle = keep;
}

void TQxStatusBar::SetBorderInner(TFrameStyleEx Value) {
    if (Value == BorderInner()) return;
    TQxCustomPanel::SetBorderInner(Value);
    EndAutoStyle();
}

void TQxStatusBar::SetBorderOuter(TFrameStyleEx Value) {
    if (Value == BorderOuter()) return;
    TQxCustomPanel::SetBorderOuter(Value);
    EndAutoStyle();
}

void TQxStatusBar::SetBorderSides(TSides Value) {
    if (Value == BorderSides()) return;
    TQxCustomPanel::SetBorderSides(Value);
    EndAutoStyle();
}

// A border read from a form description only stores: the bar settles in
// Loaded, where AutoStyle (stored or left at True) decides, in whatever
// order the description gave AutoStyle and the borders.
void TQxStatusBar::EndAutoStyle() {
    // While the bar is loading, a border change leaves AutoStyle alone. Loaded then decides.
    if (!HasState(csLoading)) FAutoStyle = false;
}

void TQxStatusBar::Loaded() {
    TQxCustomPanel::Loaded();
    // The base Loaded runs first. The style is then applied over whatever borders were read.
    if (FAutoStyle) ApplyAutoStyle();
}

void TQxStatusBar::SetShowSizeGrip(bool Value) {
    if (Value == FShowSizeGrip) return;
    FShowSizeGrip = Value;
    // The grip's usability is recomputed here, so InSizeGrip sees the current form state.
    UpdateSizeGripUsable();
    Invalidate();
}

void TQxStatusBar::SetSimpleCaption(const String& Value) {
    if (Value == FSimpleCaption) return;
    FSimpleCaption = Value;
    Invalidate();
}

void TQxStatusBar::SetSimpleFrameStyle(TFrameStyle Value) {
    if (Value == FSimpleFrameStyle) return;
    FSimpleFrameStyle = Value;
    Invalidate();
}

// Entering simple status hides every child and remembers which were shown;
// leaving it shows those again and leaves hidden what was hidden. A child
// that arrived meanwhile is shown, also one made where a freed one was.
void TQxStatusBar::SetSimpleStatus(bool Value) {
    if (Value == FSimpleStatus) return;
    FSimpleStatus = Value;
    {
        TAlignLock lock(this);
        if (Value) {
            FShownBeforeSimple.clear();
            for (Integer i = 0; i < ControlCount(); ++i)
                FShownBeforeSimple.emplace_back(Controls(i), Controls(i)->Visible());
            for (Integer i = 0; i < ControlCount(); ++i)
                Controls(i)->SetVisible(false);
        } else {
            // Moving out of a vector leaves it in an unspecified state. The clear call makes it
            // empty before the children are walked.
            const auto remembered = std::move(FShownBeforeSimple);
            FShownBeforeSimple.clear();
            for (Integer i = 0; i < ControlCount(); ++i) {
                TControl* child = Controls(i);
                auto it = std::find_if(remembered.begin(), remembered.end(),
                                       [&](auto& e) { return e.first == child; });
                // A child absent from the list is shown. For example, {A:true, B:false} with a new
                // child C gives A shown, B hidden and C shown.
                child->SetVisible(it == remembered.end() || it->second);
            }
        }
    }
    Invalidate();
}

void TQxStatusBar::UpdateSizeGripUsable() {
    TCustomForm* form = GetParentForm(this);
    // The result is cached. It is refreshed on CreateWnd, on ShowSizeGrip changes and before each
    // grip paint, so a form maximised in between keeps the old value until one of these runs.
    FGripUsable = form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin) &&
                  form->WindowState() != wsMaximized;
}

bool TQxStatusBar::InSizeGrip(TPoint P) const {
    // All three conditions must hold. A hidden grip, or one on a fixed or maximised form, never
    // takes a point.
    return FShowSizeGrip && FGripUsable && PtInRect(SizeGripRect(), P);
}

void TQxStatusBar::CreateWnd() {
    // The grip's usability is computed before the window exists, so the first hit tests see it.
    UpdateSizeGripUsable();
    TQxCustomPanel::CreateWnd();
}

TRect TQxStatusBar::PanelClientRect() {
    TRect r = TQxCustomPanel::PanelClientRect();
    if (!ThemeServices()->ThemesAvailable()) {
        // Without themes the rectangle grows one pixel at the bottom. Simple status pins the top
        // at 2. Otherwise the top goes to 1 and the rectangle grows one pixel on each side.
        r.Bottom += 1;
        if (FSimpleStatus) {
            r.Top = 2;
        } else {
            r.Top = 1;
            r.Left -= 1;
            r.Right += 1;
        }
    } else if (FSimpleStatus) {
        // With themes, only simple status changes the rectangle: it shrinks one pixel on the left,
        // top and right.
        r.Left += 1;
        r.Top += 1;
        r.Right -= 1;
    }
    return r;
}

void TQxStatusBar::GradientColors(TColor& Start, TColor& Stop) {
    if (GradientColorStyle() == gcsCustom) {
        Start = GradientColorStop();
        Stop = GradientColorStart();
        return;
    }
    TColor third;
    // The scheme yields three colours. Only the first two are used as the gradient.
    GetSchemeBarColors(GradientColorStyle(), Start, Stop, third);
}

void TQxStatusBar::Paint() {
    TCanvas* c = Canvas();
    // The themed path paints the background and the caption itself, calls OnPaint, and never
    // reaches the base Paint.
    if (VisualStyle() == vsWinXP && ThemeServices()->ThemesEnabled()) {
        const TThemedElementDetails background{teStatus, SP_BACKGROUND, 0};
        ThemeServices()->DrawElement(c->Handle(), background, {0, 0, Width(), Height()});
        if (FSimpleStatus && !FSimpleCaption.empty())
            ThemeServices()->DrawText(c->Handle(), background, FSimpleCaption, PanelClientRect(),
                                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (OnPaint) OnPaint(this);
        return;
    }
    TQxCustomPanel::Paint();
    if (!FSimpleStatus) return;
    TRect r = PanelClientRect();
    // The frame and caption area sit one pixel above the rectangle's bottom. The caption is then
    // drawn one pixel inside the frame.
    r.Bottom -= 1;
    DrawSimpleFrame(r);
    InflateRect(r, -1, -1);
    if (FSimpleCaption.empty()) return;
    c->SetFont(Font());
    c->Brush()->SetStyle(bsClear);
    const Integer h = c->TextHeight("Pp");
    // The text is centred vertically. For example, a 15-pixel rectangle with 13-pixel text starts
    // one pixel below r.Top. It is indented 2 pixels and clipped to r.
    c->TextRect(r, r.Left + 2, r.Top + (r.Height() - h) / 2, FSimpleCaption);
    // The brush is restored to solid, so later fills on this canvas are not transparent.
    c->Brush()->SetStyle(bsSolid);
}

// The classic simple frame: flat lines with open corners, or a style frame.
//
//   .FFFFFFF.
//   F.......F
//   F.......F
//   .FFFFFFF.
void TQxStatusBar::DrawSimpleFrame(const TRect& R) {
    TCanvas* c = Canvas();
    if (VisualStyle() == vsWinXP && ThemeServices()->ThemesEnabled()) {
        ThemeServices()->DrawElement(c->Handle(), {teStatus, SP_PANE, 0}, R);
        return;
    }
    // Styles that are neither themed XP nor classic draw no frame.
    if (VisualStyle() != vsClassic) return;
    c->Pen()->SetWidth(1);
    if (FSimpleFrameStyle != fsFlat) {
        PaintStyleFrame(c, R, FSimpleFrameStyle);
        return;
    }
    c->Pen()->SetColor(AdjustColorLuminance(FlatColor(), FlatColorAdjustment()));
    auto line = [&](Integer X1, Integer Y1, Integer X2, Integer Y2) {
        c->MoveTo(X1, Y1);
        c->LineTo(X2, Y2);
    };
    line(R.Left, R.Top + 1, R.Left, R.Bottom - 1);
    line(R.Left + 1, R.Top, R.Right - 1, R.Top);
    line(R.Right - 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    line(R.Left + 1, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
}

void TQxStatusBar::DrawSizeGrip(HDC DC, const TRect& R) {
    if (VisualStyle() == vsWinXP && ThemeServices()->ThemesEnabled()) {
        // The themed gripper gets a 20-pixel-wide strip at the right edge, wider than the 13-pixel
        // hit area.
        ThemeServices()->DrawElement(DC, {teStatus, SP_GRIPPER, 0}, {R.Right - 20, R.Top, R.Right, R.Bottom});
        return;
    }
    TColor light = clBtnHighlight, dark = clBtnShadow;
    if (VisualStyle() == vsGradient) {
        TColor first;
        // In the gradient style, the scheme's second and third colours replace the button
        // highlight and shadow.
        GetSchemeBarColors(GradientColorStyle(), first, light, dark);
    }
    TCanvas* c = FGripCanvas.get();
    // The grip canvas borrows the given DC for the drawing and is detached at the end. The DC
    // stays the caller's.
    c->SetHandle(DC);
    auto dots = [&](TColor Color, Integer r, Integer b) {
        c->Pen()->SetColor(Color);
        c->Brush()->SetColor(Color);
        c->Brush()->SetStyle(bsSolid);
        // Six 2x2 squares form a staircase triangle. With r=100 and b=50, the corner square covers
        // x 96–98 and y 46–48.
        for (const TRect& d : {TRect(r - 4, b - 12, r - 2, b - 10), TRect(r - 4, b - 8, r - 2, b - 6),
                               TRect(r - 4, b - 4, r - 2, b - 2), TRect(r - 8, b - 8, r - 6, b - 6),
                               TRect(r - 8, b - 4, r - 6, b - 2), TRect(r - 12, b - 4, r - 10, b - 2)})
            c->FillRect(d);
    };
    dots(light, R.Right - 1, R.Bottom);
    // The dark pass is offset one pixel left and up, so each light square shows as a highlight
    // under its dark one.
    dots(dark, R.Right - 2, R.Bottom - 1);
    c->SetHandle(nullptr);
}

// After the bar and its panes are painted the grip goes over them.
void TQxStatusBar::PaintGrip(HDC DC) {
    UpdateSizeGripUsable();
    // The grip is painted only when it is both shown and usable, the same test InSizeGrip uses.
    if (!FShowSizeGrip || !FGripUsable) return;
    TRect r = PanelClientRect();
    r.Bottom -= 1;
    // TSavedDC restores the DC state after drawing, because the caller still owns the DC.
    TSavedDC saved(DC);
    DrawSizeGrip(DC, r);
}

void TQxStatusBar::Resize() {
    TQxCustomPanel::Resize();
    if (Width() < 50) return; // the last width stays for the next resize
    // The first accepted resize only records the width, so panes keep their design widths.
    if (FFirstResize) {
        FDelta = 0;
        FLastWidth = Width();
        FFirstResize = false;
    } else {
        FDelta = Width() - FLastWidth;
    }
    if (FAutoScalePanes && ControlCount() > 0 && FDelta != 0) {
        TAlignLock lock(this);
        const Integer count = ControlCount();
        for (Integer i = 0; i < count; ++i) {
            TControl* child = Controls(i);
            // Each child gains in proportion to its share of the old width. For example, from 200
            // to 300 pixels a 50-pixel pane gains 25.
            const double fraction = FLastWidth > 0 ? static_cast<double>(child->Width()) / FLastWidth : 1.0 / count;
            // Nearest, ties to even.
            child->SetWidth(child->Width() + static_cast<Integer>(std::nearbyint(FDelta * fraction)));
        }
    }
    // FLastWidth is updated even when no pane was scaled, so the next delta counts from the
    // current width.
    FLastWidth = Width();
}

void TQxStatusBar::WndProc(TMessage& Message) {
    if (Message.Msg == WM_LBUTTONDOWN && InSizeGrip(LParamToPoint(Message.LParam))) {
        // Capture is released before the form takes the system size command, so the resize loop
        // gets the mouse. The press is not passed to the base class.
        ReleaseCapture();
        if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_SYSCOMMAND, SizeFromBottomRight);
        return;
    }
    if (Message.Msg == WM_SETCURSOR && InSizeGrip(CursorPosition())) {
        ::SetCursor(Screen->Cursors(crSizeNWSE));
        // A non-zero result tells the system the cursor has been set, so the base class does not
        // reset it.
        Message.Result = 1;
        return;
    }
    TQxCustomPanel::WndProc(Message);
}

void TQxStatusBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST:
        // The point in the bar's client coordinates: the grip sizes the form.
        Message.Result = InSizeGrip(LParamToPoint(Message.LParam)) ? HTBOTTOMRIGHT : HTCLIENT;
        return;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        TQxCustomPanel::Dispatch(Message);
        // A zero WParam means there is no DC for the grip, so only the base paint runs.
        if (Message.WParam) PaintGrip(reinterpret_cast<HDC>(Message.WParam));
        return;
    case CM_CONTROLCHANGE:
        // A child that leaves the bar, freed or moved elsewhere, is forgotten:
        // a pane made later at its address is a new one.
        if (Message.LParam == 0)
            std::erase_if(FShownBeforeSimple,
                          [&](const auto& e) { return reinterpret_cast<WPARAM>(e.first) == Message.WParam; });
        TQxCustomPanel::Dispatch(Message);
        return;
    default:
        TQxCustomPanel::Dispatch(Message);
        return;
    }
}

const TClassInfo& TQxStatusBar::ClassInfo() {
    // The class information is built and registered once, on the first call.
    static const TClassInfo& info = [&]() -> const TClassInfo& {
        using T = TQxStatusBar;
        TClassBuilder<T> b("TQxStatusBar", &TQxCustomPanel::ClassInfo());
        PublishPanelProperties(b);
        b.Qualify("Align").Default(alBottom);
        // The three nullopt arguments give the published border properties no stored default here.
        PublishPanelBorders(b, std::nullopt, std::nullopt, std::nullopt);
        b.Property("AutoScalePanes", &T::AutoScalePanes, &T::SetAutoScalePanes)
            .Default(false)
            .Property("AutoStyle", &T::AutoStyle, &T::SetAutoStyle)
            .Default(true)
            .Property("ShowSizeGrip", &T::ShowSizeGrip, &T::SetShowSizeGrip)
            .Default(true)
            .Property("SimpleCaption", &T::SimpleCaption, &T::SetSimpleCaption)
            .Property("SimpleFrameStyle", &T::SimpleFrameStyle, &T::SetSimpleFrameStyle, FrameStyleTypeInfo())
            .Default(fsFlat)
            .Property("SimpleStatus", &T::SimpleStatus, &T::SetSimpleStatus)
            .Default(false);
        return b.Register();
    }();
    return info;
}
