/*
 * Draws a label whose caption can be flat, turned by an angle, or laid character by character
 * along an arc, with raised, recessed or shadowed text, inner and outer frames on chosen sides, a
 * fly-by colour under the mouse and a blink colour. Setters store a field, then either repaint or,
 * for frame settings, resize through AdjustBounds. AdjustBounds measures the text and adds
 * borders, margins, shadow and rotation via ExtendTextBounds. Paint draws the frame, fills the
 * inside and hands over to the flat or the curved text painter, while Dispatch handles blink,
 * font, mouse and colour messages. A frame controller can overwrite frame fields, and a URL
 * subclass opens its target through the shell when clicked.
 */
#include "controls/label/QxLabel.h"

#include "platform/gui/controls/Screen.h"
#include "platform/sys/Shell.h"
#include "platform/rtl/Guards.h"

#include <cmath>
#include <numbers>

namespace {

// To the nearest integer, halves to even.
Integer Nearest(double X) {
    return static_cast<Integer>(std::nearbyint(X));
}

// Moves each listed edge inward by Amount, so the rect narrows only from the sides named.
void ShrinkRectBySides(TRect& R, TSides Sides, Integer Amount) {
    if (Sides.Contains(sdLeft)) R.Left += Amount;
    if (Sides.Contains(sdTop)) R.Top += Amount;
    if (Sides.Contains(sdRight)) R.Right -= Amount;
    if (Sides.Contains(sdBottom)) R.Bottom -= Amount;
}

// S holds a size with its origin at the top-left, so every side adds to Right or Bottom. With the
// left and right sides and an Amount of 2, the width grows by 4.
void GrowRectBySides(TRect& S, TSides Sides, Integer Amount) {
    if (Sides.Contains(sdLeft)) S.Right += Amount;
    if (Sides.Contains(sdRight)) S.Right += Amount;
    if (Sides.Contains(sdTop)) S.Bottom += Amount;
    if (Sides.Contains(sdBottom)) S.Bottom += Amount;
}

// The characters of a UTF-8 caption, one string each.
std::vector<String> Characters(const String& Text) {
    // The lead byte gives the length: 0xF0 and above means four bytes, 0xE0 three, 0xC0 two,
    // anything else one. A sequence cut short by the end of the string keeps what is left.
    std::vector<String> out;
    for (size_t i = 0; i < Text.size();) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        n = std::min(n, Text.size() - i);
        out.push_back(Text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

const TTypeInfo* RotationTypeInfo() {
    // Registered on the first call and kept in a static; the two functions below work the same
    // way.
    static const TTypeInfo* type = RegisterEnumType<TRotation>("TRotation", {"roNone", "roFlat", "roCurve"});
    return type;
}

const TTypeInfo* CenterPointTypeInfo() {
    static const TTypeInfo* type = RegisterEnumType<TCenterPoint>(
        "TCenterPoint", {"cpUpperLeft", "cpUpperCenter", "cpUpperRight", "cpLeftCenter", "cpCenter",
                         "cpRightCenter", "cpLowerLeft", "cpLowerCenter", "cpLowerRight"});
    return type;
}

const TTypeInfo* CondenseCaptionTypeInfo() {
    static const TTypeInfo* type =
        RegisterEnumType<TQxCondenseCaption>("TQxCondenseCaption", {"ccNone", "ccAtEnd", "ccWithinPath"});
    return type;
}

TSize RotatedBounds(Integer Width, Integer Height, Integer Angle) {
    // The angle is first brought into 0..359, and the result is the box around a Width by Height
    // rectangle turned by it. 100 by 20 at 90 gives 20 by 100; at 45 both sides are about 0.707 *
    // 120, which rounds to 85.
    Integer a = Angle % 360;
    if (a < 0) a += 360;
    const double t = a * std::numbers::pi / 180.0;
    const double c = std::fabs(std::cos(t)), s = std::fabs(std::sin(t));
    return {std::max(0, Nearest(c * Width + s * Height)), std::max(0, Nearest(s * Width + c * Height))};
}

// ================================================================ construction

TQxLabel::TQxLabel(TComponent* AOwner) : TLabel(AOwner) {
    // The label paints its whole area itself.
    FControlStyle << csOpaque;
    SetLayout(tlTop);
    FLinks.JoinBlinkList();
    // While FColorInit is set, Dispatch ignores CM_PARENTCOLORCHANGED, so the colour set here is
    // not replaced by the parent's. The flag is put back when the constructor ends.
    TRestoreOnExit<bool> init(FColorInit, true);
    SetColor(clBtnFace);
    SetParentColor(true);
}

TQxLabel::~TQxLabel() {
    // Leaves the list joined in the constructor.
    FLinks.Leave();
}

void TQxLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TLabel::Notification(AComponent, Operation);
    FLinks.Notification(AComponent, Operation);
}

void TQxLabel::DefineProperties(TFiler* Filer) {
    TLabel::DefineProperties(Filer);
    // A FrameSides value in a stream is read through SkipSet and dropped, so streams holding it
    // still load.
    Filer->DefineProperty("FrameSides", TQxOldPropReader::SkipSet, nullptr, false);
}

// The check is skipped while loading; Loaded makes the same check once the font has been read.
void TQxLabel::UseVerdanaWhenNotScalable() {
    // A bitmap font cannot be turned: the label takes a scalable one.
    if (!HasState(csLoading) && !FontIsTrueType(Font())) Font()->SetName("Verdana");
}

// ================================================================ setters

void TQxLabel::SetAngle(Integer Value) {
    // 450 is stored as 90 and -90 as 270. A turned angle also asks for a scalable font and
    // switches an unrotated label to flat rotation before the bounds are redone.
    const Integer stored = Value < 0 ? 360 + Value : Value % 360;
    if (stored == FAngle) return;
    FAngle = stored;
    if (FAngle != 0) UseVerdanaWhenNotScalable();
    if (FAngle != 0 && FRotation == roNone) FRotation = roFlat;
    AdjustBounds();
    Repaint();
}

// The font check runs before FRotation changes. Flat rotation restarts at angle 0, turned about
// the centre, and roNone also zeroes the angle.
void TQxLabel::SetRotation(TRotation Value) {
    if (Value == FRotation) return;
    if (Value != roNone) UseVerdanaWhenNotScalable();
    FRotation = Value;
    if (Value == roNone) FAngle = 0;
    if (Value == roFlat) {
        FAngle = 0;
        FCenterPoint = cpCenter;
    }
    Invalidate();
}

// Setters that only change how the label looks store the value and repaint. The sizing setters
// below also redo the bounds, since frame sizes change the room left for the text.
#define QX_LABEL_INVALIDATING_SETTER(Name, Type, Field)                                                            \
    void TQxLabel::Set##Name(Type Value) {                                                                         \
        if (Value == Field) return;                                                                                \
        Field = Value;                                                                                             \
        Invalidate();                                                                                              \
    }
#define QX_LABEL_SIZING_SETTER(Name, Type, Field)                                                                  \
    void TQxLabel::Set##Name(Type Value) {                                                                         \
        if (Value == Field) return;                                                                                \
        Field = Value;                                                                                             \
        AdjustBounds();                                                                                            \
        Invalidate();                                                                                              \
    }

QX_LABEL_INVALIDATING_SETTER(CenterPoint, TCenterPoint, FCenterPoint)
QX_LABEL_INVALIDATING_SETTER(TextStyle, TTextStyle, FTextStyle)
QX_LABEL_INVALIDATING_SETTER(LightTextStyle, bool, FLightTextStyle)
QX_LABEL_INVALIDATING_SETTER(HighlightColor, TColor, FHighlightColor)
QX_LABEL_INVALIDATING_SETTER(ShadowColor, TColor, FShadowColor)
QX_LABEL_INVALIDATING_SETTER(ShadowDepth, Integer, FShadowDepth)
QX_LABEL_INVALIDATING_SETTER(TextMargin, Integer, FTextMargin)
QX_LABEL_INVALIDATING_SETTER(BorderColor, TColor, FBorderColor)
QX_LABEL_INVALIDATING_SETTER(BorderHighlight, TColor, FBorderHighlight)
QX_LABEL_INVALIDATING_SETTER(BorderShadow, TColor, FBorderShadow)
QX_LABEL_INVALIDATING_SETTER(FlatColor, TColor, FFlatColor)
QX_LABEL_INVALIDATING_SETTER(FlatColorAdjustment, Integer, FFlatColorAdjustment)
QX_LABEL_INVALIDATING_SETTER(FlyByColor, TColor, FFlyByColor)
QX_LABEL_INVALIDATING_SETTER(BlinkColor, TColor, FBlinkColor)
QX_LABEL_SIZING_SETTER(BorderOuter, TFrameStyleEx, FBorderOuter)
QX_LABEL_SIZING_SETTER(BorderInner, TFrameStyleEx, FBorderInner)
QX_LABEL_SIZING_SETTER(BorderSides, TSides, FBorderSides)
QX_LABEL_SIZING_SETTER(BorderWidth, Integer, FBorderWidth)
QX_LABEL_SIZING_SETTER(BevelWidth, Integer, FBevelWidth)

#undef QX_LABEL_INVALIDATING_SETTER
#undef QX_LABEL_SIZING_SETTER

void TQxLabel::SetCondenseCaption(TQxCondenseCaption Value) {
    // An ellipsis only shows at a fixed width, so condensing turns AutoSize off.
    if (Value == FCondenseCaption) return;
    FCondenseCaption = Value;
    if (Value != ccNone) SetAutoSize(false);
    Invalidate();
}

void TQxLabel::SetFlyByEnabled(bool Value) {
    if (Value == FFlyByEnabled) return;
    FFlyByEnabled = Value;
    // The font gets back the colour fly-by took from it, if it took one.
    if (!Value && FFlyByApplied) {
        FFlyByApplied = false;
        Font()->SetColor(FFlyBySaved);
    }
    Invalidate();
}

void TQxLabel::SetBlinking(bool Value) {
    if (Value == FBlinking) return;
    FBlinking = Value;
    // Stopping the blink returns the label to the font's own colour.
    if (!Value) {
        FBlinkOn = false;
        FCurrentColor = FFontColor;
    }
    Repaint();
}

// Called for each QM_BLINK while blinking: on picks BlinkColor, off picks the stored font colour.
void TQxLabel::SetBlinkState(bool On) {
    FBlinkOn = On;
    FCurrentColor = On ? FBlinkColor : FFontColor;
    Refresh();
}

// Maps CondenseCaption to the matching DrawText ellipsis flag, or to none.
UINT TQxLabel::CondenseFlag() const {
    switch (FCondenseCaption) {
    case ccAtEnd: return DT_END_ELLIPSIS;
    case ccWithinPath: return DT_PATH_ELLIPSIS;
    default: return 0;
    }
}

String TQxLabel::GetLabelText() {
    return Caption();
}

// ================================================================ frame controller

void TQxLabel::FrameControllerChanged() {
    // Acts only with a controller whose frame is visible, and takes just the values named in its
    // notification set. Fields are written directly, so nothing resizes or repaints until the
    // final Invalidate.
    TQxFrameController* c = FrameController();
    if (!c || !c->FrameVisible()) return;
    const TQxFrameControllerNotifications n = FrameControllerNotifications();
    if (n.Contains(fcpFrameStyle)) FBorderOuter = c->FrameStyle();
    if (n.Contains(fcpFrameSides)) FBorderSides = c->FrameSides();
    if (n.Contains(fcpFrameColor)) {
        FFlatColor = c->FrameColor();
        FFlatColorAdjustment = 0;
    }
    if (n.Contains(fcpColor)) SetColor(c->Color());
    if (n.Contains(fcpParentColor)) SetParentColor(c->ParentColor());
    // Highlight and shadow are derived from Color after SetColor has applied the controller's
    // colour.
    if (n.Contains(fcpColor)) {
        FBorderHighlight = LightenColor(Color(), 100);
        FBorderShadow = DarkenColor(Color(), 50);
    }
    Invalidate();
}

// ================================================================ geometry

Integer TQxLabel::BorderAmount(TFrameStyleEx Style) const {
    // The pixels one frame takes on a side: none 0, flat 1, status and popup the bevel width, any
    // other style 2.
    switch (Style) {
    case fsNone: return 0;
    case fsFlat: return 1;
    case fsStatus:
    case fsPopup: return FBevelWidth;
    default: return 2;
    }
}

// Shrinks R to the room inside the frames: the border width on every side when asked, then the
// outer and inner frames on the chosen sides.
void TQxLabel::AdjustTextRect(TRect& R, bool IncludeBorderWidth) {
    if (IncludeBorderWidth) InflateRect(R, -FBorderWidth, -FBorderWidth);
    ShrinkRectBySides(R, FBorderSides, BorderAmount(FBorderOuter));
    ShrinkRectBySides(R, FBorderSides, BorderAmount(FBorderInner));
}

// Turns a measured text size into the label's size: frames and border width on the chosen sides,
// the margin on every side, then room for the shadow. A 50 by 13 text with margin 2 and no frame
// becomes 54 by 17. Flat rotation at 90 then makes it 17 by 54.
void TQxLabel::ExtendTextBounds(TRect& S) {
    GrowRectBySides(S, FBorderSides, BorderAmount(FBorderOuter));
    GrowRectBySides(S, FBorderSides, FBorderWidth);
    GrowRectBySides(S, AllSides, FTextMargin);
    GrowRectBySides(S, FBorderSides, BorderAmount(FBorderInner));
    if (FRotation == roNone && FTextStyle == tsShadow) {
        S.Right += FShadowDepth;
        S.Bottom += FShadowDepth;
    } else if (FRotation == roFlat && FAngle != 0 && FAngle != 180) {
        if (FTextStyle == tsShadow) {
            S.Right += FShadowDepth / 2;
            S.Bottom += FShadowDepth / 2;
        }
        const TSize turned = RotatedBounds(S.Right - S.Left, S.Bottom - S.Top, FAngle);
        S.Right = S.Left + turned.cx;
        S.Bottom = S.Top + turned.cy;
    }
}

// Flat rotation always turns about the middle. Otherwise CenterPoint picks a corner, an edge
// middle or the centre, kept inside the border width.
TPoint TQxLabel::GetRotationCenter() const {
    const Integer b = FBorderWidth, w = Width(), h = Height();
    if (FRotation == roFlat) return {w / 2, h / 2};
    switch (FCenterPoint) {
    case cpUpperLeft: return {b, b};
    case cpUpperCenter: return {w / 2, b};
    case cpUpperRight: return {w - b, b};
    case cpLeftCenter: return {b, h / 2};
    case cpRightCenter: return {w - b, h / 2};
    case cpLowerLeft: return {b, h - b};
    case cpLowerCenter: return {w / 2, h - b};
    case cpLowerRight: return {w - b, h - b};
    default: return {w / 2, h / 2};
    }
}

// Radii of the arc for curved text, each less twice the border width. A centre on an edge uses
// half the size along that edge, and a corner uses the full size. A 100 by 60 label with border 2
// and cpCenter gives 46 by 26.
TPoint TQxLabel::GetArcRadius() const {
    const Integer d = 2 * FBorderWidth, w = Width(), h = Height();
    switch (FCenterPoint) {
    case cpUpperCenter:
    case cpLowerCenter: return {w / 2 - d, h - d};
    case cpLeftCenter:
    case cpRightCenter: return {w - d, h / 2 - d};
    case cpCenter: return {w / 2 - d, h / 2 - d};
    default: return {w - d, h - d};
    }
}

void TQxLabel::AdjustBounds() {
    // Resizes only when AutoSize is on and no stream is being read.
    if (HasState(csReading) || HasState(csLoading) || !AutoSize()) return;
    TRect r = ClientRect();
    AdjustTextRect(r, true);
    // Measuring starts at the origin, so Right and Bottom hold a size.
    OffsetRect(r, -r.Left, -r.Top);
    // The text is measured on a memory DC lent to the canvas. The scope guard takes it back and
    // deletes it even if drawing throws.
    HDC dc = CreateCompatibleDC(nullptr);
    {
        TScopeExit release([&] {
            Canvas()->SetHandle(nullptr);
            DeleteDC(dc);
        });
        Canvas()->SetHandle(dc);
        DoDrawText(r, static_cast<Integer>((WordWrap() ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_CALCRECT |
                                           CondenseFlag()));
    }
    ExtendTextBounds(r);
    TAlignment alignment = Alignment();
    // Right-to-left reading swaps left and right alignment and leaves centre alone.
    if (UseRightToLeftAlignment() && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    // A right-aligned label keeps its right edge: Left 10, Width 100 and a new width of 60 give a
    // left of 50.
    const Integer left = alignment == taRightJustify ? Left() + Width() - r.Right : Left();
    SetBounds(left, Top(), r.Right, r.Bottom);
}

// ================================================================ painting

void TQxLabel::Paint() {
    TCanvas* canvas = Canvas();
    // The frame blends with the parent's colour when there is a parent.
    const TColor parentColor = Parent() ? Parent()->Color() : Color();
    const TRect inner = PaintInnerOuterFrame(canvas, TRect(0, 0, Width(), Height()), FBorderOuter, false,
                                             Transparent(), parentColor, Color(), FFlatColorAdjustment, FFlatColor,
                                             FBorderShadow, FBorderHighlight, FBorderColor, FBevelWidth,
                                             FBorderSides, FBorderWidth, FBorderInner);
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    if (!Transparent()) canvas->FillRect(inner);
    // A clear brush lets the text draw without a background box.
    canvas->Brush()->SetStyle(bsClear);
    if (FRotation == roCurve)
        PaintCurvedText();
    else
        PaintFlatText();
}

// Moves R down for middle or bottom layout by the room left under the measured text. A 40-high
// rect with 13-high text moves 27 for bottom and 13 for centre. With shadowed text, right
// alignment and bottom layout pull back by the shadow depth so the shadow stays inside.
void TQxLabel::ApplyLayoutOffset(Integer Flags, TRect& R) {
    if (Layout() != tlTop) {
        TRect measured = R;
        DrawTextOnCanvas(Canvas(), GetLabelText(), measured, static_cast<UINT>(Flags) | DT_CALCRECT | CondenseFlag());
        const Integer room = R.Height() - measured.Height();
        OffsetRect(R, 0, Layout() == tlBottom ? room : room / 2);
    }
    if ((Flags & DT_RIGHT) && FTextStyle == tsShadow) OffsetRect(R, -FShadowDepth, 0);
    if (Layout() == tlBottom && FTextStyle == tsShadow) OffsetRect(R, 0, -FShadowDepth);
}

// One copy of the caption in Color: turned at P within Clip, or straight in
// TextR with Flags.
void TQxLabel::DrawCopy(const TRect& Clip, TPoint P, TColor Color, const TRect& TextR, Integer Flags, bool Rotated) {
    TCanvas* canvas = Canvas();
    canvas->Font()->SetColor(Color);
    if (Rotated) {
        canvas->TextRect(Clip, P.X, P.Y, Caption());
    } else {
        TRect r = TextR;
        DrawTextOnCanvas(canvas, GetLabelText(), r, static_cast<UINT>(Flags) | CondenseFlag());
    }
}

void TQxLabel::PaintFlatText() {
    TCanvas* canvas = Canvas();
    const Integer s2 = FShadowDepth / 2;
    TRect r = ClientRect();
    AdjustTextRect(r, true);
    InflateRect(r, -FTextMargin, -FTextMargin);
    TAlignment alignment = Alignment();
    if (UseRightToLeftAlignment() && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    // Indexed by the alignment value: left, right, centre.
    static const Integer alignFlags[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    Integer flags = alignFlags[alignment] | DT_EXPANDTABS;
    if (UseRightToLeftAlignment()) flags |= DT_RTLREADING;
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    canvas->SetFont(Font());
    TPoint p = GetRotationCenter();
    const bool rotated = FRotation == roFlat;
    if (rotated) {
        HDC dc = canvas->Handle();
        // t points at right angles to the baseline and q is a quarter of the text height. The
        // anchor moves along t by q, so baseline-anchored text sits across the centre point.
        const double t = (FAngle + 90) * std::numbers::pi / 180.0;
        const double q = canvas->TextHeight("Pp") / 4.0;
        const Integer e = FTextStyle == tsShadow ? s2 : 0;
        const Integer w = canvas->TextWidth(Caption()) + e, h = canvas->TextHeight("Pp") + e;
        switch (FAngle) {
        case 0:
        case 360:
            // Unturned text centres with TA_CENTER at the centre point, while left and right
            // alignment place the start from the text rect. The point is then raised by half the
            // text height.
            if (flags & DT_CENTER)
                SetTextAlign(dc, TA_CENTER);
            else if (flags & DT_RIGHT)
                p.X = r.Right - w - e;
            else
                p.X = r.Left + e;
            p.Y -= h / 2;
            break;
        // At 90 and 270 the text runs along the height, so alignment places it along Y by its
        // width.
        case 90:
            p.X -= Nearest(std::cos(t) * q);
            p.Y = (flags & DT_CENTER) ? r.Bottom - (r.Bottom - w) / 2 : (flags & DT_RIGHT) ? r.Top + w + e : r.Bottom - e;
            SetTextAlign(dc, TA_BASELINE);
            break;
        case 180:
            p.X = (flags & DT_CENTER) ? r.Right - (r.Right - w) / 2 : (flags & DT_RIGHT) ? r.Left + w : r.Right - e;
            p.Y -= h / 4;
            SetTextAlign(dc, TA_BASELINE);
            break;
        case 270:
            p.X -= Nearest(std::cos(t) * q);
            p.Y = (flags & DT_CENTER) ? (r.Bottom - w) / 2 : (flags & DT_RIGHT) ? r.Bottom - w - e : r.Top + e;
            SetTextAlign(dc, TA_BASELINE);
            break;
        default:
            p.X -= Nearest(std::cos(t) * q);
            p.Y += Nearest(std::sin(t) * q);
            SetTextAlign(dc, TA_BASELINE | TA_CENTER);
            break;
        }
        // From here the canvas draws with a font turned by FAngle.
        canvas->Font()->SetHandle(CreateRotatedFont(Font(), FAngle));
    }
    TRect textR = r;
    if (!rotated) ApplyLayoutOffset(flags, textR);
    // Draws one copy with the clip, the anchor and the text rect all moved by dx, dy.
    auto copy = [&](Integer dx, Integer dy, TColor color) {
        TRect clip = r, moved = textR;
        OffsetRect(clip, dx, dy);
        OffsetRect(moved, dx, dy);
        DrawCopy(clip, {p.X + dx, p.Y + dy}, color, moved, flags, rotated);
    };
    // Disabled text is one grey copy with no style.
    if (!Enabled()) {
        copy(0, 0, clGrayText);
        return;
    }
    switch (FTextStyle) {
    // Raised puts a dark copy down-right and a light copy up-left, and LightTextStyle leaves out
    // the dark one. Recessed swaps the two.
    case tsRaised:
        if (!FLightTextStyle) copy(1, 1, FShadowColor);
        copy(-1, -1, FHighlightColor);
        break;
    case tsRecessed:
        copy(1, 1, FHighlightColor);
        if (!FLightTextStyle) copy(-1, -1, FShadowColor);
        break;
    case tsShadow:
        if (rotated)
            copy(s2, s2, FShadowColor);
        else
            copy(FShadowDepth, FShadowDepth, FShadowColor);
        break;
    default:
        break;
    }
    // Turned shadowed text shifts the main copy up-left by half the depth, so shadow and text sit
    // around the anchor together.
    if (rotated && FTextStyle == tsShadow)
        copy(-s2, -s2, FCurrentColor);
    else
        copy(0, 0, FCurrentColor);
}

void TQxLabel::PaintCurvedText() {
    const TPoint c = GetRotationCenter();
    const TPoint radius = GetArcRadius();
    // A label too small for its arc has no room for curved text.
    if (radius.X <= 0 || radius.Y <= 0) return;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    // a is the angle of the current character in radians, starting at FAngle; 0 puts the character
    // at the top of the arc.
    double a = FAngle * std::numbers::pi / 180.0;
    HDC dc = canvas->Handle();
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    // The font's LOGFONT is read once and re-created for each character with a new escapement.
    TLogFont log;
    GetObject(AsGdiObj(canvas->Font()->Handle()), sizeof log, &log);
    auto put = [&](const String& ch, Integer x, Integer y, TColor color) {
        canvas->Font()->SetColor(color);
        canvas->TextOut(x, y, ch);
    };
    for (const String& ch : Characters(Caption())) {
        const Integer h = canvas->TextHeight("Yy");
        // Characters sit one text height inside the arc; with a = 0 the point lies straight above
        // the centre.
        const Integer x = c.X - Nearest(std::sin(a) * (radius.X - h));
        const Integer y = c.Y - Nearest(std::cos(a) * (radius.Y - h));
        // Escapement is in tenths of a degree, so a = pi/2 gives 900.
        log.lfEscapement = Nearest(a * 1800 / std::numbers::pi);
        canvas->Font()->SetHandle(CreateFontIndirect(&log));
        SetTextAlign(canvas->Handle(), TA_BASELINE | TA_CENTER);
        switch (FTextStyle) {
        case tsRaised:
            if (!FLightTextStyle) put(ch, x + 1, y + 1, FShadowColor);
            put(ch, x - 1, y - 1, FHighlightColor);
            break;
        case tsRecessed:
            put(ch, x + 1, y + 1, FHighlightColor);
            if (!FLightTextStyle) put(ch, x - 1, y - 1, FShadowColor);
            break;
        case tsShadow:
            put(ch, x + FShadowDepth, y + FShadowDepth, FShadowColor);
            break;
        default:
            break;
        }
        // Disabled text is an embossed pair in button colours.
        if (!Enabled()) {
            put(ch, x + 1, y + 1, clBtnHighlight);
            put(ch, x, y, clBtnShadow);
        } else {
            put(ch, x, y, FCurrentColor);
        }
        // Each step turns by the width of "w" plus 2, divided by the radius, the same for every
        // character: 8 pixels on a radius of 50 is 0.2 radians. Decreasing a moves the next
        // character clockwise.
        a -= (canvas->TextWidth("w") + 2) / static_cast<double>(radius.X);
    }
}

// ================================================================ messages

void TQxLabel::Loaded() {
    TLabel::Loaded();
    // After streaming, a stored angle without a rotation means flat, and a rotated label gets a
    // scalable font. The font colour becomes both the base and the current colour.
    if (FRotation == roNone && FAngle != 0) FRotation = roFlat;
    if (FRotation != roNone && !FontIsTrueType(Font())) Font()->SetName("Verdana");
    FFontColor = FCurrentColor = Font()->Color();
    if (HasState(csDesigning)) Repaint();
}

void TQxLabel::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case QM_GETBLINKING:
        DefaultHandler(Message);
        // Answers 1 while the label blinks, otherwise 0.
        Message.Result = FBlinking ? 1 : 0;
        return;
    case QM_BLINK:
        DefaultHandler(Message);
        // A WParam of 1 means the blink is on.
        if (FBlinking) SetBlinkState(Message.WParam == 1);
        return;
    case CM_FONTCHANGED:
        TLabel::Dispatch(Message);
        if (HasState(csLoading)) return;
        // While blinking, the stored font colour is kept, so SetBlinking(false) returns to it.
        if (!FBlinking) FFontColor = FCurrentColor = Font()->Color();
        // A font that cannot turn drops the angle to 0; Rotation is left as it is.
        if (FAngle != 0 && !FontIsTrueType(Font())) FAngle = 0;
        return;
    case CM_TEXTCHANGED:
        TLabel::Dispatch(Message);
        Repaint();
        return;
    case CM_MOUSEENTER:
        // No fly-by and no handlers while designing.
        if (HasState(csDesigning)) return;
        if (FFlyByEnabled) {
            // The font colour is saved before fly-by replaces it, for CM_MOUSELEAVE to give back.
            FFlyBySaved = Font()->Color();
            FFlyByApplied = true;
            Font()->SetColor(FFlyByColor);
        }
        TLabel::Dispatch(Message);
        // The handlers run from copies: either may free the label.
        if (TNotifyEvent handler = OnMouseEnter) handler(this);
        return;
    case CM_MOUSELEAVE:
        // Only a colour that fly-by took is given back, and only once.
        if (FFlyByEnabled && FFlyByApplied) {
            FFlyByApplied = false;
            Font()->SetColor(FFlyBySaved);
        }
        TLabel::Dispatch(Message);
        if (TNotifyEvent handler = OnMouseLeave) handler(this);
        return;
    case CM_PARENTCOLORCHANGED:
        // Ignored while the constructor sets the colour.
        if (FColorInit) return;
        TLabel::Dispatch(Message);
        return;
    default:
        TLabel::Dispatch(Message);
        return;
    }
}

// ================================================================ TQxURLLabel

TQxURLLabel::TQxURLLabel(TComponent* AOwner) : TQxLabel(AOwner) {
    // Older systems had no stock hand; the program's own one stood in.
    Screen->SetCursors(crQxHandPoint, LoadCursor(0, IDC_HAND));
    // The crQxHandPoint slot is filled with the system hand cursor before the label uses it.
    SetCursor(crQxHandPoint);
    SetTextStyle(tsNormal);
    Font()->SetColor(clHighlight);
    Font()->SetStyle(TFontStyles{fsUnderline});
}

// The font colour follows the visited state; the three setters below call this after changing
// either side.
void TQxURLLabel::UpdateLinkColor() {
    Font()->SetColor(FVisited ? FVisitedColor : FUnvisitedColor);
}

void TQxURLLabel::SetVisited(bool Value) {
    if (Value == FVisited) return;
    FVisited = Value;
    UpdateLinkColor();
    Invalidate();
}

void TQxURLLabel::SetUnvisitedColor(TColor Value) {
    if (Value == FUnvisitedColor) return;
    FUnvisitedColor = Value;
    UpdateLinkColor();
    Invalidate();
}

void TQxURLLabel::SetVisitedColor(TColor Value) {
    if (Value == FVisitedColor) return;
    FVisitedColor = Value;
    UpdateLinkColor();
    Invalidate();
}

void TQxURLLabel::Click() {
    TQxLabel::Click();
    // A blank URL falls back to the caption. FLastOpenError is cleared first, so it only describes
    // this click.
    const String target = Trim(URL).empty() ? Caption() : URL;
    FLastOpenError.clear();
    if (Trim(target).empty()) return;
    // Success marks the link visited, which recolours it.
    if (ShellOpener()->Open(target, FLastOpenError)) {
        SetVisited(true);
        return;
    }
    // A page whose own kind has no program goes to the program of .htm pages.
    if (UpperCase(ExtractFileExt(target)) == ".HTM") {
        String error;
        if (ShellOpener()->OpenWithHtmHandler(target, error)) return;
        // Both messages are kept, the second after a space.
        FLastOpenError += " " + error;
    }
}

// ================================================================ published

const TClassInfo& TQxLabel::ClassInfo() {
    static const TClassInfo& info = []() -> const TClassInfo& {
        using T = TQxLabel;
        // The enum types are registered before any property uses them.
        RotationTypeInfo();
        CenterPointTypeInfo();
        CondenseCaptionTypeInfo();
        TClassBuilder<T> b("TQxLabel", &TLabel::ClassInfo());
        b.Property("Angle", &T::Angle, [](T* c, Integer v) { c->SetAngle(v); }).Default(0);
        b.Property("Rotation", &T::Rotation, [](T* c, TRotation v) { c->SetRotation(v); }).Default(roNone);
        b.Property("CenterPoint", &T::CenterPoint, [](T* c, TCenterPoint v) { c->SetCenterPoint(v); }).Default(cpCenter);
        b.Property("TextStyle", &T::TextStyle, [](T* c, TTextStyle v) { c->SetTextStyle(v); }, TextStyleTypeInfo())
            .Default(tsNormal);
        b.Property("LightTextStyle", &T::LightTextStyle, [](T* c, bool v) { c->SetLightTextStyle(v); }).Default(false);
        b.Property("HighlightColor", &T::HighlightColor, [](T* c, TColor v) { c->SetHighlightColor(v); }, ColorTypeInfo())
            .Default(clBtnHighlight);
        b.Property("ShadowColor", &T::ShadowColor, [](T* c, TColor v) { c->SetShadowColor(v); }, ColorTypeInfo())
            .Default(clBtnShadow);
        b.Property("ShadowDepth", &T::ShadowDepth, [](T* c, Integer v) { c->SetShadowDepth(v); }).Default(2);
        b.Property("TextMargin", &T::TextMargin, [](T* c, Integer v) { c->SetTextMargin(v); }).Default(0);
        b.Property("BorderOuter", &T::BorderOuter, [](T* c, TFrameStyleEx v) { c->SetBorderOuter(v); },
                   FrameStyleExTypeInfo())
            .Default(fsNone);
        b.Property("BorderInner", &T::BorderInner, [](T* c, TFrameStyleEx v) { c->SetBorderInner(v); },
                   FrameStyleExTypeInfo())
            .Default(fsNone);
        b.Property("BorderSides", &T::BorderSides, [](T* c, TSides v) { c->SetBorderSides(v); }, SidesTypeInfo())
            .Default(AllSides.ToInt());
        b.Property("BorderWidth", &T::BorderWidth, [](T* c, Integer v) { c->SetBorderWidth(v); }).Default(0);
        b.Property("BevelWidth", &T::BevelWidth, [](T* c, Integer v) { c->SetBevelWidth(v); }).Default(1);
        b.Property("BorderColor", &T::BorderColor, [](T* c, TColor v) { c->SetBorderColor(v); }, ColorTypeInfo())
            .Default(clBtnFace);
        b.Property("BorderHighlight", &T::BorderHighlight, [](T* c, TColor v) { c->SetBorderHighlight(v); },
                   ColorTypeInfo())
            .Default(clBtnHighlight);
        b.Property("BorderShadow", &T::BorderShadow, [](T* c, TColor v) { c->SetBorderShadow(v); }, ColorTypeInfo())
            .Default(clBtnShadow);
        b.Property("FlatColor", &T::FlatColor, [](T* c, TColor v) { c->SetFlatColor(v); }, ColorTypeInfo())
            .Default(clBtnShadow);
        b.Property("FlatColorAdjustment", &T::FlatColorAdjustment, [](T* c, Integer v) { c->SetFlatColorAdjustment(v); })
            .Default(30);
        b.Property("CondenseCaption", &T::CondenseCaption, [](T* c, TQxCondenseCaption v) { c->SetCondenseCaption(v); })
            .Default(ccNone);
        b.Property("FlyByEnabled", &T::FlyByEnabled, [](T* c, bool v) { c->SetFlyByEnabled(v); }).Default(false);
        b.Property("FlyByColor", &T::FlyByColor, [](T* c, TColor v) { c->SetFlyByColor(v); }, ColorTypeInfo())
            .Default(clHighlight);
        b.Property("Blinking", &T::Blinking, [](T* c, bool v) { c->SetBlinking(v); }).Default(false);
        b.Property("BlinkColor", &T::BlinkColor, [](T* c, TColor v) { c->SetBlinkColor(v); }, ColorTypeInfo())
            .Default(clHighlight);
        PublishBlinkIntervals(b);
        PublishFrameController(b);
        // Color is stored only when it does not come from the parent.
        b.Property("Color", &T::Color, [](T* c, TColor v) { c->SetColor(v); }, ColorTypeInfo())
            .Default(clBtnFace)
            .Stored([](const T* c) { return !c->ParentColor(); });
        // ParentColor too is written by the pull: declared again to be governed.
        PublishControlProperties(b, {"ParentColor"});
        // Pairs each property with the controller notification under which FrameControllerChanged
        // overwrites it.
        StoreUnlessGoverned(b, {{"BorderOuter", fcpFrameStyle},
                                {"BorderSides", fcpFrameSides},
                                {"FlatColor", fcpFrameColor},
                                {"FlatColorAdjustment", fcpFrameColor},
                                {"Color", fcpColor},
                                {"BorderHighlight", fcpColor},
                                {"BorderShadow", fcpColor},
                                {"ParentColor", fcpParentColor}});
        b.Event("OnMouseEnter", &T::OnMouseEnter);
        b.Event("OnMouseLeave", &T::OnMouseLeave);
        return b.Register();
    }();
    return info;
}

const TClassInfo& TQxURLLabel::ClassInfo() {
    static const TClassInfo& info = []() -> const TClassInfo& {
        using T = TQxURLLabel;
        TClassBuilder<T> b("TQxURLLabel", &TQxLabel::ClassInfo());
        // URL is a plain field, read and written directly.
        b.Property("URL", [](const T* c) { return c->URL; }, [](T* c, const String& v) { c->URL = v; });
        b.Property("Visited", &T::Visited, [](T* c, bool v) { c->SetVisited(v); }).Default(false);
        b.Property("UnvisitedColor", &T::UnvisitedColor, [](T* c, TColor v) { c->SetUnvisitedColor(v); },
                   ColorTypeInfo())
            .Default(clHighlight);
        b.Property("VisitedColor", &T::VisitedColor, [](T* c, TColor v) { c->SetVisitedColor(v); }, ColorTypeInfo())
            .Default(0x800080);
        b.Property("Cursor", &T::Cursor, &T::SetCursor, CursorTypeInfo()).Default(crQxHandPoint);
        // The link's colour and underline are the label's own font.
        PublishControlProperties(b, {"ParentFont"});
        b.Qualify("ParentFont").Default(false);
        return b.Register();
    }();
    return info;
}

void RegisterQxLabelClasses() {
    // Common setup runs before registration, and TLabel comes first in the list as the base of the
    // other two.
    InitQxCommon();
    RegisterClasses({&TLabel::ClassInfo(), &TQxLabel::ClassInfo(), &TQxURLLabel::ClassInfo()});
}
