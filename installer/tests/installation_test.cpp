// An installation against the system in memory: what it makes, what the
// uninstaller's list removes again, and that a failure or a Cancel at any
// point leaves the machine as it was.
#include "installer/installation.h"

#include "installer/paths.h"
#include "installer/removal.h"
#include "installer/tests/fake_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace installer::testing {
namespace {

const std::string kDisk = "A:\\";
const std::string kSelf = "C:\\WINDOWS\\BINXZ.EXE";
const std::string kFolder = "C:\\Program Files\\Quintavera";
const std::string kMenu = "C:\\ProgramData\\Start Menu\\Programs";

// Goes through the real parser, so the tests install what a SETUP.INF would give. No Folder is
// set, so it defaults to the product, Quintavera, the last part of kFolder.
Script diskScript() {
    ScriptError error;
    auto script = parseScript("[Setup]\nProduct=Quintavera\nVersion=1.0\nPublisher=The Quintavera "
                              "project\n[Files]\nQUINTAV.EXE\nGLOBRAIN.EXE\nQUINTAV.DAT\n"
                              "SOUNDS\\CLICK.WAV\n[Shortcuts]\nQuintavera=QUINTAV.EXE\n"
                              "globrain=GLOBRAIN.EXE\n",
                              error);
    EXPECT_TRUE(script) << describe(error);
    return *script;
}

Placement placement(Scope scope = Scope::Machine) {
    // Filled by position: the disk, the install folder, the menu folder, the installer's own file,
    // the scope. The order has to follow the members of Placement.
    return {kDisk, kFolder, kMenu, kSelf, scope};
}

// Each file has its own text, so a test can tell which source ended up where. The menu folder and
// Program Files are there beforehand, so an uninstall that took them away would show up as a
// changed state.
void addDisk(FakeSystem& system) {
    system.addFile(kDisk + "QUINTAV.EXE", "survey program");
    system.addFile(kDisk + "GLOBRAIN.EXE", "game program");
    system.addFile(kDisk + "QUINTAV.DAT", "questions");
    system.addFile(kDisk + "SOUNDS\\CLICK.WAV", "click");
    system.addFile(kSelf, "installer");
    system.addFolder(kMenu);
    system.addFolder("C:\\Program Files");
}

// Runs every step; answers the failure, empty when it went through.
std::string runAll(Installation& installation) {
    // step answers false both at the end and on a failure; the text returned tells the two apart.
    while (installation.step()) {}
    return installation.failure();
}

std::vector<Removal> removalList(FakeSystem& system) {
    std::string error;
    // Reads the list the installation itself wrote, which has to happen before removeAll deletes
    // that file. The install folder comes first in the allowed folders, because parseRemovalList
    // treats the first one differently from the menus.
    auto list = parseRemovalList(system.file(paths::join(kFolder, kRemovalListName)),
                                 {kFolder, kMenu}, error);
    EXPECT_TRUE(list) << error;
    return list ? *list : std::vector<Removal>{};
}

TEST(Installation, MakesFilesShortcutsAndEntryThatTheListRemovesAgain) {
    FakeSystem system;
    addDisk(system);
    // A copy, not a reference: state() gives the live one, which the installation is about to
    // change.
    FakeSystem::State before = system.state();

    Installation installation(system, diskScript(), placement());
    EXPECT_EQ(runAll(installation), "");
    EXPECT_TRUE(installation.finished());
    EXPECT_EQ(installation.done(), installation.steps());

    EXPECT_EQ(system.file(kFolder + "\\QUINTAV.EXE"), "survey program");
    EXPECT_EQ(system.file(kFolder + "\\SOUNDS\\CLICK.WAV"), "click");
    EXPECT_EQ(system.file(kFolder + "\\UNINSTAL.EXE"), "installer");
    // The text is the one FakeSystem::makeShortcut writes, so this checks the shortcut's target
    // and its working folder at once.
    EXPECT_EQ(system.file(kMenu + "\\Quintavera\\globrain.lnk"),
              "link to " + kFolder + "\\GLOBRAIN.EXE in %USERPROFILE%");
    auto entry = system.readUninstallEntry(Scope::Machine, "Quintavera");
    ASSERT_TRUE(entry);
    // A value that is missing comes back with empty text and isNumber false, so the checks below
    // fail with a message instead of stopping the test.
    auto value = [&](const std::string& name) {
        for (const RegistryValue& v : *entry) {
            if (v.name == name) return v;
        }
        return RegistryValue{};
    };
    // The quotes belong to the value: the folder's path contains a space, and without them the
    // command would be split at Program.
    EXPECT_EQ(value("UninstallString").text, "\"" + kFolder + "\\UNINSTAL.EXE\" /U");
    EXPECT_EQ(value("QuietUninstallString").text, "\"" + kFolder + "\\UNINSTAL.EXE\" /U /S");
    EXPECT_EQ(value("DisplayName").text, "Quintavera");
    EXPECT_EQ(value("DisplayVersion").text, "1.0");
    EXPECT_EQ(value("InstallLocation").text, kFolder);
    EXPECT_EQ(value("DisplayIcon").text, kFolder + "\\QUINTAV.EXE");
    EXPECT_TRUE(value("NoModify").isNumber);

    EXPECT_EQ(removeAll(system, removalList(system)), std::vector<std::string>{});
    // Goes further than the empty answer above, which only says that what was listed is gone.
    // Something made but left off the list would remain and show up here.
    EXPECT_EQ(system.state(), before);
}

// A fresh machine, and one that already holds an installation (whose files
// are replaced, whose entry is rewritten, and whose list is merged).
struct Machine {
    const char* name;
    bool installedBefore;
};

FakeSystem machine(const Machine& kind) {
    FakeSystem system;
    addDisk(system);
    if (kind.installedBefore) {
        Installation earlier(system, diskScript(), placement());
        EXPECT_EQ(runAll(earlier), "");
        // Puts an older text in place of the earlier installation's file, so a test can tell
        // whether the file was replaced and whether a rollback brought the old one back.
        system.addFile(kFolder + "\\QUINTAV.EXE", "older survey program");
        system.addFile(kFolder + "\\OLDHELP.TXT", "only the earlier one had this");
        std::string list = system.file(kFolder + "\\UNINSTAL.LST");
        // The list is taken away first because writeFile refuses a path that exists. The added
        // line names a file the script does not have, so only a merged list can still lead to it.
        system.removeFile(kFolder + "\\UNINSTAL.LST");
        system.writeFile(kFolder + "\\UNINSTAL.LST",
                         list + "file " + kFolder + "\\OLDHELP.TXT\r\n");
        // The earlier installation and the edits above were counted too. From 0 again, failAt = 1
        // means the first change of the installation under test.
        system.changes = 0;
    }
    return system;
}

const Machine kMachines[] = {{"fresh", false}, {"installed before", true}};

TEST(Installation, AFailureAtAnyChangeLeavesTheMachineAsItWas) {
    for (const Machine& kind : kMachines) {
        SCOPED_TRACE(kind.name);
        // A run without a fault measures how many changes there are to fail. The count differs
        // between the two machines, so each is measured for itself.
        FakeSystem counting = machine(kind);
        Installation whole(counting, diskScript(), placement());
        ASSERT_EQ(runAll(whole), "");
        int changes = counting.changes;
        // Guards the loop below, which would pass without testing anything if the count were 0.
        ASSERT_GT(changes, 10);
        for (int at = 1; at <= changes; ++at) {
            SCOPED_TRACE("failing change " + std::to_string(at));
            // A new machine for each fault, so nothing an earlier round left behind can reach the
            // next one.
            FakeSystem system = machine(kind);
            FakeSystem::State before = system.state();
            system.failAt = at;
            Installation installation(system, diskScript(), placement());
            std::string failure = runAll(installation);
            // With an earlier installation some faults do not stop the run. On the fresh machine,
            // which has nothing to replace, each of them has to.
            if (failure.empty()) {
                // Only the clearing of replaced files may fail unseen: they
                // stay, and the installation stands.
                EXPECT_TRUE(kind.installedBefore);
                EXPECT_TRUE(installation.finished());
                continue;
            }
            // The fake's own words have to come through in the message, which shows that the run
            // stopped at the planted fault and not for some other reason.
            EXPECT_NE(failure.find("planted failure"), std::string::npos) << failure;
            EXPECT_FALSE(installation.finished());
            // The fault struck once and is past, so the rollback's own changes succeed and it has
            // nothing to report as left over.
            EXPECT_EQ(installation.rollBack(), std::vector<std::string>{});
            EXPECT_EQ(system.state(), before);
        }
    }
}

TEST(Installation, ACancelBetweenAnyTwoStepsLeavesTheMachineAsItWas) {
    for (const Machine& kind : kMachines) {
        SCOPED_TRACE(kind.name);
        FakeSystem probe = machine(kind);
        // This installation is never stepped; it is only asked for its number of steps, which is
        // known before the first one runs.
        int steps = Installation(probe, diskScript(), placement()).steps();
        // Starts at 0, a Cancel before anything was done, and ends one step short of a finished
        // installation. With 5 steps it would cancel after 0, 1, 2, 3 and 4.
        for (int done = 0; done < steps; ++done) {
            SCOPED_TRACE("cancelled after step " + std::to_string(done));
            FakeSystem system = machine(kind);
            FakeSystem::State before = system.state();
            Installation installation(system, diskScript(), placement());
            for (int i = 0; i < done; ++i)
                ASSERT_TRUE(installation.step()) << installation.failure();
            EXPECT_EQ(installation.rollBack(), std::vector<std::string>{});
            EXPECT_EQ(system.state(), before);
        }
    }
}

TEST(Installation, AgainOverAnEarlierOneKeepsNoCopiesAsideAndListsBoth) {
    // Gives the state of a machine that never had an installation. The state before the second run
    // would not do, since that one already holds the first.
    FakeSystem empty;
    addDisk(empty);
    FakeSystem::State bare = empty.state();
    FakeSystem system = machine(kMachines[1]);
    Installation installation(system, diskScript(), placement());
    ASSERT_EQ(runAll(installation), "");
    EXPECT_EQ(system.file(kFolder + "\\QUINTAV.EXE"), "survey program");
    // Names with .~ are those of replaced files set aside. under answers in upper case, which does
    // not matter to a mark without letters.
    for (const std::string& path : system.under(kFolder))
        EXPECT_EQ(path.find(".~"), std::string::npos) << path;
    EXPECT_EQ(removeAll(system, removalList(system)), std::vector<std::string>{});
    // Holds only if the new list kept the earlier one's lines: OLDHELP.TXT is named nowhere else,
    // and left behind it would keep the install folder too.
    EXPECT_EQ(system.state(), bare);
}

TEST(Installation, AUserFolderOrAFileInUseStaysWithTheReason) {
    FakeSystem system;
    addDisk(system);
    Installation installation(system, diskScript(), placement(Scope::User));
    ASSERT_EQ(runAll(installation), "");
    EXPECT_TRUE(system.readUninstallEntry(Scope::User, "Quintavera"));
    EXPECT_FALSE(system.readUninstallEntry(Scope::Machine, "Quintavera"));
    // Added after the installation, so the list does not name it and its folder cannot be emptied.
    system.addFile(kFolder + "\\SOUNDS\\MINE.WAV", "the user's own");
    // Planted only now, as it would have failed the copy during the installation. failOn is
    // searched by key, so the path has to be put in that form.
    system.failOn.insert(FakeSystem::key(kFolder + "\\GLOBRAIN.EXE"));

    std::vector<std::string> left = removeAll(system, removalList(system));
    // Last first: SOUNDS was made after GLOBRAIN.EXE and so is reported before it. The install
    // folder was made before both and comes last, held by what the other two left.
    EXPECT_EQ(left, (std::vector<std::string>{kFolder + "\\SOUNDS: the folder is not empty",
                                              kFolder + "\\GLOBRAIN.EXE: access denied",
                                              kFolder + ": the folder is not empty"}));
    // What stays in the install folder does not stop the rest: the entry and the menu's folder go
    // all the same.
    EXPECT_FALSE(system.readUninstallEntry(Scope::User, "Quintavera"));
    EXPECT_FALSE(system.hasFolder(kMenu + "\\Quintavera"));
    EXPECT_EQ(system.under(kFolder),
              (std::set<std::string>{FakeSystem::key(kFolder + "\\GLOBRAIN.EXE"),
                                     FakeSystem::key(kFolder + "\\SOUNDS"),
                                     FakeSystem::key(kFolder + "\\SOUNDS\\MINE.WAV")}));
}

TEST(Installation, MakesTheFoldersAboveTheInstallFolderAndListsThem) {
    FakeSystem system;
    addDisk(system);
    FakeSystem::State before = system.state();
    Placement deep = placement();
    // Neither C:\Games nor the folder below it exists yet. The closing backslash and the accented
    // letters are there to be coped with; the list is read below with the folder written without
    // that backslash.
    deep.installDir = "C:\\Games\\Jeux éducatifs\\Quintavera\\";
    Installation installation(system, diskScript(), deep);
    ASSERT_EQ(runAll(installation), "");
    EXPECT_TRUE(system.hasFile("C:\\Games\\Jeux éducatifs\\Quintavera\\QUINTAV.DAT"));
    std::string error;
    auto list = parseRemovalList(system.file("C:\\Games\\Jeux éducatifs\\Quintavera\\UNINSTAL.LST"),
                                 {"C:\\Games\\Jeux éducatifs\\Quintavera", kMenu}, error);
    ASSERT_TRUE(list) << error;
    // The outermost folder is made first and so heads the list. Removed last first, it is tried
    // once everything inside it is gone.
    EXPECT_EQ(list->front(), (Removal{Removal::Kind::Folder, "C:\\Games", Scope::Machine}));
    EXPECT_EQ(removeAll(system, *list), std::vector<std::string>{});
    EXPECT_EQ(system.state(), before);
}

TEST(Installation, AFileWhereAFolderGoesFailsWithItsName) {
    FakeSystem system;
    addDisk(system);
    // The file has the very path of the install folder, so the folder cannot be made there.
    system.addFile("C:\\Program Files\\Quintavera", "a file in the way");
    FakeSystem::State before = system.state();
    Installation installation(system, diskScript(), placement());
    EXPECT_EQ(runAll(installation), kFolder + " is a file, not a folder");
    installation.rollBack();
    // The file in the way belongs to the state compared, so the rollback must not have removed it.
    EXPECT_EQ(system.state(), before);
}

TEST(RemovalList, TakesOnlyWhatLiesInsideTheInstallationOrTheMenus) {
    // The refused paths come close to the allowed ones: QuintaveraX begins with the install
    // folder's text without lying in it, and the path with .. begins inside but leads out. Program
    // Files may go as a folder above the install folder, while the menu folder itself may not.
    struct Case {
        const char* line;
        bool taken;
    } cases[] = {
        {"file C:\\Program Files\\Quintavera\\QUINTAV.EXE", true},
        {"folder C:\\Program Files\\Quintavera", true},
        {"folder C:\\Program Files", true}, // made to hold the install folder
        {"folder C:\\", false},
        {"file C:\\Program Files\\Other\\x.exe", false},
        {"file C:\\Program Files\\Quintavera\\..\\..\\WINDOWS\\x.dll", false},
        {"file C:\\Program Files\\QuintaveraX\\a", false},
        {"folder C:\\ProgramData\\Start Menu\\Programs\\Quintavera", true},
        {"folder C:\\ProgramData\\Start Menu\\Programs", false},
        {"file C:\\ProgramData\\Start Menu\\Programs\\Quintavera\\a.lnk", true},
        {"entry machine Quintavera", true},
        {"entry user Quintavera", true},
        {"entry machine ..\\Other", false},
        {"entry everyone Quintavera", false},
        {"remove C:\\Program Files\\Quintavera\\a", false},
        {"file relative\\path", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto list = parseRemovalList(std::string("; a comment\r\n") + c.line + "\r\n",
                                     {kFolder, kMenu}, error);
        EXPECT_EQ(list.has_value(), c.taken) << error;
        if (!c.taken) {
            EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        }
    }
}

} // namespace
} // namespace installer::testing
