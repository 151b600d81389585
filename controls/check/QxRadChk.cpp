/*
 * Owner-drawn check boxes and radio buttons built on the library's button base, which supplies hot
 * tracking, the pressed look and the press, track and release cycle that ends in ChangeState.
 * TQxCustomGlyphButton draws every frame into an off-screen bitmap: a cached background, then a
 * state glyph beside the caption, then the caption and focus rectangle. The glyph comes from a
 * custom strip, an image list, the theme, a hot-track painter or a classic frame control, and the
 * control can size itself to its caption. A frame controller may overwrite its colours.
 * TQxCustomCheckBox cycles through three states, TQxRadioButton unchecks the radio buttons that
 * share its parent, and TQxCheckedActionLink lets an action set Checked without firing OnClick.
 */
#include "controls/check/QxRadChk.h"

#include "controls/common/QxOldPropReader.h"
#include "platform/gui/controls/Input.h"
#include "platform/gui/controls/Published.h"
#include "platform/gui/controls/Themes.h"
#include "platform/gui/gdi/FrameControl.h"
#include "platform/rtl/Guards.h"

#include <algorithm>

// ================================================================ TQxCustomGlyphButton

TQxCustomGlyphButton::TQxCustomGlyphButton(TComponent* AOwner)
    : TQxCustomButton(AOwner), FCustomGlyphs(std::make_unique<TBitmap>()),
      FImageChangeLink(std::make_unique<TChangeLink>()), FBackground(std::make_unique<TBitmap>()) {
    SetControlStyle(ControlStyle() << csSetCaption << csReplicatable);
    // A change to the strip bitmap or to the linked image list has the same effect: the background
    // is marked dirty, the glyph source and size are worked out again, and the control repaints.
    FCustomGlyphs->OnChange = [this](TObject*) { CustomGlyphsChanged(); };
    FImageChangeLink->OnChange = [this](TObject*) { CustomGlyphsChanged(); };
}

TQxCustomGlyphButton::~TQxCustomGlyphButton() = default;

void TQxCustomGlyphButton::SetAlignment(TLeftRight Value) {
    // StoreChanged's result decides the repaint, so assigning the current value costs no paint.
    if (StoreChanged(this, FAlignment, Value)) Repaint();
}

void TQxCustomGlyphButton::SetAutoSize(bool Value) {
    if (!StoreChanged(this, FAutoSize, Value)) return;
    // Turning AutoSize on fits the control at once; turning it off keeps the current bounds.
    if (FAutoSize) FitToCaption();
}

void TQxCustomGlyphButton::SetCustomGlyphs(TBitmap* Value) {
    // The strip takes a copy of Value's image, so the caller still owns Value.
    FCustomGlyphs->Assign(Value);
}

void TQxCustomGlyphButton::SetCustomGlyphImages(TCustomImageList* Value) {
    LinkImageList(this, FCustomGlyphImages, Value, FImageChangeLink.get());
    // Linking or unlinking a list can change which glyph source is used and the glyph size, so
    // both are recomputed before the repaint.
    FBackgroundDirty = true;
    UpdateUseCustomGlyphs();
    Repaint();
}

void TQxCustomGlyphButton::CustomGlyphsChanged() {
    FBackgroundDirty = true;
    UpdateUseCustomGlyphs();
    Repaint();
}

void TQxCustomGlyphButton::UpdateUseCustomGlyphs() {
    const TCustomImageList* list = FCustomGlyphImages;
    // The image list wins when it has a nonzero image size and at least one image. Otherwise a
    // non-empty strip is used, and with neither the stock glyph is drawn.
    if (list && list->Width() > 0 && list->Height() > 0 && list->Count() > 0)
        SetUseCustomGlyphs(true);
    else
        SetUseCustomGlyphs(!FCustomGlyphs->Empty());
}

void TQxCustomGlyphButton::SetUseCustomGlyphs(bool Value) {
    FUseCustomGlyphs = Value;
    // Sets the glyph cell size. From a list, the cell is the list's image size. From a strip, the
    // strip's width is split into FStripGlyphCount cells: a 117-pixel check-box strip of 9 cells
    // gives 13-pixel cells, and the max with 1 keeps a count of 0 from dividing by zero. The stock
    // glyph is 13 x 13.
    if (Value && FCustomGlyphImages) {
        FGlyphWidth = FCustomGlyphImages->Width();
        FGlyphHeight = FCustomGlyphImages->Height();
    } else if (Value) {
        FGlyphWidth = FCustomGlyphs->Width() / std::max<Integer>(FStripGlyphCount, 1);
        FGlyphHeight = FCustomGlyphs->Height();
    } else {
        FGlyphWidth = 13;
        FGlyphHeight = 13;
    }
    // Fits once even when AutoSize is off.
    SetAutoSize(!FAutoSize);
    SetAutoSize(!FAutoSize);
    Repaint();
}

void TQxCustomGlyphButton::SetFillColor(TColor Value) {
    if (StoreChanged(this, FFillColor, Value)) Repaint();
}
void TQxCustomGlyphButton::SetFocusColor(TColor Value) {
    if (StoreChanged(this, FFocusColor, Value)) Repaint();
}
void TQxCustomGlyphButton::SetFrameColor(TColor Value) {
    if (StoreChanged(this, FFrameColor, Value)) Repaint();
}
void TQxCustomGlyphButton::SetDisabledColor(TColor Value) {
    if (StoreChanged(this, FDisabledColor, Value)) Repaint();
}
void TQxCustomGlyphButton::SetReadOnly(bool Value) {
    if (StoreChanged(this, FReadOnly, Value)) Repaint();
}
void TQxCustomGlyphButton::SetReadOnlyColor(TColor Value) {
    if (StoreChanged(this, FReadOnlyColor, Value)) Repaint();
}
void TQxCustomGlyphButton::SetTransparentColor(TColor Value) {
    if (StoreChanged(this, FTransparentColor, Value)) Repaint();
}
void TQxCustomGlyphButton::SetWinMaskColor(TColor Value) {
    if (StoreChanged(this, FWinMaskColor, Value)) Repaint();
}

void TQxCustomGlyphButton::SetTransparent(bool Value) {
    // The flag is set before the base changes Transparent, so the next Paint captures either the
    // parent's image or a plain fill to match.
    FBackgroundDirty = true;
    TQxCustomButton::SetTransparent(Value);
}

void TQxCustomGlyphButton::FrameControllerChanged() {
    // Nothing is taken unless a controller is linked and its frame is visible. HotTrack is then
    // switched on through the field, without its setter, and only the properties listed in the
    // link's notifications are copied. The hot-track style is read before the hot colour, so a
    // controller that switches on frame hot tracking also hands over its frame hot colour in the
    // same call.
    TQxFrameController* c = FLinks.Controller();
    if (!c || !c->FrameVisible()) return;
    FHotTrack = true;
    const TQxFrameControllerNotifications n = FLinks.Notifications();
    if (n.Contains(fcpColor)) FFillColor = c->Color();
    if (n.Contains(fcpFrameColor)) FFrameColor = c->FrameColor();
    if (n.Contains(fcpFocusColor)) FFocusColor = c->FocusColor();
    if (n.Contains(fcpDisabledColor)) FDisabledColor = c->DisabledColor();
    if (n.Contains(fcpReadOnlyColor)) FReadOnlyColor = c->ReadOnlyColor();
    if (n.Contains(fcpReadOnlyColorOnFocus)) FReadOnlyColorOnFocus = c->ReadOnlyColorOnFocus();
    if (n.Contains(fcpFrameHotTrack)) FHotTrackStyle = c->FrameHotTrack() ? htsFrame : htsInterior;
    if (n.Contains(fcpFrameHotColor) && FHotTrackStyle == htsFrame) FHotTrackColor = c->FrameHotColor();
    Repaint();
}

void TQxCustomGlyphButton::Notification(TComponent* AComponent, TOperation Operation) {
    TQxCustomButton::Notification(AComponent, Operation);
    FLinks.Notification(AComponent, Operation);
    // When the linked image list is freed, it is unlinked through the setter, and the glyph falls
    // back to the strip or the stock glyph.
    if (Operation == opRemove && AComponent == FCustomGlyphImages) SetCustomGlyphImages(nullptr);
}

bool TQxCustomGlyphButton::GlyphOnRight() const {
    // In left-to-right mode, taRightJustify puts the glyph on the left with the caption to its
    // right, and taLeftJustify puts the glyph on the right. Right-to-left reading mirrors both
    // cases, because the comparison flips when UseRightToLeftAlignment is true.
    return UseRightToLeftAlignment() == (FAlignment == TLeftRight::taRightJustify);
}

TAlignment TQxCustomGlyphButton::GetControlsAlignment() const {
    // Left to right, this is always taRightJustify; right to left, it is the mirror of Alignment.
    if (!UseRightToLeftAlignment()) return taRightJustify;
    return FAlignment == TLeftRight::taRightJustify ? taLeftJustify : taRightJustify;
}

TRect TQxCustomGlyphButton::GlyphRect() const {
    // The glyph sits flush with the left or right edge. Vertically it sits 2 pixels from the top
    // for avTop, 2 pixels from the bottom for avBottom, or centred with integer division: a height
    // of 17 and a glyph of 13 give y = 2.
    const Integer x = GlyphOnRight() ? Width() - FGlyphWidth : 0;
    Integer y = 2;
    if (AlignmentVertical() == avCenter)
        y = (Height() - FGlyphHeight) / 2;
    else if (AlignmentVertical() == avBottom)
        y = Height() - FGlyphHeight - 2;
    return {x, y, x + FGlyphWidth, y + FGlyphHeight};
}

void TQxCustomGlyphButton::FitToCaption() {
    // Returns early before the window exists, while loading and when AutoSize is off. CreateWnd
    // and Loaded call this again once those conditions end.
    if (!HandleAllocated() || HasState(csLoading) || !FAutoSize) return;
    TRect r = ClientRect();
    InflateRect(r, -1, -1);
    // The text may wrap within the client width minus the glyph and its 4-pixel gap, but never in
    // less than 2 pixels.
    r.Right = std::max(r.Right - (FGlyphWidth + 4), r.Left + 2);
    TBitmap screen(1, 1);
    screen.Canvas()->Font()->Assign(Font());
    // DT_CALCRECT draws nothing; it only shrinks or grows r to the caption's size in the control's
    // font, measured on a 1 x 1 scratch bitmap.
    DrawTextOnCanvas(screen.Canvas(), Caption(), r, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    const Integer height = std::max(FGlyphHeight + 2, r.Height() + 2);
    // For example, text measuring 40 x 15 beside a 13-pixel glyph gives a width of 40 + 13 + 6 =
    // 59 and a height of max(15, 15 + 2) = 17.
    const Integer width = r.Width() + FGlyphWidth + 6;
    // The edge on the glyph's side stays.
    const Integer left = GlyphOnRight() ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, height);
}

void TQxCustomGlyphButton::CreateWnd() {
    TQxCustomButton::CreateWnd();
    FitToCaption();
}

void TQxCustomGlyphButton::Loaded() {
    TQxCustomButton::Loaded();
    FitToCaption();
}

void TQxCustomGlyphButton::DefineProperties(TFiler* Filer) {
    TQxCustomButton::DefineProperties(Filer);
    // Reads an older stream's boolean Flat property into HotTrack; nothing is written back under
    // that name.
    Filer->DefineProperty("Flat", [this](TReader* Reader) { SetHotTrack(Reader->ReadBoolean()); }, nullptr, false);
}

void TQxCustomGlyphButton::BackgroundChanged(bool RepaintNow) {
    FBackgroundDirty = true;
    if (RepaintNow) Repaint();
}

void TQxCustomGlyphButton::CaptureBackground() {
    // The cache always matches the control's current size. Paint reuses it until a resize, an
    // erase, a colour, enabled or transparency change, or a glyph change marks it dirty.
    FBackground->SetSize(Width(), Height());
    if (Transparent()) {
        CopyParentBackgroundToCanvas(this, FBackground->Canvas(), false);
    } else {
        FBackground->Canvas()->Brush()->SetColor(Color());
        FBackground->Canvas()->FillRect(TRect(0, 0, Width(), Height()));
    }
    FBackgroundDirty = false;
}

void TQxCustomGlyphButton::ExtractGlyph(Integer N, TBitmap* Target, Integer H, Integer W, TBitmap* Strip) {
    // The target is filled with the transparent colour before any check, so a negative index, a
    // zero width or an index beyond the strip leaves a blank glyph. Note that H comes before W in
    // the parameters. For example, W = 13 and N = 4 need a strip at least 65 pixels wide and copy
    // columns 52 to 65.
    Target->SetSize(W, H);
    Target->Canvas()->Brush()->SetColor(FTransparentColor);
    Target->Canvas()->FillRect(TRect(0, 0, W, H));
    if (N < 0 || W <= 0 || W * (N + 1) > Strip->Width()) return;
    Target->Canvas()->CopyRect(TRect(0, 0, W, H), Strip->Canvas(), TRect(W * N, 0, W * (N + 1), H));
}

void TQxCustomGlyphButton::DrawListGlyph(TBitmap* Bitmap, Integer Index) {
    // The list image is drawn over a fill of the transparent colour, so uncovered pixels are keyed
    // out later exactly as strip pixels are.
    TBitmap temp(FGlyphWidth, FGlyphHeight);
    temp.Canvas()->Brush()->SetColor(FTransparentColor);
    temp.Canvas()->FillRect(TRect(0, 0, FGlyphWidth, FGlyphHeight));
    FCustomGlyphImages->Draw(temp.Canvas(), 0, 0, Index, true);
    Bitmap->Canvas()->Draw(0, 0, &temp);
}

void TQxCustomGlyphButton::DrawCustomStateGlyph(TBitmap* Bitmap, Integer State, Integer StateCount) {
    // The index is the look's row times StateCount plus the state, with disabled taking priority
    // over pressed and pressed over hot. For example, a pressed, checked check box gives 3 + 1 =
    // 4. The hot row is only used with an image list that holds more than three rows, HotTrack on
    // and the mouse over the control; a strip never shows it.
    Integer index = State;
    if (!Enabled())
        index = 2 * StateCount + State;
    else if (FPressedLook)
        index = StateCount + State;
    else if (FCustomGlyphImages && FMouseOver && HotTrack() && FCustomGlyphImages->Count() > 3 * StateCount)
        index = 3 * StateCount + State;
    if (FCustomGlyphImages)
        DrawListGlyph(Bitmap, index);
    else
        ExtractGlyph(index, Bitmap, FGlyphHeight, FGlyphWidth, FCustomGlyphs.get());
}

void TQxCustomGlyphButton::HotColors(TColor& Dark, TColor& Light) const {
    // With htctActual, the colour itself is the dark tone, and the light tone is moved 190 of 256
    // toward white, about three quarters on the scale where 128 is halfway. Otherwise both tones
    // are derived from the colour's complement, with the dark one taken from the light one.
    if (FHotTrackColorType == htctActual) {
        Dark = FHotTrackColor;
        Light = BlendColors(clWhite, FHotTrackColor, 190);
    } else {
        Light = ComplementColor(FHotTrackColor, 180);
        Dark = DarkenColor(Light, 30);
    }
}

TQxGlyphLook TQxCustomGlyphButton::PaintLook() const {
    // Same priority as the custom glyph rows: disabled, then pressed, then hot, then normal.
    if (!Enabled()) return glDisabled;
    if (FPressedLook) return glPressed;
    if (FMouseOver) return glHot;
    return glNormal;
}

// The glyph over the control: G the state glyph, M the glyph on its
// background, O what is drawn.
void TQxCustomGlyphButton::DrawGlyph(TCanvas* Canvas) {
    // Paint passes its off-screen canvas, so the pixels copied from place below are the cached
    // background, not the screen.
    if (!Canvas) Canvas = this->Canvas();
    const TRect place = GlyphRect();
    const TRect d(0, 0, FGlyphWidth, FGlyphHeight);
    TBitmap g(FGlyphWidth, FGlyphHeight), m(FGlyphWidth, FGlyphHeight), o(FGlyphWidth, FGlyphHeight);
    const bool themes = UseThemes();
    TBitmap* shown = &m;
    // With themes, the theme element is drawn straight over a copy of what lies under the glyph.
    if (Transparent() && themes) {
        g.Canvas()->CopyRect(d, Canvas, place);
        DrawStateGlyph(&g);
        shown = &g;
    } else if (Transparent()) {
        // With transparency and no themes, the glyph is drawn on a transparent-colour fill, then
        // pasted over the copied background with that colour keyed out.
        m.Canvas()->CopyRect(d, Canvas, place);
        g.Canvas()->Brush()->SetColor(FTransparentColor);
        g.Canvas()->FillRect(d);
        DrawStateGlyph(&g);
        PaintBitmapTransparent(m.Canvas(), &g, d, FTransparentColor, d);
    } else {
        // When opaque, BrushCopy replaces the transparent-colour pixels with the control's Color.
        g.Canvas()->Brush()->SetColor(FTransparentColor);
        g.Canvas()->FillRect(d);
        DrawStateGlyph(&g);
        m.Canvas()->Brush()->SetColor(Color());
        m.Canvas()->BrushCopy(d, &g, d, FTransparentColor);
    }
    // Custom glyphs get a second key: WinMaskColor pixels become clWindow. Otherwise only the
    // classic transparent path smooths the glyph's edges against the background.
    if (FUseCustomGlyphs) {
        o.Canvas()->Brush()->SetColor(clWindow);
        o.Canvas()->BrushCopy(d, shown, d, FWinMaskColor);
        shown = &o;
    } else if (Transparent() && !themes) {
        SmoothGlyphEdges(shown);
    }
    Canvas->Draw(place.Left, place.Top, shown);
}

void TQxCustomGlyphButton::Paint() {
    // Returns while the control is being destroyed, so nothing is drawn from state that is already
    // torn down.
    if (HasState(csDestroying)) return;
    TBitmap b(Width(), Height());
    TCanvas* c = b.Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    if (FBackgroundDirty) CaptureBackground();
    c->Draw(0, 0, FBackground.get());
    DrawGlyph(c);
    // The caption area is the client area inset by 1 pixel, minus the glyph and a 4-pixel gap.
    TRect t = ClientRect();
    InflateRect(t, -1, -1);
    // The glyph's side is taken off; right to left, the caption keeps to
    // the right of what is left.
    if (GlyphOnRight())
        t.Right -= FGlyphWidth + 4;
    else
        t.Left += FGlyphWidth + 4;
    const UINT flags = DT_WORDBREAK | DT_EXPANDTABS | (UseRightToLeftAlignment() ? DT_RIGHT : 0);
    DrawCaption(c, t, flags);
    InflateRect(t, 1, 1);
    // The focus rectangle surrounds the caption area grown back by 1 pixel, and is only drawn when
    // there is a caption to frame.
    if (Focused() && !Caption().empty()) PaintDottedFocusRect(c, t);
    // The finished bitmap reaches the screen in one copy.
    Canvas()->CopyRect(ClientRect(), c, ClientRect());
}

void TQxCustomGlyphButton::EraseTransparentBackground(HDC DC) {
    // Called by the base only while Transparent, so the window's erase shows the parent's image.
    CopyParentBackground(this, DC, true);
}

bool TQxCustomGlyphButton::IsCheckedStored() const {
    auto* link = dynamic_cast<TQxCheckedActionLink*>(ActionLink());
    // Checked is stored unless an action link of this kind currently supplies it from its action.
    return !link || !link->CheckedFromAction();
}

TControlActionLink* TQxCustomGlyphButton::CreateActionLink() {
    // The checked link is what lets an action set Checked without running OnClick; see
    // TQxCheckedActionLink::SetChecked.
    return new TQxCheckedActionLink(this);
}

void TQxCustomGlyphButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TQxCustomButton::ActionChange(Sender, CheckDefaults);
    // With CheckDefaults, the action's Checked is only taken while the button is still unchecked,
    // its default; otherwise it is always taken.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender))
        if (!CheckDefaults || !Checked()) SetChecked(action->Checked());
}

void TQxCustomGlyphButton::KeyPress(char32_t& Key) {
    // When TabOnEnter is on and the helper consumes the key, the base key handling is skipped.
    if (FTabOnEnter && TabOnEnterKey(this, Key)) return;
    TQxCustomButton::KeyPress(Key);
}

void TQxCustomGlyphButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // FUsingMouse stays true from the press until MouseUp returns. During that time, a read-only
    // check box ignores the click, and a radio button does not check itself when focus arrives
    // from the press.
    FUsingMouse = true;
    TQxCustomButton::MouseDown(Button, Shift, X, Y);
}

void TQxCustomGlyphButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The guard sets FUsingMouse back to false when MouseUp returns, even if the base handling
    // leaves early.
    TResetOnExit usingMouse(this, FUsingMouse, false);
    TQxCustomButton::MouseUp(Button, Shift, X, Y);
}

void TQxCustomGlyphButton::Dispatch(TMessage& Message) {
    // Outlives reports whether the control still exists after the call, so the cases below touch
    // their fields only when it does.
    const auto inherited = [&] { return Outlives([&] { TQxCustomButton::Dispatch(Message); }); };
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The erase has painted over the window, so the cache is recaptured on the next Paint.
        if (inherited()) FBackgroundDirty = true;
        return;
    case WM_SIZE:
        // Marked before the base handles the size change, so any paint it causes already rebuilds
        // the cache at the new size.
        FBackgroundDirty = true;
        break;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        // Enabled and colour changes alter the background fill, so the cache is recaptured and the
        // control repaints at once.
        if (inherited()) BackgroundChanged(true);
        return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        // Text and font changes alter the caption's size, so AutoSize refits.
        if (inherited()) FitToCaption();
        return;
    case WM_KEYDOWN:
        // The Enter that TabOnEnter posts moves on as Tab does.
        if (FTabOnEnter && TabOnEnterPosted(this, Message)) return;
        break;
    default:
        break;
    }
    TQxCustomButton::Dispatch(Message);
}

// ================================================================ TQxCustomCheckBox

TQxCustomCheckBox::TQxCustomCheckBox(TComponent* AOwner) : TQxCustomGlyphButton(AOwner) {
    // Check boxes align the glyph to the top by default. The strip holds 9 cells: 3 states by 3
    // looks, normal, pressed and disabled.
    SetAlignmentVertical(avTop);
    FStripGlyphCount = 9;
}

void TQxCustomCheckBox::SetState(TCheckBoxState Value) {
    if (Value == FState) return;
    FState = Value;
    // OnClick fires for each actual change unless an action link has disabled clicks, and never
    // when UpdateDisplay freed the box.
    if (Outlives([&] { UpdateDisplay(); }) && !FClicksDisabled) Click();
}

void TQxCustomCheckBox::ChangeState() {
    // Only the mouse path is blocked here by ReadOnly. The keyboard paths check ReadOnly before
    // they reach ChangeState.
    if (FUsingMouse && FReadOnly) return;
    switch (FState) {
    case cbUnchecked:
        // The cycle is unchecked, then grayed only when AllowGrayed is set, then checked, then
        // unchecked again.
        SetState(AllowGrayed() ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TQxCustomCheckBox::KeyDown(Word& Key, TShiftState Shift) {
    // The base handling, including OnKeyDown, runs first. A box that was freed, or one that is
    // read-only, gets no pressed look from the keyboard.
    if (!Outlives([&] { TQxCustomGlyphButton::KeyDown(Key, Shift); }) || FReadOnly) return;
    // Escape disarms a held Space, so its release only clears the pressed look without toggling.
    if (Key == VK_ESCAPE) {
        FKeyToggle = false;
        FPressedLook = false;
        Repaint();
    } else if (Key == VK_SPACE) {
        FKeyToggle = true;
        FPressedLook = true;
        Repaint();
    }
}

// After the framework's key-up handling (and OnKeyUp), from Dispatch, so
// that a toggle whose click frees the box leaves nothing to run.
void TQxCustomCheckBox::SpaceReleased() {
    // The pressed look ends on every Space release, armed or not.
    FPressedLook = false;
    // The toggle belongs to the Space press this box saw, once.
    if (FKeyToggle) {
        FKeyToggle = false;
        if (!Outlives([&] { ChangeState(); })) return;
    }
    Repaint();
}

void TQxCustomCheckBox::DoExit() {
    // A toggle is disarmed before OnExit runs, so a Space released after the focus leaves toggles
    // nothing.
    FKeyToggle = false;
    if (!Outlives([&] { TQxCustomGlyphButton::DoExit(); })) return;
    FPressedLook = false;
    Repaint();
}

void TQxCustomCheckBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        // The accelerator is marked handled, the box is focused, and the box toggles only if it
        // really received the focus, is not read-only and survived SetFocus.
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            Message.Result = 1;
            if (!Outlives([&] { SetFocus(); })) return;
            if (Focused() && !FReadOnly && Outlives([&] { ChangeState(); })) Repaint();
            return;
        }
        break;
    case BM_GETCHECK:
        // Answers with the ordinal of the state: 0 unchecked, 1 checked, 2 grayed.
        Message.Result = static_cast<LRESULT>(FState);
        return;
    case WM_KEYUP: {
        // The key is noted before dispatch. SpaceReleased runs only after the framework and
        // OnKeyUp have finished, and only if the box still exists.
        const bool space = Message.WParam == VK_SPACE;
        if (Outlives([&] { TQxCustomGlyphButton::Dispatch(Message); }) && space && !FReadOnly) SpaceReleased();
        return;
    }
    default:
        break;
    }
    TQxCustomGlyphButton::Dispatch(Message);
}

// The state glyph: image or strip index by state (columns) and look.
//
//                 unchecked  checked  grayed
//   normal            0         1       2
//   pressed           3         4       5
//   disabled          6         7       8
//   hot (list)        9        10      11
void TQxCustomCheckBox::DrawStateGlyph(TBitmap* Bitmap) {
    if (UseCustomGlyphs()) {
        // The column is the state's ordinal, with three states per row.
        DrawCustomStateGlyph(Bitmap, static_cast<Integer>(FState), 3);
        return;
    }
    const TRect d(0, 0, GlyphSize().X, GlyphSize().Y);
    TCanvas* c = Bitmap->Canvas();
    if (UseThemes()) {
        c->Brush()->SetColor(Color());
        c->FillRect(d);
        // The theme's check-box part states run in groups of four, normal, hot, pressed and
        // disabled, so the look is added as an offset of 0 to 3 to the state's normal entry.
        Integer base = FState == cbUnchecked ? CBS_UNCHECKEDNORMAL
                       : FState == cbChecked ? CBS_CHECKEDNORMAL
                                             : CBS_MIXEDNORMAL;
        Integer variant = !Enabled() ? 3 : FPressedLook ? 2 : FMouseOver ? 1 : 0;
        ThemeServices()->DrawElement(c->Handle(), {teButton, BP_CHECKBOX, base + variant}, d);
        return;
    }
    // Flat hot-tracked look, drawn by the shared painter from this control's colours and current
    // look.
    if (HotTrack()) {
        TColor dark, light;
        HotColors(dark, light);
        PaintCheckBoxGlyph(c, d, FState, ReadOnlyColor(), ReadOnlyColorOnFocus(), FReadOnly, dark, light,
                           DisabledColor(), FocusColor(), FillColor(), HighlightColor(), FrameColor(),
                           HotTrackStyle(), Focused(), PaintLook());
        return;
    }
    UINT flags = DFCS_BUTTONCHECK;
    if (FState == cbChecked) flags |= DFCS_CHECKED;
    // A grayed box is drawn by the frame control as a checked three-state box.
    if (FState == cbGrayed) flags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (FPressedLook) flags |= DFCS_PUSHED;
    if (!Enabled()) flags |= DFCS_INACTIVE;
    TRect r = d;
    DrawFrameControl(c->Handle(), &r, DFC_BUTTON, flags);
}

// ================================================================ TQxRadioButton

TQxRadioButton::TQxRadioButton(TComponent* AOwner) : TQxCustomGlyphButton(AOwner) {
    SetAlignmentVertical(avTop);
    // Radio buttons use a 6-cell strip: 2 states by 3 looks. They start out of the tab order
    // because only the checked button of a group becomes a tab stop.
    FStripGlyphCount = 6;
    SetTabStop(false);
}

void TQxRadioButton::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    // TabStop follows Checked, so Tab lands on the checked button of a group.
    SetTabStop(Value);
    // Unchecking fires no click. Checking first unchecks the siblings, then clicks, unless the
    // button was freed or clicks are disabled.
    if (!Outlives([&] { UpdateDisplay(); }) || !Value) return;
    if (Outlives([&] { UncheckSiblings(); }) && !FClicksDisabled) Click();
}

void TQxRadioButton::UncheckSiblings() {
    if (!Parent()) return;
    // The group is every TQxRadioButton with the same parent. Each sibling's SetChecked(false)
    // returns before reaching this method again.
    for (Integer i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TQxRadioButton*>(Parent()->Controls(i)); other && other != this)
            other->SetChecked(false);
}

void TQxRadioButton::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    Repaint();
    // The setting spreads to the whole group. The recursion stops because each button's setter
    // returns at once when its value already matches: A sets B, and B's attempt to set A back
    // finds it unchanged.
    PropagateReadOnly();
}

void TQxRadioButton::PropagateReadOnly() {
    if (!Parent()) return;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TQxRadioButton*>(Parent()->Controls(i)); other && other != this)
            other->SetReadOnly(FReadOnly);
}

void TQxRadioButton::ChangeState() {
    // A click on a checked radio button does nothing, so a group cannot be cleared by the mouse.
    if (!FChecked && !FReadOnly) SetChecked(true);
}

void TQxRadioButton::Dispatch(TMessage& Message) {
    const auto inherited = [&] { return Outlives([&] { TQxCustomGlyphButton::Dispatch(Message); }); };
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // Focus gained by Tab or by the arrows checks the button. Focus gained from a mouse press
        // is left to the press and release cycle, and read-only buttons are never checked this
        // way.
        if (inherited() && !FUsingMouse && !FReadOnly) SetChecked(true);
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            Message.Result = 1;
            // Only focuses the button; if it is not read-only, the WM_SETFOCUS case above then
            // checks it.
            SetFocus();
            return;
        }
        break;
    case CM_DIALOGKEY:
        // A Down arrow pressed alone on the focused button runs Click. GetKeyState is negative
        // while Shift or Ctrl is held, and Alt is read from the key data.
        if (Message.WParam == VK_DOWN && !KeyDataToShiftState(Message.LParam).Contains(ssAlt) &&
            GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && CanFocus() && Focused()) {
            Message.Result = 1;
            if (!FClicksDisabled) Click();
            return;
        }
        break;
    case CN_KEYDOWN:
        // The form takes arrows to move the focus; the focused radio button
        // sees the Down arrow first.
        if (Message.WParam == VK_DOWN && Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
        // The base handles the second press first; OnDblClick runs only if the button survives it.
        if (inherited()) DblClick();
        return;
    case BM_GETCHECK:
        // Answers 1 when checked and 0 when not.
        Message.Result = FChecked ? 1 : 0;
        return;
    default:
        break;
    }
    TQxCustomGlyphButton::Dispatch(Message);
}

// The state glyph: image or strip index by look.
//
//                 unchecked  checked
//   normal            0         1
//   pressed           2         3
//   disabled          4         5
//   hot (list)        6         7
void TQxRadioButton::DrawStateGlyph(TBitmap* Bitmap) {
    if (UseCustomGlyphs()) {
        // The column is 0 for unchecked and 1 for checked, with two states per row.
        DrawCustomStateGlyph(Bitmap, FChecked ? 1 : 0, 2);
        return;
    }
    const TRect d(0, 0, GlyphSize().X, GlyphSize().Y);
    TCanvas* c = Bitmap->Canvas();
    if (UseThemes()) {
        // When transparent, the bitmap already holds the background that DrawGlyph copied in, and
        // the theme element is drawn over it.
        if (!Transparent()) {
            c->Brush()->SetColor(Color());
            c->FillRect(d);
        }
        // Like the check box, this adds the look's offset of 0 to 3 to the state's normal entry.
        const Integer base = FChecked ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL;
        const Integer variant = !Enabled() ? 3 : FPressedLook ? 2 : FMouseOver ? 1 : 0;
        ThemeServices()->DrawElement(c->Handle(), {teButton, BP_RADIOBUTTON, base + variant}, d);
        return;
    }
    if (HotTrack()) {
        TColor dark, light;
        HotColors(dark, light);
        PaintRadioGlyph(c, d, FChecked, ReadOnlyColor(), ReadOnlyColorOnFocus(), FReadOnly, 0x008080,
                        Transparent(), Color(), dark, light, DisabledColor(), FocusColor(), FillColor(),
                        HighlightColor(), FrameColor(), HotTrackStyle(), Focused(), PaintLook());
        return;
    }
    // The transparent colour stays around the circle thanks to DFCS_TRANSPARENT, so DrawGlyph can
    // key it out.
    c->Brush()->SetColor(TransparentColor());
    c->FillRect(d);
    UINT flags = DFCS_BUTTONRADIO | DFCS_TRANSPARENT;
    if (FChecked) flags |= DFCS_CHECKED;
    if (FPressedLook) flags |= DFCS_PUSHED;
    if (!Enabled()) flags |= DFCS_INACTIVE;
    TRect r = d;
    DrawFrameControl(c->Handle(), &r, DFC_BUTTON, flags);
}

// Edge smoothing of the 13 x 13 circle: each listed pixel moves toward
// FrameColor, weight 128 ('h', half way) or 40 ('s', a sixth):
//
//   ...shxxxhs...
//   ..h.......h..
//   .h.........h.
//   s...........s
//   h...........h
//   .............   (rows 5 to 7 unchanged)
//   h...........h
//   s...........s
//   .h.........h.
//   ..h.......h..
//   ...shxxxhs...   ('x' unchanged)
void TQxRadioButton::SmoothGlyphEdges(TBitmap* Bitmap) {
    // Every point lies within 0 to 12. DrawGlyph calls this only when custom glyphs are off, where
    // SetUseCustomGlyphs has fixed the glyph at 13 x 13.
    static constexpr TPoint Half[] = {{4, 0},  {8, 0},  {2, 1},   {10, 1},  {1, 2},  {11, 2}, {0, 4},  {12, 4},
                                      {0, 8},  {12, 8}, {1, 10},  {11, 10}, {2, 11}, {10, 11}, {4, 12}, {8, 12}};
    static constexpr TPoint Sixth[] = {{3, 0}, {9, 0}, {0, 3}, {12, 3}, {0, 9}, {12, 9}, {3, 12}, {9, 12}};
    TCanvas* c = Bitmap->Canvas();
    auto blend = [&](const TPoint& P, Byte Weight) {
        // Each pixel is read back, so the blend mixes FrameColor with the background that
        // DrawGlyph already put under the circle.
        c->SetPixels(P.X, P.Y, BlendColors(FrameColor(), c->Pixels(P.X, P.Y), Weight));
    };
    for (const TPoint& p : Half) blend(p, 128);
    for (const TPoint& p : Sixth) blend(p, 40);
}

// ================================================================ TQxCheckedActionLink

TQxCheckedActionLink::TQxCheckedActionLink(TObject* AClient) : TWinControlActionLink(AClient) {
    // Resolves the client once at construction; this class's AssignClient is named directly.
    TQxCheckedActionLink::AssignClient(AClient);
}

void TQxCheckedActionLink::AssignClient(TObject* AClient) {
    TWinControlActionLink::AssignClient(AClient);
    // A client that is not a glyph button leaves FGlyphClient null, so IsCheckedLinked is always
    // false for it.
    FGlyphClient = dynamic_cast<TQxCustomGlyphButton*>(AClient);
}

bool TQxCheckedActionLink::IsCheckedLinked() {
    // A button follows the action's Checked only while it is in step with it: both checked or both
    // unchecked.
    return TWinControlActionLink::IsCheckedLinked() && FGlyphClient &&
           FGlyphClient->Checked() == static_cast<TCustomAction*>(FAction)->Checked();
}

void TQxCheckedActionLink::SetChecked(bool Value) {
    if (!IsCheckedLinked()) return;
    // OnClick is suppressed while the action drives Checked, and the guard turns clicks back on
    // when SetChecked returns.
    FGlyphClient->FClicksDisabled = true;
    TResetOnExit clicks(FGlyphClient, FGlyphClient->FClicksDisabled, false);
    FGlyphClient->SetChecked(Value);
}

// ================================================================ published

namespace {

// The property list shared by the published check box and radio button; each default given here is
// what the streaming system compares against.
template <class T> TClassBuilder<T>& PublishGlyphButton(TClassBuilder<T>& B) {
    RegisterButtonTypes();
    B.Property("Alignment", &T::Alignment, &T::SetAlignment)
        .Default(TLeftRight::taRightJustify)
        .Property("AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical,
                  AlignmentVerticalTypeInfo())
        .Default(avTop)
        .Property("AutoSize", &T::AutoSize, &T::SetAutoSize)
        .Default(true)
        .Property("Checked", &T::Checked, &T::SetChecked)
        .Default(false)
        .Stored([](const T* b) { return b->IsCheckedStored(); })
        .Property("CustomGlyphs", &T::CustomGlyphs, &T::SetCustomGlyphs)
        .Property("CustomGlyphImages", &T::CustomGlyphImages, &T::SetCustomGlyphImages)
        .Property("UseCustomGlyphs", &T::UseCustomGlyphs, &T::SetUseCustomGlyphs)
        .Default(false)
        .Property("FillColor", &T::FillColor, &T::SetFillColor, ColorTypeInfo())
        .Default(clWindow)
        .Property("FocusColor", &T::FocusColor, &T::SetFocusColor, ColorTypeInfo())
        .Default(clWindow)
        .Property("FrameColor", &T::FrameColor, &T::SetFrameColor, ColorTypeInfo())
        .Default(clBtnShadow)
        .Property("DisabledColor", &T::DisabledColor, &T::SetDisabledColor, ColorTypeInfo())
        .Default(clBtnFace)
        .Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly)
        .Default(false)
        .Property("ReadOnlyColor", &T::ReadOnlyColor, &T::SetReadOnlyColor, ColorTypeInfo())
        .Default(clInfoBk)
        .Property("ReadOnlyColorOnFocus", &T::ReadOnlyColorOnFocus, &T::SetReadOnlyColorOnFocus)
        .Default(false)
        .Property("TransparentColor", &T::TransparentColor, &T::SetTransparentColor, ColorTypeInfo())
        .Default(0x008080)
        .Property("WinMaskColor", &T::WinMaskColor, &T::SetWinMaskColor, ColorTypeInfo())
        .Default(0x00FF00)
        .Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter)
        .Default(false)
        .Property("HotTrackStyle", &T::HotTrackStyle, &T::SetHotTrackStyle, ButtonHotTrackStyleTypeInfo())
        .Default(htsInterior)
        .Property("Transparent", &T::Transparent, &T::SetTransparent)
        .Default(false)
        .Property("ThemeAware", &T::ThemeAware, &T::SetThemeAware)
        .Default(true)
        .Event("OnMouseEnter", &T::OnMouseEnter)
        .Event("OnMouseLeave", &T::OnMouseLeave);
    PublishButtonHotTrack(B);
    PublishTextStyle(B);
    PublishFrameController(B);
    // Pairs each colour and hot-track property with the frame-controller notification that
    // FrameControllerChanged uses to overwrite that same property.
    StoreUnlessGoverned(B, {{"FillColor", fcpColor},
                            {"FrameColor", fcpFrameColor},
                            {"FocusColor", fcpFocusColor},
                            {"DisabledColor", fcpDisabledColor},
                            {"ReadOnlyColor", fcpReadOnlyColor},
                            {"ReadOnlyColorOnFocus", fcpReadOnlyColorOnFocus},
                            {"HotTrackStyle", fcpFrameHotTrack},
                            {"HotTrackColor", fcpFrameHotColor}});
    // Inherited control properties and events, republished by name.
    PublishControlProperties(B, {"Action", "Align", "Anchors", "BiDiMode", "Caption", "Color", "Constraints",
                                 "DragCursor", "DragKind", "DragMode", "Enabled", "Font", "HelpContext",
                                 "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
                                 "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnContextPopup",
                                 "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter",
                                 "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                                 "OnMouseUp", "OnStartDock", "OnStartDrag"});
    return B;
}

} // namespace

const TClassInfo& TQxCustomGlyphButton::ClassInfo() {
    // The function-local static registers the class once, on the first call. The intermediate
    // classes publish nothing of their own.
    static const TClassInfo& info =
        TClassBuilder<TQxCustomGlyphButton>("TQxCustomGlyphButton", &TQxCustomButton::ClassInfo()).Register();
    return info;
}

const TClassInfo& TQxCustomCheckBox::ClassInfo() {
    static const TClassInfo& info =
        TClassBuilder<TQxCustomCheckBox>("TQxCustomCheckBox", &TQxCustomGlyphButton::ClassInfo()).Register();
    return info;
}

const TClassInfo& TQxCheckBox::ClassInfo() {
    using T = TQxCheckBox;
    static const TClassInfo& info = []() -> const TClassInfo& {
        TClassBuilder<T> b("TQxCheckBox", &TQxCustomCheckBox::ClassInfo());
        PublishGlyphButton(b);
        // The check box adds its state properties, and it is a tab stop by default.
        b.Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed)
            .Default(false)
            .Property("State", &T::State, &T::SetState, CheckBoxStateTypeInfo())
            .Property("TabStop", &T::TabStop, &T::SetTabStop)
            .Default(true);
        return b.Register();
    }();
    return info;
}

const TClassInfo& TQxRadioButton::ClassInfo() {
    using T = TQxRadioButton;
    static const TClassInfo& info = []() -> const TClassInfo& {
        TClassBuilder<T> b("TQxRadioButton", &TQxCustomGlyphButton::ClassInfo());
        PublishGlyphButton(b);
        // TabStop defaults to false here, matching the constructor, because SetChecked switches it
        // on only for the checked button.
        b.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(false);
        return b.Register();
    }();
    return info;
}
