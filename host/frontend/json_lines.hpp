// The JSON-lines protocol: requests to answers, and the protocol's own
// output stream.
#pragma once

#include "engine/session.hpp"

#include <cstdio>

namespace narvel {

struct JsonLines {
    // The answer line of the first "look".
    static json start(Session& session);
    // The answer line of one request line.
    static json handle(Session& session, const std::string& line);
};

// The protocol's stdout, split from the process's fd 1 (which then points at
// stderr) for as long as it lives.
class ProtocolStream {
public:
    ProtocolStream();
    ~ProtocolStream();
    ProtocolStream(const ProtocolStream&) = delete;
    ProtocolStream& operator=(const ProtocolStream&) = delete;

    void write(const json& line);

private:
    FILE* out_ = nullptr;
};

} // namespace narvel
