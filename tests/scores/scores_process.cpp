/*
 * Runs the score server as a child process and talks to it over HTTP. The constructor forks, sends
 * the child's standard output into a pipe and reads it until the port is announced; get and post
 * then use that port. Pid is positive only while there is a child to signal and wait for, and both
 * stop and kill reset it, so the destructor can follow either.
 */
#include "scores/scores_process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ScoresProcess::ScoresProcess(const std::vector<std::string>& arguments) {
    int output[2];
    if (::pipe(output) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    std::vector<std::string> words = {TAMBOREL_SCORES_PROGRAM, "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Written out before the fork, so that the child does not start with a copy of pending test
    // output.
    std::fflush(nullptr);
    Pid = ::fork();
    if (Pid == 0) {
        ::dup2(output[1], 1);
        ::close(output[0]);
        ::close(output[1]);
        // The pointers lead into words, which must stay unchanged until execv; the list has to end
        // with a null pointer.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    // The parent's write end is closed by now, so a child that dies early shows up as end of file
    // instead of a full minute's wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (Port == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{output[0], POLLIN, 0};
        if (::poll(&waiting, 1, 1000) <= 0)
            continue;
        char bytes[256];
        const ssize_t got = ::read(output[0], bytes, sizeof bytes);
        if (got <= 0)
            break;
        Output.append(bytes, static_cast<std::size_t>(got));
        const std::string mark = "listening on port ";
        const std::size_t at = Output.find(mark);
        // A read can stop inside the number, 54 of 54321 for example, so the port is taken only
        // once its line end has arrived.
        if (at != std::string::npos && Output.find('\n', at) != std::string::npos)
            Port = static_cast<unsigned short>(std::stoi(Output.substr(at + mark.size())));
    }
    ::close(output[0]);
    // A constructor cannot use the fatal assertions, so the failure is noted and running() stays
    // false.
    if (Port == 0)
        ADD_FAILURE() << "tamborel-scores did not start: " << Output;
}

ScoresProcess::~ScoresProcess() {
    if (Pid > 0)
        stop();
}

scores_client::ServerAddress ScoresProcess::address() const {
    return {"127.0.0.1", std::to_string(Port), ""};
}

scores_client::HttpReply ScoresProcess::get(const std::string& target,
                                            const scores_client::HeaderList& headers) const {
    return scores_client::httpRequest(address(), "GET", target, "", 120, headers);
}

scores_client::HttpReply ScoresProcess::post(const std::string& target,
                                             const std::string& body) const {
    return scores_client::httpRequest(address(), "POST", target, body, 120);
}

void ScoresProcess::kill() {
    if (Pid <= 0)
        return;
    ::kill(Pid, SIGKILL);
    int status = 0;
    ::waitpid(Pid, &status, 0);
    // Once waited for, the number may be given to another process, so it must not be signalled
    // again.
    Pid = -1;
}

int ScoresProcess::stop() {
    if (Pid <= 0)
        return -1;
    ::kill(Pid, SIGTERM);
    int status = 0;
    // A minute at most: a playback under way ends within moments of the signal.
    for (int tenth = 0; tenth < 600; ++tenth) {
        if (::waitpid(Pid, &status, WNOHANG) == Pid) {
            Pid = -1;
            // An end by signal is reported as a shell does it: 128 + 15 = 143 for SIGTERM.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        ::poll(nullptr, 0, 100);
    }
    ADD_FAILURE() << "tamborel-scores did not end on SIGTERM";
    kill();
    return -1;
}
