/*
 * Reads a named file by checking its kind, opening it, taking its size once, checking that size
 * against the points text budget and reading at most that many bytes in one read. Stream input
 * instead grows a buffer chunk by chunk until a read gives 0 or fails. Both fill a FileBytes whose
 * reason holds the words of any failure.
 */
#include "core/points/file_bytes.h"

#include "core/memory/large_pages.h"

#include "core/points/points_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <system_error>

namespace tq {

namespace {

constexpr const char* kTooLarge = "too large for this computer's memory";

std::string ReasonOf(const std::error_code& error)
{
    if (error == std::errc::no_such_file_or_directory)
        return "no such file";
    if (error == std::errc::permission_denied)
        return "permission denied";
    if (error == std::errc::is_a_directory)
        return "is a directory";
    return error.message();
}

// Why a path that exists is not a file to read.
std::string KindReason(std::filesystem::file_type type)
{
    return type == std::filesystem::file_type::directory ? "is a directory" : "not a regular file";
}

} // namespace

FileBytes ReadFileBytes(const std::filesystem::path& file, std::uint64_t alreadyHeld)
{
    FileBytes result;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // For a missing path, status() may report not_found without setting an error, so both cases
    // give "no such file".
    if (error || status.type() == std::filesystem::file_type::not_found) {
        result.reason = error ? ReasonOf(error) : "no such file";
        return result;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        result.reason = KindReason(status.type());
        return result;
    }
    // Cleared so that a nonzero errno after a failed open comes from this open.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.reason = errno ? ReasonOf(std::error_code(errno, std::generic_category())) : "could not be opened";
        return result;
    }
    // Taken after opening: the read stops at this size even if the file grows meanwhile.
    result.size = std::filesystem::file_size(file, error);
    if (error) {
        result.reason = ReasonOf(error);
        return result;
    }
    const std::uint64_t budget = PointsTextBudget();
    // A budget of 0 sets no limit. Subtracting instead of adding cannot overflow: with budget 100,
    // size 60 and 50 already held, 50 > 40 refuses the file.
    if (budget != 0 && (result.size > budget || alreadyHeld > budget - result.size)) {
        result.tooLarge = true;
        result.reason = kTooLarge;
        return result;
    }
    try {
        // Reserved and advised before resize() first writes the room, so its pages can be large
        // ones.
        ReserveLarge(result.bytes, static_cast<std::size_t>(result.size));
        result.bytes.resize(static_cast<std::size_t>(result.size));
    } catch (const std::bad_alloc&) {
        result.tooLarge = true;
        result.reason = kTooLarge;
        return result;
    }
    in.read(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
    // Trims to the bytes the read actually gave.
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that shrank while it was read, or a fault, leaves the read short.
    result.complete = result.bytes.size() == result.size && !in.bad();
    if (!result.complete)
        result.reason = in.bad() ? "read error" : "the file shrank while it was read";
    return result;
}

FileBytes ReadStreamBytes(const StreamRead& read)
{
    FileBytes result;
    const std::uint64_t budget = PointsTextBudget();
    constexpr std::size_t kChunk = 1 << 16;
    try {
        for (;;) {
            const std::size_t held = result.bytes.size();
            // Grows by a chunk before each read and trims back to what arrived.
            result.bytes.resize(held + kChunk);
            const auto got = read(result.bytes.data() + held, kChunk);
            if (const auto* error = std::get_if<std::error_code>(&got)) {
                result.bytes.resize(held);
                result.reason = ReasonOf(*error);
                break;
            }
            const std::size_t count = std::get<std::size_t>(got);
            result.bytes.resize(held + count);
            if (count == 0) {
                result.complete = true;
                break;
            }
            // Checked after appending, so a stream can pass the budget by up to one chunk before
            // it is stopped.
            if (budget != 0 && result.bytes.size() > budget) {
                result.tooLarge = true;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        result.tooLarge = true;
    }
    result.size = result.bytes.size();
    // Too large either way: no bytes are kept, but size still counts those read before the stop.
    if (result.tooLarge) {
        result.complete = false;
        result.bytes.clear();
        result.reason = kTooLarge;
    }
    return result;
}

} // namespace tq
