#pragma once

#include <cstdint>
#include <map>
#include <optional>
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

// An integer option through the program's integer conversion, `fallback` when it is not given;
// nullopt, with the conversion error on `err`, when it is no integer.
std::optional<std::int32_t> IntegerOption(
    const Options& options, const std::string& name, std::int32_t fallback, std::ostream& err);

// --seed as a decimal integer from 0 to 4294967295, the clock's seconds when it is not given;
// nullopt, with the message on `err`, otherwise.
std::optional<std::uint32_t> SeedOption(const Options& options, std::ostream& err);

// True, with the message on `err`, when the command got an argument that is no option.
bool RejectPositional(const Options& options, std::ostream& err);
