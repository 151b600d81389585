// The boot block keeper, driven as the host drives it against a model of
// the block, over every sequence of up to two faults per operation: for each
// starting flash, device copy, image, verify setting, bootloader kind and
// operation (Erase, or an upgrade attempt), then once more from every flash
// an operation left. The invariants hold on every path, and on the flash
// itself, not only on what the keeper believes.
#include "host/ops/BootBlockKeeper.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>

namespace {

constexpr Cardinal B = 0xFFFFFFFF;
constexpr Integer Rows = 4; // two stub rows and two more
using TFlash = std::vector<TRowWords>;

const TRowWords BlankRow{B, B};

enum TFault { fUnanswered, fLost, fRefused, fOtherBits, fAnswerLost };
const char* const FaultNames[] = {"carried out unanswered", "lost", "refused", "written with other bits",
                                  "written, answer lost"};
// What a request is: a read of the copy, an erase, a write or a read of a row.
enum TRequest { rqCopy, rqErase, rqWrite, rqRead };
const char* const RequestNames[] = {"copy read", "erase", "write", "read"};

std::vector<TFault> FaultsOf(TRequest Request, bool Old) {
    switch (Request) {
    case rqErase:
        return Old ? std::vector<TFault>{fLost} : std::vector<TFault>{fUnanswered, fLost};
    case rqWrite:
        return {fRefused, fOtherBits, fLost, fAnswerLost};
    default:
        return {fLost};
    }
}

struct TFaultAt {
    std::size_t At;
    TFault Fault;
};

struct TConfig {
    String Name;
    TFlash Copy, Image;
    bool Old = false, Upgrade = true, Verify = true;
    Integer Tries = TBootBlockKeeper::DefaultTries;
};

bool HasData(const TRowWords& Row) {
    return Row != BlankRow;
}

// The device: the block's flash, the copy of its stub, and the faults its
// requests meet, by their place in the operation.
struct TDevice {
    TFlash Flash;
    const TConfig& Config;
    std::vector<TFaultAt> Script;
    std::vector<TRequest> Requests;

    std::optional<TFault> Take(TRequest Request) {
        Requests.push_back(Request);
        for (const TFaultAt& f : Script)
            if (f.At == Requests.size() - 1) return f.Fault;
        return std::nullopt;
    }
    std::optional<TRowWords> ReadCopy(Integer Row) {
        if (Take(rqCopy)) return std::nullopt;
        return Config.Copy[Row];
    }
    // True when the answer came.
    bool Erase() {
        const auto f = Take(rqErase);
        if (f != fLost) Flash.assign(Rows, BlankRow);
        return !Config.Old && !f;
    }
    // True when the device answered the row as programmed.
    bool Write(Integer Row, const TRowWords& Words) {
        const auto f = Take(rqWrite);
        TRowWords& row = Flash[Row];
        if (f == fRefused || f == fLost) return false;
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] &= Words[i]; // flash only loses bits
        if (f == fOtherBits) row[0] &= row[0] - 1;
        return f != fAnswerLost;
    }
    std::optional<TRowWords> Read(Integer Row) {
        if (Take(rqRead)) return std::nullopt;
        return Flash[Row];
    }
};

// One operation as the host runs it: the erase with its boot restore, and
// for an upgrade the programming of the block, the boot verify and the
// final settle. Every invariant it breaks is kept as a text.
class TOperation {
public:
    TOperation(TDevice& Device, const TConfig& Config)
        : FDevice(Device), FConfig(Config), FKeeper(Rows, 2, Config.Image, Config.Tries), FLastRead(Rows, -1),
          FWritten(Rows, false), FOwedBack(Rows, false) {}

    String Broken; // the first invariant broken, empty when none was

    void Run() {
        // Nothing is erased without the copy: the keeper, told nothing, takes no step.
        if (!ReadCopy()) {
            const std::size_t sent = FDevice.Requests.size();
            Check(FKeeper.Next().Kind == TBootStep::Done && FDevice.Requests.size() == sent,
                  "a step after an operation that sent no erase");
            return;
        }
        const bool erased = Erase();
        bool ok = Settle() && erased;
        if (ok && FConfig.Upgrade) ok = Program() && (!FConfig.Verify || VerifyBoot());
        if (Settle() && ok)
            Check(!FConfig.Upgrade || !FConfig.Verify || FDevice.Flash == Expected(),
                  "an upgrade reported done that the flash does not hold");
    }

private:
    void Check(bool Holds, const char* What) {
        if (!Holds && Broken.empty()) Broken = What;
    }
    bool Starts(Integer Row) const {
        const TRowWords& got = FDevice.Flash[Row];
        const TRowWords& image = FConfig.Image[Row];
        return got == FConfig.Copy[Row] || (HasData(image) && got == image);
    }
    TFlash Expected() const {
        TFlash flash = FConfig.Image;
        for (Integer r = 0; r < 2; ++r)
            if (!HasData(flash[r])) flash[r] = FConfig.Copy[r];
        return flash;
    }
    bool ReadCopy() {
        std::vector<TRowWords> copy;
        for (Integer r = 0; r < 2; ++r) {
            const auto words = FDevice.ReadCopy(r);
            if (!words) return false;
            copy.push_back(*words);
        }
        FKeeper.CopyRead(copy);
        FCopyRead = true;
        return true;
    }
    // The host goes on after an answered erase, or one sent to a bootloader
    // that does not answer erases.
    bool Erase() {
        const bool answered = FDevice.Erase();
        FKeeper.EraseSent(answered);
        std::fill(FLastRead.begin(), FLastRead.end(), -1);
        return answered || FConfig.Old;
    }
    bool Write(Integer Row, const TRowWords& Words, TRowSource Source) {
        Check(FKeeper.Known(Row) == TRowKnown::Blank, "a write to a row not known blank");
        Check(FDevice.Flash[Row] == BlankRow, "a write over flash that is not blank");
        const bool programmed = FDevice.Write(Row, Words);
        FKeeper.RowSent(Row, Source, programmed);
        FLastRead[Row] = -1;
        if (programmed && Source == TRowSource::Image) FWritten[Row] = true;
        return programmed;
    }
    void Read(Integer Row) {
        if (const auto words = FDevice.Read(Row)) {
            FKeeper.RowRead(Row, *words);
            FLastRead[Row] = *words == BlankRow;
        }
    }
    bool Settle() {
        for (Integer steps = 0; steps < 1000; ++steps) {
            if (FKeeper.Concluded()) return FKeeper.Last().Kind == TBootStep::Done;
            const TBootStep step = FKeeper.Next();
            switch (step.Kind) {
            case TBootStep::Read:
                Read(step.Row);
                break;
            case TBootStep::Erase: {
                bool unread = false;
                for (Integer r = 0; r < Rows; ++r)
                    unread = unread || (FKeeper.Owed(r) && FKeeper.Known(r) == TRowKnown::Unknown);
                Check(FCopyRead && FKeeper.HoldsCopy(), "an erase without this operation's copy");
                Check(!unread, "an erase while a row it answers for could not be read");
                FKeeper.EraseSent(FDevice.Erase());
                std::fill(FLastRead.begin(), FLastRead.end(), -1);
                for (Integer r = 0; r < Rows; ++r)
                    FOwedBack[r] = FOwedBack[r] || FWritten[r];
                break;
            }
            case TBootStep::Write:
                Write(step.Row, FKeeper.Meant(step.Row), step.Source);
                if (step.Ask) Read(step.Row); // the user says yes: written and read back
                break;
            case TBootStep::Done:
            case TBootStep::Fail:
                Conclude(step);
                return step.Kind == TBootStep::Done;
            }
        }
        Check(false, "the keeper never came to an end");
        return false;
    }
    void Conclude(const TBootStep& Step) {
        const TResetEntry entry = Step.Kind == TBootStep::Done ? TResetEntry::Kept : Step.Entry;
        if (Step.Kind == TBootStep::Done) {
            for (Integer r = 0; r < Rows; ++r)
                Check(FKeeper.Known(r) == TRowKnown::Kept || !FKeeper.Owed(r),
                      "done before every owed row read kept");
            // The image's rows the keeper's own erase took are back.
            for (Integer r = 2; r < Rows; ++r)
                if (FOwedBack[r])
                    Check(FDevice.Flash[r] == FConfig.Image[r],
                          "done without the image's row the keeper erased");
        }
        // The device starts unless the report says it may not.
        if (entry == TResetEntry::Kept)
            Check(Starts(0) && Starts(1), "a reset entry reported kept that is not");
        if (entry == TResetEntry::Empty) {
            bool shown = false;
            for (Integer r = 0; r < 2; ++r)
                shown = shown || (FLastRead[r] == 1 && FDevice.Flash[r] == BlankRow);
            Check(shown, "empty without a read that showed it");
        }
    }
    // The image's rows of the block: a second erase first when the image
    // brings a stub row; each row only where the keeper knows it blank.
    bool Program() {
        const bool ownStub = HasData(FConfig.Image[0]) || HasData(FConfig.Image[1]);
        if (ownStub && !Erase()) return false;
        for (Integer r = 0; r < Rows; ++r) {
            const bool fromCopy = ownStub && r < 2 && !HasData(FConfig.Image[r]);
            const TRowWords& words = fromCopy ? FConfig.Copy[r] : FConfig.Image[r];
            if (!HasData(words)) continue;
            for (TBootStep step = FKeeper.BeforeWrite(r);; step = FKeeper.BeforeWrite(r)) {
                if (step.Kind != TBootStep::Read) {
                    if (step.Kind == TBootStep::Fail) return false;
                    break;
                }
                Read(r);
            }
            // A row not programmed asks for a retry, which the user declines.
            if (!Write(r, words, fromCopy ? TRowSource::Copy : TRowSource::Image)) return false;
        }
        return true;
    }
    // The boot verify: the copy again where a stub row takes it, then the
    // rows; a lost read ends it with nothing learnt.
    bool VerifyBoot() {
        if ((!HasData(FConfig.Image[0]) || !HasData(FConfig.Image[1])) && !ReadCopy()) return false;
        TFlash rows;
        for (Integer r = 0; r < Rows; ++r) {
            const auto words = FDevice.Read(r);
            if (!words) return false;
            rows.push_back(*words);
        }
        for (Integer r = 0; r < Rows; ++r) {
            FKeeper.RowRead(r, rows[r]);
            FLastRead[r] = rows[r] == BlankRow;
        }
        return rows == Expected();
    }

    TDevice& FDevice;
    const TConfig& FConfig;
    TBootBlockKeeper FKeeper;
    std::vector<int> FLastRead; // per row: 1 a read showed it blank, 0 not, -1 no read since it changed
    std::vector<bool> FWritten, FOwedBack; // the image's row programmed; and then erased by the keeper
    bool FCopyRead = false;
};

String Describe(const TConfig& Config, const TFlash& Start, const std::vector<TFaultAt>& Script,
                const TDevice& Device) {
    std::ostringstream s;
    s << Config.Name << (Config.Old ? ", bootloader 1.9" : "") << (Config.Verify ? "" : ", verify off")
      << ", " << Config.Tries << " tries, from";
    for (const TRowWords& row : Start)
        s << " [" << std::hex << row[0] << " " << row[1] << "]" << std::dec;
    for (const TFaultAt& f : Script)
        s << "; request " << f.At << " (" << RequestNames[Device.Requests[f.At]] << ") "
          << FaultNames[f.Fault];
    return s.str();
}

struct TExplorer {
    Integer Sequences = 0, Failures = 0;

    // Runs the operation with Script, then with every fault added after
    // its last one; collects the flashes it leaves.
    void Explore(const TConfig& Config, const TFlash& Start, std::vector<TFaultAt> Script,
                 std::set<TFlash>* Ends) {
        TDevice device{Start, Config, Script, {}};
        TOperation operation(device, Config);
        operation.Run();
        ++Sequences;
        if (!operation.Broken.empty() && ++Failures <= 5)
            ADD_FAILURE() << operation.Broken << ": " << Describe(Config, Start, Script, device);
        if (Ends) Ends->insert(device.Flash);
        if (Script.size() == 2) return;
        for (std::size_t at = Script.empty() ? 0 : Script.back().At + 1; at < device.Requests.size(); ++at)
            for (TFault f : FaultsOf(device.Requests[at], Config.Old)) {
                Script.push_back({at, f});
                Explore(Config, Start, Script, Ends);
                Script.pop_back();
            }
    }
};

} // namespace

TEST(BootBlockKeeper, NoSequenceOfFaultsLeavesADeviceThatCannotStartUntold) {
    const TRowWords c0{0x3C1A9D07, 0x375A0000}, c1{0x5EED0002, B};
    const struct {
        const char* Name;
        TFlash Image;
    } images[] = {
        {"no boot data", {BlankRow, BlankRow, BlankRow, BlankRow}},
        {"its own reset row", {{0x3C1A9D07, 0x0A5A0010}, BlankRow, {0x0A5A0400, B}, BlankRow}},
        {"boot rows past the stub", {BlankRow, BlankRow, {0x0A5A0400, 0x0A5A0404}, {B, 0x0A5A0BFC}}},
    };
    TExplorer one, two;
    Integer states = 0;
    for (const TRowWords& copy1 : {c1, BlankRow}) {
        const TFlash copy{c0, copy1};
        const TFlash starts[] = {
            {c0, copy1, BlankRow, BlankRow},                     // the device's own stub
            {{0x3C1A9D06, 0}, copy1, {0x0A5A0400, B}, BlankRow}, // a stub an earlier image brought
            {BlankRow, BlankRow, BlankRow, BlankRow},            // blank
            {{0x12345678, 0x9ABCDEF0}, {0x1111, B}, {0x2222, 0x3333}, BlankRow}, // other data
        };
        for (const auto& image : images)
            for (const bool old : {false, true})
                for (const bool upgrade : {false, true})
                    for (const bool verify : {true, false})
                        for (const Integer tries : {TBootBlockKeeper::DefaultTries, 1}) {
                            if (!upgrade && !verify) continue;
                            // With one try each, two faults reach every way of giving up.
                            const String name = String(upgrade ? "upgrade, " : "erase, ") + image.Name;
                            const TConfig config{name, copy, image.Image, old, upgrade, verify, tries};
                            std::set<TFlash> ends;
                            for (const TFlash& start : starts)
                                one.Explore(config, start, {}, &ends);
                            // A second operation on the same device starts from
                            // whatever the first left; what happens next depends
                            // on nothing else, as the keeper is made anew.
                            for (const TFlash& end : ends)
                                two.Explore(config, end, {}, nullptr);
                            states += static_cast<Integer>(ends.size());
                        }
    }
    std::printf(
        "[ explored ] %d fault sequences of one operation; %d of a second operation from the %d flashes "
        "the first left\n",
        one.Sequences, two.Sequences, states);
    EXPECT_EQ(one.Failures + two.Failures, 0);
}

// The rows a read judges by: the first stub row that is not kept tells.
TEST(BootBlockKeeper, TheFirstStubRowThatIsNotKeptTellsTheResetEntry) {
    using K = TRowKnown;
    const struct {
        std::vector<K> Rows;
        TResetEntry Entry;
    } cases[] = {
        {{K::Kept, K::Kept}, TResetEntry::Kept},
        {{K::Blank, K::Unknown}, TResetEntry::Empty},
        {{K::Unknown, K::Blank}, TResetEntry::Unchecked},
        {{K::Kept, K::Other}, TResetEntry::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResetEntryOf(c.Rows), c.Entry);
    const TRowWords copy{1, 2}, image{1, 3};
    EXPECT_EQ(ClassifyRow({copy, image}, image), K::Kept);
    EXPECT_EQ(ClassifyRow({copy}, BlankRow), K::Blank);
    EXPECT_EQ(ClassifyRow({copy}, {1, 4}), K::Other);
    EXPECT_EQ(ClassifyRow({BlankRow}, BlankRow), K::Kept); // a copy row with nothing in it

    // Without this operation's copy nothing is erased nor written.
    TBootBlockKeeper keeper(Rows, 2, TFlash(Rows, BlankRow));
    keeper.EraseSent(false);
    for (Integer r = 0; r < Rows; ++r)
        keeper.RowRead(r, r == 0 ? TRowWords{1, 2} : BlankRow);
    const TBootStep step = keeper.Next();
    EXPECT_EQ(step.Kind, TBootStep::Fail);
    EXPECT_EQ(step.Entry, TResetEntry::Other);
}
