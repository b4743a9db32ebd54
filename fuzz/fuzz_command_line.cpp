// The render command line's option parser on any arguments: the input's NUL bytes separate the
// arguments, as in argv. Parsing never crashes or throws, a refusal always says what is wrong,
// and arguments that start the window are never refused.

#include "cli/command_line.h"
#include "fuzz_check.h"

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
            if (i > start || i < size)
                arguments << QString::fromLocal8Bit(text + start, static_cast<qsizetype>(i - start));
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
