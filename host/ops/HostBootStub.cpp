// The boot stub: the jump to the bootloader at the start of boot memory,
// which the device runs at reset. It lies in the first boot erase block,
// which every erase of the application erases too. The rule that keeps a
// device able to start its bootloader lives here, and every operation that
// erases that block goes through it:
//
// - The block is erased only while the host holds the device's own copy of
//   its stub (two program blocks read from 0x9D07EC00 and 0x9D07EE00 into
//   the scratch words of the boot addresses they belong at).
// - Each program block of the stub range is meant to hold the image's block
//   where the image has data in it, and the device's copy where it has none
//   (StubBlockKind). Programming writes that and the verify expects it.
// - Once an erase of the block has been sent, answered or not, the
//   operation does not end before KeepBootStub has found each stub block
//   holding one of the two, or has written the device's copy back:
//
//     erase sent ─► at risk ─► KeepBootStub, for each stub block:
//                                the copy or the image's block ─► kept
//                                blank ─────────────────────────► copy written
//                                anything else, or unreadable ──► block erased,
//                                                                 copy written
//
//   Each write is read back and tried again before the user is asked. Only
//   when that fails is the user told that the boot block is empty, and that
//   stays the status until a stub is back.
#include "host/ops/BootCommands.h"
#include "host/ops/BootloaderHost.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {
// Tries at writing or reading a boot block before the user is asked.
constexpr Integer BootRestoreTries = 4;
const char* const BootBlockEmptyText =
    "The boot block of the device is empty: its boot stub could not be written back.\r\nThe device must "
    "stay powered and connected until an erase or \"Upgrade Now\" succeeds: reset or switched off now, it "
    "cannot start again.";
const char* const BootBlockEmptyStatus = "The boot block is empty: keep the device powered and connected";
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

bool TBootloaderHost::EraseBootBlock() {
    const Cardinal boot = BootBlockAddress(0);
    // Once sent, the erase may have been carried out, whether or not its
    // answer comes.
    FBootStubAtRisk = true;
    if (EraseBlocks(FSelectedIndex, boot, 1)) return true;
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
    // An answered erase left the block blank: the copy goes straight back.
    const bool erased = EraseBootBlock();
    return KeepBootStub(erased) && erased;
}

bool TBootloaderHost::KeepBootStub(bool KnownBlank) {
    if (!FBootStubAtRisk) return true;
    FBootStubAtRisk = false;
    TBusy busy(*this);
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    std::vector<Integer> missing;
    bool eraseFirst = false;
    for (Integer b = 0; b < BootStubBlocks; ++b) {
        const TStubBlockState state = KnownBlank ? sbBlank : StubBlockState(b);
        if (state == sbBlank) missing.push_back(b);
        eraseFirst = eraseFirst || state == sbOther;
    }
    if (eraseFirst) {
        AddResultLine("  The boot block holds neither the device's boot stub nor the image's: it is erased and the "
                      "device's boot stub written back.");
        // Answered or not: the read-back of each write tells what it holds.
        EraseBlocks(FSelectedIndex, BootBlockAddress(0), 1);
        missing.clear();
        for (Integer b = 0; b < BootStubBlocks; ++b)
            missing.push_back(b);
    } else if (!KnownBlank && !missing.empty()) {
        AddResultLine("  The boot block is empty: the device's boot stub is written back.");
    }
    for (Integer b : missing) {
        if (!WriteBootBlockBack(b * n)) {
            FBootStubLost = true;
            ReportBootStubTrouble(BootBlockEmptyText, BootBlockEmptyStatus);
            return false;
        }
    }
    FBootStubLost = false;
    return true;
}

TBootloaderHost::TStubBlockState TBootloaderHost::StubBlockState(Integer Block) {
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    const Integer first = Block * n;
    const Cardinal address = BootBlockAddress(first);
    std::vector<Cardinal> got(static_cast<std::size_t>(std::max(n, 0))), should(got.size());
    for (Integer attempt = 1; attempt <= BootRestoreTries; ++attempt) {
        if (!ReadBlock(address, n, address, 0, got.data())) continue;
        Image.Buffers.GetWords(bkScratch, first, n, should.data());
        if (got == should) return sbKept;
        if (StubBlockKind(Block) == bkBootImage) {
            Image.Buffers.GetWords(bkBootImage, first, n, should.data());
            if (got == should) return sbKept;
        }
        return std::all_of(got.begin(), got.end(), [](Cardinal w) { return w == BlankWord; }) ? sbBlank : sbOther;
    }
    // Unknown: erased and written again, which the read-back checks.
    return sbOther;
}

bool TBootloaderHost::WriteBootBlockBack(Integer ScratchWord) {
    TBusy busy(*this);
    const Cardinal address = BootBlockAddress(ScratchWord);
    const String addressText = Format("0x%8.8x", {address});
    // The boot block is erased now: a lost packet must not leave it so.
    for (Integer attempt = 1; attempt <= BootRestoreTries; ++attempt) {
        if (attempt > 1)
            AddResultLine(Format("  Writing the boot block at %s again (try %d of %d)...",
                                 {addressText, attempt, BootRestoreTries}));
        if (TryBootBlockWrite(ScratchWord, address)) return true;
    }
    return AskToRetry(addressText, [&] { return TryBootBlockWrite(ScratchWord, address); });
}

bool TBootloaderHost::TryBootBlockWrite(Integer ScratchWord, Cardinal Address) {
    const Integer n = CurrentTarget.ProgBlockSizeIwu;
    // A failed chunk is logged; whether the block was written is told by
    // reading it back (an answer lost after the write still counts).
    SendChunk(ScratchWord, bkScratch, true);
    // The words read back are kept, blank when the read failed.
    std::vector<Cardinal> got(static_cast<std::size_t>(std::max(n, 0)), BlankWord), should(got.size());
    const bool read = ReadBlock(Address, n, Address, 0, got.data());
    auto& readBack = Image.Buffers.BootReadBackWords;
    std::copy_n(got.begin(), std::min(got.size(), readBack.size()), readBack.begin());
    Image.Buffers.GetWords(bkScratch, ScratchWord, n, should.data());
    return read && got == should;
}

void TBootloaderHost::ReportBootStubTrouble(const String& Text, const char* StatusText) {
    FView.Beep();
    FramedError(Text, true);
    Status(StatusText, true);
    FView.MessageBox(Text, mkError, mbOKOnly);
}

void TBootloaderHost::FailureStatus(const String& Text) {
    if (!FBootStubLost) Status(Text, true);
}
