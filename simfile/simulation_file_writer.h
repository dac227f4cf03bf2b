#pragma once

#include "simfile/simulation_file.h"
#include "simulation/game_history.h"
#include "simulation/simulation_run.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

// Writes one simulation file while its run is played: the header first, then the records of
// each block of games as it is handed over, gathered into writes of about 1.3 MB; a large block
// of records is written as it lies. The bytes are those of EncodeSimulationFile for the same
// header and games. The header is known before the first game: the setting is chosen before
// it, and a run ends at exactly its normal-game count.
//
// A new file, or an existing regular one, is written to a temporary file beside it that Commit
// renames over it, so the target is only ever replaced by a complete file, and every failure
// removes the temporary file. An existing target that is neither a regular file nor a folder (a
// device such as /dev/null, a pipe) cannot be replaced that way and is written in place.
class SimulationFileWriter
{
public:
    SimulationFileWriter() = default;
    SimulationFileWriter(const SimulationFileWriter&) = delete;
    SimulationFileWriter& operator=(const SimulationFileWriter&) = delete;
    // Abandons a file that was opened and not committed.
    ~SimulationFileWriter();

    // Creates the file for `path` and writes `header` into it.
    FileResult Open(const std::string& path, const RunHeader& header);
    // Appends the records of `games`; false once any write has failed, the first failed write
    // included. Nothing is written after a failure.
    bool Append(const GameBlock& games);
    // Writes what is left, closes the file and puts it in place. Any failure since Open (a
    // short write, a failed flush, close or rename) is reported here, and the target is left
    // as it was.
    FileResult Commit();
    // Closes the file and removes the temporary file; the target is left as it was.
    void Abandon();

private:
    bool Flush();
    FileResult Failure() const;

    std::string target;
    std::string temporary; // empty when the target is written in place
    std::FILE* file = nullptr;
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t bufferedBytes = 0;
    bool failed = false;
};

// The 8 header bytes of a simulation file.
void EncodeSimulationHeader(const RunHeader& header, unsigned char* out);

// The records of `games`, 40 bytes a game, into `out`.
void EncodeSimulationRecords(const GameBlock& games, unsigned char* out);
