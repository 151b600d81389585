/*
 * Sizes the host's word buffers and keeps every word access inside each buffer's words in use.
 * Buffer maps a kind to its member array, and WordsInUse is that array's length less SpareWords.
 * GetWord and SetWord check the index against it, and the block calls clip their run through
 * InUse. A buffer that Allocate never sized is empty and has 0 words in use, so every read of it
 * gives BlankWord and every write to it is dropped.
 */
#include "host/image/MemoryBuffers.h"

#include <algorithm>

// Kinds not listed here, the read-back kinds among them, fall to the default and are always
// skipped.
bool TransferSkipped(Integer Kind, bool ProgMemChecked) {
    switch (Kind) {
    case bkProgImage:
    case bkBootImage:
        return !ProgMemChecked;
    case bkConfigImage:
    case bkScratch:
        return false;
    default:
        return true;
    }
}

namespace {
void Size(TDynamicIntArray& Buffer, Integer WordsInUse) {
    // The size is clamped to 0..MaxBufferWords before SpareWords is added, and assign fills with
    // 0, so the spare words start at 0. A size of -5 gives 4 elements and 0 words in use.
    Buffer.assign(static_cast<std::size_t>(std::clamp<Integer>(WordsInUse, 0, MaxBufferWords) + SpareWords), 0);
}
} // namespace

void TMemoryBuffers::Allocate(const TDeviceTypeRec& Target) {
    Size(ProgImage, Target.ProgMemSizeIwu);
    Size(ProgReadBack, Target.ProgMemSizeIwu);
    Size(BootImage, Target.BootMemSizeIwu);
    Size(BootReadBack, Target.BootMemSizeIwu);
    Size(Scratch, Target.EraseBlockSizeIwu);
    // Blanking covers only the words in use, so the spare words keep the 0 that Size gave them.
    for (Integer kind : {bkProgImage, bkProgReadBack, bkBootImage, bkBootReadBack, bkScratch}) ClearBuffer(kind);
    Size(ConfigImage, Target.ConfigCount);
    Size(ConfigReadBack, Target.ConfigCount);
    ClearBuffer(bkConfigImage);
    ClearBuffer(bkConfigReadBack);
}

const TDynamicIntArray* TMemoryBuffers::Buffer(Integer Kind) const {
    switch (Kind) {
    case bkProgImage:
        return &ProgImage;
    case bkConfigImage:
        return &ConfigImage;
    case bkProgReadBack:
        return &ProgReadBack;
    case bkConfigReadBack:
        return &ConfigReadBack;
    case bkBootImage:
        return &BootImage;
    case bkBootReadBack:
        return &BootReadBack;
    case bkScratch:
        return &Scratch;
    default:
        return nullptr;
    }
}

TDynamicIntArray* TMemoryBuffers::Buffer(Integer Kind) {
    // Forwards to the const overload, so the kind-to-buffer mapping is written once.
    return const_cast<TDynamicIntArray*>(static_cast<const TMemoryBuffers*>(this)->Buffer(Kind));
}

Integer TMemoryBuffers::WordsInUse(Integer Kind) const {
    const auto* b = Buffer(Kind);
    // The result never goes below 0: an empty array gives max(-4, 0) = 0.
    return b ? std::max<Integer>(static_cast<Integer>(b->size()) - SpareWords, 0) : 0;
}

void TMemoryBuffers::ClearBuffer(Integer Kind) {
    if (auto* b = Buffer(Kind))
        std::fill_n(b->begin(), WordsInUse(Kind), static_cast<Integer>(BlankWord));
}

Cardinal TMemoryBuffers::GetWord(Integer Kind, Integer Index) const {
    const auto* b = Buffer(Kind);
    // Bounding by the words in use rather than by the array size keeps the spare words out of
    // reach.
    if (!b || Index < 0 || Index >= WordsInUse(Kind)) return BlankWord;
    return static_cast<Cardinal>((*b)[static_cast<std::size_t>(Index)]);
}

bool TMemoryBuffers::SetWord(Integer Kind, Integer Index, Cardinal Value) {
    auto* b = Buffer(Kind);
    if (!b || Index < 0 || Index >= WordsInUse(Kind)) return false;
    (*b)[static_cast<std::size_t>(Index)] = static_cast<Integer>(Value);
    return true;
}

TMemoryBuffers::TInUse TMemoryBuffers::InUse(Integer Kind, Integer Index, Integer Count) const {
    const auto* b = Buffer(Kind);
    if (!b || Count <= 0) return {};
    // The arithmetic is done in Int64 so that Index + Count cannot overflow Integer. For example,
    // Index -2, Count 5 and 10 words in use give first 0 and end 3, which is Offset 2 and Count 3.
    const Int64 first = std::max<Int64>(Index, 0);
    const Int64 end = std::min<Int64>(static_cast<Int64>(Index) + Count, WordsInUse(Kind));
    // An empty result has null Words and Count 0, so the copies and all_of that use it do nothing.
    if (first >= end) return {};
    // The buffers are the host's own: a const read hands out the same words.
    auto* words = const_cast<Integer*>(b->data()) + first;
    return {words, static_cast<Integer>(first - Index), static_cast<Integer>(end - first)};
}

void TMemoryBuffers::GetWords(Integer Kind, Integer Index, Integer Count, Cardinal* Words) const {
    if (Count <= 0) return;
    // Words outside the words in use are set to BlankWord first; the copy then overwrites only the
    // clipped part, placed at its Offset in the caller's run.
    std::fill_n(Words, Count, BlankWord);
    const TInUse in = InUse(Kind, Index, Count);
    std::copy_n(in.Words, in.Count, Words + in.Offset);
}

void TMemoryBuffers::SetWords(Integer Kind, Integer Index, Integer Count, const Cardinal* Words) {
    const TInUse in = InUse(Kind, Index, Count);
    // Words + Offset skips the part of the caller's run that lies before word 0.
    std::copy_n(Words + in.Offset, in.Count, in.Words);
}

bool TMemoryBuffers::BlankWords(Integer Kind, Integer Index, Integer Count) const {
    const TInUse in = InUse(Kind, Index, Count);
    // An empty clipped range counts as blank.
    return std::all_of(in.Words, in.Words + in.Count,
                       [](Integer v) { return static_cast<Cardinal>(v) == BlankWord; });
}
