/*
 * Reads a command's arguments into Options and turns option values into numbers. ParseOptions
 * fills the Options that IntegerOption, SeedOption and RejectPositional then read. Each function
 * reports a refusal on `err` and leaves it to the caller to stop.
 */
#include "cli/options.h"

#include "simulation/integer_conversion.h"

#include <charconv>
#include <ctime>

bool ParseOptions(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
    const std::set<std::string>& flagOptions, Options& options, std::ostream& err)
{
    // Starts at 1 to skip the command name. A value option takes the next argument whatever it is,
    // so in "--games --runs" the text "--runs" becomes the value of --games.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (valueOptions.contains(arg)) {
            if (i + 1 >= args.size()) {
                err << arg << " には値が必要です。\n";
                return false;
            }
            // A value option given twice keeps its last value.
            options.values[arg] = args[++i];
        } else if (flagOptions.contains(arg)) {
            options.flags.insert(arg);
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg.rfind("--", 0) == 0) {
            err << "不明なオプションです: " << arg << "\n";
            return false;
        } else {
            options.positional.push_back(arg);
        }
    }
    return true;
}

std::optional<std::int32_t> IntegerOption(
    const Options& options, const std::string& name, std::int32_t fallback, std::ostream& err)
{
    const auto it = options.values.find(name);
    if (it == options.values.end())
        return fallback;
    const std::optional<std::int32_t> value = ConvertInteger(it->second);
    if (!value)
        err << name << ": " << ConversionErrorText(it->second) << "\n";
    return value;
}

std::optional<std::uint32_t> SeedOption(const Options& options, std::ostream& err)
{
    const auto it = options.values.find("--seed");
    if (it == options.values.end())
        return static_cast<std::uint32_t>(std::time(nullptr));
    const std::string& text = it->second;
    std::uint32_t seed = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no sign and no spaces into an unsigned value, and reports
    // result_out_of_range above 4294967295; the ptr check refuses trailing text such as "12abc".
    const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
    if (text.empty() || ec != std::errc() || ptr != end) {
        err << "--seed は、0～4294967295の整数にしてください。\n";
        return std::nullopt;
    }
    return seed;
}

bool RejectPositional(const Options& options, std::ostream& err)
{
    if (options.positional.empty())
        return false;
    err << "不明な引数です: " << options.positional.front() << "\n";
    return true;
}
