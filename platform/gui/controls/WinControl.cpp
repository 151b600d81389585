/*
 * Implements windowed controls: each TWinControl keeps its graphic children in FControls, its
 * windowed children in FWinControls and their tab order in FTabList, and lays them out by
 * alignment and anchors. A window handle is made on demand, parents first, with a drawing surface;
 * invalidation collects into FUpdateRgn, which PaintInvalid paints and then presents. Showing
 * flows down from a form through UpdateShowing walks, and keyboard, mouse, focus and docking
 * messages are routed through Dispatch and WndProc to handlers, the form and the children.
 * Handle-level calls such as FindControl, SetFocus and GetCapture resolve handles through a map
 * from HWND to control, and the focus through a single pointer. Steps that run handlers go through
 * Outlives and stop when it returns false, since a handler may free the control.
 */
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/controls/CustomForm.h"
#include "platform/gui/controls/DockTree.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/gui/gdi/RasterAccess.h"
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/WindowInput.h"
#include "platform/gui/controls/WindowSurface.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The one control holding the keyboard focus, or null; FocusWindow changes it, and the destructor
// clears it when the control it points to is freed.
TWinControl* gFocused = nullptr;

// Filled by CreateWindowHandle and emptied by DestroyWnd; FindControl, and through it every handle
// call below, looks up here, so a handle with no entry finds no control.
std::unordered_map<HWND, TWinControl*>& Windows() {
    static std::unordered_map<HWND, TWinControl*> windows;
    return windows;
}

// Removes the first occurrence of Item, if there is one; a missing item is no error.
template <class T> void Erase(std::vector<T*>& V, const void* Item) {
    auto it = std::find(V.begin(), V.end(), Item);
    if (it != V.end()) V.erase(it);
}

// Device contexts on a window's surface, for GetDC(Handle).
void InstallWindowDCProvider() {
    // CreateWnd calls this for every window; the provider is set only the first time.
    static bool installed = false;
    if (installed) return;
    installed = true;
    // A handle that is not in the map gets a null DC.
    SetWindowDCProvider([](HWND Wnd) -> HDC {
        TWinControl* w = FindControl(Wnd);
        if (!w) return nullptr;
        return TWindowAccess::WindowDC(w);
    });
}

} // namespace

// ================================================================ construction

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
    // The background brush starts in the control's color; CMColorChanged keeps it in step
    // afterward.
    FBrush->SetColor(Color());
    // The region still to be painted starts empty; the control owns it and deletes it in the
    // destructor.
    FUpdateRgn = CreateRectRgn(0, 0, 0, 0);
}

TWinControl::~TWinControl() {
    // Normally done in BeforeDestruction while the control was whole.
    while (!FWinControls.empty())
        FreeChild(FWinControls.back());
    // Windowed children go first, then graphic ones, each from the end; each pass needs FreeChild
    // to take the child out of its list before the next test.
    while (!FControls.empty())
        FreeChild(FControls.back());
    // DestroyWnd directly rather than DestroyHandle: the children are gone, so only this control's
    // window is left.
    if (FHandle) DestroyWnd();
    // Cleared here too, so FocusedWindow and GetFocus do not hand out a freed control.
    if (gFocused == this) gFocused = nullptr;
    // DestroyWnd only empties the update region; it is deleted last, here.
    DeleteObject(AsGdiObj(FUpdateRgn));
}

void TWinControl::BeforeDestruction() {
    // With csDestroying set, AlignControl returns at once, so freeing the children below does not
    // lay out the dying control.
    SetComponentStateFlag(csDestroying, true);
    // The form is told to drop this control from its focus only when it has a parent; the focus
    // pointer is cleared as well if it still points here.
    if (Parent()) RemoveFocus(true);
    if (gFocused == this) FocusWindow(nullptr);
    // Controls() spans both lists with the windowed children last, so the windowed children are
    // freed first, then the graphic ones.
    while (ControlCount() > 0)
        FreeChild(Controls(ControlCount() - 1));
    // The window goes only after the children, and before TControl's own BeforeDestruction.
    DestroyHandle();
    TControl::BeforeDestruction();
}

void TWinControl::FreeChild(TControl* Child) {
    // A child whose Free is under way (a handler it ran freed this control)
    // only leaves: that Free deletes it.
    if (Child->Freeing())
        Child->SetParent(nullptr);
    else
        Child->Free();
}

// ================================================================ children

Integer TWinControl::ControlCount() const {
    // Graphic children take indexes 0 to FControls.size()-1, and the windowed children follow
    // them.
    return static_cast<Integer>(FControls.size() + FWinControls.size());
}

TControl* TWinControl::Controls(Integer Index) const {
    // For example, with 2 graphic and 3 windowed children, index 3 gives FWinControls[1], and
    // index 5 or -1 throws EListError.
    if (Index < 0 || Index >= ControlCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    size_t i = static_cast<size_t>(Index);
    return i < FControls.size() ? FControls[i] : FWinControls[i - FControls.size()];
}

// A windowed child joins both FWinControls and the end of FTabList, so a new one comes last in tab
// order; a graphic child joins only FControls.
void TWinControl::InsertControl(TControl* AControl) {
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FWinControls.push_back(w);
        FTabList.push_back(w);
    } else {
        FControls.push_back(AControl);
    }
    // The parent pointer is set after the lists and before the notifications, so the child's
    // handlers already see this control as its parent.
    AControl->FParent = this;
    AControl->UpdateAnchorRules();
    // While the child is being read, it skips the parent notifications and the alignment; this
    // control's Loaded realigns afterward.
    if (!AControl->HasState(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED);
        AControl->Perform(CM_PARENTFONTCHANGED);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED);
        AControl->Perform(CM_PARENTBIDIMODECHANGED);
        AControl->Perform(CM_PARENTCTL3DCHANGED);
        if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
            // Its showing changes: handlers may free it, or this control.
            if (!Outlives([&] { w->UpdateControlState(); }, w) || AControl->FParent != this) return;
        } else if (HandleAllocated())
            AControl->Invalidate();
        // Passing the child makes AlignControls place it first among the siblings on its side.
        AlignControl(AControl);
    }
    // CM_CONTROLCHANGE carries the child in WParam, and LParam 1 for an insertion (RemoveControl
    // sends 0).
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    // The removal is announced while the child is still listed and still has this control as its
    // parent.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    // A client leaves its site also when it leaves a container inside the
    // site (a page control docks each client into a page of its own). The
    // site's handlers may free the site, this control or the client (which
    // then left already): the removal ends there.
    if (TWinControl* site = AControl->FHostDockSite; site && site->ContainsControl(this))
        if (!Outlives([&] { TDockAccess::Undocked(site, AControl); }, AControl) || AControl->FParent != this)
            return;
    // A windowed child gives up the focus and its windows, its children's with them, before it
    // leaves the lists, since its window lives in this control's window.
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        w->RemoveFocus(true);
        w->DestroyHandle();
        Erase(FWinControls, w);
        Erase(FTabList, w);
    } else {
        // The area a graphic child covered is invalidated while its bounds and parent still hold.
        if (HandleAllocated()) AControl->InvalidateControl(AControl->Visible(), false);
        Erase(FControls, AControl);
    }
    // Capture is released when the leaving child holds it or, being windowed, contains the control
    // that does.
    TControl* capture = GetCaptureControl();
    if (capture && (capture == AControl || (dynamic_cast<TWinControl*>(AControl) &&
                                            static_cast<TWinControl*>(AControl)->ContainsControl(capture))))
        SetCaptureControl(nullptr);
    ForgetMouseControl(AControl);
    AControl->FParent = nullptr;
    // Realign lays out the remaining children in the space the child left.
    Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    // Walks up the parents from Control; the result is true also when Control is this control
    // itself, and false for null.
    while (Control && Control != this)
        Control = Control->Parent();
    return Control == this;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    // A child is hit when it is visible, enabled unless AllowDisabled, holds Pos, and answers
    // CM_HITTEST nonzero for the point in its own coordinates: Pos (30,20) on a child at Left 10,
    // Top 5 asks about (20,15).
    auto hit = [&](TControl* c) {
        if (!c->Visible() || !(c->Enabled() || AllowDisabled) || !PtInRect(c->BoundsRect(), Pos))
            return false;
        TPoint p{Pos.X - c->Left(), Pos.Y - c->Top()};
        return c->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0;
    };
    // Windowed children are tried before graphic ones, each list from its end, so the one highest
    // in z order wins.
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    // By index through both lists, with the count read again each step; each child gets the
    // message through WindowProc if set, else WndProc, and the first child to set a nonzero Result
    // ends the broadcast.
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->WindowProc ? c->WindowProc(Message) : c->WndProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(Cardinal Msg) {
    TMessage m = MakeMessage(Msg);
    Broadcast(m);
}

// The end of each list is the top of the z order (painting and hit-testing go by it), so TopMost
// moves the child to the end and otherwise to the front; a child moves only within its own list.
void TWinControl::SetChildZOrder(TControl* Child, bool TopMost) {
    auto move = [&](auto& list) {
        auto it = std::find(list.begin(), list.end(), Child);
        if (it == list.end()) return;
        auto* item = *it;
        list.erase(it);
        if (TopMost)
            list.push_back(item);
        else
            list.insert(list.begin(), item);
    };
    if (auto* w = dynamic_cast<TWinControl*>(Child)) {
        move(FWinControls);
        // Only a child with a surface restacks the windows; a graphic child just repaints its
        // area.
        if (w->FSurface) TWindowAccess::Restack(this);
    } else {
        move(FControls);
        Child->Invalidate();
    }
}

// ================================================================ alignment

void TWinControl::DisableAlign() {
    // Nested: each DisableAlign needs its own EnableAlign before alignment runs again.
    ++FAlignLevel;
}

void TWinControl::EnableAlign() {
    // Extra EnableAlign calls leave the level at zero; a request stored while alignment was off is
    // served once the last level goes.
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::AlignControl(TControl* AControl) {
    if (HasState(csDestroying)) return;
    // While alignment is off or the control is loading, the request is only recorded in
    // csAlignmentNeeded.
    if (FAlignLevel != 0 || HasState(csLoading)) {
        FControlState << csAlignmentNeeded;
        return;
    }
    TAlignLock lock(this);
    // Whatever asked for alignment meanwhile is served by this pass (the
    // request is dropped before the lock goes, so it does not realign again).
    TScopeExit served([this] { FControlState >> csAlignmentNeeded; });
    // The whole client rectangle is passed; AlignControls narrows it side by side as it places
    // children.
    TRect r = ClientRect();
    AlignControls(AControl, r);
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    // Unaligned controls keep to the sides they are anchored to, measured
    // against the whole client area as their anchors were (Rect may be a
    // part of it, a tab control's card).
    const TRect client = ClientRect();
    for (Integer i = 0; i < ControlCount(); ++i)
        Controls(i)->AnchorTo(client.Width(), client.Height());
    // The rectangle may be narrowed here before the aligned sides are laid out, after the anchors
    // were measured against the whole client area.
    AdjustClientRect(Rect);
    // Within one side, controls keep their order along it; the control being
    // placed goes first among equals.
    auto before = [](TControl* a, TControl* b, TAlign align) {
        // For top and left, the control with the smaller Top or Left comes first; for bottom and
        // right, the one whose bottom or right edge lies further out comes first, so it is placed
        // against the edge.
        switch (align) {
        case alTop:
            return a->Top() < b->Top();
        case alBottom:
            return a->Top() + a->Height() >= b->Top() + b->Height();
        case alLeft:
            return a->Left() < b->Left();
        case alRight:
            return a->Left() + a->Width() >= b->Left() + b->Width();
        default:
            return false;
        }
    };
    // Top and bottom bands take the full width of what is left, left and right bands take the
    // height left between them, and alClient controls get what remains.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        // The control being placed seeds the list only while it is still a visible child aligned
        // to this side.
        if (AControl && AControl->Parent() == this && AControl->Align() == align && AControl->Visible())
            list.push_back(AControl);
        for (Integer i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c == AControl || c->Align() != align || !c->Visible()) continue;
            size_t j = 0;
            // Insertion sort: c goes before the first listed control that it sorts before, or at
            // the end.
            while (j < list.size() && !before(c, list[j], align))
                ++j;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
        }
        for (TControl* c : list) {
            // For example, with Rect (0,0,200,100), an alTop child of Height 30 gets bounds
            // (0,0,200,30) and Rect.Top becomes 30; an alRight child of Width 50 then gets Left
            // 150 and Rect.Right becomes 150.
            Integer l = Rect.Left, t = Rect.Top, w = Rect.Width(), h = Rect.Height();
            switch (align) {
            case alTop:
                h = c->Height();
                break;
            case alBottom:
                h = c->Height();
                t = Rect.Bottom - h;
                break;
            case alLeft:
                w = c->Width();
                break;
            case alRight:
                w = c->Width();
                l = Rect.Right - w;
                break;
            default:
                break;
            }
            // When the sides already overlap, Width or Height of Rect may be negative; the size
            // given to the child is clamped to zero.
            c->SetBounds(l, t, std::max(w, 0), std::max(h, 0));
            // The control's actual size (its constraints) decides what is left.
            switch (align) {
            // alClient and any other alignment leave Rect as it is, so several alClient controls
            // get the same rectangle.
            case alTop:
                Rect.Top += c->Height();
                break;
            case alBottom:
                Rect.Bottom -= c->Height();
                break;
            case alLeft:
                Rect.Left += c->Width();
                break;
            case alRight:
                Rect.Right -= c->Width();
                break;
            default:
                break;
            }
        }
    }
}

// ================================================================ the window

HWND TWinControl::Handle() {
    // A caller asking for the handle gets a window created on first use, with the windows of its
    // parents made first.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // The parent's window must exist first: CreateParams reads WndParent from the parent's
    // FHandle, and CreateWnd throws for a child style without one.
    if (Parent()) Parent()->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    // The parent's windows are restacked so the new window takes its place in the z order.
    TWindowAccess::Restack(Parent());
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // Params start from defaults each time; a child window is always WS_CHILD with
    // WS_CLIPSIBLINGS, and disabled and tab-stop state come from the control.
    Params = TCreateParams();
    Params.Caption = Text();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (!Enabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    if (Parent()) Params.WndParent = Parent()->FHandle;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // A child style with no parent window cannot be created.
    if (params.WndParent == 0 && (params.Style & WS_CHILD))
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    // The parameters are kept; BoundsChanged reads their class style to decide how much to
    // repaint.
    FParams = params;
    InstallWindowDCProvider();
    CreateWindowHandle(params);
    if (!FHandle) throw EOSError("Error creating window for " + Name());
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    // The window's messages go to WindowProc when it is set and to WndProc otherwise, as Broadcast
    // does.
    FHandle = AllocateHWnd([this](TMessage& M) {
        if (WindowProc)
            WindowProc(M);
        else
            WndProc(M);
    });
    // The map entry is made before the surface, so FindControl, and with it the DC provider,
    // already finds this control while the surface is created.
    Windows()[FHandle] = this;
    FSurface = CreateWindowSurface(this, Params);
    // A new window is painted whole.
    SetRectRgn(FUpdateRgn, 0, 0, Width(), Height());
    FEraseNeeded = true;
}

// Depth first: the windows of windowed children go before this control's own window.
void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    for (TWinControl* w : FWinControls)
        w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    // With FShowing cleared, the next UpdateShowing that makes a window sees a change and sends
    // CM_SHOWINGCHANGED for it.
    FShowing = false;
    if (FSurface) {
        // FSurface is cleared before the surface is destroyed, so code reached meanwhile finds no
        // surface and paints or moves nothing.
        TWindowSurface* s = FSurface;
        FSurface = nullptr;
        DestroyWindowSurface(s);
    }
    // The map entry goes before the handle is released, so the old handle no longer resolves to
    // this control.
    Windows().erase(FHandle);
    DeallocateHWnd(FHandle);
    FHandle = 0;
    // Pending paint is dropped; the region object is kept for the next window.
    SetRectRgn(FUpdateRgn, 0, 0, 0, 0);
    FEraseNeeded = false;
}

void TWinControl::RecreateWnd() {
    // Without a window there is nothing to recreate; the next HandleNeeded makes one from the
    // current parameters.
    if (FHandle) Perform(CM_RECREATEWND);
}

void TWinControl::SetParent(TWinControl* AParent) {
    if (AParent == Parent()) return;
    // The window belongs to the old parent's window; it is made anew.
    if (FHandle) DestroyHandle();
    TControl::SetParent(AParent);
}

// Walks up the parents and stops at the first one neither showing nor being shown; only a chain
// that ends at a form updates the showing state.
void TWinControl::UpdateControlState() {
    const TWinControl* c = this;
    while (c->Parent()) {
        c = c->Parent();
        if (!c->FShowing && !c->FBeingShown) return;
    }
    if (dynamic_cast<const TCustomForm*>(c)) UpdateShowing();
}

void TWinControl::UpdateShowing(bool ParentShowing) {
    // A control is shown only when its parent shows, it is Visible, and it is not in
    // csReadingState.
    bool show = ParentShowing && Visible() && !FControlState.Contains(csReadingState);
    // Each call takes a new walk number and stores it; a later call for the same control replaces
    // it, and an earlier call that finds its number replaced gives up.
    static UInt64 walks = 0;
    const UInt64 walk = ++walks;
    FShowingWalk = walk;
    FBeingShown = show;
    // FBeingShown lasts only for this walk, letting children's UpdateControlState see a parent
    // about to show; the weak reference keeps the exit step from touching a freed control.
    TScopeExit ended([this, walk, self = TWeak<TWinControl>(this)] {
        if (self.Get() && FShowingWalk == walk) FBeingShown = false;
    });
    // The children's showing changes before the control's own (a page's
    // OnShow before its form's).
    if (show) {
        // The window is made before the children are shown, so their windows find a parent window.
        if (!FHandle) CreateHandle();
        if (!ShowChildren(true, walk)) return;
        // A child's handler hid the control: it stays hidden.
        show = Visible();
        FBeingShown = show;
    }
    if (FHandle && FShowing != show) {
        FShowing = show;
        // A handler's exception leaves the control as it was, its window
        // with it.
        TScopeExit undo([this, walk, show, self = TWeak<TWinControl>(this)] {
            if (!self.Get() || FShowingWalk != walk) return;
            FShowing = !show;
            if (FSurface) TWindowAccess::ShowSurface(this, FShowing);
        });
        const bool lives = Outlives([&] { Perform(CM_SHOWINGCHANGED); });
        // Release runs only when Perform returned, so the undo happens only when an exception
        // leaves it.
        undo.Release();
        // Nothing more is done when the control was freed or a later walk took it over.
        if (!lives || FShowingWalk != walk) return;
    }
    // A hidden window's children are not showing either.
    if (!show) ShowChildren(false, walk);
}

bool TWinControl::ShowChildren(bool ParentShowing, UInt64 Walk) {
    // The children as they are at each step: the next one is the first this
    // walk has not reached, a child that a handler just added included. The
    // walk ends once this control went or a later walk took it over.
    while (true) {
        // The FWalkedBy mark tells which children this walk reached: if child A's handler adds
        // child C, the next pass finds C unmarked and shows it too.
        const auto next = std::find_if(FWinControls.begin(), FWinControls.end(),
                                       [Walk](const TWinControl* w) { return w->FWalkedBy != Walk; });
        if (next == FWinControls.end()) return true;
        TWinControl* child = *next;
        child->FWalkedBy = Walk;
        // Returning false tells UpdateShowing to stop as well.
        if (!Outlives([&] { child->UpdateShowing(ParentShowing); }) || FShowingWalk != Walk) return false;
    }
}

TRect TWinControl::ClientRect() const {
    // Both delegate to TControl's client rectangle; painting and invalidation use
    // WindowClientRect.
    return WindowClientRect();
}

TRect TWinControl::WindowClientRect() const {
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin() const {
    return TControl::ClientOrigin();
}

void TWinControl::BoundsChanged(const TRect& OldBounds) {
    // Only a control with a surface repaints on a bounds change.
    if (!FSurface) return;
    TWindowAccess::ApplyGeometry(this);
    const Integer w = Width(), h = Height();
    // With CS_HREDRAW or CS_VREDRAW, any size change repaints the whole window.
    const bool redraw = (FParams.WindowClassStyle & (CS_HREDRAW | CS_VREDRAW)) != 0;
    if (redraw) {
        InvalidateRect(nullptr, true);
    } else {
        // Only what the new size uncovers needs painting.
        if (w > OldBounds.Width()) {
            // For example, growing from 100x50 to 120x60 invalidates (100,0,120,60) and
            // (0,50,120,60); shrinking invalidates nothing.
            TRect r{OldBounds.Width(), 0, w, h};
            InvalidateRect(&r, true);
        }
        if (h > OldBounds.Height()) {
            TRect r{0, OldBounds.Height(), w, h};
            InvalidateRect(&r, true);
        }
    }
}

// ================================================================ painting

void TWinControl::InvalidateRect(const TRect* R, bool Erase) {
    // Without a window there is nothing to mark; a null R means the whole client area, and a
    // rectangle wholly outside it is ignored.
    if (!FHandle) return;
    TRect client = WindowClientRect();
    TRect r = client;
    if (R && !IntersectRect(r, *R, client)) return;
    HRGN add = CreateRectRgnIndirect(&r);
    // Marks add up in FUpdateRgn, and one Erase request keeps the erase flag set until the next
    // paint.
    CombineRgn(FUpdateRgn, FUpdateRgn, add, RGN_OR);
    DeleteObject(AsGdiObj(add));
    if (Erase) FEraseNeeded = true;
    if (FSurface) TWindowAccess::Present(this, r);
}

void TWinControl::Invalidate() {
    // An opaque control paints all its pixels, so it asks for no background erase.
    InvalidateRect(nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    PaintInvalid();
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintInvalid() {
    if (!FHandle || !FSurface) return;
    TRect box;
    // Nothing is painted when no marks are pending.
    if (GetRgnBox(FUpdateRgn, &box) == NULLREGION) return;
    // The marks are taken now: what is invalidated while painting is painted next time.
    HRGN region = FUpdateRgn;
    FUpdateRgn = CreateRectRgn(0, 0, 0, 0);
    const bool erase = FEraseNeeded;
    FEraseNeeded = false;
    {
        HDC dc = TWindowAccess::SurfaceDC(this);
        TScopeExit free([dc, region] {
            DeleteDC(dc);
            DeleteObject(AsGdiObj(region));
        });
        // The drawing is clipped to the marks' bounding box and then to the region itself, so
        // painting stays inside what was invalidated.
        SetDCSystemClip(dc, &box);
        SelectClipRgn(dc, region);
        // The background is erased only when some invalidation since the last paint asked for it.
        if (erase) Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc));
    }
    // The box is presented after the DC and region are deleted, with the drawing done.
    TWindowAccess::Present(this, box);
}

void TWinControl::PaintHandler(HDC DC) {
    if (FControls.empty()) {
        PaintWindow(DC);
    } else {
        // Opaque graphic children cover their area: the window does not paint it.
        TSavedDC saved(DC);
        // The clip starts as SIMPLEREGION, so the window paints itself when no graphic child is
        // opaque.
        Integer clip = SIMPLEREGION;
        for (TControl* c : FControls)
            if (c->Visible() && c->ControlStyle().Contains(csOpaque)) {
                clip =
                    ExcludeClipRect(DC, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
                // Once opaque children cover the whole clip, the window's own painting is skipped.
                if (clip == NULLREGION) break;
            }
        if (clip != NULLREGION) PaintWindow(DC);
    }
    // Graphic children paint after the window, so they appear above it.
    PaintControls(DC, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t start = 0;
    // Painting starts at First and runs to the end of the list, the controls above it in z order;
    // a First not in the list means painting from the start.
    if (First) {
        auto it = std::find(FControls.begin(), FControls.end(), First);
        if (it != FControls.end()) start = static_cast<size_t>(it - FControls.begin());
    }
    // A painting child may change the list; walk it by index.
    for (size_t i = start; i < FControls.size(); ++i) {
        TControl* c = FControls[i];
        if (!c->Visible()) continue;
        TRect r = c->BoundsRect();
        if (!RectVisible(DC, &r)) continue;
        TSavedDC saved(DC);
        // Each child draws in its own coordinates, origin at its corner and clipped to its size;
        // the saved DC restores the origin and clip after it.
        OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC));
    }
}

void TWinControl::PaintControlsNow(TControl* First) {
    // Repaints First and the graphic children above it at once, clipped to First's bounds; First
    // must not be null, since its bounds are read.
    if (!FHandle || !FSurface) return;
    TRect r = First->BoundsRect();
    {
        HDC dc = TWindowAccess::SurfaceDC(this);
        TScopeExit free([dc] { DeleteDC(dc); });
        IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        PaintControls(dc, First);
    }
    TWindowAccess::Present(this, r);
}

void TWinControl::PaintTo(HDC DC, Integer X, Integer Y) {
    TSavedDC saved(DC);
    // Nested calls add up offsets: a child at (5,5) of a control painted at (100,50) draws at
    // (105,55).
    OffsetViewportOrgEx(DC, X, Y, nullptr);
    IntersectClipRect(DC, 0, 0, Width(), Height());
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC));
    Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
    for (TWinControl* w : FWinControls)
        if (w->Visible()) w->PaintTo(DC, w->Left(), w->Top());
}

void TWinControl::WMPaint(TMessage& Message) {
    // A nonzero WParam is a DC to paint onto, as PaintInvalid passes; zero means paint the pending
    // marks.
    if (Message.WParam)
        PaintHandler(reinterpret_cast<HDC>(Message.WParam));
    else
        PaintInvalid();
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    TRect r = WindowClientRect();
    FillRect(reinterpret_cast<HDC>(Message.WParam), &r, FBrush->Handle());
    // Result 1 reports the background as erased.
    Message.Result = 1;
}

void TWinControl::WMPrintClient(TMessage& Message) {
    // A message already answered with Result 1 is left alone, and with PRF_CHECKVISIBLE a hidden
    // control draws nothing.
    if (Message.Result == 1) return;
    if ((Message.LParam & PRF_CHECKVISIBLE) && !Visible()) return;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    TSavedDC saved(dc);
    PaintHandler(dc);
}

void TWinControl::WMSize(TMessage& Message) {
    // Children are realigned to the new size first; Resize is not called while loading.
    Realign();
    if (!HasState(csLoading)) Resize();
}

// ================================================================ focus

void TWinControl::SetTabStop(bool Value) {
    if (Value == FTabStop) return;
    FTabStop = Value;
    Perform(CM_TABSTOPCHANGED);
}

Integer TWinControl::TabOrder() const {
    // The position in the parent's FTabList; -1 when there is no parent or the control is not
    // listed.
    if (!Parent()) return -1;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

void TWinControl::SetTabOrder(Integer Value) {
    // While loading or parentless, the value is kept for FixupTabList.
    if (HasState(csLoading) || !Parent()) {
        FPendingTabOrder = Value;
        return;
    }
    auto& list = Parent()->FTabList;
    Integer cur = TabOrder();
    if (cur < 0) return;
    Integer count = static_cast<Integer>(list.size());
    // A value out of range puts the control last: in a list of 4, 9 becomes 3.
    if (Value < 0 || Value >= count) Value = count - 1;
    if (Value == cur) return;
    list.erase(list.begin() + cur);
    list.insert(list.begin() + Value, this);
}

void TWinControl::FixupTabList() {
    // Tab orders read from a form description, applied once all siblings
    // exist: each control with one takes that place, the others fill the
    // remaining places in their present order.
    const size_t n = FTabList.size();
    // For example, FTabList [A,B,C] with A asking for 2, B for none and C also for 2 gives placed
    // [-,-,A] and rest [B,C], so the list becomes [B,C,A]; rest always holds as many controls as
    // there are empty slots.
    std::vector<TWinControl*> placed(n, nullptr), rest;
    bool any = false;
    for (TWinControl* c : FTabList) {
        const Integer wanted = c->FPendingTabOrder;
        c->FPendingTabOrder = -1;
        if (wanted >= 0 && static_cast<size_t>(wanted) < n && !placed[static_cast<size_t>(wanted)]) {
            placed[static_cast<size_t>(wanted)] = c;
            any = true;
        } else {
            rest.push_back(c);
        }
    }
    // When no control asked for a place, the list stays as it was; the pending values are cleared
    // all the same.
    if (!any) return;
    auto next = rest.begin();
    for (auto& slot : placed)
        if (!slot) slot = *next++;
    FTabList = placed;
}

bool TWinControl::CanFocus() const {
    const TCustomForm* form = GetParentForm(this);
    // A control outside any form cannot take focus; otherwise it and each parent up to the form,
    // and the form itself, must be visible and enabled.
    if (!form) return false;
    for (const TControl* c = this; c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return form->Visible() && form->Enabled();
}

bool TWinControl::Focused() const {
    return gFocused == this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    // The form moves the focus; without a form, ValidParentForm is called instead.
    if (form)
        form->FocusControl(this);
    else
        ValidParentForm(this);
}

void TWinControl::ShowControl(TControl* AControl) {
    // AControl is not used here: the control passes itself up, so each ancestor is asked to show
    // the one below it.
    if (Parent()) Parent()->ShowControl(this);
}

void TWinControl::SelectFirst() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    // The first control with a tab stop is preferred; failing that, the first focusable one.
    TWinControl* c = FindNextControl(nullptr, true, true, false);
    if (!c) c = FindNextControl(nullptr, true, false, false);
    if (c) form->SetActiveControl(c);
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // When tab stops are ignored, only direct children qualify, as CheckParent is set then.
    TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (next) next->SetFocus();
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const Integer count = static_cast<Integer>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    // An unlisted CurControl starts the search just before the first control going forward (index
    // count-1) or just after the last going back (index 0).
    Integer start =
        found == list.end() ? (GoForward ? count - 1 : 0) : static_cast<Integer>(found - list.begin());
    Integer i = start;
    do {
        // The search wraps around and stops after one full circle: with 4 controls and start 1
        // going forward it tries 2, 3, 0, then 1 itself.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    // Depth first: each control is followed by its own tab list, so nested controls come right
    // after their container.
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

void TWinControl::RemoveFocus(bool Removing) {
    // The form drops the focus from this control; Removing tells it whether the control is
    // leaving.
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, Removing);
}

void TWinControl::DoEnter() {
    // A copy of the handler runs, so the handler may change OnEnter or free the control.
    if (auto handler = OnEnter) handler(this);
}

void TWinControl::DoExit() {
    if (auto handler = OnExit) handler(this);
}

// ================================================================ keyboard

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (auto handler = OnKeyDown) handler(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (auto handler = OnKeyUp) handler(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (auto handler = OnKeyPress) handler(this, Key);
}

// The form's handler (with KeyPreview), then the control's. Either may
// free the control: the key is used up then.
bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    bool handled = false;
    if (form && form != this && form->KeyPreview() &&
        (!Outlives([&] { handled = form->DoKeyDown(Message); }) || handled))
        return true;
    // With csNoStdEvents the control's own key events are skipped and the key goes on to default
    // handling.
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    // A handler sets the key to 0 to use it up; a changed key is written back to WParam for the
    // default handler; true means handled.
    if (!Outlives([&] { KeyDown(key, KeyDataToShiftState(Message.LParam)); }) || key == 0) return true;
    Message.WParam = key;
    return false;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    bool handled = false;
    if (form && form != this && form->KeyPreview() &&
        (!Outlives([&] { handled = form->DoKeyPress(Message); }) || handled))
        return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    // As for key-down: a handler may change the character or set it to 0 to use it up.
    char32_t c = static_cast<char32_t>(Message.WParam);
    if (!Outlives([&] { KeyPress(c); }) || c == 0) return true;
    Message.WParam = c;
    return false;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    bool handled = false;
    if (form && form != this && form->KeyPreview() &&
        (!Outlives([&] { handled = form->DoKeyUp(Message); }) || handled))
        return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Word key = static_cast<Word>(Message.WParam);
    if (!Outlives([&] { KeyUp(key, KeyDataToShiftState(Message.LParam)); }) || key == 0) return true;
    Message.WParam = key;
    return false;
}

void TWinControl::CNKeyDown(TMessage& Message) {
    // Result 1 means the key was taken before reaching the control; the parents' CM_CHILDKEY
    // handlers get the first chance.
    Message.Result = 1;
    if (Perform(CM_CHILDKEY, Message.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
    LRESULT mask = 0;
    switch (Message.WParam) {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    default:
        break;
    }
    // A dialog key the control does not want goes to its form.
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, Message.WParam, Message.LParam) == 0 &&
        (Perform(WM_GETDLGCODE) & mask) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) return;
    }
    // No one took the key, so it goes on to the control.
    Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message) {
    // A character the control does not want may be an accelerator.
    if ((Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form && form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) {
            Message.Result = 1;
            return;
        }
    }
    Message.Result = 0;
}

void TWinControl::CNSysChar(TMessage& Message) {
    Message.Result = 0;
    // Alt+Space is left to the system; other system characters go to the form, whose answer
    // becomes the result.
    if (Message.WParam == VK_SPACE) return;
    if (TCustomForm* form = GetParentForm(this))
        Message.Result = form->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
}

// ================================================================ messages

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // The form may refuse the focus; the message then goes no further.
        if (TCustomForm* form = GetParentForm(this))
            if (!form->SetFocusedControl(this)) return;
        break;
    case WM_KILLFOCUS:
        // A focus loss arriving while the control is in csFocusing is dropped.
        if (FControlState.Contains(csFocusing)) return;
        break;
    default:
        // Mouse messages over a graphic child are delivered to that child instead of this window.
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && IsControlMouseMsg(Message)) return;
        break;
    }
    TControl::WndProc(Message);
}

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    // WM_MOUSEWHEEL carries a screen point and goes to the focused window.
    if (Message.Msg == WM_MOUSEWHEEL) return false;
    TControl* control = nullptr;
    TControl* capture = GetCaptureControl();
    // While this window holds the capture, only a graphic child of this control holding it gets
    // the message; with capture held elsewhere, none does; with no capture, the child under the
    // point does.
    if (capture && GetCapture() == FHandle && FHandle) {
        if (capture->Parent() == this && !dynamic_cast<TWinControl*>(capture)) control = capture;
    } else if (!capture) {
        control = ControlAtPos(LParamToPoint(Message.LParam), false);
    }
    if (!control) return false;
    // The point moves into the child's coordinates: (30,20) on a child at Left 10, Top 5 becomes
    // (20,15), and the child's result becomes this message's.
    TPoint p = LParamToPoint(Message.LParam);
    p.X -= control->Left();
    p.Y -= control->Top();
    Message.Result = control->Perform(Message.Msg, Message.WParam, PointToLParam(p));
    return true;
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        WMPaint(Message);
        break;
    case WM_ERASEBKGND:
        WMEraseBkgnd(Message);
        break;
    case WM_PRINTCLIENT:
        WMPrintClient(Message);
        break;
    case WM_SIZE:
        WMSize(Message);
        break;
    case WM_GETDLGCODE:
        WMGetDlgCode(Message);
        break;
    case WM_SETCURSOR:
        WMSetCursor(Message);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (DoKeyDown(Message)) break;
        // Shift+F10 asks for the menu at the control, as the context-menu
        // key does.
        const TShiftState shift = KeyDataToShiftState(Message.LParam);
        if (Message.WParam == VK_F10 && shift.Contains(ssShift) && !shift.Contains(ssAlt))
            Perform(WM_CONTEXTMENU, 0, PointToLParam({-1, -1}));
        else
            DefaultHandler(Message);
        break;
    }
    case WM_CHAR:
        if (!DoKeyPress(Message)) DefaultHandler(Message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (DoKeyUp(Message)) break;
        // The context-menu key asks for the menu at the control.
        if (Message.WParam == VK_APPS)
            Perform(WM_CONTEXTMENU, 0, PointToLParam({-1, -1}));
        else
            DefaultHandler(Message);
        break;
    case CN_KEYDOWN:
        CNKeyDown(Message);
        break;
    case CN_SYSKEYDOWN:
        Message.Result = 0;
        break;
    case CN_CHAR:
        CNChar(Message);
        break;
    case CN_SYSCHAR:
        CNSysChar(Message);
        break;
    case CM_CHILDKEY:
        // The key goes up through each parent in turn; CNKeyDown treats a nonzero result as the
        // key being taken.
        if (Parent()) Parent()->WindowProc(Message);
        break;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
        // Broadcast stops at the first child that answers with a nonzero result.
        Broadcast(Message);
        break;
    case CM_ENTER:
        DoEnter();
        break;
    case CM_EXIT:
        DoExit();
        break;
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        break;
    case CM_BIDIMODECHANGED:
        Invalidate();
        NotifyControls(CM_PARENTBIDIMODECHANGED);
        break;
    case CM_CTL3DCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTCTL3DCHANGED);
        break;
    case CM_PARENTCTL3DCHANGED:
        CMParentCtl3DChanged(Message);
        break;
    case WM_NCCALCSIZE:
        // The client rectangle passed in LParam is narrowed for the bevel; a null LParam is
        // ignored.
        if (auto* r = reinterpret_cast<TRect*>(Message.LParam)) AdjustForBevel(*r);
        break;
    case WM_NCPAINT:
        WMNCPaint(Message);
        break;
    case CM_FONTCHANGED:
        Invalidate();
        NotifyControls(CM_PARENTFONTCHANGED);
        break;
    case CM_SHOWHINTCHANGED:
        NotifyControls(CM_PARENTSHOWHINTCHANGED);
        break;
    case CM_ENABLEDCHANGED:
        // The focus leaving fires OnExit, which may free the control.
        if (!Enabled() && Parent() && !Outlives([&] { RemoveFocus(false); })) break;
        Invalidate();
        break;
    case CM_VISIBLECHANGED: {
        // The focus leaving fires OnExit, which may free the control.
        if (!Visible() && Parent() && !Outlives([&] { RemoveFocus(false); })) break;
        UpdateControlState();
        break;
    }
    case CM_SHOWINGCHANGED:
        TWindowAccess::ShowSurface(this, FShowing);
        break;
    case CM_RECREATEWND: {
        // Focus is given back to the new window only if the control had it and a window was made
        // again.
        const bool wasFocused = Focused();
        FRecreating = true;
        DestroyHandle();
        // Showing the new window fires handlers, which may free the control.
        if (!Outlives([&] { UpdateControlState(); })) break;
        FRecreating = false;
        if (wasFocused && FHandle) FocusWindow(this);
        break;
    }
    default:
        TControl::Dispatch(Message);
        break;
    }
}

void TWinControl::WMSetCursor(TMessage& Message) {
    // WParam: the window under the pointer; LParam: hit-test code and mouse message.
    if (Message.WParam != static_cast<WPARAM>(FHandle) ||
        static_cast<SmallInt>(LoWord(Message.LParam)) != HTCLIENT)
        return;
    // A screen-wide cursor other than crDefault overrides all; otherwise the graphic child under
    // the pointer decides, then this control, and crDefault ends up as the arrow.
    TCursor cursor = Screen->Cursor();
    if (cursor == crDefault) {
        TControl* control = ControlAtPos(ScreenToClient(GetCursorPos()), false);
        if (control) cursor = control->Cursor();
        if (cursor == crDefault) cursor = Cursor();
    }
    ::SetCursor(Screen->Cursors(cursor == crDefault ? crArrow : cursor));
    Message.Result = 1;
}

void TWinControl::CMColorChanged(TMessage& Message) {
    FBrush->SetColor(Color());
    Invalidate();
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::DefaultHandler(TMessage& Message) {
    TControl::DefaultHandler(Message);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    if (Parent()) Perform(CM_PARENTCTL3DCHANGED);
    // Tab orders read during loading are applied once all siblings exist, and the realign serves
    // the requests stored while loading.
    FixupTabList();
    Realign();
}

// ================================================================ docking

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
    const TPoint origin = ClientOrigin();
    // The influence rectangle extends 10 pixels around the control in screen coordinates: origin
    // (100,100) and size 200x150 give (90,90,310,260).
    InfluenceRect = {origin.X - 10, origin.Y - 10, origin.X + Width() + 10, origin.Y + Height() + 10};
    // From a copy: the handler may free the site.
    if (TGetSiteInfoEvent handler = OnGetSiteInfo) handler(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    TRect r = ClientRect();
    // The dock rectangle is the client area, narrowed by the dock manager when there is one, then
    // moved to screen coordinates.
    if (FDockManager) FDockManager->PositionDockRect(Source->Control(), nullptr, alNone, r);
    const TPoint origin = ClientOrigin();
    OffsetRect(r, origin.X, origin.Y);
    Source->SetDockRect(r);
    // From a copy: the handler may free the site.
    if (TDockOverEvent handler = OnDockOver) handler(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, Integer X, Integer Y) {
    // Docking fires the site's handlers, which may free the site.
    bool docked = false;
    // OnDockDrop runs only when ManualDock reports success and the site still exists.
    if (!Outlives([&] { docked = Source->Control()->ManualDock(this); }) || !docked) return;
    // From a copy: the handler may free the site.
    if (TDockDropEvent handler = OnDockDrop) handler(this, Source, X, Y);
}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
    // Undocking is allowed unless the handler clears allow.
    bool allow = true;
    // From a copy: the handler may free the site.
    if (TUnDockEvent handler = OnUnDock) handler(this, Client, NewTarget, allow);
    return allow;
}

// ================================================================ handle calls

TWinControl* FocusedWindow() {
    return gFocused;
}

void FocusWindow(TWinControl* Control) {
    if (Control == gFocused) return;
    // What either window does as the focus moves may free either of them.
    const TWeak<TWinControl> old = gFocused, taking = Control;
    // The pointer moves first, so handlers of both messages already see the new focus.
    gFocused = Control;
    if (TWinControl* left = old.Get())
        left->Perform(WM_KILLFOCUS, Control && Control->HandleAllocated() ? Control->Handle() : 0);
    // If the new control was freed or a handler moved the focus again, nothing more happens.
    if (!taking.Get() || gFocused != Control) return;
    TWinControl* left = old.Get();
    // The keyboard goes to the control only if it survived WM_SETFOCUS and still has the focus.
    if (Control->Outlives(
            [&] { Control->Perform(WM_SETFOCUS, left && left->HandleAllocated() ? left->Handle() : 0); }) &&
        gFocused == Control)
        TWindowAccess::TakeKeyboard(Control);
}

TWinControl* FindControl(HWND Wnd) {
    auto it = Windows().find(Wnd);
    return it == Windows().end() ? nullptr : it->second;
}

HWND GetFocus() {
    // Returns 0 rather than creating a window for a focused control that has none.
    return gFocused && gFocused->HandleAllocated() ? gFocused->Handle() : 0;
}

HWND SetFocus(HWND Wnd) {
    HWND old = GetFocus();
    TWinControl* w = FindControl(Wnd);
    // A null handle clears the focus; an unknown handle returns 0 and leaves the focus unchanged.
    if (Wnd && !w) return 0;
    FocusWindow(w);
    return old;
}

HWND GetCapture() {
    TControl* c = GetCaptureControl();
    if (!c) return 0;
    auto* w = dynamic_cast<TWinControl*>(c);
    // A graphic control's capture is reported as its parent's window.
    if (!w) w = c->Parent();
    return w && w->HandleAllocated() ? w->Handle() : 0;
}

HWND SetCapture(HWND Wnd) {
    HWND old = GetCapture();
    // An unknown handle finds no control, so the capture is released.
    SetCaptureControl(FindControl(Wnd));
    return old;
}

bool ReleaseCapture() {
    SetCaptureControl(nullptr);
    return true;
}

bool IsWindowEnabled(HWND Wnd) {
    TWinControl* w = FindControl(Wnd);
    return w && w->Enabled();
}

bool IsWindowVisible(HWND Wnd) {
    // A window counts as visible only while its control is showing.
    TWinControl* w = FindControl(Wnd);
    return w && w->Showing();
}

bool InvalidateRect(HWND Wnd, const TRect* Rect, bool Erase) {
    TWinControl* w = FindControl(Wnd);
    if (!w) return false;
    w->InvalidateRect(Rect, Erase);
    return true;
}

bool UpdateWindow(HWND Wnd) {
    TWinControl* w = FindControl(Wnd);
    if (!w) return false;
    w->Update();
    return true;
}

const TClassInfo& TWinControl::ClassInfo() {
    static const TClassInfo& info =
        TClassBuilder<TWinControl>("TWinControl", &TControl::ClassInfo()).Register();
    return info;
}

// ---------------------------------------------------------------- scaling

void TWinControl::ChangeScale(Integer M, Integer D) {
    // Sizes scale by M/D, so 144 and 96 scale by 1.5; equal values change nothing and a zero D is
    // ignored.
    if (M == D || D == 0) return;
    // Children are placed by their scaled bounds, not realigned one by one.
    TAlignLock hold(this);
    // Children scale first, then the control's own bounds, all under the align lock.
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    // The children's anchors keep to the scaled sizes, not to the old ones.
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
}
