// zoruravuv-estimate-model: plays the machine's runs, fits the setting estimate's model and
// writes it as the C++ source the program compiles in (docs/ESTIMATION.md).
//
//   zoruravuv-estimate-model --out estimate/setting_model_data.cpp [--runs N] [--long-runs N]
//                            [--curve-runs N] [--threads T]
//
// The seed is fixed (kModelSeed), so the same options write the same file on any machine and
// for any thread count.
#include "estimate/model_generation.h"
#include "estimate/model_source.h"
#include "simulation/integer_conversion.h"
#include "simulation/memory_budget.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitInput = 2;

// Printed on --help and after every option error.
constexpr const char* kUsage = R"(使い方:
  zoruravuv-estimate-model --out PATH [--runs N] [--long-runs N] [--curve-runs N] [--threads T]

設定判別のモデルを、台の回を全コアで打って作り、C++ソース (estimate/setting_model_data.cpp)
として保存します。乱数の種は固定なので、同じ指定なら同じファイルになります。
  --out PATH        保存先
  --runs N          設定ごとの回数 (既定 20000。30000ゲームまで)
  --long-runs N     そのうち100000ゲームまで打つ回数 (既定 4000)
  --curve-runs N    精度曲線の回数 (既定 4000。別の回の番号で30000ゲームまで)
  --threads T       スレッド数 (既定: 全コア)
)";

// On failure, leaves value untouched and prints the option's name with the conversion's error
// text, so the caller only has to exit.
bool ReadInteger(const std::string& name, const std::string& text, std::int32_t& value)
{
    const std::optional<std::int32_t> parsed = ConvertInteger(text);
    if (!parsed) {
        std::cerr << name << ": " << ConversionErrorText(text) << "\n";
        return false;
    }
    value = *parsed;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    ModelRequest request;
    // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
    // thread.
    request.threads = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            std::cout << kUsage;
            return kExitOk;
        }
        // Every option but --help takes the next argument as its value, so an option given last
        // without one is refused.
        if (i + 1 >= args.size()) {
            std::cerr << "値のないオプションです: " << name << "\n" << kUsage;
            return kExitInput;
        }
        // Consumes the value, so the loop's increment moves on to the next option's name.
        const std::string& value = args[++i];
        bool ok = true;
        if (name == "--out")
            out = value;
        else if (name == "--runs")
            ok = ReadInteger(name, value, request.runs);
        else if (name == "--long-runs")
            ok = ReadInteger(name, value, request.longRuns);
        else if (name == "--curve-runs")
            ok = ReadInteger(name, value, request.curveRuns);
        else if (name == "--threads")
            ok = ReadInteger(name, value, request.threads);
        else {
            std::cerr << "不明なオプションです: " << name << "\n" << kUsage;
            return kExitInput;
        }
        if (!ok)
            return kExitInput;
    }
    if (out.empty()) {
        std::cerr << "--out を指定してください。\n" << kUsage;
        return kExitInput;
    }
    // The request and the available memory are checked before any game is played; a refusal is
    // reported as an input error.
    if (const auto refusal = CheckModelRequest(request, SystemAvailableMemory())) {
        std::cerr << *refusal << "\n";
        return kExitInput;
    }

    RunsControl control;
    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    const auto total = static_cast<double>(ModelRequestGames(request));
    // Called from within the generation; it prints at most once every 5 seconds. The speed is in
    // units of 10,000 games per second, so 2e8 games in 100 s print as 200.
    const auto report = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport < std::chrono::seconds(5))
            return;
        lastReport = now;
        const double seconds = std::chrono::duration<double>(now - start).count();
        const auto done = static_cast<double>(control.gamesDone.load());
        std::fprintf(stderr, "%5.1f%%  %.0f秒  %.0f万G/秒\n", 100 * done / total, seconds,
            done / seconds / 1e4);
    };
    const std::optional<SettingModel> model = GenerateSettingModel(request, control, report);
    // An empty model also exits with kExitInput, with no file written.
    if (!model)
        return kExitInput;
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "%.0f秒、%.3g ゲーム\n", seconds, total);

    // Written beside its place and renamed, so a failed write leaves the old file whole.
    const std::string temporary = out + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << SettingModelSource(*model);
        // Closing before the check makes a failed final flush show in the stream's state.
        file.close();
        if (!file) {
            std::cerr << temporary << " に書き込めませんでした。\n";
            // Removes the partial temporary so that no stray .tmp is left beside the output.
            std::remove(temporary.c_str());
            return kExitFile;
        }
    }
    // The old file is replaced only here, after the new content was fully written.
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
        std::cerr << out << " に保存できませんでした。\n";
        std::remove(temporary.c_str());
        return kExitFile;
    }
    // Only the saved path goes to stdout, since progress and errors go to stderr.
    std::cout << out << "\n";
    return kExitOk;
}
