/*
 * Implements a drop-down combo control that paints its own face and shows its items in a separate
 * popup window. TComboBoxStrings holds the items and keeps the combo's selection (FItemIndex) and
 * list highlight (FHighlight) pointing at the same items as items are inserted, deleted or
 * cleared, then calls ItemsChanged to refit and repaint. Keyboard, wheel and mouse input arrive
 * through KeyDown, KeyPress, DoMouseWheel and Dispatch. While the list is open the combo holds the
 * mouse capture, and mouse points from both its own messages and the popup's callback are turned
 * into screen points and handed to ListPointer. A user's choice goes through Choose, which sets
 * the text quietly and then fires Click and Select, stopping if a handler freed the combo.
 */
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/controls/PopupWindow.h"
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/SystemMetrics.h"
#include "platform/gui/controls/Themes.h"
#include "platform/gui/gdi/Edges.h"
#include "platform/rtl/Guards.h"

#include <algorithm>

namespace {

// Virtual-key code of F4: the function-key codes run consecutively, so F4 is three past F1.
constexpr Word VK_F4 = VK_F1 + 3;

// The 7 x 4 arrow of drop-down and scroll buttons, its top-left at (X, Y).
void PaintArrow(TCanvas* Canvas, Integer X, Integer Y, bool Up, TColor Color) {
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color);
    for (Integer row = 0; row < 4; ++row) {
        // Each row is one pixel narrower on both sides than the one before. A down arrow has rows
        // 7, 5, 3 and 1 pixels wide (inset 0 to 3); an up arrow has the same rows in reverse
        // order.
        const Integer inset = Up ? 3 - row : row;
        Canvas->FillRect({X + inset, Y + row, X + 7 - inset, Y + row + 1});
    }
}

void PaintArrowButton(TCanvas* Canvas, TRect R, bool Up, bool Pushed, bool Enabled) {
    HDC dc = Canvas->Handle();
    TRect face = R;
    // A pushed button gets a flat sunken ring and a normal one a soft raised edge. BF_MIDDLE fills
    // the face as well. DrawEdge takes a pointer, so it gets the copy and R stays whole for
    // centring the arrow.
    DrawEdge(dc, &face, Pushed ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_MIDDLE | (Pushed ? BF_FLAT : BF_SOFT));
    const Integer shift = Pushed ? 1 : 0;
    // Centres the 7 x 4 arrow in the button. In a 17 x 17 button it starts 5 pixels in and 6 down,
    // from (17-7)/2 and (17-4)/2, and one pixel further each way while pushed.
    PaintArrow(Canvas, R.Left + (R.Width() - 7) / 2 + shift, R.Top + (R.Height() - 4) / 2 + shift, Up,
               Enabled ? clBtnText : clBtnShadow);
}

bool SameFirstLetter(const String& Item, char32_t Char) {
    // Compares without regard to case, and only for characters up to 0x7F. An empty item never
    // matches.
    if (Item.empty() || Char > 0x7F) return false;
    return std::tolower(static_cast<unsigned char>(Item[0])) == std::tolower(static_cast<int>(Char));
}

} // namespace

// ---------------------------------------------------------------- the items

class TCustomComboBox::TComboBoxStrings : public TStrings {
public:
    // Stores the combo's items and moves the combo's selection and highlight along with their
    // items whenever the list changes.
    explicit TComboBoxStrings(TCustomComboBox* Combo) : FCombo(Combo) {}

    Integer Count() const override { return static_cast<Integer>(FList.size()); }
    // Every indexed access goes through Checked, which raises the list-index error for anything
    // outside 0..Count()-1.
    String Get(Integer Index) const override { return FList[Checked(Index)].Text; }
    TObject* GetObject(Integer Index) const override { return FList[Checked(Index)].Object; }
    void PutObject(Integer Index, TObject* AObject) override { FList[Checked(Index)].Object = AObject; }
    void Put(Integer Index, const String& S) override {
        FList[Checked(Index)].Text = S;
        // When the selected item is renamed, the face follows quietly. CM_TEXTCHANGED then leaves
        // FItemIndex as it is instead of searching the items again.
        if (Index == FCombo->FItemIndex) FCombo->SetTextQuietly(S);
        FCombo->ItemsChanged();
    }
    void Insert(Integer Index, const String& S) override {
        // Index == Count() is allowed and appends the item.
        if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
        FList.insert(FList.begin() + Index, TItem{S, nullptr});
        // Items at or after Index shift down by one, so a selection there moves with its item.
        // Inserting at 2 with ItemIndex 2 makes ItemIndex 3, so it keeps the old item rather than
        // the new one. A value of -1 never moves, because Index is at least 0.
        if (FCombo->FItemIndex >= Index) ++FCombo->FItemIndex;
        if (FCombo->FHighlight >= Index) ++FCombo->FHighlight;
        FCombo->ItemsChanged();
    }
    void Delete(Integer Index) override {
        FList.erase(FList.begin() + Checked(Index));
        // Deleting the selected item leaves no selection and an empty face. Deleting an item
        // before it moves the selection down to follow its item.
        if (Index == FCombo->FItemIndex) {
            FCombo->FItemIndex = -1;
            FCombo->SetTextQuietly("");
        } else if (Index < FCombo->FItemIndex) {
            --FCombo->FItemIndex;
        }
        // The highlight is only pulled back into range. For a list emptied this way, Count()-1
        // gives -1, which means no highlight.
        if (FCombo->FHighlight >= Count()) FCombo->FHighlight = Count() - 1;
        FCombo->ItemsChanged();
    }
    void Clear() override {
        FList.clear();
        FCombo->FItemIndex = -1;
        FCombo->FHighlight = -1;
        // The face is emptied quietly, so CM_TEXTCHANGED does not search the now empty list.
        FCombo->SetTextQuietly("");
        FCombo->ItemsChanged();
    }

private:
    // Each item's text, plus an object the caller attached. The list only stores the pointer and
    // never deletes it.
    struct TItem {
        String Text;
        TObject* Object;
    };
    Integer Checked(Integer Index) const {
        if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
        return Index;
    }

    TCustomComboBox* FCombo;
    std::vector<TItem> FList;
};

// ---------------------------------------------------------------- the combo

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this)) {
    // The list takes the mouse while it is open; the face has no caption.
    FControlStyle = TControlStyle{csOpaque, csDoubleClicks};
    // Default size 145 x 21 at the current position.
    SetBounds(Left(), Top(), 145, 21);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox() {
    // Releases the capture that an open list holds, so the control-wide capture pointer does not
    // outlive the combo.
    if (MouseCapture()) SetCaptureControl(nullptr);
}

void TCustomComboBox::SetItemIndex(Integer Value) {
    if (HasState(csLoading)) {
        // While a form is read, the items may not be loaded yet, so the index waits in
        // FPendingItemIndex until Loaded applies it.
        FPendingItemIndex = Value;
        return;
    }
    // Anything outside -1..Count()-1 becomes -1. ItemIndex 5 with three items selects nothing and
    // empties the face.
    if (Value < -1 || Value >= FItems->Count()) Value = -1;
    FItemIndex = Value;
    // The text follows quietly and no Click or Select runs, because this is the program's choice
    // and not the user's.
    SetTextQuietly(Value >= 0 ? FItems->Get(Value) : String());
    // An open list moves its highlight to the new selection and scrolls it into view.
    if (FDropped) MoveHighlight(Value);
    Invalidate();
}

void TCustomComboBox::Loaded() {
    TCustomControl::Loaded();
    // Applies the index that was read before the items, now that they are in place. A pending -1
    // needs no call.
    if (FPendingItemIndex >= 0) SetItemIndex(FPendingItemIndex);
    FPendingItemIndex = -1;
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

Integer TCustomComboBox::ItemHeight() const {
    if (FItemHeight > 0) return FItemHeight;
    // Measures the font on a temporary memory DC and restores the old object before deleting the
    // DC. A measured height below 1 counts as 1.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, AsGdiObj(Font()->Handle()));
    TTextMetric tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return std::max<Integer>(1, tm.tmHeight);
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    SetTextQuietly("");
}

void TCustomComboBox::SetTextQuietly(const String& Value) {
    // FSettingText is true only for the duration of SetText and then goes back to its old value.
    // While it is true, Dispatch's CM_TEXTCHANGED keeps FItemIndex as the caller set it.
    TRestoreOnExit<bool> quiet(FSettingText, true);
    SetText(Value);
}

void TCustomComboBox::ItemsChanged() {
    if (FDropped && FList) {
        // Keeps the first shown row within 0..Count()-VisibleRows(). With 10 items, 8 rows and
        // FTopIndex 5, deleting four items leaves 6 items and 6 rows, so FTopIndex becomes 0.
        FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - VisibleRows()));
        // Showing the popup again with fresh bounds resizes it to the new row count.
        FList->Show(ListBoundsOnScreen());
        FList->Invalidate();
    }
    Invalidate();
}

// ---------------------------------------------------------------- choosing

bool TCustomComboBox::Choose(Integer Index) {
    // Nothing changes and no event fires when the index is out of range or already selected. The
    // result is true, because no handler ran.
    if (Index < 0 || Index >= FItems->Count() || Index == FItemIndex) return true;
    // Selection and text are set before any handler runs, so Click and Select already see the new
    // ItemIndex and Text.
    FItemIndex = Index;
    SetTextQuietly(FItems->Get(Index));
    Invalidate();
    // Handlers may free the combo: nothing of it is touched after one that did.
    return Outlives([&] { Click(); }) && Outlives([&] { Select(); });
}

// The handlers run from copies: each may free the combo, and with it the
// handler.
void TCustomComboBox::Select() {
    // Without an OnSelect handler, the choice is reported through Change, so a form that only sets
    // OnChange still hears of it.
    if (TNotifyEvent handler = OnSelect)
        handler(this);
    else
        Change();
}

void TCustomComboBox::Change() {
    if (TNotifyEvent handler = OnChange) handler(this);
}

void TCustomComboBox::DropDown() {
    if (TNotifyEvent handler = OnDropDown) handler(this);
}

void TCustomComboBox::CloseUp() {
    if (TNotifyEvent handler = OnCloseUp) handler(this);
}

void TCustomComboBox::ChooseByLetter(char32_t Char) {
    const Integer count = FItems->Count();
    // The search starts after the highlight while the list is open, and after the selection
    // otherwise.
    const Integer from = FDropped ? FHighlight : FItemIndex;
    for (Integer step = 1; step <= count; ++step) {
        // Visits every item once, wrapping, starting just after from; from -1 starts at 0. With 5
        // items and from 3 it tries 4, 0, 1, 2 and finally 3, so repeated presses of one letter
        // cycle through the items that start with it. At least one item is needed, and KeyPress
        // checks this.
        const Integer i = (std::max<Integer>(from, -1) + step) % count;
        if (!SameFirstLetter(FItems->Get(i), Char)) continue;
        if (FDropped)
            MoveHighlight(i);
        else
            Choose(i);
        return;
    }
}

// ---------------------------------------------------------------- the list

bool TCustomComboBox::DroppedDown() const {
    return FDropped;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    // Closing this way never chooses the highlighted row.
    if (Value)
        OpenList();
    else
        CloseList(false);
}

Integer TCustomComboBox::VisibleRows() const {
    // Never fewer than one row, even for an empty list, and never more than DropDownCount.
    return std::max<Integer>(1, std::min(FItems->Count(), FDropDownCount));
}

bool TCustomComboBox::HasScrollBar() const {
    // The scroll bar appears only when the items outnumber DropDownCount.
    return FItems->Count() > FDropDownCount;
}

TRect TCustomComboBox::ListBoundsOnScreen() {
    // The visible rows plus one frame pixel at the top and one at the bottom: 8 rows of 16 pixels
    // make 130.
    const Integer height = VisibleRows() * FListItemHeight + 2;
    TPoint below = ClientToScreen({0, ClientHeight()});
    TPoint above = ClientToScreen({0, 0});
    Integer top = below.Y;
    // The list opens upward only when it would run past the bottom of the screen and fits above
    // the combo. Otherwise it stays below, even if that clips it.
    if (top + height > Screen->Height() && above.Y - height >= 0) top = above.Y - height;
    return {below.X, top, below.X + Width(), top + height};
}

bool TCustomComboBox::OpenList() {
    // Nothing happens when the list is already open, or the combo is disabled, has no window or is
    // not showing. The result is true, because no handler ran.
    if (FDropped || !Enabled() || !HandleAllocated() || !Showing()) return true;
    // OnDropDown runs before the rows are counted, so it can still fill the items.
    if (!Outlives([&] { DropDown(); })) return false;
    // If a handler already opened the list (through SetDroppedDown), it is left as it is.
    if (FDropped) return true;
    // The popup is made once and kept for later openings. Its callbacks paint through PaintList
    // and pass mouse input to ListPointer.
    if (!FList)
        FList = std::make_unique<TPopupWindow>(
            [this](TCanvas* Canvas) { PaintList(Canvas); },
            [this](TMouseAction Action, TMouseButton Button, TPoint Pos) {
                // Popup points arrive in the popup's client coordinates and are shifted by its
                // screen origin.
                ListPointer(Action, Button, {Pos.X + FList->Bounds().Left, Pos.Y + FList->Bounds().Top});
            });
    // The row height is fixed for this opening, so a font change while the list is open does not
    // move the rows.
    FListItemHeight = ItemHeight();
    FDropped = true;
    FTopIndex = 0;
    // The highlight is cleared first so that MoveHighlight starts from the selection and scrolls
    // it into view.
    FHighlight = -1;
    MoveHighlight(FItemIndex);
    FList->Show(ListBoundsOnScreen());
    // With the capture, presses outside the list still reach this combo's Dispatch, which closes
    // the list.
    SetMouseCapture(true);
    Invalidate();
    return true;
}

bool TCustomComboBox::CloseList(bool Accept) {
    if (!FDropped) return true;
    // State is reset and the popup hidden before any handler runs, so handlers see a closed list.
    FDropped = false;
    FButtonHeld = false;
    if (FList) FList->Hide();
    if (MouseCapture()) SetMouseCapture(false);
    Invalidate();
    // Accepting chooses the highlighted row. A highlight of -1, or one on the current selection,
    // chooses nothing. CloseUp is skipped if the choice's handlers freed the combo.
    if (Accept && !Choose(FHighlight)) return false;
    return Outlives([&] { CloseUp(); });
}

void TCustomComboBox::MoveHighlight(Integer Index) {
    const Integer count = FItems->Count();
    if (count == 0) {
        FHighlight = -1;
        return;
    }
    if (Index < 0) {
        FHighlight = -1;
    } else {
        // Indices past the end clamp to the last item, and the first shown row moves just enough.
        // With 8 rows and FTopIndex 0, highlighting item 10 makes FTopIndex 3, putting item 10 on
        // the bottom row.
        FHighlight = std::min(Index, count - 1);
        const Integer rows = VisibleRows();
        if (FHighlight < FTopIndex) FTopIndex = FHighlight;
        if (FHighlight >= FTopIndex + rows) FTopIndex = FHighlight - rows + 1;
    }
    if (FList) FList->Invalidate();
}

void TCustomComboBox::ScrollList(Integer Rows) {
    // Clamped, so scrolling by -3 from row 1 stops at 0.
    FTopIndex = std::clamp(FTopIndex + Rows, 0, std::max(0, FItems->Count() - VisibleRows()));
    if (FList) FList->Invalidate();
}

bool TCustomComboBox::ListPointer(TMouseAction Action, TMouseButton Button, TPoint ScreenPos) {
    if (!FDropped || !FList) return true;
    // Both the list's bounds and ScreenPos are in screen coordinates.
    const TRect list = FList->Bounds();
    // A double click counts as a press.
    const bool press = Action == maDown || Action == maDoubleClick;
    if (Action == maUp && Button == mbLeft && FButtonHeld) {
        // This is the release of the press that opened the list, so the button stops looking
        // pushed. Released outside the list it does nothing more, which leaves a list opened by a
        // click on the face open.
        FButtonHeld = false;
        Invalidate();
        // The press that opened the list, released over an item, chooses it.
        if (!PtInRect(list, ScreenPos)) return true;
    }
    // A press anywhere else closes the list; the press is used up.
    if (!PtInRect(list, ScreenPos)) return !press || CloseList(false);
    // Right and middle presses inside the list are ignored.
    if (press && Button != mbLeft) return true;
    const TPoint p{ScreenPos.X - list.Left, ScreenPos.Y - list.Top};
    const Integer sb = GetSystemMetrics(SM_CXVSCROLL);
    // The scroll bar column ends one pixel left of the frame.
    if (HasScrollBar() && p.X >= list.Width() - 1 - sb) {
        if (!press) return true;
        const Integer top = 1, bottom = list.Height() - 1;
        // The top and bottom arrows scroll one row. The track above or below the thumb scrolls a
        // page of VisibleRows.
        if (p.Y < top + sb)
            ScrollList(-1);
        else if (p.Y >= bottom - sb)
            ScrollList(1);
        else
            ScrollList(p.Y < ThumbRect(list.Width(), list.Height()).Top ? -VisibleRows() : VisibleRows());
        return true;
    }
    // Works out the row from the y offset minus the top frame pixel, clamped to the shown rows.
    // With 16-pixel rows, y 40 is row 2, from (40-1)/16.
    const Integer row = std::clamp((p.Y - 1) / FListItemHeight, 0, VisibleRows() - 1);
    const Integer index = FTopIndex + row;
    // Clicks below the last item of a short list do nothing.
    if (index >= FItems->Count()) return true;
    // Moves and presses only highlight. Only a left release over an item chooses it.
    if (Action == maMove || press) {
        if (index != FHighlight) MoveHighlight(index);
        return true;
    }
    if (Action != maUp || Button != mbLeft) return true;
    // Set directly so that CloseList(true) chooses this row.
    FHighlight = index;
    return CloseList(true);
}

TRect TCustomComboBox::ThumbRect(Integer Width, Integer Height) const {
    const Integer sb = GetSystemMetrics(SM_CXVSCROLL);
    const Integer trackTop = 1 + sb, trackBottom = Height - 1 - sb;
    const Integer track = std::max(0, trackBottom - trackTop);
    const Integer count = FItems->Count(), rows = VisibleRows();
    // The thumb's length is in proportion to rows over items, at least 8 pixels and at most the
    // whole track. With a 100-pixel track, 8 rows and 40 items it is 20; the range is then 32, and
    // FTopIndex 16 puts its top 80*16/32 = 40 pixels into the track.
    const Integer thumb = std::min(track, std::max<Integer>(8, track * rows / std::max(1, count)));
    const Integer range = std::max(1, count - rows);
    const Integer top = trackTop + (track - thumb) * FTopIndex / range;
    return {Width - 1 - sb, top, Width - 1, top + thumb};
}

// ---------------------------------------------------------------- input

namespace {

// Where a navigation key moves a selection at At among Count items, Page
// items to a page; -2 for a key that does not navigate.
Integer NavigationTarget(Word Key, Integer At, Integer Count, Integer Page) {
    switch (Key) {
    case VK_UP:
    case VK_LEFT:
        // Up and Left stop at 0; Down and Right stop at the last item.
        return std::max<Integer>(At - 1, 0);
    case VK_DOWN:
    case VK_RIGHT:
        return std::min(At + 1, Count - 1);
    case VK_HOME:
        return 0;
    case VK_END:
        return Count - 1;
    case VK_PRIOR:
        return std::max<Integer>(At - Page, 0);
    case VK_NEXT:
        // With no selection (-1), PgDn counts from 0, so Page 7 lands on item 7.
        return std::min(std::max<Integer>(At, 0) + Page, Count - 1);
    default:
        return -2;
    }
}

} // namespace

bool TCustomComboBox::KeyWhileClosed(Word Key, TShiftState Shift) {
    // With Alt, Down or Up opens the list; without Alt, F4 does. Alt+F4 is left for others to
    // handle.
    if (Shift.Contains(ssAlt) ? Key == VK_DOWN || Key == VK_UP : Key == VK_F4) {
        OpenList();
        return true;
    }
    if (Shift.Contains(ssAlt)) return false;
    const Integer count = FItems->Count();
    // A page is one less than DropDownCount, and at least 1: with 8 rows, PgDn moves by 7.
    const Integer target = NavigationTarget(Key, FItemIndex, count, std::max<Integer>(1, FDropDownCount - 1));
    if (target == -2) return false;
    // An empty list still takes the key but chooses nothing, since the navigation targets would be
    // -1.
    if (count) Choose(target);
    return true;
}

bool TCustomComboBox::KeyWhileOpen(Word Key, TShiftState Shift) {
    const bool altArrow = Shift.Contains(ssAlt) && (Key == VK_DOWN || Key == VK_UP);
    // Enter, F4 and Alt with an arrow accept the highlighted row.
    if (Key == VK_RETURN || Key == VK_F4 || altArrow) {
        CloseList(true);
        return true;
    }
    if (Key == VK_ESCAPE) {
        CloseList(false);
        return true;
    }
    const Integer count = FItems->Count();
    // Pages by the shown rows less one.
    const Integer target = NavigationTarget(Key, FHighlight, count, std::max<Integer>(1, VisibleRows() - 1));
    if (target == -2) return false;
    if (count) MoveHighlight(target);
    return true;
}

// OnKeyDown and OnKeyPress may free the combo, which then takes no key.
void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
    // A key that the base handling cleared is left alone.
    if (!Outlives([&] { TCustomControl::KeyDown(Key, Shift); }) || Key == 0) return;
    // Keys the combo handles are cleared so they go no further.
    if (FDropped ? KeyWhileOpen(Key, Shift) : KeyWhileClosed(Key, Shift)) Key = 0;
}

void TCustomComboBox::KeyPress(char32_t& Key) {
    if (!Outlives([&] { TCustomControl::KeyPress(Key); })) return;
    // Control characters and DEL are not treated as letters to search for.
    if (Key < 0x20 || Key == 0x7F || FItems->Count() == 0) return;
    ChooseByLetter(Key);
    Key = 0;
}

bool TCustomComboBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    // Handled, or the combo went with a handler.
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // Only whole notches of 120 count. One notch up (+120) moves the selection one item back; an
    // open list scrolls three rows per notch.
    const Integer notches = WheelDelta / 120;
    if (notches == 0) return true;
    if (FDropped) {
        ScrollList(-3 * notches);
    } else if (FItems->Count()) {
        // Clamped to the items. From ItemIndex -1, one notch down (-120) selects item 0.
        Choose(std::clamp(FItemIndex - notches, 0, FItems->Count() - 1));
    }
    return true;
}

void TCustomComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The handlers on the way (OnEnter, OnDropDown, OnCloseUp, a
        // choice's) may free the combo: it is not touched after one that did.
        const TPoint p = LParamToPoint(Message.LParam);
        if (FDropped) {
            // Captured while open: the point may be anywhere.
            const bool onFace = PtInRect(ClientRect(), p);
            // The press goes to the list logic as a screen point. If the combo survived, the press
            // was on the face and the list is still open, the list closes without choosing.
            if (ListPointer(maDown, mbLeft, ClientToScreen(p)) && onFace && FDropped) CloseList(false);
            return;
        }
        // A press first takes the focus, and stops if OnEnter or another handler freed the combo.
        if (!Focused() && CanFocus() && !Outlives([&] { SetFocus(); })) return;
        if (!Enabled() || !Focused() || !OpenList()) return;
        // Records that this press opened the list, so its release over an item can choose that
        // item.
        FButtonHeld = FDropped;
        Invalidate();
        // The style has neither csCaptureMouse nor csClickEvents, so the base handling only fires
        // OnMouseDown.
        TCustomControl::Dispatch(Message);
        return;
    }
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A right or middle press while the list is open only closes it.
        if (FDropped) {
            CloseList(false);
            return;
        }
        break;
    case WM_MOUSEMOVE:
        if (FDropped) {
            const TPoint p = LParamToPoint(Message.LParam);
            // While the list is open, moves go to the list. The base handling sees them only if
            // the combo survived and the point is over the face.
            if (!ListPointer(maMove, mbLeft, ClientToScreen(p)) || !PtInRect(ClientRect(), p)) return;
        }
        break;
    case WM_LBUTTONUP:
        if (FDropped) {
            const TPoint p = LParamToPoint(Message.LParam);
            if (!ListPointer(maUp, mbLeft, ClientToScreen(p)) || !PtInRect(ClientRect(), p)) return;
        }
        break;
    case WM_CAPTURECHANGED:
        // The list closes when another control takes the capture.
        if (FDropped && !MouseCapture() && !CloseList(false)) return;
        break;
    case WM_KILLFOCUS:
        // Losing the focus closes the list without choosing.
        if (!CloseList(false)) return;
        Invalidate();
        break;
    case WM_SETFOCUS:
        Invalidate();
        break;
    case CM_ENABLEDCHANGED:
        if (!Enabled() && !CloseList(false)) return;
        Invalidate();
        break;
    case CM_SHOWINGCHANGED:
        if (!Showing() && !CloseList(false)) return;
        break;
    case CM_TEXTCHANGED:
        // Text set by the program selects the item of that text, or none.
        if (!FSettingText && !HasState(csLoading)) FItemIndex = FItems->IndexOf(Text());
        Invalidate();
        break;
    case CM_FONTCHANGED:
        Invalidate();
        break;
    case WM_GETDLGCODE:
        // Arrows and characters always reach the combo. While the list is open every key does, so
        // Enter and Escape close the list instead of acting on the dialog.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDropped ? DLGC_WANTALLKEYS : 0);
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------- painting

void TCustomComboBox::Paint() {
    PaintFace(Canvas());
}

void TCustomComboBox::PaintFace(TCanvas* Canvas) {
    HDC dc = Canvas->Handle();
    TRect inner = ClientRect();
    // Draws the sunken edge, and BF_ADJUST shrinks inner to the area inside it.
    DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // The button is as wide as a vertical scroll bar, but never wider than the inner area.
    const Integer buttonWidth = std::min(GetSystemMetrics(SM_CXVSCROLL), std::max(0, inner.Width()));
    const TRect button{inner.Right - buttonWidth, inner.Top, inner.Right, inner.Bottom};
    const TRect text{inner.Left, inner.Top, button.Left, inner.Bottom};

    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
    Canvas->FillRect(text);
    Canvas->SetFont(Font());
    TRect field = text;
    InflateRect(field, -1, -1);
    // The text area is highlighted only while the combo is focused and enabled with its list
    // closed.
    const bool selected = Focused() && !FDropped && Enabled();
    if (selected) {
        Canvas->Brush()->SetColor(clHighlight);
        Canvas->FillRect(field);
        Canvas->Font()->SetColor(clHighlightText);
    } else if (!Enabled()) {
        Canvas->Font()->SetColor(clGrayText);
    }
    TRect caption = field;
    caption.Left += 1;
    Canvas->Brush()->SetStyle(bsClear);
    DrawText(Canvas->Handle(), Text(), &caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The focus rectangle is drawn in the highlight colours.
    if (selected) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(clHighlight);
        Canvas->Font()->SetColor(clHighlightText);
        Canvas->DrawFocusRect(field);
    }

    TThemeServices* themes = ThemeServices();
    // When themes are on, the theme draws the button; otherwise the classic button is painted,
    // skipped when it has no width.
    if (themes->ThemesEnabled()) {
        Integer state = CBXS_NORMAL;
        if (!Enabled())
            state = CBXS_DISABLED;
        else if (FButtonHeld)
            state = CBXS_PRESSED;
        themes->DrawElement(Canvas->Handle(), {teComboBox, CP_DROPDOWNBUTTON, state}, button);
    } else if (button.Width() > 0) {
        PaintArrowButton(Canvas, button, false, FButtonHeld, Enabled());
    }
}

void TCustomComboBox::PaintList(TCanvas* Canvas) {
    // Paints in the popup's client coordinates: the frame at the edge and rows starting at y 1.
    const Integer width = FList->Bounds().Width(), height = FList->Bounds().Height();
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWindowFrame);
    Canvas->FrameRect({0, 0, width, height});
    // Space for the scroll bar is kept only when the items outnumber DropDownCount.
    const Integer sb = HasScrollBar() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    const Integer right = width - 1 - sb;
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect({1, 1, right, height - 1});
    Canvas->SetFont(Font());
    for (Integer row = 0; row < VisibleRows(); ++row) {
        const Integer index = FTopIndex + row;
        if (index >= FItems->Count()) break;
        const TRect r{1, 1 + row * FListItemHeight, right, 1 + (row + 1) * FListItemHeight};
        const bool lit = index == FHighlight;
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(lit ? clHighlight : Color());
        Canvas->FillRect(r);
        Canvas->Font()->SetColor(lit ? clHighlightText : Font()->Color());
        Canvas->Brush()->SetStyle(bsClear);
        TRect text = r;
        text.Left += 2;
        DrawText(Canvas->Handle(), FItems->Get(index), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (!sb) return;
    const TRect up{right, 1, width - 1, 1 + sb};
    const TRect down{right, height - 1 - sb, width - 1, height - 1};
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clScrollBar);
    // The track runs between the two arrow buttons, and the thumb is drawn over it.
    Canvas->FillRect({right, up.Bottom, width - 1, down.Top});
    PaintArrowButton(Canvas, up, true, false, true);
    PaintArrowButton(Canvas, down, false, false, true);
    TRect thumb = ThumbRect(width, height);
    DrawEdge(Canvas->Handle(), &thumb, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
}

// ---------------------------------------------------------------- published

const TClassInfo& TCustomComboBox::ClassInfo() {
    // Built and registered once, on the first call. A function-local static is initialised only
    // once, even with concurrent callers.
    static const TClassInfo& info =
        TClassBuilder<TCustomComboBox>("TCustomComboBox", &TCustomControl::ClassInfo()).Register();
    return info;
}

const TClassInfo& TComboBox::ClassInfo() {
    static const TClassInfo& info = []() -> const TClassInfo& {
        // Registers the style names, in the enum's order, before the properties are built.
        RegisterEnumType<TComboBoxStyle>("TComboBoxStyle",
                                         {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                          "csOwnerDrawVariable"});
        TClassBuilder<TComboBox> b("TComboBox", &TCustomComboBox::ClassInfo());
        PublishControlProperties(b, {"Color", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint",
                                     "ShowHint", "TabOrder", "TabStop", "Text", "Visible", "OnClick",
                                     "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
        // These defaults match the constructor: ParentColor false, TabStop true.
        b.Qualify("ParentColor").Default(false).Qualify("TabStop").Default(true);
        // The defaults 8 for DropDownCount and -1 for ItemIndex match the field initialisers.
        b.Property("Style", &TComboBox::Style, &TComboBox::SetStyle)
            .Default(csDropDown)
            .Property("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount)
            .Default(8)
            .Property("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight)
            .Property("Items", &TComboBox::Items, &TComboBox::SetItems)
            .Property("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex)
            .Default(-1)
            .Event("OnChange", &TCustomComboBox::OnChange)
            .Event("OnSelect", &TCustomComboBox::OnSelect)
            .Event("OnDropDown", &TCustomComboBox::OnDropDown)
            .Event("OnCloseUp", &TCustomComboBox::OnCloseUp);
        return b.Register();
    }();
    return info;
}
