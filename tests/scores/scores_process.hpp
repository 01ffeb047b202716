#pragma once
// tamborel-scores run as the program it is, on a free port, for the tests that speak HTTP to it.
#include <string>
#include <sys/types.h>
#include <vector>

#include "scores/client/http_request.hpp"

class ScoresProcess {
  public:
    // Starts the program with --port 0 and `arguments`; fails the test when it does not say
    // where it listens within a minute.
    explicit ScoresProcess(const std::vector<std::string>& arguments);
    ~ScoresProcess(); // SIGTERM, then waits for the end
    ScoresProcess(const ScoresProcess&) = delete;
    ScoresProcess& operator=(const ScoresProcess&) = delete;

    bool running() const { return Pid > 0 && Port > 0; }
    scores_client::ServerAddress address() const;
    scores_client::HttpReply get(const std::string& target,
                                 const scores_client::HeaderList& headers = {}) const;
    scores_client::HttpReply post(const std::string& target, const std::string& body) const;
    // SIGKILL, nothing let finish. Returns once the process is gone.
    void kill();
    // SIGTERM; the exit status.
    int stop();

    unsigned short Port = 0;
    std::string Output; // what it printed before it listened

  private:
    pid_t Pid = -1;
};
