// Verify: read program, boot and configuration memory back and compare them
// word by word with the image, block by block.
#include "host/ops/BootCommands.h"
#include "host/ops/BootloaderHost.h"
#include "host/ops/MemoryDumps.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

// Boot memory is verified first, then program memory, then configuration memory if its option is
// set. After a read failure the command ends with only the cursor restored, since the failed read
// has already reported itself. The verdict is built from the BootVerified, ProgVerified and
// ConfigVerified flags, not from the return values.
void TBootloaderHost::Prog_VerifyClick() {
    TCommand command(*this);
    if (command.Refused()) return;
    AddResultLine("");
    AddResultLine("Verifying...");
    Hourglass(true);
    VerifyAll = true;
    // A read failure of an earlier command must not end this one.
    ReadFailure = false;
    VerifyBootMemory();
    // Hourglass returns void, so its call can serve as the return value of this void method.
    if (ReadFailure) return Hourglass(false);
    VerifyProgramMemory();
    if (ReadFailure) return Hourglass(false);
    if (Checked(miOptionsConfigMem)) {
        VerifyConfigMemory();
        if (ReadFailure) return Hourglass(false);
    }
    Hourglass(false);
    AddResultLine("");
    // VerifyRegion returns without reading when the program-memory option is off and leaves the
    // flags as they were, which is why they are taken into account only while the option is on.
    if (Checked(miOptionsProgMem)) VerifyAll = VerifyAll && BootVerified && ProgVerified;
    if (Checked(miOptionsConfigMem)) VerifyAll = VerifyAll && ConfigVerified;
    ReportVerifyVerdict();
    AddResultLine("");
}

// A pass enables Run Code but does not clear AbortFlag. A failure sets AbortFlag.
void TBootloaderHost::ReportVerifyVerdict() {
    if (VerifyAll) {
        AddResultLine("  Verify PASSED");
        FView.SetMenuEnabled(miProgRunCode, true);
    } else {
        FView.Beep();
        AddResultLine("  Verify FAILED!");
        AbortFlag = true;
    }
}

bool TBootloaderHost::VerifyProgramMemory() {
    return VerifyRegion(false);
}

bool TBootloaderHost::VerifyBootMemory() {
    return VerifyRegion(true);
}

// The copy of the dump-all option is put back by TRestore's destructor on each return, including
// the early one taken when the program-memory option is off. That early return gives true without
// reading and leaves BootVerified and ProgVerified as they were.
bool TBootloaderHost::VerifyRegion(bool Boot) {
    const TDeviceTypeRec& t = CurrentTarget;
    // The whole region is read (and reported) whatever the option says; the
    // option is restored however the verify ends.
    const bool dumpAll = Checked(miOptionsDumpAllProgMem);
    FView.SetMenuChecked(miOptionsDumpAllProgMem, true);
    struct TRestore {
        IBootloaderView& View;
        bool DumpAll;
        ~TRestore() { View.SetMenuChecked(miOptionsDumpAllProgMem, DumpAll); }
    } restore{FView, dumpAll};
    if (!Checked(miOptionsProgMem)) return true;

    const char* what = Boot ? "Verifying boot memory..." : "Verifying program memory...";
    AddResultLine(what);
    Status(what, true);
    const TDeviceAddressWindow& w = Image.Buffers.AddressWindow;
    const bool show = Checked(miTestShowProgMemDuringVerify);
    // Stub blocks where the image has no data hold the device's own stub:
    // the comparison takes them from the device's copy, read afresh.
    bool copyNeeded = false;
    // Set when any stub block takes its expected words from the device's copy (bkScratch). The
    // copy is then read first, and if that read fails, the && skips the boot read.
    for (Integer b = 0; Boot && b < BootStubBlocks; ++b)
        copyNeeded = copyNeeded || StubBlockKind(b) == bkScratch;
    // The comparison needs the words only: nothing shows or saves hex lines
    // of a verify, so none are written (the lines of a Read stay as read).
    const bool read =
        Boot ? (!copyNeeded || ReadBootStubCopy(1)) &&
                   ReadRangeToHex(bkBootImage, static_cast<Cardinal>(t.BootMemVirtualStartPcu), show,
                                  static_cast<Cardinal>(t.BootMemVirtualEndPcu), false)
             : ReadRangeToHex(bkProgImage, static_cast<Cardinal>(t.ProgMemVirtualStartPcu), show, w.AppMaxEnd,
                              false);
    // Returns without touching BootVerified or ProgVerified.
    if (!read) {
        FramedError(Boot ? "Unable to verify Boot Memory in device due to communication problems"
                         : "Unable to verify Program Memory in device due to communication problems",
                    true);
        return false;
    }
    // For boot memory the range is two erase blocks counted in program blocks. Example: erase
    // blocks of 1024 words and program blocks of 128 give 16. For program memory, take a start of
    // 0x1000, AppStart 0x3000, program blocks of 0x800 PCUs and AppMaxEnd 0x7FFF: first is 4 and
    // end is 4 + 0x5000/0x800 = 14. With no program block size, first and end stay 0, nothing is
    // compared, and the result is true.
    Integer first = 0, end = 0;
    if (Boot) {
        end = t.ProgBlockSizeIwu > 0 ? t.EraseBlockSizeIwu * 2 / t.ProgBlockSizeIwu : 0;
    } else if (t.ProgBlockSizePcu > 0) {
        // Blocks counted in program-counter units from the start of program
        // memory, covering the application's range.
        const Int64 start = static_cast<Int64>(w.AppStart) - static_cast<Cardinal>(t.ProgMemVirtualStartPcu);
        first = static_cast<Integer>(start / t.ProgBlockSizePcu);
        end = first +
              static_cast<Integer>((static_cast<Int64>(w.AppMaxEnd) - w.AppStart + 1) / t.ProgBlockSizePcu);
    }
    const bool same = CompareBlocks(Boot, first, end);
    (Boot ? BootVerified : ProgVerified) = same;
    if (same) {
        AddResultLine(Boot ? "   ...boot memory verified OK" : "   ...program memory verified OK");
        Status(Boot ? "Boot memory verified OK" : "Program memory verified OK", true);
    } else {
        FView.Beep();
        AddResultLine(Boot ? "*****  BOOT MEMORY VERIFY ERROR:  *****"
                           : "*****  PROGRAM MEMORY VERIFY ERROR:  *****");
        ErrorStatus(Boot ? "Boot memory verify ERROR" : "Program memory verify ERROR", true);
    }
    AddResultLine("");
    return same;
}

// EndBlock is cut to the blocks that the read-back buffer has in use. Only the first differing
// word is reported, and the comparison ends there. With a block size of zero, the vectors are
// empty and every block compares equal.
bool TBootloaderHost::CompareBlocks(bool Boot, Integer FirstBlock, Integer EndBlock) {
    const Integer blockWords = std::max(CurrentTarget.ProgBlockSizeIwu, 0);
    const Integer readBack = Boot ? bkBootReadBack : bkProgReadBack;
    EndBlock = std::min(EndBlock, BlocksInUse(readBack));
    std::vector<Cardinal> got(static_cast<std::size_t>(blockWords)), should(got.size());
    for (Integer b = FirstBlock; b < EndBlock; ++b) {
        // The scratch words of a saved stub lie at the boot words they are for.
        const Integer expected = Boot && b < BootStubBlocks ? StubBlockKind(b) : Boot ? bkBootImage : bkProgImage;
        const Integer first = b * blockWords;
        Image.Buffers.GetWords(readBack, first, blockWords, got.data());
        Image.Buffers.GetWords(expected, first, blockWords, should.data());
        const auto differ = std::mismatch(got.begin(), got.end(), should.begin());
        if (differ.first == got.end()) continue;
        ReportMismatch(Boot, b, first + static_cast<Integer>(differ.first - got.begin()), expected);
        return false;
    }
    return true;
}

// Addresses are word × PCUs per word + region start. Example: block 2 of 128 words at 4 PCUs per
// word from 0x1000 starts at 0x1400. The device's block is dumped first, then the expected block.
void TBootloaderHost::ReportMismatch(bool Boot, Integer Block, Integer Word, Integer Expected) {
    const TDeviceTypeRec& t = CurrentTarget;
    const Integer readBack = Boot ? bkBootReadBack : bkProgReadBack;
    const Cardinal regionStart = RegionVirtualStart(readBack);
    const Cardinal pcu = static_cast<Cardinal>(t.PcuPerIwu);
    const Integer blockWord = Block * t.ProgBlockSizeIwu;
    ProgVerified = false;
    if (Boot)
        AddResultLine(Format(" Verify error in boot memory block starting at 0x%8.8X",
                             {static_cast<Cardinal>(blockWord) * pcu + regionStart}));
    else
        AddResultLine(" Verify error in programming block starting at: ");
    AddResultLine(Format("  Program word number: 0x%8.8x  Program counter address: 0x%8.8x",
                         {Word, static_cast<Cardinal>(Word) * pcu + regionStart}));
    const Cardinal should = Image.Buffers.GetWord(Expected, Word), got = Image.Buffers.GetWord(readBack, Word);
    if (Boot) {
        AddResultLine(Format("  Should be: 0x%8.8x  Read back: 0x%8.8x", {should, got}));
        AddResultLine("");
    } else {
        AddResultLine(Format("  Value should be: 0x%8.8x  Value read back: 0x%8.8x", {should, got}));
    }
    auto sink = [this](const String& Line) { AddResultLine(Line); };
    AddResultLine("Read from device");
    Rule(16);
    AddResultLine("");
    DumpBlock(Image.Buffers, readBack, blockWord, regionStart, t, sink);
    AddResultLine("Should be");
    Rule(9);
    AddResultLine("");
    DumpBlock(Image.Buffers, Expected, blockWord, regionStart, t, sink);
    AddResultLine("");
}

// Reads the configuration without hex lines. A read failure returns false and leaves
// ConfigVerified unchanged.
bool TBootloaderHost::VerifyConfigMemory() {
    const TDeviceTypeRec& t = CurrentTarget;
    AddResultLine("Verifying configuration memory...");
    Status("Verifying configuration memory...", true);
    if (!ReadRangeToHex(bkConfigImage, static_cast<Cardinal>(t.ConfigVirtualStartPcu), false,
                        static_cast<Cardinal>(t.ConfigVirtualEndPcu), false)) {
        FramedError("Unable to verify Configuration Memory in device due to communication problems", true);
        return false;
    }
    ConfigVerified = true;
    // The loop condition stops at the first differing word, so at most one configuration mismatch
    // is reported.
    for (Integer i = 0; i < t.ConfigCount && ConfigVerified; ++i) {
        const Cardinal should = Image.Buffers.GetWord(bkConfigImage, i);
        const Cardinal got = Image.Buffers.GetWord(bkConfigReadBack, i);
        if (should == got) continue;
        ConfigVerified = false;
        FView.Beep();
        AddResultLine("*****  CONFIGURATION MEMORY VERIFY ERROR:  *****");
        AddResultLine(Format("  Configuration word number: 0x%8.8x  Address: 0x%8.8x",
                             {i, static_cast<Cardinal>(t.ConfigVirtualStartPcu) +
                                     static_cast<Cardinal>(i) * static_cast<Cardinal>(t.PcuPerIwu)}));
        AddResultLine(Format("  Should be: 0x%8.8x  Read back: 0x%8.8x", {should, got}));
        ErrorStatus("Configuration memory verify ERROR", true);
    }
    if (ConfigVerified) {
        AddResultLine("   ...configuration memory verified OK");
        Status("Configuration memory verified OK", true);
    }
    AddResultLine("");
    return ConfigVerified;
}
