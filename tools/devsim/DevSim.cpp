/*
 * Runs a simulated bootloader behind a UDP socket on a thread of its own. Start binds the main
 * socket, a second socket on the same address for answers marked to come from another port, and a
 * wake-up pipe. It then starts a thread whose Serve loop polls the socket and the pipe, hands each
 * datagram to the TSimBootloader, and sends or queues its answers. FLock guards the device, the
 * log and the counters, and the flash, fault, setting and counter accessors all take it; FPending
 * is left to the serving thread. Stop must end the thread before the descriptors are closed, and a
 * later Start reuses the bound port.
 */
#include "tools/devsim/DevSim.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Threads.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace devsim {

namespace {

// Caps FLog: Receive drops the oldest entry once a push takes the log past this, so the log keeps
// the most recent datagrams.
constexpr std::size_t MaxLogEntries = 10000;

// Picks the target in this order: an explicit Options.Target, else entry TargetIndex of
// SettingsFile, else the default target. The target is validated before the window is derived from
// it. The device ID register falls back to the target's DeviceID, and faults are added in the
// order given.
TSimBootloader MakeDevice(const TDevSimOptions& o) {
    const TSimTarget target =
        o.Target
            ? *o.Target
            : (o.SettingsFile.empty() ? DefaultSimTarget() : LoadSimTarget(o.SettingsFile, o.TargetIndex));
    ValidateSimTarget(target);
    const TSimWindow window = o.Window ? *o.Window : DefaultSimWindow(target);
    TSimBootloader device(target, window, o.Identity, o.Version, o.DevIdRegister.value_or(target.DeviceID),
                          o.IpSettings, o.BootStub);
    for (const auto& f : o.Faults)
        device.AddFault(f);
    return device;
}

String SourceText(const sockaddr_in& A) {
    char ip[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &A.sin_addr, ip, sizeof ip);
    return Format("%s:%d", {ip, ntohs(A.sin_port)});
}

} // namespace

// An answer held back by a delay: SendDue sends it to To once timeGetTime reaches Due
// (milliseconds), from the second socket when FromOtherPort is set.
struct TDevSim::TPending {
    Cardinal Due;
    TDatagramBytes Bytes;
    sockaddr_in To;
    bool FromOtherPort;
};

// Runs the owner's Serve loop. Serve reads Terminated through the owner's FThread, so Stop ends it
// with Terminate plus a byte on the wake pipe.
class TDevSimThread : public TThread {
public:
    explicit TDevSimThread(TDevSim* Owner) : FOwner(Owner) {}

protected:
    void Execute() override { FOwner->Serve(); }

private:
    TDevSim* FOwner;
};

// The device is built here, not in Start, so a bad target raises from the constructor and the
// flash outlives Stop and Start.
TDevSim::TDevSim(const TDevSimOptions& Options) : FOptions(Options), FDevice(MakeDevice(Options)) {}

TDevSim::~TDevSim() {
    Stop();
}

// A second Start while running does nothing. Each failure closes the descriptors opened so far
// before raising. FSocket, FPort and FThread are set only after everything is open, so Running
// stays false after an error.
void TDevSim::Start() {
    if (Running()) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (inet_pton(AF_INET, FOptions.BindAddress.c_str(), &addr.sin_addr) != 1)
        throw EDevSimError("Invalid bind address \"" + FOptions.BindAddress +
                           "\": expected a dotted IPv4 address.");
    // FPort is 0 until a first successful Start, so the configured port is used then; after that
    // the bound port is reused, even when Options.Port was 0.
    const Word port = FPort ? FPort : FOptions.Port;
    addr.sin_port = htons(port);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw EDevSimError(String("Cannot open a UDP socket: ") + std::strerror(errno) + ".");
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        const int err = errno;
        close(fd);
        throw EDevSimError(
            Format("Cannot bind %s:%d: %s.", {FOptions.BindAddress, port, std::strerror(err)}));
    }
    socklen_t len = sizeof addr;
    // With port 0 the kernel chose the port; reading the address back gives the real port for
    // FPort.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // Forged answers (the spoof fault) leave from another port of the same address.
    sockaddr_in other = addr;
    // Port 0 lets the kernel pick a free port for the second socket on the main socket's address.
    other.sin_port = 0;
    const int otherFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (otherFd < 0 || bind(otherFd, reinterpret_cast<const sockaddr*>(&other), sizeof other) != 0) {
        const int err = errno;
        if (otherFd >= 0) close(otherFd);
        close(fd);
        throw EDevSimError(Format("Cannot open a second UDP socket on %s: %s.",
                                  {FOptions.BindAddress, std::strerror(err)}));
    }
    // The pipe lets Stop interrupt a poll that can otherwise wait without limit (PollTimeout
    // returns -1 when nothing is pending). It is non-blocking so that writing the wake byte cannot
    // block Stop.
    if (pipe2(FWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int err = errno;
        close(otherFd);
        close(fd);
        throw EDevSimError(String("Cannot create the device's wake-up pipe: ") + std::strerror(err) + ".");
    }
    FSocket = fd;
    FOtherSocket = otherFd;
    FPort = ntohs(addr.sin_port);
    // FThread is assigned before the thread starts because Serve reads FThread->Terminated at
    // once.
    FThread = new TDevSimThread(this);
    FThread->Start();
}

// The thread must end (Terminate, then a wake byte so poll returns, then WaitFor) before FPending
// is cleared and the descriptors are closed, since Serve uses them without the lock. The device,
// the log and the counts are left as they are.
void TDevSim::Stop() {
    if (!Running()) return;
    FThread->Terminate();
    const Byte b = 1;
    (void)!write(FWake[1], &b, 1);
    FThread->WaitFor();
    FreeAndNil(FThread);
    FPending.clear();
    close(FSocket);
    close(FOtherSocket);
    close(FWake[0]);
    close(FWake[1]);
    // FPort is kept, so the next Start rebinds the same port.
    FSocket = FOtherSocket = FWake[0] = FWake[1] = -1;
}

// Each pass waits for a datagram, a wake byte or the next due answer. The wake byte is never read;
// it only ends the poll so that the Terminated check runs. SendDue runs after every wake-up,
// whether or not anything arrived.
void TDevSim::Serve() {
    while (!FThread->Terminated()) {
        pollfd fds[2] = {{FSocket, POLLIN, 0}, {FWake[0], POLLIN, 0}};
        const int n = poll(fds, 2, PollTimeout());
        // EINTR falls through to SendDue and the next pass; other poll errors back off for 10 ms.
        if (n < 0 && errno != EINTR) {
            // Out of resources: keep serving, but do not spin on the error.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (n > 0 && (fds[0].revents & POLLIN)) Receive();
        SendDue();
    }
}

// Returns the poll timeout in milliseconds. With nothing pending it returns -1, which waits
// without limit. Otherwise it returns the time to the earliest Due, taken as a signed difference
// so a wrapped 32-bit clock still works: Due values now+40 and now+15 give 15, and a Due already
// past gives a negative value, returned as 0.
int TDevSim::PollTimeout() const {
    if (FPending.empty()) return -1;
    // A manual clock only moves when a test moves it: look again soon.
    if (Clock().IsManual()) return 1;
    const Cardinal now = timeGetTime();
    Integer wait = INT32_MAX;
    for (const auto& p : FPending)
        wait = std::min(wait, static_cast<Integer>(p.Due - now));
    return wait < 0 ? 0 : wait;
}

// Sends and removes each pending answer whose Due has arrived; i advances only when nothing was
// erased. The signed cast keeps the comparison right across counter wrap: now 0x00000010 and Due
// 0xFFFFFFF0 give 0x20, so that answer is due.
void TDevSim::SendDue() {
    const Cardinal now = timeGetTime();
    for (std::size_t i = 0; i < FPending.size();) {
        const auto& p = FPending[i];
        if (static_cast<Integer>(now - p.Due) >= 0) {
            sendto(p.FromOtherPort ? FOtherSocket : FSocket, p.Bytes.data(), p.Bytes.size(), 0,
                   reinterpret_cast<const sockaddr*>(&p.To), sizeof p.To);
            FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Drains the socket without blocking: the loop handles every queued datagram and returns at the
// first recvfrom failure, normally when none is left.
void TDevSim::Receive() {
    for (;;) {
        Byte buf[2048];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // MSG_TRUNC makes n the datagram's full length even when it exceeds 2048 bytes. Only the
        // first 2048 bytes are handed on, while entry.Bytes records the full size.
        const ssize_t n = recvfrom(FSocket, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) return; // nothing more (or a transient error: the next poll tells)
        if (OnDatagram) OnDatagram(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf));
        TSimLogEntry entry;
        entry.Source = SourceText(from);
        {
            std::lock_guard<std::mutex> guard(FLock);
            std::vector<TSimAnswer> answers;
            try {
                answers = FDevice.Handle(buf, std::min<std::size_t>(n, sizeof buf), entry);
            } catch (const std::exception& e) {
                // One bad datagram must not end the device: log it as ignored.
                entry.Ignored = true;
                entry.Note = String("could not be handled: ") + e.what();
            }
            entry.Bytes = static_cast<std::size_t>(n);
            for (const auto& a : answers) {
                const TDatagramBytes bytes = EncodeDatagram(a.Datagram);
                if (a.DelayMs) {
                    // A delayed answer is queued with Due = now + DelayMs and later sent by
                    // SendDue on this thread; like every answer, it goes to the request's source
                    // address and port.
                    FPending.push_back({timeGetTime() + a.DelayMs, bytes, from, a.FromOtherPort});
                } else if (sendto(a.FromOtherPort ? FOtherSocket : FSocket, bytes.data(), bytes.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&from),
                                  sizeof from) != static_cast<ssize_t>(bytes.size())) {
                    entry.Note += String("; sending the answer failed: ") + std::strerror(errno);
                }
            }
            if (entry.Ignored)
                ++FIgnored;
            else
                ++FCounts[entry.Command];
            FLog.push_back(entry);
            if (FLog.size() > MaxLogEntries) FLog.pop_front();
        }
        // The notify comes after the lock is released. OnRequest gets the local entry outside the
        // lock, so it can call the locking accessors.
        FChanged.notify_all();
        if (OnRequest) OnRequest(entry);
    }
}

Cardinal TDevSim::ReadWord(Cardinal Address) const {
    std::lock_guard<std::mutex> guard(FLock);
    return FDevice.Flash().ReadWord(Address);
}

std::vector<Cardinal> TDevSim::ReadWords(Cardinal Address, Cardinal Count) const {
    std::lock_guard<std::mutex> guard(FLock);
    return FDevice.Flash().ReadWords(Address, Count);
}

void TDevSim::WriteWord(Cardinal Address, Cardinal Value) {
    std::lock_guard<std::mutex> guard(FLock);
    FDevice.Flash().WriteWord(Address, Value);
}

// FLock is held for the whole of Fn, so no request is handled while it runs. Fn must not call this
// object's locking methods, because std::mutex is not recursive.
void TDevSim::WithFlash(const std::function<void(TFlashModel&)>& Fn) {
    std::lock_guard<std::mutex> guard(FLock);
    Fn(FDevice.Flash());
}

// The file is opened before the lock is taken, so only the writing itself is serialised with
// requests. If the file cannot be opened, writing is skipped and the failed stream state after
// close raises the error.
void TDevSim::SaveHex(const String& FileName) const {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (out) {
        std::lock_guard<std::mutex> guard(FLock);
        FDevice.Flash().WriteIntelHex(out);
    }
    out.close();
    if (!out) throw EDevSimError("Cannot write \"" + FileName + "\": " + std::strerror(errno) + ".");
}

void TDevSim::AddFault(const TSimFault& Fault) {
    std::lock_guard<std::mutex> guard(FLock);
    FDevice.AddFault(Fault);
}

void TDevSim::AddFault(const String& Spec) {
    AddFault(ParseSimFault(Spec));
}

void TDevSim::ClearFaults() {
    std::lock_guard<std::mutex> guard(FLock);
    FDevice.ClearFaults();
}

void TDevSim::SetVersion(const TSimVersion& Version) {
    std::lock_guard<std::mutex> guard(FLock);
    FDevice.SetVersion(Version);
}

void TDevSim::SetDevIdRegister(Cardinal Value) {
    std::lock_guard<std::mutex> guard(FLock);
    FDevice.SetDevIdRegister(Value);
}

TSimIpSettings TDevSim::IpSettings() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FDevice.IpSettings();
}

void TDevSim::SetIpSettings(const TSimIpSettings& Settings) {
    std::lock_guard<std::mutex> guard(FLock);
    FDevice.SetIpSettings(Settings);
}

Cardinal TDevSim::RunCount() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FDevice.RunCount();
}

// Sums the 256 per-command counters; ignored datagrams are counted only in FIgnored.
Cardinal TDevSim::RequestCount() const {
    std::lock_guard<std::mutex> guard(FLock);
    Cardinal sum = 0;
    for (Cardinal c : FCounts)
        sum += c;
    return sum;
}

Cardinal TDevSim::RequestCount(Byte Command) const {
    std::lock_guard<std::mutex> guard(FLock);
    return FCounts[Command];
}

Cardinal TDevSim::IgnoredCount() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FIgnored;
}

std::vector<TSimLogEntry> TDevSim::RequestLog() const {
    std::lock_guard<std::mutex> guard(FLock);
    return {FLog.begin(), FLog.end()};
}

// The counts are reset together with the log, so RequestCount and WaitForRequests start again from
// zero.
void TDevSim::ClearLog() {
    std::lock_guard<std::mutex> guard(FLock);
    FLog.clear();
    std::fill(std::begin(FCounts), std::end(FCounts), 0);
    FIgnored = 0;
}

// The predicate is checked under FLock before waiting and again after each notify from Receive, so
// a count already reached returns true at once. False means TimeoutMs passed with the count still
// short.
bool TDevSim::WaitForRequests(Byte Command, Cardinal Count, Cardinal TimeoutMs) const {
    std::unique_lock<std::mutex> lock(FLock);
    return FChanged.wait_for(lock, std::chrono::milliseconds(TimeoutMs),
                             [&] { return FCounts[Command] >= Count; });
}

} // namespace devsim
