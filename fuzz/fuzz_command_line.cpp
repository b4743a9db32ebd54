// The render command line's option parser on any arguments: the input's NUL bytes separate the
// arguments, as in argv, and each is taken as text as the program takes it. Every argument gives
// back its exact bytes as a file name, parsing never crashes or throws, a refusal always says
// what is wrong, and arguments that start the window are never refused.

#include "cli/command_line.h"
#include "fuzz_check.h"
#include "render/native_path.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList arguments;
    const char* const text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\0') {
            if (i > start || i < size) {
                const QByteArray bytes(text + start, static_cast<qsizetype>(i - start));
                arguments << tq::ArgumentText(bytes);
                const auto path = tq::ToFileSystemPath(arguments.last());
                const auto* name = std::get_if<std::filesystem::path>(&path);
                TQ_FUZZ_CHECK(name && name->native() == bytes.toStdString());
            }
            start = i + 1;
        }
    }

    const std::optional<QString> problem = tq::UsageProblem(arguments);
    if (problem)
        TQ_FUZZ_CHECK(!problem->isEmpty());
    if (!tq::RunsWithoutWindow(arguments))
        TQ_FUZZ_CHECK(!problem);
    // The same arguments are read the same way twice.
    TQ_FUZZ_CHECK(tq::UsageProblem(arguments) == problem);
    return 0;
}
