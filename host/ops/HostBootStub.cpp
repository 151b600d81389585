// The boot stub: the jump to the bootloader at the start of boot memory,
// which the device runs at reset. It lies in the first boot erase block,
// which every erase of the application erases too. The rule that keeps a
// device able to start its bootloader lives here, and every operation that
// erases that block goes through it:
//
// - The block is erased only while the host holds the device's own copy of
//   its stub (two program rows read from 0x9D07EC00 and 0x9D07EE00 into the
//   scratch words of the boot addresses they belong at).
// - Each stub row is meant to hold the image's row where the image has data
//   in it, and the device's copy where it has none (StubBlockKind).
//   Programming writes that and the verify expects it.
// - For each row of the first boot erase block the host knows what the row
//   holds since the last erase that may have reached it, and what the
//   attempt meant to put there (the buffer it was programmed from):
//
//     verified  a read showed a stub (stub rows) or what was written there
//     blank     an answered erase (on a bootloader that answers erases), or
//               a read
//     other     a read showed something else
//     unknown   an erase or a write was sent, and nothing read since
//
// - Once an erase of the block has been sent, answered or not, the
//   operation does not end before KeepBootStub has settled the stub rows,
//   acting only on what it knows:
//
//     verified ──► left alone: never read again, never erased
//     unknown ───► read (tried again quietly); still unknown: nothing is
//                  erased or written, and the user is told that the reset
//                  entry could not be checked
//     blank ─────► what the row is meant to hold is written and read back
//                  (the device's copy where the attempt wrote nothing)
//     other ─────► the block is erased and everything it is meant to hold
//                  written again, each row read back
//
//   No row is written unless an answered erase or a read showed it blank.
//   While the selected device's reset entry is known to be missing, or
//   could not be checked, that stays the status until a read or a
//   successful erase or upgrade shows a stub there again.
#include "host/ops/BootCommands.h"
#include "host/ops/BootloaderHost.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {
// Tries at writing or reading a boot row, and erases of the block, before
// the guard gives up (a write then asks the user first).
constexpr Integer BootRestoreTries = 4;
const char* const KeepPoweredText =
    "\r\nThe device must stay powered and connected until an erase or \"Upgrade Now\" succeeds: reset or "
    "switched off now, it ";
const char* const BootBlockEmptyText =
    "The boot block of the device is empty: its boot stub could not be written back.";
const char* const BootBlockUncheckedText =
    "The boot block of the device could not be read back, so its reset entry could not be checked.";
const char* const BootBlockOtherText =
    "The boot block of the device holds neither its boot stub nor the image's, and could not be erased and "
    "written again.";
const char* const StubCopyUnreadableText =
    "Nothing was erased: the device's copy of its boot stub could not be read, and an erase without it would "
    "leave a device that cannot start again.\r\nCheck the connection to the device and try again.";
const char* const StubCopyMissingText =
    "Nothing was erased: the device holds no copy of its boot stub at 0x%8.8X, and an erase without it would "
    "leave a device that cannot start again.";
const char* const NothingErasedStatus = "Nothing was erased: the boot stub could not be kept";
} // namespace

Cardinal TBootloaderHost::BootBlockAddress(Integer Word) const {
    return static_cast<Cardinal>(CurrentTarget.BootMemVirtualStartPcu) +
           static_cast<Cardinal>(Word) * static_cast<Cardinal>(CurrentTarget.PcuPerIwu);
}

bool TBootloaderHost::ReadBootStubCopy(Integer Boxes) {
    TBusy busy(*this);
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    const Cardinal sources[] = {BootStubCopyAddress1, BootStubCopyAddress2};
    std::vector<Cardinal> words(static_cast<std::size_t>(std::max(n, 0)));
    for (Integer block = 0; block < BootStubBlocks; ++block) {
        // A failed read names the boot address the words are for.
        const Integer first = block * n;
        if (!ReadBlock(sources[block], n, BootBlockAddress(first), Boxes, words.data())) return false;
        Image.Buffers.SetWords(bkScratch, first, n, words.data());
    }
    return true;
}

Integer TBootloaderHost::StubBlockKind(Integer Block) const {
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    return Checked(miOptionsProgMem) && !Image.Buffers.BlankWords(bkBootImage, Block * n, n) ? bkBootImage
                                                                                            : bkScratch;
}

bool TBootloaderHost::ImageReplacesBootStub() const {
    for (Integer b = 0; b < BootStubBlocks; ++b)
        if (StubBlockKind(b) == bkBootImage) return true;
    return false;
}

Integer TBootloaderHost::BootBlockSource(Integer Block) const {
    // Without image data in the stub range the block is not erased again,
    // and the stub the erase wrote back stays (the image is blank there).
    return Block < BootStubBlocks && ImageReplacesBootStub() ? StubBlockKind(Block) : bkBootImage;
}

Integer TBootloaderHost::BootRowsInEraseBlock() const {
    const TDeviceTypeRec& t = CurrentTarget;
    return t.ProgBlockSizeIwu > 0 ? std::max(t.EraseBlockSizeIwu / t.ProgBlockSizeIwu, BootStubBlocks) : 0;
}

void TBootloaderHost::BootBlockErased(bool Answered, bool NewContent) {
    FBootStubAtRisk = true;
    FBootRows.resize(static_cast<std::size_t>(BootRowsInEraseBlock()));
    for (TBootRow& row : FBootRows) {
        // Only an answered erase of a bootloader that answers erases is
        // known to have left the rows blank.
        row.Known = Answered ? rkBlank : rkUnknown;
        if (NewContent) row.WrittenFrom = -1;
    }
}

void TBootloaderHost::BootRowSent(Integer WordIndex, Integer Kind, bool Programmed) {
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    if (n <= 0 || WordIndex < 0 || (Kind != bkBootImage && Kind != bkScratch)) return;
    const auto row = static_cast<std::size_t>(WordIndex / n);
    if (row >= FBootRows.size()) return;
    FBootRows[row].Known = rkUnknown;
    if (Programmed) FBootRows[row].WrittenFrom = Kind;
}

Integer TBootloaderHost::BootRowWanted(Integer Row) const {
    const Integer from = FBootRows[static_cast<std::size_t>(Row)].WrittenFrom;
    return from >= 0 ? from : Row < BootStubBlocks ? bkScratch : -1;
}

TBootloaderHost::TRowKnown TBootloaderHost::ClassifyBootRow(Integer Row, const std::vector<Cardinal>& Words) const {
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    std::vector<Cardinal> should(Words.size());
    auto holds = [&](Integer Kind) {
        Image.Buffers.GetWords(Kind, Row * n, n, should.data());
        return Words == should;
    };
    const Integer wanted = BootRowWanted(Row);
    if (wanted >= 0 && holds(wanted)) return rkVerified;
    // A stub row holding either stub gives the device a reset entry.
    if (Row < BootStubBlocks && (holds(bkScratch) || (StubBlockKind(Row) == bkBootImage && holds(bkBootImage))))
        return rkVerified;
    return std::all_of(Words.begin(), Words.end(), [](Cardinal w) { return w == BlankWord; }) ? rkBlank : rkOther;
}

bool TBootloaderHost::ReadBootRow(Integer Row, std::vector<Cardinal>& Words) {
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    const Cardinal address = BootBlockAddress(Row * n);
    Words.assign(static_cast<std::size_t>(std::max(n, 0)), BlankWord);
    // A read that succeeds within its tries is no failure: only when every
    // try went unanswered is it reported.
    for (Integer attempt = 1; attempt <= BootRestoreTries; ++attempt) {
        if (!ReadAnswered(address, n)) continue;
        AnswerWords(n, Words.data());
        auto& readBack = Image.Buffers.BootReadBackWords;
        std::copy_n(Words.begin(), std::min(Words.size(), readBack.size()), readBack.begin());
        return true;
    }
    return ReportUnableToRead(address, 0);
}

void TBootloaderHost::LearnBootRow(Integer Row, bool TellBlank) {
    std::vector<Cardinal> words;
    TBootRow& row = FBootRows[static_cast<std::size_t>(Row)];
    row.Known = ReadBootRow(Row, words) ? ClassifyBootRow(Row, words) : rkUnknown;
    if (TellBlank && row.Known == rkBlank)
        AddResultLine(Format("  The boot block at 0x%8.8x is empty: it is written again.",
                             {BootBlockAddress(Row * CurrentTarget.ProgBlockSizeIwu)}));
}

void TBootloaderHost::NoteBootRowsRead() {
    // The scratch words hold the device's copy only while the guard has
    // work, or a warning stands: otherwise a read teaches it nothing.
    if (!FBootStubAtRisk && !ResetWarningShown()) return;
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    FBootRows.resize(static_cast<std::size_t>(BootRowsInEraseBlock()));
    std::vector<Cardinal> words(static_cast<std::size_t>(std::max(n, 0)));
    for (Integer r = 0; r < static_cast<Integer>(FBootRows.size()); ++r) {
        Image.Buffers.GetWords(bkBootReadBack, r * n, n, words.data());
        FBootRows[static_cast<std::size_t>(r)].Known = ClassifyBootRow(r, words);
    }
    if (!ResetWarningShown()) return;
    TResetEntry entry = reKept;
    for (Integer r = 0; r < BootStubBlocks; ++r) {
        const TRowKnown known = FBootRows[static_cast<std::size_t>(r)].Known;
        if (known == rkBlank) entry = reEmpty;
        if (known == rkOther && entry == reKept) entry = reOther;
    }
    SetResetEntry(entry);
}

bool TBootloaderHost::EraseBootBlock() {
    const Cardinal boot = BootBlockAddress(0);
    const TCmdResult r = EraseAndWait(FSelectedIndex, boot, 1);
    // Once sent, the erase may have been carried out, whether or not its
    // answer comes; what the block held before is owed no more.
    if (r != crSendFailed) BootBlockErased(r == crAnswered, true);
    if (r == crAnswered || r == crSent) return true;
    ReportUnableToClear(boot);
    AbortFlag = true;
    return false;
}

bool TBootloaderHost::RestoreBootStub() {
    // Without the device's copy of its stub the boot block is not erased:
    // nothing could be written back, and the device would not start again.
    if (!ReadBootStubCopy(0)) {
        ReportBootStubTrouble(StubCopyUnreadableText, NothingErasedStatus);
        return false;
    }
    if (Image.Buffers.BlankWords(bkScratch, 0, CurrentTarget.ProgBlockSizeIwu)) {
        ReportBootStubTrouble(Format(StubCopyMissingText, {BootStubCopyAddress1}), NothingErasedStatus);
        return false;
    }
    const bool erased = EraseBootBlock();
    return KeepBootStub() && erased;
}

bool TBootloaderHost::KeepBootStub() {
    if (!FBootStubAtRisk) return true;
    FBootStubAtRisk = false;
    TBusy busy(*this);
    return SettleBootRows();
}

bool TBootloaderHost::SettleBootRows() {
    const Integer rows = static_cast<Integer>(FBootRows.size());
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    // The rows the guard answers for: the stub rows, and after an erase of
    // its own every row the attempt had written.
    std::vector<bool> owed(static_cast<std::size_t>(rows));
    for (Integer r = 0; r < rows; ++r)
        owed[static_cast<std::size_t>(r)] = r < BootStubBlocks;
    auto known = [this](Integer Row) { return FBootRows[static_cast<std::size_t>(Row)].Known; };
    auto firstOwed = [&](TRowKnown Known, Integer End) {
        for (Integer r = 0; r < End; ++r)
            if (owed[static_cast<std::size_t>(r)] && known(r) == Known) return r;
        return -1;
    };
    for (Integer erases = 0;;) {
        for (Integer r = 0; r < rows; ++r)
            if (owed[static_cast<std::size_t>(r)] && known(r) == rkUnknown) LearnBootRow(r, true);
        // A stub row that could not be read is neither erased nor written over.
        if (firstOwed(rkUnknown, BootStubBlocks) >= 0) return FailBootRows(reUnchecked);
        const Integer other = firstOwed(rkOther, rows);
        if (other >= 0 && erases < BootRestoreTries) {
            ++erases;
            AddResultLine(Format("  The boot block at 0x%8.8x holds neither the device's boot stub nor the "
                                 "image's: the block is erased and written again.",
                                 {BootBlockAddress(other * n)}));
            const TCmdResult r = EraseAndWait(FSelectedIndex, BootBlockAddress(0), 1);
            if (r != crSendFailed) BootBlockErased(r == crAnswered, false);
            for (Integer row = 0; row < rows; ++row)
                owed[static_cast<std::size_t>(row)] =
                    row < BootStubBlocks || FBootRows[static_cast<std::size_t>(row)].WrittenFrom >= 0;
            continue;
        }
        // Blank rows get what they are meant to hold. A row the device does
        // not take ends the writing; one whose read-back was lost does not.
        bool eraseAgain = false;
        for (Integer r = 0; r < rows && other < 0; ++r) {
            if (!owed[static_cast<std::size_t>(r)] || known(r) != rkBlank || WriteBootRowBack(r) ||
                known(r) == rkUnknown)
                continue;
            eraseAgain = known(r) == rkOther && erases < BootRestoreTries;
            break;
        }
        if (eraseAgain) continue;
        for (Integer r = 0; r < BootStubBlocks; ++r)
            if (known(r) != rkVerified)
                return FailBootRows(known(r) == rkUnknown ? reUnchecked : known(r) == rkBlank ? reEmpty : reOther);
        SetResetEntry(reKept);
        // The device starts again; the image's rows the guard erased must
        // be back too before the attempt counts.
        for (Integer r = BootStubBlocks; r < rows; ++r) {
            if (!owed[static_cast<std::size_t>(r)] || known(r) == rkVerified) continue;
            FView.Beep();
            AddResultLine(Format("  The boot block at 0x%8.8x could not be written again.", {BootBlockAddress(r * n)}));
            return false;
        }
        return true;
    }
}

bool TBootloaderHost::WriteBootRowBack(Integer Row) {
    const String addressText = Format("0x%8.8x", {BootBlockAddress(Row * CurrentTarget.ProgBlockSizeIwu)});
    const TBootRow& row = FBootRows[static_cast<std::size_t>(Row)];
    // The row is blank now: a lost packet must not leave it so.
    for (Integer attempt = 1; attempt <= BootRestoreTries; ++attempt) {
        if (attempt > 1)
            AddResultLine(Format("  Writing the boot block at %s again (try %d of %d)...",
                                 {addressText, attempt, BootRestoreTries}));
        TryBootRowWrite(Row);
        if (row.Known != rkBlank) return row.Known == rkVerified;
    }
    return AskToRetry(addressText, [&] {
        TryBootRowWrite(Row);
        return row.Known == rkVerified;
    });
}

void TBootloaderHost::TryBootRowWrite(Integer Row) {
    TBusy busy(*this);
    // A failed chunk is logged; whether the row was written is told by
    // reading it back (an answer lost after the write still counts).
    SendChunk(Row * CurrentTarget.ProgBlockSizeIwu, BootRowWanted(Row), true);
    LearnBootRow(Row, false);
}

bool TBootloaderHost::FailBootRows(TResetEntry Entry) {
    SetResetEntry(Entry);
    const char* what = Entry == reEmpty ? BootBlockEmptyText : Entry == reOther ? BootBlockOtherText
                                                                                : BootBlockUncheckedText;
    const String text = String(what) + KeepPoweredText +
                        (Entry == reUnchecked ? "may not start again." : "cannot start again.");
    ReportBootStubTrouble(text, ResetEntryStatus());
    return false;
}

void TBootloaderHost::SetResetEntry(TResetEntry Entry) {
    const bool shown = ResetWarningShown();
    FResetEntry = Entry;
    if (Entry != reKept && FSelected) {
        FResetEntryDeviceID = FSelected->Device_ID->GetValue();
        FResetEntryPeerIP = FSelected->PeerIP;
    }
    // The warning goes once a stub is back.
    if (shown && Entry == reKept) Status("");
}

bool TBootloaderHost::ResetWarningShown() const {
    return FResetEntry != reKept && FSelected && FSelected->Device_ID->GetValue() == FResetEntryDeviceID &&
           FSelected->PeerIP == FResetEntryPeerIP;
}

const char* TBootloaderHost::ResetEntryStatus() const {
    switch (FResetEntry) {
    case reEmpty: return "The boot block is empty: keep the device powered and connected";
    case reOther: return "The boot block holds no boot stub: keep the device powered and connected";
    case reUnchecked: return "The boot block could not be checked: keep the device powered and connected";
    case reKept: break;
    }
    return "";
}

void TBootloaderHost::Status(const String& Text, bool RepaintNow) {
    FStatusTellsFailure = false;
    FView.SetStatusText(ResetWarningShown() ? String(ResetEntryStatus()) : Text, RepaintNow);
}

void TBootloaderHost::ErrorStatus(const String& Text, bool RepaintNow) {
    Status(Text, RepaintNow);
    FStatusTellsFailure = true;
}

void TBootloaderHost::ReportBootStubTrouble(const String& Text, const char* StatusText) {
    FView.Beep();
    FramedError(Text, true);
    ErrorStatus(StatusText, true);
    FView.MessageBox(Text, mkError, mbOKOnly);
}
