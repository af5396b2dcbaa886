// The JSON-lines front-end (--json): one request per input line, one JSON
// object per output line. docs/json-protocol.md is its contract.
#include "frontend/json_lines.hpp"

#include "frontend/frontend.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace narvel {

namespace {

std::string dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// The protocol line of an answer, made of its values. Its warnings are for
// the author, not the front-end: they go to stderr.
json answer_line(Answer answer)
{
    for (const auto& warning : answer.warnings)
        std::fprintf(stderr, "warning: %s\n", warning.c_str());
    json line = json::object();
    line["cmd"] = std::move(answer.cmd);
    line["text"] = std::move(answer.text);
    line["flag"] = std::move(answer.flag);
    if (!answer.errors.empty())
        line["error"] = answer.error_text();
    if (answer.undone > 0)
        line["undone"] = answer.undone;
    for (const auto& field : status_fields()) {
        auto it = answer.status.find(field);
        if (it != answer.status.end())
            line[field] = std::move(*it);
    }
    return line;
}

json error_line(const std::string& message)
{
    return json{{"cmd", nullptr}, {"text", nullptr}, {"flag", nullptr}, {"error", message}};
}

json query_line(Session& session, const json& request)
{
    std::string name = request["query"].get<std::string>();
    std::vector<json> args;
    if (request.contains("args")) {
        if (!request["args"].is_array())
            return json{{"query", name}, {"result", nullptr}, {"error", "\"args\" must be an array"}};
        args.assign(request["args"].begin(), request["args"].end());
    }
    CallResult r = session.query(name, args);
    json line = json::object();
    line["query"] = name;
    // The result is the whole list even for a single value, so one answer of 5 gives [5]; no
    // values at all give null.
    line["result"] = r.values.empty() ? json(nullptr) : json(r.values);
    if (r.error)
        line["error"] = *r.error;
    return line;
}

// {"undo": N}: N is a whole number of steps, 1 or more.
json undo_request(Game& game, const json& steps)
{
    double n = steps.is_number() ? steps.get<double>() : 0;
    if (!(n >= 1) || n != std::floor(n))
        return error_line("\"undo\" must be a whole number of steps, 1 or more");
    return answer_line(game.undo(static_cast<long long>(std::min(n, 1e9))));
}

json object_request(Game& game, const json& request)
{
    Session& session = game.session();
    if (request.contains("restart"))
        return answer_line(game.restart());
    if (request.contains("undo"))
        return undo_request(game, request["undo"]);
    if (request.contains("reload"))
        return answer_line(game.reload());
    if (request.contains("cmd") && request["cmd"].is_string())
        return answer_line(session.command(request["cmd"].get<std::string>()));
    if (request.contains("input")) {
        if (!request["input"].is_array() || request["input"].empty())
            return error_line("\"input\" must be an array [kind, args...]");
        return answer_line(session.input(request["input"]));
    }
    if (request.contains("tick"))
        return answer_line(session.tick());
    if (request.contains("query") && request["query"].is_string())
        return query_line(session, request);
    return error_line("unknown request: " + dump(request));
}

// Copying, printing and handing a value to Lua each recurse once per level,
// so a deeper request is refused while it is parsed.
constexpr int max_request_depth = 100;

} // namespace

json JsonLines::handle(Game& game, const std::string& line)
{
    if (line.empty() || line[0] != '{')
        return answer_line(game.session().command(line));
    bool too_deep = false;
    json request = json::parse(
        line,
        [&too_deep](int depth, json::parse_event_t, json&) {
            if (depth > max_request_depth)
                too_deep = true;
            return !too_deep;
        },
        false);
    if (too_deep)
        return error_line("invalid JSON request: nested deeper than " + std::to_string(max_request_depth) + " levels");
    if (request.is_discarded() || !request.is_object())
        return error_line("invalid JSON request: " + line);
    return object_request(game, request);
}

json JsonLines::start(Session& session) { return answer_line(session.start()); }

ProtocolStream::ProtocolStream()
{
    // The protocol keeps the real stdout; fd 1 (print, io.write, io.stdout)
    // goes to stderr.
    std::fflush(stdout);
    // The real stdout must be duplicated before dup2 points fd 1 elsewhere, or the protocol would
    // lose it. The flush before this sends text already buffered to its old destination.
    int fd = dup(STDOUT_FILENO);
    if (fd >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0)
        out_ = fdopen(fd, "w");
    // What the game prints now reaches stderr line by line, as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // When the split fails, the protocol falls back to the ordinary stream, so out_ is usable
    // either way.
    if (!out_)
        out_ = stdout;

    // Requests come from a duplicate of stdin; fd 0 reads from /dev/null.
    int in = dup(STDIN_FILENO);
    int null = open("/dev/null", O_RDONLY);
    if (in >= 0 && null >= 0 && dup2(null, STDIN_FILENO) >= 0)
        in_ = fdopen(in, "r");
    // After dup2, fd 0 is its own handle on /dev/null, so this one is no longer needed.
    if (null >= 0)
        close(null);
    if (!in_)
        in_ = stdin;
}

bool ProtocolStream::read(std::string& line)
{
    line.clear();
    int c = EOF;
    // c is an int so that EOF stays distinct from a byte of value 255.
    while ((c = std::fgetc(in_)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    // A last line without a line end is still returned; the next call then reports the end. An
    // empty line in the middle is returned as an empty request.
    if (c == EOF && line.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

ProtocolStream::~ProtocolStream()
{
    // The fallback streams belong to the process, so only streams opened by the constructor are
    // closed.
    if (out_ && out_ != stdout)
        std::fclose(out_);
    if (in_ && in_ != stdin)
        std::fclose(in_);
}

void ProtocolStream::write(const json& line)
{
    std::string text = dump(line);
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

namespace {

int run_json_lines(FrontendContext& ctx)
{
    ProtocolStream protocol;
    Game& game = ctx.game;
    Answer first = game.start();
    bool cannot_run = first.cannot_run;
    protocol.write(answer_line(std::move(first)));
    if (cannot_run) {
        game.finish();
        return 1;
    }
    std::string line;
    while (protocol.read(line))
        protocol.write(JsonLines::handle(game, line));
    // No request is left to answer, so the end's errors go to stderr.
    for (const auto& error : game.finish())
        std::fprintf(stderr, "error: %s\n", error.c_str());
    return 0;
}

const FrontendRegistration registration("json", run_json_lines);

} // namespace

} // namespace narvel
