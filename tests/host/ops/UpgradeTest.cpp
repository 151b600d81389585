// The whole upgrade against the simulated device: connect, check, erase,
// blank check, program, verify and run, and the flash afterwards.
#include "host/image/FirmwareFile.h"
#include "host/ops/BootCommands.h"
#include "HostFixture.h"

#include <fstream>
#include <unistd.h>


class UpgradeTest : public HostFixture {};

TEST_F(UpgradeTest, MainRoadProgramsVerifiesAndStartsTheImage) {
    const std::vector<Cardinal> stub = Sim->ReadWords(0xBFC00000, 4);
    Connect();
    EXPECT_EQ(Host->DeviceList().size(), 1u);
    EXPECT_EQ(View.ComboItems, std::vector<String>{"127.0.0.1"});
    EXPECT_TRUE(View.DeviceControlsEnabled);
    LoadImage(SampleImage(stub));
    View.Lines.clear();
    Sim->ClearLog();

    Host->Prog_BlockProgramClick();

    EXPECT_TRUE(View.Boxes.empty()) << View.Boxes.front().Text;
    EXPECT_TRUE(LinesInOrder(
        {"Bootloader Version = 3.2.1.2  ", "Bootloader Start Address = 0x9D070000  ",
         "Bootloader End Address = 0x9D07FFFF  ", "Connected device matches expected Device ID", "Erasing...",
         "  Done!", "Performing Blank Check...", "  Device is blank", "Programming...",
         "Updating program memory...", "Verifying program memory...", "   ...program memory verified OK",
         "Updating boot memory...", "Verifying boot memory...", "   ...boot memory verified OK",
         "  Verify PASSED", "Starting new firmware..."}));
    EXPECT_EQ(View.StatusText, "Upgrade successfully completed! You can exit now.");
    EXPECT_TRUE(Sim->WaitForRequests(cmdRunApplication, 1, 5000));
    EXPECT_EQ(Sim->RunCount(), 1u);

    // Blank blocks were skipped: 3 + 1 + 1 program blocks, 2 boot blocks,
    // and the two blocks of the boot restore.
    EXPECT_EQ(Sim->RequestCount(cmdProgramLastChunk), 9u);
    EXPECT_EQ(Sim->RequestCount(cmdProgramChunk), 0u);

    // The flash holds the image, below the bootloader and in the boot blocks.
    const auto& buffers = Host->Image.Buffers;
    const auto prog = Sim->ReadWords(0x9D000000, 0x70000 / 4);
    for (Integer i = 0; i < 0x70000 / 4; ++i)
        ASSERT_EQ(prog[i], buffers.GetWord(bkProgImage, i)) << "program word " << i;
    const auto boot = Sim->ReadWords(0xBFC00000, 0x2000 / 4);
    for (Integer i = 0; i < 0x2000 / 4; ++i)
        ASSERT_EQ(boot[i], buffers.GetWord(bkBootImage, i)) << "boot word " << i;
    EXPECT_EQ(Sim->ReadWords(0xBFC00000, 4), stub);
    // The device was started and left the list.
    EXPECT_TRUE(Host->DeviceList().empty());
    EXPECT_EQ(View.ComboText, "No devices");
}

TEST_F(UpgradeTest, AVerifyMismatchFailsEveryAttemptAndNothingIsStarted) {
    const std::vector<Cardinal> stub = Sim->ReadWords(0xBFC00000, 4);
    Connect();
    LoadImage(SampleImage(stub));
    // Each time program memory has been written, the last word of block 1
    // changes behind the host's back.
    View.OnStatus = [this](const String& s) {
        if (s == "Pausing after program memory update...") Sim->WriteWord(0x9D0003FC, 0x0BADF00D);
    };
    const Cardinal should = Host->Image.Buffers.GetWord(bkProgImage, 255);

    Host->Prog_BlockProgramClick();

    EXPECT_EQ(View.CountLines("*****  PROGRAM MEMORY VERIFY ERROR:  *****"), 3);
    EXPECT_EQ(View.CountLines("  Verify FAILED!"), 3);
    EXPECT_TRUE(LinesInOrder({" Verify error in programming block starting at: ",
                              "  Program word number: 0x000000ff  Program counter address: 0x9d0003fc",
                              Format("  Value should be: 0x%8.8x  Value read back: 0x0badf00d", {should}),
                              "Read from device", String(16, '='), ""}));
    EXPECT_FALSE(View.HasLine("Starting new firmware..."));
    EXPECT_EQ(Sim->RequestCount(cmdRunApplication), 0u);
    EXPECT_EQ(View.StatusText, "An error occurred during programming!");
    ASSERT_EQ(View.Boxes.size(), 1u);
    EXPECT_EQ(View.Boxes[0].Text, "An error occurred during programming!");
    EXPECT_EQ(View.Boxes[0].Kind, mkError);
    EXPECT_EQ(Host->DeviceList().size(), 1u);
}

TEST_F(UpgradeTest, AMismatchOnTheFirstAttemptOnlyIsProgrammedAgain) {
    const std::vector<Cardinal> stub = Sim->ReadWords(0xBFC00000, 4);
    Connect();
    LoadImage(SampleImage(stub));
    bool corrupted = false;
    View.OnStatus = [&](const String& s) {
        if (s == "Pausing after program memory update..." && !corrupted) {
            corrupted = true;
            Sim->WriteWord(0x9D000000, 0);
        }
    };
    Host->Prog_BlockProgramClick();
    EXPECT_EQ(View.CountLines("  Verify FAILED!"), 1);
    EXPECT_EQ(View.CountLines("  Verify PASSED"), 1);
    EXPECT_TRUE(View.Boxes.empty());
    EXPECT_TRUE(Sim->WaitForRequests(cmdRunApplication, 1, 5000));
}

TEST_F(UpgradeTest, AFailedBlockIsRetriedWhenTheUserSaysYes) {
    Connect();
    LoadImage(SampleImage(Sim->ReadWords(0xBFC00000, 4)));
    Sim->AddFault("failblock:0x9D000200:1");
    View.Answers = {maYes};
    Host->Prog_BlockProgramClick();
    const String text =
        "An error occurred when programming the block at address 0x000200. \r\n Would you like to retry?";
    ASSERT_FALSE(View.Boxes.empty());
    EXPECT_EQ(View.Boxes[0].Text, text);
    EXPECT_EQ(View.Boxes[0].Buttons, mbYesNo);
    EXPECT_TRUE(LinesInOrder({"+ + + Target 0 failed to program segment at 0x9D000200! + + +", text,
                              "Retry succeeded.", "  Verify PASSED"}));
    EXPECT_EQ(View.Boxes.size(), 1u);
    EXPECT_TRUE(Sim->WaitForRequests(cmdRunApplication, 1, 5000));
}

TEST_F(UpgradeTest, ADeclinedRetryEndsProgrammingWithTheInvestigateBoxAndTidiesUp) {
    Connect();
    LoadImage(SampleImage(Sim->ReadWords(0xBFC00000, 4)));
    // A failed program block, a lost answer in program memory (the restored
    // boot stub takes the first two), a failed boot block.
    for (const char* fault : {"failblock:0x9D000200:1", "noanswer:0x0B:4", "failblock:0xBFC01000:1"}) {
        SCOPED_TRACE(fault);
        View.Lines.clear();
        View.Boxes.clear();
        View.ProgressShown = View.Hourglass = false;
        Sim->ClearLog();
        Sim->AddFault(fault);
        bool progressAtPrompt = false;
        View.OnBox = [&](const TRecordedBox& Box) {
            if (Box.Buttons == mbYesNo) progressAtPrompt = View.ProgressShown;
        };
        View.Answers = {maNo};
        Host->Prog_BlockProgramClick();
        View.OnBox = nullptr;
        EXPECT_TRUE(
            LinesInOrder({"Retry declined.", "", "Error -- A problem occurred when programming device."}));
        ASSERT_EQ(View.Boxes.size(), 2u);
        EXPECT_EQ(View.Boxes[1].Text, "Unable to program your device.  Please investigate and try again.");
        EXPECT_EQ(View.Boxes[1].Kind, mkInformation);
        // One attempt only, and the code that did not program is not started.
        EXPECT_EQ(View.CountLines("Erasing..."), 1);
        EXPECT_EQ(Sim->RequestCount(cmdRunApplication), 0u);
        // The progress window was up at the prompt and is gone; the cursor is back.
        EXPECT_TRUE(progressAtPrompt);
        EXPECT_FALSE(View.ProgressShown);
        EXPECT_FALSE(View.Hourglass);
        Sim->ClearFaults();
    }
}

TEST_F(UpgradeTest, ChunksNeverTouchTheBootloaderButMayEndRightBelowIt) {
    Connect();
    ASSERT_TRUE(Host->Prog_GetBLVersionClick());
    Sim->ClearLog();
    // The last chunk below the bootloader (0x9D06FE00..0x9D06FFFF) goes out.
    EXPECT_TRUE(Host->SendProgramChunkAndWait(0x6FE00 / 4, 0, bkProgImage, ChunkBytes));
    // One word further its last unit lies in the bootloader: refused, and
    // nothing is sent.
    EXPECT_FALSE(Host->SendProgramChunkAndWait(0x6FE04 / 4, 0, bkProgImage, ChunkBytes));
    EXPECT_EQ(View.Lines.back(),
              "+ + + Error: Unable to write 512 bytes at address 2634481156 without overwriting bootloader!");
    EXPECT_FALSE(Host->SendProgramChunk(0x70000 / 4, 0, bkProgImage, ChunkBytes));
    EXPECT_EQ(Sim->RequestCount(), 1u);
}

TEST_F(UpgradeTest, BlocksOf129WordsGoOutAsTwoChunks) {
    Connect();
    ASSERT_TRUE(Host->Prog_GetBLVersionClick());
    Host->CurrentTarget.ProgBlockSizeIwu = 129;
    Host->CurrentTarget.ProgBlockSizePcu = 516;
    for (Integer i = 0; i < 129; ++i)
        Host->Image.Buffers.SetWord(bkProgImage, i, static_cast<Cardinal>(i));
    Sim->ClearLog();
    Host->ProgramBlockWithRetry(0);
    EXPECT_FALSE(Host->AbortFlag);
    const auto log = Sim->RequestLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Command, cmdProgramChunk);
    EXPECT_EQ(log[0].Address, 0x9D000000u);
    EXPECT_EQ(log[1].Command, cmdProgramLastChunk);
    EXPECT_EQ(log[1].Address, 0x9D000200u);
    EXPECT_EQ(Sim->ReadWord(0x9D000200), 128u);
}

TEST_F(UpgradeTest, ProgressGoesUpBlockByBlockAndReadsShowTheShareOfTheRegion) {
    Connect();
    LoadImage(SampleImage(Sim->ReadWords(0xBFC00000, 4)));
    std::vector<std::pair<String, std::vector<Integer>>> phases;
    View.OnStatus = [&](const String& s) {
        if (s == "Updating program memory..." || s == "Verifying program memory...")
            phases.push_back({s, {}}), View.Progress.clear();
        else if (!phases.empty() && phases.back().second.empty())
            phases.back().second = View.Progress;
    };
    Host->Prog_BlockProgramClick();
    ASSERT_GE(phases.size(), 2u);
    for (const auto& [what, progress] : phases) {
        ASSERT_FALSE(progress.empty()) << what;
        EXPECT_EQ(progress.front(), 0) << what;
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << what;
        EXPECT_EQ(progress.back(), 99) << what;
    }
}

TEST_F(UpgradeTest, AnImageAboveTheBootloaderIsRefusedBeforeAnythingHappens) {
    Connect();
    ASSERT_TRUE(Host->Prog_GetBLVersionClick());
    Host->Image.Lines.SetText(HexText({{0x1D06FFFC, 1}}));
    ASSERT_TRUE(Host->Image.ImageLoaded(Host->CurrentTarget)); // ends exactly at the bootloader: fits
    EXPECT_TRUE(View.Boxes.empty());
    View.Lines.clear();
    Host->Image.Lines.SetText(HexText({{0x1D070000, 1}}));
    Host->Image.ImageLoaded(Host->CurrentTarget);
    const String text = "Sorry, your firmware will not fit!  Details follow:\r\n  Virtual addresses: \r\n"
                        "    Highest virtual address of your program = 9D070004\r\n"
                        "    Bottom of bootloader = 9D070000\r\n\r\n  Physical addresses: \r\n"
                        "    Highest physical address of your program = 1D070004\r\n"
                        "    Bottom of bootloader = 1D070000\r\n";
    ASSERT_EQ(View.Boxes.size(), 1u);
    EXPECT_EQ(View.Boxes[0].Text, text);
    EXPECT_TRUE(LinesInOrder({"", String(55, '='), text, String(55, '='), ""}));
    Sim->ClearLog();
    Host->Prog_BlockProgramClick();
    EXPECT_EQ(Sim->RequestCount(), 0u);
    EXPECT_EQ(View.Boxes.size(), 2u);
}

TEST_F(UpgradeTest, RequestsThatCannotBeSentAreReportedAndNothingIsClaimed) {
    Connect();
    ASSERT_TRUE(Host->Prog_GetBLVersionClick());
    View.Lines.clear();
    Host->SelectedDevice()->PeerPort = 0; // the system sends nothing there
    EXPECT_FALSE(Host->SendProgramChunk(0, 0, bkProgImage, ChunkBytes));
    EXPECT_FALSE(Host->SendProgramChunkAndWait(0, 0, bkProgImage, ChunkBytes));
    EXPECT_FALSE(Host->EraseBlocks(0, 0x9D000000, 1));
    EXPECT_EQ(View.Lines, (std::vector<String>{"+ + + Unable to send to target0! + + +",
                                               "+ + + Unable to send to target 0! + + +",
                                               "+ + + Unable to send to device! + + +"}));
    Host->Prog_RunCodeClick();
    EXPECT_EQ(View.Lines.back(), "   Communication problem: Unable to start new code...");
    EXPECT_EQ(Host->DeviceList().size(), 1u);
    EXPECT_NE(View.StatusText, "Upgrade successfully completed! You can exit now.");
}

TEST_F(UpgradeTest, AVerifyThatCannotReadIsNoPass) {
    Connect();
    ASSERT_TRUE(Host->Prog_GetBLVersionClick());
    Host->ProgVerified = true; // from an earlier verify
    Sim->AddFault("noanswer:0x01:2");
    EXPECT_FALSE(Host->VerifyProgramMemory());
    EXPECT_TRUE(LinesInOrder({"Unable to verify Program Memory in device due to communication problems"}));
}

TEST_F(UpgradeTest, ABootBlockThatCannotBeErasedBeforeItIsWrittenEndsProgramming) {
    Connect();
    LoadImage(SampleImage(Sim->ReadWords(0xBFC00000, 4)));
    ShortenPolledErases();
    Sim->AddFault("noanswer:0x03:4");
    Host->Prog_BlockProgramClick();
    EXPECT_TRUE(LinesInOrder({"   ...program memory verified OK", "+ + + Unable to erase target0! + + +", "",
                              "Error -- A problem occurred when erasing device."}));
    EXPECT_FALSE(View.HasLine("Updating boot memory..."));
    ASSERT_FALSE(View.Boxes.empty());
    EXPECT_EQ(View.Boxes.back().Text, "Unable to program your device.  Please investigate and try again.");
    EXPECT_EQ(Sim->RequestCount(cmdRunApplication), 0u);
}


// A fresh device for each row, whose own boot stub differs from every
// file's: a jump to the bootloader and a mark in each of the stub's two
// program blocks (0xBFC00000 and 0xBFC00200).
class BootStubTest : public UpgradeTest {
protected:
    static std::vector<Cardinal> DeviceStub() {
        std::vector<Cardinal> stub(256, BlankWord);
        const Cardinal jump[] = {0x3C1A9D07, 0x375A0000, 0x03400008, 0};
        std::copy(std::begin(jump), std::end(jump), stub.begin());
        stub[4] = 0x5EED0001;
        stub[144] = 0x5EED0002;  // 0xBFC00240
        stub[224] = 0x5EED0003;  // 0xBFC00380
        return stub;
    }
    void ConfigureDevice(TDevSimOptions& o) override { o.BootStub = DeviceStub(); }
    void FreshDevice() {
        TearDown();
        View = TRecordingView();
        SetUp();
        Connect();
    }
    // Loads the shipped sample; gives the words its file holds.
    std::map<Cardinal, Cardinal> LoadSample() {
        const String sample = String(std::getenv("QUENTA_BINARY_DIR")) + "/dist/Sample.pfw";
        EXPECT_TRUE(
            LoadFirmwareFile(Host->Image, sample, XxteaKeyFromString(FirmwareKeyString), Host->CurrentTarget));
        return WordsOfHex(Host->Image.Lines.Text());
    }
    // An application image (program flash only) and Boot words; gives them.
    std::map<Cardinal, Cardinal> LoadApplication(const std::map<Cardinal, Cardinal>& Boot = {}) {
        auto words = SampleImage({});
        for (auto it = words.begin(); it != words.end();)
            it = it->first >= BootPhys ? words.erase(it) : std::next(it);
        words.insert(Boot.begin(), Boot.end());
        LoadImage(words);
        return words;
    }
    // The 32-bit words of Intel HEX text at their physical addresses.
    static std::map<Cardinal, Cardinal> WordsOfHex(const String& Text) {
        std::map<Cardinal, Cardinal> words;
        Cardinal upper = 0;
        std::size_t at = 0;
        while ((at = Text.find(':', at)) != String::npos) {
            auto byteAt = [&](std::size_t i) { return static_cast<Cardinal>(std::stoul(Text.substr(at + 1 + 2 * i, 2), nullptr, 16)); };
            const Cardinal count = byteAt(0), offset = byteAt(1) << 8 | byteAt(2), type = byteAt(3);
            if (type == 4) upper = (byteAt(4) << 8 | byteAt(5)) << 16;
            for (Cardinal i = 0; type == 0 && i < count; ++i) {
                const Cardinal a = upper + offset + i;
                Cardinal& w = words.try_emplace(a & ~3u, BlankWord).first->second;
                w = (w & ~(0xFFu << 8 * (a & 3))) | byteAt(4 + i) << 8 * (a & 3);
            }
            ++at;
        }
        return words;
    }
    // Words From..From+Count of boot flash as the image's words put them
    // there, blank elsewhere.
    static std::vector<Cardinal> BootWords(const std::map<Cardinal, Cardinal>& Words, Cardinal From, Cardinal Count) {
        std::vector<Cardinal> out(Count, BlankWord);
        for (const auto& [a, w] : Words)
            if (a >= BootPhys + 4 * From && a < BootPhys + 4 * (From + Count)) out[(a - BootPhys) / 4 - From] = w;
        return out;
    }
    // What the stub range must hold after an upgrade of an image of Words:
    // the file's row where it has data, the device's own elsewhere.
    static std::vector<Cardinal> StubAfterUpgrade(const std::map<Cardinal, Cardinal>& Words, bool ProgMem) {
        std::vector<Cardinal> expected = DeviceStub();
        for (Cardinal b = 0; b < 2 && ProgMem; ++b) {
            const auto row = BootWords(Words, 128 * b, 128);
            if (row != std::vector<Cardinal>(128, BlankWord)) std::copy(row.begin(), row.end(), expected.begin() + 128 * b);
        }
        return expected;
    }
    bool HoldsImage() const {
        const auto flash = Sim->ReadWords(0x9D000000, 0x70000 / 4);
        for (Integer i = 0; i < 0x70000 / 4; ++i)
            if (flash[i] != Host->Image.Buffers.GetWord(bkProgImage, i)) return false;
        return true;
    }
};

// Whatever the image, the options and the failure, the device is left with
// a reset entry it starts from: in each block of the stub range the image's
// data where it has some, the device's own stub elsewhere; after a failure
// the device's own stub. The guard acts only on what it read: it never
// erases what it could not read or had verified. The verdict, the status
// and the boxes tell what happened, and the loaded image is unchanged.
TEST_F(BootStubTest, EveryUpgradeLeavesABootStubTheDeviceStartsFrom) {
    const String done = "Upgrade successfully completed! You can exit now.";
    const String investigate = "Unable to program your device.  Please investigate and try again.";
    const String unableToClear = "  Unable to clear device: block starting at address 0xBFC00000";
    const String erasing = "Error -- A problem occurred when erasing device.";
    const String ask =
        "An error occurred when programming the block at address 0xbfc00000. \r\n Would you like to retry?";
    const String powered = "\r\nThe device must stay powered and connected until an erase or \"Upgrade Now\" "
                           "succeeds: reset or switched off now, it ";
    const String empty = "The boot block of the device is empty: its boot stub could not be written back." +
                         powered + "cannot start again.";
    const String unchecked =
        "The boot block of the device could not be read back, so its reset entry could not be checked." + powered +
        "may not start again.";
    const String uncheckedStatus = "The boot block could not be checked: keep the device powered and connected";
    const String copyUnreadable =
        "Nothing was erased: the device's copy of its boot stub could not be read, and an erase without it would "
        "leave a device that cannot start again.\r\nCheck the connection to the device and try again.";
    // An image with a reset row of its own and boot rows past the stub, in
    // the first boot erase block.
    const std::map<Cardinal, Cardinal> ownStub = {
        {0x1FC00000, 0x3C1A9D07}, {0x1FC00004, 0x375A0000}, {0x1FC00008, 0x03400008}, {0x1FC0000C, 0},
        {0x1FC00010, 0x0A5A0010}, {0x1FC00400, 0x0A5A0400}, {0x1FC00404, 0x0A5A0404}, {0x1FC00BFC, 0x0A5A0BFC}};
    enum TImage { imApplication, imSampleThenApplication, imSample, imWordAt380, imWordAt200, imOwnStub };
    enum TStubAfter { saPerBlock, saOwn, saEmpty };
    // Something that happens to the device once the host sets a status.
    struct TEvent {
        String Status;
        std::vector<String> Faults; // added then
        bool CorruptStub = false;   // a word of the reset row loses bits then
    };
    const struct {
        const char* Name;
        TImage Image;
        bool ProgMem;
        std::vector<String> Faults;
        TStubAfter Stub;
        bool AppWritten;
        String Status;
        std::vector<String> Boxes;
        TEvent Event = {};
        bool Verify = true;
        bool Runs = true; // a run request reaches the device when the status is done
    } cases[] = {
        {"application image", imApplication, true, {}, saPerBlock, true, done, {}},
        {"the sample opened first, then an application image", imSampleThenApplication, true, {}, saPerBlock,
         true, done, {}},
        {"sample, Program memory unchecked", imSample, false, {}, saPerBlock, false, done, {}},
        {"one word at 0xBFC00380", imWordAt380, true, {}, saPerBlock, true, done, {}},
        {"one word at 0xBFC00200", imWordAt200, true, {}, saPerBlock, true, done, {}},
        {"sample as shipped", imSample, true, {}, saPerBlock, true, done, {}},
        {"an image with its own reset row and rows past it", imOwnStub, true, {}, saPerBlock, true, done, {}},
        {"the image's stub block fails after the second erase, retry declined", imSample, true,
         {"failblock:0xBFC00000:2"}, saOwn, true, "Error -- A problem occurred when programming device.",
         {ask, investigate}},
        {"the stub cannot be written back", imApplication, true, {"failblock:0xBFC00000"}, saEmpty, false,
         "The boot block is empty: keep the device powered and connected",
         {ask, empty, unableToClear, investigate}},
        {"every read answer lost once the stub copy was read", imOwnStub, true, {"noanswer:0x01:3+"}, saOwn, false,
         uncheckedStatus, {unchecked, unableToClear, investigate}},
        {"every read answer lost after the boot verify", imOwnStub, true, {}, saPerBlock, true, done, {},
         {"Boot memory verified OK", {"noanswer:0x01"}}},
        {"the device silent after the boot verify", imOwnStub, true, {}, saPerBlock, true, done, {},
         {"Boot memory verified OK", {"noanswer:*"}}, true, false},
        {"verify off, every read answer lost after boot memory", imOwnStub, true, {}, saPerBlock, true,
         uncheckedStatus, {unchecked, copyUnreadable, unableToClear, investigate},
         {"Pausing after boot memory update...", {"noanswer:0x01"}}, false},
        {"verify off, the reset row spoilt after boot memory", imOwnStub, true, {}, saPerBlock, true, done, {},
         {"Pausing after boot memory update...", {}, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshDevice();
        ShortenPolledErases();
        std::map<Cardinal, Cardinal> words;
        switch (c.Image) {
        case imApplication: words = LoadApplication(); break;
        case imSampleThenApplication: LoadSample(); words = LoadApplication(); break;
        case imSample: words = LoadSample(); break;
        case imWordAt380: words = LoadApplication({{0x1FC00380, 0xA5A50380}}); break;
        case imWordAt200: words = LoadApplication({{0x1FC00200, 0xA5A50200}}); break;
        case imOwnStub: words = LoadApplication(ownStub); break;
        }
        View.Checked[miOptionsProgMem] = c.ProgMem;
        View.Checked[miOptionsVerifyAfter] = c.Verify;
        AddFaults(c.Faults);
        View.OnStatus = [&](const String& s) {
            if (s != c.Event.Status) return;
            for (const String& f : c.Event.Faults)
                Sim->AddFault(f);
            if (c.Event.CorruptStub) Sim->WriteWord(0xBFC00010, 0);
        };
        const String lines = Host->Image.Lines.Text();
        const auto boot = Host->Image.Buffers.BootImage;
        View.Lines.clear();
        View.Boxes.clear();

        Host->Prog_BlockProgramClick();
        View.OnStatus = nullptr;
        Sim->ClearFaults();

        const auto stub = Sim->ReadWords(0xBFC00000, 256);
        if (c.Stub == saEmpty)
            EXPECT_EQ(stub[0], BlankWord);
        else
            EXPECT_EQ(stub, c.Stub == saOwn ? DeviceStub() : StubAfterUpgrade(words, c.ProgMem));
        // The rest of the first boot erase block holds the image's rows
        // whenever they were written, and nothing else.
        EXPECT_EQ(Sim->ReadWords(0xBFC00400, 768),
                  c.AppWritten && c.ProgMem ? BootWords(words, 256, 768) : std::vector<Cardinal>(768, BlankWord));
        if (c.AppWritten)
            EXPECT_TRUE(HoldsImage());
        else
            EXPECT_EQ(Sim->ReadWords(0x9D000000, 0x70000 / 4), std::vector<Cardinal>(0x70000 / 4, BlankWord));
        EXPECT_EQ(View.StatusText, c.Status);
        std::vector<String> boxes;
        for (const auto& b : View.Boxes)
            boxes.push_back(b.Text);
        EXPECT_EQ(boxes, c.Boxes);
        EXPECT_EQ(View.HasLine("  Verify PASSED"), c.Status == done && c.Verify);
        EXPECT_EQ(View.HasLine("Starting new firmware..."), c.Status == done);
        if (c.Status == done && c.Runs) EXPECT_TRUE(Sim->WaitForRequests(cmdRunApplication, 1, 5000));
        // A read of a stub row that succeeds when tried again is no failure.
        EXPECT_EQ(View.HasLine("Unable to read device: address 0xBFC00000"), c.Status == uncheckedStatus);
        EXPECT_EQ(Host->Image.Lines.Text(), lines);
        EXPECT_EQ(Host->Image.Buffers.BootImage, boot);
        // Run Program afterwards sends nothing to a device that would not
        // start; one that would is told to start, and no success is claimed.
        if (c.Status == done) continue;
        const bool wouldNotStart = c.Status.rfind("The boot block", 0) == 0;
        View.Boxes.clear();
        Host->Prog_RunCodeClick();
        EXPECT_EQ(View.HasLine("Starting new firmware..."), !wouldNotStart);
        EXPECT_EQ(View.Boxes.size(), wouldNotStart ? 1u : 0u);
        if (wouldNotStart) {
            EXPECT_EQ(View.StatusText, c.Status);
        } else {
            EXPECT_TRUE(Sim->WaitForRequests(cmdRunApplication, 1, 5000));
            EXPECT_EQ(View.StatusText, "The device was told to start its firmware");
        }
    }
}

// What an upgrade learnt of the boot block ends with it. After one in which
// the guard mended a spoilt reset row, the commands that follow and erase
// nothing (a refused file, Read, an Upgrade Now that stops before its erase)
// neither erase nor write the block, and report no trouble with it.
TEST_F(BootStubTest, CommandsAfterAMendedBootBlockThatEraseNothingLeaveItAlone) {
    const String refused = String(std::getenv("QUENTA_BINARY_DIR")) + "/refused_" + IntToStr(getpid()) + ".hex";
    {
        std::ofstream out(refused);
        out << ":0400000012345678FF\n:00000001FF\n"; // a wrong checksum
    }
    const struct {
        const char* Name;
        bool OwnStub;
        std::function<void()> Then;
    } cases[] = {
        {"a refused file, Read, Upgrade Now", false,
         [&] {
             Host->Image.LoadHexFile(refused, Host->CurrentTarget);
             Host->Prog_ReadClick();
             Host->Prog_BlockProgramClick();
         }},
        {"the same with an image of its own boot rows", true,
         [&] {
             Host->Image.LoadHexFile(refused, Host->CurrentTarget);
             Host->Prog_ReadClick();
             Host->Prog_BlockProgramClick();
         }},
        {"Upgrade Now whose version request is lost", false,
         [&] {
             Sim->AddFault("noanswer:0x00");
             Host->Prog_BlockProgramClick();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FreshDevice();
        ShortenPolledErases();
        const auto words =
            c.OwnStub ? LoadApplication({{0x1FC00000, 0x3C1A9D07}, {0x1FC00004, 0x375A0000}, {0x1FC00400, 0x0A5A0400}})
                      : LoadSample();
        View.Checked[miOptionsVerifyAfter] = false;
        View.Checked[miOptionsRunAfter] = false;
        View.OnStatus = [&](const String& s) {
            if (s == "Pausing after boot memory update...") Sim->WriteWord(0xBFC00010, 0);
        };
        Host->Prog_BlockProgramClick();
        View.OnStatus = nullptr;
        ASSERT_EQ(View.StatusText, "Programming operation completed");
        ASSERT_TRUE(View.HasLine("  The boot block at 0xbfc00000 holds neither the device's boot stub nor the "
                                 "image's: the block is erased and written again."));
        const auto block = Sim->ReadWords(0xBFC00000, 1024);
        ASSERT_EQ(std::vector<Cardinal>(block.begin(), block.begin() + 256), StubAfterUpgrade(words, true));
        Sim->ClearLog();
        View.Boxes.clear();

        c.Then();
        Sim->ClearFaults();
        EXPECT_EQ(Sim->RequestCount(cmdEraseBlocks), 0u);
        EXPECT_EQ(Sim->RequestCount(cmdProgramLastChunk), 0u);
        EXPECT_EQ(Sim->ReadWords(0xBFC00000, 1024), block);
        EXPECT_EQ(View.StatusText.rfind("The boot block", 0), String::npos) << View.StatusText;
        for (const auto& b : View.Boxes)
            EXPECT_EQ(b.Text.find("boot block"), String::npos) << b.Text;
    }
    std::remove(refused.c_str());
}

// Rows of 256 words: every read and write of the boot block goes in chunks
// of what one request carries, and the device keeps its whole stub.
TEST_F(BootStubTest, BlocksLargerThanARequestAreReadAndWrittenWhole) {
    Connect();
    ASSERT_TRUE(Host->Prog_GetBLVersionClick());
    Host->CurrentTarget.ProgBlockSizeIwu = 256;
    Host->CurrentTarget.ProgBlockSizePcu = 1024;
    Host->Prog_EraseClick();
    EXPECT_TRUE(LinesInOrder({"Erasing...", "  Done!"}));
    EXPECT_EQ(Sim->ReadWords(0xBFC00000, 256), DeviceStub());
}

// Every single request of an upgrade that touches the stub or its copy
// (each erase of the first boot block, each write and read there, each read
// of the copy) lost on its way or in its answer, one at a time: the device
// still starts, and the verdict tells the truth.
TEST_F(BootStubTest, NoSingleLostRequestOrAnswerLeavesADeviceThatCannotStart) {
    const String done = "Upgrade successfully completed! You can exit now.";
    const String investigate = "Unable to program your device.  Please investigate and try again.";
    const String unableToClear = "  Unable to clear device: block starting at address 0xBFC00000";
    const String erasing = "Error -- A problem occurred when erasing device.";
    const String copyUnreadable =
        "Nothing was erased: the device's copy of its boot stub could not be read, and an erase without it would "
        "leave a device that cannot start again.\r\nCheck the connection to the device and try again.";
    // The requests of an upgrade without faults.
    FreshDevice();
    const auto words = LoadSample();
    Host->Prog_BlockProgramClick();
    ASSERT_EQ(View.StatusText, done);
    struct TRow {
        String Fault, Status;
        std::vector<String> Boxes;
    };
    // What losing a request, or its answer, must end with: by what the
    // request is for. An upgrade erases and restores the stub, programs
    // program memory, then the boot rows, then verifies: a request before the
    // first program-memory write belongs to the erase, one after it to the
    // image's boot rows or their verify.
    std::vector<TRow> rows;
    std::map<Byte, Integer> seen;
    bool programming = false;
    for (const auto& e : Sim->RequestLog()) {
        const Integer n = ++seen[e.Command];
        const bool stub = e.Address >= 0xBFC00000 && e.Address < 0xBFC00400;
        const bool copy = e.Address >= 0x9D07EC00 && e.Address < 0x9D07F000;
        programming = programming || (e.Command == cmdProgramLastChunk && e.Address < 0x9D07EC00);
        if (!(stub || (copy && e.Command == cmdReadMemory))) continue;
        // A boot address, as a failed read names it.
        const String named = Format("Unable to read device: address 0x%8.8X",
                                    {copy ? e.Address - 0x9D07EC00 + 0xBFC00000 : e.Address});
        const String lost = Format("noanswer:0x%2.2X:%d", {e.Command, n});
        const String late = Format("late:0x%2.2X:70000:%d", {e.Command, n});
        switch (e.Command) {
        case cmdReadMemory:
            // The erase's copy stops it; the restore's read-backs are tried
            // again quietly; the verify's reads fail that attempt only.
            if (copy && !programming)
                rows.push_back({lost, "Nothing was erased: the boot stub could not be kept",
                                {copyUnreadable, unableToClear, investigate}});
            else
                rows.push_back({lost, done, programming ? std::vector<String>{named} : std::vector<String>{}});
            break;
        case cmdEraseBlocks: {
            const std::vector<String> boxes =
                programming ? std::vector<String>{unableToClear, investigate}
                            : std::vector<String>{unableToClear, unableToClear, investigate};
            rows.push_back({lost, erasing, boxes});
            rows.push_back({late, erasing, boxes});
            break;
        }
        case cmdProgramLastChunk: {
            // The restore writes again on its own; the image's row asks.
            const String ask = Format("An error occurred when programming the block at address 0x%8.8x. \r\n "
                                      "Would you like to retry?",
                                      {e.Address});
            for (const String& f : {lost, late})
                rows.push_back(programming ? TRow{f, "Error -- A problem occurred when programming device.",
                                                  {ask, investigate}}
                                           : TRow{f, done, {}});
            break;
        }
        }
    }
    ASSERT_GE(rows.size(), 16u);
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Fault);
        FreshDevice();
        ShortenPolledErases();
        LoadSample();
        Sim->AddFault(row.Fault);
        View.Boxes.clear();
        Host->Prog_BlockProgramClick();
        const auto stub = Sim->ReadWords(0xBFC00000, 256);
        const auto own = DeviceStub();
        for (Integer b = 0; b < 2; ++b) {
            const std::vector<Cardinal> got(stub.begin() + 128 * b, stub.begin() + 128 * (b + 1));
            const std::vector<Cardinal> mine(own.begin() + 128 * b, own.begin() + 128 * (b + 1));
            const std::vector<Cardinal> image = BootWords(words, 128 * b, 128);
            const bool imageHasData = image != std::vector<Cardinal>(128, BlankWord);
            EXPECT_TRUE(got == mine || (got == image && imageHasData)) << "stub block " << b;
        }
        if (View.StatusText == done) {
            EXPECT_TRUE(HoldsImage());
            EXPECT_EQ(stub, StubAfterUpgrade(words, true));
        }
        EXPECT_EQ(View.StatusText, row.Status);
        std::vector<String> boxes;
        for (const auto& b : View.Boxes)
            boxes.push_back(b.Text);
        EXPECT_EQ(boxes, row.Boxes);
    }
}

// Buffers sized for a smaller part at start, the larger part chosen later:
// nothing beyond the words in use is programmed, compared or read into.
TEST_F(UpgradeTest, AfterALargerPartIsChosenNothingBeyondTheWordsInUseIsTouched) {
    TDeviceTypeRec small = Host->CurrentTarget;
    small.ProgMemSizePcu = 0x40000;
    small.ProgMemSizeIwu = 0x10000;
    Host->Image.Buffers.Allocate(small);
    Connect();
    auto words = SampleImage(Sim->ReadWords(0xBFC00000, 4));
    for (auto it = words.begin(); it != words.end();)
        it = it->first >= ProgPhys + 0x40000 && it->first < BootPhys ? words.erase(it) : std::next(it);
    LoadImage(words);
    Sim->ClearLog();

    Host->Prog_BlockProgramClick();
    EXPECT_EQ(View.StatusText, "Upgrade successfully completed! You can exit now.");
    for (const auto& e : Sim->RequestLog())
        if (e.Command == cmdProgramLastChunk && e.Address < 0xBFC00000)
            EXPECT_LT(e.Address, 0x9D000000u + 0x40000) << e.Text();
    const auto flash = Sim->ReadWords(0x9D040000, 0x30000 / 4);
    EXPECT_EQ(std::count(flash.begin(), flash.end(), BlankWord), 0x30000 / 4);

    Connect();
    Host->Prog_ReadClick();
    for (const TDynamicIntArray* b : {&Host->Image.Buffers.ProgImage, &Host->Image.Buffers.ProgReadBack}) {
        ASSERT_EQ(b->size(), 0x10000u + SpareWords);
        for (std::size_t i = 0x10000; i < b->size(); ++i)
            EXPECT_EQ((*b)[i], 0) << "spare word " << i - 0x10000;
    }
}
