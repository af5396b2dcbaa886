// The program: options in, exit code out.
#pragma once

namespace narvel {

int run_program(int argc, char** argv);

} // namespace narvel
