#pragma once

#include "output/output_file.h"
#include "simfile/simulation_file.h"
#include "simulation/game_history.h"
#include "simulation/simulation_run.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Writes one simulation file while its run is played: the header first, then the records of
// each block of games as it is handed over, gathered into writes of about 1.3 MB; a large block
// of records is written as it lies. The bytes are those of EncodeSimulationFile for the same
// header and games. The header is known before the first game: the setting is chosen before
// it, and a run ends at exactly its normal-game count.
//
// The file is written by the program's output rule (output/output_file.h): an existing device or
// pipe in place, anything else under a temporary name that Commit renames over the file the path
// leads to, so that file is only ever replaced by a complete one, and every failure removes the
// temporary file and says why.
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
    // True while an existing device or pipe is written in place.
    bool InPlace() const { return file.InPlace(); }

private:
    bool Flush();

    OutputFile file;
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t bufferedBytes = 0;
    bool failed = false;
};

// The 8 header bytes of a simulation file.
void EncodeSimulationHeader(const RunHeader& header, unsigned char* out);

// The records of `games`, 40 bytes a game, into `out`.
void EncodeSimulationRecords(const GameBlock& games, unsigned char* out);

// True when `head`, the first bytes of a file of `size` bytes, start as this program writes a
// simulation file: a valid header and valid records as far as they go.
bool StartsLikeSimulationFile(std::span<const unsigned char> head, std::uint64_t size);

// Removes the temporary files of simulation files that an ended process left in the folder
// `path` is written to (see RemoveStaleTemporaries: only files provably left behind); their
// names.
std::vector<std::string> RemoveStaleSimulationTemporaries(const std::string& path);
