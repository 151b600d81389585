/*
 * Keeps one radio-style button per line of Items, with at most one checked (ItemIndex), and lays
 * the buttons out in columns inside a group box. Each TQxGroupButton adds itself to the group's
 * FButtons when built and removes itself when destroyed, so ResizeButtonList only creates or frees
 * buttons. Selection changes, whether made by code through SetItemIndex or by a click through
 * ItemButtonClicked, are offered to OnChanging before they happen. CheckQuietly sets check marks
 * with item clicks ignored. While loading, ItemIndex is stored raw and the buttons are built once,
 * in Loaded.
 */
#include "controls/radiogroup/QxRadGrp.h"
#include "platform/gui/controls/Application.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/rtl/Guards.h"

#include <algorithm>

// ================================================================ TQxGroupButton

TQxGroupButton::TQxGroupButton(TQxCustomRadioGroup* Group) : TQxRadioButton(Group), FGroup(Group) {
    // ResizeButtonList relies on this push: its growing loop ends only because each new button
    // raises ButtonCount itself.
    FGroup->FButtons.push_back(this);
}

TQxGroupButton::~TQxGroupButton() {
    // The shrinking loop in ResizeButtonList frees the last button and relies on this call to take
    // it off the list.
    if (FGroup) FGroup->ButtonGone(this);
}

void TQxGroupButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // While the group's EditAllowed is false, presses never reach the base handler. Exceptions
    // from the base handler go to Application->HandleException instead of leaving the mouse event.
    if (!FGroup->EditAllowed()) return;
    try {
        TQxRadioButton::MouseDown(Button, Shift, X, Y);
    } catch (const std::exception& E) {
        Application->HandleException(E);
    }
}

void TQxGroupButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // FInMouseUp makes a nested MouseUp, raised while the first one is still running, return at
    // once.
    if (!FGroup->EditAllowed() || FInMouseUp) return;
    // The click's handlers (the group's OnChanging and OnClick) may free the
    // group, and this button with it.
    FInMouseUp = true;
    // Sets FInMouseUp back to false when the scope ends, including when an exception leaves it.
    TResetOnExit inMouseUp(this, FInMouseUp, false);
    try {
        TQxRadioButton::MouseUp(Button, Shift, X, Y);
    } catch (const std::exception& E) {
        Application->HandleException(E);
    }
}

// The button's and the group's key handlers may free the group, and this
// button with it.
void TQxGroupButton::KeyPress(char32_t& Key) {
    // The group is copied out first, so the second call does not read FGroup through a button that
    // the first call may have freed. A false result from Outlives ends the method.
    TQxCustomRadioGroup* group = FGroup;
    if (!Outlives([&] { TQxRadioButton::KeyPress(Key); }) || !Outlives([&] { group->KeyPress(Key); })) return;
    // Checked only after both handlers have run: when editing is not allowed, key 8 and space are
    // cleared to 0.
    if ((Key == 8 || Key == U' ') && !FGroup->EditAllowed()) Key = 0;
}

void TQxGroupButton::KeyDown(Word& Key, TShiftState Shift) {
    TQxCustomRadioGroup* group = FGroup;
    // The group sees the key only if the button survived its own handler.
    if (Outlives([&] { TQxRadioButton::KeyDown(Key, Shift); })) group->KeyDown(Key, Shift);
}

// ================================================================ TQxCustomRadioGroup

TQxCustomRadioGroup::TQxCustomRadioGroup(TComponent* AOwner)
    : TQxCustomGroupBox(AOwner), FItemFont(std::make_unique<TFont>()), FItems(std::make_unique<TStringList>()),
      FCustomGlyphs(std::make_unique<TBitmap>()), FImageChangeLink(std::make_unique<TChangeLink>()) {
    // Takes csReplicatable out of the control style; the same >> form removes csOpaque in the
    // status pane.
    FControlStyle >> csReplicatable;
    FItemFont->SetName("Tahoma");
    FItemFont->SetSize(8);
    // Any change to ItemFont marks it as chosen, so CM_FONTCHANGED stops copying Font into it and
    // the class info stores it.
    FItemFont->OnChange = [this](TObject*) {
        FItemFontSet = true;
        LayoutButtons();
        Invalidate();
    };
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    FCustomGlyphs->OnChange = [this](TObject*) {
        // A non-empty CustomGlyphs bitmap switches custom glyphs on, and an empty one switches
        // them off.
        FUseCustomGlyphs = !FCustomGlyphs->Empty();
        Invalidate();
    };
    FImageChangeLink->OnChange = [this](TObject*) {
        // When the linked image list changes, custom glyphs follow whether it holds any images.
        FUseCustomGlyphs = FCustomGlyphImages && FCustomGlyphImages->Count() > 0;
        LayoutButtons();
    };
}

TQxCustomRadioGroup::~TQxCustomRadioGroup() {
    // The buttons are freed first; then the Items handler is detached so the string list's own
    // teardown cannot call ItemsChanged on a group being destroyed.
    ResizeButtonList(0);
    FItems->OnChange = nullptr;
}

TQxGroupButton* TQxCustomRadioGroup::ItemButton(Integer Index) const {
    // Index must lie in 0..ButtonCount()-1; -1 ("no selection") also throws here, so callers test
    // for it first.
    if (Index < 0 || Index >= ButtonCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FButtons[static_cast<size_t>(Index)];
}

void TQxCustomRadioGroup::ButtonGone(TQxGroupButton* Button) {
    // Removes every copy of the pointer; nothing happens if the button is not listed.
    std::erase(FButtons, Button);
}

void TQxCustomRadioGroup::ResizeButtonList(Integer Count) {
    while (ButtonCount() < Count) {
        auto* b = new TQxGroupButton(this);
        b->SetAutoSize(false);
        b->SetVisible(false);
        b->SetEnabled(Enabled());
        b->SetParentShowHint(false);
        // Every button's click goes through ItemButtonClicked, which maps the sender back to its
        // index.
        b->OnClick = [this](TObject* Sender) { ItemButtonClicked(Sender); };
        b->SetParent(this);
        // Turned off after parenting so the buttons keep ItemFont, which LayoutButtons assigns,
        // rather than taking the group's Font.
        b->SetParentFont(false);
    }
    while (ButtonCount() > Count)
        FButtons.back()->Free(); // leaves the list as it goes
}

void TQxCustomRadioGroup::CheckQuietly(Integer Index) {
    // Checking a button fires its OnClick; with the flag raised, ItemButtonClicked ignores those
    // clicks. The guard restores the previous value on exit.
    TRestoreOnExit<bool> ignore(FIgnoreItemClicks, true);
    // An index of -1 unchecks every button; an index of 0 or more checks just that button.
    if (Index >= 0)
        ItemButton(Index)->SetChecked(true);
    else
        for (TQxGroupButton* b : FButtons)
            b->SetChecked(false);
}

// A stored ItemIndex beyond the lines is brought to the last line.
void TQxCustomRadioGroup::RebuildButtons() {
    ResizeButtonList(FItems->Count());
    for (Integer i = 0; i < ButtonCount(); ++i)
        ItemButton(i)->SetCaption(FItems->Strings(i));
    // For example, ItemIndex 5 with 3 lines becomes 2, and with no lines it becomes -1. The upper
    // bound is never below -1, so the clamp range stays valid.
    FItemIndex = std::clamp(FItemIndex, -1, ButtonCount() - 1);
    if (FItemIndex >= 0) CheckQuietly(FItemIndex);
    LayoutButtons();
    Invalidate();
}

void TQxCustomRadioGroup::ItemsChanged() {
    // Items streamed during loading are left for Loaded, which rebuilds once.
    if (HasState(csLoading)) return;
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    RebuildButtons();
}

void TQxCustomRadioGroup::Loaded() {
    TQxCustomGroupBox::Loaded();
    RebuildButtons();
}

bool TQxCustomRadioGroup::ChangeAllowed(Integer NewIndex) {
    bool allow = true;
    // The handler is copied out before the call, and allow starts true, so a group with no
    // OnChanging accepts every change.
    if (TQxIndexChangingEvent handler = OnChanging) handler(this, NewIndex, allow);
    return allow;
}

// A change by code to an item is offered to OnChanging first; refused,
// nothing moves. Clearing the selection checks no button, so there is
// nothing to offer and nothing to click: it always happens, quietly.
void TQxCustomRadioGroup::SetItemIndex(Integer Value) {
    if (HasState(csLoading)) {
        // Stored as given; RebuildButtons in Loaded clamps it once the buttons exist.
        FItemIndex = Value;
        return;
    }
    // With 4 buttons, 10 becomes 3 and -5 becomes -1. Setting the current value again does
    // nothing.
    Value = std::clamp(Value, -1, ButtonCount() - 1);
    if (Value == FItemIndex) return;
    // OnChanging may free the group: nothing moves then.
    bool allowed = true;
    // Only a real item is offered. A refusal, or a group freed by OnChanging, leaves FItemIndex
    // and the checks untouched.
    if (Value >= 0 && (!Outlives([&] { allowed = ChangeAllowed(Value); }) || !allowed)) return;
    FItemIndex = Value;
    CheckQuietly(Value);
    // Click runs only when an item was selected; clearing the selection runs no click.
    if (Value >= 0) Click();
}

// A click on an item button: offered to OnChanging; refused, the check
// goes back to the selected button (focused only when it can be).
void TQxCustomRadioGroup::ItemButtonClicked(TObject* Sender) {
    // Clicks caused by CheckQuietly are ignored.
    if (FIgnoreItemClicks) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), Sender);
    // A sender that is not one of the group's buttons is ignored.
    if (it == FButtons.end()) return;
    // The selected item clicks too (the Down arrow on it): asked again and
    // clicked again.
    const Integer i = static_cast<Integer>(it - FButtons.begin());
    bool allowed = false;
    // allowed starts false, so the outcome depends only on ChangeAllowed; if the group was freed
    // during it, nothing more is touched.
    if (!Outlives([&] { allowed = ChangeAllowed(i); })) return;
    if (allowed) {
        FItemIndex = i;
        Click();
        return;
    }
    // On refusal the checks go back to FItemIndex; when FItemIndex is -1, every button is
    // unchecked.
    CheckQuietly(FItemIndex);
    if (FItemIndex >= 0) {
        TQxGroupButton* selected = ItemButton(FItemIndex);
        if (selected->CanFocus()) selected->SetFocus();
    }
}

void TQxCustomRadioGroup::LayoutButtons() {
    // No layout without buttons or during loading; Loaded calls it through RebuildButtons.
    if (FButtons.empty() || HasState(csLoading)) return;
    const Integer n = ButtonCount();
    // Items fill columns top to bottom: 5 items in 2 columns give 3 rows, with items 0-2 in column
    // 0 and items 3-4 in column 1.
    const Integer rows = (n + FColumns - 1) / FColumns;
    // Even column width. For example, Width 200, StartXPos 8, BorderWidth 0 and 2 columns give
    // (200-8-0-10)/2 = 91, floored at 0.
    const Integer even = std::max<Integer>(0, (Width() - FStartXPos - 2 * BorderWidth() - 10) / FColumns);
    TRect r = ClientRect();
    AdjustClientRect(r);
    const Integer top = r.Top + FStartYPos;
    // Holds one width per column; its size matches the Columns limit of 16 set by SetColumns, and
    // i/rows never exceeds Columns-1.
    std::array<Integer, 16> widths{};
    if (!FSpaceEvenly) {
        TCanvas* c = MeasureCanvas(FItemFont.get());
        for (Integer i = 0; i < n; ++i) {
            TRect m = r;
            DrawTextOnCanvas(c, StripAccelChars(Trim(ItemButton(i)->Caption())), m,
                             DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
            Integer& w = widths[static_cast<size_t>(i / rows)];
            // A column is as wide as its widest caption, measured with word breaks, plus the glyph
            // width and 12.
            w = std::max(w, m.Width() + FGlyphWidth + 12);
        }
    }
    const bool rtl = UseRightToLeftAlignment();
    for (Integer i = 0; i < n; ++i) {
        TQxGroupButton* b = ItemButton(i);
        const Integer k = i / rows, row = i % rows;
        const Integer y = top + row * (FItemHeight + FVerticalSpacing);
        Integer x, w;
        if (FSpaceEvenly) {
            w = even;
            // Right-to-left mirrors the columns. For example, with w 91, ClientWidth 200 and
            // StartXPos 8, column 0 starts at x 101 instead of 8.
            x = rtl ? ClientWidth() - k * w - w - FStartXPos : k * w + FStartXPos;
        } else {
            Integer s = 0;
            for (Integer j = 0; j < k; ++j)
                s += widths[static_cast<size_t>(j)];
            const Integer c = widths[static_cast<size_t>(k)];
            w = std::max<Integer>(0, c - 4);
            // With widths {60, 80} and StartXPos 8, a button in column 1 gets s 60 and w 76 at x
            // 68. From the right it sits at ClientWidth-60-80+4-8.
            x = rtl ? ClientWidth() - s - c + 4 - FStartXPos : s + FStartXPos;
        }
        b->SetBounds(x, y, w, FItemHeight);
        // Each pass copies the group's appearance onto every button, so a setter that changes one
        // of these fields only needs to call LayoutButtons.
        b->SetVisible(true);
        b->SetFont(FItemFont.get());
        b->SetBiDiMode(BiDiMode());
        b->SetTextHighlightColor(FTextHighlightColor);
        b->SetTextShadowColor(FTextShadowColor);
        b->SetTextShadowDepth(FTextShadowDepth);
        b->SetLightTextStyle(FLightTextStyle);
        b->SetTextStyle(FTextStyle);
        b->SetTransparent(Transparent());
        b->SetWinMaskColor(FWinMaskColor);
        b->SetTransparentColor(FTransparentColor);
        b->SetCustomGlyphs(FCustomGlyphs.get());
        b->SetCustomGlyphImages(FCustomGlyphImages);
        b->SetUseCustomGlyphs(FUseCustomGlyphs);
        b->SetFrameColor(FItemFrameColor);
        b->SetHotTrack(FItemHotTrack);
        b->SetHighlightColor(FItemHighlightColor);
        b->SetHotTrackColor(FItemHotTrackColor);
        b->SetHotTrackColorType(FItemHotTrackColorType);
    }
}

void TQxCustomRadioGroup::SetItems(TStrings* Value) {
    // The copy fires the Items OnChange, which runs ItemsChanged.
    FItems->Assign(Value);
}

void TQxCustomRadioGroup::SetColumns(Integer Value) {
    // Limited to 1..16: 1 avoids dividing by zero in LayoutButtons, and 16 is the size of its
    // widths array.
    Value = std::clamp(Value, 1, 16);
    if (Value == FColumns) return;
    FColumns = Value;
    LayoutButtons();
    Invalidate();
}

void TQxCustomRadioGroup::SetItemFont(TFont* Value) {
    if (Value == FItemFont.get()) return;
    // The copy fires ItemFont's OnChange, which marks the font as chosen and lays the buttons out
    // again.
    FItemFont->Assign(Value);
}

// Each generated setter stores the value and lays the buttons out again only when StoreChanged
// reports a different value.
#define QX_LAYOUT_SETTER(Name, Type, Field)                                                                    \
    void TQxCustomRadioGroup::Set##Name(Type Value) {                                                          \
        if (StoreChanged(this, Field, Value)) LayoutButtons();                                                 \
    }
QX_LAYOUT_SETTER(ItemHeight, Integer, FItemHeight)
QX_LAYOUT_SETTER(VerticalSpacing, Integer, FVerticalSpacing)
QX_LAYOUT_SETTER(SpaceEvenly, bool, FSpaceEvenly)
QX_LAYOUT_SETTER(ItemFrameColor, TColor, FItemFrameColor)
QX_LAYOUT_SETTER(ItemHotTrack, bool, FItemHotTrack)
QX_LAYOUT_SETTER(ItemHotTrackColor, TColor, FItemHotTrackColor)
QX_LAYOUT_SETTER(ItemHotTrackColorType, TQxHotTrackColorType, FItemHotTrackColorType)
QX_LAYOUT_SETTER(ItemHighlightColor, TColor, FItemHighlightColor)
QX_LAYOUT_SETTER(LightTextStyle, bool, FLightTextStyle)
QX_LAYOUT_SETTER(TextStyle, TTextStyle, FTextStyle)
QX_LAYOUT_SETTER(TextHighlightColor, TColor, FTextHighlightColor)
QX_LAYOUT_SETTER(TextShadowColor, TColor, FTextShadowColor)
QX_LAYOUT_SETTER(TextShadowDepth, Integer, FTextShadowDepth)
QX_LAYOUT_SETTER(TransparentColor, TColor, FTransparentColor)
QX_LAYOUT_SETTER(WinMaskColor, TColor, FWinMaskColor)
#undef QX_LAYOUT_SETTER

void TQxCustomRadioGroup::SetStartPos(Integer Index, Integer Value) {
    // Index 1 selects StartXPos; any other index selects StartYPos.
    if (StoreChanged(this, Index == 1 ? FStartXPos : FStartYPos, Value)) LayoutButtons();
}

void TQxCustomRadioGroup::SetCustomGlyphs(TBitmap* Value) {
    // The copy fires the bitmap's OnChange, which sets FUseCustomGlyphs from whether the bitmap is
    // empty.
    FCustomGlyphs->Assign(Value);
    LayoutButtons();
}

void TQxCustomRadioGroup::SetCustomGlyphImages(TCustomImageList* Value) {
    LinkImageList(this, FCustomGlyphImages, Value, FImageChangeLink.get());
    // Custom glyphs follow whether a linked list holds images; unlinking turns them off.
    FUseCustomGlyphs = FCustomGlyphImages && FCustomGlyphImages->Count() > 0;
    LayoutButtons();
}

void TQxCustomRadioGroup::SetUseCustomGlyphs(bool Value) {
    // The glyph size feeds the column widths in LayoutButtons. An image list wins over the bitmap,
    // and the bitmap holds six cells side by side, so a 78-pixel strip gives 13-pixel glyphs. With
    // custom glyphs off, the size is 13 by 13; with them on but no source, it is left unchanged.
    FUseCustomGlyphs = Value;
    if (Value && FCustomGlyphImages) {
        FGlyphWidth = FCustomGlyphImages->Width();
        FGlyphHeight = FCustomGlyphImages->Height();
    } else if (Value && !FCustomGlyphs->Empty()) {
        FGlyphWidth = FCustomGlyphs->Width() / 6;
        FGlyphHeight = FCustomGlyphs->Height();
    } else if (!Value) {
        FGlyphWidth = 13;
        FGlyphHeight = 13;
    }
    LayoutButtons();
}

// The items are placed and read from the right as the group is.
void TQxCustomRadioGroup::SetBiDiMode(TBiDiMode Value) {
    TQxCustomGroupBox::SetBiDiMode(Value);
    LayoutButtons();
}

void TQxCustomRadioGroup::SetTransparent(bool Value) {
    TQxCustomGroupBox::SetTransparent(Value);
    LayoutButtons();
}

void TQxCustomRadioGroup::SetGroupStyle(TQxGroupBoxStyle Value) {
    TQxCustomGroupBox::SetGroupStyle(Value);
    LayoutButtons();
    Invalidate();
}

void TQxCustomRadioGroup::SetBannerHeight(Integer Value) {
    TQxCustomGroupBox::SetBannerHeight(Value);
    LayoutButtons();
    Invalidate();
}

void TQxCustomRadioGroup::FrameControllerChanged() {
    TQxFrameController* fc = FrameController();
    // Nothing happens without a controller, or while its frame is hidden.
    if (!fc || !fc->FrameVisible()) return;
    // Only the gsCustom style lets the box itself adopt the controller's frame; the item frame
    // colour and disabled colour are always taken.
    if (GroupStyle() == gsCustom) TQxCustomGroupBox::FrameControllerChanged();
    FItemFrameColor = fc->FrameColor();
    for (TQxGroupButton* b : FButtons)
        b->SetDisabledColor(fc->DisabledColor());
    LayoutButtons();
}

void TQxCustomRadioGroup::ChangeScale(Integer M, Integer D) {
    TQxCustomGroupBox::ChangeScale(M, D);
    // ItemFont is scaled only when it was chosen. Otherwise it follows Font, which the base class
    // scales.
    if (FItemFontSet) {
        // SetSize fires ItemFont's OnChange, which sets the flag and lays out; the guard keeps the
        // flag true on exit as well.
        TRestoreOnExit<bool> keep(FItemFontSet, true);
        FItemFont->SetSize(MulDiv(FItemFont->Size(), M, D));
    }
    // With M 2 and D 1, ItemHeight 17 becomes 34. StartXPos is left as it is.
    FVerticalSpacing = MulDiv(FVerticalSpacing, M, D);
    FItemHeight = MulDiv(FItemHeight, M, D);
    FStartYPos = MulDiv(FStartYPos, M, D);
    LayoutButtons();
}

void TQxCustomRadioGroup::KeyPress(char32_t& Key) {
    // When TabOnEnter is on and TabOnEnterKey handles the key, the base KeyPress never sees it.
    if (FTabOnEnter && TabOnEnterKey(this, Key)) return;
    TQxCustomGroupBox::KeyPress(Key);
}

void TQxCustomRadioGroup::Notification(TComponent* AComponent, TOperation Operation) {
    TQxCustomGroupBox::Notification(AComponent, Operation);
    // A freed image list is unlinked through the setter, which also turns custom glyphs off.
    if (Operation == opRemove && AComponent == FCustomGlyphImages) SetCustomGlyphImages(nullptr);
}

void TQxCustomRadioGroup::DefineProperties(TFiler* Filer) {
    TQxCustomGroupBox::DefineProperties(Filer);
    // A stored Flat value is loaded into ItemHotTrack; no writer is given, so it is never written
    // back.
    Filer->DefineProperty("Flat", [this](TReader* R) { FItemHotTrack = R->ReadBoolean(); }, nullptr, false);
}

void TQxCustomRadioGroup::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        TQxCustomGroupBox::Dispatch(Message);
        Repaint();
        for (TQxGroupButton* b : FButtons)
            b->SetEnabled(Enabled());
        return;
    case CM_FONTCHANGED:
        TQxCustomGroupBox::Dispatch(Message);
        if (!FItemFontSet) {
            FItemFont->Assign(Font());
            // The Assign above fires ItemFont's OnChange, which marks the font as chosen;
            // resetting the flag keeps ItemFont following Font.
            FItemFontSet = false; // following Font is not a choice of its own
        }
        Invalidate();
        return;
    case WM_SIZE:
    case CM_TEXTCHANGED:
        TQxCustomGroupBox::Dispatch(Message);
        // Size and caption changes move the buttons.
        LayoutButtons();
        return;
    case CM_DIALOGCHAR:
        // When DialogChar handles the accelerator, the base class never sees the message.
        if (DialogChar(Message)) return;
        TQxCustomGroupBox::Dispatch(Message);
        return;
    case WM_KEYDOWN:
        // The Enter that TabOnEnter posts for an item moves on as Tab does,
        // from the focused item to the control after the group.
        if (FTabOnEnter && TabOnEnterPosted(this, Message)) return;
        TQxCustomGroupBox::Dispatch(Message);
        return;
    default:
        TQxCustomGroupBox::Dispatch(Message);
        return;
    }
}

const TClassInfo& TQxCustomRadioGroup::ClassInfo() {
    // Built and registered once, on the first call, through the function-local static.
    static const TClassInfo& info =
        TClassBuilder<TQxCustomRadioGroup>("TQxCustomRadioGroup", &TQxCustomGroupBox::ClassInfo()).Register();
    return info;
}

const TClassInfo& TQxRadioGroup::ClassInfo() {
    // Items, ItemFont and CustomGlyphs have no setter here and are edited in place. ItemFont is
    // stored only once it has been chosen.
    static const TClassInfo& info = [&]() -> const TClassInfo& {
        using T = TQxRadioGroup;
        RegisterButtonTypes();
        TClassBuilder<T> b("TQxRadioGroup", &TQxCustomRadioGroup::ClassInfo());
        PublishGroupBoxProperties(b);
        b.Property("Items", &T::Items, nullptr)
            .Property("ItemIndex", &T::ItemIndex, &T::SetItemIndex)
            .Default(-1)
            .Property("Columns", &T::Columns, &T::SetColumns)
            .Default(1)
            .Property("ItemFont", &T::ItemFont, nullptr)
            .Stored([](const T* c) { return c->ItemFontSet(); })
            .Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight)
            .Default(17)
            .Property("VerticalSpacing", &T::VerticalSpacing, &T::SetVerticalSpacing)
            .Default(3)
            .Property("SpaceEvenly", &T::SpaceEvenly, &T::SetSpaceEvenly)
            .Default(false)
            .Property("StartXPos", &T::StartXPos, &T::SetStartXPos)
            .Default(8)
            .Property("StartYPos", &T::StartYPos, &T::SetStartYPos)
            .Default(2)
            .Property("ItemFrameColor", &T::ItemFrameColor, &T::SetItemFrameColor, ColorTypeInfo())
            .Default(clBtnShadow)
            .Property("ItemHotTrack", &T::ItemHotTrack, &T::SetItemHotTrack)
            .Default(false)
            .Property("ItemHotTrackColor", &T::ItemHotTrackColor, &T::SetItemHotTrackColor, ColorTypeInfo())
            .Default(0x149BF0)
            .Property("ItemHotTrackColorType", &T::ItemHotTrackColorType, &T::SetItemHotTrackColorType)
            .Default(htctActual)
            .Property("ItemHighlightColor", &T::ItemHighlightColor, &T::SetItemHighlightColor, ColorTypeInfo())
            .Default(clHighlight)
            .Property("TransparentColor", &T::TransparentColor, &T::SetTransparentColor, ColorTypeInfo())
            .Default(0x008080)
            .Property("WinMaskColor", &T::WinMaskColor, &T::SetWinMaskColor, ColorTypeInfo())
            .Default(0x00FF00)
            .Property("CustomGlyphs", &T::CustomGlyphs, nullptr)
            .Property("CustomGlyphImages", &T::CustomGlyphImages, &T::SetCustomGlyphImages)
            .Property("UseCustomGlyphs", &T::UseCustomGlyphs, &T::SetUseCustomGlyphs)
            .Default(false)
            .Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter)
            .Default(false)
            .Event("OnChanging", &T::OnChanging);
        PublishTextStyle(b);
        return b.Register();
    }();
    return info;
}
