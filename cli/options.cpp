#include "cli/options.h"

bool ParseOptions(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
    const std::set<std::string>& flagOptions, Options& options, std::ostream& err)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (valueOptions.contains(arg)) {
            if (i + 1 >= args.size()) {
                err << arg << " には値が必要です。\n";
                return false;
            }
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
