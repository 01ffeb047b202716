#pragma once
// A transport for one side's tests: what the other side says is queued by the test, and what
// this side sends is kept to be read. Nothing waits: an empty queue answers Nothing at once, as
// if the time asked for had passed.
#include <deque>
#include <string>
#include <vector>

#include "around/network/message.hpp"
#include "around/network/transport.hpp"

struct LinkRecord {
    std::deque<std::string> Incoming;
    std::vector<net::Message> Sent;
    int NothingAnswers = 0; // times Nothing was answered
    bool CloseWhenEmpty = false;
    bool Closed = false;
};

struct ScriptedLink : net::Transport {
    explicit ScriptedLink(LinkRecord& record) : Record(record) {}
    LinkRecord& Record;

    bool send(std::string_view message) override {
        if (Record.Closed)
            return false;
        Record.Sent.push_back(*net::decodeMessage(message).Read);
        return true;
    }
    net::Received receive(std::string& into, double) override {
        if (!Record.Incoming.empty()) {
            into = std::move(Record.Incoming.front());
            Record.Incoming.pop_front();
            return net::Received::Message;
        }
        if (Record.Closed || Record.CloseWhenEmpty)
            return net::Received::Closed;
        ++Record.NothingAnswers;
        return net::Received::Nothing;
    }
    void close() override { Record.Closed = true; }
};

inline std::string frameMessage(std::uint32_t frame, std::vector<std::string> keys = {}) {
    net::Message m;
    m.Kind = net::MessageKind::Frame;
    m.Number = frame;
    m.Keys = std::move(keys);
    return net::encodeMessage(m);
}
