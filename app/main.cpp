// Sorvik Wizard: composes tolerance frames and welding symbols in the Sorvik
// symbol font and keeps the result on the clipboard.
#include "command_line.h"
#include "window_module.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <link.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// Whether every segment the loader maps lies inside the file. A module cut
// short (an interrupted copy, a full disk) would make the loader fault on the
// missing pages instead of failing. A file that is no module at all passes:
// the loader says what is wrong with it.
bool wholeModule(const char *path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct stat st {};
    ElfW(Ehdr) header{};
    std::vector<ElfW(Phdr)> segments;
    bool whole = true;
    if (::fstat(fd, &st) == 0 && ::pread(fd, &header, sizeof header, 0) == sizeof header &&
        std::equal(ELFMAG, ELFMAG + SELFMAG, header.e_ident) &&
        header.e_phentsize == sizeof(ElfW(Phdr))) {
        const auto size = std::uint64_t(st.st_size);
        const std::uint64_t table = std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
        segments.resize(header.e_phnum);
        whole = header.e_phoff <= size && table <= size - header.e_phoff &&
                ::pread(fd, segments.data(), table, off_t(header.e_phoff)) == ssize_t(table);
        for (std::size_t i = 0; whole && i < segments.size(); ++i)
            whole = segments[i].p_type != PT_LOAD ||
                    (segments[i].p_offset <= size &&
                     segments[i].p_filesz <= size - segments[i].p_offset);
    }
    ::close(fd);
    return whole;
}

// Loads the window module from its fixed place beside the program's own file
// (never from the environment, the working folder or the arguments) and runs
// the window. A module that is missing or broken is reported, status 1.
int runWindow(int &argc, char **argv) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        fprintf(stderr, "sorvik-wizard: cannot find the program's own file: %s\n",
                error.message().c_str());
        return 1;
    }
    const std::string module = (program.parent_path() / window_module_path).lexically_normal();
    if (!wholeModule(module.c_str())) {
        fprintf(stderr, "sorvik-wizard: cannot load the window: %s: the file is cut short\n",
                module.c_str());
        return 1;
    }
    void *handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        handle ? reinterpret_cast<WindowEntry>(dlsym(handle, window_entry_name)) : nullptr;
    if (!entry) {
        // The loader's reason names the module.
        const char *why = dlerror();
        fprintf(stderr, "sorvik-wizard: cannot load the window: %s\n", why ? why : module.c_str());
        return 1;
    }
    return entry(&argc, argv, SORVIK_VERSION);
}

} // namespace

int main(int argc, char *argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!wants_command_line(args))
        return runWindow(argc, argv);
    // No window and no display: pictures are drawn off screen. What the
    // command says goes to its own outputs; Qt's notes about the session (a
    // missing runtime folder) would only clutter them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(m));
    });
    // A command that draws nothing never starts the font database.
    const std::unique_ptr<QCoreApplication> app(
        command_draws(args) ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVIK_VERSION));
    return run_command_line(args);
}
