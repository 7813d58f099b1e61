// The stand-in compositor (fake_compositor.cpp) as a child process of a
// test, listening in a runtime folder of its own that XDG_RUNTIME_DIR and
// WAYLAND_DISPLAY name while it exists. The test drives it with commands
// and reads what it says.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scopes.h"

namespace halvane_test {

class FakeCompositor {
public:
    static constexpr const char* Socket = "wayland-halvane-test";

    // option: "", "--no-notifier" or "--mute".
    explicit FakeCompositor(const std::string& option = {})
        : runtime_(MakeRuntime()),
          runtimeScope_("XDG_RUNTIME_DIR", runtime_.c_str()),
          displayScope_("WAYLAND_DISPLAY", Socket) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> words = {HALVANE_FAKE_COMPOSITOR, Socket};
        if (!option.empty()) words.push_back(option);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, HALVANE_FAKE_COMPOSITOR, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        commands_ = in[1];
        replies_ = out[0];
        if (pid_ > 0 && ReadLine() != "ready") Stop();
    }
    ~FakeCompositor() {
        Stop();
        if (commands_ >= 0) close(commands_);
        if (replies_ >= 0) close(replies_);
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    // Listening, with the runtime folder and the display named.
    bool Running() const { return pid_ > 0; }

    // Sends a command; the reply, if it has one, is read with ReadLine.
    bool Send(const std::string& command) {
        const std::string line = command + "\n";
        return write(commands_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    // Its next line, or nothing within the time (a test machine may be slow).
    std::optional<std::string> ReadLine(std::chrono::milliseconds within = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + within;
        for (;;) {
            if (const size_t newline = pending_.find('\n'); newline != std::string::npos) {
                std::string line = pending_.substr(0, newline);
                pending_.erase(0, newline + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd ready{replies_, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char buffer[256];
            const ssize_t got = read(replies_, buffer, sizeof buffer);
            if (got <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<size_t>(got));
        }
    }
    // Ends it and waits until it has: its clients' connections are closed.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static std::string MakeRuntime() {
        std::string folder = (std::filesystem::temp_directory_path() / "halvane-wayland-XXXXXX").string();
        return mkdtemp(folder.data()) != nullptr ? folder : std::string();
    }

    std::string runtime_;
    EnvScope runtimeScope_, displayScope_;
    pid_t pid_ = -1;
    int commands_ = -1, replies_ = -1;
    std::string pending_;
};

}  // namespace halvane_test
