/*
 * Plans the steps that put a boot block's rows back after an operation has erased or written them.
 * Callers report each erase, row write and row read, and Next answers with the next read, erase or
 * write, or with a concluding verdict. Each row records whether it is owed back, what its last
 * read showed, where its last write came from, and its read and write tries. A read counts as Kept
 * when it matches the stub copy given to CopyRead or a non-blank image row. Next reads owed rows
 * of unknown state first, may then erase, then writes owed blank rows in row order, and ends with
 * Outcome.
 */
#include "host/ops/BootBlockKeeper.h"

#include <algorithm>
#include <utility>

namespace {
constexpr Cardinal Blank = 0xFFFFFFFF;

bool AllBlank(const TRowWords& Words) {
    return std::all_of(Words.begin(), Words.end(), [](Cardinal w) { return w == Blank; });
}
} // namespace

// A match with an accepted row wins over blank, so a stub copy row that was itself all blank reads
// back as Kept.
TRowKnown ClassifyRow(const std::vector<TRowWords>& Accepted, const TRowWords& Words) {
    if (std::find(Accepted.begin(), Accepted.end(), Words) != Accepted.end()) return TRowKnown::Kept;
    return AllBlank(Words) ? TRowKnown::Blank : TRowKnown::Other;
}

// The first row that is not Kept decides: {Kept, Blank, Other} gives Empty. An empty list gives
// Kept.
TResetEntry ResetEntryOf(const std::vector<TRowKnown>& StubRows) {
    for (TRowKnown known : StubRows) {
        switch (known) {
        case TRowKnown::Kept:
            continue;
        case TRowKnown::Blank:
            return TResetEntry::Empty;
        case TRowKnown::Other:
            return TResetEntry::Other;
        case TRowKnown::Unknown:
            return TResetEntry::Unchecked;
        }
    }
    return TResetEntry::Kept;
}

// Rows below 0 become 0, and Tries below 1 becomes 1.
TBootBlockKeeper::TBootBlockKeeper(Integer Rows, Integer RowWords, std::vector<TRowWords> ImageRows,
                                   Integer Tries)
    : FImage(std::move(ImageRows)), FRows(static_cast<std::size_t>(std::max(Rows, 0))),
      FTries(std::max(Tries, 1)) {
    // The image is padded with blank rows, or cut, to exactly one row per row state.
    FImage.resize(FRows.size(), TRowWords(static_cast<std::size_t>(RowWords), Blank));
    // At the start only the stub rows are owed; later rows become owed once an erase wipes what
    // the operation wrote to them from the image.
    for (Integer r = 0; r < StubRows && r < Rows; ++r)
        FRows[static_cast<std::size_t>(r)].Owed = true;
}

void TBootBlockKeeper::CopyRead(std::vector<TRowWords> StubCopy) {
    FCopy = std::move(StubCopy);
}

void TBootBlockKeeper::Changed() {
    FTouched = true;
    FConcluded = false;
}

// An answered erase marks the rows blank without reading them; otherwise each must be read again.
// The counters reset so each row gets its tries afresh.
void TBootBlockKeeper::EraseSent(bool Answered) {
    Changed();
    for (TRow& row : FRows) {
        // What the operation wrote from the image is gone: it is owed back.
        row.Owed = row.Owed || row.ImageWritten;
        row.Known = Answered ? TRowKnown::Blank : TRowKnown::Unknown;
        row.BlankByRead = false;
        row.Reads = row.Writes = 0;
    }
}

void TBootBlockKeeper::RowSent(Integer Row, TRowSource Source, bool Programmed) {
    if (Row < 0 || Row >= Rows()) return;
    Changed();
    TRow& row = FRows[static_cast<std::size_t>(Row)];
    // When the row was not programmed, ImageWritten keeps its earlier value.
    if (Programmed) row.ImageWritten = Source == TRowSource::Image;
    row.Known = TRowKnown::Unknown;
    row.BlankByRead = false;
    row.Reads = 0;
}

// RowRead does not set FTouched, so a read alone does not make Next plan steps.
void TBootBlockKeeper::RowRead(Integer Row, const TRowWords& Words) {
    if (Row < 0 || Row >= Rows()) return;
    FConcluded = false;
    TRow& row = FRows[static_cast<std::size_t>(Row)];
    row.Known = ClassifyRow(Accepted(Row), Words);
    row.BlankByRead = row.Known == TRowKnown::Blank;
}

std::vector<TRowWords> TBootBlockKeeper::Accepted(Integer Row) const {
    std::vector<TRowWords> accepted;
    // The copy row is accepted only for a stub row the copy holds, and a blank image row is never
    // accepted.
    if (Row < StubRows && Row < static_cast<Integer>(FCopy.size()))
        accepted.push_back(FCopy[static_cast<std::size_t>(Row)]);
    const TRowWords& image = FImage[static_cast<std::size_t>(Row)];
    if (!AllBlank(image)) accepted.push_back(image);
    return accepted;
}

const TRowWords& TBootBlockKeeper::Meant(Integer Row) const {
    const auto r = static_cast<std::size_t>(Row);
    // Row must be in range. The image row is used when it was the last one written or the copy has
    // no such row.
    return FRows[r].ImageWritten || r >= FCopy.size() ? FImage[r] : FCopy[r];
}

bool TBootBlockKeeper::Writable(Integer Row) const {
    const TRow& row = FRows[static_cast<std::size_t>(Row)];
    const bool haveWords = row.ImageWritten || Row < static_cast<Integer>(FCopy.size());
    // With FTries 2, writes 1 and 2 are ordinary; at Writes == 2, one more write is allowed, and
    // Next flags it Ask.
    const bool triesLeft = row.Writes < FTries || (row.Writes == FTries && !row.Asked);
    return row.Known == TRowKnown::Blank && haveWords && triesLeft;
}

TBootStep TBootBlockKeeper::ReadStep(Integer Row) {
    TRow& row = FRows[static_cast<std::size_t>(Row)];
    TBootStep step;
    step.Kind = TBootStep::Read;
    step.Row = Row;
    step.Try = ++row.Reads;
    // With FTries 3, the third read is the last try.
    step.LastTry = row.Reads == FTries;
    return step;
}

TBootStep TBootBlockKeeper::Next() {
    // When nothing was erased or written, Next concludes at once with a default step.
    if (!FTouched) return Conclude({});
    const Integer rows = Rows();
    for (Integer r = 0; r < rows; ++r) {
        const TRow& row = FRows[static_cast<std::size_t>(r)];
        if (row.Owed && row.Known == TRowKnown::Unknown && row.Reads < FTries) return ReadStep(r);
    }
    bool unread = false;
    Integer other = -1;
    for (Integer r = 0; r < rows; ++r) {
        const TRow& row = FRows[static_cast<std::size_t>(r)];
        unread = unread || (row.Owed && row.Known == TRowKnown::Unknown);
        if (other < 0 && row.Owed && row.Known == TRowKnown::Other) other = r;
    }
    // Erasing waits until no owed row is unread, targets the first owed row holding other words,
    // and is limited to FTries erases.
    if (other >= 0 && !unread && HoldsCopy() && FErases < FTries) {
        ++FErases;
        TBootStep step;
        step.Kind = TBootStep::Erase;
        step.Row = other;
        return step;
    }
    for (Integer r = 0; r < rows; ++r) {
        TRow& row = FRows[static_cast<std::size_t>(r)];
        if (!row.Owed || row.Known == TRowKnown::Kept) continue;
        // A row still unknown after its reads is passed over. Any other row that cannot be written
        // stops the loop, so no later row is written before it.
        if (!Writable(r)) {
            if (row.Known == TRowKnown::Unknown) continue;
            break;
        }
        TBootStep step;
        step.Kind = TBootStep::Write;
        step.Row = r;
        step.Source = row.ImageWritten ? TRowSource::Image : TRowSource::Copy;
        step.Try = ++row.Writes;
        step.Ask = row.Writes > FTries;
        // FoundBlank only on the first write of a row whose blank state came from a read rather
        // than from an answered erase.
        step.FoundBlank = row.BlankByRead && row.Writes == 1;
        row.Asked = row.Asked || step.Ask;
        return step;
    }
    return Conclude(Outcome());
}

TBootStep TBootBlockKeeper::BeforeWrite(Integer Row) {
    TBootStep step;
    step.Kind = TBootStep::Write;
    step.Row = Row;
    if (Row < 0 || Row >= Rows()) return step;
    const TRow& row = FRows[static_cast<std::size_t>(Row)];
    // An out-of-range row returns the plain write step above. Otherwise an unknown row is read
    // first while reads remain, and a row not known blank fails.
    if (row.Known == TRowKnown::Unknown && row.Reads < FTries) return ReadStep(Row);
    if (row.Known != TRowKnown::Blank) step.Kind = TBootStep::Fail;
    return step;
}

TBootStep TBootBlockKeeper::Outcome() const {
    TBootStep step;
    std::vector<TRowKnown> stub;
    for (Integer r = 0; r < StubRows && r < Rows(); ++r)
        stub.push_back(Known(r));
    step.Entry = ResetEntryOf(stub);
    // When the stub is not wholly Kept, the step fails with Entry giving the reason and no row
    // set.
    if (step.Entry != TResetEntry::Kept) {
        step.Kind = TBootStep::Fail;
        return step;
    }
    for (Integer r = StubRows; r < Rows(); ++r) {
        if (!Owed(r) || Known(r) == TRowKnown::Kept) continue;
        step.Kind = TBootStep::Fail;
        step.Row = r;
        // RowUnread tells a row that was never read apart from one that was read and did not
        // match.
        step.RowUnread = Known(r) == TRowKnown::Unknown;
        return step;
    }
    return step;
}

TBootStep TBootBlockKeeper::Conclude(const TBootStep& Step) {
    // FConcluded stays set until Changed or RowRead clears it.
    FConcluded = true;
    FLast = Step;
    return Step;
}
