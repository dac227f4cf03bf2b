#pragma once

#include <cstdint>

// One 64-bit fingerprint of the histories of fixed seeds at every setting and at "?" played
// through the whole core (20,000 normal games each, every list of every game). A change of a
// rule or of the order of the draws changes it.
std::uint64_t RunSignature();

// The fingerprint of the machine: every weight of its 63 tables (a change to a weight that those
// runs happen not to draw still counts) and the run signature. What was measured on the machine
// (the setting estimate's model) records it, so a changed machine cannot go unnoticed.
std::uint64_t MachineSignature();
