/*
 * Implements a dock-aligned panel that owns three bitmap buttons, OK, Cancel and Help, addressed
 * by the 1-based indexes that Button checks. Property setters either forward to one button or loop
 * over all three. Any change to alignment, width, visibility or scale reruns AdjustPanelSize,
 * which sizes the panel, and then PositionButtons, which places the visible buttons in a column or
 * in a right-aligned row. A click first runs the button's action and then, if the button still
 * exists, the matching OnClick event. ClassInfo publishes five properties per button through
 * lambdas that capture the index.
 */
#include "controls/dialogbuttons/QxDlgBtn.h"
#include "platform/gui/controls/ActnList.h"

TQxDialogButtons::TQxDialogButtons(TComponent* AOwner) : TQxCustomPanel(AOwner) {
    // Removes csSetCaption from the panel's control style.
    FControlStyle >> csSetCaption;
    SetHeight(36);
    // SetAlign can call PositionButtons before the buttons exist, which is why PositionButtons
    // returns early while any of them is null.
    SetAlign(alBottom);
    SetBorderOuter(fsNone);
    CreateButtons();
}

void TQxDialogButtons::CreateButtons() {
    auto make = [&](TBitBtnKind Kind) {
        auto* b = new TQxBitBtn(this);
        // Starts at the default width. PositionButtons later gives each button its width from
        // FWidths.
        b->SetBounds(0, 0, FDefaultWidth, FButtonHeight);
        b->SetCaption(BitBtnCaption(Kind));
        b->OnClick = [this](TObject* Sender) { ButtonClicked(Sender); };
        b->SetParent(this);
        return b;
    };
    FOk = make(bkOK);
    FOk->SetModalResult(mrOk);
    // OK starts as the default button and Cancel as the cancel button; these match the published
    // defaults of OKDefault and CancelCancel.
    FOk->SetDefault(true);
    FCancel = make(bkCancel);
    FCancel->SetModalResult(mrCancel);
    FCancel->SetCancel(true);
    FHelp = make(bkHelp);
    // Help starts hidden, matching the published default false of ShowHelpButton.
    FHelp->SetVisible(false);
    PositionButtons();
}

// Every indexed setter calls this first, so a bad index raises ERangeError before any array is
// touched. FWidths and the name tables use Index - 1.
TQxBitBtn* TQxDialogButtons::Button(Integer Index) const {
    switch (Index) {
    case biOk:
        return FOk;
    case biCancel:
        return FCancel;
    case biHelp:
        return FHelp;
    default:
        throw ERangeError(Format("Dialog button index %d is out of range (1 OK, 2 Cancel, 3 Help)", {Index}));
    }
}

// The button's own click has already given its modal result to the form.
void TQxDialogButtons::ButtonClicked(TObject* Sender) {
    auto* b = static_cast<TQxBitBtn*>(Sender);
    // The action may free the bar or the button.
    if (TBasicAction* action = b->Action(); action && !Outlives([&] { action->Execute(); }, b)) return;
    // The sender is matched against the three owned buttons to choose which event handler to run.
    if (b == FOk)
        ClickOk();
    else if (b == FCancel)
        ClickCancel();
    else if (b == FHelp)
        ClickHelp();
}

// The handlers run from copies: each may free the bar.
void TQxDialogButtons::ClickOk() {
    if (TNotifyEvent handler = OnClickOk) handler(this);
}
void TQxDialogButtons::ClickCancel() {
    if (TNotifyEvent handler = OnClickCancel) handler(this);
}
void TQxDialogButtons::ClickHelp() {
    if (TNotifyEvent handler = OnClickHelp) handler(this);
}

// Docked left or right the column is as wide as the widest visible button
// will be: the widths set, which PositionButtons gives the buttons next.
void TQxDialogButtons::AdjustPanelSize() {
    switch (Align()) {
    case alLeft:
    case alRight: {
        Integer widest = 0;
        for (Integer i = biOk; i <= biHelp; ++i)
            if (Button(i)->Visible()) widest = std::max(widest, ButtonWidth(i));
        // Adds a 6-pixel margin on each side. For example, visible widths of 75 and 90 give a
        // panel 102 wide.
        SetWidth(widest + 12);
        break;
    }
    case alTop:
    case alBottom:
        // For example, a button height of 25 gives a bar 36 high.
        SetHeight(FButtonHeight + 11);
        break;
    default:
        break;
    }
}

void TQxDialogButtons::PositionButtons() {
    // Guards against calls made before CreateButtons has run, such as the SetAlign in the
    // constructor.
    if (!FOk || !FCancel || !FHelp) return;
    const Integer h = FButtonHeight;
    TQxBitBtn* const buttons[] = {FOk, FCancel, FHelp};
    for (TQxBitBtn* b : buttons)
        if (!b->Visible()) b->SetBounds(0, 0, 0, 0);
    // alCustom is laid out as a column, like left and right docking.
    const bool column = Align() == alLeft || Align() == alRight || Align() == alCustom;
    if (column) {
        Integer n = 0;
        if (FOk->Visible()) {
            FOk->SetBounds(6, 8, FWidths[0], h);
            ++n;
        }
        if (FCancel->Visible()) {
            // With h 25, OK sits at top 8, Cancel at 41 (h + 16), and Help at 74 (8 + 2 * (h +
            // 8)). A hidden button closes its gap.
            FCancel->SetBounds(6, FOk->Visible() ? h + 16 : 8, FWidths[1], h);
            ++n;
        }
        if (FHelp->Visible()) FHelp->SetBounds(6, 8 + n * (h + 8), FWidths[2], h);
        return;
    }
    // Right-aligned: each Left is the width less what it and those after it take.
    Integer taken = 0;
    // The loop walks from Help back to OK so that Help ends up at the right edge. With Width 300
    // and three buttons 75 wide, the lefts are Help 217, Cancel 134 and OK 51, each followed by an
    // 8-pixel gap.
    for (Integer i = 2; i >= 0; --i) {
        TQxBitBtn* b = buttons[i];
        if (!b->Visible()) continue;
        const Integer w = FWidths[static_cast<size_t>(i)];
        taken += w + 8;
        Integer left = Width() - taken;
        // The row is mirrored, so in the same example Help goes to 8, Cancel to 91 and OK to 174.
        if (UseRightToLeftAlignment()) left = Width() - left - w;
        b->SetBounds(left, 6, w, h);
    }
}

void TQxDialogButtons::SetAlign(TAlign Value) {
    // Returning early on an unchanged value avoids relayout and repaint.
    if (Value == Align()) return;
    TQxCustomPanel::SetAlign(Value);
    AdjustPanelSize();
    PositionButtons();
    Invalidate();
}

void TQxDialogButtons::SetButtonAction(Integer Index, TBasicAction* Value) {
    Button(Index)->SetAction(Value);
}
void TQxDialogButtons::SetButtonColor(TColor Value) {
    for (Integer i = biOk; i <= biHelp; ++i)
        Button(i)->SetColor(Value);
}
void TQxDialogButtons::SetButtonFrameColor(TColor Value) {
    for (Integer i = biOk; i <= biHelp; ++i)
        Button(i)->SetFrameColor(Value);
}
void TQxDialogButtons::SetButtonCaption(Integer Index, const String& Value) {
    Button(Index)->SetCaption(Value);
}
void TQxDialogButtons::SetButtonEnabled(Integer Index, bool Value) {
    Button(Index)->SetEnabled(Value);
}
void TQxDialogButtons::SetButtonWidth(Integer Index, Integer Value) {
    Button(Index); // checks the index
    // The width is stored before layout runs, and both AdjustPanelSize and PositionButtons read it
    // from FWidths.
    FWidths[static_cast<size_t>(Index - 1)] = Value;
    AdjustPanelSize();
    PositionButtons();
    Invalidate();
}
void TQxDialogButtons::SetShowDivider(bool Value) {
    if (Value == FShowDivider) return;
    FShowDivider = Value;
    Invalidate();
}

void TQxDialogButtons::SetShowGlyphs(bool Value) {
    if (Value == FShowGlyphs) return;
    FShowGlyphs = Value;
    const TBitBtnKind kinds[] = {bkOK, bkCancel, bkHelp};
    for (Integer i = biOk; i <= biHelp; ++i) {
        if (Value) {
            // Glyph kinds are indexed by i - 1, in button order.
            Button(i)->SetGlyph(GetStockGlyph(kinds[i - 1]));
        } else {
            TBitmap empty;
            // An empty bitmap is set to remove the glyph.
            Button(i)->SetGlyph(&empty);
        }
    }
    Invalidate();
}

// Without a Cancel button Escape reaches OK.
void TQxDialogButtons::SetShowButton(Integer Index, bool Value) {
    Button(Index)->SetVisible(Value);
    // OK becomes the cancel button exactly when Cancel is hidden.
    if (Index == biCancel) FOk->SetCancel(!Value);
    AdjustPanelSize();
    PositionButtons();
}

void TQxDialogButtons::SetCancelCancel(bool Value) {
    FCancel->SetCancel(Value);
}
void TQxDialogButtons::SetOKDefault(bool Value) {
    FOk->SetDefault(Value);
}
void TQxDialogButtons::SetHotTrack(bool Value) {
    for (Integer i = biOk; i <= biHelp; ++i)
        Button(i)->SetHotTrack(Value);
}
void TQxDialogButtons::SetHotTrackColor(TColor Value) {
    for (Integer i = biOk; i <= biHelp; ++i)
        Button(i)->SetHotTrackColor(Value); // a plain store: seen at the next repaint
}
void TQxDialogButtons::SetHotTrackColorType(TQxHotTrackColorType Value) {
    for (Integer i = biOk; i <= biHelp; ++i)
        Button(i)->SetHotTrackColorType(Value);
}
void TQxDialogButtons::SetHighlightColor(TColor Value) {
    for (Integer i = biOk; i <= biHelp; ++i)
        Button(i)->SetHighlightColor(Value);
}
void TQxDialogButtons::SetButtonModalResult(Integer Index, TModalResult Value) {
    Button(Index)->SetModalResult(Value);
}

void TQxDialogButtons::Loaded() {
    TQxCustomPanel::Loaded();
    PositionButtons();
}

void TQxDialogButtons::Resize() {
    TQxCustomPanel::Resize();
    PositionButtons();
}

void TQxDialogButtons::ChangeScale(Integer M, Integer D) {
    TQxCustomPanel::ChangeScale(M, D);
    // All stored sizes are scaled by M / D. For example, a width of 75 at M 144 and D 96 becomes
    // about 113.
    FButtonHeight = MulDiv(FButtonHeight, M, D);
    FDefaultWidth = MulDiv(FDefaultWidth, M, D);
    for (Integer& w : FWidths)
        w = MulDiv(w, M, D);
    PositionButtons();
}

// The divider is a groove on the edge that faces the dialog.
void TQxDialogButtons::Paint() {
    TQxCustomPanel::Paint();
    if (!FShowDivider) return;
    TSide side;
    // alBottom, alNone and alClient all fall to the default case, a groove along the top edge.
    // alCustom draws no divider.
    switch (Align()) {
    case alTop:
        side = sdBottom;
        break;
    case alLeft:
        side = sdRight;
        break;
    case alRight:
        side = sdLeft;
        break;
    case alCustom:
        return;
    default:
        side = sdTop;
        break;
    }
    PaintStyleFrameSides(Canvas(), ClientRect(), fsGroove, TSides{side});
}

void TQxDialogButtons::DefineProperties(TFiler* Filer) {
    TQxCustomPanel::DefineProperties(Filer);
    // A stored FrameFlat value is read into HotTrack. With no writer, the value is only ever read
    // and never written back.
    Filer->DefineProperty("FrameFlat", [this](TReader* R) { SetHotTrack(R->ReadBoolean()); }, nullptr, false);
}

const TClassInfo& TQxDialogButtons::ClassInfo() {
    static const TClassInfo& info = [&]() -> const TClassInfo& {
        using T = TQxDialogButtons;
        RegisterButtonTypes();
        TClassBuilder<T> b("TQxDialogButtons", &TQxCustomPanel::ClassInfo());
        PublishPanelProperties(b);
        // The published Align default matches the alBottom set in the constructor.
        b.Qualify("Align").Default(alBottom);
        const char* names[] = {"Ok", "Cancel", "Help"};
        const char* defaults[] = {"OK", "Cancel", "&Help"};
        for (Integer i = biOk; i <= biHelp; ++i) {
            const String n = names[i - 1];
            const String d = defaults[i - 1];
            b.Property(
                 "Action" + n, [i](const T* c) { return c->ButtonAction(i); },
                 [i](T* c, TBasicAction* v) { c->SetButtonAction(i, v); })
                .Property(
                    "Caption" + n, [i](const T* c) { return c->ButtonCaption(i); },
                    [i](T* c, const String& v) { c->SetButtonCaption(i, v); })
                .Stored([i, d](const T* c) { return c->ButtonCaption(i) != d; })
                .Property(
                    "Enable" + n, [i](const T* c) { return c->ButtonEnabled(i); },
                    [i](T* c, bool v) { c->SetButtonEnabled(i, v); })
                .Default(true)
                .Property(
                    "Width" + n, [i](const T* c) { return c->ButtonWidth(i); },
                    [i](T* c, Integer v) { c->SetButtonWidth(i, v); })
                .Default(75)
                .Property(
                    "ModalResult" + n, [i](const T* c) { return c->ButtonModalResult(i); },
                    [i](T* c, TModalResult v) { c->SetButtonModalResult(i, v); })
                .Default(i == biOk ? mrOk : i == biCancel ? mrCancel : mrNone);
        }
        const char* shows[] = {"ShowOKButton", "ShowCancelButton", "ShowHelpButton"};
        for (Integer i = biOk; i <= biHelp; ++i)
            b.Property(
                 shows[i - 1], [i](const T* c) { return c->ShowButton(i); },
                 [i](T* c, bool v) { c->SetShowButton(i, v); })
                .Default(i != biHelp);
        b.Property("ButtonColor", &T::ButtonColor, &T::SetButtonColor, ColorTypeInfo())
            .Default(clBtnFace)
            .Property("ButtonFrameColor", &T::ButtonFrameColor, &T::SetButtonFrameColor, ColorTypeInfo())
            .Default(cl3DDkShadow)
            .Property("ShowDivider", &T::ShowDivider, &T::SetShowDivider)
            .Default(false)
            .Property("ShowGlyphs", &T::ShowGlyphs, &T::SetShowGlyphs)
            .Default(false)
            .Property("CancelCancel", &T::CancelCancel, &T::SetCancelCancel)
            .Default(true)
            .Property("OKDefault", &T::OKDefault, &T::SetOKDefault)
            .Default(true)
            .Event("OnClickOk", &T::OnClickOk)
            .Event("OnClickCancel", &T::OnClickCancel)
            .Event("OnClickHelp", &T::OnClickHelp);
        PublishButtonHotTrack(b);
        return b.Register();
    }();
    return info;
}
