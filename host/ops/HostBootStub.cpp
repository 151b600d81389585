// The boot stub: the jump to the bootloader at the start of boot memory,
// which the device runs at reset. It lies in the first boot erase block,
// which every erase of the application erases too.
//
// - The block is erased only once the operation holds the device's own copy
//   of its stub (two program rows read from 0x9D07EC00 and 0x9D07EE00 into
//   the scratch words of the boot addresses they belong at).
// - Each stub row is meant to hold the image's row where the image has data
//   in it, and the device's copy where it has none (StubBlockKind).
//   Programming writes that and the verify expects it.
// - Every operation that may erase or write the block runs inside a
//   TBootOperation, which gives it a keeper (TBootBlockKeeper, the rule, in
//   BootBlockKeeper.h) and drops it when the operation ends. The host tells
//   the keeper every erase, write and read of the block, carries out the
//   steps it asks for (SettleBootBlock) and asks it before programming a row
//   of the block (PrepareBootRow).
// - What the host knows of a device's reset entry (kept, empty, holding
//   something else, unchecked) is kept per device, by its Device_ID and
//   address, for the session. Only an erase, an upgrade or a read of boot
//   memory of that device changes it. While the selected device's entry is
//   not kept, its warning is the status whatever other commands report in
//   the pane, and Run Program sends it nothing.
#include "host/ops/BootCommands.h"
#include "host/ops/BootloaderHost.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {
const char* const KeepPoweredText =
    "\r\nThe device must stay powered and connected until an erase or \"Upgrade Now\" succeeds: reset or "
    "switched off now, it ";
const char* const StubCopyUnreadableText =
    "Nothing was erased: the device's copy of its boot stub could not be read, and an erase without it would "
    "leave a device that cannot start again.\r\nCheck the connection to the device and try again.";
const char* const StubCopyMissingText =
    "Nothing was erased: the device holds no copy of its boot stub at 0x%8.8X, and an erase without it would "
    "leave a device that cannot start again.";
const char* const NothingErasedStatus = "Nothing was erased: the boot stub could not be kept";

// What is said of a reset entry that is not kept: in the box, in the
// status, and when Run Program will not start the device.
struct TResetTexts {
    const char* What;
    const char* Ending;
    const char* Status;
    const char* NotStarted;
};

const TResetTexts& ResetTexts(TResetEntry Entry) {
    static const TResetTexts empty{
        "The boot block of the device is empty: its boot stub could not be written back.",
        "cannot start again.", "The boot block is empty: keep the device powered and connected",
        "its boot block is empty, so it would not start again."};
    static const TResetTexts other{"The boot block of the device holds neither its boot stub nor the "
                                   "image's, and could not be erased and "
                                   "written again.",
                                   "cannot start again.",
                                   "The boot block holds no boot stub: keep the device powered and connected",
                                   "its boot block holds no boot stub, so it would not start again."};
    static const TResetTexts unchecked{
        "The boot block of the device could not be read back, so its reset entry could not be checked.",
        "may not start again.", "The boot block could not be checked: keep the device powered and connected",
        "its boot block could not be checked, so it may not start again."};
    return Entry == TResetEntry::Empty ? empty : Entry == TResetEntry::Other ? other : unchecked;
}
} // namespace

// ================================================================ the operation's keeper

TBootloaderHost::TBootOperation::TBootOperation(TBootloaderHost& Host) : FHost(Host), FOwner(!Host.FKeeper) {
    if (!FOwner) return;
    const Integer n = std::max(Host.CurrentTarget.ProgBlockSizeIwu, 0);
    const Integer rows = Host.BootRowsInEraseBlock();
    // The image's rows where its boot memory is transferred, blank elsewhere.
    std::vector<TRowWords> image(static_cast<std::size_t>(rows),
                                 TRowWords(static_cast<std::size_t>(n), BlankWord));
    for (Integer r = 0; r < rows && Host.Checked(miOptionsProgMem); ++r)
        Host.Image.Buffers.GetWords(bkBootImage, r * n, n, image[static_cast<std::size_t>(r)].data());
    Host.FKeeper.emplace(rows, n, std::move(image));
}

TBootloaderHost::TBootOperation::~TBootOperation() {
    if (FOwner) FHost.FKeeper.reset();
}

Cardinal TBootloaderHost::BootBlockAddress(Integer Word) const {
    return static_cast<Cardinal>(CurrentTarget.BootMemVirtualStartPcu) +
           static_cast<Cardinal>(Word) * static_cast<Cardinal>(CurrentTarget.PcuPerIwu);
}

Integer TBootloaderHost::BootRowsInEraseBlock() const {
    const TDeviceTypeRec& t = CurrentTarget;
    return t.ProgBlockSizeIwu > 0 ? std::max(t.EraseBlockSizeIwu / t.ProgBlockSizeIwu, BootStubBlocks) : 0;
}

bool TBootloaderHost::ReadBootStubCopy(Integer Boxes) {
    TBusy busy(*this);
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    const Cardinal sources[] = {BootStubCopyAddress1, BootStubCopyAddress2};
    std::vector<TRowWords> copy(BootStubBlocks, TRowWords(static_cast<std::size_t>(std::max(n, 0))));
    for (Integer block = 0; block < BootStubBlocks; ++block) {
        // A failed read names the boot address the words are for.
        const Integer first = block * n;
        TRowWords& words = copy[static_cast<std::size_t>(block)];
        if (!ReadWords(sources[block], n, words.data()))
            return ReportUnableToRead(BootBlockAddress(first), Boxes);
        Image.Buffers.SetWords(bkScratch, first, n, words.data());
    }
    if (FKeeper) FKeeper->CopyRead(std::move(copy));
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

TCmdResult TBootloaderHost::EraseFirstBootBlock() {
    const TCmdResult r = EraseAndWait(FSelectedIndex, BootBlockAddress(0), 1);
    // Once sent, the erase may have been carried out, whether or not its
    // answer comes.
    if (r != crSendFailed && FKeeper) FKeeper->EraseSent(r == crAnswered);
    return r;
}

bool TBootloaderHost::EraseBootBlock() {
    const TCmdResult r = EraseFirstBootBlock();
    if (r == crAnswered || r == crSent) return true;
    ReportUnableToClear(BootBlockAddress(0));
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
    return SettleBootBlock() && erased;
}

bool TBootloaderHost::SettleBootBlock() {
    if (!FKeeper) return true;
    if (FKeeper->Concluded()) return FKeeper->Last().Kind == TBootStep::Done;
    TBusy busy(*this);
    for (;;) {
        const TBootStep step = FKeeper->Next();
        switch (step.Kind) {
        case TBootStep::Read:
            ReadBootRow(step);
            break;
        case TBootStep::Write:
            WriteBootRow(step);
            break;
        case TBootStep::Erase:
            AddResultLine(Format("  The boot block at 0x%8.8x holds neither the device's boot stub nor the "
                                 "image's: the block is erased and written again.",
                                 {BootBlockAddress(step.Row * CurrentTarget.ProgBlockSizeIwu)}));
            EraseFirstBootBlock();
            break;
        case TBootStep::Done:
            if (FKeeper->Touched()) SetResetEntry(TResetEntry::Kept);
            return true;
        case TBootStep::Fail:
            return ReportBootOutcome(step);
        }
    }
}

bool TBootloaderHost::PrepareBootRow(Integer Row) {
    if (!FKeeper) return true;
    for (;;) {
        const TBootStep step = FKeeper->BeforeWrite(Row);
        if (step.Kind != TBootStep::Read) return step.Kind == TBootStep::Write;
        ReadBootRow(step);
    }
}

void TBootloaderHost::ReadBootRow(const TBootStep& Step) {
    TBusy busy(*this);
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    const Cardinal address = BootBlockAddress(Step.Row * n);
    TRowWords words(static_cast<std::size_t>(std::max(n, 0)), BlankWord);
    if (ReadWords(address, n, words.data())) {
        auto& readBack = Image.Buffers.BootReadBackWords;
        std::copy_n(words.begin(), std::min(words.size(), readBack.size()), readBack.begin());
        FKeeper->RowRead(Step.Row, words);
    } else if (Step.LastTry) {
        // A read that succeeds when tried again is no failure.
        ReportUnableToRead(address, 0);
    }
}

void TBootloaderHost::WriteBootRow(const TBootStep& Step) {
    TBusy busy(*this);
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    const String addressText = Format("0x%8.8x", {BootBlockAddress(Step.Row * n)});
    const Integer kind = Step.Source == TRowSource::Image ? bkBootImage : bkScratch;
    // Every chunk of the row goes; a failed one is logged, and whether the
    // row holds what it must is told by the read that follows.
    auto write = [&] {
        const Integer chunks = (n + ChunkWords - 1) / ChunkWords;
        for (Integer c = 0; c < chunks; ++c)
            if (!SendChunk(Step.Row * n + c * ChunkWords, kind, c == chunks - 1)) break;
    };
    if (Step.FoundBlank)
        AddResultLine(Format("  The boot block at %s is empty: it is written again.", {addressText}));
    if (!Step.Ask) {
        if (Step.Try > 1)
            AddResultLine(Format("  Writing the boot block at %s again (try %d of %d)...",
                                 {addressText, Step.Try, FKeeper->Tries()}));
        return write();
    }
    // Once asked, the row is written no more, whatever the user says.
    AskToRetry(addressText, [&] {
        write();
        TBootStep readBack = Step;
        readBack.LastTry = false;
        ReadBootRow(readBack);
        return FKeeper->Known(Step.Row) == TRowKnown::Kept;
    });
}

void TBootloaderHost::NoteBootRead() {
    const Integer n = std::max(CurrentTarget.ProgBlockSizeIwu, 0);
    auto rowWords = [&](Integer Row) {
        TRowWords words(static_cast<std::size_t>(n));
        Image.Buffers.GetWords(bkBootReadBack, Row * n, n, words.data());
        return words;
    };
    if (FKeeper) {
        for (Integer r = 0; r < FKeeper->Rows(); ++r)
            FKeeper->RowRead(r, rowWords(r));
        return;
    }
    // Outside an operation that erases, a read judges the rows by what the
    // device's own record says they may hold.
    TResetRecord* record = ResetRecord(FSelected, false);
    if (!record || record->Entry == TResetEntry::Kept) return;
    std::vector<TRowKnown> rows;
    for (Integer r = 0; r < BootStubBlocks; ++r)
        rows.push_back(ClassifyRow(record->Accepted[static_cast<std::size_t>(r)], rowWords(r)));
    record->Entry = ResetEntryOf(rows);
    ShowResetWarning();
}

// ================================================================ what is said of it

bool TBootloaderHost::ReportBootOutcome(const TBootStep& Step) {
    SetResetEntry(Step.Entry);
    if (Step.Entry != TResetEntry::Kept) {
        const TResetTexts& texts = ResetTexts(Step.Entry);
        ReportBootStubTrouble(String(texts.What) + KeepPoweredText + texts.Ending, texts.Status);
        return false;
    }
    // The device starts again, but a row of the image the guard erased is
    // not back.
    FView.Beep();
    const Cardinal address = BootBlockAddress(Step.Row * CurrentTarget.ProgBlockSizeIwu);
    AddResultLine(Format(Step.RowUnread
                             ? "  The boot block at 0x%8.8x was written again, but could not be checked."
                             : "  The boot block at 0x%8.8x could not be written again.",
                         {address}));
    return false;
}

void TBootloaderHost::ReportBootStubTrouble(const String& Text, const char* StatusText) {
    FView.Beep();
    FramedError(Text, true);
    ErrorStatus(StatusText, true);
    FView.MessageBox(Text, mkError, mbOKOnly);
}

TBootloaderHost::TResetRecord* TBootloaderHost::ResetRecord(TdsProg* Device, bool Create) {
    if (!Device) return nullptr;
    const Integer id = Device->Device_ID->GetValue();
    for (TResetRecord& r : FResetRecords)
        if (r.DeviceID == id && r.PeerIP == Device->PeerIP) return &r;
    if (!Create) return nullptr;
    TResetRecord& record = FResetRecords.emplace_back();
    record.DeviceID = id;
    record.PeerIP = Device->PeerIP;
    return &record;
}

TResetEntry TBootloaderHost::SelectedResetEntry() const {
    const TdsProg* d = FSelected;
    if (!d) return TResetEntry::Kept;
    for (const TResetRecord& r : FResetRecords)
        if (r.DeviceID == d->Device_ID->GetValue() && r.PeerIP == d->PeerIP) return r.Entry;
    return TResetEntry::Kept;
}

void TBootloaderHost::SetResetEntry(TResetEntry Entry) {
    TResetRecord* record = ResetRecord(FSelected, true);
    if (!record) return;
    record->Entry = Entry;
    // What a later read of this device judges its stub rows by.
    record->Accepted.assign(BootStubBlocks, {});
    for (Integer r = 0; FKeeper && r < BootStubBlocks && r < FKeeper->Rows(); ++r)
        record->Accepted[static_cast<std::size_t>(r)] = FKeeper->Accepted(r);
    ShowResetWarning();
}

void TBootloaderHost::NoteOutcome(bool Succeeded) {
    if (TResetRecord* record = ResetRecord(FSelected, true)) record->Succeeded = Succeeded;
}

void TBootloaderHost::ShowResetWarning() {
    const TResetEntry entry = SelectedResetEntry();
    if (entry != TResetEntry::Kept) {
        ErrorStatus(ResetTexts(entry).Status, true);
    } else if (FWarningShown) {
        // Another device's warning, or one that no longer holds, goes.
        Status("", true);
    }
}

bool TBootloaderHost::RunRefused() {
    const TResetEntry entry = SelectedResetEntry();
    if (entry == TResetEntry::Kept) return false;
    FView.Beep();
    const String text =
        String("The device was not told to start: ") + ResetTexts(entry).NotStarted +
        "\r\nKeep it powered and connected, and run Erase or \"Upgrade Now\" first, or Read to "
        "check its boot block again.";
    AddResultLine("");
    AddResultLine(text);
    ShowResetWarning();
    FView.MessageBox(text, mkError, mbOKOnly);
    return true;
}

void TBootloaderHost::Status(const String& Text, bool RepaintNow) {
    const TResetEntry entry = SelectedResetEntry();
    FWarningShown = entry != TResetEntry::Kept;
    FStatusTellsFailure = FWarningShown;
    FView.SetStatusText(FWarningShown ? String(ResetTexts(entry).Status) : Text, RepaintNow);
}

void TBootloaderHost::ErrorStatus(const String& Text, bool RepaintNow) {
    Status(Text, RepaintNow);
    FStatusTellsFailure = true;
}
