/*
 * Runs the tool on the arguments after the program name, with standard output gathered in a
 * DescriptorOutput. Running out of memory ends with status 1, as does output that could not be
 * written.
 */
#include "cli/cli.h"
#include "cli/standard_output.h"

#include <iostream>
#include <new>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    DescriptorOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    int status = 0;
    try {
        status = RunCli(args, out, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "メモリが足りません。\n";
        status = 1;
    }
    return FinishOutput(standardOutput, status, std::cerr);
}
