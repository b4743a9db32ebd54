#pragma once
// Standard input and output of a run, with every failure told: a read that fails (standard
// input closed, or a folder) says why, and a write that standard output does not take (a full
// disk, a closed descriptor) is remembered until the run ends, which then fails with its reason.

#include "core/points/file_bytes.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

class QTextStream;

namespace tq {

// All of standard input, as a file is read.
FileBytes ReadStandardInput();

// Whether standard input is `file` itself (the same device and inode), redirected from it.
bool IsStandardInput(const std::filesystem::path& file);

// Bytes onto the stream's device as they are; a stream without a device (a test's string)
// takes them as UTF-8 text. A refused write marks the stream as failed.
void WriteBytes(QTextStream& out, const QByteArray& bytes);

// Flushes `out` and gives the reason of the first write it did not take, if any.
std::optional<QString> OutputFailure(QTextStream& out);

} // namespace tq
