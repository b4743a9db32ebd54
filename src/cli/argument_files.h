#pragma once
// The files the arguments name, as the file system names them from the current directory, with
// "-" for standard input or output.

#include "core/points/file_bytes.h"

#include <QString>

#include <filesystem>
#include <variant>

namespace tq::cli {

inline const QString kStandardInputName = QStringLiteral("standard input");
inline const QString kStandardOutputName = QStringLiteral("standard output");

// The file an argument names, from the current directory as the file system names it; or why
// the argument names no file exactly.
std::variant<std::filesystem::path, QString> AbsolutePath(const QString& file);

// The bytes of the file an argument names, or of standard input for "-".
FileBytes ReadArgumentFile(const QString& file);

// The path a file argument shows in the points label and the data: the file's own, or a name
// for standard input.
std::filesystem::path LabelOf(const QString& file);

// Whether `output` names a regular file that `input` names too (standard input's included).
bool SameRegularFile(const QString& output, const QString& input);

} // namespace tq::cli
