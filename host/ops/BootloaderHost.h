#pragma once
// The bootloader host's working state and every operation it runs on a
// device: the device list and discovery, the version and target checks,
// erase and blank check, programming, verify, reads, dumps, the IP settings
// commands and the traffic listings. The main window holds one host, wires
// its menu and button handlers to the operations of the same names and
// implements IBootloaderView for it.
//
// Everything runs on the GUI thread. Waits for answers and the pauses the
// bootloader needs pump the event loop (the window stays painted, its timers
// run), so events arrive in the middle of an operation:
// - a user command (the ...Click operations) is refused and does nothing
//   but beep: one operation runs at a time, and IsBusy tells whether one
//   runs (the window refuses its own commands by it);
// - a device that stopped answering is reported when the operation ends,
//   and only when it still has not answered (a retry may have reached it);
// - a device found meanwhile is listed, but the operation's device stays
//   selected (unless the operation is a discovery, Find All or Connect);
// - a device object removed stays alive, out of every list, until the
//   outermost operation ends.

#include "host/image/Catalogue.h"
#include "host/image/HexImage.h"
#include "host/link/dsProgE_L.h"
#include "host/link/UDPagnt.h"
#include "host/ops/BootBlockKeeper.h"
#include "host/ops/BootCommands.h"
#include "host/ops/BootloaderView.h"
#include "host/ops/OwnVersion.h"
#include "platform/rtl/Messages.h"

#include <functional>
#include <optional>
#include <vector>

// The protocol magic of a discovery request ("QZVK").
inline constexpr Integer DispatcherProtocolID = 0x515A564B;
inline constexpr Integer DispatcherAssignedID = 0xFFFF;
// The fixed addresses of the two program blocks a device keeps as the copy
// of its boot stub (virtual, in program flash).
inline constexpr Cardinal BootStubCopyAddress1 = 0x9D07EC00;
inline constexpr Cardinal BootStubCopyAddress2 = 0x9D07EE00;
// Program blocks of the boot stub at the start of boot memory (one copy each).
inline constexpr Integer BootStubBlocks = 2;
// Bytes of one program chunk (one request).
inline constexpr Integer ChunkBytes = 512;
// Instruction words of one chunk whatever the target.
inline constexpr Integer ChunkWords = 128;
// The report of a command that got no answer.
inline constexpr const char* UnableToCommunicate = "  *** Unable to communicate with device! ***";

class TBootloaderHost {
public:
    TBootloaderHost(IBootloaderView& View, TDataModule1& Agent);
    // A host whose agent is made later (the main window exists before the
    // report agent): SetAgent before StartUp or any device operation.
    explicit TBootloaderHost(IBootloaderView& View);
    ~TBootloaderHost();
    void SetAgent(TDataModule1& Agent);
    // The agent is going away (it may go before the host): the host lets go
    // of it and of its events. No device operation runs afterwards.
    void DetachAgent();
    TBootloaderHost(const TBootloaderHost&) = delete;
    TBootloaderHost& operator=(const TBootloaderHost&) = delete;

    // ------------------------------------------------------------ state

    THexImage Image;              // image lines, buffers, read-back lines
    TCatalogue Catalogue;         // the device catalogue
    TDeviceTypeRec CurrentTarget; // the selected catalogue entry
    TStringList OwnVersion;       // the program's version lines
    THostVersion HostVersion;     // parsed from OwnVersion's file version
    bool AtStartup = true;        // until the start-up step's first discovery
    // Where discovery requests go: the broadcast address and the devices'
    // port (the dispatcher is made with them; Connect aims it elsewhere).
    String DiscoveryIP = EthBroadcastIP;
    Integer DiscoveryPort = EthDevicePort;

    // The bootloader version of the last version answer.
    Byte BootloaderVersionBytes[4] = {};
    long double BootloaderVersion = 0; // major + minor x 0.1
    // The last target answer: register, device ID, revision, JEDEC maker.
    Cardinal DeviceIdRegister = 0;
    Cardinal TargetDeviceID = 0, TargetRevision = 0, TargetJedecID = 0;

    // Flags of the operations.
    bool AbortFlag = false;      // the attempt in progress must stop
    bool Aborted = false;        // programming cannot go on (no retries)
    bool VerifyAll = true;       // no verify has failed
    bool Blank = true;           // the last blank check found the device blank
    bool ReadFailure = false;    // the last read failed
    bool CommFailure = false;    // the last IP settings read got no answer
    bool ProgVerified = false;   // program memory matched
    bool BootVerified = false;   // boot memory matched
    bool ConfigVerified = false; // configuration memory matched

    // ------------------------------------------------------------ start-up

    // Takes the catalogue and target of Settings.ini and sizes the buffers.
    void ApplySettings(const TSettings& Settings);
    // Reads the own version into OwnVersion and HostVersion. A bad file
    // version: error box, the main window is closed, false.
    bool ReadOwnVersion();
    // Sets the agent's OnDisplay, OnDeviceFound and OnDeviceIDChanged to the
    // host and its ShowOperations from "Show All Operations".
    void WireAgent();
    // WireAgent, opens the agent, creates the dispatcher, runs Find All;
    // AtStartup := false afterwards.
    void StartUp();
    // Closes the agent (its receive thread ends) and pauses 1000 ms.
    void ShutDown();
    // The window handle that device-not-responding messages are posted to.
    HWND Handle() const { return FHandle; }

    // True while an operation runs (the window must not close then).
    bool IsBusy() const { return FBusyDepth > 0; }

    // ------------------------------------------------------------ devices

    const std::vector<TdsProg*>& DeviceList() const { return FDevices; }
    TdsProg* SelectedDevice() const { return FSelected; }
    Integer SelectedIndex() const { return FSelectedIndex; }
    TdsProg* Dispatcher() const { return FDispatcher; }

    void CreateDispatcher();
    void CreateDefaultDevice();
    void DeviceFound(TObject* Sender, Integer OpenIntfIndex, Integer NumConnected, Integer NewDevID);
    void DeviceIdChanged(TObject* Sender, Integer OldDevID, Integer NewDevID);
    void WMDeviceNotResponding(TMessage& Message);
    void RemoveDevice(Integer Id);
    void RemoveAllDevices();
    void SelectDevice(Integer Index);
    void DeviceIDComboSelect();
    void EnableDeviceControls(bool Enable);
    void SetDispatcherHeader(TdsProg* Device);
    bool AwaitDiscoveryReply(TdsProg* Device);
    void FindAllBtnClick();
    void FixedIP_BtnClick(const String& Text);

    // ------------------------------------------------------------ checks

    // The version check; true when the device answered.
    bool Prog_GetBLVersionClick();
    void Prog_GetTargetInfoClick();

    // ------------------------------------------------------------ erase

    // True when the erase was answered, or sent to a bootloader that does
    // not answer erases.
    bool EraseBlocks(Integer DeviceIndex, Cardinal Address, Integer Blocks);
    // Erases the first boot block (the keeper of the operation is told).
    bool EraseBootBlock();
    // The boot restore of the erase: reads the device's copy of its stub
    // (nothing is erased without it), erases the first boot block and
    // writes the stub back; true when the block was erased and holds it.
    bool RestoreBootStub();
    void Prog_EraseClick();
    void Prog_BlankCheckClick();

    // ------------------------------------------------------------ programming

    bool CheckFirmwareFits();
    void Prog_BlockProgramClick();
    // One attempt, which ends with the device holding a boot stub.
    bool ProgramDevice();
    void ProgramBlockWithRetry(Integer WordIndex);
    // A boot block from the image, or from the device's copy of its stub
    // (bkScratch).
    bool ProgramBootBlockWithRetry(Integer WordIndex, Integer Kind = bkBootImage);
    bool SendProgramChunk(Integer WordIndex, Integer ByteOffset, Integer Kind, Integer ByteCount);
    bool SendProgramChunkAndWait(Integer WordIndex, Integer ByteOffset, Integer Kind, Integer ByteCount);
    void Prog_RunCodeClick();

    // ------------------------------------------------------------ verify

    void Prog_VerifyClick();
    // Each returns the region's verdict: false after a mismatch or a read
    // failure, true when it matched or was not compared.
    bool VerifyProgramMemory();
    bool VerifyBootMemory();
    bool VerifyConfigMemory();

    // ------------------------------------------------------------ reads

    // Reads CountIwu words at Address into the selected device's answer;
    // false when no answer came.
    bool ReadAnswered(Cardinal Address, Integer CountIwu);
    bool ReadDeviceBlock(Integer DeviceIndex, Cardinal Address, Integer CountIwu);
    // Reads Count words at Address into Words, a chunk per request; false
    // when one got no answer (nothing is reported).
    bool ReadWords(Cardinal Address, Integer Count, Cardinal* Words);
    // The words of the selected device's last read answer.
    void AnswerWords(Integer CountIwu, Cardinal* Words) const;
    // "Unable to read device: address" Address, framed, with Boxes boxes
    // (ReportReadFailure); gives false.
    bool ReportUnableToRead(Cardinal Address, Integer Boxes);
    // Reads one region (kind 0 program, 1 configuration, 8 boot) into its
    // read-back buffer and, with WriteLines, the read-back hex lines; false
    // on a read failure.
    bool ReadRangeToHex(Integer Kind, Cardinal Start, bool Show, Cardinal End, bool WriteLines = true);
    void Prog_ReadClick();
    void Prod_MakeProductImageClick();
    void Prog_DumpBuffersClick();
    void DumpBuffer(Integer Kind);
    // The last answer of the selected device.
    void DumpResponse();

    // ------------------------------------------------------------ IP settings

    void Test_StoreIPClick();
    void Test_ReadIPClick();
    // "Show All Operations" was clicked: the agent's traffic log follows its check mark.
    void ShowOpsChkClick();

    // ------------------------------------------------------------ listings

    void ShowOutputReport(TdsProg* Device);
    void ShowInputReport(TdsProg* Device);

    // The results pane's AddResultLine, for the agent's OnDisplay.
    void AddResultLine(const String& Line) { FView.AddResultLine(Line); }

private:
    // Marks an operation in progress; device objects removed meanwhile are
    // freed when the outermost one ends. Every operation that holds a device
    // object across a wait runs inside one.
    class TBusy {
    public:
        explicit TBusy(TBootloaderHost& Host);
        ~TBusy();

    private:
        TBootloaderHost& FHost;
    };
    friend class TBusy;
    // A user command: refused with a beep while an operation runs (it can
    // only have come through the event loop of that operation's waits),
    // otherwise an operation of its own.
    class TCommand {
    public:
        explicit TCommand(TBootloaderHost& Host);
        bool Refused() const { return !FBusy; }

    private:
        std::optional<TBusy> FBusy;
    };

    // The work of the commands of the same names, for the operations that
    // run them as steps.
    bool GetBLVersion();
    void GetTargetInfo();
    void Erase();
    void BlankCheck();
    void RunCode();
    void FindAll();
    void ConnectTo(const String& Text);
    // Sends the dispatcher's discovery request and waits for the first answer.
    void Discover();
    // A pause of the GUI thread that keeps the window alive: pending and
    // arriving messages are handled meanwhile (user commands are refused, as
    // the pause runs inside an operation). With a clock that moves only
    // when told (tests) the time passes at once.
    void Pause(Cardinal Milliseconds);
    // The not-responding reports held back while an operation ran, posted
    // again for the devices that still have not answered.
    void ReleaseHeldReports();

    // The status text, unless the selected device's reset entry is not
    // kept: that warning stays the status.
    void Status(const String& Text, bool RepaintNow = false);
    // The status of a failure, which a later step's failure leaves standing.
    void ErrorStatus(const String& Text, bool RepaintNow = false);
    void Rule(Integer Length, char C = '=');
    // "", rule of 88, Text, rule, "" (Spaced: an empty line before the
    // closing rule).
    void FramedError(const String& Text, bool Spaced);
    void Hourglass(bool Busy) { FView.SetHourglass(Busy); }
    bool Checked(TOpsMenuItem Item) const { return FView.MenuChecked(Item); }
    void DeviceFailedToRespond() { ErrorStatus("Bootloader device failed to respond"); }
    void WireImageEvents();
    // The agent's traffic log goes to the results pane.
    void AttachAgentDisplay();
    // The listing of a request (Output) or an answer, without its closing rule.
    void ListReport(TdsProg* Device, bool Output);
    TdsProg* NewDeviceObject();
    void FreeDevice(TdsProg* Device);
    Integer ComboIndexOfId(Integer Id) const;
    // The payload of a chunk: the buffer's words from WordIndex, each giving
    // its ActiveBytesPerIwu low bytes; returns the bytes filled (at most 512).
    Integer ChunkPayload(Integer Kind, Integer WordIndex, Byte* Payload) const;
    Cardinal RegionVirtualStart(Integer Kind) const;
    // The program blocks that cover a buffer's words in use (the last one
    // may reach past them); no block loop goes further.
    Integer BlocksInUse(Integer Kind) const;
    bool SendChunk(Integer WordIndex, Integer Kind, bool Last);
    // Sends one chunk; a failure asks to retry, naming the chunk by Address
    // written with AddressFormat.
    bool ProgramChunkWithRetry(Integer WordIndex, Integer ByteOffset, Integer Kind, bool Last,
                               Cardinal Address, const char* AddressFormat);
    // The retry prompt of a block that failed: the abort flag, the box, and
    // one more try when the user says Yes; true when that try succeeded.
    bool AskToRetry(const String& AddressText, const std::function<bool()>& Retry);
    // Programs the blocks of one region (when "Program memory" is checked),
    // pauses for the device, and verifies it when asked; false when the
    // programming was aborted.
    bool UpdateRegion(bool Boot, bool Verify);
    bool ProgramRegion(Integer Kind, Integer Blocks, bool Boot);
    // The steps of one attempt, without the boot stub check at its end.
    bool ProgramDeviceSteps();
    // EraseBlocks, telling crSent for a bootloader that does not answer.
    TCmdResult EraseAndWait(Integer DeviceIndex, Cardinal Address, Integer Blocks);
    // Programming cannot go on: the text in the pane (and the status,
    // unless it already tells a failure), no more attempts; gives false.
    bool AbortProgramming(const char* Text);
    void ReportUnableToClear(Cardinal Address);
    // ------------------------------------------------ boot stub (HostBootStub.cpp)

    // One operation that may erase or write the first boot erase block: the
    // outermost one gives the host a keeper of the block, and drops it when
    // it ends, whatever way.
    class TBootOperation {
    public:
        explicit TBootOperation(TBootloaderHost& Host);
        ~TBootOperation();
        TBootOperation(const TBootOperation&) = delete;
        TBootOperation& operator=(const TBootOperation&) = delete;

    private:
        TBootloaderHost& FHost;
        bool FOwner;
    };
    friend class TBootOperation;
    // What the host knows of one device's reset entry, for the session.
    struct TResetRecord {
        Integer DeviceID = -1;
        String PeerIP;
        TResetEntry Entry = TResetEntry::Kept;
        std::vector<std::vector<TRowWords>> Accepted; // what each stub row may hold to give a reset entry
        bool Succeeded = false;                       // its last erase or upgrade succeeded
    };
    // The virtual address of a word of boot memory.
    Cardinal BootBlockAddress(Integer Word) const;
    // Reads the device's copy of its boot stub into the scratch words of
    // the boot addresses it belongs at (and gives it to the keeper); a failed
    // read is reported with Boxes boxes and gives false.
    bool ReadBootStubCopy(Integer Boxes);
    // What a program block of the stub range must hold: the image's block
    // (bkBootImage) where "Program memory" is checked and the image has
    // data in it, else the device's copy (bkScratch).
    Integer StubBlockKind(Integer Block) const;
    // True when some stub block takes the image's data: the first boot
    // block is then erased again before boot memory is programmed.
    bool ImageReplacesBootStub() const;
    // The buffer a boot block is programmed from.
    Integer BootBlockSource(Integer Block) const;
    // The rows of the first boot erase block (at least the stub rows).
    Integer BootRowsInEraseBlock() const;
    // Sends an erase of the first boot block and tells the keeper.
    TCmdResult EraseFirstBootBlock();
    // Carries out the keeper's steps until it is done; false, after telling
    // the user, when the device's reset entry could not be kept or checked,
    // or a row of the image the keeper erased is not back.
    bool SettleBootBlock();
    // Before a row of the first boot erase block is programmed: true when
    // the keeper knows it blank (it is read first when not known).
    bool PrepareBootRow(Integer Row);
    void ReadBootRow(const TBootStep& Step);
    void WriteBootRow(const TBootStep& Step);
    // A read of boot memory into its read-back buffer: the keeper learns
    // the rows from it, or outside an erasing operation the device's record.
    void NoteBootRead();
    // The keeper's Fail: the record, the pane, the status and a box; false.
    bool ReportBootOutcome(const TBootStep& Step);
    // The pane, the status and an error box.
    void ReportBootStubTrouble(const String& Text, const char* StatusText);
    TResetRecord* ResetRecord(TdsProg* Device, bool Create);
    TResetEntry SelectedResetEntry() const;
    // The selected device's reset entry as the keeper leaves it.
    void SetResetEntry(TResetEntry Entry);
    // The selected device's last erase or upgrade ended so.
    void NoteOutcome(bool Succeeded);
    // The status after the selection or its record changed: the selected
    // device's warning, or none.
    void ShowResetWarning();
    // Run Program would start a device that cannot start: told, and true.
    bool RunRefused();
    // Compares the read-back blocks [FirstBlock, EndBlock) with what the
    // device must hold: the image, in the stub blocks as StubBlockKind says.
    bool CompareBlocks(bool Boot, Integer FirstBlock, Integer EndBlock);
    bool VerifyRegion(bool Boot);
    void ReportMismatch(bool Boot, Integer Block, Integer Word, Integer Expected);
    // "  Verify PASSED" (and "Run Program" enabled) or "  Verify FAILED!"
    // (and the abort flag set) after VerifyAll.
    void ReportVerifyVerdict();
    // The end of a discovery: the first device selected and asked for its
    // version, or the not-found text in the pane, the status and a box.
    void FinishDiscovery(bool ClearWhenFound, bool CheckFit, const char* NotFoundText);
    // A read that got no answer: the read failure flag, the status, the
    // framed text, the progress window hidden and Boxes plain boxes.
    void ReportReadFailure(const String& Text, Integer Boxes);

    IBootloaderView& FView;
    TDataModule1* FAgent = nullptr;
    HWND FHandle = 0;
    std::vector<TdsProg*> FDevices;      // owned, in creation order
    std::vector<TdsProg*> FComboDevices; // the device of each combo item
    std::vector<TdsProg*> FRetired;      // removed while an operation ran
    TdsProg* FDispatcher = nullptr;
    TdsProg* FSelected = nullptr;
    Integer FSelectedIndex = -1;
    Integer FBusyDepth = 0;
    String FDiscoverySendError;        // why the last discovery request could not be sent
    bool FDiscovering = false;         // Find All or Connect runs: devices found are selected
    bool FFoundByDiscovery = false;    // the running discovery selected a device it found
    std::vector<Integer> FHeldReports; // device IDs not responding while an operation ran
    std::optional<TBootBlockKeeper> FKeeper;  // of the operation that runs
    std::vector<TResetRecord> FResetRecords; // every device erased, upgraded or read in the session
    bool FWarningShown = false;              // the status shows a device's reset-entry warning
    bool FStatusTellsFailure = false;        // the status shows what went wrong
};
