// The chart project reader on any bytes: a file it reads is drawn into a document, and that
// document saves as a project that reads back to the same bytes; a file it refuses gives a reason.

#include "core/document/project_file.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

class NoMessages final : public tq::MessageSink {
public:
    void show(const tq::Message&) override {}
};

class NoFiles final : public tq::FileWriter {
public:
    std::optional<std::string> write(const std::filesystem::path&, std::string_view) override { return "not written"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = tq::ReadProject(bytes);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        TQ_FUZZ_CHECK(!reason->empty());
        return 0;
    }
    NoMessages messages;
    NoFiles files;
    tq::ChartDocument document(messages, files);
    document.restore(std::get<tq::DocumentState>(read));
    const std::string saved = tq::ProjectJson(document.state());
    const auto again = tq::ReadProject(saved);
    TQ_FUZZ_CHECK(std::holds_alternative<tq::DocumentState>(again));
    TQ_FUZZ_CHECK(tq::ProjectJson(std::get<tq::DocumentState>(again)) == saved);
    return 0;
}
