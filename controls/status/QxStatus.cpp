/*
 * Status-bar panes drawn as graphic controls. TQxCustomStatusPane paints a frame and a caption,
 * can size itself to its caption, blinks its text colour on QM_BLINK messages, shows hint-action
 * text when AutoHint is set, and follows a frame controller. Paint runs DrawFrame, then
 * DrawCaption inside the rect from GetInteriorRect. TQxCustomGlyphStatus shrinks that rect to make
 * room for a picture, taken from a bitmap strip or an image list, and draws it after the caption.
 * Width changes always go through AdjustSize and GetAutoWidth, which the glyph pane extends. The
 * ClassInfo functions publish both pane kinds with their defaults and storage rules.
 */
#include "controls/status/QxStatus.h"
#include "controls/status/QxStatusBar.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/gui/controls/Themes.h"

#include <cstdlib>

namespace {

// The status bar's themed background, placed so that the part under the
// pane lands on the pane's canvas.
void DrawBarBackgroundUnder(TControl* Pane, TQxStatusBar* Bar, HDC DC, const TRect& Clip) {
    // The guard restores the DC, so the clip set below does not outlive the call.
    TSavedDC saved(DC);
    IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    // The bar's whole rect, shifted by the pane's position. For example, a pane at (120,2) on a
    // 400x22 bar draws into (-120,-2,280,20), so the clip shows only the part under the pane.
    ThemeServices()->DrawElement(
        DC, {teStatus, SP_BACKGROUND, 0},
        {-Pane->Left(), -Pane->Top(), Bar->Width() - Pane->Left(), Bar->Height() - Pane->Top()});
}

} // namespace

// ================================================================ TQxCustomStatusPane

TQxCustomStatusPane::TQxCustomStatusPane(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Panes start without csOpaque, matching the Transparent default of true.
    FControlStyle >> csOpaque;
    SetBounds(Left(), Top(), 100, 20);
    SetParentColor(true);
    FFillColor = Color();
    // The font colour is the one restored when blinking stops or a blink turns off.
    FSavedColor = Font()->Color();
    FCurrentColor = FSavedColor;
    FLinks.JoinBlinkList();
}

TQxCustomStatusPane::~TQxCustomStatusPane() = default;

TQxStatusBar* TQxCustomStatusPane::StatusBar() const {
    // Null unless the parent is a TQxStatusBar; every use of the bar checks for that.
    return dynamic_cast<TQxStatusBar*>(Parent());
}

bool TQxCustomStatusPane::Themed() const {
    TQxStatusBar* bar = StatusBar();
    // Themed drawing needs a parent bar in vsWinXP style and themes that are enabled.
    return bar && bar->VisualStyle() == vsWinXP && ThemeServices()->ThemesEnabled();
}

Integer TQxCustomStatusPane::FrameInset() const {
    // The pixels the frame takes inside BorderWidth: 0, 1 or 2 by style, with 2 for every style
    // not listed.
    switch (FFrameStyle) {
    case fsNone:
    case fsFlatRounded:
        return 0;
    case fsFlat:
    case fsStatus:
    case fsPopup:
        return 1;
    default:
        return 2;
    }
}

void TQxCustomStatusPane::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}
void TQxCustomStatusPane::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    // AdjustSize does nothing unless AutoSize is on, so turning AutoSize off keeps the current
    // width.
    AdjustSize();
}
void TQxCustomStatusPane::SetDefaultWidth(Integer Value) {
    if (Value == FDefaultWidth) return;
    FDefaultWidth = Value;
    AdjustSize();
}
void TQxCustomStatusPane::SetBlinkColor(TColor Value) {
    if (Value == FBlinkColor) return;
    FBlinkColor = Value;
    Invalidate();
}
void TQxCustomStatusPane::SetBlinking(bool Value) {
    if (Value == FBlinking) return;
    FBlinking = Value;
    // Turning blinking off restores the font colour at once; turning it on waits for the next
    // QM_BLINK.
    if (!Value) {
        FCurrentColor = FSavedColor;
        Repaint();
    }
}
void TQxCustomStatusPane::SetBorderWidth(Integer Value) {
    if (Value == FBorderWidth) return;
    FBorderWidth = Value;
    Invalidate();
}
void TQxCustomStatusPane::SetCaption(const String& Value) {
    // Invalidating and resizing happen in the CM_TEXTCHANGED handler.
    SetText(Value); // CM_TEXTCHANGED when the text differs
}
void TQxCustomStatusPane::SetCaptionOffset(Integer Value) {
    if (Value == FCaptionOffset) return;
    FCaptionOffset = Value;
    Invalidate();
    AdjustSize();
}
void TQxCustomStatusPane::SetFillColor(TColor Value) {
    if (Value == FFillColor) return;
    FFillColor = Value;
    // An explicit fill colour ends following the parent.
    FParentFillColor = false;
    Invalidate();
}
void TQxCustomStatusPane::SetParentFillColor(bool Value) {
    if (Value == FParentFillColor) return;
    FParentFillColor = Value;
    // The CM_PARENTCOLORCHANGED handler then copies Color into the fill colour. This is skipped
    // while streaming or without a parent.
    if (Parent() && !HasState(csReading)) Perform(CM_PARENTCOLORCHANGED);
}
void TQxCustomStatusPane::SetFlatColor(TColor Value) {
    if (Value == FFlatColor) return;
    FFlatColor = Value;
    Invalidate();
}
void TQxCustomStatusPane::SetFlatColorAdjustment(Integer Value) {
    if (Value == FFlatColorAdjustment) return;
    FFlatColorAdjustment = Value;
    Invalidate();
}
void TQxCustomStatusPane::SetFrameStyle(TFrameStyle Value) {
    if (Value == FFrameStyle) return;
    FFrameStyle = Value;
    Invalidate();
}
void TQxCustomStatusPane::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    // Transparent panes drop csOpaque so the parent paints beneath them; opaque panes add it back.
    if (Value)
        FControlStyle >> csOpaque;
    else
        FControlStyle << csOpaque;
    Invalidate();
}

Integer TQxCustomStatusPane::GetAutoWidth() {
    const String text = Caption();
    // An empty caption gives DefaultWidth, which is 40 by default.
    if (text.empty()) return FDefaultWidth;
    TRect r{0, 0, 0, 0};
    TCanvas* c = MeasureCanvas(Font());
    DrawTextOnCanvas(c, text, r, DT_EXPANDTABS | DT_CALCRECT | DT_NOPREFIX);
    // A caption 50 pixels wide with BorderWidth 1 and CaptionOffset 2 gives 50+2+2+6 = 60.
    return r.Width() + 2 * FBorderWidth + FCaptionOffset + 6;
}

void TQxCustomStatusPane::AdjustSize() {
    // Skipped while loading or reading; Loaded calls it once the properties are in.
    if (HasState(csLoading) || HasState(csReading) || !FAutoSize) return;
    SetWidth(GetAutoWidth());
}

void TQxCustomStatusPane::GetInteriorRect(TRect& Rect) {
    Rect = ClientRect();
    const Integer inset = FBorderWidth + FrameInset();
    // For a 100x20 pane with BorderWidth 1 in fsFlat, the interior is (2,2,98,18).
    InflateRect(Rect, -inset, -inset);
}

// The frame: the themed pane, a separator on a gradient bar (not before
// the first pane), a style frame, or flat lines with open corners.
void TQxCustomStatusPane::DrawFrame() {
    TCanvas* c = Canvas();
    if (Themed()) {
        // Themed panes get only the themed pane element; no fill and no lines are drawn.
        ThemeServices()->DrawElement(c->Handle(), {teStatus, SP_PANE, 0}, ClientRect());
        return;
    }
    TRect r{0, 0, Width(), Height()};
    if (!FTransparent) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    c->Pen()->SetWidth(1);
    InflateRect(r, -FBorderWidth, -FBorderWidth);
    auto line = [&](Integer X1, Integer Y1, Integer X2, Integer Y2) {
        c->MoveTo(X1, Y1);
        c->LineTo(X2, Y2);
    };
    if (TQxStatusBar* bar = StatusBar(); bar && bar->VisualStyle() == vsGradient) {
        TRect area = bar->ClientRect();
        bar->AdjustClientRect(area);
        // Returning before any line leaves the leftmost pane without a separator.
        if (Left() <= area.Left) return; // the first pane, at the left of the bar's client area
        TColor first, second, third;
        GetSchemeBarColors(bar->GradientColorStyle(), first, second, third);
        c->Pen()->SetColor(third);
        line(r.Left, r.Top + 1, r.Left, r.Bottom - 1);
        return;
    }
    if (FFrameStyle != fsFlat) {
        PaintStyleFrame(c, r, FFrameStyle);
        return;
    }
    // The flat colour is shifted in luminance by FlatColorAdjustment (30 by default) before the
    // four lines are drawn.
    c->Pen()->SetColor(AdjustColorLuminance(FFlatColor, FFlatColorAdjustment));
    line(r.Left, r.Top + 1, r.Left, r.Bottom - 1);
    line(r.Left + 1, r.Top, r.Right - 1, r.Top);
    line(r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    line(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
}

void TQxCustomStatusPane::DrawCaption(const String& Text) {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    // FCurrentColor is either the blink colour or the saved font colour, depending on the blink
    // phase.
    c->Font()->SetColor(FCurrentColor);
    TRect r;
    GetInteriorRect(r);
    TAlignment align = FAlignment;
    // Right-to-left swaps left and right justification; centred text stays centred.
    if (UseRightToLeftAlignment() && align != taCenter)
        align = align == taLeftJustify ? taRightJustify : taLeftJustify;
    Integer x;
    switch (align) {
    case taLeftJustify:
        SetTextAlign(c->Handle(), TA_LEFT);
        // With interior (2,2,98,18) and CaptionOffset 2, left text starts at x 5, right text ends
        // at x 95, and centred text is anchored at x 50.
        x = r.Left + FCaptionOffset + 1;
        break;
    case taRightJustify:
        SetTextAlign(c->Handle(), TA_RIGHT);
        x = r.Right - FCaptionOffset - 1;
        break;
    default:
        SetTextAlign(c->Handle(), TA_CENTER);
        x = r.Left + r.Width() / 2;
        break;
    }
    // Centred vertically on the height of "Pp".
    const Integer y = r.Top + (r.Height() - c->TextHeight("Pp")) / 2;
    if (Themed()) {
        // Themed panes repaint the bar background under the interior before the text is drawn with
        // a clear brush.
        DrawBarBackgroundUnder(this, StatusBar(), c->Handle(), r);
        c->Brush()->SetStyle(bsClear);
    } else if (FTransparent) {
        c->Brush()->SetStyle(bsClear);
    } else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(FFillColor);
    }
    // A disabled pane draws grey text, whatever the blink phase.
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->TextRect(r, x, y, Text);
    // The canvas state is set back, since the glyph paint and the next frame draw use the same
    // canvas.
    SetTextAlign(c->Handle(), TA_LEFT);
    c->Brush()->SetStyle(bsSolid);
}

void TQxCustomStatusPane::Paint() {
    DrawFrame();
    DrawCaption(Caption());
}

void TQxCustomStatusPane::FrameControllerChanged() {
    TQxFrameController* fc = FrameController();
    if (!fc || !fc->FrameVisible()) return;
    // Each controller property is taken only when FLinks accepts it.
    if (FLinks.Accepts(fcpFrameStyle)) SetFrameStyle(fc->FrameStyle());
    if (FLinks.Accepts(fcpFrameColor)) {
        // The flat colour is written directly, without its setter, and a zero adjustment makes the
        // controller's colour show unchanged.
        FFlatColor = fc->FrameColor();
        FFlatColorAdjustment = 0;
    }
    if (FLinks.Accepts(fcpColor)) SetFillColor(fc->Color());
    if (FLinks.Accepts(fcpParentColor)) SetParentColor(fc->ParentColor());
    // One invalidate covers the fields written directly.
    Invalidate();
}

void TQxCustomStatusPane::Blink(bool State) {
    FCurrentColor = State ? FBlinkColor : FSavedColor;
    // Refresh repaints at once, so each blink phase shows immediately.
    Refresh();
}

bool TQxCustomStatusPane::IsUnderSizeGrip(const TRect& Rect) {
    TQxStatusBar* bar = StatusBar();
    // Returns false with no bar, with the grip hidden, or when SizeGripUsable reports false.
    if (!bar || !bar->ShowSizeGrip() || !bar->SizeGripUsable()) return false;
    // In the bar's coordinates: the pane's right edge reaches the grip.
    return Left() + Rect.Right > bar->SizeGripRect().Left;
}

// With AutoHint off, the hint is refused and ExecuteAction passes the action to the base class.
bool TQxCustomStatusPane::ExecuteHint(const String& HintText) {
    if (!FAutoHint) return false;
    SetCaption(HintText);
    return true;
}

bool TQxCustomStatusPane::ExecuteAction(TBasicAction* Action) {
    if (auto* hint = dynamic_cast<THintAction*>(Action); hint && ExecuteHint(hint->Hint())) return true;
    return TGraphicControl::ExecuteAction(Action);
}

void TQxCustomStatusPane::Loaded() {
    TGraphicControl::Loaded();
    // A pane not following the parent colour is made opaque.
    if (!ParentColor()) SetTransparent(false);
    // Picked up here because CM_FONTCHANGED skips this during loading.
    FSavedColor = Font()->Color();
    FCurrentColor = FSavedColor;
    AdjustSize();
}

void TQxCustomStatusPane::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // FLinks sees removals too, so it can drop references to freed components.
    FLinks.Notification(AComponent, Operation);
}

void TQxCustomStatusPane::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case QM_GETBLINKING:
        // Answers 1 while blinking is on and 0 otherwise.
        Message.Result = FBlinking ? 1 : 0;
        return;
    case QM_BLINK:
        // A non-zero WParam shows the blink colour; zero shows the saved one. The message is
        // ignored while blinking is off.
        if (FBlinking) Blink(Message.WParam != 0);
        return;
    case CM_TEXTCHANGED:
        TGraphicControl::Dispatch(Message);
        Invalidate();
        AdjustSize();
        return;
    case CM_FONTCHANGED:
        TGraphicControl::Dispatch(Message);
        if (!HasState(csLoading)) {
            FSavedColor = Font()->Color();
            // During a blink the new colour is saved but not shown until the phase changes.
            if (!FBlinking) FCurrentColor = FSavedColor;
            AdjustSize();
        }
        return;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TGraphicControl::Dispatch(Message);
        // The fill colour tracks Color only while ParentFillColor is set.
        if (FParentFillColor) FFillColor = Color();
        Invalidate();
        return;
    case CM_MOUSEENTER:
        TGraphicControl::Dispatch(Message);
        // The handlers run from copies: either may free the pane.
        if (TNotifyEvent handler = OnMouseEnter; handler && !HasState(csDesigning)) handler(this);
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(Message);
        // The leave handler runs at design time as well.
        if (TNotifyEvent handler = OnMouseLeave) handler(this);
        return;
    case CM_HITTEST: {
        TGraphicControl::Dispatch(Message);
        // Over a status bar's usable grip the press is the bar's: the bar's
        // own hit test (in its coordinates) decides.
        const TPoint p = LParamToPoint(Message.LParam);
        TQxStatusBar* bar = StatusBar();
        if (bar && IsUnderSizeGrip(ClientRect())) {
            // Pane coordinates plus the pane's position are bar coordinates. For example, (95,15)
            // in a pane at (300,2) becomes (395,17).
            const TPoint inBar{p.X + Left(), p.Y + Top()};
            // Where the bar reports its bottom-right grip, the pane reports HTNOWHERE so the press
            // goes to the bar.
            if (bar->Perform(WM_NCHITTEST, 0, PointToLParam(inBar)) == HTBOTTOMRIGHT) Message.Result = HTNOWHERE;
        }
        return;
    }
    default:
        TGraphicControl::Dispatch(Message);
        return;
    }
}

// ================================================================ TQxCustomGlyphStatus

const TTypeInfo* GlyphAlignmentTypeInfo() {
    // The enum is registered once, on the first call.
    static const TTypeInfo* type = RegisterEnumType<TGlyphAlignment>("TGlyphAlignment", {"gaLeft", "gaRight"});
    return type;
}

TQxCustomGlyphStatus::TQxCustomGlyphStatus(TComponent* AOwner)
    : TQxCustomStatusPane(AOwner), FGlyph(std::make_unique<TBitmap>()), FImageChangeLink(std::make_unique<TChangeLink>()) {
    FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
    FImageChangeLink->OnChange = [this](TObject* Sender) {
        // Changes from any other sender are ignored.
        if (Sender == FImages) Repaint(); // at once, as a bitmap button does
    };
}

TQxCustomGlyphStatus::~TQxCustomGlyphStatus() = default;

void TQxCustomGlyphStatus::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
}

void TQxCustomGlyphStatus::GlyphChanged() {
    // The cell count is read from a strip whose width is a whole multiple of its height. 64x16
    // gives 4, 80x16 gives 5, which is then forced to 1, and 40x16 leaves NumGlyphs as it was.
    if (FGlyph->Height() != 0 && FGlyph->Width() % FGlyph->Height() == 0) {
        Integer n = FGlyph->Width() / FGlyph->Height();
        if (n < 1 || n > 4) n = 1;
        FNumGlyphs = n;
    }
    Invalidate();
    AdjustSize();
}

void TQxCustomGlyphStatus::SetGlyphAlignment(TGlyphAlignment Value) {
    if (Value == FGlyphAlignment) return;
    FGlyphAlignment = Value;
    Invalidate();
}
void TQxCustomGlyphStatus::SetGlyphOffset(Integer Value) {
    if (Value == FGlyphOffset) return;
    FGlyphOffset = Value;
    Invalidate();
    AdjustSize();
}
void TQxCustomGlyphStatus::SetNumGlyphs(Integer Value) {
    // Limited to 1..4, the range GlyphChanged also accepts.
    if (Value < 1) Value = 1;
    if (Value > 4) Value = 4;
    if (Value == FNumGlyphs) return;
    FNumGlyphs = Value;
    Invalidate();
}
void TQxCustomGlyphStatus::SetShowGlyph(bool Value) {
    if (Value == FShowGlyph) return;
    FShowGlyph = Value;
    Invalidate();
    AdjustSize();
}
void TQxCustomGlyphStatus::SetImageIndex(Integer Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    Invalidate();
}
void TQxCustomGlyphStatus::SetDisabledIndex(Integer Value) {
    if (Value == FDisabledIndex) return;
    FDisabledIndex = Value;
    Invalidate();
}
void TQxCustomGlyphStatus::SetImages(TCustomImageList* Value) {
    LinkImageList(this, FImages, Value, FImageChangeLink.get());
    Invalidate();
}

void TQxCustomGlyphStatus::Notification(TComponent* AComponent, TOperation Operation) {
    TQxCustomStatusPane::Notification(AComponent, Operation);
    // A freed image list is unlinked through the setter.
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

TGlyphAlignment TQxCustomGlyphStatus::EffectiveAlignment() const {
    if (!UseRightToLeftAlignment()) return FGlyphAlignment;
    // Right-to-left swaps the picture's side.
    return FGlyphAlignment == gaLeft ? gaRight : gaLeft;
}

TSize TQxCustomGlyphStatus::PictureSize() const {
    // An image list with an index set wins. Otherwise the picture is one cell of the strip: 64x16
    // with NumGlyphs 4 gives 16x16.
    if (FImages && FImageIndex != -1) return {FImages->Width(), FImages->Height()};
    return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

void TQxCustomGlyphStatus::GetInteriorRect(TRect& Rect) {
    TQxCustomStatusPane::GetInteriorRect(Rect);
    if (!FShowGlyph) return;
    // With interior (2,2,98,18), a 16-pixel picture and GlyphOffset 2, a left picture moves the
    // interior's left edge to 20.
    const Integer take = PictureSize().cx + FGlyphOffset;
    if (EffectiveAlignment() == gaLeft)
        Rect.Left += take;
    else
        Rect.Right -= take;
}

Integer TQxCustomGlyphStatus::GetAutoWidth() {
    // GlyphOffset is added even when the glyph is hidden; the picture width only when it is shown.
    Integer w = TQxCustomStatusPane::GetAutoWidth() + FGlyphOffset;
    if (FShowGlyph) w += PictureSize().cx;
    return w;
}

// The picture sits GlyphOffset inside the frame, on either side, and is cut
// (never squashed) to the interior's height:
//
//   gaLeft:  |frame|GlyphOffset|picture|text ...              |frame|
//   gaRight: |frame|              ... text|picture|GlyphOffset|frame|
TRect TQxCustomGlyphStatus::PictureRect() {
    TRect interior;
    GetInteriorRect(interior);
    const TSize size = PictureSize();
    // The picture keeps its width but is cut to the interior height.
    const Integer gh = std::min<Integer>(size.cy, interior.Height());
    const Integer k = FrameInset();
    // For a 100x20 pane with BorderWidth 1, fsFlat, offset 2 and a 16x16 picture, x is 4 on the
    // left or 80 on the right. y is 1 + |20-16-1-1|/2 = 2.
    const Integer x = EffectiveAlignment() == gaLeft ? FGlyphOffset + BorderWidth() + k
                                                     : Width() - BorderWidth() - k - FGlyphOffset - size.cx;
    const Integer y = BorderWidth() + std::abs(Height() - gh - BorderWidth() - 1) / 2;
    return {x, y, x + size.cx, y + gh};
}

void TQxCustomGlyphStatus::Paint() {
    TQxCustomStatusPane::Paint();
    if (!FShowGlyph) return;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    TRect interior, whole;
    GetInteriorRect(interior);
    TQxCustomStatusPane::GetInteriorRect(whole);
    const TRect p = PictureRect();
    // DrawCaption filled only the reduced interior, so the picture's strip is filled here, unless
    // the pane is themed or transparent.
    if (!Themed() && !Transparent()) {
        // The picture's side of the interior takes the fill colour.
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(FillColor());
        if (EffectiveAlignment() == gaLeft)
            c->FillRect({whole.Left, whole.Top, interior.Left, whole.Bottom});
        else
            c->FillRect({interior.Right, whole.Top, whole.Right, whole.Bottom});
    }
    // The image list wins when an index is set; otherwise an empty bitmap draws nothing.
    if (FImages && FImageIndex != -1)
        DrawImage(p);
    else if (!FGlyph->Empty())
        DrawGlyph(p);
}

void TQxCustomGlyphStatus::DrawGlyph(const TRect& P) {
    if (P.IsEmpty()) return;
    // The second cell is the disabled picture, used only when the strip has at least two cells.
    const Integer index = FNumGlyphs >= 2 && !Enabled() ? 1 : 0;
    const Integer w = P.Width(), h = P.Height();
    // The buffer starts with what is already on the canvas under the picture, so the bitmap's
    // transparent pixels show that background. The result is then copied back in one draw.
    TBitmap buffer(w, h);
    buffer.Canvas()->Brush()->SetColor(FillColor());
    buffer.Canvas()->FillRect({0, 0, w, h});
    buffer.Canvas()->CopyRect({0, 0, w, h}, Canvas(), P);
    // The top of the image, cut to the height there is.
    PaintBitmapTransparent(buffer.Canvas(), FGlyph.get(), {0, 0, w, h}, FGlyph->TransparentColor(),
                           {index * w, 0, index * w + w, h});
    Canvas()->Draw(P.Left, P.Top, &buffer);
}

void TQxCustomGlyphStatus::DrawImage(const TRect& P) {
    if (!FImages) return;
    if (FDisabledIndex == -1) {
        // Without a DisabledIndex, ImageIndex is drawn and Enabled() is passed as the list's
        // enabled flag.
        if (FImageIndex != -1) FImages->Draw(Canvas(), P.Left, P.Top, FImageIndex, Enabled());
        return;
    }
    // With a DisabledIndex, a disabled pane draws that image instead, passing true as the list's
    // enabled flag; an index of -1 draws nothing.
    const Integer index = Enabled() ? FImageIndex : FDisabledIndex;
    if (index != -1) FImages->Draw(Canvas(), P.Left, P.Top, index, true);
}

// ================================================================ published

namespace {

// Shared by both published pane classes, so TQxStatusPane and TQxGlyphStatus stream the same pane
// properties.
template <class T> void PublishPaneProperties(TClassBuilder<T>& b) {
    RegisterControlTypes();
    b.Property("Alignment", &T::Alignment, &T::SetAlignment)
        .Default(taLeftJustify)
        .Property("AutoSize", &T::AutoSize, &T::SetAutoSize)
        .Default(false)
        .Property("AutoHint", &T::AutoHint, &T::SetAutoHint)
        .Default(false)
        .Property("DefaultWidth", &T::DefaultWidth, &T::SetDefaultWidth)
        .Default(40)
        .Property("BlinkColor", &T::BlinkColor, &T::SetBlinkColor, ColorTypeInfo())
        .Default(clHighlight)
        .Property("Blinking", &T::Blinking, &T::SetBlinking)
        .Default(false)
        .Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth)
        .Default(1)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("CaptionOffset", &T::CaptionOffset, &T::SetCaptionOffset)
        .Default(2)
        .Property("FillColor", &T::FillColor, &T::SetFillColor, ColorTypeInfo())
        .Stored([](const T* c) { return !c->ParentFillColor() && !FrameControllerGoverns(c, fcpColor); })
        .Property("ParentFillColor", &T::ParentFillColor, &T::SetParentFillColor)
        .Default(true)
        .Property("FlatColor", &T::FlatColor, &T::SetFlatColor, ColorTypeInfo())
        .Default(clBtnShadow)
        .Stored(StoredUnlessGoverned<T>(fcpFrameColor))
        .Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment)
        .Default(30)
        .Stored(StoredUnlessGoverned<T>(fcpFrameColor))
        .Property("FrameStyle", &T::FrameStyle, &T::SetFrameStyle, FrameStyleTypeInfo())
        .Default(fsFlat)
        .Stored(StoredUnlessGoverned<T>(fcpFrameStyle))
        .Property("Transparent", &T::Transparent, &T::SetTransparent)
        .Default(true)
        .Event("OnMouseEnter", &T::OnMouseEnter)
        .Event("OnMouseLeave", &T::OnMouseLeave);
    PublishFrameController(b);
    PublishBlinkIntervals(b);
    PublishControlProperties(b, {"Align", "Anchors", "Color", "Constraints", "DragCursor", "DragKind",
                                 "DragMode", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint",
                                 "PopupMenu", "ShowHint", "Visible", "OnClick", "OnContextPopup", "OnDblClick",
                                 "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown",
                                 "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"});
    // ParentColor defaults to true here and is not stored while the frame controller governs it.
    b.Qualify("ParentColor").Default(true).Stored(StoredUnlessGoverned<T>(fcpParentColor));
}

} // namespace

const TClassInfo& TQxCustomStatusPane::ClassInfo() {
    // Built and registered once, on the first call, through the function-local static.
    static const TClassInfo& info =
        TClassBuilder<TQxCustomStatusPane>("TQxCustomStatusPane", &TGraphicControl::ClassInfo()).Register();
    return info;
}

const TClassInfo& TQxStatusPane::ClassInfo() {
    static const TClassInfo& info = [&]() -> const TClassInfo& {
        TClassBuilder<TQxStatusPane> b("TQxStatusPane", &TQxCustomStatusPane::ClassInfo());
        PublishPaneProperties(b);
        return b.Register();
    }();
    return info;
}

const TClassInfo& TQxCustomGlyphStatus::ClassInfo() {
    static const TClassInfo& info =
        TClassBuilder<TQxCustomGlyphStatus>("TQxCustomGlyphStatus", &TQxCustomStatusPane::ClassInfo()).Register();
    return info;
}

const TClassInfo& TQxGlyphStatus::ClassInfo() {
    static const TClassInfo& info = [&]() -> const TClassInfo& {
        using T = TQxGlyphStatus;
        TClassBuilder<T> b("TQxGlyphStatus", &TQxCustomGlyphStatus::ClassInfo());
        // The glyph pane publishes every plain pane property first, then its picture properties.
        PublishPaneProperties(b);
        b.Property("Glyph", &T::Glyph, nullptr)
            .Property("GlyphAlignment", &T::GlyphAlignment, &T::SetGlyphAlignment, GlyphAlignmentTypeInfo())
            .Default(gaLeft)
            .Property("GlyphOffset", &T::GlyphOffset, &T::SetGlyphOffset)
            .Default(2)
            .Property("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs)
            .Default(1)
            .Property("ShowGlyph", &T::ShowGlyph, &T::SetShowGlyph)
            .Default(true)
            .Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex)
            .Default(-1)
            .Property("DisabledIndex", &T::DisabledIndex, &T::SetDisabledIndex)
            .Default(-1)
            .Property("Images", &T::Images, &T::SetImages);
        return b.Register();
    }();
    return info;
}
