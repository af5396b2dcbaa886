/*
 * Passes the command line to run_program and returns its exit status.
 */
#include "app/app.hpp"

int main(int argc, char** argv) { return narvel::run_program(argc, argv); }
