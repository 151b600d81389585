// The INI/registry store: where it resolves its file or key, when it opens
// the store again, how it writes, and what a key that cannot be opened does.
#include "controls/common/QxRegIniFile.h"
#include "platform/forms/Reader.h"
#include "platform/gui/controls/Application.h"
#include "platform/rtl/SpecialFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder named after it in the temp directory, with the roaming and local
// application-data folders and the registry's file pointed into it, and a new store without an
// owner.
class RegIniFile : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() /
               ("quenta_store_" + String(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left by an earlier run of the same test is cleared first.
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        // Only the two application-data folders are answered; any other gets an empty string,
        // which the store treats as no such folder, as the sfUserDocuments case shows.
        FOldResolver = SetSpecialFolderResolver([this](Integer Csidl) -> String {
            if (Csidl == CSIDL_APPDATA) return (FDir / "roaming").string();
            if (Csidl == CSIDL_LOCAL_APPDATA) return (FDir / "local").string();
            return String();
        });
        SetRegistryFileName((FDir / "Registry.ini").string());
        Store = new TQxRegIniFile(nullptr);
    }
    // The store is freed before the registry file and the resolver are put back, the reverse of
    // SetUp.
    void TearDown() override {
        Store->Free();
        SetRegistryFileName("");
        SetSpecialFolderResolver(FOldResolver);
        fs::remove_all(FDir);
    }
    // A read makes the store resolve and open its location; Path then answers the resolved one.
    String Resolved() {
        Store->ReadString("S", "I", "");
        return Store->Path();
    }
    // Gives 0 when stat fails; a changed inode shows the file was replaced rather than rewritten
    // in place.
    static ino_t Inode(const fs::path& P) {
        struct stat s {};
        return stat(P.c_str(), &s) == 0 ? s.st_ino : 0;
    }

    fs::path FDir;
    TSpecialFolderResolver FOldResolver;
    TQxRegIniFile* Store = nullptr;
};

TEST_F(RegIniFile, PathsResolveBesideTheProgramOrInASpecialFolder) {
    const String program = ParamStr(0);
    struct Case {
        TQxSpecialFolder Folder;
        String Path, Expected;
    };
    const String roaming = (FDir / "roaming").string();
    // A relative path takes the .ini extension and lands beside the program or in the folder; an
    // absolute path, and one whose folder is absent, is kept as given, extension included; an
    // empty path takes the program's file name.
    for (const Case& c :
         {Case{sfNone, "", ChangeFileExt(program, ".ini")},
          Case{sfNone, "Settings.cfg", ProgramFolder() + "Settings.ini"},
          Case{sfNone, "/etc/quenta/Settings.cfg", "/etc/quenta/Settings.cfg"},
          Case{sfUserAppDataRoaming, "Vendor/Product/Settings.cfg", roaming + "/Vendor/Product/Settings.ini"},
          Case{sfUserAppDataRoaming, "", roaming + "/" + ChangeFileExt(ExtractFileName(program), ".ini")},
          // No such folder on this system: the path as given.
          Case{sfUserDocuments, "Vendor/Settings.cfg", "Vendor/Settings.cfg"}}) {
        Store->SetSpecialFolder(c.Folder);
        Store->SetPath(c.Path);
        EXPECT_EQ(Resolved(), c.Expected) << c.Path;
    }
    // Resolving into a special folder created the missing subfolders.
    EXPECT_TRUE(fs::is_directory(FDir / "roaming" / "Vendor" / "Product"));
}

TEST_F(RegIniFile, EveryPropertyChangeResolvesAgainFromTheConfiguredPath) {
    Store->SetSpecialFolder(sfUserAppDataRoaming);
    Store->SetPath("Vendor/App/Store.cfg");
    EXPECT_EQ(Resolved(), (FDir / "roaming/Vendor/App/Store.ini").string());
    // ConfiguredPath keeps what was set, while Path reports the resolved location.
    EXPECT_EQ(Store->ConfiguredPath(), "Vendor/App/Store.cfg");
    // The resolved path is not taken for a new configured one: a change of
    // folder lands under the new folder only.
    Store->SetSpecialFolder(sfUserAppDataLocal);
    EXPECT_EQ(Resolved(), (FDir / "local/Vendor/App/Store.ini").string());
    Store->SetFileEncoding(feUTF8);
    Store->SetSpecialFolder(sfUserAppDataRoaming);
    EXPECT_EQ(Resolved(), (FDir / "roaming/Vendor/App/Store.ini").string());
    // The store is opened anew: a file changed behind its back is read again.
    TIniFile((FDir / "roaming/Vendor/App/Store.ini").string()).WriteString("S", "I", "outside");
    // The store opened at the last resolve still holds the earlier contents, so the outside write
    // is not seen.
    EXPECT_EQ(Store->ReadString("S", "I", ""), "");
    Store->SetPathType(ptIniFile); // unchanged: still the open store
    EXPECT_EQ(Store->ReadString("S", "I", ""), "");
    // A real change of encoding opens the store again and reads the file as it now is.
    Store->SetFileEncoding(feUnicode);
    EXPECT_EQ(Store->ReadString("S", "I", ""), "outside");
}

TEST_F(RegIniFile, EachWriteOrFlushReplacesTheFileAndAFailedOneLeavesItWhole) {
    const fs::path file = FDir / "Store.ini";
    Store->SetPath(file.string());
    Store->FlushIniFile(); // a fresh store writes its file
    EXPECT_TRUE(fs::exists(file));
    Store->WriteString("Main", "Name", "one");
    // Each write puts a new file in place, so the inode differs after every one.
    const ino_t first = Inode(file);
    Store->WriteBool("Main", "Flag", true);
    const ino_t second = Inode(file);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second); // written anew, twice
    // A section is followed by its keys in the order they were written and then a blank line.
    EXPECT_EQ(ReadFileText(file.string()), "[Main]\nName=one\nFlag=1\n\n");

    // A file-size limit makes the next write fail part way.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring SIGXFSZ makes the oversized write fail with an error instead of ending the process;
    // eight bytes is less than the new text needs.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(Store->WriteString("Main", "Name", "a much longer value than before"), EStreamError);
    // The old limit and handler are restored before anything else in the process writes files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // The failed write left the old file whole and nothing beside it: FDir holds only Store.ini.
    EXPECT_EQ(ReadFileText(file.string()), "[Main]\nName=one\nFlag=1\n\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1); // no leftovers

    // After a change of path a flush writes the new file, not the old one.
    const ino_t before = Inode(file);
    Store->SetPath((FDir / "Moved.ini").string());
    Store->FlushIniFile();
    // The old file keeps its inode, so the flush did not touch it.
    EXPECT_EQ(Inode(file), before);
    EXPECT_TRUE(fs::exists(FDir / "Moved.ini"));
}

TEST_F(RegIniFile, RegistryKeysRoundTripAndAClosedKeyNeverFallsBackToTheRoot) {
    // With no path set, the registry key comes from the application's title, as the expected
    // \Software\Temp\QuentaStoreTest shows.
    Application->SetTitle("QuentaStoreTest");
    Store->SetPathType(ptRegistry);
    Store->WriteString("Window", "Left", "40");
    Store->WriteBool("Window", "Max", true);
    EXPECT_EQ(Store->Path(), "\\Software\\Temp\\QuentaStoreTest");
    EXPECT_EQ(Store->ReadString("Window", "Left", ""), "40");
    EXPECT_TRUE(Store->ReadBool("Window", "Max", false));
    // A separate registry store reads the same key, so the values reached the registry itself.
    EXPECT_EQ(TRegIniFile("\\Software\\Temp\\QuentaStoreTest").ReadString("Window", "Left", ""), "40");
    Store->EraseSection("Window");
    EXPECT_EQ(Store->ReadString("Window", "Left", "gone"), "gone");

    // A value at the root of the current user, which a store whose key
    // cannot be opened must neither read nor overwrite.
    TRegistry root;
    root.OpenKey("\\Window", true);
    root.WriteString("Left", "root");
    // Each setup leaves \Software\Missing unopenable for the store: read-only access, or a root
    // key other than the current user's.
    for (auto setup : {+[](TQxRegIniFile* S) { S->SetRegAccess({keyRead}); },
                       +[](TQxRegIniFile* S) { S->SetRegKey(hkeyPerformanceData); }}) {
        Store->SetRegAccess({keyAllAccess});
        Store->SetRegKey(hkeyCurrentUser);
        Store->SetPath("\\Software\\Missing");
        setup(Store);
        // With no open key, a read gives the default and a write throws, and the value at the root
        // stays as it was.
        EXPECT_EQ(Store->ReadString("Window", "Left", "default"), "default");
        EXPECT_THROW(Store->WriteString("Window", "Left", "x"), ERegistryException);
        EXPECT_EQ(root.ReadString("Left"), "root");
    }
    // The title is cleared so that later tests derive no key from it.
    Application->SetTitle("");
}

TEST(RegIniFileAccess, AccessSetsGiveTheirMasks) {
    EXPECT_EQ(RegAccessMask({keyAllAccess}), 0xF003Fu);
    EXPECT_EQ(RegAccessMask({keyQueryValue, keySetValue, keyCreateSubKey}), 7u);
    EXPECT_EQ(RegAccessMask({keyRead, keyWrite}), 0x2001Fu);
    // An empty access set gives no bits.
    EXPECT_EQ(RegAccessMask({}), 0u);
}

} // namespace

namespace {

TEST(RegIniFileForm, AFormDescriptionSetsTheStore) {
    // The class must be registered for the reader to create it by name.
    RegisterQxRegIniFileClasses();
    auto* owner = new TComponent(nullptr);
    // Left and Top are the component's design position and are read along with the store's own
    // properties.
    ReadComponentText(owner, R"(object Owner: TComponent
  object QxRegIniFile1: TQxRegIniFile
    Path = 'Vendor\Product'
    PathType = ptRegistry
    RegKey = hkeyLocalMachine
    RegAccess = [keyRead, keyWrite]
    SpecialFolder = sfUserAppDataLocal
    Left = 16
    Top = 24
  end
end
)",
                      "Owner.dfm");
    auto* store = dynamic_cast<TQxRegIniFile*>(owner->FindComponent("QxRegIniFile1"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), "Vendor\\Product");
    EXPECT_EQ(store->PathType(), ptRegistry);
    EXPECT_EQ(store->RegKey(), hkeyLocalMachine);
    EXPECT_EQ(store->RegAccess(), (TQxRegAccess{keyRead, keyWrite}));
    EXPECT_EQ(store->SpecialFolder(), sfUserAppDataLocal);
    // Freeing the owner frees the store it owns.
    owner->Free();
}

} // namespace
