// The JSON-lines protocol: requests to answers, and the protocol's own
// output stream.
#pragma once

#include "engine/game.hpp"

#include <cstdio>
#include <string>

namespace narvel {

struct JsonLines {
    // The answer line of the first "look".
    static json start(Session& session);
    // The answer line of one request line.
    static json handle(Game& game, const std::string& line);
};

// The protocol's own input and output, split from the process's fd 0 and
// fd 1 for as long as it lives: fd 1 then points at stderr and fd 0 at
// /dev/null, so a game that prints or reads can neither break nor eat a line.
class ProtocolStream {
public:
    ProtocolStream();
    ~ProtocolStream();
    ProtocolStream(const ProtocolStream&) = delete;
    ProtocolStream& operator=(const ProtocolStream&) = delete;

    // The next request line without its line end; false at end of input.
    bool read(std::string& line);
    void write(const json& line);

private:
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

} // namespace narvel
