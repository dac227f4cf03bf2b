#pragma once

#include "simulation/game_history.h"
#include "simulation/memory_budget.h"
#include "simulation/simulation_run.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The simulation file ("*.hbx"): little-endian signed 32-bit values, no other header.
//
// | offset     | size | field                                                  |
// |------------|------|--------------------------------------------------------|
// | 0          | 4    | setting                                                |
// | 4          | 4    | normal-game count                                      |
// | 8 + 40*k   | 40   | record k: PlayNum, Medal, TotalPlay, Mode, Bonus, Yaku, |
// |            |      | Control, BonusPlay, Note, RT (4 bytes each)            |
//
// The record count follows from the length; 1 to 39 trailing bytes are ignored.
//
// The reader refuses what the program cannot have written: a file shorter than the header, a
// setting outside 1 to 6, a negative normal-game count, or a record value outside what the
// machine writes into its list (GameHistory::kValueRanges).

struct FileResult
{
    bool ok = false;
    std::string message; // why it failed, for the user; empty when ok
};

// Writes the file by the program's output rule (see SimulationFileWriter, which writes it): an
// existing file is replaced only by a complete new one, a device or pipe is written in place.
// Any error (cannot create, short write, failed close, failed rename) is a failure whose
// message says the system's reason.
FileResult WriteSimulationFile(
    const std::string& path, const RunHeader& header, const GameHistory& history);

// The file's bytes as WriteSimulationFile writes them.
std::string EncodeSimulationFile(const RunHeader& header, const GameHistory& history);

enum class ReadFailure {
    kNone,
    kCannotOpen,
    kCannotRead,
    kTooLarge, // more records than the memory budget allows
    kNotSimulationFile, // bytes the program cannot have written
};

struct ReadFileResult
{
    FileResult status;
    ReadFailure failure = ReadFailure::kNone;
    RunHeader header;
    GameHistory history;
    // The bytes of a partial record at the end (a file cut short), which were not read: 0 to 39.
    std::size_t ignoredBytes = 0;
};

// What a read that ignored `ignoredBytes` trailing bytes says about them: for example
// "末尾の7バイトは途中で切れた記録のため無視しました。"; empty for 0.
std::string IgnoredBytesText(std::size_t ignoredBytes);

// Reads any regular file: never holds more records than `budget` allows to read and show, never
// crashes, and refuses a file that is not a simulation file. Anything else (a folder, a device,
// a pipe) is refused at once, without waiting for it, as kCannotOpen.
ReadFileResult ReadSimulationFile(const std::string& path, const MemoryBudget& budget);

// Decodes the bytes of a file, by the same rules.
ReadFileResult DecodeSimulationFile(std::span<const std::byte> bytes, const MemoryBudget& budget);
