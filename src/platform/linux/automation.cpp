// Linux: "Excel.Application" is served by LibreOffice Calc. The part that
// speaks UNO is a module of its own (halvane-calc.so), loaded only when the
// application is created, so that the program neither links nor needs
// LibreOffice's libraries to start.
#include "platform/automation.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ascii_text.h"
#include "platform/linux/calc/calc_module.h"
#include "platform/platform.h"
#include "platform/utf8.h"

namespace platform::automation {

namespace {

const char* const NotInstalled = "no spreadsheet application: LibreOffice Calc is not installed";

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The soffice to run: HALVANE_SOFFICE when set, else the first "soffice" in
// a folder of PATH. Folders given as relative paths (an empty entry is the
// current folder) are skipped, so the folder one happens to be in never
// decides what runs.
std::string FindSoffice() {
    const char* chosen = std::getenv("HALVANE_SOFFICE");
    if (chosen != nullptr && *chosen != '\0') return IsExecutableFile(chosen) ? chosen : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/' && IsExecutableFile(folder + "/soffice"))
            return folder + "/soffice";
        start = end + 1;
    }
    return {};
}

// Calc is a part of LibreOffice of its own: its core library sits in the
// program folder beside the real soffice.
bool HasFile(const std::string& folder, const char* name) {
    struct stat info {};
    return stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether LibreOffice can open a window at all: its windowing plugins
// (gtk3, kf5, qt, x11 ...) are libraries of the program folder; the builds
// without a user interface ship none.
bool HasWindowingPlugin(const std::string& programDir) {
    DIR* dir = opendir(programDir.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, "libvclplug_", 11) == 0) found = true;
    closedir(dir);
    return found;
}

std::string OwnFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/'));
}

// The module: HALVANE_CALC_MODULE when set (the tests), else beside the
// program (the build tree), else in the library folder of the installed
// program, found from the program's own folder.
std::string ModulePath() {
    const char* chosen = std::getenv("HALVANE_CALC_MODULE");
    if (chosen != nullptr && *chosen != '\0') return chosen;
    const std::string own = OwnFolder();
    if (HasFile(own, "halvane-calc.so")) return own + "/halvane-calc.so";
    return own + "/" HALVANE_CALC_DIR_FROM_BINDIR "/halvane-calc.so";
}

// UNO loads its bridges from the folder its own libraries were loaded from:
// they are loaded from the office's program folder before the module, which
// then finds them loaded under their names instead of through the links in
// the system's library folder. One that is not there is left to the module's
// own loading, which names what is missing.
void LoadUnoLibraries(const std::string& programDir) {
    for (const char* name : {"libuno_sal.so.3", "libuno_cppu.so.3", "libuno_cppuhelpergcc3.so.3"})
        dlopen((programDir + "/" + name).c_str(), RTLD_NOW | RTLD_GLOBAL);
}

// Loaded once and kept: the objects it serves live in it.
HalvaneCalcCreateApplicationFn LoadModule(const std::string& programDir) {
    static void* module = nullptr;
    if (module == nullptr) {
        const std::string path = ModulePath();
        LoadUnoLibraries(programDir);
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = dlerror();
            throw EOleException(
                CoEServerExecFailure, {},
                std::string("LibreOffice Calc cannot be reached: ") + (why != nullptr ? why : path.c_str()));
        }
    }
    auto create =
        reinterpret_cast<HalvaneCalcCreateApplicationFn>(dlsym(module, "HalvaneCalcCreateApplication"));
    if (create == nullptr)
        throw EOleException(CoEServerExecFailure, {},
                            "LibreOffice Calc cannot be reached: the module is damaged");
    return create;
}

}  // namespace

Variant SystemCreateObject(const std::u16string& progId) {
    if (!SameIgnoringCase(progId, u"Excel.Application"))
        throw EOleException(CoEClassString, {}, "Invalid class string: " + EncodeUtf8(progId));
    const std::string soffice = FindSoffice();
    char real[PATH_MAX];
    if (soffice.empty() || realpath(soffice.c_str(), real) == nullptr)
        throw EOleException(RegdbEClassNotReg, {}, NotInstalled);
    const std::string program(real);
    calc::StartOptions options;
    options.soffice = soffice;
    options.programDir = program.substr(0, program.rfind('/'));
    if (!HasFile(options.programDir, "libsclo.so") || !HasFile(options.programDir, "fundamentalrc"))
        throw EOleException(RegdbEClassNotReg, {}, NotInstalled);
    options.headless = !DisplayReachable() || !HasWindowingPlugin(options.programDir);
    Variant application;
    LoadModule(options.programDir)(&options, &application);
    return application;
}

std::u16string AnsiToOleString(const std::string& text) {
    return DecodeUtf8(text);
}

size_t AnsiPrefixLength(const std::string& text, size_t maxBytes) {
    return Utf8PrefixLength(text, maxBytes);
}

}  // namespace platform::automation
