/*
 * Keeps key/value settings in either an INI file or a registry key and gives both the same read,
 * write and erase calls. The property setters only record new values and mark the store for
 * reopening. Each read or write first calls PrepareStore, which rebuilds exactly one backing
 * object from the configured properties and records the resolved path. INI writes are flushed
 * straight after each change. Registry writes go through CheckKeyOpen, so a key that could not be
 * opened raises an error instead of being written.
 */
#include "controls/common/QxRegIniFile.h"
#include "platform/gui/controls/Application.h"
#include "platform/gui/controls/Published.h"
#include "platform/rtl/SpecialFolders.h"

// Each access item's ordinal indexes masks, so the table must follow the order of
// TQxRegAccessItem. For example, {keyQueryValue, keySetValue} gives KEY_QUERY_VALUE |
// KEY_SET_VALUE, and an empty set gives 0.
Cardinal RegAccessMask(TQxRegAccess Access) {
    static constexpr Cardinal masks[] = {
        KEY_QUERY_VALUE, KEY_SET_VALUE,   KEY_CREATE_SUB_KEY, KEY_ENUMERATE_SUB_KEYS,
        KEY_NOTIFY,      KEY_CREATE_LINK, KEY_READ,           KEY_WRITE,
        KEY_EXECUTE,     KEY_ALL_ACCESS};
    Cardinal mask = 0;
    for (Integer i = keyQueryValue; i <= keyAllAccess; ++i)
        if (Access.Contains(static_cast<TQxRegAccessItem>(i))) mask |= masks[i];
    return mask;
}

namespace {

// Relies on the predefined root handles being consecutive from HKEY_CLASSES_ROOT in the same order
// as TQxRegKey, so hkeyCurrentUser (ordinal 1) lands one past HKEY_CLASSES_ROOT.
HKEY RootKeyOf(TQxRegKey Key) {
    return HKEY_CLASSES_ROOT + static_cast<HKEY>(Key);
}

// Returns -1 for sfNone and any unlisted kind, which SpecialFolderPath turns into "".
Integer CsidlOf(TQxSpecialFolder Kind) {
    switch (Kind) {
    case sfUserAppDataRoaming:
        return CSIDL_APPDATA;
    case sfUserAppDataLocal:
        return CSIDL_LOCAL_APPDATA;
    case sfUserDocuments:
        return CSIDL_PERSONAL;
    case sfProgramData:
        return CSIDL_COMMON_APPDATA;
    default:
        return -1;
    }
}

// Used only to build the error text; the array is indexed by ordinal and must match the order of
// TQxRegKey.
const char* RootName(TQxRegKey Key) {
    static const char* names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",
                                  "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                  "HKEY_DYN_DATA"};
    return names[Key];
}

} // namespace

TQxRegIniFile::TQxRegIniFile(TComponent* AOwner) : TComponent(AOwner) {}

TQxRegIniFile::~TQxRegIniFile() = default;

// ================================================================ properties

template <class V> void TQxRegIniFile::Store(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    FReopen = true;
}

String TQxRegIniFile::Path() const {
    // Empty until PrepareStore has run once, so before first use this reads back the configured
    // value.
    return FResolvedPath.empty() ? FPath : FResolvedPath;
}

void TQxRegIniFile::SetPath(const String& Value) {
    Store(FPath, Value);
}
void TQxRegIniFile::SetPathType(TQxPathType Value) {
    Store(FPathType, Value);
}
void TQxRegIniFile::SetRegKey(TQxRegKey Value) {
    Store(FRegKey, Value);
}
void TQxRegIniFile::SetRegAccess(TQxRegAccess Value) {
    Store(FRegAccess, Value);
}
void TQxRegIniFile::SetSpecialFolder(TQxSpecialFolder Value) {
    Store(FSpecialFolder, Value);
}
void TQxRegIniFile::SetFileEncoding(TQxIniFileEncoding Value) {
    Store(FFileEncoding, Value);
}

// ================================================================ the store

String TQxRegIniFile::SpecialFolderPath(TQxSpecialFolder Kind, const String& SubPath) {
    const Integer csidl = CsidlOf(Kind);
    if (csidl < 0) return String();
    String folder = ::SpecialFolderPath(csidl);
    if (folder.empty()) return String();
    String sub = SubPath;
    // Leading separators are stripped so that, for example, "\Acme\" is appended as "Acme\" and no
    // doubled separator appears.
    while (!sub.empty() && sub.front() == PathDelim)
        sub.erase(0, 1);
    folder = IncludeTrailingPathDelimiter(folder + sub);
    ForceDirectories(folder);
    return folder;
}

// A no-op unless a property changed, so calling it at the start of every public method costs
// little.
void TQxRegIniFile::PrepareStore() {
    if (!FReopen) return;
    // Both stores are dropped, so afterwards only the one matching PathType exists; the read and
    // write methods test FIniFile to choose.
    FIniFile.reset();
    FRegistry.reset();
    FKeyOpen = false;
    String p = FPath; // always the configured value, never an earlier result
    if (FPathType == ptIniFile) {
        const String program = ParamStr(0);
        if (FSpecialFolder != sfNone) {
            // Only the folder part of Path goes below the special folder. For example, Path
            // "Acme\app" under sfUserAppDataLocal becomes that folder + "Acme\" + "app.ini".
            const String folder = SpecialFolderPath(FSpecialFolder, ExtractFilePath(p));
            if (!folder.empty())
                p = folder + ChangeFileExt(p.empty() ? ExtractFileName(program) : ExtractFileName(p), ".ini");
        }
        // For example, Path "settings" with no folder part becomes ProgramFolder() +
        // "settings.ini", while "C:\x\s.cfg" is kept as it stands. A special-folder result always
        // has a folder part, so it is not changed here.
        if (p.empty())
            p = ChangeFileExt(program, ".ini");
        else if (ExtractFilePath(p).empty())
            p = ProgramFolder() + ChangeFileExt(p, ".ini");
        FIniFile = std::make_unique<TMemIniFile>(p);
    } else {
        if (p.empty()) {
            String title = Application ? Application->Title() : String();
            if (title.empty()) title = ChangeFileExt(ExtractFileName(ParamStr(0)), "");
            p = "\\Software\\Temp\\" + title;
        }
        // The access mask decides which registry operations the handle allows. OpenKey with true
        // creates the key when it is missing, and its result alone decides whether later writes
        // are allowed.
        FRegistry = std::make_unique<TRegistryIniFile>(String(), RegAccessMask(FRegAccess));
        FRegistry->RegIniFile()->SetRootKey(RootKeyOf(FRegKey));
        FKeyOpen = FRegistry->RegIniFile()->OpenKey(p, true);
    }
    FResolvedPath = p;
    // Cleared only at the end, so an exception earlier in this method leaves the flag set and the
    // next call tries again.
    FReopen = false;
}

void TQxRegIniFile::CheckKeyOpen(const String& Ident) const {
    if (!FKeyOpen)
        throw ERegistryException("Cannot write '" + Ident + "': the registry key \"" + FResolvedPath +
                                 "\" under " + RootName(FRegKey) +
                                 " cannot be opened or made. Check Path, RegKey and RegAccess.");
}

// ================================================================ reading and writing

bool TQxRegIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    PrepareStore();
    if (FIniFile) return FIniFile->ReadBool(Section, Ident, Default);
    // A registry key that failed to open answers every read with the caller's default.
    return FKeyOpen ? FRegistry->ReadBool(Section, Ident, Default) : Default;
}

String TQxRegIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    PrepareStore();
    if (FIniFile) return FIniFile->ReadString(Section, Ident, Default);
    return FKeyOpen ? FRegistry->ReadString(Section, Ident, Default) : Default;
}

void TQxRegIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    // Routed through WriteString so both the INI file and the registry hold Booleans as the text
    // "1" or "0".
    WriteString(Section, Ident, Value ? "1" : "0"); // both stores write Booleans so
}

void TQxRegIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    PrepareStore();
    if (FIniFile) {
        FIniFile->WriteString(Section, Ident, Value);
        // Each INI write goes to disk at once. The PrepareStore inside FlushIniFile returns
        // immediately here because the store was just prepared.
        FlushIniFile();
        return;
    }
    // Throws before touching FRegistry, so a write never reaches a registry object whose key is
    // not open.
    CheckKeyOpen(Ident);
    FRegistry->WriteString(Section, Ident, Value);
}

void TQxRegIniFile::EraseSection(const String& Section) {
    PrepareStore();
    if (FIniFile) {
        FIniFile->EraseSection(Section);
        FlushIniFile();
        return;
    }
    // The section name stands in for the identifier in the error text.
    CheckKeyOpen(Section);
    FRegistry->EraseSection(Section);
}

void TQxRegIniFile::FlushIniFile() {
    PrepareStore(); // the file of the current properties, even before anything was read or written
    if (FIniFile) FIniFile->UpdateFile();
}

// ================================================================ published

const TClassInfo& TQxRegIniFile::ClassInfo() {
    using T = TQxRegIniFile;
    // The static lambda runs once, on the first call, registering the enum and set types before
    // the class that uses them. Every name list must follow its enum's order.
    static const TClassInfo& info = []() -> const TClassInfo& {
        RegisterEnumType<TQxPathType>("TQxPathType", {"ptIniFile", "ptRegistry"});
        RegisterEnumType<TQxRegKey>("TQxRegKey",
                                    {"hkeyClassesRoot", "hkeyCurrentUser", "hkeyLocalMachine", "hkeyUsers",
                                     "hkeyPerformanceData", "hkeyCurrentConfig", "hkeyDynData"});
        const TTypeInfo* access = MakeSetType(
            "TQxRegAccess", RegisterEnumType<TQxRegAccessItem>(
                                "TQxRegAccessItem", {"keyQueryValue", "keySetValue", "keyCreateSubKey",
                                                     "keyEnumerateSubKeys", "keyNotify", "keyCreateLink",
                                                     "keyRead", "keyWrite", "keyExecute", "keyAllAccess"}));
        RegisterEnumType<TQxSpecialFolder>(
            "TQxSpecialFolder",
            {"sfNone", "sfUserAppDataRoaming", "sfUserAppDataLocal", "sfUserDocuments", "sfProgramData"});
        RegisterEnumType<TQxIniFileEncoding>("TQxIniFileEncoding", {"feDefault", "feUTF8", "feUnicode"});
        TClassBuilder<T> b("TQxRegIniFile", &ComponentClassInfo());
        // The defaults mirror the field initialisers, so properties left at their defaults are not
        // stored. Path is published through ConfiguredPath, so a saved form keeps the configured
        // value rather than the resolved one.
        b.Property("FileEncoding", &T::FileEncoding, &T::SetFileEncoding)
            .Default(feDefault)
            .Property("Path", &T::ConfiguredPath, &T::SetPath)
            .Property("PathType", &T::PathType, &T::SetPathType)
            .Default(ptIniFile)
            .Property("RegAccess", &T::RegAccess, &T::SetRegAccess, access)
            .Default(TQxRegAccess{keyAllAccess}.ToInt())
            .Property("RegKey", &T::RegKey, &T::SetRegKey)
            .Default(hkeyCurrentUser)
            .Property("SpecialFolder", &T::SpecialFolder, &T::SetSpecialFolder)
            .Default(sfNone);
        return PublishDesignPlace(b).Register();
    }();
    return info;
}

void RegisterQxRegIniFileClasses() {
    RegisterClasses({&TQxRegIniFile::ClassInfo()});
}
