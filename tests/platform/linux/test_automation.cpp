// The Linux automation backend without a running office: which ProgIDs it
// serves, how it finds LibreOffice Calc, and an office that ends at once.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/automation.h"
#include "support/scopes.h"

namespace {

namespace automation = platform::automation;
namespace fs = std::filesystem;
using halvane_test::EnvScope;

const char* const NotInstalled = "no spreadsheet application: LibreOffice Calc is not installed";

// A temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/halvane-automation-test-XXXXXX";
        path_ = mkdtemp(name) != nullptr ? name : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// The error of creating "Excel.Application", or none.
std::optional<automation::EOleException> CreationError() {
    try {
        automation::CreateOleObject(u"Excel.Application");
    } catch (const automation::EOleException& e) {
        return e;
    }
    return std::nullopt;
}

TEST(LinuxAutomation, OnlyTheSpreadsheetApplicationIsRegistered) {
    try {
        automation::CreateOleObject(u"Word.Application");
        ADD_FAILURE() << "created";
    } catch (const automation::EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), automation::CoEClassString);
    }
}

// Without a LibreOffice that has Calc the creation fails at once with the
// clear text; nothing is started.
TEST(LinuxAutomation, NoLibreOfficeCalcIsTheClearError) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path fake = fs::path(folder.Path()) / "soffice";
    WriteScript(fake, "exit 0");  // a LibreOffice without Calc beside it
    const struct {
        const char* name;
        const char* soffice;  // HALVANE_SOFFICE
        std::string path;     // PATH
        bool inFolder;        // the current folder is the one with the fake soffice
    } cases[] = {
        {"NotOnThePath", nullptr, folder.Path() + "/none", false},
        {"ChosenProgramMissing", "/nonexistent/soffice", "/usr/bin:/bin", false},
        {"LibreOfficeWithoutCalc", fake.c_str(), "/usr/bin:/bin", false},
        // an empty or relative entry of PATH never finds a program
        {"RelativePathEntries", nullptr, ":.", true},
    };
    const fs::path before = fs::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope soffice("HALVANE_SOFFICE", c.soffice), path("PATH", c.path.c_str());
        if (c.inFolder) fs::current_path(folder.Path());
        const auto error = CreationError();
        fs::current_path(before);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->ErrorCode(), automation::RegdbEClassNotReg);
        EXPECT_STREQ(error->what(), NotInstalled);
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a process was started";
}

// The name a loaded library was opened under (what UNO finds its own folder
// by), or "" when no library of that file name is loaded.
std::string LoadedUnder(const std::string& fileName) {
    std::pair<const std::string*, std::string> search{&fileName, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* wanted = static_cast<std::pair<const std::string*, std::string>*>(data);
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const size_t slash = name.rfind('/');
            if (slash != std::string::npos && name.compare(slash + 1, std::string::npos, *wanted->first) == 0)
                wanted->second = name;
            return 0;
        },
        &search);
    return search.second;
}

std::string OwnFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

// Not beside the program (this test program has no module beside it), the
// module is looked for where an installed program has it: in the library
// folder, found from the program's own folder. The office's UNO libraries
// are loaded first, from its program folder, not through the links in the
// system's library folder.
TEST(LinuxAutomation, TheModuleIsLookedForInTheLibraryFolderOfTheProgram) {
    EnvScope module("HALVANE_CALC_MODULE", nullptr), soffice("HALVANE_SOFFICE", nullptr);
    EnvScope display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    ASSERT_FALSE(fs::exists(OwnFolder() + "/halvane-calc.so"));
    const auto error = CreationError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorCode(), automation::CoEServerExecFailure);
    const std::string expected = OwnFolder() + "/" HALVANE_CALC_DIR_FROM_BINDIR "/halvane-calc.so";
    EXPECT_NE(std::string(error->what()).find(expected), std::string::npos) << error->what();
    for (const char* library : {"libuno_sal.so.3", "libuno_cppu.so.3", "libuno_cppuhelpergcc3.so.3"})
        EXPECT_EQ(LoadedUnder(library), std::string(HALVANE_LO_PROGRAM_DIR) + "/" + library);
}

// An office that ends before it accepts the connection is reported with its
// exit status and its last words, at once; its process is reaped and its
// temporary folder removed.
TEST(LinuxAutomation, AnOfficeThatEndsAtOnceIsReportedAndCleanedUp) {
    TempFolder folder, tmp;
    ASSERT_FALSE(folder.Path().empty());
    // A LibreOffice of links to the real one, but for its soffice.
    for (const auto& entry : fs::directory_iterator(HALVANE_LO_PROGRAM_DIR))
        if (entry.path().filename() != "soffice")
            fs::create_symlink(entry.path(), fs::path(folder.Path()) / entry.path().filename());
    const fs::path fake = fs::path(folder.Path()) / "soffice";
    WriteScript(fake, "echo 'cannot open the profile' >&2\nexit 3");
    EnvScope soffice("HALVANE_SOFFICE", fake.c_str()), tmpdir("TMPDIR", tmp.Path().c_str());
    EnvScope display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);

    const auto error = CreationError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorCode(), automation::CoEServerExecFailure);
    EXPECT_STREQ(
        error->what(),
        "LibreOffice Calc ended before it could be reached (exit status 3): cannot open the profile");
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "the office's process was not reaped";
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << "its folder is left in " << tmp.Path();
}

}  // namespace
