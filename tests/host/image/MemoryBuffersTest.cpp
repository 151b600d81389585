/*
 * Checks the word buffers that a target's memory sizes produce. Each buffer is sized from the
 * target plus four spare words after the words in use. The words in use start blank and the spares
 * start at zero. Every word access, clear and blank test stays inside the words in use. The
 * address conversions and the buffer kinds a transfer skips are checked too.
 */
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

using imagetest::Pic32Target;

TEST(MemoryBuffers, SizesComeFromTheTargetWithFourSpareWords) {
    TMemoryBuffers b;
    const TDeviceTypeRec t = Pic32Target();
    b.Allocate(t);
    // Pic32Target gives 0x20000 program words, so the buffer holds 0x20004 entries.
    EXPECT_EQ(b.ProgImage.size(), 0x20000u + 4);
    EXPECT_EQ(b.ProgReadBack.size(), 0x20000u + 4);
    EXPECT_EQ(b.BootImage.size(), 0xC00u + 4);
    EXPECT_EQ(b.BootReadBack.size(), 0xC00u + 4);
    EXPECT_EQ(b.Scratch.size(), 1024u + 4);
    EXPECT_EQ(b.ConfigImage.size(), 4u + 4);
    EXPECT_EQ(b.ConfigReadBack.size(), 4u + 4);
    EXPECT_EQ(b.WordsInUse(bkBootImage), 0xC00);
    // Kind 6 names no buffer, so it reports zero words in use.
    EXPECT_EQ(b.WordsInUse(6), 0);
    for (Integer kind : {0, 1, 4, 5, 8, 9, 10}) {
        const TDynamicIntArray& buf = *b.Buffer(kind);
        const std::size_t used = buf.size() - 4;
        EXPECT_EQ(static_cast<Cardinal>(buf[0]), BlankWord) << kind;
        EXPECT_EQ(static_cast<Cardinal>(buf[used - 1]), BlankWord) << kind;
        for (std::size_t i = used; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0) << kind;
    }
    // Kind 2 has no buffer, so Buffer returns null for it, although kinds around it do have
    // buffers.
    EXPECT_EQ(b.Buffer(2), nullptr);
}

TEST(MemoryBuffers, ClearingBlanksOnlyTheWordsInUse) {
    TMemoryBuffers b;
    b.Allocate(Pic32Target());
    for (auto& w : b.BootImage) w = 0x12345678;
    b.ProgImage[5] = 0;
    b.ClearBuffer(bkBootImage);
    const std::size_t used = b.BootImage.size() - 4;
    EXPECT_EQ(static_cast<Cardinal>(b.BootImage[used - 1]), BlankWord);
    EXPECT_EQ(b.BootImage[used], 0x12345678); // spare words are never cleared
    b.ClearBuffer(6);                          // names no buffer: nothing changes
    EXPECT_EQ(b.ProgImage[5], 0);
}

TEST(MemoryBuffers, WordAccessIsBoundedByTheWordsInUse) {
    TMemoryBuffers b;
    b.Allocate(Pic32Target());
    const Integer used = b.WordsInUse(bkConfigImage);
    EXPECT_TRUE(b.SetWord(bkConfigImage, used - 1, 0xA5A5A5A5));
    EXPECT_EQ(b.GetWord(bkConfigImage, used - 1), 0xA5A5A5A5u);
    // The spare words are out of reach: blank to a read, untouched by a write.
    EXPECT_FALSE(b.SetWord(bkConfigImage, used, 1));
    EXPECT_EQ(b.ConfigImage[static_cast<std::size_t>(used)], 0);
    EXPECT_EQ(b.GetWord(bkConfigImage, used), BlankWord);
    EXPECT_FALSE(b.SetWord(bkConfigImage, -1, 1));
    EXPECT_FALSE(b.SetWord(7, 0, 1));
    EXPECT_EQ(b.GetWord(3, 0), BlankWord);

    // Runs of words that reach over either end: only the words in use are
    // written, the rest reads blank.
    const Cardinal in[4] = {1, 2, 3, 4};
    // Starting two words before the end, 1 and 2 land in the last two words in use, and 3 and 4
    // are dropped.
    b.SetWords(bkConfigImage, used - 2, 4, in);
    // Starting at -1, the first value is dropped and 2 lands in word 0, which the read of word 0
    // below returns.
    b.SetWords(bkConfigImage, -1, 2, in);
    Cardinal out[4];
    b.GetWords(bkConfigImage, used - 2, 4, out);
    EXPECT_EQ(std::vector<Cardinal>(out, out + 4), (std::vector<Cardinal>{1, 2, BlankWord, BlankWord}));
    EXPECT_EQ(b.ConfigImage[static_cast<std::size_t>(used)], 0);
    EXPECT_EQ(b.GetWord(bkConfigImage, 0), 2u);
    // The run from used - 1 takes in the 2 written there, so it is not blank.
    EXPECT_FALSE(b.BlankWords(bkConfigImage, used - 1, 4));
    EXPECT_TRUE(b.BlankWords(bkConfigImage, used, 4));
    b.GetWords(3, 0, 2, out);
    EXPECT_EQ(out[1], BlankWord);
}

TEST(MemoryBuffers, SizesOutsideTheHostsRangeAreBounded) {
    TDeviceTypeRec t = Pic32Target();
    // A negative size gives no words in use, which leaves only the four spare words.
    t.ProgMemSizeIwu = -5;
    t.BootMemSizeIwu = 0x7FFFFFFF;
    TMemoryBuffers b;
    b.Allocate(t);
    EXPECT_EQ(b.ProgImage.size(), 4u);
    // An oversized request is capped at MaxBufferWords words in use.
    EXPECT_EQ(b.BootImage.size(), static_cast<std::size_t>(MaxBufferWords) + 4);
}

TEST(MemoryBuffers, AddressConversions) {
    // Converting to physical drops the top three bits, so 0x9D000000 becomes 0x1D000000; Kseg0
    // adds 0x80000000 and Kseg1 adds 0xA0000000.
    EXPECT_EQ(VirtToPhys(0x9D000000), 0x1D000000u);
    EXPECT_EQ(VirtToPhys(0xBFC02FF0), 0x1FC02FF0u);
    EXPECT_EQ(PhysToKseg0(0x1D000000), 0x9D000000u);
    EXPECT_EQ(PhysToKseg1(0x1FC00000), 0xBFC00000u);
}

TEST(MemoryBuffers, TransferSkipTest) {
    for (bool progMem : {true, false}) {
        // Program and boot buffers are skipped only when progMem is false, while config and
        // scratch are never skipped.
        EXPECT_EQ(TransferSkipped(bkProgImage, progMem), !progMem);
        EXPECT_EQ(TransferSkipped(bkBootImage, progMem), !progMem);
        EXPECT_FALSE(TransferSkipped(bkConfigImage, progMem));
        EXPECT_FALSE(TransferSkipped(bkScratch, progMem));
        // Kinds 4, 5 and 9 have buffers yet are always skipped, as are 2, 11 and -1.
        for (Integer kind : {2, 4, 5, 9, 11, -1}) EXPECT_TRUE(TransferSkipped(kind, progMem));
    }
}
