#pragma once
#include <string>
#include <vector>

#include "hosts/headless/headless_host.hpp"
#include "hosts/host_contract.hpp"

// The headless host driven as the contract suite drives a host: keys sent at the game time of
// the last frame, an answer chosen by its label at the next.
struct HeadlessDriver : HostDriver {
    HeadlessHost Host;
    double Now = 0;     // game time of the last frame seen
    std::string Chosen; // the label to choose at the next frame
    HeadlessDriver() {
        Host.OnFrame = [this](HeadlessHost& host, const Screen&, std::deque<std::string>& keys,
                              double gameSeconds) {
            Now = gameSeconds;
            for (const PageAnswer& answer : host.Waiting.Answers)
                if (answer.Label == Chosen)
                    keys.push_back(answer.Key);
            Chosen.clear();
        };
    }
    ::Host& host() override { return Host; }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& key : keys)
            Host.send(Now, key);
    }
    void requestStop() override { Host.StopAt = Now; }
    void choose(const std::string& label) override { Chosen = label; }
    void writeLine(const std::string& line) override {
        Host.type(Now, line, 0);
        Host.send(Now, "\r");
    }
};
