#pragma once
// Paths as the windows show them (QString, the platform's separators) and as the points core
// opens them (std::filesystem::path in the file system's own encoding).

#include <QString>

#include <filesystem>

namespace tq {

std::filesystem::path ToFileSystemPath(const QString& path);
QString FromFileSystemPath(const std::filesystem::path& path);

// `directory` and `fileName` joined by one separator, also at a root that already ends in one;
// with an empty file name, the directory with one trailing separator. Shown with the platform's
// separators.
QString JoinedPath(const QString& directory, const QString& fileName);

} // namespace tq
