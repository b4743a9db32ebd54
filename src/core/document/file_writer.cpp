/*
 * Builds the one text every failed file write shows: "The file <path> could not be written:
 * <reason>".
 */
#include "core/document/file_writer.h"

namespace tq {

std::string FileWriteFailureText(std::string_view path, std::string_view reason)
{
    std::string text = "The file ";
    text.append(path).append(" could not be written: ").append(reason);
    return text;
}

} // namespace tq
