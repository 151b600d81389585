// How the tab control changes its current tab and answers the user: the
// TabIndex setter with its veto, hit testing, clicks, hot tracking with tab
// hints on a 60 ms window timer, Home/End/arrows, accelerators, closing,
// and reordering tabs by dragging with the XOR indicator and the timer that
// scrolls the strip while the pointer is held beyond its ends.

#include "controls/tabs/QxTabButtons.h"
#include "controls/tabs/QxTabControl.h"
#include "platform/gui/controls/Forms.h"
#include "platform/rtl/Character.h"
#include "platform/rtl/Guards.h"

#include <algorithm>

namespace {

// Turns mouse, keyboard and drag input into changes of the current tab, and scrolls and repaints
// the strip to match. ChangeTabIndex is where every change ends up. It asks OnChanging through
// CanSelectTab unless the change is already cleared, scrolls the current tab into view, and
// reports OnChange and the page change at most once per change, counted by FChangesReported. Each
// call that can run a handler goes through Outlives, and a false result makes the caller return at
// once without touching members. Hot tracking shares FHotTab and a window timer (this id);
// dragging shares FDragTarget, FIndicatorRect/FIndicatorShown and a TTimer, all cleared again in
// DoEndDrag.
constexpr UINT_PTR HotTrackTimerId = 1;

} // namespace

// ================================================================ selection

bool TQxCustomTabControl::TabSelectable(Integer Index) const {
    // A tab can become current only if it is in range and visible, and also enabled outside design
    // time; at design time disabled tabs can still be chosen.
    if (Index < 0 || Index >= FTabs->Count()) return false;
    const TQxTabData* t = FTabs->GetItem(Index);
    return t->Visible && (t->Enabled || HasState(csDesigning));
}

// The current tab is allowed without asking; any other selectable tab goes through DoChanging,
// which may clear allowed.
bool TQxCustomTabControl::CanSelectTab(Integer Index) {
    if (!TabSelectable(Index)) return false;
    bool allowed = true;
    if (Index != FTabIndex) DoChanging(Index, allowed);
    return allowed;
}

// Used after SearchSelectable has already asked OnChanging: the raised FChangeInProgress makes
// ChangeTabIndex skip a second veto. Before is the tab that was current before that search.
void TQxCustomTabControl::SetTabIndexUnchecked(Integer Value, Cardinal Before) {
    // Restored also when an OnChange handler raises (and left alone when one
    // frees the control).
    TResetOnExit inProgress(this, FChangeInProgress, std::exchange(FChangeInProgress, true));
    ChangeTabIndex(Value, Before);
}

void TQxCustomTabControl::SetTabIndex(Integer Value) {
    // A change is judged against CurrentTab() as it was before the call, not against the old
    // index.
    ChangeTabIndex(Value, CurrentTab());
}

// Returns the index that was taken when the asked tab became current and stayed so; -1 when
// loading, out of range, refused, moved on by layout, or when a handler freed the control.
Integer TQxCustomTabControl::ChangeTabIndex(Integer Value, Cardinal Before) {
    // While loading, reading or locked, the value is only stored: no veto, layout, scrolling or
    // events.
    if (HasState(csLoading) || HasState(csReading) || IsTabIndexLocked()) {
        FTabIndex = Value;
        return -1;
    }
    const Integer old = FTabIndex;
    // If a nested change (from a handler or a layout) reports first, the counter moves and this
    // call stays silent.
    const Cardinal reported = FChangesReported;
    const bool inRange = Value >= 0 && Value < FTabs->Count();
    bool advanced = false;
    // Keeping the same index, or finishing a change that is already in progress, needs no veto.
    bool allowed = Value == old || FChangeInProgress;
    Integer taken = -1;
    if (!inRange) {
        // No tab: none is current, and no one is told.
        FTabIndex = -1;
        RequestRepaint();
    } else if (!allowed && !Outlives([&] { allowed = CanSelectTab(Value); })) {
        return -1;
    } else if (allowed) {
        // The asked tab, or where a handler of the change moved it.
        FTabIndex = taken = TabOfChange(Value);
        // A due layout may move the tab on (its repair of the current tab),
        // and then reports that change itself.
        if ((FLayoutNeeded || FRepairDue) && !Outlives([&] { LayoutIfNeeded(); })) return -1;
        // Without a scroller the first visible tab is not moved; multi-line controls rotate their
        // rows instead.
        if (!FScrollerNeeded) {
            if (FMultiLine) RotateRows();
        } else if (FTabIndex < 0) {
            // The layout found no tab that can be current.
        } else if (FTabIndex < FFirstVisibleTab) {
            // A current tab before the first visible one becomes the first; the cached regions are
            // cleared because every tab's position shifts.
            FFirstVisibleTab = FTabIndex;
            FRegionCache->Clear();
            RequestRepaint();
        } else {
            // Moves the strip on one tab at a time until the current tab fits, but never past it.
            // For example, with the first visible tab at 2 and the current one at 7, the first
            // moves to 3, 4 and so on until TabFullyShown(7) holds or it reaches 7.
            while (FFirstVisibleTab < FTabIndex && !TabFullyShown(FTabIndex)) {
                ++FFirstVisibleTab;
                advanced = true;
            }
            if (advanced) FRegionCache->Clear();
        }
    }
    // Compares CurrentTab() values rather than indexes, so tabs numbered anew with the same
    // CurrentTab() do not count as a change.
    const bool changed = CurrentTab() != Before;
    if (inRange && (advanced || FTabIndex != old || changed)) {
        RequestRepaint();
        if (FScroller) FScroller->Invalidate();
        // The counter is raised before the handlers run, so a change they start is reported on its
        // own and this one is not repeated.
        if (changed && FChangesReported == reported) {
            ++FChangesReported;
            if (!Outlives([&] { DoChange(); }) || !Outlives([&] { DoPageChange(); })) return -1;
            // The designer is told only after the control has painted once.
            if (HasState(csDesigning) && FPaintedOnce) NotifyDesignerModified(this);
        }
    }
    // The buttons are refreshed on every call that gets this far, changed or not.
    if (FShowCloseButton && FCloseButton) FCloseButton->Invalidate();
    if (FShowCloseButtonOnActiveTab && FActiveCloseButton) FActiveCloseButton->SetVisible(FTabIndex >= 0);
    if (FShowMenuButton && FMenuButton) FMenuButton->Invalidate();
    // A handler or layout may have moved the index, so taken counts only if it is still current.
    return taken >= 0 && FTabIndex == taken ? taken : -1;
}

// ================================================================ hit test

Integer TQxCustomTabControl::TabAtPos(TPoint P) {
    // Lays out first so that the rectangles and regions tested below are current.
    QuietLayoutIfNeeded();
    const Integer count = FTabs->Count();
    if (count == 0 || FFirstVisibleTab < 0) return -1;
    // A point hits a tab only if the tab is fully shown and the point lies in its rectangle and in
    // its region; a null region never hits.
    auto hit = [&](Integer i) {
        if (!TabFullyShown(i)) return false;
        const TRect r = TabClientRect(i);
        if (!PtInRect(r, P)) return false;
        HRGN rgn = TabRegion(i, r);
        return rgn && PtInRegion(rgn, P.X, P.Y);
    };
    // The current tab is tested first, so it wins over any other tab whose region also holds the
    // point.
    if (FTabIndex >= 0 && FTabIndex < count && hit(FTabIndex)) return FTabIndex;
    for (Integer k = 0; k < count; ++k) {
        // Walks from the first visible tab and wraps: with 5 tabs and first visible 3 the order is
        // 3, 4, 0, 1, 2.
        const Integer i = (FFirstVisibleTab + k) % count;
        if (i != FTabIndex && hit(i)) return i;
    }
    return -1;
}

// ================================================================ mouse

void TQxCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The base handler runs first; if it freed the control nothing more happens.
    if (!Outlives([&] { TCustomControl::MouseDown(Button, Shift, X, Y); })) return;
    const bool designing = HasState(csDesigning);
    if (!designing && !Enabled()) return;
    if (designing && Button != mbLeft) return;
    Integer i = TabAtPos({X, Y});
    if (i >= 0 && FTabs->GetItem(i)->Enabled) {
        // Clicking the current tab of a tab-stop control only takes the focus, and stops when
        // focus cannot be taken.
        if (TabStop() && i == FTabIndex && !designing) {
            if (CanFocus() && !Outlives([&] { SetFocus(); })) return;
            if (!Focused()) return;
        }
        Integer taken = -1;
        if (!Outlives([&] { taken = SelectTab(i); })) return;
        // The tab asked for is current (numbered anew when a handler of the
        // change took a page away before it).
        if (taken >= 0) {
            if (!Outlives([&] { DoTabClick(); })) return;
            i = taken;
        }
    }
    // Kept even as -1, as a disabled tab or as a refused one; MouseMove starts a drag only when it
    // is the current tab.
    FMouseDownTab = i;
}

void TQxCustomTabControl::StopHotTrackTimer() {
    if (!FHotTrackTimer) return;
    // KillTimer needs the window; the id is cleared either way so a later hot tab can start a new
    // timer.
    if (HandleAllocated()) KillTimer(Handle(), FHotTrackTimer);
    FHotTrackTimer = 0;
}

void TQxCustomTabControl::LeaveHotState(TPoint P) {
    const bool inStrip = PtInRect(TabArea(), P);
    // The hint is cancelled only if a tab was hot or the pointer is still over the strip.
    if (FTabHints && (FHotTab >= 0 || inStrip)) Application->CancelHint();
    StopHotTrackTimer();
    const bool wasHot = FHotTab >= 0;
    FHotTab = -1;
    if (wasHot) {
        const TRect area = TabArea();
        // The repaint is flagged as one for hot tracking only.
        FHotOnly = true;
        InvalidateRect(&area, false);
    }
    KeepProgramHint();
    // Over the strip but on no tab the hint is empty; outside it the program's own hint comes
    // back.
    SetTrackingHint(FTabHints && inStrip ? String() : FSavedHint);
}

void TQxCustomTabControl::KeepProgramHint() {
    // A Hint that differs from the last tracking hint was set by the program, so it is kept to be
    // restored later.
    if (Hint() != FTrackingHint) FSavedHint = Hint();
}

void TQxCustomTabControl::SetTrackingHint(const String& Value) {
    KeepProgramHint();
    FTrackingHint = Value;
    SetHint(Value);
}

void TQxCustomTabControl::HotTrackTimerTick() {
    // Notices the pointer leaving a hot tab even when no MouseMove arrives, such as when it leaves
    // the window.
    const TPoint p = ScreenToClient(GetCursorPos());
    if (TabAtPos(p) < 0) LeaveHotState(p);
}

void TQxCustomTabControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (!HasState(csDesigning) && (FHotTrack || FTabHints)) {
        const Integer i = TabAtPos({X, Y});
        if (i < 0)
            LeaveHotState({X, Y});
        else if (i != FHotTab) {
            // Repaints and changes the hint only when the hot tab changes, not on every move over
            // the same tab.
            FHotTab = i;
            if (FHotTrack) {
                FHotOnly = true;
                const TRect area = TabArea();
                InvalidateRect(&area, false);
            }
            if (FTabHints) {
                Application->CancelHint();
                SetTrackingHint(FTabs->GetItem(i)->Hint);
            }
            // One 60 ms timer per hot state; LeaveHotState stops it.
            if (!FHotTrackTimer) FHotTrackTimer = SetTimer(Handle(), HotTrackTimerId, 60);
        }
    }
    if (!Outlives([&] { TCustomControl::MouseMove(Shift, X, Y); })) return;
    // A drag starts only from the current tab: a press on a tab whose
    // selection was refused moves nothing.
    if (FAllowTabDragging && Shift.Contains(ssLeft) && FMouseDownTab >= 0 && FMouseDownTab < FTabs->Count() &&
        FTabs->GetItem(FMouseDownTab)->Enabled && FMouseDownTab == FTabIndex && !Dragging())
        BeginDrag(false);
}

// ================================================================ keyboard

bool TQxCustomTabControl::IsMirrored() const {
    // True when index order runs against the keys: left-side tabs in standard sequence, or the
    // other sides in reverse.
    return (FTabOrientation == toLeft && FTabSequence == tsStandard) ||
           (FTabOrientation != toLeft && FTabSequence == tsReverse);
}

// From Start, stepping by Step, the first tab that may become current; the
// current tab when the walk reaches it or (without Wrap) leaves the list.
bool TQxCustomTabControl::SearchSelectable(Integer Start, Integer Step, bool Wrap, Integer& Found) {
    // Returns false only when a veto freed the control; Found keeps the current tab when nothing
    // else qualifies.
    const Integer count = FTabs->Count();
    Found = FTabIndex;
    Integer i = Start;
    // At most count steps, so a wrapping walk over tabs that are all refused still ends.
    for (Integer tries = 0; tries < count; ++tries) {
        if (i < 0 || i >= count) {
            if (!Wrap) return true;
            // Wraps -1 to count - 1 and count to 0.
            i = (i + count) % count;
        }
        if (i == FTabIndex) return true;
        bool allowed = false;
        if (!Outlives([&] { allowed = CanSelectTab(i); })) return false;
        if (allowed) {
            Found = i;
            return true;
        }
        i += Step;
    }
    return true;
}

void TQxCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
    // A handler that freed the control swallows the key: nothing handles it
    // after the control.
    if (!Outlives([&] { TCustomControl::KeyDown(Key, Shift); })) {
        Key = 0;
        return;
    }
    const Integer count = FTabs->Count();
    if (count == 0) return;
    // What is current before the search asks OnChanging (whose page change
    // may number the tabs anew).
    const Cardinal before = CurrentTab();
    const Integer current = FTabIndex;
    Integer result = FTabIndex;
    bool alive = true;
    switch (Key) {
    case VK_HOME:
    case VK_END: {
        // Home searches from index 0 upward, End from the last index downward, and mirroring swaps
        // them.
        const bool fromStart = (Key == VK_HOME) != IsMirrored();
        alive = fromStart ? SearchSelectable(0, 1, false, result)
                          : SearchSelectable(count - 1, -1, false, result);
        break;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        const bool leftUp = Key == VK_LEFT || Key == VK_UP;
        const bool std = FTabSequence == tsStandard;
        // For top tabs in standard sequence, Right and Down go forward and Left and Up go back;
        // left-side tabs and reverse sequence each flip this.
        const bool forward = FTabOrientation == toLeft ? leftUp == std : leftUp != std;
        // With no current tab, forward starts at 0 and backward at the last tab; from the last of
        // 4 tabs, forward starts at 0.
        const Integer start = forward ? (FTabIndex < 0 ? 0 : (FTabIndex + 1) % count)
                                      : (FTabIndex <= 0 ? count - 1 : FTabIndex - 1);
        alive = SearchSelectable(start, forward ? 1 : -1, true, result);
        break;
    }
    default: return;
    }
    if (alive && result != current)
        alive = Outlives([&] { SetTabIndexUnchecked(result, before); }) && Outlives([&] { DoTabClick(); });
    // Key 0 stops a key whose handler freed the control from being handled further.
    if (!alive) Key = 0;
}

bool TQxCustomTabControl::IsTabAccelerator(const String& Caption, char32_t Key) const {
    std::vector<String> lines;
    // Each line of the caption is searched on its own; a line matches when its accelerator
    // character, uppercased, equals Key.
    SplitLines(Caption, lines);
    for (const String& line : lines) {
        const size_t at = AcceleratorAt(line);
        Integer length = 0;
        if (at != String::npos && ToUpper(ConvertToUtf32(line, at, length)) == Key) return true;
    }
    return false;
}

void TQxCustomTabControl::CMDialogChar(TMessage& Message) {
    // Only a focusable control answers; the first enabled, visible tab with a matching accelerator
    // takes the key.
    if (CanFocus()) {
        const char32_t key = ToUpper(static_cast<char32_t>(Message.WParam));
        for (Integer i = 0; i < FTabs->Count(); ++i) {
            const TQxTabData* t = FTabs->GetItem(i);
            if (!t->Enabled || !t->Visible || !IsTabAccelerator(t->Caption, key)) continue;
            // The message is handled, whatever the handlers do to the control.
            Message.Result = 1;
            // A tab is selected only once the control actually holds the focus.
            if (!Outlives([&] { SetFocus(); }) || !Focused()) return;
            Integer taken = -1;
            if (!Outlives([&] { taken = SelectTab(i); })) return;
            if (taken >= 0) DoTabClick();
            return;
        }
    }
    // A key matching no tab goes on to the base control.
    TCustomControl::Dispatch(Message);
}

void TQxCustomTabControl::CMDesignHitTest(TMessage& Message) {
    const Integer i = TabAtPos(LParamToPoint(Message.LParam));
    // Result 1 only for a tab other than the current one; clicks on the current tab or on no tab
    // give 0.
    Message.Result = i >= 0 && i != FTabIndex ? 1 : 0;
}

// ================================================================ closing

void TQxCustomTabControl::CloseRequest() {
    if (FTabIndex == -1) return;
    bool allowed = false;
    // The current tab is closed only when DoClose allows it and the control outlives it.
    if (Outlives([&] { allowed = DoClose(); }) && allowed) CloseActiveTab();
}

// ================================================================ dragging tabs

TRect TQxCustomTabControl::DragIndicatorRect(Integer Index) const {
    const TRect r = TabClientRect(Index);
    // Before means the target comes ahead of the current tab in display order, so the mark goes on
    // its leading edge; otherwise on its trailing edge.
    const bool before = FTabSequence == tsStandard ? Index < FTabIndex : Index > FTabIndex;
    const Integer half = FFixedDimension / 2;
    const auto s = FTabStyle;
    const bool slantLead = s == tsDoubleSlant || s == tsBackSlant;
    const bool slantTrail = s == tsSingleSlant || s == tsDoubleSlant;
    const bool square = s == tsCutCorner || s == tsRoundCorners || s == tsSquareCorners;
    TRect d;
    switch (FTabOrientation) {
    case toTop:
    case toBottom:
        if (FTabOrientation == toTop) {
            // For toTop with r.Left 100 and r.Top 20 on a leading edge, d is (92, 18, 107, 26): 15
            // wide, 8 high, centred on the edge.
            d.Top = r.Top - 2;
            d.Bottom = r.Top + 6;
        } else {
            d.Bottom = r.Bottom + 2;
            d.Top = r.Bottom - 6;
        }
        if (before) {
            d.Left = r.Left - 8;
            d.Right = r.Left + 7;
            // Slanted leading edges move the mark by half of FFixedDimension toward the tab's
            // middle; square styles shift one pixel.
            if (slantLead) OffsetRect(d, half, 0);
        } else {
            d.Right = r.Right + 8;
            d.Left = r.Right - 7;
            if (slantTrail) OffsetRect(d, -half, 0);
            if (square) OffsetRect(d, 1, 0);
        }
        break;
    case toLeft:
        d.Left = r.Left - 2;
        d.Right = r.Left + 6;
        if (before) {
            d.Bottom = r.Bottom + 8;
            d.Top = r.Bottom - 7;
            if (slantLead) OffsetRect(d, 0, -half);
            if (square) OffsetRect(d, 0, 1);
        } else {
            d.Top = r.Top - 8;
            d.Bottom = r.Top + 7;
            if (slantTrail) OffsetRect(d, 0, half);
        }
        break;
    default:
        d.Right = r.Right + 3;
        d.Left = r.Right - 5;
        if (before) {
            d.Top = r.Top - 8;
            d.Bottom = r.Top + 7;
            if (slantLead) OffsetRect(d, 0, half + 1);
        } else {
            d.Bottom = r.Bottom + 8;
            d.Top = r.Bottom - 7;
            if (slantTrail) OffsetRect(d, 0, -half);
            if (square) OffsetRect(d, 0, 1);
        }
        break;
    }
    return d;
}

void PaintTabDragIndicator(TCanvas* Canvas, const TRect& R, TQxTabOrientation Orientation, TColor Color,
                           TColor ParentColor) {
    // The bitmap has the size of R; the triangles are drawn black on a background filled with
    // XorColors(Color, ParentColor).
    auto bitmap = std::make_unique<TBitmap>(R.Width(), R.Height());
    TCanvas* b = bitmap->Canvas();
    b->Brush()->SetColor(XorColors(Color, ParentColor));
    b->FillRect(TRect(0, 0, R.Width(), R.Height()));
    b->Brush()->SetColor(clBlack);
    b->Pen()->SetStyle(psClear);
    switch (Orientation) {
    case toTop:
        b->Polygon({{0, 0}, {8, 8}, {0, 8}});
        b->Polygon({{7, 8}, {15, 0}, {15, 8}});
        break;
    case toLeft:
        b->Polygon({{1, 0}, {8, 0}, {8, 8}});
        b->Polygon({{-1, 15}, {8, 7}, {8, 15}});
        break;
    case toBottom:
        b->Polygon({{-1, 8}, {-1, -1}, {8, -1}});
        b->Polygon({{7, -1}, {15, 0}, {15, 8}});
        break;
    default:
        b->Polygon({{0, 0}, {7, 0}, {0, 7}});
        b->Polygon({{0, 7}, {8, 15}, {0, 15}});
        break;
    }
    // SRCINVERT XORs the bitmap onto the window, so black pixels leave it as it is and drawing the
    // same bitmap again restores it.
    BitBlt(Canvas->Handle(), R.Left, R.Top, R.Width(), R.Height(), b->Handle(), 0, 0, SRCINVERT);
}

void TQxCustomTabControl::DrawDragIndicator(const TRect& R) {
    // Drawn over the control's window: drawing the same rectangle twice
    // restores it.
    if (!HandleAllocated()) return;
    TControlCanvas canvas(this);
    // Without a parent, the control's own colour is used.
    const TColor parentColor = Parent() ? Parent()->Color() : Color();
    PaintTabDragIndicator(&canvas, R, FTabOrientation, FDragIndicatorColor, parentColor);
    canvas.FreeHandle();
}

void TQxCustomTabControl::RemoveDragIndicator() {
    if (!FIndicatorShown) return;
    // Cleared first; drawing the stored rectangle again removes the mark.
    FIndicatorShown = false;
    DrawDragIndicator(FIndicatorRect);
}

namespace {

bool OwnDrag(TObject* Source, TControl* Control) {
    // Only a drag whose control is this one moves tabs; other drags get the base behaviour alone.
    auto* obj = dynamic_cast<TDragControlObject*>(Source);
    return obj && obj->Control() == Control;
}

} // namespace

void TQxCustomTabControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    TCustomControl::DragOver(Source, X, Y, State, Accept);
    if (!FAllowTabDragging || !OwnDrag(Source, this)) return;
    if (State == dsDragLeave) {
        RemoveDragIndicator();
        FDragTarget = -1;
        return;
    }
    const Integer i = TabAtPos({X, Y});
    // The pointer over no tab, including beyond the strip's ends, starts the scroll timer with a
    // first delay of 400 ms.
    if (i == -1) {
        if (!FDragScrollTimer) {
            FDragScrollTimer = new TTimer(this);
            FDragScrollTimer->OnTimer = [this](TObject* Sender) { DragScrollTick(Sender); };
        }
        FDragScrollTimer->SetInterval(400);
        FDragScrollTimer->SetEnabled(true);
    }
    // Dropping on the current tab or on no tab is refused.
    Accept = i != -1 && i != FTabIndex;
    // The same target keeps its mark; drawing it again would erase it.
    if (i == FDragTarget) return;
    FDragTarget = i;
    if (Accept) {
        // The old mark is removed before the new one is drawn, so only one is ever on screen.
        RemoveDragIndicator();
        FIndicatorRect = DragIndicatorRect(i);
        DrawDragIndicator(FIndicatorRect);
        FIndicatorShown = true;
    } else
        RemoveDragIndicator();
}

void TQxCustomTabControl::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (FAllowTabDragging && OwnDrag(Source, this)) {
        if (FDragScrollTimer) FDragScrollTimer->SetEnabled(false);
        RemoveDragIndicator();
        const Integer i = TabAtPos({X, Y});
        // A drop on a tab passes that tab's index to MoveActiveTab; the base handler runs after
        // unless the control was freed.
        if (i >= 0 && !Outlives([&] { MoveActiveTab(i); })) return;
    }
    TCustomControl::DragDrop(Source, X, Y);
}

void TQxCustomTabControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    // Every drag ends here, dropped or cancelled: nothing of it stays.
    if (FDragScrollTimer) FDragScrollTimer->SetEnabled(false);
    RemoveDragIndicator();
    // -1 makes the next DragOver redraw the mark for whatever tab it finds.
    FDragTarget = -1;
    TCustomControl::DoEndDrag(Target, X, Y);
}

void TQxCustomTabControl::DragScrollTick(TObject* Sender) {
    // Later steps come every 300 ms, after the first 400 ms delay.
    FDragScrollTimer->SetInterval(300);
    if (!Dragging()) {
        FDragScrollTimer->SetEnabled(false);
        return;
    }
    // A failing step stops the timer before the error goes on (unless its
    // OnScrolledTabs freed the control, and the timer with it).
    TScopeExit stopOnError([this, self = TWeak<TQxCustomTabControl>(this)] {
        if (self.Get()) FDragScrollTimer->SetEnabled(false);
    });
    const TPoint p = ScreenToClient(GetCursorPos());
    Integer direction = 0;
    switch (FTabOrientation) {
    case toTop:
    // Beyond the left edge scrolls back, beyond the right edge forward; inside the width nothing
    // happens.
    case toBottom: direction = p.X < 0 ? -1 : p.X > Width() ? 1 : 0; break;
    // Left-side tabs run the other way: above the top scrolls forward.
    case toLeft: direction = p.Y < 0 ? 1 : p.Y > Height() ? -1 : 0; break;
    default: direction = p.Y < 0 ? -1 : p.Y > Height() ? 1 : 0; break;
    }
    if (FTabSequence == tsReverse) direction = -direction;
    if (direction != 0) ScrollTabs(direction > 0);
    // The step succeeded, so the timer keeps running.
    stopOnError.Release();
}

// ================================================================ the tab menu

void TQxCustomTabControl::BuildTabMenuItems(std::vector<Integer>& Order) const {
    // Hidden tabs are left out of the menu.
    Order.clear();
    for (Integer i = 0; i < FTabs->Count(); ++i)
        if (FTabs->GetItem(i)->Visible) Order.push_back(i);
    // Sorted by caption (case-insensitive, as stored); tabs of equal
    // captions all stay, in tab order.
    if (FSortTabMenu)
        std::stable_sort(Order.begin(), Order.end(), [this](Integer A, Integer B) {
            return CompareText(FTabs->GetItem(A)->Caption, FTabs->GetItem(B)->Caption) < 0;
        });
}
