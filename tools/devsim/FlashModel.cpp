/*
 * Models the target's flash as word arrays, one per memory region, reachable through virtual
 * mappings, through the physical address and through its KSEG0/KSEG1 forms. Each access first
 * translates an address with ToPhysical and then finds the region and word index with
 * LocatePhysical. Erase and program follow flash rules: erase sets whole blocks to BlankWord,
 * programming can only clear bits, and both refuse blocks that overlap the bootloader's protected
 * range. The same model is written out as Intel HEX and receives a factory image: bootloader code,
 * a boot stub with its copy, and configuration words.
 */
#include "tools/devsim/FlashModel.h"

#include <algorithm>
#include <cstdio>

namespace devsim {

// Regions are added in this order: program, boot, then configuration if it is separate;
// InstallFactoryImage relies on configuration being last. Each region starts with SizePcu /
// PcuPerIwu words, all BlankWord, plus a mapping from its virtual start.
TFlashModel::TFlashModel(const TSimTarget& Target, const TSimWindow& Window)
    : FTarget(Target), FWindow(Window) {
    ValidateSimTarget(FTarget);
    const Cardinal pcu = FTarget.PcuPerIwu;
    auto add = [&](const char* name, Cardinal phys, Cardinal virt, Cardinal size, Cardinal fill) {
        FRegions.push_back({name, phys, virt, size, std::vector<Cardinal>(size / pcu, fill)});
        FMappings.push_back({virt, phys, size});
    };
    add("program", FTarget.ProgMemPhysicalStartPcu, FTarget.ProgMemVirtualStartPcu, FTarget.ProgMemSizePcu,
        BlankWord);
    add("boot", FTarget.BootMemPhysicalStartPcu, FTarget.BootMemVirtualStartPcu, FTarget.BootMemSizePcu,
        BlankWord);
    if (FTarget.ConfigCount > 0) {
        const Cardinal size = FTarget.ConfigCount * pcu;
        const Cardinal first = FTarget.ConfigPhysicalStartPcu, last = first + size - 1;
        bool inside = false;
        for (const auto& r : FRegions)
            inside = inside || (r.ContainsPhysical(first) && r.ContainsPhysical(last));
        if (inside) {
            // The configuration words are part of a flash memory (as on the
            // chip, at the top of boot flash): only their virtual range is new.
            FMappings.push_back({FTarget.ConfigVirtualStartPcu, first, size});
        } else {
            add("configuration", first, FTarget.ConfigVirtualStartPcu, size, BlankWord);
            // A separate configuration memory starts with the target's blank values in its first
            // four words; any further words stay BlankWord.
            for (Cardinal i = 0; i < 4 && i < FTarget.ConfigCount; ++i)
                FRegions.back().Words[i] = FTarget.ConfigRegBlank[i];
        }
    }
    // The protected range is the bootloader window in physical addresses. If either end is
    // unmapped, or the ends are reversed, the range keeps its initial values.
    const auto ps = ToPhysical(FWindow.BootloaderStart), pe = ToPhysical(FWindow.BootloaderEnd);
    if (ps && pe && *ps <= *pe) {
        FProtectedStart = *ps;
        FProtectedEnd = *pe;
    }
}

// The first region containing the address wins. With PhysicalStart 0x1D000000 and PcuPerIwu 4,
// address 0x1D000010 gives word 4.
std::optional<TFlashModel::TLocation> TFlashModel::LocatePhysical(Cardinal Physical) const {
    for (std::size_t i = 0; i < FRegions.size(); ++i)
        if (FRegions[i].ContainsPhysical(Physical))
            return TLocation{i, (Physical - FRegions[i].PhysicalStart) / FTarget.PcuPerIwu};
    return std::nullopt;
}

// The unsigned subtraction tests both bounds at once: an address below VirtualStart wraps to a
// huge value and fails the < SizePcu test. Mappings are tried first, then the address as a
// physical one, then with its top three bits cleared, so 0xBD000000 becomes 0x1D000000.
std::optional<Cardinal> TFlashModel::ToPhysical(Cardinal Address) const {
    for (const auto& m : FMappings)
        if (Address - m.VirtualStart < m.SizePcu) return m.PhysicalStart + (Address - m.VirtualStart);
    if (LocatePhysical(Address)) return Address;
    // The chip reaches each physical address through its KSEG0/KSEG1 windows too.
    const Cardinal phys = Address & 0x1FFFFFFF;
    if (LocatePhysical(phys)) return phys;
    return std::nullopt;
}

std::optional<TFlashModel::TLocation> TFlashModel::Locate(Cardinal Address) const {
    const auto phys = ToPhysical(Address);
    return phys ? LocatePhysical(*phys) : std::nullopt;
}

// An unmapped address is never protected.
bool TFlashModel::IsProtected(Cardinal Address) const {
    const auto phys = ToPhysical(Address);
    return phys && *phys >= FProtectedStart && *phys <= FProtectedEnd;
}

// An unmapped address reads as BlankWord instead of failing.
Cardinal TFlashModel::ReadWord(Cardinal Address) const {
    const auto loc = Locate(Address);
    return loc ? FRegions[loc->Region].Words[loc->Word] : BlankWord;
}

// Stops at the end of the start address's region, so fewer than Count words can come back, and
// none for an unmapped address.
std::vector<Cardinal> TFlashModel::ReadWords(Cardinal Address, Cardinal Count) const {
    std::vector<Cardinal> out;
    const auto loc = Locate(Address);
    if (!loc) return out;
    const auto& words = FRegions[loc->Region].Words;
    for (std::size_t i = loc->Word; i < words.size() && out.size() < Count; ++i)
        out.push_back(words[i]);
    return out;
}

// Replaces the word outright, ignoring the flash bit rule and the protected range; it raises only
// for an unmapped address.
void TFlashModel::WriteWord(Cardinal Address, Cardinal Value) {
    const auto loc = Locate(Address);
    if (!loc) throw EDevSimError(Format("No memory at address 0x%8.8X.", {Address}));
    FRegions[loc->Region].Words[loc->Word] = Value;
}

// The start is rounded down to a block boundary within its region: with block 0x1000, offset
// 0x1234 starts at 0x1000. Blocks overlapping the protected range are refused and skipped, and
// once past the region's end all remaining blocks count as refused. An unmapped address refuses
// all Count blocks, and Count 0 changes nothing.
TEraseResult TFlashModel::EraseBlocks(Cardinal Address, Cardinal Count) {
    TEraseResult result;
    const auto phys = ToPhysical(Address);
    const auto loc = phys ? LocatePhysical(*phys) : std::nullopt;
    if (!loc) {
        result.Refused = Count;
        return result;
    }
    auto& region = FRegions[loc->Region];
    const Cardinal block = FTarget.EraseBlockSizePcu;
    const UInt64 firstOffset = (*phys - region.PhysicalStart) / block * block;
    for (Cardinal n = 0; n < Count; ++n) {
        const UInt64 offset = firstOffset + UInt64(n) * block;
        if (offset >= region.SizePcu) {
            result.Refused += Count - n; // past the end of this memory
            break;
        }
        const UInt64 first = region.PhysicalStart + offset, last = first + block - 1;
        if (first <= FProtectedEnd && last >= FProtectedStart) {
            ++result.Refused;
            continue;
        }
        const std::size_t w0 = offset / FTarget.PcuPerIwu;
        // min handles a last block cut short by the end of the region.
        const std::size_t w1 = std::min<std::size_t>(region.Words.size(), w0 + block / FTarget.PcuPerIwu);
        for (std::size_t w = w0; w < w1; ++w)
            region.Words[w] = BlankWord;
        ++result.Erased;
    }
    return result;
}

// The whole write is refused, with nothing changed, if it runs past its region or touches the
// protected range. Otherwise each word is ANDed with its data: 0xFFFF00FF programmed with
// 0x0000FFFF becomes 0x000000FF. That differs from the data, so the result is prNotErased, and the
// word stays changed.
TProgramResult TFlashModel::ProgramWords(Cardinal Address, const std::vector<Cardinal>& Data) {
    const auto phys = ToPhysical(Address);
    const auto loc = phys ? LocatePhysical(*phys) : std::nullopt;
    if (!loc) return prNoMemory;
    auto& region = FRegions[loc->Region];
    if (loc->Word + Data.size() > region.Words.size()) return prNoMemory;
    const UInt64 first = region.PhysicalStart + UInt64(loc->Word) * FTarget.PcuPerIwu;
    const UInt64 last = first + UInt64(Data.size()) * FTarget.PcuPerIwu - 1;
    if (!Data.empty() && first <= FProtectedEnd && last >= FProtectedStart) return prProtected;
    bool ok = true;
    for (std::size_t i = 0; i < Data.size(); ++i) {
        Cardinal& w = region.Words[loc->Word + i];
        w &= Data[i];
        ok = ok && w == Data[i];
    }
    return ok ? prOk : prNotErased;
}

// Steps one word at a time from Start through End inclusive, skips unmapped addresses, and returns
// the physical address of the first non-blank word. The 64-bit counter keeps the loop from
// wrapping when End is near 0xFFFFFFFF.
std::optional<Cardinal> TFlashModel::FirstNonBlank(Cardinal Start, Cardinal End) const {
    for (UInt64 a = Start; a <= End; a += FTarget.PcuPerIwu) {
        const auto phys = ToPhysical(static_cast<Cardinal>(a));
        if (!phys) continue;
        const auto loc = LocatePhysical(*phys);
        if (loc && FRegions[loc->Region].Words[loc->Word] != BlankWord) return *phys;
    }
    return std::nullopt;
}

namespace {

// FUpper holds the upper 16 address bits last announced, so a type 4 extended linear address
// record is written only when they change. FUpper starts at 0, so data below 64 KiB needs no such
// record.
class THexWriter {
public:
    explicit THexWriter(std::ostream& Out) : FOut(Out) {}

    void Data(UInt64 Address, const Byte* Bytes, std::size_t Count) {
        if (Address + Count - 1 > 0xFFFFFFFFull)
            throw EDevSimError("Memory above 4 GiB cannot be written as Intel HEX.");
        const Cardinal upper = static_cast<Cardinal>(Address >> 16);
        if (upper != FUpper) {
            const Byte ext[2] = {static_cast<Byte>(upper >> 8), static_cast<Byte>(upper)};
            Record(0, 4, ext, 2);
            FUpper = upper;
        }
        Record(static_cast<Word>(Address), 0, Bytes, Count);
    }
    void End() { Record(0, 1, nullptr, 0); }

private:
    // The checksum is the two's complement of the byte sum of the count, both offset bytes, the
    // type and the data. For example, count 2, offset 0, type 4 and data 1D 00 sum to 0x23, giving
    // 0xDD.
    void Record(Word Offset, Byte Type, const Byte* Bytes, std::size_t Count) {
        Byte sum = static_cast<Byte>(Count + (Offset >> 8) + Offset + Type);
        char buf[16];
        std::snprintf(buf, sizeof buf, ":%02X%04X%02X", static_cast<unsigned>(Count), Offset, Type);
        FOut << buf;
        for (std::size_t i = 0; i < Count; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", Bytes[i]);
            FOut << buf;
            sum = static_cast<Byte>(sum + Bytes[i]);
        }
        std::snprintf(buf, sizeof buf, "%02X\n", static_cast<Byte>(-sum));
        FOut << buf;
    }

    std::ostream& FOut;
    Cardinal FUpper = 0;
};

} // namespace

// A region's byte address is its physical start times BytesPerPcu, and each word's bytes go out
// low byte first. Lines end on 16-byte boundaries, so a region starting at an address ending in 8
// begins with an 8-byte line. Lines that are all 0xFF are left out, so blank flash adds no
// records.
void TFlashModel::WriteIntelHex(std::ostream& Out) const {
    THexWriter hex(Out);
    const Cardinal bytesPerWord = FTarget.BytesPerIwu();
    for (const auto& region : FRegions) {
        const UInt64 base = UInt64(region.PhysicalStart) * FTarget.BytesPerPcu;
        const UInt64 size = UInt64(region.Words.size()) * bytesPerWord;
        auto byteAt = [&](UInt64 i) {
            return static_cast<Byte>(region.Words[i / bytesPerWord] >> (8 * (i % bytesPerWord)));
        };
        // Records never cross a 16-byte boundary, so none crosses 64 KiB.
        for (UInt64 i = 0; i < size;) {
            const UInt64 next = std::min(size, (base + i) / 16 * 16 + 16 - base);
            Byte line[16];
            bool blank = true;
            for (UInt64 j = i; j < next; ++j) {
                line[j - i] = byteAt(j);
                blank = blank && line[j - i] == 0xFF;
            }
            if (!blank) hex.Data(base + i, line, next - i);
            i = next;
        }
    }
    hex.End();
}

// The copy sits 0x1400 bytes, converted to PCUs, below the top of program memory and spans two
// program blocks. There is no copy when program memory is smaller than that offset or the span
// falls outside the bootloader window.
std::optional<Cardinal> BootStubCopyAddress(const TFlashModel& Flash) {
    const TSimTarget& t = Flash.Target();
    const Cardinal offset = 0x1400 / t.BytesPerPcu;
    if (t.ProgMemSizePcu < offset) return std::nullopt;
    const Cardinal a = t.ProgMemVirtualStartPcu + t.ProgMemSizePcu - offset;
    const Cardinal b = a + 2 * t.ProgBlockSizePcu - 1;
    const TSimWindow& w = Flash.Window();
    if (a < w.BootloaderStart || b > w.BootloaderEnd) return std::nullopt;
    return a;
}

// Writes through WriteWord, so the protected range does not stop it.
void InstallFactoryImage(TFlashModel& Flash, const std::vector<Cardinal>& Stub) {
    const TSimTarget& t = Flash.Target();
    const TSimWindow& w = Flash.Window();
    const Cardinal step = t.PcuPerIwu;
    // The bootloader's code: 24 KiB of made-up instruction words from the
    // bottom of its window (never blank, so a read of them shows data).
    Cardinal seed = 0x1234567;
    for (UInt64 a = w.BootloaderStart, n = 0; a <= w.BootloaderEnd && n < 0x6000 / t.BytesPerIwu();
         a += step, ++n) {
        // The fixed seed makes the code the same on every run, and the mask clears the top bit of
        // each word.
        seed = seed * 1103515245u + 12345u;
        if (Flash.IsMapped(static_cast<Cardinal>(a)))
            Flash.WriteWord(static_cast<Cardinal>(a), seed & 0x7FFFFFFF);
    }
    // The boot stub: load the bootloader's start address and jump there.
    std::vector<Cardinal> stub = Stub;
    // The default stub carries the upper and lower halves of BootloaderStart in its first two
    // words.
    if (stub.empty())
        stub = {0x3C1A0000 | (w.BootloaderStart >> 16), 0x375A0000 | (w.BootloaderStart & 0xFFFF), 0x03400008,
                0x00000000};
    // The stub must fit the two program blocks of its copy, counted in words.
    const UInt64 copyWords = 2 * static_cast<UInt64>(t.ProgBlockSizePcu) / step;
    if (stub.size() > copyWords)
        throw EDevSimError(Format("A boot stub of %d words does not fit the %d words of its copy.",
                                  {static_cast<Integer>(stub.size()), static_cast<Integer>(copyWords)}));
    const auto copy = BootStubCopyAddress(Flash);
    for (Cardinal i = 0; i < stub.size(); ++i) {
        Flash.WriteWord(t.BootMemVirtualStartPcu + i * step, stub[i]);
        if (copy) Flash.WriteWord(*copy + i * step, stub[i]);
    }
    // Configuration words that live in flash carry the values the bootloader
    // was built with; a separate configuration memory keeps its blank values.
    if (t.ConfigCount > 0 && Flash.Regions().back().Name != "configuration") {
        const Cardinal config[4] = {0xFFFFFF00, 0xFFF8F95B, 0xFF74CE5B, 0x7FFFFFF3};
        for (Cardinal i = 0; i < t.ConfigCount && i < 4; ++i)
            Flash.WriteWord(t.ConfigVirtualStartPcu + i * step, config[i]);
    }
}

} // namespace devsim
