// Erase and blank check. Erasing the application also erases the first
// block of boot memory, so the boot stub is first saved from its copy in
// program flash and written back (the boot restore, HostBootStub.cpp).
#include "host/ops/BootCommands.h"
#include "host/ops/BootloaderHost.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {
constexpr Integer PolledEraseTimeOut = 10;  // ms per answer wait while polling
constexpr Integer PolledEraseSleep = 50;    // ms between two waits
constexpr Cardinal PolledEraseLimitS = 50;  // s until a polled erase gives up
constexpr Integer OldEraseTimeOut = 10000;  // ms, answer waits after an old erase
constexpr Cardinal OldEraseSettleMs = 5000; // ms, pause after an old application erase
constexpr Integer ProgressStep = 5;
} // namespace

bool TBootloaderHost::EraseBlocks(Integer DeviceIndex, Cardinal Address, Integer Blocks) {
    const TCmdResult r = EraseAndWait(DeviceIndex, Address, Blocks);
    return r == crAnswered || r == crSent;
}

TCmdResult TBootloaderHost::EraseAndWait(Integer DeviceIndex, Cardinal Address, Integer Blocks) {
    TBusy busy(*this);
    TdsProg* d = FSelected;
    const bool polled = BootloaderVersion >= 2;
    const TCmdOutcome sent = ::EraseBlocks(d, static_cast<Integer>(Address), Blocks, false);
    if (!sent.Ok()) {
        FView.Beep();
        AddResultLine("+ + + Unable to send to device! + + +");
        return crSendFailed;
    }
    if (!polled) {
        // Bootloaders before version 2 erase without answering; every later
        // wait allows for an erase still in progress.
        FAgent->SetTimeOut(OldEraseTimeOut);
        return crSent;
    }
    bool answered = false;
    {
        const Integer timeOut = FAgent->TimeOut();
        const bool showOps = FAgent->ShowOperations();
        FAgent->SetShowOperations(false);
        FAgent->OnDisplay = nullptr;
        // However the polling ends, the agent's settings come back and the
        // progress window goes.
        TScopeExit restore([this, d, timeOut, showOps] {
            FAgent->SetShowOperations(showOps);
            d->NotifyNoAnswer = true;
            AttachAgentDisplay();
            FAgent->SetTimeOut(timeOut);
            FView.HideProgress();
        });
        const Cardinal start = timeGetTime();
        FView.SetProgressCaption("Erasing firmware..");
        FView.ShowProgress();
        FView.SetProgress(0);
        Integer percent = 0, step = ProgressStep;
        Cardinal seconds = 0;
        do {
            FAgent->SetTimeOut(PolledEraseTimeOut);
            d->NotifyNoAnswer = false;
            answered = d->WaitForAnswer();
            seconds = (timeGetTime() - start) / 1000;
            percent += step;
            FView.SetProgress(percent);
            if (percent >= 100) step = -ProgressStep;
            if (percent <= 0) step = ProgressStep;
            Pause(PolledEraseSleep);
        } while (!answered && seconds < PolledEraseLimitS);
    }
    if (!answered) {
        FView.Beep();
        AddResultLine("+ + + Unable to erase target" + IntToStr(DeviceIndex) + "! + + +");
    }
    return answered ? crAnswered : crNoAnswer;
}

void TBootloaderHost::ReportUnableToClear(Cardinal Address) {
    FView.Beep();
    const String text = Format("  Unable to clear device: block starting at address 0x%4.4X", {Address});
    AddResultLine(text);
    if (FView.MenuVisible(miMenuTest)) DumpResponse();
    FView.MessageBox(text, mkPlain, mbOKOnly);
}

void TBootloaderHost::Prog_EraseClick() {
    TCommand command(*this);
    if (command.Refused()) return;
    // What the erase learns of the first boot block ends with it.
    TBootOperation operation(*this);
    Erase();
    NoteOutcome(SettleBootBlock() && !AbortFlag);
}

void TBootloaderHost::Prog_BlankCheckClick() {
    TCommand command(*this);
    if (!command.Refused()) BlankCheck();
}

void TBootloaderHost::Erase() {
    TBusy busy(*this);
    // The erase runs inside the operation that called it, or is one.
    TBootOperation operation(*this);
    const TDeviceTypeRec& t = CurrentTarget;
    Hourglass(true);
    FView.SetMenuEnabled(miProgRunCode, true);
    AbortFlag = false;
    AddResultLine("");
    AddResultLine("Erasing...");
    const Cardinal boot = static_cast<Cardinal>(t.BootMemVirtualStartPcu);
    if (!RestoreBootStub()) {
        AbortFlag = true;
        ReportUnableToClear(boot);
        return;
    }
    Cardinal failedAt = boot + static_cast<Cardinal>(t.EraseBlockSizeBytes);
    if (!EraseBlocks(FSelectedIndex, failedAt, 1)) AbortFlag = true;
    if (!AbortFlag) {
        const TDeviceAddressWindow& w = Image.Buffers.AddressWindow;
        const Int64 n =
            t.EraseBlockSizePcu > 0
                ? (static_cast<Int64>(w.AppMaxEnd) - static_cast<Int64>(w.AppStart) + 1) / t.EraseBlockSizePcu
                : 0;
        if (n > 0) {
            failedAt = w.AppStart;
            if (!EraseBlocks(FSelectedIndex, w.AppStart, static_cast<Integer>(n))) AbortFlag = true;
            if (BootloaderVersion < 2) Pause(OldEraseSettleMs);
        }
    }
    if (AbortFlag) {
        ReportUnableToClear(failedAt);
        BlankCheck();
    } else {
        AddResultLine("  Done!");
    }
    Hourglass(false);
}

void TBootloaderHost::BlankCheck() {
    TBusy busy(*this);
    Hourglass(true);
    AddResultLine("");
    AddResultLine("Performing Blank Check...");
    Blank = true;
    TdsProg* d = FSelected;
    if (::BlankCheck(d).Result != crAnswered) {
        DeviceFailedToRespond();
        FramedError(UnableToCommunicate, false);
        return;
    }
    Blank = (d->InPayload->Elements[0] & 0xFF) == 0;
    if (Blank)
        AddResultLine("  Device is blank");
    else
        AddResultLine(Format("  Device is NOT blank %s First non-blank address = 0x%6.6X",
                             {"\r\n", d->InAddress->GetValue()}));
    Hourglass(false);
}
