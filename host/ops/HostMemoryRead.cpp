// Reading device memory into the read-back buffers and the read-back hex
// lines: one region at a time, the Read and Make Manufacturing Image
// commands, the buffer dumps and the dump of the last answer.
#include "host/image/HexWriter.h"
#include "host/ops/BootCommands.h"
#include "host/ops/BootloaderHost.h"
#include "host/ops/MemoryDumps.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {

// The failure texts for Prog_ReadClick and Prod_MakeProductImageClick, one for each region. The
// first region that cannot be read picks the text.
const char* const UnableToReadConfig =
    "Unable to read Configuration Memory in device due to communication problems";
const char* const UnableToReadBoot = "Unable to read Boot Memory in device due to communication problems";
const char* const UnableToReadProgram =
    "Unable to read Program Memory in device due to communication problems";

} // namespace

// Asks the selected device for CountIwu words at Address, passing the configuration window's
// virtual start and end with the request. The result is true only for crAnswered, so a request
// that was sent but got no answer also counts as a failure. The answered words stay in FSelected's
// input payload for AnswerWords or InPayloadLE32 to pick up.
bool TBootloaderHost::ReadAnswered(Cardinal Address, Integer CountIwu) {
    const TDeviceTypeRec& t = CurrentTarget;
    return ReadMemory(FSelected, static_cast<Integer>(Address), CountIwu, t.ConfigVirtualStartPcu,
                      t.ConfigVirtualEndPcu)
               .Result == crAnswered;
}

// Tells the user about a failure before returning false: a beep, the device marked as failed, and
// a framed error naming DeviceIndex. Callers in this file then report their own text as well, so a
// failed block gives two messages.
bool TBootloaderHost::ReadDeviceBlock(Integer DeviceIndex, Cardinal Address, Integer CountIwu) {
    if (ReadAnswered(Address, CountIwu)) return true;
    FView.Beep();
    DeviceFailedToRespond();
    FramedError("+ + + Unable to read target" + IntToStr(DeviceIndex) + "! + + +", false);
    return false;
}

// Example: Count 30, ChunkWords 14 and PcuPerIwu 4 give reads of 14, 14 and 2 words at Address,
// Address+56 and Address+112. Words needs room for Count entries. The loop stops at the first
// chunk that gets no answer and reports nothing, so chunks read before it stay filled in.
bool TBootloaderHost::ReadWords(Cardinal Address, Integer Count, Cardinal* Words) {
    // An answer carries at most one chunk of words.
    const Cardinal pcu = static_cast<Cardinal>(CurrentTarget.PcuPerIwu);
    for (Integer done = 0; done < Count; done += ChunkWords) {
        const Integer n = std::min(ChunkWords, Count - done);
        if (!ReadAnswered(Address + static_cast<Cardinal>(done) * pcu, n)) return false;
        AnswerWords(n, Words + done);
    }
    return true;
}

// Reads from the answer now held for FSelected, so it must follow the read that filled that
// answer. With ActiveBytesPerIwu 3, words 0, 1 and 2 start at payload offsets 0, 3 and 6.
void TBootloaderHost::AnswerWords(Integer CountIwu, Cardinal* Words) const {
    // Word k of the answer lies at k x ActiveBytesPerIwu in its payload.
    for (Integer k = 0; k < CountIwu; ++k)
        Words[k] = InPayloadLE32(FSelected, k * CurrentTarget.ActiveBytesPerIwu);
}

// Always returns false, so a caller can end with "return ReportUnableToRead(...)".
bool TBootloaderHost::ReportUnableToRead(Cardinal Address, Integer Boxes) {
    ReportReadFailure(Format("Unable to read device: address 0x%8.8X", {Address}), Boxes);
    return false;
}

// Sets ReadFailure, which Prog_VerifyClick checks after each region. Boxes is how many times the
// same message box is shown, one after another. The config path asks for 2.
void TBootloaderHost::ReportReadFailure(const String& Text, Integer Boxes) {
    FView.Beep();
    ReadFailure = true;
    DeviceFailedToRespond();
    FramedError(Text, true);
    FView.HideProgress();
    for (Integer i = 0; i < Boxes; ++i)
        FView.MessageBox(Text, mkPlain, mbOKOnly);
}

// Start and End count only for boot and program memory, which are read over [Start, End) one
// program block per request. The config path makes one request for ConfigCount words at the
// configuration start. Show dumps the filled read-back buffer, and WriteLines adds hex lines to
// Image.ReadBackLines. ReadFailure is cleared first, so after a call it tells only about this
// call.
bool TBootloaderHost::ReadRangeToHex(Integer Kind, Cardinal Start, bool Show, Cardinal End, bool WriteLines) {
    TBusy busy(*this);
    const TDeviceTypeRec& t = CurrentTarget;
    ReadFailure = false;
    Hourglass(true);
    FView.SetProgressCaption("Reading firmware..");
    FView.ShowProgress();
    AddResultLine("");
    TdsProg* d = FSelected;

    // Configuration words are copied straight from the single answer into bkConfigReadBack. When
    // WriteLines is set, each word gets its own lines at the configuration's physical start.
    if (Kind == bkConfigImage) {
        const Cardinal config = static_cast<Cardinal>(t.ConfigVirtualStartPcu);
        if (!ReadDeviceBlock(FSelectedIndex, config, t.ConfigCount)) {
            ReportReadFailure(Format("Unable to read Config registers: address 0x%8.8X", {config}), 2);
            return false;
        }
        for (Integer i = 0; i < t.ConfigCount; ++i)
            Image.Buffers.SetWord(bkConfigReadBack, i, InPayloadLE32(d, i * t.ActiveBytesPerIwu));
        if (Show) DumpBuffer(bkConfigReadBack);
        for (Integer j = 0; j < t.ConfigCount && WriteLines; ++j)
            AddConfigWordLines(Image.ReadBackLines, static_cast<Cardinal>(t.ConfigPhysicalStartPcu), j,
                               Image.Buffers.GetWord(bkConfigReadBack, j));
        Hourglass(false);
        FView.HideProgress();
        return true;
    }

    // Any Kind other than the configuration and boot images is read as program memory.
    const bool boot = Kind == bkBootImage;
    const Integer readBack = boot ? bkBootReadBack : bkProgReadBack;
    const Cardinal regionVirtual =
        static_cast<Cardinal>(boot ? t.BootMemVirtualStartPcu : t.ProgMemVirtualStartPcu);
    const Cardinal regionPhysical =
        static_cast<Cardinal>(boot ? t.BootMemPhysicalStartPcu : t.ProgMemPhysicalStartPcu);
    // The dump-all option changes only the heading here; the range read is still Start..End either
    // way. A partial boot heading gives VirtToPhys(End) × BytesPerPcu, while a partial program
    // heading gives the image's highest physical program address rather than End.
    if (Checked(miOptionsDumpAllProgMem)) {
        AddResultLine(boot ? "Reading ALL PIC32 boot memory:" : "Reading ALL PIC32 Program memory:");
    } else if (boot) {
        const Cardinal upTo = VirtToPhys(End) * static_cast<Cardinal>(t.BytesPerPcu);
        AddResultLine(Format("Reading PART OF PIC32 boot memory up to Physical address : 0x%8.8x", {upTo}));
        AddResultLine(Format("           Virtual address : 0x%8.8x", {PhysToKseg1(upTo)}));
    } else {
        const Cardinal upTo = Image.Buffers.HighestPhysProgAddress;
        AddResultLine(
            Format("Reading PART OF PIC32 Program, memory up to Physical address : 0x%8.8x", {upTo}));
        AddResultLine(Format("           Virtual address : 0x%8.8x", {PhysToKseg0(upTo)}));
    }

    THexLineWriter writer;
    writer.LastUpperAddress = 0;
    // These are clamped to at least 1. That keeps the word index, the bytes per line and the loop
    // step from dividing by zero, and it keeps a zero step from leaving the loop stuck.
    const Integer pcuPerIwu = std::max(t.PcuPerIwu, 1);
    const Integer bytesPerIwu = std::max(t.BytesPerIwu, 1);
    const Integer active = t.ActiveBytesPerIwu;
    const Cardinal step = static_cast<Cardinal>(std::max(t.ProgBlockSizePcu, 1));
    std::vector<Cardinal> words(static_cast<std::size_t>(std::max(t.ProgBlockSizeIwu, 0)));
    // The address is 64-bit, so adding a step near the top of the 32-bit range cannot wrap back
    // below End and repeat forever.
    for (UInt64 address = Start; address < End; address += step) {
        const Cardinal a = static_cast<Cardinal>(address);
        if (!ReadDeviceBlock(FSelectedIndex, a, t.ProgBlockSizeIwu)) return ReportUnableToRead(a, 1);
        AnswerWords(t.ProgBlockSizeIwu, words.data());
        // The block's word index in the read-back buffer. Example: region start 0x1000, a = 0x1200
        // and 4 PCUs per word give word 128. The progress figure that follows is worked out in 64
        // bits; End > Start holds inside the loop, so it never divides by zero.
        const Integer firstWord =
            static_cast<Integer>((a - regionVirtual) / static_cast<Cardinal>(pcuPerIwu));
        // The share of the region read so far.
        FView.SetProgress(static_cast<Integer>((address - Start) * 100 / (static_cast<UInt64>(End) - Start)));

        // The answer's bytes, for the hex lines only.
        Byte payload[PayloadSize];
        // The payload is copied only when lines are wanted. Otherwise it is never read.
        for (Integer i = 0; WriteLines && i < PayloadSize; ++i)
            payload[i] = static_cast<Byte>(d->InPayload->Elements[i]);
        // The last payload byte this answer filled, clipped to the payload. Example: InLen 10 with
        // 4 active bytes gives byte 39.
        const Integer lastByte = std::min(d->InLen->GetValue() * active - 1, PayloadSize - 1);
        // The payload bytes behind one 16-byte hex line. Example: 3 active bytes per 4-byte word
        // gives 12.
        const Integer perLine = active * 16 / bytesPerIwu;
        Integer w = firstWord;
        // Example: a 64-word block with 4 bytes per word gives 16 lines. w moves 4 words each
        // line, so phys moves 16 bytes each line.
        for (Integer line = 0; WriteLines && line < t.ProgBlockSizeIwu / bytesPerIwu; ++line) {
            const Integer from = perLine * line;
            const Integer to = std::min(from + perLine - 1, lastByte);
            const Cardinal phys = static_cast<Cardinal>(bytesPerIwu * w) + regionPhysical;
            // A line is skipped when the answer has no bytes left for it. In boot memory, a line
            // at or above the configuration's physical start is also skipped, since configuration
            // words get their own lines.
            if (to >= from && from < PayloadSize &&
                (!boot || phys < static_cast<Cardinal>(t.ConfigPhysicalStartPcu)))
                writer.WritePayloadLine(Image.ReadBackLines, payload + from, to - from + 1, phys, t);
            w += 16 / bytesPerIwu;
        }
        // Every block's words are stored at firstWord, whether or not lines were written.
        Image.Buffers.SetWords(readBack, firstWord, t.ProgBlockSizeIwu, words.data());
    }
    if (boot) NoteBootRead();
    Hourglass(false);
    FView.HideProgress();
    if (Show) DumpBuffer(readBack);
    return true;
}

// Configuration memory is always read. Boot memory and then the application's address window are
// read only with the program-memory option. The boot read-back buffer is not cleared here. The
// first failure ends the command, and the end-of-file record is added only when every read
// succeeds.
void TBootloaderHost::Prog_ReadClick() {
    TCommand command(*this);
    if (command.Refused()) return;
    const TDeviceTypeRec& t = CurrentTarget;
    Hourglass(true);
    Image.ReadBackLines.Clear();
    Image.Buffers.ClearBuffer(bkProgReadBack);
    Image.Buffers.ClearBuffer(bkConfigReadBack);
    FView.ClearRomMemo();
    AddResultLine("Reading memory from device...");
    AddResultLine("");
    // Returns void, so "return failed(...)" both reports the failure and ends the click.
    auto failed = [this](const char* Text) {
        DeviceFailedToRespond();
        AddResultLine("");
        Rule(88);
        AddResultLine(Text);
        AddResultLine("");
        Rule(88);
        Hourglass(false);
        AddResultLine("");
    };
    if (!ReadRangeToHex(bkConfigImage, static_cast<Cardinal>(t.ConfigVirtualStartPcu), true,
                        static_cast<Cardinal>(t.ConfigVirtualEndPcu)))
        return failed(UnableToReadConfig);
    if (Checked(miOptionsProgMem)) {
        if (!ReadRangeToHex(bkBootImage, static_cast<Cardinal>(t.BootMemVirtualStartPcu), true,
                            static_cast<Cardinal>(t.BootMemVirtualEndPcu)))
            return failed(UnableToReadBoot);
        const TDeviceAddressWindow& w = Image.Buffers.AddressWindow;
        if (!ReadRangeToHex(bkProgImage, w.AppStart, true, w.AppMaxEnd)) return failed(UnableToReadProgram);
        Status("");
    }
    Image.ReadBackLines.Add(HexEndOfFile);
    Hourglass(false);
}

// Reads configuration, boot and the whole of program memory, not just the application window. It
// has the view save the lines as a hex file, then clears all read-back lines and buffers. Both
// options are forced on for the reads and put back to their earlier states on either exit.
void TBootloaderHost::Prod_MakeProductImageClick() {
    TCommand command(*this);
    if (command.Refused()) return;
    const TDeviceTypeRec& t = CurrentTarget;
    const bool show = Checked(miTestShowProdImageMemory);
    Hourglass(true);
    auto clearAll = [this] {
        Image.ReadBackLines.Clear();
        Image.Buffers.ClearBuffer(bkProgReadBack);
        Image.Buffers.ClearBuffer(bkBootReadBack);
        Image.Buffers.ClearBuffer(bkConfigReadBack);
    };
    clearAll();
    FView.ClearRomMemo();
    AddResultLine("Reading memory from device...");
    AddResultLine("");
    const bool dumpAll = Checked(miOptionsDumpAllProgMem);
    const bool progMem = Checked(miOptionsProgMem);
    FView.SetMenuChecked(miOptionsDumpAllProgMem, true);
    FView.SetMenuChecked(miOptionsProgMem, true);
    const char* failure = nullptr;
    if (!ReadRangeToHex(bkConfigImage, static_cast<Cardinal>(t.ConfigVirtualStartPcu), show,
                        static_cast<Cardinal>(t.ConfigVirtualEndPcu)))
        failure = UnableToReadConfig;
    else if (!ReadRangeToHex(bkBootImage, static_cast<Cardinal>(t.BootMemVirtualStartPcu), show,
                             static_cast<Cardinal>(t.BootMemVirtualEndPcu)))
        failure = UnableToReadBoot;
    else if (!ReadRangeToHex(bkProgImage, static_cast<Cardinal>(t.ProgMemVirtualStartPcu), show,
                             static_cast<Cardinal>(t.ProgMemVirtualEndPcu)))
        failure = UnableToReadProgram;
    if (failure) {
        DeviceFailedToRespond();
        FramedError(failure, true);
        FView.SetMenuChecked(miOptionsDumpAllProgMem, dumpAll);
        FView.SetMenuChecked(miOptionsProgMem, progMem);
        Hourglass(false);
        return;
    }
    Status("");
    Image.ReadBackLines.Add(HexEndOfFile);
    FView.SetMenuChecked(miOptionsDumpAllProgMem, dumpAll);
    FView.SetMenuChecked(miOptionsProgMem, progMem);
    Hourglass(false);
    // Saving comes before clearAll, because clearAll empties the lines being saved.
    FView.SaveHexFile();
    clearAll();
}

// Passes the dump-all option on and sends each line to the results.
void TBootloaderHost::DumpBuffer(Integer Kind) {
    ::DumpBuffer(Image.Buffers, Kind, CurrentTarget, Checked(miOptionsDumpAllProgMem),
                 [this](const String& Line) { AddResultLine(Line); });
}

// Dumps the image buffers, not the read-back buffers.
void TBootloaderHost::Prog_DumpBuffersClick() {
    TCommand command(*this);
    if (command.Refused()) return;
    DumpBuffer(bkBootImage);
    DumpBuffer(bkProgImage);
    DumpBuffer(bkConfigImage);
}

// Does nothing when no device is selected. The payload is shown 16 bytes to a line, with a
// character column where bytes from 32 to 127 appear as themselves and any other byte appears as
// '.'.
void TBootloaderHost::DumpResponse() {
    TdsProg* d = FSelected;
    if (!d) return;
    AddResultLine("");
    AddResultLine("Response from device: Input Report");
    Rule(34);
    for (auto [name, value] : {std::pair<const char*, Integer>{"CmdResponse", d->CmdResponse->GetValue()},
                               {"InLen", d->InLen->GetValue()},
                               {"InAddress", d->InAddress->GetValue()}})
        AddResultLine(Format("%s = %d = 0x%2.2x", {name, value, value}));
    AddResultLine("InPayload[] array as bytes:");
    AddResultLine("");
    const Integer* bytes = d->InPayload->Elements;
    for (Integer offset = 0; offset < PayloadSize; offset += 16) {
        String line = Format("0x%6.6X: ", {offset}) + "  ";
        String chars;
        for (Integer i = 0; i < 16; ++i) {
            const Integer b = bytes[offset + i] & 0xFF;
            line += Format("%2.2x ", {b});
            chars += b >= 32 && b <= 127 ? static_cast<char>(b) : '.';
        }
        AddResultLine(line + "  " + chars);
    }
}
