#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The options of one command of the tool: "--name value" pairs, "--flag" switches and the
// other arguments in order.
struct Options
{
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::vector<std::string> positional;
    bool help = false; // "--help" or "-h" in place of an option
};

// Splits args[1..] (args[0] is the command) by the option names the command knows; false, with
// the reason on `err`, on an unknown option or a value option without its value. "--help" or
// "-h" where an option may stand asks for the command's help.
bool ParseOptions(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
    const std::set<std::string>& flagOptions, Options& options, std::ostream& err);
