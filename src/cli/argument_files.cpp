/*
 * Turns file arguments into absolute, lexically normalized paths, and builds on that to read their
 * bytes, label them, and tell whether two of them name one regular file. Each function handles "-"
 * first, as standard input, before any path conversion. A path the conversion refuses comes back
 * as its reason.
 */
#include "cli/argument_files.h"

#include "cli/parse_arguments.h"
#include "cli/standard_streams.h"
#include "render/native_path.h"

#include <system_error>

namespace tq::cli {

std::variant<std::filesystem::path, QString> AbsolutePath(const QString& file)
{
    auto path = ToFileSystemPath(file);
    if (auto* exact = std::get_if<std::filesystem::path>(&path)) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*exact, error);
        // When the absolute path cannot be formed, the converted path is kept as given, neither
        // absolute nor normalized.
        if (!error)
            *exact = absolute.lexically_normal();
    }
    return path;
}

FileBytes ReadArgumentFile(const QString& file)
{
    if (file == kStandardStream)
        return ReadStandardInput();
    const auto path = AbsolutePath(file);
    if (const QString* refusal = std::get_if<QString>(&path)) {
        FileBytes unread;
        // The refusal travels as the reason of empty FileBytes, so callers see it as they would
        // see a failed read.
        unread.reason = refusal->toStdString();
        return unread;
    }
    return ReadFileBytes(std::get<std::filesystem::path>(path));
}

std::filesystem::path LabelOf(const QString& file)
{
    if (file == kStandardStream)
        return kStandardInputName.toStdString();
    const auto path = AbsolutePath(file);
    const auto* exact = std::get_if<std::filesystem::path>(&path);
    // An argument that names no file exactly is labelled with an empty path.
    return exact ? *exact : std::filesystem::path();
}

bool SameRegularFile(const QString& output, const QString& input)
{
    const auto written = AbsolutePath(output);
    const auto* writtenFile = std::get_if<std::filesystem::path>(&written);
    std::error_code notRegular;
    // An output that does not exist yet, or is a device or pipe, can never clash.
    if (!writtenFile || !std::filesystem::is_regular_file(*writtenFile, notRegular))
        return false;
    if (input == kStandardStream)
        return IsStandardInput(*writtenFile);
    const auto read = AbsolutePath(input);
    const auto* readFile = std::get_if<std::filesystem::path>(&read);
    std::error_code error;
    // Equivalence compares the files themselves, so "a.csv" and "./dir/../a.csv" match; an error,
    // such as an input that does not exist, counts as no match.
    return readFile && std::filesystem::equivalent(*writtenFile, *readFile, error) && !error;
}

} // namespace tq::cli
