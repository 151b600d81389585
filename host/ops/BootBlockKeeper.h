#pragma once
// TBootBlockKeeper: the rule that keeps a device able to start its
// bootloader, for one operation. No device, no view and no buffer of the
// host's are in it: the host tells it what was sent and seen, and asks it
// what to do next.
//
// The first erase block of boot memory is a few program rows; the first two
// (the stub rows) hold the boot stub, the jump to the bootloader that the
// device runs at reset. Erasing the application erases that block too, so
// the operation first reads the device's own copy of its stub (two rows in
// program flash) and writes it back. A keeper is made when an operation
// begins and dropped when it ends, whatever way: what it knows is what this
// operation saw, of this device, and nothing older.
//
//   known  what a row holds: unknown, blank, kept (what it must hold) or
//          other. An erase sent makes every row unknown, an answered one
//          blank; a write makes its row unknown; only a read tells kept or
//          other. A read that got no answer tells nothing.
//   meant  what a row must hold: the image's row where the device answered
//          the image's words as programmed in this operation, else (stub
//          rows) the device's copy. A stub row that holds either of the two
//          is kept: both give the device a reset entry. An image row counts
//          only where the image has data; a blank row is never taken for it.
//   owed   the rows the keeper answers for: the stub rows, and every row
//          the operation programmed from the image and then saw erased.
//
// Next answers the host's next step. It
//   - takes none before the operation sent an erase or a write to the block;
//   - reads every owed row it does not know;
//   - erases the block only for a row a read showed holding something else,
//     only with this operation's copy of the stub and never while an owed
//     row could not be read, and writes every owed row back afterwards;
//   - writes an owed row only when an answered erase or a read showed it
//     blank, rows in order, and then once more if the user says so; a row
//     that cannot be made kept ends the writing (one that could not be read
//     back does not);
//   - ends with Done only when a read showed every owed row kept, else with
//     Fail and what the reset entry is (ResetEntryOf).
// Reads, writes (before the user is asked) and erases each get Tries tries
// (four unless told otherwise), so it always comes to an end.

#include "platform/rtl/System.h"

#include <vector>

// What a device's reset entry is known to be: its stub rows hold a stub,
// one is empty, one holds something else, or one could not be read.
enum class TResetEntry { Kept, Empty, Other, Unchecked };
enum class TRowKnown { Unknown, Blank, Kept, Other };
// Where the words a row is written with come from.
enum class TRowSource { Copy, Image };

using TRowWords = std::vector<Cardinal>;

// Kept when Words equal one of Accepted, else blank or other.
TRowKnown ClassifyRow(const std::vector<TRowWords>& Accepted, const TRowWords& Words);
// The reset entry the stub rows give: the first stub row that is not kept
// tells what is wrong (the reset word lies in the first).
TResetEntry ResetEntryOf(const std::vector<TRowKnown>& StubRows);

struct TBootStep {
    enum TKind { Done, Fail, Read, Erase, Write };
    TKind Kind = Done;
    // Read, Write: the row. Erase: the row that holds something else. Fail:
    // with the reset entry kept, the owed row that is not back, else -1.
    Integer Row = -1;
    TRowSource Source = TRowSource::Copy;  // Write: what goes into the row
    Integer Try = 0;                       // Read, Write: 1 for the first try
    bool LastTry = false;                  // Read: no other try follows a lost answer
    bool Ask = false;                      // Write: the quiet tries are spent; the user decides
    bool FoundBlank = false;               // Write: a read (not an erase) showed the row blank
    TResetEntry Entry = TResetEntry::Kept; // Fail: the device's reset entry
    bool RowUnread = false;                // Fail with a row: it could not be read back
};

class TBootBlockKeeper {
public:
    static constexpr Integer StubRows = 2;
    static constexpr Integer DefaultTries = 4;

    // Rows of the block, words per row, and the image's rows (blank where
    // the image has no data, or is not transferred); Tries: of each read,
    // of each write before the user is asked, and of erases.
    TBootBlockKeeper(Integer Rows, Integer RowWords, std::vector<TRowWords> ImageRows,
                     Integer Tries = DefaultTries);

    // ------------------------------------------------ observations

    // The device's copy of its stub rows, read in this operation.
    void CopyRead(std::vector<TRowWords> StubCopy);
    // An erase of the block went out; Answered: the device said it is done.
    void EraseSent(bool Answered);
    // Words for Row went out (a chunk of them is enough: the row is
    // unknown); Programmed: the device answered the row as programmed.
    void RowSent(Integer Row, TRowSource Source, bool Programmed);
    // A read of Row answered with Words. (A read that got no answer tells
    // nothing: the keeper counts the tries it hands out itself.)
    void RowRead(Integer Row, const TRowWords& Words);

    // ------------------------------------------------ decisions

    TBootStep Next();
    // Before the operation writes Row itself: Read (the row is not known),
    // Write (it is blank: go on) or Fail (it is not known to be blank).
    TBootStep BeforeWrite(Integer Row);

    // Next has ended with Done or Fail and nothing was seen since.
    bool Concluded() const { return FConcluded; }
    bool Touched() const { return FTouched; }
    bool HoldsCopy() const { return !FCopy.empty(); }
    // The step Next ended with.
    const TBootStep& Last() const { return FLast; }
    Integer Rows() const { return static_cast<Integer>(FRows.size()); }
    TRowKnown Known(Integer Row) const { return FRows[static_cast<std::size_t>(Row)].Known; }
    bool Owed(Integer Row) const { return FRows[static_cast<std::size_t>(Row)].Owed; }
    Integer Tries() const { return FTries; }
    // What a stub row may hold to give a reset entry: the copy, and the
    // image's row where the image has data.
    std::vector<TRowWords> Accepted(Integer Row) const;
    // The words a Write of Row puts there.
    const TRowWords& Meant(Integer Row) const;

private:
    struct TRow {
        TRowKnown Known = TRowKnown::Unknown;
        bool Owed = false;
        bool ImageWritten = false;     // the device answered the image's words here as programmed
        bool BlankByRead = false;      // the row is blank by a read
        bool Asked = false;            // the user was asked to write it again
        Integer Reads = 0, Writes = 0; // tries since the row last changed
    };
    TBootStep Conclude(const TBootStep& Step);
    TBootStep Outcome() const;
    TBootStep ReadStep(Integer Row);
    void Changed();
    bool Writable(Integer Row) const;

    std::vector<TRowWords> FImage, FCopy;
    std::vector<TRow> FRows;
    Integer FTries;
    Integer FErases = 0;
    bool FTouched = false, FConcluded = false;
    TBootStep FLast;
};
