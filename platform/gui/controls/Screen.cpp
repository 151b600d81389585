/*
 * Maps the program's cursor numbers to stock cursors and Qt shapes, tracks the current cursor, and
 * keeps the screen's list of forms. LoadCursor creates one TCursorObject per stock id in a static
 * table on first use and hands out its address as the HCURSOR; SetCursor and CursorIdOf cast the
 * handle back. TScreen::Cursors looks at the program's registered cursors first and falls back to
 * the stock ones. FForms is kept with the most recently activated form first by rotating that form
 * to the front. FDisabled holds the forms a modal form has disabled until EnableForms or
 * RemoveForm takes them out.
 */
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/CustomForm.h"
#include "platform/gui/controls/WindowInput.h"
#include "platform/gui/controls/WindowSurface.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <map>

// Created during static initialisation and never deleted in this file.
TScreen* Screen = new TScreen;

namespace {

struct TCursorObject {
    Integer Id;
    Qt::CursorShape Shape;
};

struct TCursorTable {
    // Keyed by stock id. The unique_ptr keeps each object's address fixed while the map grows, so
    // a handle stays valid as long as this static table lives.
    std::map<Integer, std::unique_ptr<TCursorObject>> Stock;
    // The handle last passed to SetCursor; null until the first call.
    HCURSOR Current = nullptr;
};

TCursorTable& Cursors() {
    static TCursorTable table;
    return table;
}

// An id without a case, including 0, gives the arrow.
Qt::CursorShape ShapeOf(Integer Id) {
    switch (Id) {
    case IDC_ARROW:
        return Qt::ArrowCursor;
    case IDC_IBEAM:
        return Qt::IBeamCursor;
    case IDC_WAIT:
        return Qt::WaitCursor;
    case IDC_CROSS:
        return Qt::CrossCursor;
    case IDC_UPARROW:
        return Qt::UpArrowCursor;
    case IDC_SIZENWSE:
        return Qt::SizeFDiagCursor;
    case IDC_SIZENESW:
        return Qt::SizeBDiagCursor;
    case IDC_SIZEWE:
        return Qt::SizeHorCursor;
    case IDC_SIZENS:
        return Qt::SizeVerCursor;
    case IDC_SIZEALL:
        return Qt::SizeAllCursor;
    case IDC_NO:
        return Qt::ForbiddenCursor;
    case IDC_HAND:
        return Qt::PointingHandCursor;
    case IDC_APPSTARTING:
        return Qt::BusyCursor;
    case IDC_HELP:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Accepts three runs of consecutive ids. Values in the gaps, such as those between IDC_SIZEALL and
// IDC_NO, are rejected, so LoadCursor answers nullptr for them.
bool IsStockId(Integer Id) {
    return (Id >= IDC_ARROW && Id <= IDC_UPARROW) || (Id >= IDC_SIZENWSE && Id <= IDC_SIZEALL) ||
           (Id >= IDC_NO && Id <= IDC_HELP);
}

// The stock cursor behind each cursor number of controls.
Integer StockIdOf(TCursor Cursor) {
    // crNone and any number without a case give 0, which Cursors turns into the arrow.
    switch (Cursor) {
    case crDefault:
    case crArrow:
        return IDC_ARROW;
    case crCross:
        return IDC_CROSS;
    case crIBeam:
        return IDC_IBEAM;
    case crSizeNESW:
        return IDC_SIZENESW;
    case crSizeNS:
    case crVSplit:
        return IDC_SIZENS;
    case crSizeNWSE:
        return IDC_SIZENWSE;
    case crSizeWE:
    case crHSplit:
        return IDC_SIZEWE;
    case crUpArrow:
        return IDC_UPARROW;
    case crHourGlass:
    case crSQLWait:
        return IDC_WAIT;
    // The drag cursors have no stock id of their own and show the arrow.
    case crDrag:
    case crMultiDrag:
        return IDC_ARROW;
    case crNoDrop:
    case crNo:
        return IDC_NO;
    case crAppStart:
        return IDC_APPSTARTING;
    case crHelp:
        return IDC_HELP;
    case crHandPoint:
        return IDC_HAND;
    case crSizeAll:
        return IDC_SIZEALL;
    default:
        return 0;
    }
}

struct TCursorName {
    TCursor Value;
    const char* Name;
};
// Pairs each cursor number with its name for the ident integer type built in CursorTypeInfo.
const TCursorName kCursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

} // namespace

// The instance is ignored. Example: two calls of LoadCursor(0, IDC_HAND) find the same map entry
// and return the same handle.
HCURSOR LoadCursor(std::uintptr_t, Integer CursorId) {
    if (!IsStockId(CursorId)) return nullptr;
    auto& stock = Cursors().Stock;
    auto it = stock.find(CursorId);
    if (it == stock.end())
        it = stock
                 .emplace(CursorId,
                          std::make_unique<TCursorObject>(TCursorObject{CursorId, ShapeOf(CursorId)}))
                 .first;
    return reinterpret_cast<HCURSOR>(it->second.get());
}

HCURSOR GetCursor() {
    return Cursors().Current;
}

Integer CursorIdOf(HCURSOR Cursor) {
    // The handle must come from LoadCursor; a null handle gives 0.
    return Cursor ? reinterpret_cast<TCursorObject*>(Cursor)->Id : 0;
}

// A null handle shows the blank shape. The previous handle is returned so the caller can restore
// it.
HCURSOR SetCursor(HCURSOR Cursor) {
    HCURSOR old = Cursors().Current;
    Cursors().Current = Cursor;
    if (Cursor)
        TWindowAccess::ShowCursorShape(static_cast<int>(reinterpret_cast<TCursorObject*>(Cursor)->Shape));
    else
        TWindowAccess::ShowCursorShape(static_cast<int>(Qt::BlankCursor));
    return old;
}

const TTypeInfo* CursorTypeInfo() {
    // Built once, on the first call.
    static const TTypeInfo* type = MakeIdentIntegerType("TCursor", kCursorNames);
    return type;
}

// ================================================================ TScreen

TScreen::TScreen() : TComponent(nullptr) {}
TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    // A non-default value pushed one Qt override cursor below, so exactly one is popped before the
    // next value pushes its own.
    const bool wasSet = FCursor != crDefault;
    FCursor = Value;
    // Shown at once, not at the pointer's next move: the screen's cursor,
    // or again the one of the control under the pointer.
    if (Value != crDefault) {
        ::SetCursor(Cursors(Value));
    } else if (TControl* under = MouseControl()) {
        // A control without a window of its own leaves the choice to its parent window. That
        // window gets WM_SETCURSOR with HTCLIENT, as on a mouse move, and picks its cursor again.
        auto* window = dynamic_cast<TWinControl*>(under);
        if (!window) window = under->Parent();
        if (window && window->HandleAllocated())
            window->Perform(WM_SETCURSOR, window->Handle(), MakeLParam(static_cast<Word>(HTCLIENT), WM_MOUSEMOVE));
    } else {
        ::SetCursor(Cursors(crArrow));
    }
    // Without a QGuiApplication the cursor step above still runs, but no override cursor is
    // pushed.
    if (!qGuiApp) return;
    if (wasSet) QGuiApplication::restoreOverrideCursor();
    if (Value != crDefault) {
        HCURSOR h = Cursors(Value);
        Integer id = CursorIdOf(h);
        // crNone needs its own case. Cursors(crNone) gives the arrow handle, because StockIdOf
        // answers 0, so the blank shape is chosen here by value.
        QGuiApplication::setOverrideCursor(QCursor(Value == crNone ? Qt::BlankCursor : ShapeOf(id)));
    }
}

// Example: with nothing registered for crHourGlass, StockIdOf gives IDC_WAIT, and the stock wait
// handle is returned.
HCURSOR TScreen::Cursors(Integer Index) const {
    for (const auto& [index, handle] : FCursors)
        if (index == Index) return handle;
    Integer id = StockIdOf(static_cast<TCursor>(Index));
    return LoadCursor(0, id ? id : IDC_ARROW);
}

// A number already registered has its handle replaced; a new number is appended. The handle is
// stored as given.
void TScreen::SetCursors(Integer Index, HCURSOR Handle) {
    for (auto& entry : FCursors)
        if (entry.first == Index) {
            entry.second = Handle;
            return;
        }
    FCursors.emplace_back(Index, Handle);
}

Integer TScreen::Width() const {
    // When there is no application object or no primary screen, the fixed fallback size below is
    // answered.
    QScreen* s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->size().width() : 1024;
}

Integer TScreen::Height() const {
    QScreen* s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->size().height() : 768;
}

Integer TScreen::PixelsPerInch() const {
    return DisplayFacts().PixelsPerInch;
}

TCustomForm* TScreen::ActiveCustomForm() const {
    return ::ActiveCustomForm();
}

TForm* TScreen::ActiveForm() const {
    return dynamic_cast<TForm*>(::ActiveCustomForm());
}

TCustomForm* TScreen::CustomForms(Integer Index) const {
    if (Index < 0 || Index >= CustomFormCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    // The range check is done against CustomFormCount, so the index can be used directly on
    // FForms.
    return FForms[static_cast<size_t>(Index)];
}

Integer TScreen::FormCount() const {
    Integer n = 0;
    for (TCustomForm* f : FForms)
        if (dynamic_cast<TForm*>(f)) ++n;
    return n;
}

// Only TForm entries count, in FForms order: Index counts down at each one, and the form where it
// reaches zero is returned.
TForm* TScreen::Forms(Integer Index) const {
    for (TCustomForm* f : FForms)
        if (auto* form = dynamic_cast<TForm*>(f))
            if (Index-- == 0) return form;
    throw EListError(Format("List index out of bounds (%d)", {Index}));
}

void TScreen::AddForm(TCustomForm* Form) {
    // A form already listed is not added twice.
    if (!HasForm(Form)) FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    // The form leaves both lists, so a later EnableForms finds nothing of it to remove.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    FDisabled.erase(std::remove(FDisabled.begin(), FDisabled.end(), Form), FDisabled.end());
    if (FActiveControl && GetParentForm(FActiveControl) == Form) FActiveControl = nullptr;
}

bool TScreen::HasForm(const TCustomForm* Form) const {
    return std::find(FForms.begin(), FForms.end(), Form) != FForms.end();
}

// Walks the list in its most-recent-first order, so the first visible form not disabled by a modal
// form is the one most recently active.
TCustomForm* TScreen::NextActiveForm(const TCustomForm* Leaving) const {
    for (TCustomForm* f : FForms)
        if (f != Leaving && f->Visible() && !IsFormDisabled(f)) return f;
    return nullptr;
}

// Forms already disabled are skipped. A nested modal form therefore collects only the forms it
// disables itself, and its EnableForms leaves the outer modal form's entries in place.
std::vector<TWeak<TCustomForm>> TScreen::DisableOtherForms(TCustomForm* Modal) {
    std::vector<TWeak<TCustomForm>> list;
    for (TCustomForm* f : FForms)
        if (f != Modal && !IsFormDisabled(f)) {
            list.emplace_back(f);
            FDisabled.push_back(f);
        }
    return list;
}

void TScreen::EnableForms(const std::vector<TWeak<TCustomForm>>& Forms) {
    // A form freed meanwhile left the list as it went.
    for (const TWeak<TCustomForm>& f : Forms) {
        TCustomForm* form = f.Get();
        auto it = std::find(FDisabled.begin(), FDisabled.end(), form);
        // A form freed meanwhile gives null from Get, and nothing is erased for it. One entry is
        // removed for each listed form.
        if (form && it != FDisabled.end()) FDisabled.erase(it);
    }
}

bool TScreen::IsFormDisabled(const TCustomForm* Form) const {
    return std::find(FDisabled.begin(), FDisabled.end(), Form) != FDisabled.end();
}

void TScreen::SetActiveControlState(TWinControl* Control, TCustomForm* Form) {
    // The form that was focused last comes first.
    auto it = std::find(FForms.begin(), FForms.end(), Form);
    // Example: [A, B, C] with Form C becomes [C, A, B]; the other forms keep their order. This
    // reordering happens even when the control has not changed.
    if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
    if (Control == FActiveControl) return;
    FActiveControl = Control;
    // The handlers run from a copy: each may free the screen's forms and
    // controls (the callers stop then), or reassign itself.
    if (TNotifyEvent handler = OnActiveControlChange) handler(this);
}

void TScreen::ActiveFormChanged() {
    if (TCustomForm* f = ::ActiveCustomForm()) {
        auto it = std::find(FForms.begin(), FForms.end(), f);
        // The same move to the front as in SetActiveControlState, for a form activated without a
        // focus change.
        if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
    }
    if (TNotifyEvent handler = OnActiveFormChange) handler(this);
}
