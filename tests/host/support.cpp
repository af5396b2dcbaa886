/*
 * Runs a program as a child process with its standard streams redirected to files, and supplies
 * the temporary folders and the small Lua runtime that tests give it. run_narvel only fixes which
 * program to start and hands on to run_program, which puts the stream files in a TempDir, forks,
 * waits, and reads both outputs back into a RunResult. RunResult::lines then parses the captured
 * output one line at a time. The stream files are gone once run_program returns, so the result
 * holds their text and no paths.
 */
#include "support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace narvel::test {

namespace {

// A file that cannot be opened gives an empty string, because inserting the buffer of an unopened
// stream adds nothing.
std::string slurp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Words that answer with a second value of true set the flag; "info" leaves it nil. get_sound and
// get_restart hand out their value once and clear it, so a second query sees nothing. vorn:timer
// answers "@timer", which iface:cmd in turn answers with "tick!".
const char* fake_vorn = R"LUA(
vorn = setmetatable({}, { __call = function(self, name) return self.objects[name] end })
vorn.objects = { game = { __ini = function() vorn.started = true end } }
local last_sound

function vorn:init()
	iface = {}
	function iface:cmd(text)
		if text == "boom" then error("kaboom") end
		if text == "print" then print("game output"); io.write("more output\n"); return "printed", true end
		if text == "stdout" then io.stdout:write("stdout output\n"); return "wrote", true end
		if text == "faildone" then vorn.done_fails = true; return "armed", true end
		if text == "read" then return "read: " .. tostring(io.read("*l")), true end
		if text == "random" then return tostring(narvel_random(1000)) .. " " .. tostring(math.random(1000)), true end
		if text == "links" then return "A <a:obj/act 1>box</a> and <a:go 2>hall</a>.", true end
		if text == "info" then return "just info" end
		if text == "sound" then last_sound = "a.ogg@2,3"; return "noise", true end
		if text == "timer" then narvel_timer(250); return "ticking", true end
		if text == "restartme" then vorn.restart_asked = true; return "restarting", true end
		if text == "@timer" then return "tick!", true end
		return "You said: " .. text, true
	end
	function iface:input(kind, a, b)
		if kind == "kbd" then return "key " .. tostring(b) end
	end
	narvel = {}
	function narvel:get_title() return "[ Room ]" end
	function narvel:get_ways() return "<a:go 2>hall</a>" end
	function narvel:get_inv(horizontal) return horizontal and "h-inv" or "v-inv" end
	function narvel:get_picture() return nil end
	function narvel:get_fading() return true, 4 end
	function narvel:get_sound() local s = last_sound; last_sound = nil; return s, 2, 3 end
	function narvel:get_menu() return nil end
	function narvel:get_restart() local r = vorn.restart_asked; vorn.restart_asked = false; return r or false end
	function narvel:get_autosave() return false end
	function narvel:answer(...) return select("#", ...), ... end
end

function vorn:timer() return "@timer" end

-- Each end of a world is counted in the save folder's done.log.
function vorn:done()
	local f = io.open(narvel_savepath() .. "/done.log", "a")
	f:write("done\n")
	f:close()
	print("world ended")
	if vorn.done_fails then error("done broke") end
end
)LUA";

} // namespace

TempDir::TempDir()
{
    std::string templ = (fs::temp_directory_path() / "narvel-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable copy that ends in a
    // zero byte.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& content) const
{
    // An absolute `relative` would replace path_ in this join, so it must be a relative path.
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the content is written out before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
}

std::string TempDir::mkdir(const std::string& relative) const
{
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p);
    return p.string();
}

std::vector<json> RunResult::lines() const
{
    std::vector<json> result;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a bad line gives a discarded value; it is still stored, so indexes
        // match output lines.
        json j = json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        result.push_back(j);
    }
    return result;
}

RunResult run_narvel(const std::vector<std::string>& args, const std::string& input, const std::string& cwd,
                     const std::vector<std::string>& env)
{
    return run_program(NARVEL_BINARY, args, input, cwd, env);
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                      const std::string& cwd, const std::vector<std::string>& env)
{
    TempDir io;
    // Files in place of pipes let the parent wait first and read afterwards: no pipe can fill up
    // and block the child.
    std::string in_file = io.write("stdin", input);
    std::string out_file = io.path() + "/stdout";
    std::string err_file = io.path() + "/stderr";

    pid_t pid = fork();
    if (pid == 0) {
        int in = open(in_file.c_str(), O_RDONLY);
        int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& setting : env) {
            // Splits at the first '=', so "A=b=c" sets A to "b=c".
            size_t eq = setting.find('=');
            std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the test process. Code 126 means the folder could not be entered, 127 that execv failed.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        std::vector<char*> argv;
        std::string binary = program;
        argv.push_back(binary.data());
        // execv takes mutable pointers, so the arguments are copied; `copy` must not change once
        // argv points into it.
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    // A child ended by a signal has no exit code and is reported as -1.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out_file);
    r.err = slurp(err_file);
    return r;
}

std::string write_fake_runtime(const TempDir& root)
{
    root.write("vorn/vorn3/vorn.lua", fake_vorn);
    return root.path() + "/vorn";
}

std::string real_vorn_dir() { return NARVEL_TEST_VORN; }

} // namespace narvel::test
