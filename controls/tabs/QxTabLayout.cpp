// Layout and scrolling of the tab strip: tab sizes from captions and
// images, rows, placement in the strip frame, the scroller, the card, the
// mapping to the control's side, and the strip buttons' places.
//
// The strip frame for a strip of two rows, tabs on top (row 0 next to the
// card; y grows towards the card, x along the strip):
//
//   y0-(F-RowOverlap)  +----+----+          row 1, shifted by RowIndent
//                      | t3 | t4 |
//   y0 = T - F      +----+----+----+        row 0
//                   | t0 | t1 | t2 |
//   T               +==============+==      the card's top edge

#include "controls/tabs/QxTabButtons.h"
#include "controls/tabs/QxTabControl.h"
#include "controls/tabs/QxSavedDC.h"

#include <algorithm>
#include <cstdlib>

// ================================================================ fonts

HFONT TQxCustomTabControl::MakeTabFont(bool Bold, bool Underline) const {
    // The working font is copied, so styles are added to the copy and the working font itself is
    // left unchanged. Bold and underline are added on top of whatever styles it already has, and
    // the copy is rotated by TextAngle.
    TFont font;
    font.Assign(FWorkFont.get());
    if (Bold) font.SetStyle(font.Style() + TFontStyles{fsBold});
    if (Underline) font.SetStyle(font.Style() + TFontStyles{fsUnderline});
    return CreateRotatedFont(&font, TextAngle());
}

Integer TQxCustomTabControl::TextAngle() const {
    // Horizontal text is never rotated. Vertical text gets 270 on right-side tabs and 90 on the
    // other three sides.
    if (FTextOrientation == orHorizontal) return 0;
    return FTabOrientation == toRight ? 270 : 90;
}

void TQxCustomTabControl::SplitLines(const String& Caption, std::vector<String>& Lines) const {
    // Only the CRLF pair breaks a line, so a lone LF stays inside its line. An empty caption gives
    // one empty line, and a trailing CRLF adds an empty last line: "A\r\nB\r\n" gives "A", "B" and
    // "".
    Lines.clear();
    size_t start = 0;
    while (true) {
        const size_t br = Caption.find("\r\n", start);
        if (br == String::npos) {
            Lines.push_back(Caption.substr(start));
            return;
        }
        Lines.push_back(Caption.substr(start, br - start));
        start = br + 2;
    }
}

String TQxCustomTabControl::VisibleLine(const String& Line) {
    // Only the first ampersand is dropped, so "a&&b" shows as "a&b". A line whose only ampersand
    // is its last character is returned whole.
    const size_t amp = Line.find('&');
    if (amp == String::npos || amp + 1 >= Line.size()) return Line;
    return Line.substr(0, amp) + Line.substr(amp + 1);
}

size_t TQxCustomTabControl::AcceleratorAt(const String& Line) {
    // The index is in the raw line, one past the ampersand; in the line VisibleLine returns, that
    // character sits one place earlier. A doubled ampersand or a trailing one gives no
    // accelerator.
    const size_t amp = Line.find('&');
    if (amp == String::npos || amp + 1 >= Line.size() || Line[amp + 1] == '&') return String::npos;
    return amp + 1;
}

// The lines' block with the font selected into DC: horizontal text the
// widest line by the lines' heights; vertical text the lines side by side.
// Sizes, when given, receives each line's own extent.
TSize TQxCustomTabControl::MeasureLines(HDC DC, const std::vector<String>& Lines, std::vector<TSize>* Sizes) const {
    // Sizes is appended to, never cleared. For example, lines of 40x12 and 30x12 give 40x24 for
    // horizontal text and 24x40 for vertical text, where the strings' widths turn into heights.
    TSize total{0, 0};
    for (const String& l : Lines) {
        TSize e{0, 0};
        GetTextExtentPoint32(DC, VisibleLine(l), &e);
        if (Sizes) Sizes->push_back(e);
        if (VerticalText()) {
            total.cx += e.cy;
            total.cy = std::max(total.cy, e.cx);
        } else {
            total.cx = std::max(total.cx, e.cx);
            total.cy += e.cy;
        }
    }
    return total;
}

// The caption's size with the tab font selected into the paint buffer.
TSize TQxCustomTabControl::TextSize(const String& Caption) {
    // An empty caption measures as zero without using the DC. Otherwise the measurement uses
    // whatever font is currently selected into the buffer, which Layout arranges with its
    // TFontSelection.
    if (Caption.empty()) return {0, 0};
    std::vector<String> lines;
    SplitLines(Caption, lines);
    return MeasureLines(FBuffer->Canvas()->Handle(), lines, nullptr);
}

// ================================================================ sizes

Integer TQxCustomTabControl::Overlap(Integer X) const {
    // This is how far neighbouring tabs overlap along the strip, for a tab thickness X. For
    // example, with single slant and a thickness of 20 the overlap is 10, so in Layout an 80-long
    // tab moves the next tab's start by 80 - 10 + 1 = 71.
    switch (FTabStyle) {
    case tsSingleSlant:
    case tsBackSlant: return X / 2;
    case tsDoubleSlant: return X;
    case tsSquareCorners: return FTabOverlap + 1;
    default: return FTabOverlap;
    }
}

Integer TQxCustomTabControl::StyleExtra() const {
    // The two corner styles get 3 extra pixels of strip thickness, to make room for the current
    // tab, which TabStripRect grows outward by 2.
    return FTabStyle == tsRoundCorners || FTabStyle == tsSquareCorners ? 3 : 0;
}

TSize TQxCustomTabControl::ContentSize(const TQxTabData* Tab) {
    // Hidden tabs measure as zero. The image counts only when there is an image list and
    // ImageIndex is not -1. The margin is added for the side-by-side and stacked positions even
    // when there is no image. For example, ipLeft with margin 4, a 16x16 image and text of 50x13
    // gives 70x16.
    if (!Tab->Visible) return {0, 0};
    TSize img{0, 0};
    if (FImages && Tab->ImageIndex != -1) img = {FImages->Width(), FImages->Height()};
    const TSize text = TextSize(Tab->Caption);
    switch (FImagePosition) {
    case ipLeft:
    case ipRight: return {FImageMargin + img.cx + text.cx, std::max(img.cy, text.cy)};
    case ipTop:
    case ipBottom: return {std::max(img.cx, text.cx), FImageMargin + img.cy + text.cy};
    case ipBack: return {std::max(img.cx, text.cx), std::max(img.cy, text.cy)};
    default: return text;
    }
}

// The content raised to the minimum of a tab, and lengthened for the close
// cross on the active tab.
TSize TQxCustomTabControl::RaiseToMinimum(TSize C) {
    // The letter height is taken as an absolute value because Height may be negative. For vertical
    // text the two minimums swap axes. A minimum is applied only on an axis with no fixed tab
    // size.
    TSize e{0, 0};
    GetTextExtentPoint32(FBuffer->Canvas()->Handle(),
                         FTabStyle == tsRoundCorners || FTabStyle == tsSquareCorners ? "AAA" : "A", &e);
    const Integer across = std::abs(FWorkFont->Height());
    const Integer minW = VerticalText() ? across : e.cx;
    const Integer minH = VerticalText() ? e.cx : across;
    if (FTabWidth == 0) C.cx = std::max(C.cx, minW);
    if (FTabHeight == 0) C.cy = std::max(C.cy, minH);
    if (FShowCloseButtonOnActiveTab) {
        // The 20 pixels go along the text only where the text runs along the strip: horizontal
        // text on top or bottom tabs, or vertical text on side tabs. Layout adds them for every
        // tab it measures.
        if (!VerticalText() && !SideTabs()) C.cx += 20;
        if (VerticalText() && SideTabs()) C.cy += 20;
    }
    return C;
}

TSize TQxCustomTabControl::TabSizeFromContent(TSize C) const {
    // As an example, single slant on top tabs with content 50x13 and no fixed height: the
    // thickness is h+6 = 19, Overlap(19) = 9, and the length is 52 + 18 + 0 + 4 = 74. Double slant
    // gives 52 + 30 + 4 = 86. A fixed FTabWidth or FTabHeight overrides the result at the end.
    const Integer w = C.cx, h = C.cy, w2 = w + 2, h2 = h + 2;
    const Integer K = FCutCornerSize;
    TSize s;
    switch (FTabStyle) {
    case tsSingleSlant:
    case tsBackSlant:
        if (!SideTabs())
            s = {w2 + 2 * Overlap(h + 6) + FTabHeight / 2 + 4, h + 6};
        else
            s = {w + 6, h2 + 2 * Overlap(w + 6) + FTabHeight / 2 + 4};
        break;
    case tsDoubleSlant:
        if (!SideTabs())
            s = {w2 + 2 * h2 + FTabHeight + 4, h + 6};
        else
            s = {w + 6, h2 + 2 * w2 + FTabHeight + 4};
        break;
    case tsCutCorner:
        if (!SideTabs())
            s = VerticalText() ? TSize{w + 10, h2 + K + 5} : TSize{w2 + 2 * K + 6, h + 7};
        else
            s = VerticalText() ? TSize{w + 7, h2 + 2 * K + 6} : TSize{w2 + K + 5, h + 10};
        break;
    default: s = {w + 6, h + 6}; break;
    }
    if (FTabWidth > 0) s.cx = FTabWidth;
    if (FTabHeight > 0) s.cy = FTabHeight;
    return s;
}

TRect TQxCustomTabControl::Box() const {
    // The right and bottom coordinates are the last client pixel, not one past it.
    return {0, 0, ClientWidth() - 1, ClientHeight() - 1};
}

Integer TQxCustomTabControl::TabAreaThickness() const {
    // Without a card, the strip takes the whole depth of the control. With a card, each extra row
    // adds F - RowOverlap. For example, round corners with F=20, RowOverlap 2 and three rows give
    // 3 + 20 + 36 = 59.
    if (!FShowCard) return SideTabs() ? Width() - 1 : Height() - 1;
    return StyleExtra() + FFixedDimension + (FFixedDimension - FRowOverlap) * (FRowCount - 1);
}

TRect TQxCustomTabControl::TabArea() const {
    // On top, in the standard sequence with a shadow, the strip stops 2 pixels short of the right
    // edge.
    const Integer R = Width() - 1, B = Height() - 1, T = TabAreaThickness();
    switch (FTabOrientation) {
    case toTop: return {0, 0, FShowShadow && FTabSequence == tsStandard ? R - 2 : R, T};
    case toLeft: return {0, 0, T, B};
    case toBottom: return {0, B - T, R, B};
    default: return {R - T, 0, R, B};
    }
}

Integer TQxCustomTabControl::StripLength() const {
    const TRect a = TabArea();
    return SideTabs() ? a.Height() : a.Width();
}

void TQxCustomTabControl::ButtonSizes(Integer& B1, Integer& B2) {
    // B1 is a button's size along the strip and B2 its size across it. The base is the letter
    // height plus 4, or plus 2 for vertical text. Buttons grow to the tab thickness minus 2 only
    // when text runs along the strip and a size is given across it. For example, with a base of
    // 17, F=24 and FTabHeight=24 on top, both sizes are 22. With FTabHeight=0, both are 17.
    TSize e{0, 0};
    GetTextExtentPoint32(FBuffer->Canvas()->Handle(), "A", &e);
    const Integer base = e.cy + (VerticalText() ? 2 : 4);
    const bool horizontalFit = !SideTabs() && !VerticalText();
    const bool verticalFit = SideTabs() && VerticalText();
    const Integer given = SideTabs() ? FTabWidth : FTabHeight;
    const Integer fixed = FFixedDimension - 2;
    B1 = (horizontalFit || verticalFit) && given >= 1 ? std::max(base, fixed) : base;
    B2 = (horizontalFit || verticalFit) && given >= base ? std::max(base, fixed) : std::min(base, fixed);
    // A fixed dimension of 0 would give a negative height.
    B2 = std::max(B2, 0);
}

Integer TQxCustomTabControl::CloseReservation() const {
    // This reserves room along the strip for the close button plus a 2-pixel gap. It reads FB1 as
    // the last Layout left it.
    return FShowCloseButton && FTabs->Count() > 0 ? FB1 + 2 : 0;
}

Integer TQxCustomTabControl::MenuReservation() const {
    return FShowMenuButton && FTabs->Count() > 0 ? FB1 + 2 : 0;
}

// ================================================================ geometry

Integer TQxCustomTabControl::FirstVisibleIndex() const {
    // Hidden tabs are skipped, and -1 means there is no visible tab.
    for (Integer i = 0; i < FTabs->Count(); ++i)
        if (FTabs->GetItem(i)->Visible) return i;
    return -1;
}

Integer TQxCustomTabControl::LastVisibleIndex() const {
    for (Integer i = FTabs->Count() - 1; i >= 0; --i)
        if (FTabs->GetItem(i)->Visible) return i;
    return -1;
}

Integer TQxCustomTabControl::ScrollOffset() const {
    // This is the strip coordinate that maps to the strip's start. It is the first shown tab's
    // leading edge less the margin, and less 2 more for the corner styles. For example, with a
    // standard first tab whose Left is 150, margin 4 and round corners, the offset is 144, and the
    // tab lands 6 pixels into the area. A stale index gives 0.
    if (FFirstVisibleTab < 0 || FFirstVisibleTab >= FTabs->Count()) return 0;
    const TQxTabData* f = FTabs->GetItem(FFirstVisibleTab);
    const Integer e = FTabStyle == tsRoundCorners || FTabStyle == tsSquareCorners ? 2 : 0;
    if (FTabSequence == tsStandard) return f->TabRect.Left - e - FMargin;
    return e + FMargin + f->TabRect.Right;
}

TPoint TQxCustomTabControl::MapPoint(TPoint P) const {
    // Strip coordinates have x along the strip and y across it, growing towards the card, and are
    // turned here into client coordinates. Bottom tabs flip y, left tabs run x upward from the
    // bottom, and right tabs run x downward. For example, left standard tabs with offset 0 map
    // (10,5) to (a.Left+5, a.Bottom-10).
    const TRect a = TabArea();
    const Integer f = ScrollOffset();
    const bool rev = FTabSequence == tsReverse;
    switch (FTabOrientation) {
    case toTop: return {(rev ? a.Right : a.Left) + P.X - f, a.Top + P.Y};
    case toLeft: return {a.Left + P.Y, (rev ? a.Top : a.Bottom) + f - P.X};
    case toBottom: return {(rev ? a.Right : a.Left) + P.X - f, a.Bottom - P.Y};
    default: return {a.Right - P.Y, (rev ? a.Bottom : a.Top) + P.X - f};
    }
}

TRect TQxCustomTabControl::MapRect(const TRect& R) const {
    // The orientations that mirror an axis swap the mapped corners, so the rectangle is normalized
    // after mapping.
    TRect m(MapPoint(R.TopLeft()), MapPoint(R.BottomRight()));
    NormalizeRect(m);
    return m;
}

TRect TQxCustomTabControl::TabStripRect(Integer Index) const {
    // Rows above 0 move along by Row*RowIndent, against the strip in the reverse sequence, so row
    // 2 with an indent of 8 moves by 16. In the corner styles the current tab grows 2 along at
    // each end and 2 outward, keeping its card-side edge.
    const TQxTabData* t = FTabs->GetItem(Index);
    TRect r = t->TabRect;
    if (t->Row > 0) OffsetRect(r, (FTabSequence == tsReverse ? -1 : 1) * t->Row * FRowIndent, 0);
    if ((FTabStyle == tsRoundCorners || FTabStyle == tsSquareCorners) && Index == FTabIndex)
        r = TRect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom);
    return r;
}

TRect TQxCustomTabControl::TabClientRect(Integer Index) const {
    return MapRect(TabStripRect(Index));
}

TRect TQxCustomTabControl::TabContentRect(const TRect& Rc) const {
    // Rc is a tab's client rectangle, so the thickness is its width for side tabs and its height
    // otherwise, matching the thickness Layout gave Overlap.
    TRect r = Rc;
    const bool side = SideTabs();
    const Integer O = Overlap(side ? r.Width() : r.Height());
    const Integer K = FCutCornerSize;
    const auto o = FTabOrientation;
    // The last step of the slanted styles: 2 in from the strip's outer edge;
    // bottom tabs then move by Dy, right tabs right by 1.
    auto outerTopBottom = [&](Integer Dy) {
        if (o == toTop)
            r.Top += 2;
        else {
            r.Bottom -= 2;
            OffsetRect(r, 0, Dy);
        }
    };
    auto outerSide = [&] {
        if (o == toLeft)
            r.Left += 2;
        else {
            r.Right -= 2;
            OffsetRect(r, 1, 0);
        }
    };
    switch (FTabStyle) {
    case tsSingleSlant:
    case tsBackSlant: {
        // The back slant is the single slant mirrored along the strip.
        const Integer m = FTabStyle == tsSingleSlant ? 1 : -1;
        // k is the room the slant takes from one end. For example, a thickness of 19 gives O=9 and
        // k=20, so a 74-long single slant top tab shrinks to 72, loses 20 at its right, and moves
        // right by 3.
        const Integer k = 2 * O + 2;
        InflateRect(r, -1, -1);
        if (!side) {
            (m > 0 ? r.Right -= k : r.Left += k);
            OffsetRect(r, 3 * m, 0);
            outerTopBottom(m);
        } else {
            // Single slant on left tabs and back slant on right tabs cut from the top. The other
            // two cases cut from the bottom.
            if ((o == toLeft) == (m > 0)) {
                r.Top += k;
                OffsetRect(r, 0, -2);
            } else {
                r.Bottom -= k;
                OffsetRect(r, 0, 2);
            }
            OffsetRect(r, 0, m);
            outerSide();
        }
        break;
    }
    case tsDoubleSlant:
        if (!side) {
            // The tab first widens by 1 along and narrows by 1 across, and then loses the slant's
            // overlap at both ends.
            InflateRect(r, 1, -1);
            InflateRect(r, -O, 0);
            OffsetRect(r, 1, 0);
            outerTopBottom(1);
        } else {
            InflateRect(r, -1, 1);
            InflateRect(r, 0, -O);
            r.Bottom += 2;
            OffsetRect(r, 0, 1);
            outerSide();
        }
        break;
    case tsCutCorner:
        // These insets match the room TabSizeFromContent added. 2K+6 along for horizontal text
        // balances K+3 taken from each end, and K+5 across for vertical text balances K+3 taken
        // from the outer edge.
        if (!side) {
            if (VerticalText()) {
                InflateRect(r, -4, -1);
                if (o == toTop)
                    r.Top += K + 3;
                else
                    r.Bottom -= K + 3;
            } else {
                InflateRect(r, -(K + 3), -1);
                if (o == toTop)
                    r.Top += 3;
                else
                    r.Bottom -= 3;
            }
            if (o == toBottom) OffsetRect(r, 0, 1);
        } else {
            if (VerticalText()) {
                InflateRect(r, -1, -(K + 3));
                if (o == toLeft)
                    r.Left += 5;
                else
                    r.Right -= 5;
            } else {
                InflateRect(r, -1, -4);
                if (o == toLeft)
                    r.Left += K + 5;
                else
                    r.Right -= K + 5;
            }
            if (o == toRight) OffsetRect(r, 1, 0);
        }
        break;
    default:
        // Vertical text swaps the insets, so there are always 4 pixels along the text and 2 across
        // it.
        if (VerticalText())
            InflateRect(r, -2, -4);
        else
            InflateRect(r, -4, -2);
        break;
    }
    // The focus rectangle takes one more pixel on each side.
    if (FShowFocusRect) InflateRect(r, -1, -1);
    return r;
}

TRect TQxCustomTabControl::CardRect(Integer Row) const {
    // Row 0 is the card itself. A higher row gives the card moved outward by Row strip rows and
    // inset by the row indents. For example, on top with a thickness of 59, a step of 18 and Row
    // 1, its top is 41, its bottom is 18 up, the left is in by one indent and the right by
    // (rows-2) indents. A rectangle that turns inside out becomes empty.
    const TRect b = Box();
    TRect r;
    if (FTabs->Count() == 0 && FShowCard)
        r = b;
    else {
        const Integer step = FFixedDimension - FRowOverlap;
        const Integer T = TabAreaThickness() - Row * step, s = Row * step;
        const Integer i1 = Row * FRowIndent, i2 = (FRowCount - Row - 1) * FRowIndent;
        const bool rev = FTabSequence == tsReverse;
        const Integer a = rev ? i2 : i1, z = rev ? i1 : i2;
        switch (FTabOrientation) {
        case toTop: r = {b.Left + a, b.Top + T, b.Right - z, b.Bottom - s}; break;
        case toLeft: r = {b.Left + T, b.Top + z, b.Right - s, b.Bottom - a}; break;
        case toBottom: r = {b.Left + a, b.Top + s, b.Right - z, b.Bottom - T}; break;
        default: r = {b.Left + s, b.Top + a, b.Right - T, b.Bottom - z}; break;
        }
        if (r.Right < r.Left || r.Bottom < r.Top) r = TRect();
    }
    // With no card, the rectangle moves 3 pixels outward on every side but the strip's.
    if (!FShowCard) {
        if (FTabOrientation != toRight) r.Right += 3;
        if (FTabOrientation != toLeft) r.Left -= 3;
        if (FTabOrientation != toBottom) r.Bottom += 3;
        if (FTabOrientation != toTop) r.Top -= 3;
    }
    return r;
}

TRect TQxCustomTabControl::CardClientRect() const {
    // With no card, the client rectangle is a single pixel above and left of the client area, and
    // AlignControls aligns the children into it.
    if (!FShowCard) return {-2, -2, -1, -1};
    TRect r = CardRect(0);
    if (FShowCardFrame && FShowFullFrame) {
        r.Left += 1;
        r.Top += 1;
        if (FTabOrientation == toTop && FTabSequence == tsStandard && FShowShadow) {
            r.Right -= 2;
            r.Bottom -= 2;
        }
    } else if (FShowCardFrame) {
        if (FTabOrientation == toTop) r.Top += 1;
        r.Right += 1;
        r.Bottom += 1;
    } else {
        if (!FShowFullFrame) {
            if (FTabOrientation == toLeft) r.Left -= 1;
            if (FTabOrientation == toBottom) r.Bottom += 1;
            if (FTabOrientation == toRight) r.Right += 1;
        }
        r.Right += 1;
        r.Bottom += 1;
    }
    return r;
}

bool TQxCustomTabControl::TabFullyShown(Integer Index) const {
    // An index out of range or a hidden tab is never shown. Without a scroller every visible tab
    // counts as shown. Otherwise the room is the strip less the scroller, the margins and the
    // button reservations. For example, with offset 144 and 300 of room, a standard tab at
    // [150,220] is shown and one at [400,470] is not, since 326 > 300.
    if (Index < 0 || Index >= FTabs->Count()) return false;
    const TQxTabData* t = FTabs->GetItem(Index);
    if (!t->Visible) return false;
    if (!FScrollerNeeded) return true;
    const Integer available = StripLength() - 2 * FB1 - 2 * FMargin - CloseReservation() - MenuReservation();
    const Integer offset = ScrollOffset();
    if (FTabSequence == tsStandard) return t->TabRect.Left >= offset && t->TabRect.Right - offset <= available;
    return t->TabRect.Right <= offset && offset - t->TabRect.Left <= available;
}

// ================================================================ the layout pass

void TQxCustomTabControl::LayoutIfNeeded() {
    // Unlike QuietLayoutIfNeeded, a due repair runs right here and fires its events.
    if (FLayoutNeeded) Layout();
    RepairCurrentTab();
}

void TQxCustomTabControl::QuietLayoutIfNeeded() {
    if (FLayoutNeeded) Layout();
    // A repair still due (asked for before the control had a window) is
    // posted now.
    if (FRepairDue && HandleAllocated()) PostMessage(Handle(), QM_REPAIRTAB, 0, 0);
}

void TQxCustomTabControl::RequestRepair() {
    // The flag turns repeated requests into one posted message. Without a window the flag stays
    // set, and QuietLayoutIfNeeded posts it later.
    if (FRepairDue) return;
    FRepairDue = true;
    // The repair fires events, which may free the control: it runs from the
    // message loop (usually before the paint the layout asked for), never
    // inside a paint or a hit test.
    if (HandleAllocated()) PostMessage(Handle(), QM_REPAIRTAB, 0, 0);
}

void TQxCustomTabControl::RepairCurrentTab() {
    // The flag is cleared before any event fires, so a request made from a handler posts a fresh
    // message.
    if (!FRepairDue) return;
    FRepairDue = false;
    const Integer count = FTabs->Count();
    if (FirstVisibleIndex() < 0 || FTabIndex < 0 || FTabIndex >= count) return;
    // The nearest tab that can be current, forward first; OnChanging is
    // asked (and the page control's page follows it).
    const Cardinal before = CurrentTab();
    const Integer start = FTabIndex;
    Integer found = -1;
    bool allowed = false;
    // The search starts at the current tab itself, so a current tab that can still be selected
    // ends the search unchanged. When Outlives reports false, the method leaves at once and
    // touches no member.
    for (Integer i = FTabIndex; i < count && found < 0; ++i) {
        if (!Outlives([&] { allowed = CanSelectTab(i); })) return;
        if (allowed) found = i;
    }
    for (Integer i = FTabIndex - 1; i >= 0 && found < 0; --i) {
        if (!Outlives([&] { allowed = CanSelectTab(i); })) return;
        if (allowed) found = i;
    }
    // When no tab allows selection, the current index stays as it was.
    if (found >= 0 && found != start) SetTabIndexUnchecked(found, before);
}

void TQxCustomTabControl::Layout() {
    // The flag is cleared first, so a layout requested while this one runs is not lost.
    // FFirstVisibleTab ends at -1 only when there are no tabs. For example, a value of 7 with five
    // tabs becomes 0.
    FLayoutNeeded = false;
    const Integer count = FTabs->Count();
    // A stale scroll position or current tab is brought into range first.
    if (FFirstVisibleTab < -1 || FFirstVisibleTab >= count) FFirstVisibleTab = count > 0 ? 0 : -1;
    if (FFirstVisibleTab == -1 && count > 0) FFirstVisibleTab = 0;
    if (FTabIndex >= count) FTabIndex = -1;

    // Every measurement below, and the button sizes, use the font this selection puts into the
    // buffer until Layout returns.
    TFontSelection font(this, FBoldCurrentTab);
    std::vector<TSize> contents(static_cast<size_t>(count));
    TSize maxContent{0, 0}, maxTab{0, 0};
    // The first pass finds the largest content and the largest tab. The tab's size across the
    // strip (height for top and bottom, width for side tabs) becomes the fixed dimension shared by
    // all tabs.
    for (Integer i = 0; i < count; ++i) {
        const TQxTabData* t = FTabs->GetItem(i);
        if (!t->Visible) continue;
        const TSize c = ContentSize(t);
        contents[static_cast<size_t>(i)] = c;
        maxContent = {std::max(maxContent.cx, c.cx), std::max(maxContent.cy, c.cy)};
        const TSize s = TabSizeFromContent(RaiseToMinimum(c));
        maxTab = {std::max(maxTab.cx, s.cx), std::max(maxTab.cy, s.cy)};
    }
    if (FTabWidth > 0) maxTab.cx = FTabWidth;
    if (FTabHeight > 0) maxTab.cy = FTabHeight;
    FFixedDimension = SideTabs() ? maxTab.cx : maxTab.cy;
    const Integer F = FFixedDimension;
    const bool roundish = FTabStyle == tsRoundCorners || FTabStyle == tsSquareCorners;
    ButtonSizes(FB1, FB2);
    const Integer b1 = FB1, b2 = FB2;
    const Integer reservations = CloseReservation() + MenuReservation();

    // The size of each visible tab: thickness raised to the largest content.
    std::vector<Integer> along(static_cast<size_t>(count), 0);
    // Each tab's length is recomputed with its thickness raised to the largest content, because
    // the slanted styles' length grows with thickness. For example, a 10-tall caption is measured
    // as 13 tall when the tallest is 13.
    for (Integer i = 0; i < count; ++i) {
        if (!FTabs->GetItem(i)->Visible) continue;
        TSize c = contents[static_cast<size_t>(i)];
        if (SideTabs())
            c.cx = maxContent.cx;
        else
            c.cy = maxContent.cy;
        const TSize s = TabSizeFromContent(RaiseToMinimum(c));
        along[static_cast<size_t>(i)] = SideTabs() ? s.cy : s.cx;
    }
    // A tab is never longer than the usable length U. For the corner styles it is 4 shorter, so
    // the current tab's 2-pixel growth at each end still fits.
    auto capped = [&](Integer i, Integer U) {
        return std::min(along[static_cast<size_t>(i)], roundish ? U - 4 : U);
    };

    // Rows: the first guess counts; placement then settles the count.
    Integer L = 0;
    // The guess tries 1, 2 and more rows, packing tabs until one fails to fit once every allowed
    // row is used, and then retries with one row more. A tab too long for an empty row is skipped
    // while more rows remain, and a last tab that fits nowhere is tolerated. For example, with
    // U=300, 120-long tabs and an overlap of 10, the third tab reaches 346, so one row restarts as
    // two.
    if (FMultiLine) {
        FRowCount = 1;
        L = StripLength();
        Integer visibleCount = 0;
        for (Integer i = 0; i < count; ++i)
            visibleCount += FTabs->GetItem(i)->Visible ? 1 : 0;
        for (Integer j = 1; j <= std::max(visibleCount, 1); ++j) {
            const Integer U = L - 2 * FMargin - (j - 1) * FRowIndent;
            Integer used = 1, p = FMargin;
            bool empty = true, restart = false;
            const Integer last = LastVisibleIndex();
            for (Integer i = 0; i < count && !restart; ++i) {
                if (!FTabs->GetItem(i)->Visible) continue;
                const Integer s = capped(i, U);
                if (p + s < U) {
                    p += s - Overlap(F) + 1;
                    empty = false;
                } else if (used < j) {
                    if (empty) continue;
                    ++used;
                    p = FMargin;
                    empty = true;
                    if (p + s < U) {
                        p += s - Overlap(F) + 1;
                        empty = false;
                    }
                } else if (!empty || i != last) {
                    restart = true;
                }
            }
            FRowCount = used;
            if (!restart) break;
        }
    } else {
        FRowCount = 1;
    }

    // Placement, repeated until the rows it gives are the rows it assumed.
    for (Integer round = 0; round <= count + 1; ++round) {
        L = StripLength();
        Integer U = L - 2 * FMargin;
        if (FMultiLine)
            U -= (FRowCount - 1) * FRowIndent;
        else
            U -= reservations + 2 * b1 + 2;
        // Row 0 sits at the strip's card end, and each further row lies F - RowOverlap outward.
        // For example, a thickness of 59, F=20 and a step of 18 put rows 0, 1 and 2 at 39, 21 and
        // 3.
        const Integer y0 = TabAreaThickness() - F;
        Integer row = 0, p = FMargin, maxRow = 0;
        bool rowEmpty = true, rowFull = false;
        for (Integer i = 0; i < count; ++i) {
            TQxTabData* t = FTabs->GetItem(i);
            if (!t->Visible) continue;
            const Integer s = std::max(capped(i, U), 0);
            if (FMultiLine && (rowFull || (!rowEmpty && p + s >= U))) {
                ++row;
                p = FMargin;
                rowEmpty = true;
                rowFull = false;
            }
            const Integer y = y0 - row * (F - FRowOverlap);
            t->TabRect = TRect(p, y, p + s, y + F);
            t->Row = row;
            maxRow = std::max(maxRow, row);
            if (FMultiLine && p + s >= U) rowFull = true;
            p += s - Overlap(F) + 1;
            rowEmpty = false;
        }
        if (!FMultiLine || maxRow + 1 == FRowCount) break;
        FRowCount = maxRow + 1;
    }

    // Aligned rows fill the strip's usable length.
    if (FMultiLine && FAlignTabs && (SideTabs() ? FTabHeight : FTabWidth) == 0) {
        for (Integer r = 0; r < FRowCount; ++r) {
            std::vector<TQxTabData*> inRow;
            for (Integer i = 0; i < count; ++i) {
                TQxTabData* t = FTabs->GetItem(i);
                if (t->Visible && t->Row == r) inRow.push_back(t);
            }
            if (inRow.empty()) continue;
            const Integer extent = inRow.back()->TabRect.Right - inRow.front()->TabRect.Left + (roundish ? 4 : 0);
            const Integer extra = L - 2 * FMargin - (FRowCount - 1) * FRowIndent - extent;
            if (extra <= 0) continue;
            const Integer n = static_cast<Integer>(inRow.size());
            Integer shift = 0;
            for (Integer k = 0; k < n; ++k) {
                const Integer grow = extra / n + (k < extra % n ? 1 : 0);
                inRow[static_cast<size_t>(k)]->TabRect.Left += shift;
                inRow[static_cast<size_t>(k)]->TabRect.Right += shift + grow;
                shift += grow;
            }
        }
    }

    // The reverse sequence runs from the far end.
    if (FTabSequence == tsReverse) {
        Integer extent = 0;
        for (Integer i = 0; i < count; ++i) {
            TQxTabData* t = FTabs->GetItem(i);
            if (!t->Visible) continue;
            t->TabRect = TRect(-t->TabRect.Right, t->TabRect.Top, -t->TabRect.Left, t->TabRect.Bottom);
            extent = std::max(extent, -t->TabRect.Left);
        }
        const Integer shift = FMultiLine ? Width() : extent + FMargin;
        for (Integer i = 0; i < count; ++i) {
            TQxTabData* t = FTabs->GetItem(i);
            if (t->Visible) OffsetRect(t->TabRect, shift, 0);
        }
    }

    // Cached regions follow the tab rectangles just changed.
    FRegionCache->Clear();

    // The scroller, for a single line that does not fit.
    const Integer firstVisible = FirstVisibleIndex(), lastVisible = LastVisibleIndex();
    FScrollerNeeded = false;
    if (!FMultiLine && firstVisible >= 0) {
        const Integer avail = L - 2 * FMargin - reservations;
        if (FTabSequence == tsStandard)
            FScrollerNeeded = FTabs->GetItem(lastVisible)->TabRect.Right > avail;
        else
            FScrollerNeeded = FTabs->GetItem(firstVisible)->TabRect.Right > avail;
    }
    // The scroller is made once and kept. When it is not needed, PlaceStripButtons moves it out of
    // view. The first arrow scrolls back on top, left and bottom standard strips; either a right
    // strip or the reverse sequence flips it, and both together flip it back.
    if (FScrollerNeeded && !FScroller) {
        FScroller = new TQxTabScroller(this);
        FScroller->OnFirstArrow = [this](TObject*) {
            ScrollTabs(!((FTabSequence == tsStandard) == (FTabOrientation != toRight)));
        };
        FScroller->OnSecondArrow = [this](TObject*) {
            ScrollTabs((FTabSequence == tsStandard) == (FTabOrientation != toRight));
        };
        UpdateButtonFrameColors();
    }
    if (FScroller) FScroller->SetBounds(0, 0, SideTabs() ? b2 : 2 * b1 - 1, SideTabs() ? 2 * b1 - 1 : b2);

    // The first tab shown.
    if (firstVisible < 0)
        FFirstVisibleTab = -1;
    else if (!FScrollerNeeded)
        FFirstVisibleTab = firstVisible;
    else {
        // FFirstVisibleTab is set before each test because TabFullyShown reads it through
        // ScrollOffset. The old position is kept if its tab shows, then the search goes forward,
        // then backward, and finally falls back to the first visible tab.
        const Integer old = std::max(FFirstVisibleTab, 0);
        Integer k = old;
        while (k < count) {
            FFirstVisibleTab = k;
            if (TabFullyShown(k)) break;
            ++k;
        }
        if (k >= count) {
            k = old - 1;
            while (k >= 0) {
                FFirstVisibleTab = k;
                if (TabFullyShown(k)) break;
                --k;
            }
            if (k < 0) FFirstVisibleTab = firstVisible;
        }
    }

    // A current tab that cannot be current any more is moved on by the
    // repair (RepairCurrentTab), which fires events and so runs apart.
    if (FMultiLine && FTabIndex >= 0) RotateRows();

    // Realign runs only when the card moved. AlignControls records the rectangle that this
    // compares against.
    const TRect card = CardClientRect();
    if (card != FCardClientRect) Realign();
}

// Brings the current tab's row next to the card; rows keep their places.
void TQxCustomTabControl::RotateRows() {
    // Rows rotate cyclically so the current tab's row becomes 0. For example, with rows 0 to 2 and
    // the current tab on row 1, rows 1, 2 and 0 become 0, 1 and 2. Each tab takes the across edges
    // its new row number had before, and keeps its place along the strip.
    if (FTabIndex < 0 || FTabIndex >= FTabs->Count() || !FTabs->GetItem(FTabIndex)->Visible) return;
    Integer rmax = 0;
    for (Integer i = 0; i < FTabs->Count(); ++i)
        if (FTabs->GetItem(i)->Visible) rmax = std::max(rmax, FTabs->GetItem(i)->Row);
    const Integer sr = FTabs->GetItem(FTabIndex)->Row;
    if (sr == 0) return;
    std::vector<std::pair<Integer, Integer>> edges(static_cast<size_t>(rmax + 1), {0, 0});
    std::vector<bool> seen(static_cast<size_t>(rmax + 1), false);
    for (Integer i = 0; i < FTabs->Count(); ++i) {
        const TQxTabData* t = FTabs->GetItem(i);
        // The edges of each row are read from its first visible tab before any row changes. A row
        // number with no tab gets no edges, and tabs moved to it keep their own.
        if (!t->Visible || seen[static_cast<size_t>(t->Row)]) continue;
        seen[static_cast<size_t>(t->Row)] = true;
        edges[static_cast<size_t>(t->Row)] = {t->TabRect.Top, t->TabRect.Bottom};
    }
    for (Integer i = 0; i < FTabs->Count(); ++i) {
        TQxTabData* t = FTabs->GetItem(i);
        if (!t->Visible) continue;
        t->Row = (t->Row + rmax - sr + 1) % (rmax + 1);
        if (seen[static_cast<size_t>(t->Row)]) {
            t->TabRect.Top = edges[static_cast<size_t>(t->Row)].first;
            t->TabRect.Bottom = edges[static_cast<size_t>(t->Row)].second;
        }
    }
    FRegionCache->Clear();
}

// ================================================================ scrolling

void TQxCustomTabControl::ScrollTabs(bool Forward) {
    // Stepping goes on until a tab is fully shown. Hidden tabs never count as shown, so they are
    // passed over. If no such tab exists, the old position is restored and nothing is repainted.
    // Moving forward is only tried while the last visible tab is cut off, and moving back only
    // while the first one is.
    const Integer count = FTabs->Count();
    const Integer old = FFirstVisibleTab;
    if (Forward) {
        const Integer last = LastVisibleIndex();
        if (FFirstVisibleTab < count - 1 && last >= 0 && !TabFullyShown(last)) {
            do
                ++FFirstVisibleTab;
            while (FFirstVisibleTab < count && !TabFullyShown(FFirstVisibleTab));
            if (FFirstVisibleTab >= count)
                FFirstVisibleTab = old;
            else
                RequestRepaint();
        }
    } else {
        const Integer first = FirstVisibleIndex();
        if (FFirstVisibleTab > 0 && first >= 0 && !TabFullyShown(first)) {
            do
                --FFirstVisibleTab;
            while (FFirstVisibleTab >= 0 && !TabFullyShown(FFirstVisibleTab));
            if (FFirstVisibleTab < 0)
                FFirstVisibleTab = old;
            else
                RequestRepaint();
        }
    }
    // The scroll position moves every tab on screen, so cached regions are dropped.
    if (FFirstVisibleTab != old) FRegionCache->Clear();
    ApplyActiveCloseButtonVisibility();
    if (FScroller) FScroller->Invalidate();
    // From a copy, as the other events: the handler may free the control.
    if (TNotifyEvent handler = OnScrolledTabs) handler(this);
}

void TQxCustomTabControl::ApplyActiveCloseButtonVisibility() {
    if (!FShowCloseButtonOnActiveTab || !FActiveCloseButton) return;
    // The active-tab close button shows only while the current tab is fully in view.
    FActiveCloseButton->SetVisible(FTabIndex >= 0 && TabFullyShown(FTabIndex));
}

// ================================================================ children and buttons

// Children are aligned with the layout as it stands (a control just read
// from a form has its stored FixedDimension until its first layout).
void TQxCustomTabControl::AdjustClientRect(TRect& Rect) {
    // This reads the rectangle afresh and not the stored FCardClientRect.
    Rect = CardClientRect();
}

void TQxCustomTabControl::AlignControls(TControl* AControl, TRect& Rect) {
    // The buttons are placed first. The stored card rectangle is what Layout compares against to
    // decide on a Realign.
    PlaceStripButtons();
    FCardClientRect = CardClientRect();
    Rect = FCardClientRect;
    TCustomControl::AlignControls(AControl, Rect);
}

void TQxCustomTabControl::PlaceStripButtons() {
    // Placement is skipped while the control loads. Its own font selection is needed because it
    // runs outside Layout, and the block releases the font before any button moves.
    if (HasState(csLoading) || HasState(csReading)) return;
    const TRect a = TabArea();
    // On top, sh puts the close button one pixel further from the right with a shadow, and one
    // pixel nearer without.
    const Integer M = FMargin, sh = FShowShadow ? -1 : 1;
    const bool rev = FTabSequence == tsReverse;
    Integer b1 = 0, b2 = 0;
    {
        TFontSelection font(this, FBoldCurrentTab);
        ButtonSizes(b1, b2);
    }
    const Integer wd = SideTabs() ? b2 : b1, ht = SideTabs() ? b1 : b2;
    // The close button's place, for a button of size (W, H).
    auto closePlace = [&](Integer W, Integer H) -> TPoint {
        switch (FTabOrientation) {
        case toTop: return rev ? TPoint{a.Left + M, a.Bottom - H - 2} : TPoint{a.Right + sh - W - M, a.Bottom - H - 2};
        case toLeft: return rev ? TPoint{a.Right - W - 2, a.Bottom - H - M + 1} : TPoint{a.Right - W - 2, a.Top + M};
        case toBottom: return rev ? TPoint{a.Left + M, a.Top + 2} : TPoint{a.Right - W - M + 1, a.Top + 2};
        default: return rev ? TPoint{a.Left + 2, a.Top + M} : TPoint{a.Left + 2, a.Bottom - H - M + 1};
        }
    };
    // Further along towards the strip's start by D.
    auto along = [&](TPoint P, Integer D) -> TPoint {
        // This steps a place back towards where the tabs begin. For example, with B1 of 17, the
        // menu sits 19 and the scroller 38 pixels before the close button's place when both
        // buttons are shown.
        switch (FTabOrientation) {
        case toTop:
        case toBottom: return {P.X + (rev ? D : -D), P.Y};
        case toLeft: return {P.X, P.Y + (rev ? -D : D)};
        default: return {P.X, P.Y + (rev ? D : -D)};
        }
    };
    const bool hasTabs = FTabs->Count() > 0;
    // These match CloseReservation and MenuReservation, but use the b1 just computed instead of
    // FB1.
    const Integer cr = FShowCloseButton && hasTabs ? b1 + 2 : 0;
    const Integer mr = FShowMenuButton && hasTabs ? b1 + 2 : 0;
    // A button is placed only when it exists and its flag is set.
    if (FCloseButton && FShowCloseButton) {
        const TPoint p = closePlace(wd, ht);
        FCloseButton->SetBounds(p.X, p.Y, wd, ht);
        FCloseButton->SetVisible(true);
    }
    if (FMenuButton && FShowMenuButton) {
        const TPoint p = along(closePlace(wd, ht), cr);
        FMenuButton->SetBounds(p.X, p.Y, wd, ht);
        FMenuButton->SetVisible(true);
    }
    if (FScroller) {
        const Integer sw = SideTabs() ? b2 : 2 * b1 - 1, shh = SideTabs() ? 2 * b1 - 1 : b2;
        FScroller->SetArrowLayout(SideTabs() ? orVertical : orHorizontal);
        TPoint p = along(closePlace(sw, shh), cr + mr);
        // A scroller that is not needed is moved just above and left of the client origin, out of
        // view, and is still marked visible.
        if (!FScrollerNeeded) p = {-sw - 1, -shh - 1};
        FScroller->SetBounds(p.X, p.Y, sw, shh);
        FScroller->SetVisible(true);
    }
}
