/*
 * Wraps the system IP address control as a component that keeps its own copy of the address and of
 * four per-field ranges, so both survive the window being made again. Setters write the copy and,
 * when a window exists, send it to the window; getters first read the window back through Refresh.
 * Dispatch turns the control's notifications into OnChange, and into OnIPFieldChange, whose result
 * is kept within the field's range. ClassInfo registers the published properties once, and the
 * text helpers convert between dotted text and the packed 32-bit form, with the first octet in the
 * high byte.
 */
#include "controls/ipaddress/ComCtrlsAdds.h"
#include "platform/gui/controls/SystemMetrics.h"
#include "platform/rtl/Guards.h"

// ================================================================ text

String IPAddrToStr(Cardinal Address) {
    String s;
    for (Integer n = 0; n < 4; ++n) {
        if (n) s += '.';
        // Octet n is taken from bits 31-24 for n 0 down to bits 7-0 for n 3, so 0xC0A80001 gives
        // 192.168.0.1.
        s += IntToStr((Address >> (24 - 8 * n)) & 0xFF);
    }
    return s;
}

Cardinal StrToIPAddr(const String& Text) {
    const auto invalid = [&Text]() { return EConvertError(Text + " is not a valid IP address"); };
    String rest = Text;
    Cardinal address = 0;
    for (Integer n = 0; n < 4; ++n) {
        const size_t dot = rest.find('.');
        const String part = rest.substr(0, dot);
        Integer value = 0;
        if (part.empty() || !TryStrToInt(part, value) || value < 0 || value > 255) throw invalid();
        // When there is no further dot the rest becomes empty, so any later pass sees an empty
        // part and throws.
        rest = dot == String::npos ? String() : rest.substr(dot + 1);
        address = (address << 8) | static_cast<Cardinal>(value);
    }
    return address;
}

// ================================================================ TIPAddress

TIPAddress::TIPAddress(TComponent* AOwner) try : TIPAddressWindow(AOwner) {
    // The ranges reach the window only if one already exists here. The height is set from the font
    // because AutoSize starts on. A std::exception thrown here or by the base is rethrown as
    // Exception.
    SetBounds(Left(), Top(), 120, 25);
    SetTabStop(true);
    SetParentColor(true);
    SendRanges();
    FAutoSize = true;
    ApplyAutoSize();
} catch (const std::exception&) {
    throw Exception("Create Error");
}

TIPAddress::~TIPAddress() {
    FAddress = 0;
}

void TIPAddress::CreateWnd() {
    // While FCreating is set, the EN_CHANGE raised by restoring the address is not passed on as
    // Change. The guard puts back the old value when the method leaves, also on an exception.
    TRestoreOnExit<bool> creating(FCreating, true);
    TIPAddressWindow::CreateWnd();
    // A new window starts blank, so the stored address and ranges are sent to it again.
    if (HandleAllocated()) Perform(IPM_SETADDRESS, 0, static_cast<LPARAM>(FAddress));
    SendRanges();
    ApplyAutoSize();
}

// Copies the window's current address into FAddress, so a value typed by the user is kept after
// the window goes. Without a window, FAddress stays as it is.
void TIPAddress::Refresh() {
    if (!HandleAllocated()) return;
    DWORD a = 0;
    Perform(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a));
    FAddress = a;
}

// Reads the window first, so the text matches what is on screen.
String TIPAddress::Address() {
    Refresh();
    return IPAddrToStr(FAddress);
}

void TIPAddress::SetAddress(const String& Value) {
    SetWinAddress(StrToIPAddr(Value));
}

Cardinal TIPAddress::WinAddress() {
    Refresh();
    return FAddress;
}

// FAddress is set first, so an address given before the window exists is sent later by CreateWnd.
void TIPAddress::SetWinAddress(Cardinal Value) {
    FAddress = Value;
    if (HandleAllocated()) Perform(IPM_SETADDRESS, 0, static_cast<LPARAM>(Value));
}

void TIPAddress::SendRanges() {
    if (!HandleAllocated()) return;
    for (Integer i = 0; i < 4; ++i)
        Perform(IPM_SETRANGE, static_cast<WPARAM>(i),
                MAKEIPRANGE(FRanges[static_cast<size_t>(i)].Low, FRanges[static_cast<size_t>(i)].High));
}

void TIPAddress::SetFieldLowRange(Integer Field, Byte Value) {
    TRange& r = FRanges[static_cast<size_t>(Field)];
    if (Value == r.Low) return;
    r.Low = Value;
    if (r.High < Value) r.High = Value;
    SendRanges();
}

// Likewise, a high bound below the low one pulls the low bound down to it.
void TIPAddress::SetFieldHighRange(Integer Field, Byte Value) {
    TRange& r = FRanges[static_cast<size_t>(Field)];
    if (Value == r.High) return;
    r.High = Value;
    if (r.Low > Value) r.Low = Value;
    SendRanges();
}

// The height of the font's text and a border allowance of eight border
// widths (six without Ctl3D).
void TIPAddress::AdjustHeight() {
    // Measures on the screen DC with the control's font selected, and selects the previous object
    // back before the DC is released. With tmHeight 16, a one-pixel border and Ctl3D on, the
    // height is 16 + 8 = 24.
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, AsGdiObj(Font()->Handle()));
    TTextMetric font;
    GetTextMetrics(dc, &font);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    SetHeight(font.tmHeight + GetSystemMetrics(SM_CYBORDER) * (Ctl3D() ? 8 : 6));
}

void TIPAddress::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    ApplyAutoSize();
}

// On: the height is fixed and follows the font. Off: the height is the
// control's own (a stored one is kept when the window is made).
void TIPAddress::ApplyAutoSize() {
    // csFixedHeight ties the height to the font; Dispatch recomputes it on font and Ctl3D changes
    // only while this style is set.
    if (FAutoSize) {
        FControlStyle << csFixedHeight;
        AdjustHeight();
    } else {
        FControlStyle >> csFixedHeight;
    }
}

void TIPAddress::Change() {
    // The handler is copied before it is called.
    if (TNotifyEvent handler = OnChange) handler(this);
}

void TIPAddress::CNCommand(TMessage& Message) {
    if (HiWord(Message.WParam) == EN_CHANGE && !FCreating) Change();
}

// Only the field-changed notification reaches the handler, and what it
// returns is brought into the field's range (-1, a blank field, stays).
void TIPAddress::CNNotify(TMessage& Message) {
    auto* n = reinterpret_cast<NMIPADDRESS*>(Message.LParam);
    const TIPFieldChangedEvent handler = OnIPFieldChange;
    if (!n || n->hdr.code != IPN_FIELDCHANGED || !handler) return;
    if (n->iField < 0 || n->iField > 3) return;
    Integer value = n->iValue;
    // The handler may free the control: the field keeps what it has then.
    if (!Outlives([&] { handler(n->iField, value); })) return;
    const TRange& r = FRanges[static_cast<size_t>(n->iField)];
    // With a range of 10..20, a returned 25 becomes 20 and a returned 3 becomes 10.
    if (value != -1) value = std::clamp<Integer>(value, r.Low, r.High);
    n->iValue = value;
}

void TIPAddress::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        CNCommand(Message);
        break;
    case CN_NOTIFY:
        CNNotify(Message);
        break;
    case CM_FONTCHANGED:
    case CM_CTL3DCHANGED:
        // The base class handles the change first, so the new font or Ctl3D setting is in place
        // when the height is measured.
        TIPAddressWindow::Dispatch(Message);
        if (FControlStyle.Contains(csFixedHeight)) AdjustHeight();
        break;
    case WM_CONTEXTMENU:
        // Focus moves to the control before the menu is shown.
        if (CanFocus()) SetFocus();
        TIPAddressWindow::Dispatch(Message);
        break;
    default:
        TIPAddressWindow::Dispatch(Message);
        break;
    }
}

// ================================================================ published

const TClassInfo& TIPAddress::ClassInfo() {
    using T = TIPAddress;
    // Built on the first call and kept in a function-local static, so registration happens once.
    static const TClassInfo& info = []() -> const TClassInfo& {
        TClassBuilder<T> b("TIPAddress", &TWinControl::ClassInfo());
        // Reading the address asks the window for it.
        b.Property(
             "Address", [](const T* c) { return const_cast<T*>(c)->Address(); }, &T::SetAddress)
            .Property("AutoSize", &T::AutoSize, &T::SetAutoSize)
            .Default(true)
            .Property(
                "WinAddress", [](const T* c) { return const_cast<T*>(c)->WinAddress(); }, &T::SetWinAddress);
        static const char* names[4][2] = {{"Field0LowRange", "Field0HighRange"},
                                          {"Field1LowRange", "Field1HighRange"},
                                          {"Field2LowRange", "Field2HighRange"},
                                          {"Field3LowRange", "Field3HighRange"}};
        // Each field gets a pair of properties whose accessors capture the field index; the
        // defaults 0 and 255 are the full byte range.
        for (Integer f = 0; f < 4; ++f) {
            b.Property(
                 names[f][0], [f](const T* c) { return c->FieldLowRange(f); },
                 [f](T* c, Byte v) { c->SetFieldLowRange(f, v); })
                .Default(0)
                .Property(
                    names[f][1], [f](const T* c) { return c->FieldHighRange(f); },
                    [f](T* c, Byte v) { c->SetFieldHighRange(f, v); })
                .Default(255);
        }
        b.Event("OnChange", &T::OnChange).Event("OnIPFieldChange", &T::OnIPFieldChange);
        PublishControlProperties(
            b, {"Anchors",    "BevelEdges",  "BevelInner",     "BevelKind",   "BevelOuter",  "BiDiMode",
                "Color",      "Constraints", "Ctl3D",          "DragCursor",  "DragKind",    "DragMode",
                "Enabled",    "Font",        "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                "ParentShowHint", "PopupMenu", "ShowHint",     "TabOrder",    "TabStop",     "Visible",
                "OnClick",    "OnContextPopup", "OnDblClick",  "OnDragDrop",  "OnDragOver",  "OnEndDock",
                "OnEndDrag",  "OnEnter",     "OnExit",         "OnKeyDown",   "OnKeyPress",  "OnKeyUp",
                "OnMouseDown", "OnMouseMove", "OnMouseUp",     "OnStartDock", "OnStartDrag"});
        // TabStop's default is true, matching what the constructor sets.
        b.Qualify("TabStop").Default(true);
        return b.Register();
    }();
    return info;
}

void RegisterComCtrlsAddsClasses() {
    RegisterClasses({&TIPAddress::ClassInfo()});
}
